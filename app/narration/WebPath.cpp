/*
 * Sorts and completes playlist addresses by case-sensitive substring search alone.
 */
#include "app/narration/WebPath.h"

namespace ptable {

bool IfStringIsURL(std::string_view str) {
    for (std::string_view mark : {"https://", "http://", "www.", ".com", ".net"})
        if (str.find(mark) != std::string_view::npos) return true;
    return false;
}

std::string addHttpIfNotFound(std::string_view str) {
    if (str.find("http://") == std::string_view::npos &&
        str.find("https://") == std::string_view::npos)
        return "http://" + std::string(str);
    return std::string(str);
}

}  // namespace ptable
