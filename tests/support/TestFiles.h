// Scratch folders and whole-file reads for tests that write real files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace ptable::test {

// An empty folder of its own under the test temp folder; the process id keeps
// parallel test programs apart, `name` the tests of one program.
inline std::filesystem::path TempFolder(const std::string& name) {
    namespace fs = std::filesystem;
    fs::path p = fs::path(::testing::TempDir()) / ("pt_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// The whole file, empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace ptable::test
