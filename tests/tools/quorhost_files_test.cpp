// The scripts that come with the host program (a temporary output file made
// and deleted at shut-down, a syntax file chosen in the common open dialog,
// an edit the user must correct first), and acts on a file dialog that
// cannot be carried out.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorhost_runner.h"

namespace {

namespace fs = std::filesystem;

using hostfx::Outcome;

class QuorhostFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quorhost-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Runs quorhost on the built-in sample with the script file.
  Outcome run(const std::string& script) {
    return hostfx::runHost(dir_, {{script}, "", std::string(QUORHOST_SAMPLE_DIR), {}});
  }
  Outcome runText(const std::string& text) {
    const std::string path = dir_ + "/script.qs";
    std::ofstream(path, std::ios::binary) << text;
    return run(path);
  }
  static std::string script(const std::string& name) {
    return std::string(QUORDLG_SOURCE_DIR) + "/tools/quorhost/scripts/" + name;
  }
  std::string dir_;
};

}  // namespace

TEST_F(QuorhostFilesTest, TemporaryOutputFileIsMadeAndDeletedAtShutDown) {
  const Outcome r = run(script("temporary-file.qs"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "init 1\n"
            "open 155\n"
            "menu 155 1\n"
            "show 75 enabled=1 text=\"C:\\\\TEMP\\\\EXPORT.TMP\"\n"
            "submit \"EXPORT\\n   OUTFILE='C:\\\\TEMP\\\\EXPORT.TMP'.\\n\"\n"
            "front output\n"
            "close 155\n"
            "exists \"C:\\\\TEMP\\\\EXPORT.TMP\" yes\n"
            "delete \"C:\\\\TEMP\\\\EXPORT.TMP\"\n");
}

TEST_F(QuorhostFilesTest, SyntaxFileIsChosenInTheCommonOpenDialog) {
  const Outcome r = run(script("include-file.qs"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "init 1\n"
            "filedialog open \"Include Syntax File\"\n"
            "filedialog refused \"C:\\\\SYNTAX\\\\MISSING.QSS\"\n"
            "filedialog chosen \"C:\\\\SYNTAX\\\\START.QSS\"\n"
            "submit \"INCLUDE\\n   FILE='C:\\\\SYNTAX\\\\START.QSS'.\\n\"\n"
            "front output\n"
            "menu 275 1\n"
            "filedialog open \"Include Syntax File\"\n"
            "filedialog cancelled\n"
            "menu 275 0\n");
}

// Until the user has been told about the marked edit nothing else runs:
// the first click on Clear gives alert 1010 and leaves the title; the
// second finishes the edit and clears it.  Cancel drops the mark silently.
TEST_F(QuorhostFilesTest, AMarkedEditMustBeCorrectedBeforeAnythingElse) {
  const Outcome r = run(script("pending-edit.qs"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "init 1\n"
            "open 105\n"
            "menu 105 1\n"
            "alert 1010\n"
            "show 101 enabled=1 text=\"Quarterly report\"\n"
            "show 101 enabled=1 text=\"\"\n"
            "submit \"TITLE\\n  'Sales'.\\n\"\n"
            "close 105\n"
            "open 105\n"
            "menu 105 1\n"
            "close 105\n");
}

// A file act that cannot be carried out, or a bad one, is an error with its
// line; a failed dialog shows its alert.
TEST_F(QuorhostFilesTest, FileActsThatCannotBeCarriedOutAreErrorsWithTheirLine) {
  struct Case {
    const char* script;
    const char* err;
  };
  const Case cases[] = {
      {"init\nfiledialog cancel\n", "error 2: no file dialog is open\n"},
      {"init\nmenu 275\nfiledialog click 4711\n", "error 3: the file dialog has no usable button 4711\n"},
      {"init\nmenu 275\nfiledialog choose \"X\" 9\n", "error 3: the file dialog has no file type 9\n"},
      {"init\nfiledialog open\n", "error 2: filedialog: unknown act \"open\"\n"},
      {"init\nfiledialog choose X\n", "error 2: filedialog: the text must be in double quotes\n"},
      {"writefile \"/etc/x\"\n", "error 1: \"/etc/x\" is not a DOS path\n"},
      {"init\nmenu 275\nclick 1\n", "error 3: a file dialog is open: only filedialog acts reach it\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Outcome r = runText(c.script);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.err);
  }
  const Outcome failed = runText("init\nfiledialog fail 12291\nmenu 275\n");
  EXPECT_EQ(failed.status, 0) << failed.err;
  EXPECT_NE(failed.out.find("filedialog failed 12291\nalert 6560\nmenu 275 0\n"), std::string::npos) << failed.out;
}
