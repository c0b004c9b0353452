// One game per data folder: the folder's lock is exclusive across processes and dies with its holder.
#include "platform/prefs/DataFolderLock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/EngineTest.h"

namespace ot::test {
namespace {

// Tries the lock from a separate process; its outcome.
DataFolderLock::Outcome OutcomeInAnotherProcess(const std::filesystem::path& dir) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Starts as Failed, so the child reports failure unless Acquire sets something else.
        DataFolderLock::Outcome outcome = DataFolderLock::Outcome::Failed;
        std::string error;
        // The lock object lives until the child ends, and leaving through _exit keeps the child
        // from running the rest of the parent's tests.
        auto lock = DataFolderLock::Acquire(dir, outcome, error);
        ::_exit(static_cast<int>(outcome));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The outcome travels back as the exit status. A child that did not exit normally gives 99,
    // which the comparisons in the tests reject.
    return static_cast<DataFolderLock::Outcome>(WIFEXITED(status) ? WEXITSTATUS(status) : 99);
}

TEST(DataFolderLockTest, a_second_holder_is_refused_until_the_first_lets_go) {
    TempDir dir;
    const auto data = dir.path() / "data";
    DataFolderLock::Outcome outcome = DataFolderLock::Outcome::Failed;
    std::string error;
    auto first = DataFolderLock::Acquire(data, outcome, error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(outcome, DataFolderLock::Outcome::Held);
    EXPECT_EQ(OutcomeInAnotherProcess(data), DataFolderLock::Outcome::HeldElsewhere);
    EXPECT_FALSE(DataFolderLock::Acquire(data, outcome, error)) << "a second lock in the same process too";
    EXPECT_EQ(outcome, DataFolderLock::Outcome::HeldElsewhere);
    // Dropping the returned object is what releases the lock. The next child can then take it.
    first.reset();
    EXPECT_EQ(OutcomeInAnotherProcess(data), DataFolderLock::Outcome::Held);
}

TEST(DataFolderLockTest, a_link_at_the_lock_file_is_refused) {
    TempDir dir;
    // The link's target does not exist, so an open that followed the link and created the file
    // would be caught by the last check.
    std::filesystem::create_symlink(dir.path() / "elsewhere", DataFolderLock::FileIn(dir.path()));
    // Starts as Held, so reading Failed afterwards proves that Acquire set it.
    DataFolderLock::Outcome outcome = DataFolderLock::Outcome::Held;
    std::string error;
    EXPECT_FALSE(DataFolderLock::Acquire(dir.path(), outcome, error));
    EXPECT_EQ(outcome, DataFolderLock::Outcome::Failed);
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "elsewhere"));
}

}  // namespace
}  // namespace ot::test
