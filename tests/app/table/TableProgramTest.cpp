// The program end to end: a scripted click on the iron cell, then the dump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/SceneTestSupport.h"

namespace {

namespace fs = std::filesystem;

using ptable::test::FindDumpedComponent;
using ptable::test::FindDumpedObject;

// Runs the built program headless as a separate process and judges it by what it leaves behind.
// The test writes a script that clicks a cell, expects a log line and dumps the scene, then checks
// the exit code before it parses the dump. The test is skipped when the binary has not been built.
TEST(TableProgramTest, ScriptedClickOnIronOpensIronAndHidesTheTable) {
    if (!fs::exists(PTABLE_BINARY))
        GTEST_SKIP() << "build the ptable target first: " << PTABLE_BINARY;
    // The process id keeps test processes running at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("ptable-table-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "open-iron.txt", dump = dir / "after.json", log = dir / "log.txt";
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before the program starts.
    std::ofstream(script) << "frames 2\n"
                          << "click UICanvas/Periodic table/Raw3/Cell7\n"
                          << "expect-log Will open Atom with ID: 26\n"
                          << "frames 2\n"
                          << "dump " << dump.string() << "\n"
                          << "quit\n";
    const std::string command = std::string(PTABLE_BINARY) +
                                " --headless --scene PtableScene --lang en --script '" +
                                script.string() + "' --log '" + log.string() + "'";
    const int rc = std::system(command.c_str());
    // Read before the exit code is asserted so that a failure message can include the log.
    std::ifstream logIn(log);
    const std::string logText((std::istreambuf_iterator<char>(logIn)), {});
    ASSERT_EQ(rc, 0) << command << "\nlog:\n" << logText;

    std::ifstream in(dump);
    ASSERT_TRUE(in) << "no dump at " << dump;
    const nlohmann::json scene = nlohmann::json::parse(in);
    const auto* table = FindDumpedObject(scene["objects"], "UICanvas/Periodic table");
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE((*table)["active"].get<bool>()) << "the table should be hidden";
    const auto* torus = FindDumpedObject(scene["objects"], "AtomContainer/Torus");
    ASSERT_NE(torus, nullptr);
    EXPECT_TRUE((*torus)["active"].get<bool>()) << "the ring holder should show";
    const auto* controllers = FindDumpedObject(scene["objects"], "Controllers");
    ASSERT_NE(controllers, nullptr);
    const auto* atoms = FindDumpedComponent(controllers, "AtomChanger");
    ASSERT_NE(atoms, nullptr);
    // Counts from 0, so atomic number 26 is 25 here.
    EXPECT_EQ((*atoms)["CurrentAtomID"], 25);
    const auto* ptable = FindDumpedComponent(controllers, "PTable");
    ASSERT_NE(ptable, nullptr);
    EXPECT_EQ((*ptable)["tapHandlers"], 118);
    // A fatal assertion returns earlier, which leaves the script, log and any dump in place for
    // inspection.
    fs::remove_all(dir);
}

}  // namespace
