// REPORT layout rules: word-wrapped line counts, longest words, printed
// title lengths, column widths of the rows and columns reports, total
// columns, title overlap and the layer count of a title static.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "procdialogs/report_common.h"
#include "report_fixture.h"

namespace W = plat::testing;

namespace {

// Measures the layout of REPORT output and compares it with fixed numbers. Except for the pure
// text tests, each test loads a procedure definition, makes variables known to the engine, puts
// them into lists, attaches format or summary records to the list items and then asks the width
// functions for a result. The widths depend on that shared state of kept controls, lists and
// records, so it has to be set up before the call. Two tests use seeded random input and a plainly
// written second form of the rule instead of fixed numbers.
class LayoutTest : public ReportTest {};

// The counting rule as written: the blank search from the line's last
// position back to its start.
int literalWrapped(const std::string& t, int width) {
  const int L = int(t.size());
  // The empty text needs this exit because the count below starts at 1. The width must be at least
  // 1: with 0 the line start would never move and the loop would not end.
  if (width == 1 || L == 0) return L;
  int count = 1, s = 0;
  while (s + width < L) {
    ++count;
    // The search begins on the line's own last position, not on the blank just after it. So "abc
    // def" at width 3 takes three lines, "abc", " de" and "f": no blank is found after position 0,
    // the next line starts at 3 with the blank, and the last at 6.
    int p = s + width - 1;
    while (p > s && t[size_t(p)] != ' ') --p;
    // A blank that ends a line is dropped, while a blank at the line's first position does not
    // count as a break. Without a break the line is cut hard at the full width.
    s = p > s ? p + 1 : s + width;
  }
  return count;
}

}  // namespace

TEST_F(LayoutTest, TextMeasures) {
  struct Case { const char* text; int16_t width; int16_t wrapped, counted, longest; };
  const std::vector<Case> cases = {
      {"abcdefghijklmnopqrst", 8, 3, 3, 20},
      {"abc def ghi", 8, 2, 2, 3},
      {"abcdefgh", 8, 1, 1, 8},
      {"abcde", 1, 5, 5, 5},
      {"", 8, 0, 0, 0},
      {"abcde\r\nfghij", 8, 2, 2, 5},       // two lines of 5
      {"abcde\r\n", 8, 1, 1, 5},            // a trailing CR LF adds no line
      {"ab\ncd\rabcdefghij", 8, 3, 4, 10},  // lone LF and CR separate lines too
      {"a  b\tccc", 8, 1, 1, 3},            // consecutive separators: empty words
      {"abc def", 0, 7, 0, 3},              // width 0: no lines counted; one line as width 1
      {"abc def", -5, 7, 0, 3},             // a width below 1 never loops
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // _WRAPPEDLINECOUNT is checked on texts without line breaks only, so the wrapped number in the
    // CR and LF rows is not compared with anything.
    if (std::string(c.text).find_first_of("\r\n") == std::string::npos) {
      EXPECT_EQ(_WRAPPEDLINECOUNT(c.text, c.width), c.wrapped);
    }
    EXPECT_EQ(_COUNTWRAPPEDLINES(c.text, c.width), c.counted);
    EXPECT_EQ(_LONGESTWORDINTEXT(c.text), c.longest);
  }
  // A line is measured on its first 255 characters for words, 1023 for lines.
  EXPECT_EQ(_LONGESTWORDINTEXT(std::string(300, 'x').c_str()), 255);
  // The same 300 characters come back whole here, so the limit of 255 does not apply to this
  // function.
  EXPECT_EQ(_LONGESTWORDLEN(std::string(300, 'x').c_str()), 300);
  // At width 1 each character is a line, which makes the cut at 1023 directly visible in the
  // count.
  EXPECT_EQ(_COUNTWRAPPEDLINES(std::string(2000, 'x').c_str(), 1), 1023);
}

TEST_F(LayoutTest, WrappedCountMatchesTheLiteralRuleOnRandomTexts) {
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; ++round) {
    std::string t;
    const int n = int(rng() % 60);
    // About a quarter of the characters are blanks, which produces runs of blanks and blanks at
    // both ends. The length runs from 0 to 59, so empty texts occur as well.
    for (int i = 0; i < n; ++i) t += (rng() % 4 == 0) ? ' ' : char('a' + rng() % 26);
    const int width = 1 + int(rng() % 12);
    ASSERT_EQ(_WRAPPEDLINECOUNT(t.c_str(), int16_t(width)), literalWrapped(t, width)) << t << " / " << width;
  }
}

TEST_F(LayoutTest, TitlePrintLength) {
  loadReport(reportFile());
  variable("X", true, 8);
  variable("REGION", true, 8, nullptr, {{1, "North-eastern"}, {2, "South"}});  // widest 13
  // The last case adds up all the parts: "Page " 5, ")Page" 5, " of " 4 and the widest label of
  // REGION 13 make 27. X has no labels, and ")X" counts 2, not the variable's width of 8.
  struct Case { const char* line; int16_t length; };
  const std::vector<Case> cases = {
      {"abcde)PAGE", 10}, {")date", 9}, {")X", 2}, {")REGION", 13}, {")", 1}, {")AND", 0},
      {") x", 3},                  // a ")" before a blank prints as it stands
      {")ABCDEFGHIJ", 11},         // a name token holds at most 8: the rest counts as characters
      {"Page )Page of )REGION", 27},
  };
  for (const Case& c : cases) EXPECT_EQ(_TITLEPRINTLENGTH(c.line), c.length) << c.line;
  EXPECT_EQ(W::openDataEditorHandles(), 0);
}

TEST_F(LayoutTest, RowsColumnWidths) {
  struct Case {
    const char* name;
    std::function<void(VlElementHeader*)> set;
    int16_t width;
  };
  const std::vector<Case> cases = {
      {"a typed width stands without the minimum",
       [](VlElementHeader* h) {
         ColumnFormatRecord r;
         r.widthText = "3";
         format(h, r);
       },
       3},
      {"a typed width of 0 or below is not given",
       [](VlElementHeader* h) {
         ColumnFormatRecord r;
         r.widthText = "-5";
         format(h, r);
       },
       12},
      {"value labels 12 wide", [](VlElementHeader*) {}, 12},
      {"values only",
       [](VlElementHeader* h) {
         ColumnFormatRecord r;
         r.valuesOnly = 1;
         format(h, r);
       },
       8},
      {"a heading word wider than the values",
       [](VlElementHeader* h) {
         ColumnFormatRecord r;
         r.title = "Short\r\nExtraordinary";
         r.valuesOnly = 1;
         format(h, r);
       },
       13},
      {"statistic box 470 needs print width + 2",
       [](VlElementHeader* h) {
         ColumnFormatRecord r;
         // Without this the 12 of the value label would hide the 10 that this case looks for.
         r.valuesOnly = 1;
         format(h, r);
         keptOf(470).value = 1;
       },
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The loop runs inside one test, so the fixture is rebuilt by hand. Otherwise box 470 or a
    // format from one case would still count in the next.
    TearDown();
    SetUp();
    loadReport(reportFile());
    const int32_t v = variable("V", true, 8, nullptr, {{1, "Twelve chars"}});
    auto cols = setList(keptOf(130), {{"V", v}});
    c.set(cols[0]);
    EXPECT_EQ(_REPORTCOLUMNWIDTH(P, cols[0], descriptor("V")), c.width);
  }
}

TEST_F(LayoutTest, BreakWidths) {
  loadReport(reportFile());
  const int32_t a = variable("A", true, 4, "Area of the sales office");
  const int32_t b = variable("B", true, 9);
  const int32_t c = variable("C", true, 2, nullptr, {{1, "Twelve chars"}});
  // The rows report with a break list A, B, C and an indentation of 2.
  auto br = setList(keptOf(160), {{"A", a}, {"B", b}, {"C", c}});
  keptOf(650).text.s = "2";
  // A: heading "office"/"sales" 6, value 4 -> 6; B at 1 x 2 + 9 = 11; C at
  // 2 x 2 + 12 = 16.  No minimum of 8 for the shared column.
  EXPECT_EQ(_BREAKCOLUMNWIDTH(P, 160), 16);
  // Taken alone, A gets the minimum of 8 although its content needs only 6, and C gets its 12
  // without the indentation that the shared column adds.
  EXPECT_EQ(_BREAKVARWIDTH(P, br[0], descriptor("A")), 8);
  EXPECT_EQ(_BREAKVARWIDTH(P, br[2], descriptor("C")), 12);
  ColumnFormatRecord r;
  r.widthText = "5";
  format(br[0], r, true);
  EXPECT_EQ(_BREAKCOLUMNWIDTH(P, 160), 5) << "the first break's typed width is the column's";
  setList(keptOf(160), {});
  EXPECT_EQ(_BREAKCOLUMNWIDTH(P, 160), 0) << "no break variable: no shared column";
}

TEST_F(LayoutTest, BreakSummariesWidenTheDataColumns) {
  loadReport(reportFile());
  const int32_t v = variable("V", true, 10);
  const int32_t g = variable("G", true, 1);
  auto cols = setList(keptOf(130), {{"V", v}});
  auto br = setList(keptOf(160), {{"G", g}});
  BreakSummaryRecord s;
  s.stat[0] = 1;  // print width of the data column + 2
  summaries(br[0], s);
  EXPECT_EQ(_BREAKSUMMARYWIDTH(P, descriptor("V"), 160), 12);
  // V itself needs only 10. The 12 can come only from the break's summary, so the column width has
  // to look at the break list too.
  EXPECT_EQ(_REPORTCOLUMNWIDTH(P, cols[0], descriptor("V")), 12);
}

TEST_F(LayoutTest, ColumnsReportWidths) {
  cbfw::File f = reportFile();
  addColumnsProc(f);
  loadReport(f);
  ASSERT_EQ(_LOADPROCIMAGE(179), 1);
  W::resourceString(5138, "Total of columns");
  W::resourceString(5052, "Minimum");
  const int32_t v = variable("V", true, 3);
  const int32_t w = variable("W", true, 10);
  auto cols = setList(keptOf179(120), {{"V", v}, {"W", w}, {"T", 0}});
  struct Fn { int16_t code; int16_t v, noDescriptor; };
  // With V of print width 3, code 0 gives 3 + 2 = 5 and code 1 gives 3. Both become 8 without a
  // descriptor, as does code 4, while codes 7, 9 and 12 give the same width either way.
  for (const Fn& fn : {Fn{0, 5, 8}, Fn{4, 5, 8}, Fn{7, 5, 5}, Fn{9, 6, 6}, Fn{1, 3, 8}, Fn{12, 8, 8}}) {
    SCOPED_TRACE(fn.code);
    SummaryFunctionRecord r;
    r.code = fn.code;
    ValueRecord scratch;
    VlElementHeader* h = setList(scratch, {{"V", v}})[0];
    attach(h, 11, _FREESUMMARYFUNCTION, _COPYSUMMARYFUNCTION, r);
    EXPECT_EQ(_SUMFNRESULTWIDTH(179, h, descriptor("V")), fn.v);
    EXPECT_EQ(_SUMFNRESULTWIDTH(179, h, nullptr), fn.noDescriptor);
  }
  // Column numbers 1 and 2 on V (function 4: 5) and W (function 0: 12).
  attach(cols[0], 13, _FREECOLUMNID, _COPYCOLUMNID, ColumnIdRecord{1});
  // W gets no summary function of its own and is measured as function 0, so 10 + 2 = 12.
  attach(cols[1], 13, _FREECOLUMNID, _COPYCOLUMNID, ColumnIdRecord{2});
  SummaryFunctionRecord four;
  four.code = 4;
  attach(cols[0], 11, _FREESUMMARYFUNCTION, _COPYSUMMARYFUNCTION, four);
  TotalColumnRecord t;
  TotalColumnRecord* total = attach(cols[2], 12, _FREETOTALCOLUMN, _COPYTOTALCOLUMN, t);
  const TotalComponentArrays none;
  // The total column gets its own empty arrays before the first component is appended to it.
  total->arrays = _COPYTOTALARRAYS(&none, 0);
  ASSERT_EQ(_APPENDTOTALCOMPONENT(total, 1), 1);
  EXPECT_EQ(_TOTALCOMPONENTSWIDTH(cols[2]), 5);
  EXPECT_EQ(_TOTALCOLWIDTH(cols[2]), 8) << "components of width 5: at least 8";
  ASSERT_EQ(_APPENDTOTALCOMPONENT(total, 2), 1);
  EXPECT_EQ(_TOTALCOLWIDTH(cols[2]), 12);
  // With function 6 the components no longer decide the width: the 12 of W drops out.
  total->function = 6;
  ColumnFormatRecord r;
  r.title = "Grand total";
  format(cols[2], r);
  EXPECT_EQ(_TOTALCOLWIDTH(cols[2]), 6) << "function 6: the larger of 5 and 6, no minimum";
}

TEST_F(LayoutTest, LayerCountAndTitleOverlap) {
  loadReport(reportFile());
  struct Count { const char* text; int16_t m; };
  for (const Count& c : {Count{"Line 2 of 3", 3}, Count{"1 of 3", 0}, Count{"Line", 0}, Count{"", 0},
                         Count{"Line 1 of", 0}})
    EXPECT_EQ(_LAYERCOUNTFROMTITLE(c.text), c.m) << c.text;
  keptOf(770).text.s = "Line 1 of 2";
  struct Case { const char* name; std::string left, center, right; int16_t overlap; };
  const std::vector<Case> cases = {
      {"a left text of 40 meets a centre text of 10", std::string(40, 'l'), std::string(10, 'c'), "", 1},
      {"a left text of 30 does not", std::string(30, 'l'), std::string(10, 'c'), "", 0},
      {"left and right meet", std::string(41, 'l'), "", std::string(40, 'r'), 1},
      {"a centre text reaching the right part", "", std::string(10, 'c'), std::string(36, 'r'), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The text stands in the second copy and the first stays empty, so an overlap is found only if
    // each line of the title is examined. On 80 positions a centred text of 10 runs from 35 up to
    // 45: a left text of 40 passes 35, one of 30 does not, and a right text of 36 starts at 44.
    layerTexts(774, {"", c.left});
    layerTexts(776, {"", c.center});
    layerTexts(778, {"", c.right});
    EXPECT_EQ(_TITLESOVERLAP(P, 80, 1, 770, 774, 776, 778), c.overlap);
  }
  // A line count beyond the edits' copies reads only the copies there are.
  keptOf(770).text.s = "Line 1 of 9";
  // The third copy holds 79 characters on the left and 2 on the right, 81 in all, one more than
  // the 80 available.
  layerTexts(774, {"", "", std::string(79, 'l')});
  layerTexts(778, {"", "", "rr"});
  EXPECT_EQ(_TITLESOVERLAP(P, 80, 1, 770, 774, 776, 778), 1);
  EXPECT_EQ(_ISTITLELINEEMPTY(P, 774, 776, 778, 0, 1), 1);
  EXPECT_EQ(_ISTITLELINEEMPTY(P, 774, 776, 778, 2, 1), 0);
  EXPECT_EQ(_ISTITLELINEEMPTY(P, 774, 776, 778, 7, 1), 1) << "past the last copy";
}

TEST_F(LayoutTest, OneWalkOfTheBreakListGivesTheSameWidths) {
  loadReport(reportFile());
  std::mt19937 rng(11);
  std::vector<int32_t> entries;
  for (int i = 0; i < 12; ++i)
    entries.push_back(i < 10 ? variable("V" + std::to_string(i), true, uint8_t(1 + rng() % 20))
                             : unknownVariable("U" + std::to_string(i)));
  for (int round = 0; round < 200; ++round) {
    std::vector<std::pair<std::string, int32_t>> items;
    const int n = int(rng() % 6);
    // Items are drawn with repetition and all carry the name "B". The index alone decides which
    // variable an item stands for, and two of the twelve are unknown to the engine.
    for (int i = 0; i < n; ++i) items.push_back({"B", entries[rng() % entries.size()]});
    auto br = setList(keptOf(160), items);
    for (VlElementHeader* h : br) {
      if (rng() % 3 == 0) continue;
      BreakSummaryRecord s;
      for (auto& f : s.stat) f = int16_t(rng() % 5 == 0);
      s.stat10 = int16_t(rng() % 5 == 0);
      s.stat11 = int16_t(rng() % 5 == 0);
      summaries(h, s);
    }
    // The rule as written: every item the engine knows, every statistic set on it.
    auto literal = [&](int16_t pw) {
      int16_t w = 0;
      for (VlElementHeader* h : br) {
        const BreakSummaryRecord* r = _BREAKSUMMARYOF(h);
        if (r == nullptr || _DLGDICT.entries[size_t(h->index)].name[0] == 'U') continue;
        for (int i = 0; i < 12; ++i) {
          const bool on = i < 10 ? r->stat[size_t(i)] != 0 : (i == 10 ? r->stat10 != 0 : r->stat11 != 0);
          if (!on) continue;
          // With print width 3, statistics 0 and 9 set together need 5 and 6, so the result is 6.
          // With none set it stays 0.
          const int16_t c = i == 0 ? int16_t(pw + 2) : (i == 4 || i == 6 || i == 8) ? int16_t(5) : i >= 9 ? int16_t(6) : pw;
          w = std::max(w, c);
        }
      }
      return w;
    };
    for (int i = 0; i < 10; ++i) {
      const VarDescriptor* d = descriptor(("V" + std::to_string(i)).c_str());
      ASSERT_EQ(_BREAKSUMMARYWIDTH(P, d, 160), literal(int16_t(d->fmtWidth))) << round;
    }
    // The scope is created after the round's summaries are set and ends before the next round
    // replaces the list. The loop under it repeats the comparison above, so both ways must give
    // equal widths.
    const report::BreakStatsScope scope(P, 160);
    for (int i = 0; i < 10; ++i) {
      const VarDescriptor* d = descriptor(("V" + std::to_string(i)).c_str());
      ASSERT_EQ(_BREAKSUMMARYWIDTH(P, d, 160), literal(int16_t(d->fmtWidth))) << round;
    }
  }
}
