// The rows REPORT dialog as its user meets it: the sub-dialogs of a column
// or break variable open with its settings and their title, check their
// layout at Continue, keep what Continue stored for the next opening; the
// OK checks that the report fits its page and has its summaries; the break
// list's selection rule and the title browsing rule.
#include <functional>
#include <string>
#include <vector>

#include "quordlg/actions.h"
#include "quordlg/callbacks.h"
#include "report_callback_fixture.h"

namespace W = plat::testing;
namespace pu = plat::user;
using cbfx::cb;
using cbfx::openSub;

namespace {

// Drives the rows REPORT dialog through simulated clicks, typing and selections, and checks which
// notes and questions appear, what is stored and whether a dialog closes. A hand-built definition
// connects the buttons with the callback under test. The tests open main dialog 278, fill its
// lists, open sub-dialogs from it and press Continue, Cancel or OK. Sub-dialog results are
// gathered while the sub-dialog is open and mostly compared afterwards. Tests that loop over cases
// rebuild the fixture for each one, because kept values and list records outlive a dialog.
constexpr int32_t P = 178;

// Procedure 178 as its definition hands events to the callback: OK's first
// phase validates; the buttons open sub-dialogs; each sub-dialog's opening
// fills it from the selected item and sets its title; each Continue checks
// before it stores.
cbfw::File rowsFile() {
  cbfw::File f;
  auto& p = f.proc(P);
  auto& d = p.dialog(278);
  d.push(1).on(0, {cb({278, 0, 1, 0})});
  d.push(2);
  d.push(8);
  d.varList(100).source();
  d.varList(130);
  // The same op is attached to both events of the break list, so the button rule is applied on
  // either of them.
  const cbfw::Op breakSelection = cb({160, 0, 0, 0, 0, 0, 5120, 0, 0, 0});
  d.varList(160).on(0, {breakSelection}).on(1, {breakSelection});
  // Button 135 belongs to the column list 130. Buttons 165, 170 and 171 work on the break list
  // 160, while 180 and 185 open the page and title dialogs, which need no selected item.
  d.push(135).on(0, {openSub(1430)});
  d.push(165).on(0, {openSub(1435)});
  d.push(170).on(0, {openSub(1440)});
  d.push(171).on(0, {openSub(1445)});
  d.push(180).on(0, {openSub(1460)});
  d.push(185).on(0, {openSub(1465)});
  for (int32_t id : {110, 175, 640, 655}) d.check(id);
  for (int32_t id : {630, 635, 650, 660}) d.edit(id, 16);
  for (int32_t id : {470, 475, 480, 485, 490, 495, 500, 505, 510, 515, 530, 545}) d.check(id);

  auto& s = p.dialog(1430);
  // The order matters: the first op checks the layout and the second stores. A refusal by the
  // first has to keep the second from running, or a bad format would be kept.
  s.push(20).on(0, {cb({1430, 0, 20, 0}), cb({20, 0})});
  s.push(2);
  reportfx::dataFormatControls(s);
  // The shared helper has already created the radios, so the loop looks them up by number and adds
  // the op instead of creating them a second time.
  for (auto& c : s.controls) {
    if (c.id == 310) c.on(0, {cb({1430, 0, 310, 0})});
    if (c.id == 311) c.on(0, {cb({1430, 0, 311, 0})});
  }
  // The control numbered 9000 plus the dialog's number, here 10430, carries the ops for the
  // opening. The other sub-dialogs with opening ops follow the same scheme.
  s.push(9000 + 1430).on(0, {cb({1430, 0, 1430, 0}), cb({1430, 0, 0, 0})});

  auto& b = p.dialog(1435);
  // Summaries have nothing to check, so this Continue carries the store op alone, as 22 does for
  // the options.
  b.push(21).on(0, {cb({21, 0})});
  b.push(2);
  reportfx::breakSummaryControls(b);
  b.push(9000 + 1435).on(0, {cb({1435, 0, 1435, 0}), cb({1435, 0, 0, 0})});

  auto& o = p.dialog(1440);
  o.push(22).on(0, {cb({22, 0})});
  o.push(2);
  reportfx::breakOptionsControls(o);
  o.push(9000 + 1440).on(0, {cb({1440, 0, 1440, 0}), cb({1440, 0, 0, 0})});

  auto& k = p.dialog(1445);
  k.push(23).on(0, {cb({1445, 0, 23, 0}), cb({23, 0})});
  k.push(2);
  reportfx::breakFormatControls(k);
  for (auto& c : k.controls) {
    if (c.id == 465) c.on(0, {cb({1445, 0, 465, 0})});
    if (c.id == 466) c.on(0, {cb({1445, 0, 466, 0})});
  }
  k.push(9000 + 1445).on(0, {cb({1445, 0, 1445, 0}), cb({1445, 0, 0, 0})});

  auto& g = p.dialog(1460);
  // The page dialog has no selected item to store into, so its Continue carries just the check of
  // the columns.
  g.push(26).on(0, {cb({1460, 0, 26, 0})});
  g.push(2);
  for (int32_t id : {600, 601, 610, 611}) g.edit(id, 16);
  g.push(9000 + 1460).on(0, {cb({1460, 0, 0, 0})});

  auto& t = p.dialog(1465);
  t.push(29);
  t.push(2);
  t.staticText(770, 40);
  t.staticText(780, 40);
  for (int32_t id : {774, 776, 778, 784, 786, 788}) t.layered(id, Kind::Edit, 3, 60);
  t.push(771).on(0, {cb({771, 0})});
  // The second op decides whether the button is still enabled, so it must come after the first has
  // done its step.
  t.push(772).on(0, {cb({772, 0}), cb({1465, 0, 772, 0})});
  t.push(782).on(0, {cb({782, 0}), cb({1465, 0, 782, 0})});

  // The page: lines 1 to 60, columns from 1 on.
  p.defaultOp(cbfx::setNumber(600, 1)).defaultOp(cbfx::setNumber(601, 60)).defaultOp(cbfx::setNumber(610, 1));
  return f;
}

class RowsCallbackTest : public CallbackTest {
 protected:
  void SetUp() override {
    CallbackTest::SetUp();
    // The inherited helpers such as fill and kept take no procedure number, so the fixture has to
    // know it.
    proc_ = P;
  }
  // Opens dialog 278 with the variables AGE (numeric, 3), INCOME (numeric,
  // 8) and CITY (string, 12) known to the engine.
  WINDOW openRows() {
    start(rowsFile());
    age_ = variable("AGE", true, 3);
    income_ = variable("INCOME", true, 8);
    city_ = variable("CITY", false, 12);
    const WINDOW w = open(278);
    // EXPECT is used because ASSERT can't be used in a function that returns a value. The tests go
    // on even with a window of 0.
    EXPECT_NE(w, 0);
    return w;
  }
  bool open278() const { return W::dialogWindow(278) != 0; }
  static std::string textOf(WINDOW dialog, int32_t id) { return W::text(GET_CTL_WINDOW(dialog, id)); }

  // These are dictionary indexes and stay 0 until openRows has run, so lists must be filled after
  // it.
  int32_t age_ = 0, income_ = 0, city_ = 0;
};

}  // namespace

TEST_F(RowsCallbackTest, BothReportProceduresAreRegisteredWithTheDispatch) {
  EXPECT_EQ(_CUSTOMCALLBACKOF(178), _CBREPORTDIALOGS);
  EXPECT_EQ(_CUSTOMCALLBACKOF(179), _CBREPORTDIALOGS);
  // another procedure, or a number with a high word, does nothing
  W::setting(250, 129, "0");
  loadReport(rowsFile());
  // 0x10000 + 178 is 65714, whose low 16 bits are again 178. The call would be accepted if the
  // number were cut to 16 bits before the comparison.
  _CBREPORTDIALOGS(OpWords::of({1460, 0, 0, 0}), 0x10000 + P, 0);
  _CBREPORTDIALOGS(OpWords::of({1460, 0, 0, 0}), 50, 0);
  _CBREPORTROWS(OpWords::of({1460, 1, 0, 0}), P, 0);
  _CBREPORTROWS(OpWords::of({1460, 0, 0, 1}), P, 0);
  EXPECT_EQ(keptOf(601).text.s, "") << "no page-length default was filled in";
  // The same op with the right number does fill the edit, which proves that the calls above were
  // ignored and not merely without effect.
  _CBREPORTDIALOGS(OpWords::of({1460, 0, 0, 0}), P, 0);
  EXPECT_EQ(keptOf(601).text.s, "59") << "the host's default page length";
  EXPECT_TRUE(W::alerts().empty());
}

// Each sub-dialog of a column opens on the selected item: its title names
// the variable, the offset wording follows the values radio for a numeric
// variable, and what Continue stores comes back at the next opening, also
// after the main dialog's OK and a new opening.
TEST_F(RowsCallbackTest, ColumnFormatIsFilledTitledCheckedStoredAndKept) {
  WINDOW w = openRows();
  fill(130, {{"AGE", age_}, {"CITY", city_}});
  pu::select(w, 130, {0});
  std::vector<std::string> seen;
  inSubDialog(w, 135, 1430, [&](WINDOW s) {
    seen.push_back(titleOf(s));
    seen.push_back(textOf(s, 270));
    pu::click(s, 311);
    seen.push_back(textOf(s, 270));
    pu::click(s, 310);
    seen.push_back(textOf(s, 270));
    pu::click(s, 270);
    pu::type(s, 290, "3");
    // An offset of 3 in a width of 3 is refused, since the offset has to be smaller than the
    // width.
    pu::type(s, 300, "3");
    pu::click(s, 20);
    seen.push_back(W::dialogWindow(1430) != 0 ? "open" : "closed");
    // With the width cleared there is no typed limit for the offset, so the same 3 now passes and
    // is stored with an empty width.
    pu::type(s, 300, "");
    pu::click(s, 20);
    seen.push_back(W::dialogWindow(1430) != 0 ? "open" : "closed");
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"Data column: AGE", "Offset from the right", "Offset",
                                            "Offset from the right", "open", "closed"}));
  EXPECT_EQ(noteNumbers(), std::vector<int16_t>{5066});
  EXPECT_EQ(argsOf(5066), args({int64_t(3), int64_t(3)}));
  const ColumnFormatRecord* r = _COLUMNFORMATOF(elementAt(value(130)->list.get(), 0));
  ASSERT_NE(r, nullptr) << "the store after the check that passed";
  EXPECT_EQ(r->offsetText, RecordText("3"));
  EXPECT_EQ(r->widthText, RecordText(""));

  // Width 4 passes; after OK and a new opening the item keeps its format.
  inSubDialog(w, 135, 1430, [&](WINDOW s) {
    EXPECT_EQ(textOf(s, 290), "3");
    pu::type(s, 300, "4");
    pu::click(s, 20);
  });
  EXPECT_EQ(W::dialogWindow(1430), 0);
  pu::click(w, 110);  // no summaries asked for
  pu::click(w, 1);
  ASSERT_FALSE(open278()) << ::testing::PrintToString(noteNumbers());
  // The new opening has a new window and no selection to rely on, so item 0 is selected again
  // before its sub-dialog is opened.
  w = open(278);
  pu::select(w, 130, {0});
  inSubDialog(w, 135, 1430, [&](WINDOW s) {
    seen = {textOf(s, 290), textOf(s, 300), textOf(s, 74)};
    // Cancel leaves what is stored as it was, so this step only reads.
    pu::click(s, 2);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "4", "AGE"}));

  // A string variable is not shown by its values: the wording stays.
  pu::select(w, 130, {1});
  inSubDialog(w, 135, 1430, [&](WINDOW s) {
    seen = {titleOf(s), textOf(s, 270)};
    pu::click(s, 310);
    seen.push_back(textOf(s, 270));
    pu::click(s, 2);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"Data column: CITY", "Offset", "Offset"}));
  EXPECT_TRUE(W::alerts().empty());
}

TEST_F(RowsCallbackTest, BreakColumnTitleLinesAndOffsetAreCheckedAtContinue) {
  struct Case {
    const char* name;
    std::string title, offset, width;
    std::vector<int16_t> notes;
  };
  std::string nine, ten;
  for (int i = 0; i < 9; ++i) nine += (i ? "\r\n" : "") + std::string("line");
  ten = nine + "\r\nline";
  // The check counts the title's lines plus one and allows ten. The long title wraps at 8 into "a
  // long", "title", "wraps", "at", "eight", "characte" and "rs", so 7 + 1 = 8 passes.
  const std::vector<Case> cases = {
      {"nine text lines and one more make ten: passes", nine, "0", "", {}},
      {"ten text lines make eleven: refused", ten, "0", "", {5046}},
      {"a long line wraps at eight characters", "a long title wraps at eight characters", "0", "", {}},
      {"offset 5 in width 5: refused", "", "5", "5", {5067}},
      {"offset 5 in width 6 passes", "", "5", "6", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const WINDOW w = openRows();
    fill(160, {{"AGE", age_}});
    pu::select(w, 160, {0});
    bool stayed = false;
    inSubDialog(w, 171, 1445, [&](WINDOW s) {
      EXPECT_EQ(titleOf(s), "Break column: AGE");
      pu::type(s, 430, c.title);
      pu::click(s, 440);
      pu::type(s, 455, c.offset);
      pu::type(s, 460, c.width);
      pu::click(s, 23);
      // Whether the dialog stayed has to be read before the Cancel, which closes it in any case.
      // The Cancel is needed only after a refusal.
      stayed = W::dialogWindow(1445) != 0;
      if (stayed) pu::click(s, 2);
    });
    EXPECT_EQ(noteNumbers(), c.notes);
    EXPECT_EQ(stayed, !c.notes.empty());
    EXPECT_EQ(_COLUMNFORMATOF(elementAt(value(160)->list.get(), 0)) != nullptr, c.notes.empty()) << "stored only when the check passed";
    if (!c.notes.empty() && c.notes[0] == 5046) {
      EXPECT_EQ(argsOf(5046), args({int64_t(11), int64_t(10)}));
    }
    if (!c.notes.empty() && c.notes[0] == 5067) {
      // The note names the offset and the width. Both are 5 here, and one more in the width is
      // enough to pass.
      EXPECT_EQ(argsOf(5067), args({int64_t(5), int64_t(5)}));
    }
  }
}

TEST_F(RowsCallbackTest, PageLayoutNeedsTheLastColumnAfterTheFirst) {
  struct Case {
    std::string first, last;
    bool refused;
  };
  // The last column must be greater than the first, so 10 to 11 is the narrowest page accepted. An
  // empty last column or a 0 means that none is given, and nothing is compared.
  const std::vector<Case> cases = {{"10", "10", true}, {"10", "9", true}, {"10", "11", false},
                                   {"10", "", false},  {"10", "0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first + " to " + c.last);
    TearDown();
    SetUp();
    W::setting(250, 129, "66");
    const WINDOW w = openRows();
    std::string pageLength;
    bool stayed = false;
    inSubDialog(w, 180, 1460, [&](WINDOW s) {
      pageLength = textOf(s, 601);
      pu::type(s, 610, c.first);
      pu::type(s, 611, c.last);
      pu::click(s, 26);
      stayed = W::dialogWindow(1460) != 0;
      if (stayed) {
        const W::Selection sel = W::editSelection(GET_CTL_WINDOW(s, 610));
        EXPECT_EQ(sel.end - sel.start, int32_t(c.first.size())) << "the first column's text is selected";
        pu::click(s, 2);
      }
    });
    // The definition's default for this edit is 60, so 66 shows that the opening of the sub-dialog
    // replaces it with the engine's value.
    EXPECT_EQ(pageLength, "66") << "the engine's page length fills the last line";
    EXPECT_EQ(stayed, c.refused);
    EXPECT_EQ(noteNumbers(), c.refused ? std::vector<int16_t>{5047} : std::vector<int16_t>{});
  }
}

// The OK checks, each case a dialog set up by the user and what the OK
// leads to: the notes and questions shown and whether the dialog closed.
TEST_F(RowsCallbackTest, OkChecksSummariesPageAndColumns) {
  // Notes only inform and then refuse the OK. For a question the queued answer decides: 1 refuses
  // and 2 goes on.
  struct Case {
    const char* name;
    std::function<void(WINDOW)> set;
    std::vector<int16_t> notes, questions;
    bool closes;
  };
  // The table is built before the first openRows, while the indexes are still 0. The lambdas reach
  // them through the fixture and read them when a case runs, so they get the current values.
  const auto columns = [this](std::vector<std::pair<std::string, int32_t>> items) { fill(130, items); };
  const auto offsetFormat = [](const std::string& offset, const std::string& width) {
    ColumnFormatRecord r;
    r.offsetGiven = 1;
    r.offsetText = offset;
    r.widthText = width;
    r.valuesOnly = 1;
    return r;
  };
  const std::vector<Case> cases = {
      {"an empty report needs nothing", [](WINDOW) {}, {}, {}, true},
      {"string columns with statistic 5 pass",
       [&](WINDOW w) {
         columns({{"CITY", city_}});
         // Box 490 is the fifth statistic box after 470, 475, 480 and 485. It is the same
         // statistic as stat[4] in a break's summary.
         pu::click(w, 490);
       },
       {}, {}, true},
      {"string columns with another statistic are refused",
       [&](WINDOW w) {
         columns({{"CITY", city_}});
         pu::click(w, 470);
       },
       {5077}, {}, false},
      {"a string break with its fifth statistic passes",
       [&](WINDOW) {
         columns({{"CITY", city_}});
         BreakSummaryRecord s;
         s.stat[4] = 1;
         summaries(fill(160, {{"CITY", city_}})[0], s);
       },
       {}, {}, true},
      {"a numeric column with no statistic anywhere is refused",
       [&](WINDOW) { columns({{"AGE", age_}, {"CITY", city_}}); }, {5045}, {}, false},
      {"a numeric column with a break's statistic 11 passes",
       [&](WINDOW) {
         columns({{"AGE", age_}});
         BreakSummaryRecord s;
         // The break itself is a string variable. Its statistic still serves the numeric column
         // AGE, so no box in the main dialog is needed.
         s.stat11 = 1;
         summaries(fill(160, {{"CITY", city_}})[0], s);
       },
       {}, {}, true},
      {"box 110 skips the summary rule",
       [&](WINDOW w) {
         columns({{"AGE", age_}});
         pu::click(w, 110);
       },
       {}, {}, true},
      {"a report wider than the page: note with the widths",
       [&](WINDOW w) {
         columns({{"AGE", age_}, {"INCOME", income_}});
         pu::click(w, 110);
         kept(611).text.s = "10";
       },
       {5041}, {}, false},
      {"a report longer than the page",
       [&](WINDOW w) {
         columns({{"AGE", age_}});
         pu::click(w, 110);
         // The report takes 3 lines, one more than this page has.
         kept(601).text.s = "2";
       },
       {5044}, {}, false},
      {"two offsets outside their columns: two notes, refused",
       [&](WINDOW w) {
         const auto e = fill(130, {{"AGE", age_}, {"INCOME", income_}});
         format(e[0], offsetFormat("8", "8"));
         // Offsets 8 and 9 both lie outside a width of 8. Two notes are expected, so the check
         // must not end at the first bad column.
         format(e[1], offsetFormat("9", "8"));
         pu::click(w, 110);
       },
       {5065, 5065}, {}, false},
      {"a narrow column shown by values is a question: answer 1 refuses",
       [&](WINDOW w) {
         // The offset 3 lies inside the width 8, so there is no refusal by note. What is asked
         // about is the room left for the values.
         format(fill(130, {{"INCOME", income_}})[0], offsetFormat("3", "8"));
         pu::click(w, 470);  // needs the print width 8 + 2
         W::queueAnswer(5064, 1);
       },
       {}, {5064}, false},
      {"the same question answered otherwise lets the OK go on",
       [&](WINDOW w) {
         format(fill(130, {{"INCOME", income_}})[0], offsetFormat("3", "8"));
         pu::click(w, 470);
         W::queueAnswer(5064, 2);
       },
       {}, {5064}, true},
      {"a break outside the shared column: note 5170",
       [&](WINDOW w) {
         pu::click(w, 110);
         pu::click(w, 640);
         pu::type(w, 650, "4");
         const auto e = fill(160, {{"AGE", age_}, {"INCOME", income_}});
         // INCOME is the second break, so the shared column is 4 + 8 = 12 wide and its own part is
         // 12 - 4 = 8. The offset 9 lies outside that part although it is smaller than 12.
         format(e[1], offsetFormat("9", ""), true);
       },
       {5170}, {}, false},
      {"a break inside the shared column less its indentation: asked about its values",
       [&](WINDOW w) {
         pu::click(w, 110);
         pu::click(w, 640);
         pu::type(w, 650, "4");
         const auto e = fill(160, {{"AGE", age_}, {"INCOME", income_}});
         // Here 3 lies within the part of 8, so only the question about the values remains. No
         // answer is queued, and the OK goes on.
         format(e[1], offsetFormat("3", ""), true);
       },
       {}, {5064}, true},
      {"split-file variables with breaks: answer 1 refuses",
       [&](WINDOW w) {
         pu::click(w, 110);
         fill(160, {{"AGE", age_}});
         _PSZSPLITVARS = "CITY";
         W::queueAnswer(5219, 1);
       },
       {}, {5219}, false},
      {"box 175 asks nothing about split files",
       [&](WINDOW w) {
         pu::click(w, 110);
         // The variables and the split setting are those of the case before. Only the box differs,
         // so it alone explains the missing question.
         pu::click(w, 175);
         fill(160, {{"AGE", age_}});
         _PSZSPLITVARS = "CITY";
       },
       {}, {}, true},
      {"a refused column stays refused whatever a later question's answer",
       [&](WINDOW w) {
         format(fill(130, {{"AGE", age_}})[0], offsetFormat("8", "8"));
         pu::click(w, 110);
         fill(160, {{"CITY", city_}});
         _PSZSPLITVARS = "CITY";
         // Answer 2 lets the OK go on by itself. The result of the column check must be carried
         // past this question and not be overwritten by its answer.
         W::queueAnswer(5219, 2);
       },
       {5065}, {5219}, false},
      {"later breaks with their own formats in a shared column: question 5111",
       [&](WINDOW w) {
         pu::click(w, 110);
         pu::click(w, 640);
         // The format is given to the second break, not to the first, whose format applies to the
         // shared column as a whole.
         const auto e = fill(160, {{"AGE", age_}, {"INCOME", income_}});
         ColumnFormatRecord r;
         r.alignment = 1;
         r.offsetGiven = 1;
         r.offsetText = "0";
         format(e[1], r, true);
         W::queueAnswer(5111, 1);
       },
       {}, {5111}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const WINDOW w = openRows();
    c.set(w);
    pu::click(w, 1);
    EXPECT_EQ(noteNumbers(), c.notes);
    EXPECT_EQ(questionNumbers(), c.questions);
    EXPECT_EQ(!open278(), c.closes);
    EXPECT_TRUE(W::alerts().empty());
    // A refused dialog is still open and is cancelled here before the fixture is taken down.
    if (open278()) pu::click(w, 2);
  }
}

TEST_F(RowsCallbackTest, NoteArgumentsOfTheOkChecks) {
  const WINDOW w = openRows();
  fill(130, {{"AGE", age_}, {"INCOME", income_}});
  pu::click(w, 110);
  kept(611).text.s = "10";
  pu::click(w, 1);
  // widths 8 and 8: -1 + 9 + 9; the page from 1 to 10
  EXPECT_EQ(argsOf(5041), args({int64_t(17), int64_t(10)}));
  // The page width is cleared first, so that the next OK can fail on the length only.
  kept(611).text.s = "";
  kept(601).text.s = "2";
  pu::click(w, 1);
  // no title or footnote: 1 line for the missing footnote, 1 heading line, 1
  EXPECT_EQ(argsOf(5044), args({int64_t(3), int64_t(2)}));
  kept(601).text.s = "3";
  pu::click(w, 1);
  EXPECT_FALSE(open278()) << "3 lines fit on a page of 3";
}

// The title's and the footnote's lines count on the page length: an empty
// last line does not, and a counter naming more lines than the texts have
// copies counts only the copies.
TEST_F(RowsCallbackTest, TitleAndFootnoteLinesCountOnThePageLength) {
  struct Case {
    const char* name;
    std::string title, footnote;
    std::vector<std::string> titleTexts, footnoteTexts;
    int64_t lines;
  };
  // Lines for an empty report: footnote lines f, 1 when f is 0 or else the
  // number in edit 635, no heading, title lines t and 1.
  const std::vector<Case> cases = {
      {"no title, no footnote", "", "", {}, {}, 2},
      {"two title lines, the last one empty", "Line 1 of 2", "", {"Sales", ""}, {}, 3},
      {"two title lines and a footnote line with 2 lines after it", "Line 1 of 2", "Line 1 of 1", {"Sales", "Year"},
       {"x"}, 6},
      {"nine lines named, three copies held", "Line 1 of 9", "", {"a", "b", "c"}, {}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const WINDOW w = openRows();
    kept(770).text.s = c.title;
    kept(780).text.s = c.footnote;
    layerTexts(776, c.titleTexts);
    layerTexts(786, c.footnoteTexts);
    kept(601).text.s = "1";  // a page of one line
    // The number is typed in each case but adds lines only where a footnote exists.
    pu::type(w, 635, "2");
    pu::click(w, 1);
    // The third case has 1 footnote line, 2 lines after it, 2 title lines and 1, so 6. In the
    // second case the empty last line drops out, which leaves 1 + 1 + 1 = 3, and the fourth counts
    // three copies instead of nine, 1 + 3 + 1 = 5.
    EXPECT_EQ(argsOf(5044), args({c.lines, int64_t(1)}));
  }
}

TEST_F(RowsCallbackTest, SelectingSeveralBreaksGraysTheOneBreakButtons) {
  const WINDOW w = openRows();
  fill(160, {{"AGE", age_}, {"INCOME", income_}, {"CITY", city_}});
  const auto buttons = [&] {
    std::vector<bool> on;
    for (int32_t id : {165, 170, 171}) on.push_back(W::enabled(GET_CTL_WINDOW(w, id)));
    return on;
  };
  pu::select(w, 160, {0, 2});
  EXPECT_EQ(buttons(), (std::vector<bool>{false, false, false}));
  // Going back to a single item must enable the buttons again, so the rule has to set both states
  // and not only gray them.
  pu::select(w, 160, {1});
  EXPECT_EQ(buttons(), (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(W::alerts().empty());
}

TEST_F(RowsCallbackTest, NextIsGrayedOnAnEmptyLastTitleLine) {
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "text typed in the last line" : "last line empty");
    TearDown();
    SetUp();
    const WINDOW w = openRows();
    _SETTEXTCTLTEXT(770, "Line 1 of 1", P);
    _SETTEXTCTLTEXT(780, "Line 1 of 1", P);
    // Both start as true, so the test also fails if the sub-dialog never opens: the footnote's
    // value would then stay true.
    bool titleNext = true, footnoteNext = true;
    inSubDialog(w, 185, 1465, [&](WINDOW s) {
      if (typed) pu::type(s, 776, "Sales");
      pu::click(s, 772);
      titleNext = W::enabled(GET_CTL_WINDOW(s, 772));
      // No round types a footnote, so this button ends up gray both times, even when the title has
      // text.
      pu::click(s, 782);
      footnoteNext = W::enabled(GET_CTL_WINDOW(s, 782));
      pu::click(s, 2);
    });
    EXPECT_EQ(titleNext, typed);
    EXPECT_FALSE(footnoteNext);
    EXPECT_TRUE(W::alerts().empty());
  }
}

// Without a page-length default in the definition and without the page
// sub-dialog opened, the page is one line long and every report is refused.
TEST_F(RowsCallbackTest, APageWithoutItsLengthRefusesEveryReport) {
  cbfw::File f = rowsFile();
  // Without these defaults nothing sets edit 601, which is the state this test is about.
  f.proc(P).defaultOps.clear();
  start(f);
  const WINDOW w = open(278);
  pu::click(w, 1);
  EXPECT_EQ(noteNumbers(), std::vector<int16_t>{5044});
  EXPECT_EQ(argsOf(5044), args({int64_t(2), int64_t(1)})) << "an empty report takes 2 lines";
  W::setting(250, 129, "60");
  // Opening the sub-dialog fills in the 60 and Continue keeps it. Nothing is typed, so the opening
  // alone supplies the length that lets the next OK pass.
  inSubDialog(w, 180, 1460, [](WINDOW s) { pu::click(s, 26); });
  pu::click(w, 1);
  EXPECT_EQ(W::dialogWindow(278), 0) << "the page sub-dialog filled the page length";
}
