// The parts of a web request that do not depend on how it is carried out:
// the result, set once by the transfer and read from the main thread.
#include "platform/io/WebRequest.h"

namespace pt {

WebRequest::WebRequest(std::string url, WebOptions options)
    : url_(std::move(url)), options_(options) {}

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

std::string WebRequest::TooLargeError() const {
    return "the download is larger than the " + std::to_string(options_.maxBytes) +
           " bytes a clip may have";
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

}  // namespace pt
