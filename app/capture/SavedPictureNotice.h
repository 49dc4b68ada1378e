// SavedPictureNotice: tells the user that a screenshot was saved and where.
// The screenshot task reports the picture's place; this writes a heading in
// the interface language and the path beneath it, and shows its object (a
// HideAfterSeconds beside it takes the notice away again).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <tuple>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Widgets.h"

class StartPtableApp;

class SavedPictureNotice : public pt::Component {
    PT_COMPONENT(SavedPictureNotice)
  public:
    // Every frame while shown: rewrites the heading when the language changed.
    void Update() override;
    void Describe(nlohmann::json& out) const override;

    // Shows the notice for a picture at `path`.
    void Show(const std::string& path);

    const StartPtableApp* app = nullptr;  // for the interface language; English without it
    pt::Text* heading = nullptr;          // required
    pt::Text* place = nullptr;            // required

  private:
    void WriteHeading();
    int Language() const;
    int written_ = -1;
    std::string path_;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(SavedPictureNotice, app), PT_FIELD(SavedPictureNotice, heading),
                          PT_FIELD(SavedPictureNotice, place)};
    }
};

namespace ptable {

// The heading in language `languageIndex` (the fallback language's for an
// index that names none), in logical order, from the strings files.
const std::string& SavedPictureHeading(int languageIndex);

}  // namespace ptable
