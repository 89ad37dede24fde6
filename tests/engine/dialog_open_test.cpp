// Menu commands and dialog opening: fixed commands, modality, the engine
// bracket, the data-editor check, the variables window, pre-checks, dialogs
// already open, procedures without a block, and the two opening actions.
#include <algorithm>
#include <cstring>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "engine/library_state.h"
#include "fixture.h"
#include "platform/quormgr.h"
#include "platform/win16.h"
#include "quordlg/dictionary.h"
#include "quordlg/engine.h"

namespace pt = plat::testing;

namespace {

std::string textArg(const pt::Message& m) {
  return !m.args.empty() && std::holds_alternative<std::string>(m.args[0]) ? std::get<std::string>(m.args[0]) : "";
}

std::vector<uint8_t> le32s(std::initializer_list<int32_t> values) {
  std::vector<uint8_t> out;
  for (int32_t v : values)
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t((uint32_t(v) >> (8 * i)) & 0xFF));
  return out;
}

}  // namespace

class DialogOpenTest : public LibraryTest {
 protected:
  // Starts with the procedures' main dialogs (and sub-dialogs) defined.
  void startWithDialogs(std::initializer_list<int32_t> mainIds, std::initializer_list<int32_t> subIds = {}) {
    cbfw::File f = allPresent();
    for (int32_t id : mainIds) {
      cbfw::Dialog& d = f.proc(id - 100).dialog(id);
      d.push(1);
      d.push(2);
    }
    for (int32_t id : subIds) f.proc(20).dialog(id).push(20);
    pt::winIni("QUOR", "FakeDict", "1");
    ASSERT_EQ(startWith(f), 1);
  }

  // Queues a modal step that closes the dialog; true afterwards when the step
  // ran, that is when the dialog ran modal.
  std::shared_ptr<bool> closeWhenModal(int32_t dialogId) {
    auto ran = std::make_shared<bool>(false);
    pt::pushModalStep([ran, dialogId] {
      *ran = pt::dialogWindow(dialogId) != 0;
      if (WINDOW w = pt::dialogWindow(dialogId)) CLOSE_WINDOW(w);
    });
    return ran;
  }

  // Opens procedure 20's main dialog modeless; the event handler loads the
  // image and stores the window in its record.
  WINDOW openProc20() {
    EXPECT_EQ(_BSTATSDIALOG(120), 1);
    const WINDOW w = pt::dialogWindow(120);
    EXPECT_EQ(_GETDIALOGWINDOW(20, 120), w);
    return w;
  }

  // The record holding control id's current value in procedure 20.
  static ValueRecord& currentValue(int32_t id) {
    ProcRecord& rec = _PROCEDUREVECTOR[20];
    const size_t idx = size_t(_LGETCTLINDEXINPROCVEC(20, id));
    ValuePool* pool = rec.image->vectors[idx].workingInUse ? rec.working.get() : rec.kept.get();
    return pool->rec[idx];
  }
};

TEST_F(DialogOpenTest, FixedCommandsSubmitAndBringTheirWindowForward) {
  struct Case {
    int32_t cmd;
    const char* text;
    std::vector<std::string> forward;
  };
  const Case cases[] = {
      {194, "DISPLAY DICTIONARY.", {"output"}},
      {283, "EXECUTE.", {"output", "dataeditor"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd);
    SetUp();
    startWithDialogs({});
    EXPECT_EQ(_BSTATSDIALOG(c.cmd), 1);
    ASSERT_EQ(pt::submitted().size(), 1u);
    EXPECT_EQ(pt::submitted()[0].text, c.text);
    EXPECT_EQ(pt::forward(), c.forward);
    EXPECT_TRUE(pt::alerts().empty());
    EXPECT_TRUE(pt::openDialogs().empty());
    TearDown();
  }
  // The host's transcript shows the submission and then the window.
  SetUp();
  startWithDialogs({});
  _BSTATSDIALOG(194);
  EXPECT_EQ(pt::transcript(), (std::vector<std::string>{"submit \"DISPLAY DICTIONARY.\"", "front output"}));
}

// A fixed command the engine link does not take shows the engine-busy note,
// reports the failure and brings no window forward for a command that never
// ran (neither the output window nor, for 283, the data editor).
TEST_F(DialogOpenTest, RefusedFixedCommandShowsTheBusyNote) {
  for (const int32_t cmd : {194, 283}) {
    SCOPED_TRACE(cmd);
    SetUp();
    startWithDialogs({});
    pt::submitResult(1);
    EXPECT_EQ(_BSTATSDIALOG(cmd), 0);
    ASSERT_EQ(pt::notes().size(), 1u);
    EXPECT_EQ(pt::notes()[0].number, 3381);
    EXPECT_TRUE(pt::forward().empty());
    TearDown();
  }
}

// Which commands open their dialog modal, and the host's modality flag that
// makes every one modal.
TEST_F(DialogOpenTest, ModalityByCommand) {
  struct Case {
    int32_t cmd;
    bool modalityFlag;
    bool modal;
  };
  std::vector<Case> cases;
  for (int32_t cmd : {130, 177, 178, 179, 181, 183, 185, 198, 269, 284, 294, 295, 297, 304})
    cases.push_back({cmd, false, true});
  for (int32_t cmd : {101, 131, 150, 182, 270, 296, 349}) cases.push_back({cmd, false, false});
  cases.push_back({131, true, true});
  cases.push_back({349, true, true});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cmd) + (c.modalityFlag ? " with the modality flag" : ""));
    SetUp();
    addProcedureModules();
    startWithDialogs({c.cmd});
    EXPECT_EQ(_SETQUORDIALOGSMODALITY(c.modalityFlag ? 5 : 0), c.modalityFlag ? 5 : 0);
    auto ranModal = closeWhenModal(c.cmd);
    EXPECT_EQ(_BSTATSDIALOG(c.cmd), 1);
    EXPECT_EQ(*ranModal, c.modal);
    EXPECT_EQ(pt::dialogWindow(c.cmd) != 0, !c.modal);  // a modeless dialog stays open
    EXPECT_EQ(g_openingDialog, c.cmd);
    EXPECT_EQ(g_openingProc, c.cmd - 100);
    EXPECT_TRUE(pt::alerts().empty());
    EXPECT_TRUE(pt::errors().empty());
    TearDown();
  }
}

// 273 and 274 open modal inside the engine's dialog state, which is left
// only after the dialog closed; a refusal shows note 3381.
TEST_F(DialogOpenTest, EngineBracketAround273And274) {
  for (int32_t cmd : {273, 274}) {
    SCOPED_TRACE(cmd);
    SetUp();
    startWithDialogs({cmd});
    pt::dialogState(0);
    EXPECT_EQ(_BSTATSDIALOG(cmd), 0);
    ASSERT_EQ(pt::notes().size(), 1u);
    EXPECT_EQ(pt::notes()[0].number, 3381);
    EXPECT_TRUE(pt::dialogStatesLeft().empty());
    EXPECT_TRUE(pt::transcript().size() == 1u);  // the note; no dialog opened

    pt::dialogState(77);
    bool stateLeftWhileOpen = true;
    pt::pushModalStep([&] {
      stateLeftWhileOpen = !pt::dialogStatesLeft().empty();
      CLOSE_WINDOW(pt::dialogWindow(cmd));
    });
    EXPECT_EQ(_BSTATSDIALOG(cmd), 1);
    EXPECT_FALSE(stateLeftWhileOpen);
    EXPECT_EQ(pt::dialogStatesLeft(), std::vector<int32_t>{77});
    TearDown();
  }
}

// 188 asks the data editor first when the dictionary holds variables; it then
// goes the way of procedure 88, a file-dialog procedure.
TEST_F(DialogOpenTest, Command188AsksTheDataEditorFirst) {
  struct Case {
    int16_t entries;
    int32_t answer;
    bool asked;
    bool goesOn;
  };
  const Case cases[] = {{0, 0, false, true}, {3, 1, true, true}, {3, 0, true, false}, {3, -1, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("entries " + std::to_string(c.entries) + " answer " + std::to_string(c.answer));
    SetUp();
    startWithDialogs({});
    pt::hostWindow(4, true);
    _DLGDICT.entriesUsed = c.entries;
    pt::request47Result(c.answer);
    _BSTATSDIALOG(188);
    std::vector<pt::Request> asks;
    for (const pt::Request& r : pt::requests())
      if (r.ordinal == 47) asks.push_back(r);
    ASSERT_EQ(asks.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(asks[0].target, QUORMGR_32(4));
      EXPECT_EQ(asks[0].block, (std::vector<uint8_t>{5, 0, 1, 0}));  // the words 5 and 1
    }
    EXPECT_EQ(g_openingProc, c.goesOn ? 88 : 0);
    for (const pt::Message& m : pt::alerts()) EXPECT_NE(textArg(m), "EMF001");  // procedure 88 opens no dialog of its own
    TearDown();
  }
}

// The procedures whose dialog is a common file dialog go to it even when the
// definition file holds a block for them: no dialog of their own opens, and
// the other procedures' main dialogs are enabled again afterwards.
TEST_F(DialogOpenTest, FileDialogProceduresNeverOpenADialogOfTheirOwn) {
  for (int32_t cmd : {188, 267, 268, 275, 276, 280}) {
    SCOPED_TRACE(cmd);
    SetUp();
    startWithDialogs({120, cmd});
    ASSERT_EQ(_BSTATSDIALOG(120), 1);
    const WINDOW other = pt::dialogWindow(120);
    _BSTATSDIALOG(cmd);
    EXPECT_EQ(g_openingProc, cmd - 100);
    EXPECT_EQ(pt::dialogWindow(cmd), 0);
    EXPECT_FALSE(_PROCEDUREVECTOR[cmd - 100].loaded());
    // the block lacks the file dialog's controls: the first is named, and
    // nothing of the image is left behind
    ASSERT_EQ(pt::alerts().size(), 1u);
    EXPECT_EQ(pt::alerts()[0].number, 1068);
    EXPECT_TRUE(pt::enabled(other));
    TearDown();
  }
}

TEST_F(DialogOpenTest, VariablesWindowIsCreatedOnceAndBroughtForward) {
  startWithDialogs({120});
  EXPECT_EQ(_BSTATSDIALOG(10101), 1);
  const WINDOW vars = pt::dialogWindow(13006);
  ASSERT_NE(vars, 0);
  ASSERT_EQ(_BSTATSDIALOG(120), 1);
  EXPECT_NE(pt::frontWindow(), vars);

  EXPECT_EQ(_BSTATSDIALOG(10101), 1);
  EXPECT_EQ(pt::frontWindow(), vars);
  EXPECT_EQ(pt::openDialogs().size(), 2u);

  CLOSE_WINDOW(vars);
  pt::refuseDialog(13006);
  EXPECT_EQ(_BSTATSDIALOG(10101), 0);
}

// The pre-checks of procedures 72, 36 and 69.  A procedure that passes them
// goes on and, having no block here, meets EMF001.
TEST_F(DialogOpenTest, PreChecks) {
  static uint8_t goodDate[48];
  auto setDate = [](int32_t count, int32_t c17, int32_t c29, int32_t c41) {
    std::memset(goodDate, 0, sizeof goodDate);
    const std::pair<int, int32_t> fields[] = {{0, count}, {17, c17}, {29, c29}, {41, c41}};
    for (const auto& [off, v] : fields)
      for (int i = 0; i < 4; ++i) goodDate[off + i] = uint8_t((uint32_t(v) >> (8 * i)) & 0xFF);
    _PDATEVAR = goodDate;
  };
  auto addEntry = [](const char* name, int32_t position, int16_t type) {
    DlgDictEntry e;
    e.name = std::string(name).substr(0, 8);
    e.position = position;
    e.index = position;
    e.type = type;
    e.visible = 1;
    _DLGDICT.entries.push_back(e);
    _DLGDICT.entriesUsed = int16_t(_DLGDICT.entries.size());
  };
  struct Case {
    const char* name;
    int32_t proc;
    std::function<void()> setup;
    int16_t alert;
  };
  const Case cases[] = {
      {"72 without a date description", 72, [] {}, 4795},
      {"72 with year and quarter, 1990", 72, [&] { setDate(3, 2, 3, 0); pt::yearValue(1990, true); }, 0},
      {"72 with year 1899", 72, [&] { setDate(3, 2, 3, 0); pt::yearValue(1899, true); }, 4795},
      {"72 with components that do not fit", 72, [&] { setDate(3, 2, 5, 0); pt::yearValue(1990, true); }, 4795},
      {"36 with the reserved name in use", 36, [&] { addEntry("AGE", 1, 1); addEntry("RESVD", 2, 1); }, 4649},
      {"36 with the name only deleted", 36, [&] { addEntry("RESVD", -2, 0); }, 0},
      {"36 with the name on a 576 entry", 36, [&] { addEntry("RESVD", 1, 576); }, 0},
      {"36 with a longer name", 36, [&] { addEntry("RESVDX", 1, 1); }, 0},
      {"69 without periodicity", 69, [] { _IPERIODICITY = 0; }, 4804},
      {"69 with periodicity", 69, [] { _IPERIODICITY = 12; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    startWithDialogs({});
    pt::resourceString(4638, "RESVD");
    c.setup();
    EXPECT_EQ(_EVENTMAPPERNEWDIALOG(c.proc, WD_MODELESS, c.proc + 100), 0);
    ASSERT_EQ(pt::alerts().size(), 1u);
    if (c.alert != 0) {
      EXPECT_EQ(pt::alerts()[0].number, c.alert);
      EXPECT_TRUE(pt::alerts()[0].args.empty());
    } else {
      EXPECT_EQ(pt::alerts()[0].number, 3346);
      EXPECT_EQ(textArg(pt::alerts()[0]), "EMF001");
    }
    TearDown();
  }
}

TEST_F(DialogOpenTest, DateDescriptionForTheX11Procedure) {
  struct Case {
    const char* name;
    std::vector<int32_t> words;  // count, then the codes at 17, 29, 41
    double year;
    bool yearOk;
    int16_t invalid;
  };
  const Case cases[] = {
      {"year, quarter", {3, 2, 3}, 1990, true, 0},
      {"year, month", {3, 2, 4}, 1990, true, 0},
      {"year, quarter, month", {4, 2, 3, 4}, 1990, true, 0},
      {"year 1900 exactly", {3, 2, 3}, 1900.0, true, 0},
      {"year just before 1900", {3, 2, 3}, 1899.99, true, 1},
      {"year not readable", {3, 2, 3}, 1990, false, 1},
      {"quarter first", {3, 3, 2}, 1990, true, 1},
      {"three codes, but four wanted", {4, 2, 3, 5}, 1990, true, 1},
      {"four codes in the wrong order", {4, 2, 4, 3}, 1990, true, 1},
      {"two components", {2, 2, 3}, 1990, true, 1},
      {"five components", {5, 2, 3, 4}, 1990, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Unaligned int32s, little-endian, as the package keeps them.
    std::vector<uint8_t> date(45, 0);
    const int offsets[] = {0, 17, 29, 41};
    for (size_t i = 0; i < c.words.size(); ++i) {
      const std::vector<uint8_t> b = le32s({c.words[i]});
      std::copy(b.begin(), b.end(), date.begin() + offsets[i]);
    }
    _PDATEVAR = date.data();
    pt::yearValue(c.year, c.yearOk);
    EXPECT_EQ(_BISDATEINVALIDFORX11A(72), c.invalid);
    if (!c.yearOk) {
      EXPECT_GE(pt::beeps(), 1);
    }
    _PDATEVAR = nullptr;
    TearDown();
  }
  EXPECT_EQ(_BISDATEINVALIDFORX11A(72), 1);  // no description at all
}

// A dialog that is already open is only brought forward; nothing else runs.
TEST_F(DialogOpenTest, AnOpenDialogIsBroughtForward) {
  startWithDialogs({120});
  const WINDOW main = openProc20();
  ASSERT_NE(main, 0);
  ASSERT_EQ(_BSTATSDIALOG(10101), 1);
  ASSERT_NE(pt::frontWindow(), main);
  _PROCEDUREVECTOR[20].kept->rec[0].value = 7;

  _SETQUORDIALOGSMODALITY(1);
  EXPECT_EQ(_BSTATSDIALOG(120), 1);
  EXPECT_EQ(pt::frontWindow(), main);
  EXPECT_EQ(pt::openDialogs().size(), 2u);
  EXPECT_EQ(_PROCEDUREVECTOR[20].kept->rec[0].value, 7);
  EXPECT_TRUE(pt::alerts().empty());
  EXPECT_TRUE(pt::errors().empty());
}

// Procedure 104 is brought forward as procedure 22's open dialog 122.
TEST_F(DialogOpenTest, Command204GivesWayToAnOpenDialog122) {
  cbfw::File f = allPresent();
  f.proc(22).dialog(122).push(1);
  pt::winIni("QUOR", "FakeDict", "1");
  ASSERT_EQ(startWith(f), 1);
  EXPECT_EQ(_BSTATSDIALOG(204), 0);  // 122 not open, and 104 has no block
  ASSERT_EQ(alertNumbers(), std::vector<int16_t>{3346});

  ASSERT_EQ(_LOADPROCIMAGE(22), 1);
  ASSERT_EQ(_BSTATSDIALOG(122), 1);
  const WINDOW cox = pt::dialogWindow(122);
  _SETDIALOGWINDOW(22, 122, cox);
  ASSERT_EQ(_BSTATSDIALOG(10101), 1);
  EXPECT_EQ(_BSTATSDIALOG(204), 1);
  EXPECT_EQ(pt::frontWindow(), cox);
  EXPECT_EQ(alertNumbers(), std::vector<int16_t>{3346});
}

TEST_F(DialogOpenTest, AddCasesAndAddVariablesNeedNoBlock) {
  addProcedureModules();
  startWithDialogs({});
  for (int32_t cmd : {103, 277}) {
    SCOPED_TRACE(cmd);
    EXPECT_EQ(_BSTATSDIALOG(cmd), 1);
    EXPECT_EQ(g_openingProc, cmd - 100);
  }
  EXPECT_TRUE(pt::alerts().empty());
  EXPECT_TRUE(pt::openDialogs().empty());
}

// Commands without a block, or outside the procedure table, open nothing;
// so do commands whose procedure number (command - 100) is no int32.
TEST_F(DialogOpenTest, NoBlockOpensNothing) {
  const int32_t cmds[] = {150, 350, 99, 0x10000 + 130, 0x10000 + 194, INT32_MIN, INT32_MIN + 99, INT32_MAX};
  for (int32_t cmd : cmds) {
    SCOPED_TRACE(cmd);
    SetUp();
    startWithDialogs({130});
    EXPECT_EQ(_BSTATSDIALOG(cmd), 0);
    ASSERT_EQ(alertNumbers(), std::vector<int16_t>{3346});
    EXPECT_EQ(textArg(pt::alerts()[0]), "EMF001");
    EXPECT_TRUE(pt::openDialogs().empty());
    EXPECT_TRUE(pt::submitted().empty());
    TearDown();
  }
}

// The condition control's current value decides: a push button's enabled
// byte, a check box's or radio button's checked word; other kinds pass.
TEST_F(DialogOpenTest, ProcDlgCondition) {
  struct Case {
    const char* name;
    int16_t condition;
    std::function<void()> setup;
    bool opens;
  };
  const Case cases[] = {
      {"no condition", 0, [] {}, true},
      {"negative condition id", -5, [] {}, true},
      {"check box cleared", 301, [] {}, false},
      {"check box set", 301, [] { currentValue(301).value = 1; }, true},
      {"first radio button (checked at load)", 311, [] {}, true},
      {"second radio button", 312, [] {}, false},
      {"push button enabled", 1, [] {}, true},
      {"push button disabled", 1, [] { currentValue(1).enabled = 0; }, false},
      {"edit: no condition of its own", 321, [] {}, true},
      {"kept value set, current value cleared", 301,
       [] {
         ProcRecord& rec = _PROCEDUREVECTOR[20];
         rec.kept->rec[size_t(_LGETCTLINDEXINPROCVEC(20, 301))].value = 1;
         currentValue(301).value = 0;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    cbfw::File f = allPresent();
    cbfw::Dialog& d = f.proc(20).dialog(120);
    d.push(1);
    d.push(2);
    d.check(301);
    d.radioGroup({311, 312});
    d.edit(321, 16);
    f.proc(20).dialog(121).push(20);
    pt::winIni("QUOR", "FakeDict", "1");
    ASSERT_EQ(startWith(f), 1);
    ASSERT_NE(openProc20(), 0);
    c.setup();
    auto ranModal = closeWhenModal(121);
    _PROCDLG(OpWords::of({121, c.condition, 1}), 20);
    EXPECT_EQ(*ranModal, c.opens);
    EXPECT_TRUE(pt::alerts().empty()) << ::testing::PrintToString(pt::transcript());
    TearDown();
  }
}

TEST_F(DialogOpenTest, ProcDlgMissingConditionControl) {
  startWithDialogs({120});
  ASSERT_NE(openProc20(), 0);
  _PROCDLG(OpWords::of({121, 999, 1}), 20);
  ASSERT_EQ(alertNumbers(), std::vector<int16_t>{1068});
  EXPECT_EQ(std::get<int64_t>(pt::alerts()[0].args.at(0)), 999);
  EXPECT_EQ(pt::openDialogs().size(), 1u);
}

// Without the same-procedure flag the host is asked to open the procedure.
TEST_F(DialogOpenTest, ProcDlgAsksTheHostForAnotherProcedure) {
  startWithDialogs({120});
  _PROCDLG(OpWords::of({145, 0, 0}), 20);  // no window of kind 9: nothing
  EXPECT_TRUE(pt::requests().empty());

  pt::hostWindow(9, true);
  pt::hostWindow(7, true);
  _PROCDLG(OpWords::of({145, 0, 0}), 20);
  ASSERT_EQ(pt::requests().size(), 1u);
  const pt::Request& r = pt::requests()[0];
  EXPECT_EQ(r.ordinal, 50);
  EXPECT_EQ(r.target, QUORMGR_32(9));
  EXPECT_EQ(r.request, 69);
  std::vector<uint8_t> expected = le32s({45, 145});
  expected.push_back(9);
  expected.push_back(0);
  EXPECT_EQ(r.block, expected);
  EXPECT_TRUE(pt::openDialogs().empty());
}

// A sub-dialog opens modal and gives the focus back to the window that had
// it; one that cannot be created shows alert 3361.
TEST_F(DialogOpenTest, SubDialogRestoresTheFocus) {
  startWithDialogs({120}, {121, 122});
  const WINDOW main = openProc20();
  ASSERT_NE(main, 0);
  SetFocus(main);

  auto ranModal = closeWhenModal(121);
  _SUBDIALOG(OpWords::of({121}), 20);
  EXPECT_TRUE(*ranModal);
  EXPECT_EQ(pt::focus(), main);
  EXPECT_TRUE(pt::alerts().empty());

  pt::refuseDialog(122);
  _SUBDIALOG(OpWords::of({122}), 20);
  EXPECT_EQ(alertNumbers(), std::vector<int16_t>{3361});
  EXPECT_EQ(pt::focus(), main);
}

// Around a file dialog every other procedure's open main dialog is disabled;
// sub-dialogs are left alone.
TEST_F(DialogOpenTest, OtherMainDialogsAreDisabledAroundAFileDialog) {
  startWithDialogs({120, 121, 122}, {920});
  WINDOW win[3];
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(_BSTATSDIALOG(120 + i), 1);
    win[i] = pt::dialogWindow(120 + i);
  }
  ASSERT_EQ(_EVENTMAPPERNEWDIALOG(20, WD_MODELESS, 920), 1);
  const WINDOW sub = pt::dialogWindow(920);
  ASSERT_NE(sub, 0);

  _ENABLEDIALOGSUBWINDOWS(0, 21);
  EXPECT_FALSE(pt::enabled(win[0]));
  EXPECT_TRUE(pt::enabled(win[1]));
  EXPECT_FALSE(pt::enabled(win[2]));
  EXPECT_TRUE(pt::enabled(sub));
  _ENABLEDIALOGSUBWINDOWS(1, 21);
  EXPECT_TRUE(pt::enabled(win[0]));
  EXPECT_TRUE(pt::enabled(win[2]));
}
