// The hooks of the common file dialogs: the controls and option words each
// kind adds, states that travel in the request, per-type enabling, the
// start-up number, the format checks, the carousel's buttons and the reset.
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/commdlg.h"
#include "platform/testing/files.h"
#include "platform/testing/world.h"
#include "platform/win16.h"
#include "quordlg/file_dialogs.h"

namespace pt = plat::testing;

namespace {

const std::vector<int32_t> kStandard = {1088, IDC_FD_NAME, IDC_FD_DIRLABEL, IDC_FD_TYPELABEL, IDC_FD_TYPES,
                                        IDC_FD_TYPESLABEL, IDC_FD_OK, IDC_FD_CANCEL, IDC_FD_HELP};

std::string text(HWND dlg, int32_t id) {
  char buffer[256] = {};
  GetWindowText(GetDlgItem(dlg, id), buffer, sizeof buffer);
  return buffer;
}

// The ids of the dialog's controls that the system dialog does not have.
std::set<int32_t> extras(HWND dlg) {
  std::set<int32_t> out;
  for (HWND c = GetWindow(dlg, GW_CHILD); c != 0; c = GetWindow(c, GW_HWNDNEXT)) {
    const int32_t id = GetDlgCtrlID(c);
    bool standard = false;
    for (int32_t s : kStandard) standard |= s == id;
    if (!standard) out.insert(id);
  }
  return out;
}

RECT rectOf(HWND dlg, int32_t id) {
  RECT r{};
  GetWindowRect(GetDlgItem(dlg, id), &r);
  return r;
}

}  // namespace

class HookTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    for (int32_t n : {6501, 6502, 6503, 6504, 6505, 6506, 6507, 6508, 6509, 6510, 6511, 6512, 6513, 6514, 6515, 6516,
                      6517, 6518, 6519, 6520, 6521, 6576, 6577, 6578, 6580, 6581, 6582, 6583, 6584})
      pt::resourceString(n, "text " + std::to_string(n));
    pt::resourceString(1131, "data");
    pt::makeDirectory("C:\\DATA");
    pt::writeFile("C:\\DATA\\A.QDT", {1});
    types_ = "Data (*.qdt)#*.QDT#";
    for (int i = 2; i <= 8; ++i) types_ += "T" + std::to_string(i) + "#*.T" + std::to_string(i) + "#";
  }
  // Runs kind k with the step inside its dialog; the wrapper's result.
  int16_t run(int16_t kind, std::function<void(HWND)> step) {
    req_ = FileDialogRequest();
    req_.kind = kind;
    req_.title = "T";
    req_.fileTypes = types_.c_str();
    req_.optionBits = bits_;
    req_.path = path_;
    req_.helpTopic = 77;
    std::memset(path_, 0, sizeof path_);
    prepare_(req_);
    pt::pushModalStep([step] {
      const HWND dlg = pt::fileDialogWindow();
      ASSERT_NE(dlg, 0);
      step(dlg);
      if (pt::fileDialogWindow() == dlg) pt::fileDialogCancel();
    });
    return _COMMONDIALOGWRAPPER(&req_);
  }
  std::string types_;
  int16_t bits_[8] = {1, 3, 0, 2, 0, 0, 0, 0};
  char path_[kFileDialogPathSize] = {};
  FileDialogRequest req_;
  std::function<void(FileDialogRequest&)> prepare_ = [](FileDialogRequest&) {};
};

// Every kind adds its own controls once and lays out OK, Cancel, Help and
// the file-type label as its option word says.
TEST_F(HookTest, EachKindAddsItsControlsAndFollowsItsOptionWord) {
  struct Case {
    int16_t kind;
    std::set<int32_t> controls;
    std::string ok, typeLabel;
  };
  const std::string plainOk = "OK", open = "List Files of &Type:", save = "Save File as &Type:";
  const Case cases[] = {
      {0, {}, plainOk, open},
      {2, {6503, 6505, 6506, 6507, 6508}, plainOk, "text 6582"},
      {3, {6503, 6520, 6521}, plainOk, save},
      {4, {6505, 6517, 6518}, "text 6502", open},
      {5, {6519}, plainOk, open},
      {6, {6509, 6510, 6511, 6512, 6513, 6514, 6515}, plainOk, "text 6583"},
      {7, {6503}, plainOk, open},
      {9, {}, "text 6501", open},
      {11, {}, "text 6501", "text 6583"},
      {13, {6576, 6577, 6578, 6580, 6581}, plainOk, save},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    run(c.kind, [&](HWND dlg) {
      EXPECT_EQ(extras(dlg), c.controls);
      EXPECT_EQ(text(dlg, IDC_FD_OK), c.ok);
      EXPECT_EQ(text(dlg, IDC_FD_TYPELABEL), c.typeLabel);
      EXPECT_TRUE(IsWindowVisible(GetDlgItem(dlg, IDC_FD_HELP)));
      if (c.controls.count(6503)) {
        // the paste button takes Cancel's place; Cancel and Help move down one step
        const RECT ok = rectOf(dlg, IDC_FD_OK), paste = rectOf(dlg, 6503), cancel = rectOf(dlg, IDC_FD_CANCEL);
        const int32_t step = 30;
        EXPECT_EQ(paste.top, ok.top + step);
        EXPECT_EQ(cancel.top, paste.top + step);
        EXPECT_EQ(rectOf(dlg, IDC_FD_HELP).top, cancel.top + step);
      }
    });
  }
  EXPECT_TRUE(pt::alerts().empty());
}

// The open-data-file dialog enables its controls by the type's option bits,
// and switching to a type whose bits are 0 disables all three.
TEST_F(HookTest, OpenDataFileEnablesItsControlsByTheTypesBits) {
  prepare_ = [](FileDialogRequest& r) {
    r.fileType = 2;  // 1-based: bits 3
    r.option1 = 1;
    std::strcpy(r.editText, "A1");
  };
  run(2, [](HWND dlg) {
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, 6506)));
    EXPECT_TRUE(IsDlgButtonChecked(dlg, 6506));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, 6507)));
    EXPECT_EQ(text(dlg, 6507), "A1");
    pt::fileDialogFileType(3);  // bits 0
    for (int32_t id : {6506, 6507, 6508}) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, id))) << id;
  });
  EXPECT_EQ(req_.option1Enabled, 0);
  EXPECT_EQ(req_.editEnabled, 0);
}

// The start-up number: letters go at once with a beep; 64 and 16,000 are
// taken, 63, 16,001 and a number too long for the edit's sense are refused
// with note 249 (the edit emptied, the dialog open); an empty edit is 0.
TEST_F(HookTest, StartUpNumberIsCheckedOnOk) {
  pt::writeFile("C:\\DATA\\PREFS.QSP", {1});
  struct Case {
    std::string typed;
    bool accepted;
    int32_t number;
  };
  const Case cases[] = {{"64", true, 64},       {"16000", true, 16000}, {"63", false, 0},
                        {"16001", false, 0},    {"160000", false, 0},   {"", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const size_t notes = pt::notes().size();
    prepare_ = [](FileDialogRequest& r) { r.number = 500; };
    const int16_t result = run(6, [&](HWND dlg) {
      EXPECT_EQ(text(dlg, 6514), "500");
      pt::fileDialogType(6514, c.typed);
      pt::fileDialogChoose("C:\\DATA\\NEW.QSP");
      EXPECT_EQ(pt::fileDialogWindow() == 0, c.accepted);
      if (!c.accepted) { EXPECT_EQ(text(dlg, 6514), ""); }
    });
    EXPECT_EQ(result, c.accepted ? 0 : 1);
    EXPECT_EQ(req_.number, c.number);
    EXPECT_EQ(pt::notes().size(), notes + (c.accepted ? 0 : 1));
    if (!c.accepted) { EXPECT_EQ(pt::notes().back().number, 249); }
  }
  const int beeps = pt::beeps();
  run(6, [](HWND dlg) {
    pt::fileDialogType(6514, "1x2");
    EXPECT_EQ(text(dlg, 6514), "12");
  });
  EXPECT_EQ(pt::beeps(), beeps + 1);
}

// The start-up check box enables the two radio buttons with it; the radios
// and the disabled check box carry their words.
TEST_F(HookTest, StartUpOptionsTravelInTheRequest) {
  run(6, [](HWND dlg) {
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, 6510)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, 6512)));
    pt::fileDialogClick(6509);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, 6510)));
    pt::fileDialogClick(6510);
    pt::fileDialogChoose("C:\\DATA\\NEW.QSP");
  });
  EXPECT_EQ(req_.option1, 1);
  EXPECT_EQ(req_.startupChoice, 1);
  // a path holding "%" is refused
  const int16_t result = run(6, [](HWND) { pt::fileDialogChoose("C:\\DATA\\A%B.QSP"); });
  EXPECT_EQ(result, 1);
}

// Format checks: an open dialog refuses a file of the wrong format with
// alert 1130 and its text and path; a save dialog takes a new name.
TEST_F(HookTest, FormatChecksRefuseWrongFilesAndSaveDialogsTakeNewNames) {
  pt::formatCheck([](int ordinal, const std::string&) -> int16_t { return ordinal == 60 ? 1 : 0; });
  EXPECT_EQ(run(7, [](HWND) { pt::fileDialogChoose("C:\\DATA\\A.QDT"); }), 1);
  ASSERT_EQ(pt::alerts().size(), 1u);
  EXPECT_EQ(pt::alerts()[0].number, 1130);
  EXPECT_EQ(pt::alerts()[0].args, (PlatArgs{std::string("data"), std::string("C:\\DATA\\A.QDT")}));

  EXPECT_EQ(run(8, [](HWND) { pt::fileDialogChoose("C:\\DATA\\NEW"); }), 0);
  EXPECT_STREQ(path_, "C:\\DATA\\NEW.QDT");
  // the open-data-file dialog checks by the chosen type's format
  pt::formatCheck([](int ordinal, const std::string&) -> int16_t { return ordinal == 58 ? 1 : 0; });
  pt::writeFile("C:\\DATA\\B.T2", {1});
  EXPECT_EQ(run(2, [](HWND) {
              pt::fileDialogFileType(2);
              pt::fileDialogChoose("C:\\DATA\\B.T2");
            }),
            1);
  EXPECT_EQ(pt::alerts().back().number, 1130);
}

// Paste shows its note only; Help shows the request's topic; the carousel's
// buttons end the dialog as cancelled with their paste choice.
TEST_F(HookTest, PasteHelpAndCarouselButtons) {
  run(7, [](HWND) {
    pt::fileDialogClick(6503);
    pt::fileDialogClick(IDC_FD_HELP);
  });
  ASSERT_FALSE(pt::notes().empty());
  EXPECT_EQ(pt::notes().back().number, 6607);
  EXPECT_EQ(pt::helpShown(), std::vector<int32_t>{77});
  const std::pair<int32_t, int16_t> buttons[] = {{6576, 11}, {6577, 9}, {6578, 10}};
  for (const auto& [id, choice] : buttons) {
    SCOPED_TRACE(id);
    prepare_ = [](FileDialogRequest& r) { r.text = "Chart 1"; };
    EXPECT_EQ(run(13, [id = id](HWND dlg) {
                EXPECT_EQ(text(dlg, 6581), "Chart 1");
                pt::fileDialogClick(id);
                EXPECT_EQ(pt::fileDialogWindow(), 0);
              }),
              1);
    EXPECT_EQ(req_.pasteChoice, choice);
  }
}

// The reset button restores the hook's defaults and rebuilds the system
// dialog's lists without adding the hook's controls a second time.  No kind
// of the table offers it, so the block is made here as the wrapper makes it.
TEST_F(HookTest, ResetRestoresDefaultsWithoutAddingControlsTwice) {
  FileDialogRequest r;
  r.kind = 3;
  r.option1 = r.option2 = 0;
  const int16_t bits[2] = {3, 3};
  r.optionBits = bits;
  FileDialogBlock block;
  block.request = &r;
  block.options = 2;
  block.typeCount = 2;
  char file[kFileDialogPathSize] = "OLD.QDT";
  const char filter[] = "Data (*.qdt)\0*.QDT\0Other\0*.OTH\0";
  OPENFILENAME& ofn = block.ofn;
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFilter = filter;
  ofn.nFilterIndex = 2;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrInitialDir = "C:\\DATA";
  ofn.Flags = OFN_ENABLEHOOK;
  ofn.lCustData = reinterpret_cast<LPARAM>(&block);
  ofn.lpfnHook = CBSAVEASDATAFILE;
  pt::pushModalStep([] {
    const HWND dlg = pt::fileDialogWindow();
    const std::set<int32_t> before = extras(dlg);
    EXPECT_EQ(before, (std::set<int32_t>{6504, 6520, 6521}));
    EXPECT_FALSE(IsDlgButtonChecked(dlg, 6520));
    pt::fileDialogClick(6504);
    EXPECT_EQ(extras(dlg), before);
    EXPECT_TRUE(IsDlgButtonChecked(dlg, 6520));
    EXPECT_TRUE(IsDlgButtonChecked(dlg, 6521));
    EXPECT_EQ(text(dlg, IDC_FD_NAME), "");
    EXPECT_EQ(SendMessage(GetDlgItem(dlg, IDC_FD_TYPES), CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDC_FD_NAME));
    pt::fileDialogCancel();
  });
  EXPECT_EQ(GetOpenFileName(&ofn), 0);
  EXPECT_EQ(r.resetFlag, 1);
  EXPECT_EQ(r.option1, 1);
  EXPECT_EQ(r.option2, 1);
}
