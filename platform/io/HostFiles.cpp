/*
 * Does nothing with offered files and answers each fetch with false, never running the callback.
 */
#include "platform/io/HostFiles.h"

namespace pt {

void OfferFileToUser(const std::string&) {}

bool FetchMissingResource(const std::string&) {
    return false;
}

bool FetchMissingResourceLater(const std::string&, std::function<void(bool)>) {
    return false;
}

}  // namespace pt
