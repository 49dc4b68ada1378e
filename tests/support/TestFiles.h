// Scratch folders and whole-file reads for tests that write real files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace ptable::test {

// An empty folder of its own under the test temp folder; the process id keeps
// parallel test programs apart, `name` the tests of one program. The folders
// go when the test program ends, so that runs do not fill the temp folder;
// not from a child it forks (a death test), which would take them from under
// its parent.
inline std::filesystem::path TempFolder(const std::string& name) {
    namespace fs = std::filesystem;
    static const pid_t owner = ::getpid();
    static std::vector<fs::path>* made = [] {
        auto* folders = new std::vector<fs::path>;
        std::atexit([] {
            if (::getpid() != owner) return;
            std::error_code ignored;
            for (const fs::path& f : *made) fs::remove_all(f, ignored);
        });
        return folders;
    }();
    fs::path p = fs::path(::testing::TempDir()) / ("pt_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(p);
    fs::create_directories(p);
    made->push_back(p);
    return p;
}

// The whole file, empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace ptable::test
