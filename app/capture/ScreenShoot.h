// ScreenShoot: the screenshot button's component. It hides the listed objects,
// captures the screen into a PNG named after the local date and time, shows
// the objects again and, on Android, moves the picture into the gallery's
// camera folder and announces it to the system. On iOS the picture stays in
// the persistent data folder.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Task.h"

class ScreenShoot : public pt::Component {
    PT_COMPONENT(ScreenShoot)
  public:
    // Bound to the screenshot button in the scene: starts one capture task and
    // returns at once. A second press while one runs starts a second task.
    void TakeScreenshot();
    void Describe(nlohmann::json& out) const override;
    // While a capture task runs: what must stay out of the picture stays hidden.
    bool Capturing() const { return runningTasks_ > 0; }

    // Never this component's own object or one of its parents: a frame task
    // ends when its object is hidden, and the capture would stop half-way.
    std::vector<pt::Object*> HideFromScreenShot;

    // Raised as a capture task ends, with the local path where the picture now
    // lies (the gallery file, or the data folder when it stayed there), so the
    // user can be told.
    pt::Event<const std::string&> pictureSaved;

  private:
    // The capture as a frame task: it waits for the end of the frame and for
    // one-second pauses between its steps.
    pt::Task GoScreenshot();
    void HideObjectFromScreenChapter(bool Hide);

    int runningTasks_ = 0;  // for the dump: captures still under way

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(ScreenShoot, HideFromScreenShot),
                          PT_FIELD(ScreenShoot, pictureSaved)};
    }
};
