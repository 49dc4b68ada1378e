// Web downloads: one GET per request, run by libcurl on a worker thread.
// Only http and https are allowed, also after redirects. The main thread
// polls IsDone (a frame task waits with WaitUntil) and reads the result
// through the request's own synchronised state once it is done.
//
//   auto req = pt::WebRequest::Get("http://example.org/a.mp3");
//   co_await pt::WaitUntil([req] { return req->IsDone(); });
//   if (req->Error().empty()) Use(req->Bytes());
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace pt {

struct WebOptions {
    long connectTimeoutSeconds = 10;
    long transferTimeoutSeconds = 60;  // the whole transfer, connection included
    long long maxBytes = 64ll << 20;   // a clip, not a film
};

class WebRequest {
  public:
    // Starts the download at once.
    static std::shared_ptr<WebRequest> Get(std::string url, WebOptions options = {});
    // Aborts a transfer still running and waits for the worker to end.
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& Url() const { return url_; }
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // Empty on success; also empty while the request is still running.
    std::string Error() const;
    // The HTTP status of the last response, 0 when none arrived.
    long StatusCode() const;
    // The body once done (empty before, and after a failure).
    std::shared_ptr<const std::string> Bytes() const;
    // Ends the transfer early; it then finishes with an error.
    void Abort() { abort_.store(true); }

  private:
    WebRequest(std::string url, WebOptions options);
    void Run();
    void Finish(std::string error, long status, std::string body);
    std::string TooLargeError() const;

    const std::string url_;
    const WebOptions options_;
    std::atomic<bool> done_{false};
    std::atomic<bool> abort_{false};
    mutable std::mutex mutex_;
    std::string error_;
    long status_ = 0;
    std::shared_ptr<const std::string> bytes_;
    std::thread worker_;
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

}  // namespace pt
