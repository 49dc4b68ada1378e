// How the player tells a web address from a resource path in its playlist,
// and the scheme it puts in front of an address written without one
// ("www.example.org/a.mp3"). Free functions so they can be checked on any
// text without a player; AudioPlayer's members of the same names call them.
#pragma once

#include <string>
#include <string_view>

namespace ptable {

// True when the text holds "https://", "http://", "www.", ".com" or ".net"
// anywhere: the playlist's rule, not a URL parser.
bool IfStringIsURL(std::string_view str);
// The text unchanged when it holds "http://" or "https://", else with
// "http://" in front.
std::string addHttpIfNotFound(std::string_view str);

}  // namespace ptable
