// The columns report's command text from a fixture of host texts,
// variables, total columns and settings records: FORMAT with VARIABLES and
// its numbered dummy columns, the BREAK subcommands with their SUMMARY
// lines, and the grand-total break.
#include <new>
#include <string>
#include <vector>

#include "report_fixture.h"

namespace W = plat::testing;

namespace {

// Shared ground for the column generators: the helpers write kept values, list items and attribute
// records straight into procedure 179, so no dialog is opened. An element's records are told apart
// by type number: 1 format, 3 break options, 11 summary function, 12 total column, 13 column
// number.
class ColsSyntaxTest : public ReportTest {
 protected:
  static constexpr int32_t C = kReportColsProc;

  void SetUp() override {
    ReportTest::SetUp();
    proc_ = C;
    const std::vector<std::pair<int32_t, std::string>> texts = {
        {5007, "/VARIABLES"}, {5015, "(DUMMY)"}, {5016, "DUM"}, {5017, "DM"}, {5021, "(SKIP(%d))"},
        {5138, "Total"}, {5147, "SUM"}, {5152, "PCTF"}, {5155, "N"}, {5156, "Sum"}, {5157, "Mean"},
        {5164, "Above %s"}, {5167, "Break %s"}, {5173, "(DEFAULT)"}, {5174, "SKIPLAST"}, {5176, "(TITLE)"},
        {5183, "F"}, {5209, "PCT"},
    };
    for (const auto& [n, t] : texts) W::resourceString(n, t);
  }
  void TearDown() override {
    // The decimal character is global and ColsFixtureTest sets it to a comma; without this reset
    // the tests that run later would inherit it.
    _CDECIMAL = '.';
    ReportTest::TearDown();
  }

  // Procedure 179's main dialog with what the generators read.
  static cbfw::File columnsFile() {
    cbfw::File f;
    auto& d = f.proc(C).dialog(279);
    d.push(1);
    d.varList(120);
    d.varList(160);
    d.edit(460, 16);
    d.edit(461, 16);
    d.check(481);
    d.edit(483, 16);
    d.check(410);
    d.edit(420, 40);
    d.staticText(510, 40);
    for (int32_t id : {516, 518, 520}) d.layered(id, Kind::Edit, 3, 60);
    d.staticText(550, 40);
    for (int32_t id : {556, 558, 560}) d.layered(id, Kind::Edit, 3, 60);
    return f;
  }
  // The kept values exist only once the procedure image is loaded, so every keptOf179 call in a
  // test has to come after this. Edit 460 supplies the first number of FORMAT, the 1 in (1,80).
  void load(const cbfw::File& f = columnsFile()) {
    start(f);
    ASSERT_EQ(_LOADPROCIMAGE(C), 1);
    keptOf179(460).text.s = "1";
    keptOf179(420).enabled = 0;  // the grand-total title edit follows box 410
  }

  // A variable of the active file with its entry; print format F with these decimals.
  static int32_t var(const std::string& name, int16_t decimals, const char* label = nullptr) {
    VarDescriptor d;
    std::snprintf(d.name, sizeof d.name, "%s", name.c_str());
    d.type = 1;
    d.fmtType = 5;
    d.fmtWidth = 8;
    d.fmtDecimals = uint8_t(decimals);
    if (label != nullptr) W::addVariable(d, label, {});
    else W::addVariable(d);
    DlgDictEntry e;
    e.name = name;
    e.type = 1;
    _DLGDICT.entries.push_back(e);
    return int32_t(_DLGDICT.entries.size() - 1);
  }
  // All total columns share one dictionary entry of type 1025, created on first use. Only their
  // elements and the records attached to them tell two totals apart.
  static int32_t totalEntry() {
    for (size_t i = 0; i < _DLGDICT.entries.size(); ++i)
      if (_DLGDICT.entries[i].type == 1025) return int32_t(i);
    DlgDictEntry e;
    e.name = "Total";
    e.type = 1025;
    _DLGDICT.entries.push_back(e);
    return int32_t(_DLGDICT.entries.size() - 1);
  }

  // A list of kept value id: items naming entries; a negative entry is a
  // total column.  Column numbers 1, 2, ... in list order when numbered.
  static std::vector<VlElementHeader*> list(int32_t id, const std::vector<int32_t>& entries, bool numbered) {
    SLIST l = SLIST_NEW();
    std::vector<VlElementHeader*> out;
    int32_t n = 0;
    for (int32_t entry : entries) {
      const bool total = entry < 0;
      VlElementHeader* h = _NEWVLELEMENT(total ? totalEntry() : entry, int16_t(total ? -1 : 0));
      // The total's attribute starts with null data. It stays that way until compose() fills it,
      // which is how TenthDummySwitchesItsPrefix gets totals without components.
      if (total) _INSERTVLNODE(h, _NEWVLATTRIBUTE(_FREETOTALCOLUMN, _COPYTOTALCOLUMN, nullptr, 12));
      if (numbered) {
        ColumnIdRecord r;
        // Numbers start at 1 and count totals as well as variables; compose() refers to columns by
        // these numbers, not by list index.
        r.number = ++n;
        _INSERTVLNODE(h, _NEWVLATTRIBUTE(_FREECOLUMNID, _COPYCOLUMNID, _COPYCOLUMNID(&r), 13));
      }
      // the item texts carry markers: the command names the entry
      const std::string text = total ? "Total (sum)" : _DLGDICT.entries[size_t(entry)].name + " (m)";
      SLIST_ADD(l, 0, text.c_str(), reinterpret_cast<SLIST_DATA>(h));
      out.push_back(h);
    }
    keptOf179(id).list = OwnedSList(l, true);
    keptOf179(id).value = int16_t(entries.size());
    return out;
  }
  // Takes only elements that list() made from a negative entry, since the type 12 node must
  // already exist. Call it once per element: the node's data pointer is simply replaced. The
  // numbers are column numbers and may name a column that is not in the list.
  static void compose(VlElementHeader* h, const std::vector<int32_t>& numbers, int16_t function) {
    VlAttributeNode* n = _LOCATEVLNODE(h, 12);
    TotalColumnRecord r;
    auto* record = static_cast<TotalColumnRecord*>(_COPYTOTALCOLUMN(&r));
    record->function = function;
    // The arrays are constructed in memory from _DLGMALLOC rather than by plain new, so they come
    // from the dialog allocator.
    record->arrays = new (_DLGMALLOC(uint16_t(sizeof(TotalComponentArrays)), "TEST")) TotalComponentArrays();
    for (int32_t x : numbers) _APPENDTOTALCOMPONENT(record, x);
    n->data = record;
  }
  // The record is a local, which is enough because attach() stores a copy. Without an argument
  // firstArg keeps its default.
  static void function(VlElementHeader* h, int16_t code, const char* arg = nullptr) {
    SummaryFunctionRecord r;
    r.code = code;
    if (arg != nullptr) r.firstArg = arg;
    attach(h, 11, _FREESUMMARYFUNCTION, _COPYSUMMARYFUNCTION, r);
  }
  static void breakOptions(VlElementHeader* h, const ColsBreakOptionsRecord& r) {
    attach(h, 3, _FREECOLSBREAKOPTIONS, _COPYCOLSBREAKOPTIONS, r);
  }
  static std::string w(int16_t width) { return "(" + std::to_string(width) + ")"; }
};

// Columns AGE (titled, offset, width 6, MEAN), a total of INCOME and AGE,
// INCOME without any record, AGE again (percentage above 2,5), and a total
// of a column that has gone and INCOME; breaks SEX (with a total and
// options) and NAME.
class ColsFixtureTest : public ColsSyntaxTest {
 protected:
  void SetUp() override {
    ColsSyntaxTest::SetUp();
    load();
    // A comma here separates the two uses of a number: the heading shows the text as typed, 'Above
    // 2,5', while the command must say PCGT(2.5).
    _CDECIMAL = ',';
    age_ = var("AGE", 0, "Age in years");
    income_ = var("INCOME", 2);
    sex_ = var("SEX", 0);
    name_ = var("NAME", 0);
    keptOf179(461).text.s = "80";
    // Column numbers become AGE 1, total 2, INCOME 3, second AGE 4, total 5.
    cols_ = list(120, {age_, -1, income_, age_, -1}, true);
    ColumnFormatRecord f;
    f.title = "Age";
    f.alignment = 1;
    f.offsetGiven = 1;
    f.offsetText = "2";
    f.widthText = "6";
    format(cols_[0], f);
    function(cols_[0], 2);
    ColumnFormatRecord t;
    t.title = "";
    t.alignment = 2;
    t.widthText = "9";
    format(cols_[1], t);
    // Columns 3 and 1 in that order, so the total reads SUM( VALIDN(INCOME)  MEAN(AGE) ): each
    // component brings its own column's function, and INCOME without a record counts as VALIDN.
    compose(cols_[1], {3, 1}, 0);
    function(cols_[3], 9, "2,5");
    // No column has number 99, so that component drops out and only INCOME remains; function 5
    // turns the total into PCTF.
    compose(cols_[4], {99, 3}, 5);
    breaks_ = list(160, {sex_, name_}, false);
    // The first number ends up as SKIP(1) on the BREAK line and the second as SKIP(2) on the
    // SUMMARY line. The apostrophe in the title makes the generator quote it with double quotes.
    ColsBreakOptionsRecord o;
    o.totalFlag = 1;
    o.breakTitleText = "Sex's total";
    o.choice = 0;
    o.firstNumberText = "1";
    o.secondNumberText = "2";
    breakOptions(breaks_[0], o);
  }
  // The summary text after the first column's MEAN(AGE), the same for each break and for the grand
  // total. DUM1 has 2 decimals as INCOME does, though AGE has 0; the percentage in DUM2 is printed
  // as PCT with 1.
  std::string others() const {
    return "SUM( VALIDN(INCOME)  MEAN(AGE) )  (DUM1(F)(2))"
           "  VALIDN(INCOME)  "
           "SUM( PCGT(2.5)(AGE))  (DUM2(PCT)(1))"
           " PCTF( VALIDN(INCOME) )  (DUM3(F)(2))";
  }
  int32_t age_ = 0, income_ = 0, sex_ = 0, name_ = 0;
  std::vector<VlElementHeader*> cols_, breaks_;
};

}  // namespace

// The second AGE column becomes DUM2 because the name AGE is already taken by the first. Its
// heading falls back to the variable label, while INCOME, having no label, shows its name. An
// empty title on the first total gives 'Total'.
TEST_F(ColsFixtureTest, VariablesNameTheDummyColumnsInListOrder) {
  const std::string variables =
      "  \n FORMAT=(1,80)"
      " \n /VARIABLES"
      " \n AGE  'Age'  CENTER  (OFFSET(2))(6)"
      " \n DUM1 (DUMMY)  'Total'  RIGHT  (OFFSET(CENTER))(9) "
      " \n INCOME  'INCOME'  'N'  RIGHT  (DEFAULT) " + w(_REPORTCOLUMNWIDTH(C, cols_[2], descriptor("INCOME"))) + " "
      " \n DUM2 (DUMMY)  'Age in years'  'Above 2,5'  RIGHT  (DEFAULT) " +
      w(_REPORTCOLUMNWIDTH(C, cols_[3], descriptor("AGE"))) + " "
      " \n DUM3 (DUMMY)  'Total'  RIGHT  (DEFAULT) " + w(_TOTALCOLWIDTH(cols_[4])) + " ";
  EXPECT_EQ(run(_GENREPORTCOLSFORMAT), variables);
  EXPECT_EQ(*_SUMMARYFUNCTIONOF(cols_[3])->firstArg, "2,5") << "the stored text keeps the user's decimal";
}

// NAME has no options record, so it shows the defaults: NOBREAK on the BREAK line and SKIPLAST on
// the SUMMARY line.
TEST_F(ColsFixtureTest, BreaksCarryTheSummariesWithTheSameNumbers) {
  const std::string breaks =
      " \n /BREAK= SEX LABELS  LEFT (DEFAULT)  (SKIP(1))" + w(_BREAKVARWIDTH(C, breaks_[0], descriptor("SEX"))) +
      " \n /SUMMARY=   MEAN(AGE)  (SKIP(2)) " + others() + " \"Sex's total\" (TITLE) " +
      " \n /BREAK= NAME LABELS  LEFT (DEFAULT) (NOBREAK)" + w(_BREAKVARWIDTH(C, breaks_[1], descriptor("NAME"))) +
      " \n /SUMMARY=   MEAN(AGE)   SKIPLAST  " + others();
  EXPECT_EQ(run(_GENREPORTCOLSBREAKS), breaks);
  // No grand total asked while there are breaks; with the box the title of edit 420.
  EXPECT_EQ(run(_GENREPORTCOLSSUMMARY), "<null>");
  keptOf179(410).value = 1;
  keptOf179(420).text.s = "All";
  keptOf179(420).enabled = 1;
  EXPECT_EQ(run(_GENREPORTCOLSSUMMARY),
            " \n /BREAK= (TOTAL)  \n /SUMMARY=   MEAN(AGE)  " + others() + " 'All' (TITLE) ");
  // Edit 420 still holds "All", but a disabled edit is ignored and the default title is used.
  keptOf179(420).enabled = 0;
  EXPECT_EQ(run(_GENREPORTCOLSSUMMARY),
            " \n /BREAK= (TOTAL)  \n /SUMMARY=   MEAN(AGE)  " + others() + " 'Grand Total' (TITLE) ");
  EXPECT_EQ(W::errors(), std::vector<std::string>{});
}

// With box 481 on, the breaks share one column: the common width is written on the first break,
// and the NAME line goes straight from NOBREAK to its SUMMARY.
TEST_F(ColsFixtureTest, SharedBreakColumnPrintsOneWidth) {
  keptOf179(481).value = 1;
  keptOf179(483).text.s = "2";
  const std::string text = run(_GENREPORTCOLSBREAKS);
  const std::string shared = w(_BREAKCOLUMNWIDTH(C, 160));
  EXPECT_NE(text.find("(SKIP(1))" + shared + " \n /SUMMARY="), std::string::npos) << text;
  EXPECT_NE(text.find("/BREAK= NAME LABELS  LEFT (DEFAULT) (NOBREAK) \n /SUMMARY="), std::string::npos) << text;
}

TEST_F(ColsSyntaxTest, TenthDummySwitchesItsPrefix) {
  load();
  const int32_t a = var("A", 0);
  std::vector<int32_t> entries = {a};
  // Ten totals after one variable give dummies 1 to 10, just enough to reach the change from DUM9
  // to DM10.
  for (int i = 0; i < 10; ++i) entries.push_back(-1);
  list(120, entries, true);
  const std::string text = run(_GENREPORTCOLSFORMAT);
  EXPECT_NE(text.find(" \n A  'A'  'N'  RIGHT  (DEFAULT) ("), std::string::npos) << text;
  EXPECT_NE(text.find(" \n DUM9 (DUMMY)  'Total'"), std::string::npos) << text;
  EXPECT_NE(text.find(" \n DM10 (DUMMY)  'Total'"), std::string::npos) << text;
  EXPECT_EQ(text.find("DUM10"), std::string::npos);
  // Totals without any component: the plain format, no decimals.
  keptOf179(410).value = 1;
  const std::string summary = run(_GENREPORTCOLSSUMMARY);
  EXPECT_NE(summary.find(" SUM()  (DUM1(F)(0)) SUM()  (DUM2(F)(0)) "), std::string::npos) << summary;
  EXPECT_NE(summary.find(" SUM()  (DM10(F)(0)) "), std::string::npos) << summary;
}

TEST_F(ColsSyntaxTest, UnknownAndRepeatedVariablesShareOneNumbering) {
  // A variable the engine does not know is a dummy in VARIABLES, and so it
  // is summarised as one: the numbers of later dummies stay the same.
  load();
  const int32_t x = unknownVariable("XVAR");
  const int32_t a = var("A", 0);
  const auto cols = list(120, {x, a, a, -1}, true);
  // Both components are A, from columns 2 and 3. The total names the variable twice and does not
  // refer to DUM2, the dummy that stands for the second A.
  compose(cols[3], {2, 3}, 0);
  keptOf179(410).value = 1;
  const std::string variables = run(_GENREPORTCOLSFORMAT);
  EXPECT_NE(variables.find(" \n DUM1 (DUMMY)  'Total'  RIGHT  (DEFAULT) "), std::string::npos) << variables;
  EXPECT_NE(variables.find(" \n A  'A'  'N'"), std::string::npos) << variables;
  EXPECT_NE(variables.find(" \n DUM2 (DUMMY)  'A'  'N'"), std::string::npos) << variables;
  EXPECT_NE(variables.find(" \n DUM3 (DUMMY)  'Total'"), std::string::npos) << variables;
  EXPECT_EQ(run(_GENREPORTCOLSSUMMARY),
            " \n /BREAK= (TOTAL)  \n /SUMMARY= "
            " SUM(VALIDN(XVAR))  (DUM1(F)(0))"
            "  VALIDN(A)  SUM(VALIDN(A))  (DUM2(F)(0)) SUM( VALIDN(A)  VALIDN(A) )  (DUM3(F)(0))"
            " 'Grand Total' (TITLE) ");
}

TEST_F(ColsSyntaxTest, CaptionsOfSummaryFunctions) {
  struct Case {
    int16_t code;
    const char* arg;
    std::string caption;
  };
  const std::vector<Case> cases = {
      {-1, nullptr, "'A'  'N'"},         // no record
      {1, nullptr, "'A'  'Sum'"},
      {9, "3", "'A'  'Above 3'"},
      {12, nullptr, "'A'  'N'"},         // no function chosen: no format text in the heading
  };
  load();
  const int32_t a = var("A", 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The list is rebuilt for every case, so a function record from the previous case cannot
    // linger on the element.
    const auto cols = list(120, {a}, false);
    if (c.code >= 0) function(cols[0], c.code, c.arg);
    const std::string text = run(_GENREPORTCOLSFORMAT);
    EXPECT_NE(text.find(" \n A  " + c.caption + "  RIGHT  (DEFAULT) ("), std::string::npos) << text;
  }
}

// With no columns, VARIABLES and SUMMARY vanish and, as edit 461 is left empty, the right margin
// in FORMAT is the width of the break variable. Even box 410 then brings no grand total.
TEST_F(ColsSyntaxTest, NoColumnsNoColumnsText) {
  load();
  list(120, {}, false);
  const int32_t s = var("SEX", 0);
  const auto breaks = list(160, {s}, false);
  EXPECT_EQ(run(_GENREPORTCOLSFORMAT), "  \n FORMAT=(1," + std::to_string(_BREAKVARWIDTH(C, breaks[0], descriptor("SEX"))) + ")");
  EXPECT_EQ(run(_GENREPORTCOLSBREAKS),
            " \n /BREAK= SEX LABELS  LEFT (DEFAULT) (NOBREAK)" + w(_BREAKVARWIDTH(C, breaks[0], descriptor("SEX"))));
  keptOf179(410).value = 1;
  EXPECT_EQ(run(_GENREPORTCOLSSUMMARY), "<null>");
  list(160, {}, false);
  EXPECT_EQ(run(_GENREPORTCOLSBREAKS), "<null>");
  EXPECT_TRUE(W::alerts().empty());
}

TEST_F(ColsSyntaxTest, TheCommandGeneratorReachesTheRegisteredGenerators) {
  cbfw::File f = columnsFile();
  // The three subcommands name generators by number, and they must be in the file before load()
  // reads it.
  f.proc(C).command("REPORT").subcommand("!5").subcommand("!6").subcommand("!7");
  load(f);
  keptOf179(461).text.s = "40";
  const int32_t a = var("A", 0);
  const auto cols = list(120, {a}, false);
  function(cols[0], 1);
  // Box 410 is left alone here: with an empty break list the grand total is written anyway, and
  // the breaks generator adds nothing to the command.
  EXPECT_EQ(_GENERATEPROCSYNTAX(C, 0), 1);
  ASSERT_EQ(W::submitted().size(), 1u);
  EXPECT_EQ(W::submitted()[0].text,
            "REPORT  \n FORMAT=(1,40) \n /VARIABLES \n A  'A'  'Sum'  RIGHT  (DEFAULT) " +
                w(_REPORTCOLUMNWIDTH(C, cols[0], descriptor("A"))) +
                " \n /BREAK= (TOTAL)  \n /SUMMARY=   SUM(A)  'Grand Total' (TITLE) .\n");
  // The pool that holds the pieces of text during generation must be released once the command has
  // been submitted.
  EXPECT_FALSE(W::heapExists("DlgSyntax"));
}
