/*
 * Queues screenshot requests and writes them as PNG files once a frame has been drawn.
 * CaptureScreenshot adds a request, FrameDrawing marks the queued ones, and WriteFrame saves the
 * marked ones through the backend and keeps the rest. Caller and queue share one outcome object,
 * so the caller sees its state change without being called back.
 */
#include "platform/io/ScreenCapture.h"

#include <filesystem>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/HostFiles.h"

namespace pt {

namespace {

struct Request {
    std::shared_ptr<CaptureOutcome> outcome;
    bool drawnInFrame = false;
};

// Main thread only, like everything that touches frames.
std::vector<Request>& Pending() {
    static std::vector<Request> pending;
    return pending;
}

}  // namespace

std::string ScreenCapture::PathFor(const Device& device, const std::string& fileName) {
    // A backslash counts as a separator too. With data folder "/d", "a.png" becomes "/d/a.png",
    // while "shots/a.png" goes to MapPath.
    bool bare = fileName.find('/') == std::string::npos && fileName.find('\\') == std::string::npos;
    if (!bare) return device.MapPath(fileName);
    if (device.dataFolder.empty()) return fileName;
    return device.dataFolder + "/" + fileName;
}

std::shared_ptr<const CaptureOutcome> ScreenCapture::CaptureScreenshot(
    const std::string& fileName) {
    Engine& engine = Engine::Current();
    auto outcome = std::make_shared<CaptureOutcome>();
    outcome->path = PathFor(engine.device, fileName);
    if (fileName.empty()) {
        Log::Write("[capture] cannot take a screenshot without a file name");
        outcome->state = CaptureOutcome::State::Failed;
        return outcome;
    }
    if (!engine.GetBackend()) {
        Log::Write("[capture] cannot take screenshot '" + outcome->path +
                   "': nothing draws frames");
        outcome->state = CaptureOutcome::State::Failed;
        return outcome;
    }
    // The request starts unmarked: if FrameDrawing has already run for this frame, WriteFrame
    // passes over it until the next one.
    Pending().push_back({outcome, false});
    return outcome;
}

void ScreenCapture::FrameDrawing() {
    for (auto& r : Pending()) r.drawnInFrame = true;
}

void ScreenCapture::WriteFrame(Backend& backend) {
    auto& pending = Pending();
    if (pending.empty()) return;
    std::vector<Request> later;
    for (auto& r : pending) {
        if (!r.drawnInFrame) {
            later.push_back(r);
            continue;
        }
        const std::string& path = r.outcome->path;
        std::filesystem::path dir = std::filesystem::path(path).parent_path();
        std::error_code ec;
        if (!dir.empty() && !std::filesystem::exists(dir, ec))
            std::filesystem::create_directories(dir, ec);
        // A folder failure is only logged; SavePng is still tried, and its result alone decides
        // the outcome.
        if (ec)
            Log::Write("[capture] cannot create folder '" + dir.string() + "': " + ec.message());
        const bool written = backend.SavePng(path);
        if (!written)
            Log::Write("[capture] screenshot '" + path + "' not written");
        else
            OfferFileToUser(path);
        r.outcome->state = written ? CaptureOutcome::State::Written : CaptureOutcome::State::Failed;
    }
    // Marked requests leave the queue whether or not they were written, so a failed save is not
    // retried.
    pending = std::move(later);
}

size_t ScreenCapture::PendingCount() {
    return Pending().size();
}

}  // namespace pt
