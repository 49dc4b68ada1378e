#include "platform/io/HostFiles.h"

namespace pt {

void OfferFileToUser(const std::string&) {}

bool FetchMissingResource(const std::string&) {
    return false;
}

}  // namespace pt
