// The player's files and folders: private whatever the umask, never written through a link.
#include "platform/core/PrivateFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "support/EngineTest.h"

namespace ot::test {
namespace {

// Checks on the real file system that folders and files come out with owner-only modes and that
// links are refused. Mode uses lstat, so a link reports on itself and not on its target, and it
// gives 0 when the path cannot be read, which matches none of the expected modes. Each test works
// in its own TempDir.
unsigned Mode(const std::filesystem::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(PrivateFilesTest, new_folders_are_0700_whatever_the_umask_and_old_ones_are_left_alone) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "mine");
    // Set explicitly, because the mode create_directory gives depends on the umask.
    std::filesystem::permissions(dir.path() / "mine", std::filesystem::perms(0755));
    // With a umask of 0 nothing is masked off, so 0700 can only come from the mode PrivateFiles
    // asks for. The umask belongs to the whole process, so it is put back right after the call.
    const mode_t old = ::umask(0);
    std::string error;
    EXPECT_TRUE(PrivateFiles::MakeFolder(dir.path() / "mine" / "a" / "b", error)) << error;
    ::umask(old);
    EXPECT_EQ(Mode(dir.path() / "mine"), 0755u) << "a folder that was there is the player's";
    EXPECT_EQ(Mode(dir.path() / "mine" / "a"), 0700u);
    EXPECT_EQ(Mode(dir.path() / "mine" / "a" / "b"), 0700u);
    // MakeFolder left this existing folder at 0755; MakeOwnFolder is the call that changes the
    // mode of one already there.
    EXPECT_TRUE(PrivateFiles::MakeOwnFolder(dir.path() / "mine", error)) << error;
    EXPECT_EQ(Mode(dir.path() / "mine"), 0700u) << "our own folder is tightened";
}

TEST(PrivateFilesTest, a_link_at_a_file_or_folder_is_refused_and_its_target_untouched) {
    TempDir dir;
    const auto target = dir.path() / "target";
    std::ofstream(target) << "someone else's";
    std::filesystem::permissions(target, std::filesystem::perms(0644));
    const auto link = dir.path() / "link";
    std::filesystem::create_symlink(target, link);
    std::string error;
    // A negative descriptor means failure. Had the link been followed, O_TRUNC would have emptied
    // the target on opening, before any write.
    EXPECT_LT(PrivateFiles::OpenForWriting(link, O_TRUNC, error), 0);
    EXPECT_NE(error.find(link.string() + " is a symbolic link"), std::string::npos) << error;
    EXPECT_FALSE(PrivateFiles::WriteAtomically(link, "new", error));
    EXPECT_NE(error.find(link.string()), std::string::npos) << error;
    EXPECT_TRUE(PrivateFiles::IsSymlink(link));
    EXPECT_EQ(Read(target), "someone else's");
    // Tightening permissions through the link would have changed 0644, so the mode is checked
    // besides the content.
    EXPECT_EQ(Mode(target), 0644u);

    std::filesystem::create_directory(dir.path() / "elsewhere");
    std::filesystem::create_directory_symlink(dir.path() / "elsewhere", dir.path() / "folder");
    EXPECT_FALSE(PrivateFiles::MakeOwnFolder(dir.path() / "folder", error));
    EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
}

TEST(PrivateFilesTest, an_atomic_write_replaces_the_whole_file_and_leaves_it_private) {
    TempDir dir;
    const auto file = dir.path() / "settings.json";
    // Longer than the new text, so writing over it in place without truncating would leave old
    // characters behind.
    std::ofstream(file) << "old and longer content";
    std::string error;
    ASSERT_TRUE(PrivateFiles::WriteAtomically(file, "new", error)) << error;
    EXPECT_EQ(Read(file), "new");
    // The replaced file was made by a plain ofstream, so 0600 shows the write sets its own mode.
    EXPECT_EQ(Mode(file), 0600u);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

}  // namespace
}  // namespace ot::test
