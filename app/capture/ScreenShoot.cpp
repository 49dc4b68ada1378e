#include "app/capture/ScreenShoot.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/io/ScreenCapture.h"

namespace {

constexpr const char* kFilePrefix = "QMV_AR";
constexpr const char* kDateFormat = "yyyy-MM-dd-HHmmss";
constexpr const char* kFileExtension = ".png";
// With the trailing slash: file names are appended directly.
constexpr const char* kCameraFolder = "/mnt/sdcard/DCIM/Camera/";
constexpr double kPauseSeconds = 1.0;

constexpr const char* kIPhoneLogLine = "IPhonePlayer";
constexpr const char* kAndroidLogLine = "AndroidPlayer";
constexpr const char* kNotWrittenLogLine = "[capture] no picture to move, announce or open: ";

// The Android side of the media broadcast. The activity class is the one our
// engine's Android player runs in.
constexpr const char* kPlayerActivityClass = "org.ptable.engine.PlayerActivity";
constexpr const char* kCurrentActivityField = "currentActivity";
constexpr const char* kUriClass = "android.net.Uri";
constexpr const char* kIntentClass = "android.content.Intent";
constexpr const char* kMediaMountedAction = "android.intent.action.MEDIA_MOUNTED";
constexpr const char* kFileScheme = "file://";

// Counts a running capture for the dump; the count drops however the task
// ends, also when the engine drops it because its object was hidden.
class RunningMark {
  public:
    explicit RunningMark(int& count) : count_(count) { ++count_; }
    ~RunningMark() { --count_; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

  private:
    int& count_;
};

// Tells the media scanner about the new picture, so the gallery lists it.
void SendMediaBroadcast(pt::Device& device, const std::string& screenshotLocation) {
    // The stand-in records text, so each object handed on is written as the call that made it.
    const std::string activity = std::string(kPlayerActivityClass) + "." + kCurrentActivityField;
    const std::string uri = kFileScheme + screenshotLocation;
    const std::string uriObject = std::string(kUriClass) + ".parse(" + uri + ")";
    const std::string intentObject =
        std::string(kIntentClass) + "(" + kMediaMountedAction + ", " + uriObject + ")";
    device.CallAndroid({kPlayerActivityClass, "getStatic", {kCurrentActivityField}});
    device.CallAndroid({kUriClass, "parse", {uri}});
    device.CallAndroid({kIntentClass, "new", {kMediaMountedAction, uriObject}});
    device.CallAndroid({activity, "sendBroadcast", {intentObject}});
}

// True, and said in the log, when the capture failed.
bool NotWritten(const pt::CaptureOutcome& capture) {
    if (capture.state != pt::CaptureOutcome::State::Failed) return false;
    pt::Log::Write(kNotWrittenLogLine + capture.path);
    return true;
}

}  // namespace

void ScreenShoot::TakeScreenshot() {
    StartTask(GoScreenshot());
}

void ScreenShoot::HideObjectFromScreenChapter(bool Hide) {
    for (pt::Object* o : HideFromScreenShot) pt::Ref(o, "HideFromScreenShot").SetActive(!Hide);
}

pt::Task ScreenShoot::GoScreenshot() {
    RunningMark running(runningTasks_);
    co_await pt::WaitEndOfFrame();

    pt::Device& device = pt::Engine::Current().device;
    const std::string myFilename = kFilePrefix + device.LocalTimeText(kDateFormat) + kFileExtension;

    if (device.platform == pt::RuntimePlatform::IPhone) {
        pt::Log::Write(kIPhoneLogLine);
        // Hidden in the frame whose end the capture takes, so they are not in it.
        HideObjectFromScreenChapter(true);
        const auto capture = pt::ScreenCapture::CaptureScreenshot(myFilename);
        co_await pt::WaitSeconds(kPauseSeconds);
        HideObjectFromScreenChapter(false);
        if (NotWritten(*capture)) co_return;
        pictureSaved.Invoke(device.dataFolder + "/" + myFilename);
        co_return;
    }

    // Android, and every other platform the same way.
    pt::Log::Write(kAndroidLogLine);
    const std::string myDefaultLocation = device.dataFolder + "/" + myFilename;
    std::string myScreenshotLocation = kCameraFolder + myFilename;
    // Before anything is hidden, so a failure here leaves the screen as it was.
    if (!device.DirectoryExists(kCameraFolder) && !device.CreateDirectory(kCameraFolder))
        throw std::runtime_error(std::string("cannot create the camera folder ") + kCameraFolder);

    HideObjectFromScreenChapter(true);
    co_await pt::WaitSeconds(kPauseSeconds);
    const auto capture = pt::ScreenCapture::CaptureScreenshot(myFilename);
    // The capture is written at the end of a frame; a second later it is surely on disk.
    co_await pt::WaitSeconds(kPauseSeconds);
    HideObjectFromScreenChapter(false);
    // No picture (a full or read-only disk): nothing to move, announce or open.
    if (NotWritten(*capture)) co_return;

    bool moved = false;
    try {
        device.MoveFile(myDefaultLocation, myScreenshotLocation);
        moved = true;
    } catch (const std::exception&) {
        // A gallery file of the same name (two shots in one second) keeps the
        // picture in the data folder; nobody needs to hear about it.
    }
    co_await pt::WaitSeconds(kPauseSeconds);

    SendMediaBroadcast(device, myScreenshotLocation);
    device.OpenURL(myScreenshotLocation);
    pictureSaved.Invoke(moved ? device.MapPath(myScreenshotLocation) : myDefaultLocation);
    myScreenshotLocation.clear();
}

void ScreenShoot::Describe(nlohmann::json& out) const {
    pt::WriteFields(*this, out);
    out["runningTasks"] = runningTasks_;
}
