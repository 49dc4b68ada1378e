// Files on a disk that fills up, and device paths that must stay inside the
// folders the app owns. A file size limit on this process stands in for a
// full disk: every write past it fails as it would with no space left.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/Files.h"
#include "tests/support/TestFiles.h"

namespace pt {
namespace {

using ptable::test::ReadBytes;
using ptable::test::TempFolder;

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

// While it lives, no file of this process may grow past `bytes`.
class FullDisk {
  public:
    explicit FullDisk(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// A file that does not fit leaves the folder as it was: no truncated target,
// no partial file, an older file of that name untouched.
TEST(FilesTest, AWriteOrCopyThatDoesNotFitLeavesNothingBehind) {
    const fs::path dir = TempFolder("full");
    const std::string big(200000, 'p');
    std::ofstream(dir / "big.png", std::ios::binary) << big;
    std::ofstream(dir / "old.png", std::ios::binary) << "old picture";
    std::string error;
    {
        FullDisk disk(64 << 10);
        EXPECT_FALSE(WriteFileWhole((dir / "new.png").string(), big, error));
        EXPECT_NE(error.find("File too large"), std::string::npos) << error;
        EXPECT_FALSE(WriteFileWhole((dir / "old.png").string(), big, error));
        EXPECT_FALSE(CopyFileWhole((dir / "big.png").string(), (dir / "copy.png").string(), error));
        EXPECT_NE(error.find("copy.png"), std::string::npos) << error;
    }
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"big.png", "old.png"}));
    EXPECT_EQ(ReadBytes(dir / "old.png"), "old picture");
    ASSERT_TRUE(WriteFileWhole((dir / "new.png").string(), big, error)) << error;
    EXPECT_EQ(ReadBytes(dir / "new.png"), big);
    ASSERT_TRUE(CopyFileWhole((dir / "big.png").string(), (dir / "copy.png").string(), error));
    EXPECT_EQ(ReadBytes(dir / "copy.png"), big);
}

// The gallery move from the data folder to a camera folder on another file
// system, when that one is full: the picture stays where it was, and the
// camera folder gets nothing, not a truncated copy.
TEST(FilesTest, AMoveAcrossFileSystemsIntoAFullOneKeepsThePictureWhereItWas) {
    const fs::path data = TempFolder("move_data");
    // /dev/shm is a file system of its own wherever it exists.
    const fs::path camera =
        fs::path("/dev/shm") / ("pt_files_" + std::to_string(::getpid()) + "_camera");
    struct stat a {
    }, b{};
    fs::create_directories(camera);
    ASSERT_EQ(::stat(data.c_str(), &a), 0);
    ASSERT_EQ(::stat(camera.c_str(), &b), 0) << "no /dev/shm to move across to";
    ASSERT_NE(a.st_dev, b.st_dev) << "/dev/shm is on the same file system as " << data;
    const std::string picture(200000, 'q');
    std::ofstream(data / "QMV_AR1.png", std::ios::binary) << picture;
    Device device;
    {
        FullDisk disk(64 << 10);
        EXPECT_THROW(
            device.MoveFile((data / "QMV_AR1.png").string(), (camera / "QMV_AR1.png").string()),
            std::runtime_error);
    }
    EXPECT_EQ(Names(camera), std::vector<std::string>{}) << "a broken copy in the camera folder";
    EXPECT_EQ(ReadBytes(data / "QMV_AR1.png"), picture);
    // With room, the same move goes through and the original goes.
    device.MoveFile((data / "QMV_AR1.png").string(), (camera / "QMV_AR1.png").string());
    EXPECT_EQ(ReadBytes(camera / "QMV_AR1.png"), picture);
    EXPECT_FALSE(fs::exists(data / "QMV_AR1.png"));
    fs::remove_all(camera);
}

// A path is inside a folder by its segments, with links resolved, never by a
// common prefix of its text.
TEST(FilesTest, DevicePathsInsideTheAppsFoldersStayAndAllOthersMapUnderTheRoot) {
    const fs::path t = TempFolder("paths");
    fs::create_directories(t / "real");
    fs::create_directories(t / "elsewhere");
    fs::create_symlink(t / "real", t / "link");
    fs::create_directories(t / "data");
    fs::create_symlink(t / "elsewhere", t / "data" / "out");
    const std::string root = (t / "device").string();
    struct Case {
        std::string data;
        std::string path;
        std::string expected;
    } cases[] = {
        // A data folder named like the start of the device path.
        {"/mnt/sd", "/mnt/sdcard/DCIM/Camera/", root + "/mnt/sdcard/DCIM/Camera/"},
        {"/mnt/sd", "/mnt/sd/shot.png", "/mnt/sd/shot.png"},
        // Climbing out of the data folder is no path inside it; the climb is dropped.
        {(t / "data").string(), (t / "data/../etc/passwd").string(),
         root + (t / "data/etc/passwd").string()},
        // Through a link in the data folder that leads out of it.
        {(t / "data").string(), (t / "data/out/x.png").string(),
         root + (t / "data/out/x.png").string()},
        // A data folder reached through a link holds what lies in its target.
        {(t / "link").string(), (t / "real/shot.png").string(), (t / "real/shot.png").string()},
        {(t / "data").string(), root + "/mnt/sdcard/a.png", root + "/mnt/sdcard/a.png"},
        {(t / "data").string(), root + "x/a.png", root + root + "x/a.png"},
    };
    for (const auto& c : cases) {
        Device d;
        d.dataFolder = c.data;
        d.deviceRoot = root;
        EXPECT_EQ(d.MapPath(c.path), c.expected) << "data " << c.data << ", path " << c.path;
    }
}

}  // namespace
}  // namespace pt
