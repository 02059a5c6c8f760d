// Whole files of the host output folder: the PC's drive is dropped, and no
// name reaches outside the folder.
#include "host/hio/HostOutputFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/hio/HIO2.h"

namespace {

namespace fs = std::filesystem;

TEST(HostOutputFile, TheDriveIsDroppedAndOnlyPlainNamesPass)
{
    struct Case {
        const char* name;
        const char* plain;  // null: refused
    };
    // One drive prefix, with or without its backslash, is dropped, and the rest must be a single
    // plain name. "c:\" leaves nothing, "d:e:f" leaves a second colon, and "x..jpg" fails because
    // two dots in a row are refused even inside a name.
    const Case cases[] = {
        {"C:\\autosmoke.memory.bin", "autosmoke.memory.bin"},
        {"c:\\CTKTester.done", "CTKTester.done"},
        {"c:shot-3-back.jpg", "shot-3-back.jpg"},
        {"CaptureJoylog.jlg", "CaptureJoylog.jlg"},
        {"c:\\..\\x.jpg", nullptr},
        {"c:\\cars\\x.jpg", nullptr},
        {"a/b", nullptr},
        {"..", nullptr},
        {"x..jpg", nullptr},
        {"/etc/passwd", nullptr},
        {"c:\\", nullptr},
        {"", nullptr},
        {"d:e:f", nullptr},
    };
    for (const Case& c : cases) {
        char out[64];
        const char* plain = HIOHostOutputFileName(c.name, out, sizeof(out));
        if (c.plain) {
            ASSERT_NE(plain, nullptr) << c.name;
            EXPECT_STREQ(plain, c.plain);
        } else {
            EXPECT_EQ(plain, nullptr) << c.name;
        }
    }
    char small[8];
    // The plain name has 13 characters and needs 14 bytes with its terminator. In 8 bytes it is
    // refused, not cut short to another file's name.
    EXPECT_EQ(HIOHostOutputFileName("c:\\longer-than-8", small, sizeof(small)), nullptr);
}

TEST(HostOutputFile, FilesAreWrittenAppendedAndReadInTheOutputFolder)
{
    char tmpl[] = "/tmp/zyl-outfile-XXXXXX";
    const fs::path root = mkdtemp(tmpl);
    // The output folder is a setting of the whole process, so it is kept here and put back at the
    // end for the tests that follow.
    const std::string previous = HIOHostGetOutputDir();
    HIOHostSetOutputDir((root / "out").c_str());

    EXPECT_EQ(HIOHostOutputFileSize("C:\\a.bin"), -1);
    ASSERT_TRUE(HIOHostWriteOutputFile("C:\\a.bin", "abc", 3));
    // With and without the drive it is the same file: 3 bytes plus 2 give the size 5.
    ASSERT_TRUE(HIOHostAppendOutputFile("a.bin", "de", 2));
    EXPECT_EQ(HIOHostOutputFileSize("a.bin"), 5);
    char back[3] = {};
    ASSERT_TRUE(HIOHostReadOutputFile("a.bin", 2, back, 3));
    EXPECT_EQ(std::string(back, 3), "cde");
    // Offset 3 plus 3 bytes is 6, one more than the file holds; the read fails instead of
    // returning a short piece.
    EXPECT_FALSE(HIOHostReadOutputFile("a.bin", 3, back, 3)) << "past the end";
    EXPECT_TRUE(fs::exists(root / "out" / "a.bin"));

    EXPECT_FALSE(HIOHostWriteOutputFile("c:\\..\\escape.bin", "x", 1));
    EXPECT_FALSE(fs::exists(root / "escape.bin"));
    // A link planted in the folder is not followed.
    fs::create_symlink(root / "target.bin", root / "out" / "link.bin");
    // The link's target does not exist yet, so a write that followed the link would create it, and
    // the next check would see it.
    EXPECT_FALSE(HIOHostWriteOutputFile("link.bin", "x", 1));
    EXPECT_FALSE(fs::exists(root / "target.bin"));

    HIOHostSetOutputDir(previous.c_str());
    fs::remove_all(root);
}

}  // namespace
