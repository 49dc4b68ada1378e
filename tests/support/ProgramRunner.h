// Runs build/ptable headless with a script, as a person's session would go,
// in a scratch folder of its own (data folder and device root inside it).
// Dumps and screenshots named in the script are files of that folder.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace ptable::test {

class ProgramRunner {
  public:
    // `tag` names the scratch folder; the process id keeps parallel runs apart.
    explicit ProgramRunner(const std::string& tag)
        : dir_(std::filesystem::temp_directory_path() /
               ("ptable-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~ProgramRunner() {
        std::error_code ec;
        if (!keep_) std::filesystem::remove_all(dir_, ec);
    }
    ProgramRunner(const ProgramRunner&) = delete;
    ProgramRunner& operator=(const ProgramRunner&) = delete;

    static bool Available() { return std::filesystem::exists(PTABLE_BINARY); }

    // A path in the scratch folder, for the script's dump and screenshot lines.
    std::string File(const std::string& name) const { return (dir_ / name).string(); }
    std::string DataFolder() const { return File("data"); }
    std::string DeviceRoot() const { return File("device"); }

    // Runs the table scene with `script` (a "quit" is added) and `options`
    // (e.g. "--lang ar --size 720x1280"); fails with the command and the log
    // unless the program ends with 0.
    ::testing::AssertionResult Run(const std::string& script, const std::string& options = "") {
        std::ofstream(dir_ / "script.txt") << script << "\nquit\n";
        const std::string command = std::string(PTABLE_BINARY) +
                                    " --headless --scene PtableScene --data-dir '" + DataFolder() +
                                    "' --device-root '" + DeviceRoot() + "' --script '" +
                                    File("script.txt") + "' --log '" + File("log.txt") + "' " +
                                    options + " 2>'" + File("stderr.txt") + "'";
        const int status = std::system(command.c_str());
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << command << " ended with " << code << "\nstderr:\n"
                                             << Read("stderr.txt") << "\nlog:\n"
                                             << Read("log.txt");
    }

    // A dump the script wrote; an empty scene (and a test failure) when there is none.
    nlohmann::json Dump(const std::string& name) const {
        std::ifstream in(dir_ / name);
        EXPECT_TRUE(in) << "no dump " << name;
        if (!in) return nlohmann::json::object({{"objects", nlohmann::json::array()}});
        return nlohmann::json::parse(in);
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir_ / name);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Leaves the folder in place, e.g. to look at its screenshots.
    void Keep() { keep_ = true; }
    const std::filesystem::path& Folder() const { return dir_; }

  private:
    std::filesystem::path dir_;
    bool keep_ = false;
};

}  // namespace ptable::test
