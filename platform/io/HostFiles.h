// Files between the app and the system that hosts it. On a desktop the files
// simply stay where they are; a browser page keeps its files in its own
// storage, so these hand them to the person or fetch them from the server.
#pragma once

#include <string>

namespace pt {

// A file made for the person (a screenshot): the page offers it as a
// download, or through the share sheet where the browser has one.
void OfferFileToUser(const std::string& path);

// A resource file that is not on this device yet: the page fetches it from
// its server (or its offline cache) into `path` and returns true. False when
// the host has no such file to give; the page then tells the person why.
bool FetchMissingResource(const std::string& path);

}  // namespace pt
