// Test main of every test program. When a suite's set-up fails, GoogleTest
// skips its tests and prints "[  SKIPPED ]", which CTest then counts as a
// skip, not a failure, so a broken set-up would pass unseen. Such a test ends
// the program with a failure before anything is printed as skipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

class FailedSuiteSetUpFails : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& info) override {
        const ::testing::TestSuite* suite =
            ::testing::UnitTest::GetInstance()->current_test_suite();
        if (!suite || !suite->ad_hoc_test_result().Failed()) return;
        std::printf("the set-up of %s failed, so %s cannot run: failing\n", info.test_suite_name(),
                    info.name());
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(1);
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FailedSuiteSetUpFails);
    return RUN_ALL_TESTS();
}
