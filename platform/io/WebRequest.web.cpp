// Web downloads in the browser: the page's own fetch (emscripten's Fetch API)
// instead of libcurl. It runs beside the frame loop and calls back on the
// main thread, so no worker is needed. Only http and https are asked for;
// the browser follows redirects only within those.
#include "platform/io/WebRequest.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "platform/core/Log.h"

namespace pt {

namespace {

// Requests still in flight, with their transfer. A request destroyed early
// closes its transfer and leaves this map, so a late callback finds nothing.
std::map<WebRequest*, emscripten_fetch_t*>& InFlight() {
    static std::map<WebRequest*, emscripten_fetch_t*> inFlight;
    return inFlight;
}

bool AllowedScheme(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebOptions options) {
    std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), options));
    request->Run();
    return request;
}

WebRequest::~WebRequest() {
    auto it = InFlight().find(this);
    if (it != InFlight().end()) {
        emscripten_fetch_t* fetch = it->second;
        InFlight().erase(it);
        emscripten_fetch_close(fetch);  // aborts a transfer still running
    }
}

void WebRequest::Run() {
    if (!AllowedScheme(url_)) {
        std::string error = "only http and https addresses can be downloaded";
        Log::Write("[web] " + url_ + ": " + error);
        Finish(error, 0, {});
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // The browser offers one limit for the whole transfer, connection included.
    attr.timeoutMSecs = static_cast<unsigned long>(
        std::max(options_.transferTimeoutSeconds, options_.connectTimeoutSeconds) * 1000);
    attr.userData = this;
    // Ends one transfer: status, body or error, and it leaves the map.
    auto done = [](emscripten_fetch_t* fetch, std::string error) {
        auto* self = static_cast<WebRequest*>(fetch->userData);
        auto it = InFlight().find(self);
        if (it == InFlight().end() || it->second != fetch) return;
        InFlight().erase(it);
        long status = fetch->status;
        std::string body;
        if (error.empty() && static_cast<long long>(fetch->numBytes) > self->options_.maxBytes)
            error = self->TooLargeError();
        if (error.empty() && (status < 200 || status >= 300))
            error = "the server answered " + std::to_string(status);
        if (error.empty()) body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        if (!error.empty()) Log::Write("[web] " + self->url_ + ": " + error);
        emscripten_fetch_close(fetch);
        self->Finish(std::move(error), status, std::move(body));
    };
    static decltype(done) finish = done;
    attr.onsuccess = [](emscripten_fetch_t* fetch) { finish(fetch, {}); };
    attr.onerror = [](emscripten_fetch_t* fetch) {
        std::string why = fetch->status == 0 ? "no answer (offline, refused or timed out)"
                                             : std::string(fetch->statusText);
        finish(fetch, why.empty() ? "the download failed" : why);
    };
    attr.onprogress = [](emscripten_fetch_t* fetch) {
        auto* self = static_cast<WebRequest*>(fetch->userData);
        if (!InFlight().count(self)) return;
        if (self->abort_.load())
            finish(fetch, "the download was aborted");
        else if (static_cast<long long>(fetch->totalBytes) > self->options_.maxBytes)
            finish(fetch, self->TooLargeError());
    };
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url_.c_str());
    if (!fetch) {
        Finish("the browser refused the download", 0, {});
        return;
    }
    InFlight()[this] = fetch;  // the callbacks come in later tasks of the page
}

}  // namespace pt
