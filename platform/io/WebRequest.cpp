#include "platform/io/WebRequest.h"

// The calls below go through function pointers, not curl's checking macros.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <stdexcept>

#include "platform/core/Log.h"

namespace pt {

namespace {

constexpr const char* kAllowedProtocols = "http,https";
constexpr long kMaxRedirects = 5;
constexpr const char* kUserAgent = "ptable/1.0";
// The distro's libcurl, loaded on the first download: linked at start it
// brings some twenty-five libraries (TLS, Kerberos, LDAP...) into every run,
// most of which never downloads anything.
constexpr const char* kCurlLibrary = "libcurl.so.4";

struct Curl {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    std::string error;  // why it could not be loaded; empty when it was
    CURLcode init = CURLE_FAILED_INIT;
};

template <typename F>
bool Bind(void* library, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(dlsym(library, name));
    if (!out && error.empty()) error = std::string("no ") + name + " in " + kCurlLibrary;
    return out != nullptr;
}

// Loads libcurl and runs curl_global_init, once for the whole program
// (curl_global_init is not thread-safe and must run before any handle).
const Curl& LoadCurl() {
    static const Curl curl = [] {
        Curl c;
        void* library = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            c.error = std::string("cannot load ") + kCurlLibrary + ": " + (why ? why : "unknown");
            return c;
        }
        Bind(library, "curl_global_init", c.globalInit, c.error);
        Bind(library, "curl_easy_init", c.easyInit, c.error);
        Bind(library, "curl_easy_setopt", c.easySetopt, c.error);
        Bind(library, "curl_easy_perform", c.easyPerform, c.error);
        Bind(library, "curl_easy_getinfo", c.easyGetinfo, c.error);
        Bind(library, "curl_easy_cleanup", c.easyCleanup, c.error);
        Bind(library, "curl_easy_strerror", c.easyStrerror, c.error);
        if (!c.error.empty()) return c;
        c.init = c.globalInit(CURL_GLOBAL_DEFAULT);
        if (c.init != CURLE_OK)
            c.error = std::string("curl_global_init failed: ") + c.easyStrerror(c.init);
        return c;
    }();
    return curl;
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
    Options(const Curl& curl, CURL* handle) : curl_(curl), handle_(handle) {}
    template <typename T>
    void Set(CURLoption option, T value, const char* name) {
        CURLcode code = curl_.easySetopt(handle_, option, value);
        if (code != CURLE_OK) {
            std::string text =
                std::string("curl_easy_setopt(") + name + ") failed: " + curl_.easyStrerror(code);
            Log::Write("[web] " + text);
            throw std::runtime_error(text);
        }
    }

  private:
    const Curl& curl_;
    CURL* handle_;
};

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebOptions options) {
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), options));
    // The worker uses the object only until it is done; the destructor joins it.
    request->worker_ = std::thread([r = request.get()] { r->Run(); });
    return request;
}

WebRequest::~WebRequest() {
    abort_.store(true);
    if (worker_.joinable()) worker_.join();
}

void WebRequest::Run() {
    const Curl& curl = LoadCurl();
    if (!curl.error.empty()) {
        Log::Write("[web] " + curl.error);
        Finish(curl.error, 0, {});
        return;
    }
    CURL* handle = curl.easyInit();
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
        Options o(curl, handle);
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

        CURLcode code = curl.easyPerform(handle);
        if (code != CURLE_OK) {
            error = errorBuffer[0] ? errorBuffer : curl.easyStrerror(code);
            if (code == CURLE_ABORTED_BY_CALLBACK) error = "the download was aborted";
            // Our own cap, announced by the server's size or met while writing.
            if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && transfer.overCap))
                error = TooLargeError();
            Log::Write("[web] " + url_ + ": " + error);
        }
        if (CURLcode info = curl.easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &status);
            info != CURLE_OK) {
            Log::Write(std::string("[web] curl_easy_getinfo(RESPONSE_CODE) failed: ") +
                       curl.easyStrerror(info));
            status = 0;
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    curl.easyCleanup(handle);
    Finish(error, status, std::move(transfer.body));
}

}  // namespace pt
