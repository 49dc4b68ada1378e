// Files between the app and the system that hosts it. On a desktop the files
// simply stay where they are; a browser page keeps its files in its own
// storage, so these hand them to the person or fetch them from the server.
#pragma once

#include <functional>
#include <string>

namespace pt {

// A file made for the person (a screenshot): the page offers it as a
// download, or through the share sheet where the browser has one.
void OfferFileToUser(const std::string& path);

// A resource file that is not on this device yet: the page fetches it from
// its server (or its offline cache) into `path` and returns true. False when
// the host has no such file to give; the page then tells the person why.
bool FetchMissingResource(const std::string& path);

// The same without waiting: the frames go on while the file comes, and
// `arrived` runs later on the main thread, with true once the file is at
// `path` and false when it cannot come (said as above). False, and `arrived`
// never runs, when the host has no such file to give.
bool FetchMissingResourceLater(const std::string& path, std::function<void(bool)> arrived);

}  // namespace pt
