#include "platform/io/WebRequest.h"

#include <curl/curl.h>

#include <stdexcept>

#include "platform/core/Log.h"

namespace pt {

namespace {

constexpr const char* kAllowedProtocols = "http,https";
constexpr long kMaxRedirects = 5;
constexpr const char* kUserAgent = "ptable/1.0";

// curl_global_init is not thread-safe and must run once, before any handle.
CURLcode GlobalInit() {
    static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    return code;
}

struct Transfer {
    std::string body;
    long long maxBytes = 0;
    bool overCap = false;  // the body ran past maxBytes
    const std::atomic<bool>* abort = nullptr;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Returning less than given makes curl end the transfer with a write error.
    if (static_cast<long long>(t->body.size() + n) > t->maxBytes) {
        t->overCap = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->abort->load() ? 1 : 0;
}

// A failed option is a programming or build fault: report it and give up on
// the request rather than download with half the settings.
class Options {
  public:
    explicit Options(CURL* handle) : handle_(handle) {}
    template <typename T>
    void Set(CURLoption option, T value, const char* name) {
        CURLcode code = curl_easy_setopt(handle_, option, value);
        if (code != CURLE_OK) {
            std::string text =
                std::string("curl_easy_setopt(") + name + ") failed: " + curl_easy_strerror(code);
            Log::Write("[web] " + text);
            throw std::runtime_error(text);
        }
    }

  private:
    CURL* handle_;
};

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebOptions options) {
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), options));
    // The worker uses the object only until it is done; the destructor joins it.
    request->worker_ = std::thread([r = request.get()] { r->Run(); });
    return request;
}

WebRequest::WebRequest(std::string url, WebOptions options)
    : url_(std::move(url)), options_(options) {}

WebRequest::~WebRequest() {
    abort_.store(true);
    if (worker_.joinable()) worker_.join();
}

std::string WebRequest::Error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

long WebRequest::StatusCode() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::shared_ptr<const std::string> WebRequest::Bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_ ? bytes_ : std::make_shared<const std::string>();
}

void WebRequest::Finish(std::string error, long status, std::string body) {
    {
        std::lock_guard lock(mutex_);
        error_ = std::move(error);
        status_ = status;
        if (error_.empty()) bytes_ = std::make_shared<const std::string>(std::move(body));
    }
    done_.store(true, std::memory_order_release);
}

void WebRequest::Run() {
    if (CURLcode code = GlobalInit(); code != CURLE_OK) {
        std::string text = std::string("curl_global_init failed: ") + curl_easy_strerror(code);
        Log::Write("[web] " + text);
        Finish(text, 0, {});
        return;
    }
    CURL* handle = curl_easy_init();
    if (!handle) {
        Log::Write("[web] curl_easy_init failed");
        Finish("curl_easy_init failed", 0, {});
        return;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Transfer transfer;
    transfer.maxBytes = options_.maxBytes;
    transfer.abort = &abort_;
    std::string error;
    long status = 0;
    try {
        Options o(handle);
        o.Set(CURLOPT_ERRORBUFFER, errorBuffer, "ERRORBUFFER");
        o.Set(CURLOPT_URL, url_.c_str(), "URL");
        o.Set(CURLOPT_PROTOCOLS_STR, kAllowedProtocols, "PROTOCOLS_STR");
        o.Set(CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols, "REDIR_PROTOCOLS_STR");
        o.Set(CURLOPT_FOLLOWLOCATION, 1L, "FOLLOWLOCATION");
        o.Set(CURLOPT_MAXREDIRS, kMaxRedirects, "MAXREDIRS");
        o.Set(CURLOPT_CONNECTTIMEOUT, options_.connectTimeoutSeconds, "CONNECTTIMEOUT");
        o.Set(CURLOPT_TIMEOUT, options_.transferTimeoutSeconds, "TIMEOUT");
        o.Set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBytes),
              "MAXFILESIZE_LARGE");
        // Worker threads must not get curl's timeout signals.
        o.Set(CURLOPT_NOSIGNAL, 1L, "NOSIGNAL");
        // A 404 page is not a sound: treat HTTP errors as failed downloads.
        o.Set(CURLOPT_FAILONERROR, 1L, "FAILONERROR");
        o.Set(CURLOPT_USERAGENT, kUserAgent, "USERAGENT");
        o.Set(CURLOPT_WRITEFUNCTION, OnData, "WRITEFUNCTION");
        o.Set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer), "WRITEDATA");
        o.Set(CURLOPT_XFERINFOFUNCTION, OnProgress, "XFERINFOFUNCTION");
        o.Set(CURLOPT_XFERINFODATA, static_cast<void*>(&transfer), "XFERINFODATA");
        o.Set(CURLOPT_NOPROGRESS, 0L, "NOPROGRESS");

        CURLcode code = curl_easy_perform(handle);
        if (code != CURLE_OK) {
            error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
            if (code == CURLE_ABORTED_BY_CALLBACK) error = "the download was aborted";
            // Our own cap, announced by the server's size or met while writing.
            if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && transfer.overCap))
                error = "the download is larger than the " + std::to_string(options_.maxBytes) +
                        " bytes a clip may have";
            Log::Write("[web] " + url_ + ": " + error);
        }
        if (CURLcode info = curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
            info != CURLE_OK) {
            Log::Write(std::string("[web] curl_easy_getinfo(RESPONSE_CODE) failed: ") +
                       curl_easy_strerror(info));
            status = 0;
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    curl_easy_cleanup(handle);
    Finish(error, status, std::move(transfer.body));
}

}  // namespace pt
