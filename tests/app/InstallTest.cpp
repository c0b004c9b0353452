// The install tree: `cmake --install` into a temporary prefix gives a game that runs from
// anywhere, a menu entry and metadata the desktop's own checkers accept, icons and a manual page.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/EngineTest.h"

namespace ot::test {
namespace {

// Runs a shell command; its exit status (-1 when it did not exit).
int Shell(const std::string& command) {
    const int st = std::system(command.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Width and height from a PNG's header.
bool PngSize(const std::filesystem::path& file, int& width, int& height) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return false;
    width = (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
    height = (h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23];
    return true;
}

TEST(InstallTest, the_installed_game_runs_from_elsewhere_and_its_desktop_files_validate) {
    TempDir dir;
    const std::filesystem::path prefix = dir.path() / "prefix";
    std::string q = "'";
    q += prefix.string() + "'";
    ASSERT_EQ(Shell("cmake --install '" OT_BUILD_DIR "' --prefix " + q + " > '" +
                    (dir.path() / "install.log").string() + "' 2>&1"),
              0)
        << "see " << (dir.path() / "install.log");

    // Run from another folder, with the content found beside the installed binary.
    const std::string env = "cd '" + dir.path().string() + "' && XDG_STATE_HOME='" + (dir.path() / "state").string() +
                            "' XDG_CONFIG_HOME='" + (dir.path() / "config").string() + "' ";
    EXPECT_EQ(Shell(env + q + "/bin/oldtown --headless --frames 10 --data-dir data 2>/dev/null"), 0);
    std::ifstream log(dir.path() / "state" / "oldtown" / "oldtown.log");
    std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("content: "), std::string::npos) << all;
    EXPECT_EQ(Shell(env + q + "/bin/oldtown validate > /dev/null 2>&1"), 0);

    EXPECT_EQ(Shell("desktop-file-validate " + q + "/share/applications/oldtown.desktop"), 0);
    EXPECT_EQ(Shell("appstreamcli validate --no-net " + q + "/share/metainfo/oldtown.metainfo.xml > /dev/null"), 0);
    for (int size : {64, 128, 256}) {
        const std::string s = std::to_string(size);
        int w = 0;
        int h = 0;
        ASSERT_TRUE(PngSize(prefix / "share/icons/hicolor" / (s + "x" + s) / "apps/oldtown.png", w, h)) << size;
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
    }
    for (const char* shot : {"menu", "street"}) {
        int w = 0;
        int h = 0;
        EXPECT_TRUE(PngSize(prefix / "share/oldtown/screenshots" / (std::string(shot) + ".png"), w, h)) << shot;
        EXPECT_EQ(w, 1280);
    }
    // The manual page holds the options of --help.
    std::ifstream man(prefix / "share/man/man6/oldtown.6");
    std::string page((std::istreambuf_iterator<char>(man)), std::istreambuf_iterator<char>());
    EXPECT_NE(page.find(".TH OLDTOWN 6"), std::string::npos);
    EXPECT_NE(page.find("\\-\\-log\\-level LEVEL"), std::string::npos) << page;
}

}  // namespace
}  // namespace ot::test
