// The DOS file system over the sandbox: drives with their own current
// directories, paths resolved from them, directory changes that never touch
// the process's own working directory, and attributes.
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "platform/testing/files.h"
#include "platform/testing/world.h"
#include "platform/win16.h"

namespace pt = plat::testing;

namespace {

// A null return from QUORMGR_140 becomes the text "(refused)", so refusals can stand in the same
// table as resolved paths, which here all begin with a drive letter.
std::string absolute(const std::string& path) {
  char out[260] = {};
  return QUORMGR_140(out, path.c_str(), sizeof out) ? std::string(out) : std::string("(refused)");
}

}  // namespace

TEST(PlatDosFs, PathsResolveFromEachDrivesOwnCurrentDirectory) {
  pt::reset();
  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  pt::makeDirectory("C:\\DATA\\SUB");
  pt::addDrive('D');
  pt::makeDirectory("D:\\WORK");
  ASSERT_TRUE(pt::currentDirectory("D:\\WORK"));
  // C: is set last, so paths without a drive letter start from C:\DATA, while D: keeps D:\WORK as
  // its own directory. The two failing calls below must leave both as they are.
  ASSERT_TRUE(pt::currentDirectory("C:\\DATA"));
  EXPECT_FALSE(pt::currentDirectory("C:\\NONE"));
  EXPECT_FALSE(pt::currentDirectory("E:\\"));
  struct Case {
    const char* path;
    const char* full;
  };
  // "sub\..\..\y" goes from C:\DATA down to SUB, up twice to the root and ends at C:\Y. Climbing
  // above the root stops there, and "D:file", having no backslash, starts from D:\WORK.
  const Case cases[] = {
      {"x.qdt", "C:\\DATA\\X.QDT"},     {"sub\\..\\..\\y", "C:\\Y"},   {"\\top", "C:\\TOP"},
      {"D:file", "D:\\WORK\\FILE"},     {"d:\\", "D:\\"},              {"..\\..\\..", "C:\\"},
      {"E:\\x", "(refused)"},           {"a\nb", "(refused)"},         {"C:", "C:\\DATA"},
  };
  for (const Case& c : cases) EXPECT_EQ(absolute(c.path), c.full) << c.path;

  DIRECTORY dir;
  // "D:" names no directory, so it stands for the one D: is in. After the change C: must still
  // remember C:\DATA, which driveDirectory checks below.
  ASSERT_EQ(STR_TO_DIR("D:", &dir), 1);
  ASSERT_EQ(CHG_DIR(&dir), 1);
  ASSERT_EQ(GET_DIR(&dir), 1);
  char text[260];
  ASSERT_EQ(DIR_TO_STR(&dir, text, sizeof text), 1);
  EXPECT_STREQ(text, "D:\\WORK");
  EXPECT_EQ(DIR_TO_STR(&dir, text, 7), 0);  // "D:\WORK" needs 8 bytes
  EXPECT_EQ(pt::driveDirectory('C'), "C:\\DATA");

  char after[4096];
  ASSERT_NE(getcwd(after, sizeof after), nullptr);
  EXPECT_STREQ(before, after);
}

TEST(PlatDosFs, AttributesOfFilesDirectoriesAndMissingPaths) {
  pt::reset();
  pt::writeFile("C:\\DATA\\A.QDT", {1});
  uint16_t a = 0;
  EXPECT_EQ(DosGetFileAttr("C:\\DATA", &a), 0);
  EXPECT_EQ(a, FA_DIRECTORY);
  EXPECT_EQ(DosGetFileAttr("C:\\", &a), 0);
  EXPECT_EQ(a, FA_DIRECTORY);
  EXPECT_EQ(DosGetFileAttr("c:\\data\\a.qdt", &a), 0);
  EXPECT_EQ(a, FA_ARCHIVE);
  pt::fileAttributes("C:\\DATA\\A.QDT", FA_SYSTEM | FA_HIDDEN);
  EXPECT_EQ(DosGetFileAttr("C:\\DATA\\A.QDT", &a), 0);
  EXPECT_EQ(a, FA_SYSTEM | FA_HIDDEN);
  // DOS tells the two misses apart: 2 when only the last name is missing, 3 when the directory
  // before it does not exist.
  EXPECT_EQ(DosGetFileAttr("C:\\DATA\\NONE", &a), 2);
  EXPECT_EQ(DosGetFileAttr("C:\\NONE\\X", &a), 3);
  // hidden and system files are not listed
  ASSERT_TRUE(pt::currentDirectory("C:\\DATA"));
  // A.QDT is the only file in the directory and was made hidden and system above, so the list is
  // empty.
  SLIST l = LIST_FILES("", "*.*", 0);
  EXPECT_EQ(SLIST_COUNT(l), 0);
  SLIST_DISPOSE(l);
}
