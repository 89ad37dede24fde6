// The rows report's command text from a fixture of host texts, variables
// and settings records: FORMAT, TITLE and FOOTNOTE, VARIABLES, the BREAK
// subcommands with their summaries and the grand-total break.
#include <functional>
#include <string>
#include <vector>

#include "report_fixture.h"

namespace W = plat::testing;

namespace {

// Builds report settings in memory and checks the command text generated from them, blanks and
// line ends included. A test loads a report, declares variables, puts them on list 130 (columns)
// and, where breaks matter, list 160, then sets kept control values or hangs settings records on
// the list elements, and calls a generator through run() or titles(). That order matters: the
// variables give the indices the lists need, and the lists give the elements the records hang on.
// Table-driven tests repeat TearDown and SetUp for each case, so one case's values don't reach the
// next.
class RowsSyntaxTest : public ReportTest {
 protected:
  // AGE (numeric, print width 3, labelled), NAME (string, 12), INCOME
  // (numeric, 8, value labels up to 13 wide): columns AGE, NAME, INCOME and
  // breaks INCOME and AGE, with a format on the first column and on the
  // second break, summaries and options on the first break.
  void fixture() {
    loadReport(reportFile());
    age_ = variable("AGE", true, 3, "Age in years");
    name_ = variable("NAME", false, 12);
    income_ = variable("INCOME", true, 8, nullptr, {{1, "Low"}, {2, "Middle income"}});
    keptOf(610).text.s = "1";
    cols_ = setList(keptOf(130), {{"AGE", age_}, {"NAME", name_}, {"INCOME", income_}});
    ColumnFormatRecord r;
    // The line break splits the heading into two quoted strings, and the apostrophe makes the
    // second one take double quotes.
    r.title = "Age\r\nit's";
    r.alignment = 1;
    r.offsetGiven = 1;
    r.offsetText = "2";
    // An empty width text leaves the width to the generator, which arrives at 8 for AGE in
    // kFormat.
    r.widthText = "";
    r.valuesOnly = 1;
    format(cols_[0], r);
    // The item text "INCOME - x" must not reach the command: the name after /BREAK= comes from the
    // variable the element refers to.
    breaks_ = setList(keptOf(160), {{"INCOME - x", income_}, {"AGE", age_}});
    BreakSummaryRecord s;
    s.stat[2] = 1;
    s.stat[4] = 1;
    s.stat10 = 1;
    // With the point as decimal character the number ends at the comma, so 2 appears in both the
    // keyword PCLT(2) and the label '% < 2'.
    s.stat10Arg = "2,5";
    summaries(breaks_[0], s);
    BreakOptionsRecord o;
    o.choice = 0;
    // This number becomes the SKIP(1) that closes the BREAK subcommand; the second number becomes
    // SKIP(2) behind the first column of the first SUMMARY and is not repeated in later ones.
    o.firstNumberText = "1";
    o.secondNumberText = "2";
    options(breaks_[0], o);
    format(breaks_[1], ColumnFormatRecord{}, true);
    keptOf(470).value = 1;
    keptOf(490).value = 1;
    // Two lines are read for each part. The left part drops its empty last line, while the centre
    // keeps '' so that x stays on the second line.
    keptOf(770).text.s = "Title 1 of 2";
    layerTexts(774, {"Left", ""});
    layerTexts(776, {"", "x"});
  }

  int32_t age_ = 0, name_ = 0, income_ = 0;
  std::vector<VlElementHeader*> cols_, breaks_;
};

// The right margin 64 is the sum over columns and breaks, each width plus 2, less 2 at the end: -2
// + (8 + 2) + (14 + 2) + (13 + 2) for the columns, then (13 + 2) + (8 + 2) for the breaks. INCOME
// is 13 wide because of its longest value label, not its print width 8.
const std::string kFormat =
    "  \n FORMAT=(1,64)"
    " \n /TITLE= \n  LEFT 'Left'   \n  CENTER ''  'x'  "
    " \n   /VARIABLES "
    " \n AGE  VALUES  'Age'  \"it's\"  CENTER  (OFFSET(2))(8) "
    " \n NAME  VALUES  LEFT  (OFFSET(0)) (14) "
    " \n INCOME  VALUES  RIGHT  (OFFSET(0)) (13) ";
// MEAN and PCLT pass over the string column NAME, while MIN takes all three columns. Summaries
// belong to the first break alone, since the second has only a format record.
const std::string kBreaks =
    " \n /BREAK=   INCOME  LABELS  LEFT  (OFFSET(0)) (13) (SKIP(1)) "
    " \n /SUMMARY= MEAN( AGE) SKIP(2) MEAN( INCOME )   'Mean' "
    " \n  /SUMMARY=  MIN( AGE) MIN( NAME ) MIN( INCOME )   'Minimum' "
    " \n  /SUMMARY=  PCLT(2)( AGE) PCLT(2)( INCOME )   '% < 2' "
    "  \n /BREAK=   AGE  LABELS  LEFT  (OFFSET(CENTER)) (8)";
// VALIDN comes from control 470 and MIN from 490. The SKIP(1) stands once, behind the first column
// of the first statistic.
const std::string kSummary =
    " \n /BREAK= (TOTAL) 'Grand Total' (NOBREAK) /SUMMARY= "
    " \n VALIDN( AGE) SKIP(1) VALIDN( INCOME )   'N' "
    " \n /SUMMARY=  MIN( AGE) MIN( NAME ) MIN( INCOME )   'Minimum' ";

}  // namespace

TEST_F(RowsSyntaxTest, EachGeneratorBuildsItsText) {
  fixture();
  // Taken before the first generator runs, so a list that a generator creates and fails to release
  // shows up as a higher count afterwards.
  const int lists = W::liveSlists();
  EXPECT_EQ(run(_GENREPORTROWSFORMAT), kFormat);
  EXPECT_EQ(run(_GENREPORTROWSBREAKS), kBreaks);
  EXPECT_EQ(run(_GENREPORTROWSSUMMARY), kSummary);
  // The break names' list is gone; the break list keeps its elements' data.
  EXPECT_EQ(W::liveSlists(), lists);
  EXPECT_NE(_BREAKSUMMARYOF(breaks_[0]), nullptr);
  // Cutting the argument to 2 for the command must not change the record, which still holds the
  // text as typed.
  EXPECT_EQ(*_BREAKSUMMARYOF(breaks_[0])->stat10Arg, "2,5");
  EXPECT_EQ(W::errors(), std::vector<std::string>{});
}

TEST_F(RowsSyntaxTest, TheCommandGeneratorReachesTheRegisteredGenerators) {
  cbfw::File f = reportFile();
  // The subcommands have to be in the description before it is loaded, because the command
  // generator works from the loaded procedure.
  f.proc(P).command("REPORT").subcommand("!2").subcommand("!3").subcommand("!4");
  loadReport(f);
  age_ = variable("AGE", true, 3, "Age in years");
  name_ = variable("NAME", false, 12);
  income_ = variable("INCOME", true, 8, nullptr, {{1, "Low"}, {2, "Middle income"}});
  keptOf(610).text.s = "1";
  keptOf(611).text.s = "80";
  // List 160 stays empty, so in the expected text the grand-total break follows the VARIABLES part
  // directly, with no other BREAK between them.
  setList(keptOf(130), {{"AGE", age_}});
  keptOf(490).value = 1;
  // Argument columns have no format record here: AGE gets no heading, and as a numeric column it
  // is aligned right by default.
  EXPECT_EQ(_GENERATEPROCSYNTAX(P, 0), 1);
  ASSERT_EQ(W::submitted().size(), 1u);
  EXPECT_EQ(W::submitted()[0].text,
            "REPORT  \n FORMAT=(1,80) \n   /VARIABLES  \n AGE  VALUES  RIGHT  (OFFSET(0)) (8) "
            " \n /BREAK= (TOTAL) 'Grand Total' (NOBREAK) /SUMMARY=  \n MIN( AGE) SKIP(1)   'Minimum' .\n");
  // The heap used for building the text must be gone once the command has been submitted.
  EXPECT_FALSE(W::heapExists("DlgSyntax"));
}

// The right margin is first + w - 1, where w is the computed page width. With first = 10 and w = 8
// this gives 17; two columns of width 8 give w = -2 + 10 + 10 = 18 and a margin of 27.
TEST_F(RowsSyntaxTest, FormatWidthIsTheSumOfColumnsOrTheSecondNumber) {
  struct Case {
    const char* name;
    std::function<void(int32_t a, int32_t b)> set;
    std::string format;
  };
  // One column A of width 8 (w = -2 + 10 = 8) and a column the engine no
  // longer knows, which the sum leaves out.
  const std::vector<Case> cases = {
      {"a second number of 1 or more is used as it stands",
       [](int32_t, int32_t) { keptOf(611).text.s = "70"; }, "FORMAT=(10,70)"},
      {"one column: first + 7", [](int32_t, int32_t) {}, "FORMAT=(10,17)"},
      {"two columns of width 8: first + 17",
       [](int32_t a, int32_t b) { setList(keptOf(130), {{"A", a}, {"B", b}}); }, "FORMAT=(10,27)"},
      {"the result is capped at 255", [](int32_t, int32_t) { keptOf(610).text.s = "250"; }, "FORMAT=(250,255)"},
      {"a statistic raises a narrow page to the grand-total label's width",
       [](int32_t, int32_t) { keptOf(480).value = 1; }, "FORMAT=(10,20)"},
      {"statistic 9 raises it to 12", [](int32_t, int32_t) { keptOf(515).value = 1; }, "FORMAT=(10,21)"},
      {"statistic 11 raises it to 27", [](int32_t, int32_t) { keptOf(545).value = 1; }, "FORMAT=(10,36)"},
      {"no raise at 27 or more",
       [](int32_t a, int32_t b) {
         // Three columns give w = -2 + 3 * 10 = 28, already above the 27 that statistic 11 asks
         // for, so the margin is 10 + 27 = 37.
         setList(keptOf(130), {{"A", a}, {"B", b}, {"B", b}});
         keptOf(545).value = 1;
       },
       "FORMAT=(10,37)"},
      {"a first number that is not a plain number is written as the number it reads as",
       [](int32_t, int32_t) { keptOf(610).text.s = "10),X"; }, "FORMAT=(10,17)"},
      {"a second number below 1 asks for the sum", [](int32_t, int32_t) { keptOf(611).text.s = "-3"; },
       "FORMAT=(10,17)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh report, as the previous one may have changed any of the kept values
    // or the column list.
    TearDown();
    SetUp();
    loadReport(reportFile());
    const int32_t a = variable("A", true, 8);
    const int32_t b = variable("B", true, 6);
    const int32_t gone = unknownVariable("GONE");
    // These defaults are set before c.set, which may replace the list or the first number.
    setList(keptOf(130), {{"A", a}, {"GONE", gone}});
    keptOf(610).text.s = "10";
    c.set(a, b);
    const std::string text = run(_GENREPORTROWSFORMAT);
    const size_t at = text.find("FORMAT=");
    ASSERT_NE(at, std::string::npos);
    // Cuts from the keyword to the first closing parenthesis. If the typed "10),X" were copied
    // raw, the cut would end at its own parenthesis and the comparison would fail.
    EXPECT_EQ(text.substr(at, text.find(')', at) - at + 1), c.format);
  }
}

TEST_F(RowsSyntaxTest, TheSharedBreakColumn) {
  loadReport(reportFile());
  const int32_t a = variable("A", true, 8);
  const int32_t b = variable("REGION", true, 4, "Sales region");
  const int32_t c = variable("C", false, 3);
  keptOf(610).text.s = "1";
  setList(keptOf(130), {{"A", a}});
  auto br = setList(keptOf(160), {{"REGION", b}, {"C", c}});
  format(br[0], ColumnFormatRecord{}, true);
  format(br[1], ColumnFormatRecord{}, true);
  // With 640 on, the breaks share one column: the width 6 is written with the first break only,
  // and the second ends after its offset. 650 gives the indent used for C.
  keptOf(640).value = 1;
  keptOf(650).text.s = "3";
  // REGION: heading "Sales"/"region" 6, value 4: 6; C at indent 3: 3 + 3 = 6.
  EXPECT_EQ(run(_GENREPORTROWSBREAKS),
            " \n /BREAK=   REGION  LABELS  LEFT  (OFFSET(CENTER))(6)  "
            " \n /BREAK=   C  LABELS  LEFT  (OFFSET(CENTER)) ");
  // FORMAT sums the shared column once: -2 + (8 + 2) + (6 + 2) = 16.
  EXPECT_NE(run(_GENREPORTROWSFORMAT).find("FORMAT=(1,16)"), std::string::npos);
}

// An element without attributes yields the bare break name; any record on it brings in LABELS,
// alignment, offset and width. The options record's choice then decides the ending: 0 gives SKIP
// with the first number, 1 gives PAGE and 2 gives NONE.
TEST_F(RowsSyntaxTest, BreakOptionsAndSummaries) {
  struct Case {
    const char* name;
    std::function<void(VlElementHeader*)> set;
    std::string text;
    bool stringColumn = false;
  };
  const std::vector<Case> cases = {
      {"no attribute chain: no options and no summaries", [](VlElementHeader*) {}, " \n /BREAK=   B  "},
      {"summaries without an options record skip 0",
       [](VlElementHeader* h) {
         BreakSummaryRecord s;
         s.stat[0] = 1;
         summaries(h, s);
       },
       " \n /BREAK=   B  LABELS  LEFT  (OFFSET(0)) (8)  \n /SUMMARY= VALIDN( A) SKIP(0)   'N' "},
      {"choice 1 and choice 2",
       [](VlElementHeader* h) {
         BreakOptionsRecord o;
         o.choice = 2;
         options(h, o);
       },
       " \n /BREAK=   B  LABELS  LEFT  (OFFSET(0)) (8) (NONE)  "},
      {"a statistic that finds no column is skipped; the next one is first",
       [](VlElementHeader* h) {
         BreakSummaryRecord s;
         s.stat[1] = 1;   // numeric only: the string column does not qualify
         s.stat[4] = 1;   // every column
         summaries(h, s);
         BreakOptionsRecord o;
         o.choice = 1;
         o.secondNumberText = "3";
         options(h, o);
       },
       " \n /BREAK=   B  LABELS  LEFT  (OFFSET(0)) (8) (PAGE)   \n /SUMMARY= MIN( S) SKIP(3)   'Minimum' ", true},
      {"a typed skip or offset that is not a number reaches the command as a number",
       [](VlElementHeader* h) {
         ColumnFormatRecord r;
         r.offsetGiven = 1;
         // Copied as typed, this text would close the parentheses early and start another
         // subcommand. Only the leading number 1 may reach the command, and likewise only the 2 of
         // the first number below.
         r.offsetText = "1)) /X=(";
         format(h, r, true);
         BreakOptionsRecord o;
         o.firstNumberText = "2 /Y";
         options(h, o);
       },
       " \n /BREAK=   B  LABELS  LEFT  (OFFSET(1))(8) (SKIP(2)) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    loadReport(reportFile());
    const int32_t s = variable("S", false, 4);
    const int32_t a = variable("A", true, 4);
    const int32_t b = variable("B", true, 2);
    // S replaces A as the only column, so a numeric-only statistic finds nothing to work on.
    if (c.stringColumn) setList(keptOf(130), {{"S", s}});
    else setList(keptOf(130), {{"A", a}});
    auto br = setList(keptOf(160), {{"B", b}});
    // The attributes hang on the element itself, so the break list must exist before the case can
    // add them.
    c.set(br[0]);
    EXPECT_EQ(run(_GENREPORTROWSBREAKS), c.text);
  }
}

// The caption supplies the line count and must have text before its first digit; the expected
// "<null>" means that no text was generated. A text holding both kinds of quotes is split into two
// literals joined by +, as in 'say "hi" isn'+"'t".
TEST_F(RowsSyntaxTest, TitlesAndFootnotes) {
  struct Case {
    const char* name;
    std::string title;
    std::vector<std::string> left, center, right;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"line 1 of 1 with all three parts empty: no text", "Line 1 of 1", {""}, {""}, {""}, "<null>"},
      {"a digit first or no digit: no text", "1 of 2", {"a"}, {}, {}, "<null>"},
      {"no digit", "Title", {"a"}, {}, {}, "<null>"},
      {"the last line empty is not emitted; a part whose lines are all empty goes with its keyword",
       "Line 1 of 2", {"Sales"}, {"", ""}, {"", ""}, " \n /TITLE= \n  LEFT 'Sales'  "},
      {"an empty line before a filled one stays as ''", "Line 2 of 2", {"", "Q1"}, {}, {}, " \n /TITLE= \n  LEFT ''  'Q1'  "},
      {"an apostrophe is quoted with double quotes, both quotes in pieces", "Line 1 of 1", {"it's"},
       {"say \"hi\" isn't"}, {}, " \n /TITLE= \n  LEFT \"it's\"   \n  CENTER 'say \"hi\" isn'+\"'t\"  "},
      {"a line count beyond the edits' copies stops at the last copy", "Line 1 of 9", {"a", "b", "c"},
       {}, {}, " \n /TITLE= \n  LEFT 'a'  'b'  'c'  "},
      {"a text of apostrophes is quoted in double quotes and never cut", "Line 1 of 2", {"''", ""}, {}, {},
       " \n /TITLE= \n  LEFT \"''\"  "},
      {"a trailing empty item after a filled right part is cut, blanks before it stay", "Line 1 of 3",
       {"L", "", ""}, {}, {"R", "", "x"},
       " \n /TITLE= \n  LEFT 'L'   \n  RIGHT 'R'  ''  'x'  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    loadReport(reportFile());
    keptOf(770).text.s = c.title;
    // Each vector entry goes to one copy of the same edit, so its position is the line number
    // within that part.
    layerTexts(774, c.left);
    layerTexts(776, c.center);
    layerTexts(778, c.right);
    EXPECT_EQ(titles(770, 774, 776, 778, 5069), c.text);
  }
  // The footnote's keyword comes from its own resource.
  keptOf(780).text.s = "Line 1 of 1";
  layerTexts(788, {"p. )PAGE"});
  EXPECT_EQ(titles(780, 784, 786, 788, 5172), " \n /FOOTNOTE= \n  RIGHT 'p. )PAGE'  ");
}

// A statistic with an argument counts only while its argument edits are enabled; text left in a
// disabled edit is ignored. The first statistic that is really written carries SKIP(1), even when
// an earlier checked one was skipped.
TEST_F(RowsSyntaxTest, GrandTotalStatistics) {
  struct Case {
    const char* name;
    std::function<void()> set;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"no statistic checked: no text", [] {}, "<null>"},
      {"statistic 9 with its argument edit disabled is left out",
       [] {
         keptOf(515).value = 1;
         keptOf(525).text.s = "5";
         keptOf(525).enabled = 0;
       },
       "<null>"},
      {"statistic 9 with its argument",
       [] {
         keptOf(515).value = 1;
         keptOf(525).text.s = "5";
       },
       " \n /BREAK= (TOTAL) 'Grand Total' (NOBREAK) /SUMMARY=  \n PCGT(5)( N) SKIP(1)   '% > 5' "},
      {"statistic 11 needs both edits enabled",
       [] {
         keptOf(545).value = 1;
         keptOf(560).text.s = "1";
         keptOf(561).text.s = "2";
         keptOf(561).enabled = 0;
       },
       "<null>"},
      {"a numeric-only statistic without a numeric column is skipped; the next is first",
       [] {
         // The 1 is the index of S, which holds only while S is the second variable declared in
         // the loop below.
         setList(keptOf(130), {{"S", 1}});
         keptOf(475).value = 1;
         keptOf(490).value = 1;
       },
       " \n /BREAK= (TOTAL) 'Grand Total' (NOBREAK) /SUMMARY=  \n MIN( S) SKIP(1)   'Minimum' "},
      {"rows 6 and 7 take kurtosis before skewness",
       [] {
         keptOf(500).value = 1;
         keptOf(505).value = 1;
       },
       " \n /BREAK= (TOTAL) 'Grand Total' (NOBREAK) /SUMMARY=  \n KURT( N) SKIP(1)   'Kurtosis'  \n /SUMMARY=  "
       "SKEW( N)   'Skewness' "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    loadReport(reportFile());
    const int32_t n = variable("N", true, 4);
    variable("S", false, 4);
    setList(keptOf(130), {{"N", n}});
    c.set();
    EXPECT_EQ(run(_GENREPORTROWSSUMMARY), c.text);
  }
}

TEST_F(RowsSyntaxTest, TheDecimalCharacterOfTypedArguments) {
  loadReport(reportFile());
  const int32_t n = variable("N", true, 4);
  setList(keptOf(130), {{"N", n}});
  auto br = setList(keptOf(160), {{"N", n}});
  BreakSummaryRecord s;
  // Statistic 11 takes two arguments, written as PCIN(low,high). The comma between them is a
  // separator, so a decimal comma inside either one would change their number.
  s.stat11 = 1;
  s.stat11Arg1 = "1,5";
  s.stat11Arg2 = "2,25";
  summaries(br[0], s);
  // While the comma is the decimal character, "1,5" is read as one and a half and written as 1.5.
  _CDECIMAL = ',';
  keptOf(530).value = 1;
  keptOf(540).text.s = "0,5";
  // The keyword takes the point, the label the arguments as typed; the
  // stored texts keep the user's decimal character.
  EXPECT_EQ(run(_GENREPORTROWSSUMMARY),
            " \n /BREAK= (TOTAL) 'Grand Total' (NOBREAK) /SUMMARY=  \n PCLT(0.5)( N) SKIP(1)   '% < 0,5' ");
  EXPECT_EQ(keptOf(540).text.s, "0,5");
  EXPECT_EQ(run(_GENREPORTROWSBREAKS),
            " \n /BREAK=   N  LABELS  LEFT  (OFFSET(0)) (8)  \n /SUMMARY= PCIN(1.5,2.25)( N) SKIP(0)   'In 1,5 to 2,25' ");
  EXPECT_EQ(*_BREAKSUMMARYOF(br[0])->stat11Arg1, "1,5");
  // With the point as the decimal character a comma is no number's part.
  _CDECIMAL = '.';
  EXPECT_NE(run(_GENREPORTROWSBREAKS).find("PCIN(1,2)( N) SKIP(0)   'In 1 to 2'"), std::string::npos);
}

TEST_F(RowsSyntaxTest, ATextBeyondTheBlockLimitStopsTheGeneration) {
  loadReport(reportFile());
  const int32_t v = variable("LONGNAME", true, 8);
  // Each column adds about 44 characters, such as "LONGNAME  VALUES  RIGHT  (OFFSET(0)) (8)" with
  // its blanks and line end, so 3000 of them make roughly 132,000.
  std::vector<std::pair<std::string, int32_t>> items(3000, {"LONGNAME", v});
  setList(keptOf(130), items);
  // Cleared first so that the 1 found afterwards comes from this run, and cleared again at the end
  // so that the abort does not carry over.
  _BABORT = 0;
  EXPECT_EQ(run(_GENREPORTROWSFORMAT), "<null>");
  EXPECT_EQ(_BABORT, 1);
  EXPECT_EQ(alertNumbers(), std::vector<int16_t>{3376});
  _BABORT = 0;
}
