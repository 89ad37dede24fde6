// Variable sets: the sets file read (damaged and oversized files included),
// written and read back, a failed write that keeps the old file, the
// visibility rules of the sets in use, the refresh of open dialogs' lists
// and the host's notice that the sets changed.
#include <cstring>
#include <string>
#include <vector>

#include "sets_fixture.h"
#include "platform/testing/files.h"
#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "procdialogs/variable_sets.h"
#include "quordlg/dictionary.h"
#include "quordlg/procdialogs.h"

namespace pt = plat::testing;

namespace {

using setsfx::DEFINE;
using setsfx::kSetsPath;
using setsfx::MAIN;
using setsfx::P;
using setsfx::readHostFile;
using setsfx::SOURCE;
using setsfx::USE;
using setsfx::var;

std::vector<uint8_t> bytesOf(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

SLIST textList(const std::vector<std::string>& texts) {
  const SLIST l = SLIST_NEW();
  for (const std::string& t : texts) SLIST_ADD(l, 0, t.c_str(), 0);
  return l;
}

// "NAME=m1,m2" for each set of the table, in order.
std::vector<std::string> table() {
  const varsets::SetsState& s = varsets::state();
  std::vector<std::string> out;
  for (int16_t i = 0; i < s.count; ++i) {
    const varsets::SetEntry& e = s.table[size_t(i)];
    std::string line = e.name + "=";
    if (e.members)
      for (size_t m = 0; m < e.members->size(); ++m) line += (m ? "," : "") + (*e.members)[m];
    out.push_back(line);
  }
  return out;
}

using Texts = std::vector<std::string>;

class VariableSetsTest : public SetsTest {
 protected:
  void SetUp() override {
    SetsTest::SetUp();
    pt::resourceString(4650, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_");
    cbfw::File& f = file_;
    cbfw::Dialog& def = f.proc(DEFINE).dialog(100 + DEFINE);
    def.push(1);
    def.push(2);
    def.stringList(varsets::kSetListId);
    cbfw::Dialog& use = f.proc(USE).dialog(100 + USE);
    use.push(1);
    use.push(2);
    use.stringList(varsets::kInUseListId);
    startSets();
  }

  static int16_t readFile(const std::string& bytes) {
    pt::writeFile(kSetsPath, bytesOf(bytes));
    _CLEARSETSINFO();
    return _READSETSFILE();
  }
  // Loads procedure 174 with its dialog open; the in-use list as its
  // working (and, when asked, kept) value.
  void useSets(const Texts& names, bool keptToo = true) {
    if (pt::dialogWindow(100 + USE) == 0) {
      ASSERT_EQ(_EVENTMAPPERNEWDIALOG(USE, WD_MODELESS, 100 + USE), 1);
    }
    const int32_t vi = _LGETCTLINDEXINPROCVEC(USE, varsets::kInUseListId);
    _CURRENTVALUERECORD(USE, vi)->list = OwnedSList(textList(names), true);
    if (keptToo) _PROCEDUREVECTOR[USE].kept->rec[size_t(vi)].list = OwnedSList(textList(names), true);
  }
  static int16_t visible(const std::string& name) {
    for (int32_t e = 0; e < _DLGDICT.entriesUsed; ++e)
      if (_DLGDICT.entries[size_t(e)].name == name) return _DLGDICT.entries[size_t(e)].visible;
    return -1;
  }
  static std::vector<int16_t> visibleWords(const Texts& names) {
    std::vector<int16_t> out;
    for (const std::string& n : names) out.push_back(visible(n));
    return out;
  }
  // Opens the define dialog with the table's sets in its set list.
  void defineListOfTable() {
    if (pt::dialogWindow(100 + DEFINE) == 0) {
      ASSERT_EQ(_EVENTMAPPERNEWDIALOG(DEFINE, WD_MODELESS, 100 + DEFINE), 1);
    }
    Texts names;
    for (int16_t i = 0; i < varsets::state().count; ++i) names.push_back(varsets::state().table[size_t(i)].name);
    const int32_t vi = _LGETCTLINDEXINPROCVEC(DEFINE, varsets::kSetListId);
    _CURRENTVALUERECORD(DEFINE, vi)->list = OwnedSList(textList(names), true);
  }
};

}  // namespace

TEST_F(VariableSetsTest, ReadingTakesEveryLineWithAnEqualsSign) {
  pt::leadBytes({0x81});
  struct Case {
    const char* what;
    std::string file;
    Texts want;
  } cases[] = {
      {"plain", "A= x y\r\nB= z\r\n", {"A=x,y", "B=z"}},
      {"only equals, no equals, empty line", "=\r\nnote\r\n\r\nC=\r\n", {"=", "C="}},
      {"name cut to 12, blanks kept", " long set name here= a\r\n", {" long set na=a"}},
      {"runs of blanks, a blank before the end", "S=   a   b  \r\n", {"S=a,b"}},
      {"LF only, no final line end", "S= a\nT= b", {"S=a", "T=b"}},
      {"a lone CR at the end", "S= a\r", {"S=a"}},
      {"a NUL ends the line", std::string("S= a\0 b\r\nT\0= c\r\nU= d\r\n", 22), {"S=a", "U=d"}},
      {"tabs are no separators", "S= a\tb c\r\n", {"S=a\tb,c"}},
      {"duplicates and case variants kept", "S= a\r\nS= b\r\ns= c\r\n", {"S=a", "S=b", "s=c"}},
      {"a double-byte character is not split", "ABCDEFGHIJK\x81\x40= a\r\n", {"ABCDEFGHIJK=a"}},
      {"members after a second equals", "S= a=b c\r\n", {"S=a=b,c"}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(readFile(c.file), int16_t(c.want.size()));
    EXPECT_EQ(table(), c.want);
    EXPECT_EQ(varsets::state().loaded, 1);
    EXPECT_FALSE(varsets::state().readIncomplete);
  }
  // read once until the sets are cleared
  pt::writeFile(kSetsPath, bytesOf("Z= q\r\n"));
  EXPECT_EQ(_READSETSFILE(), 0);
  _CLEARSETSINFO();
  EXPECT_EQ(_READSETSFILE(), 1);
  // no file: no sets, read all the same
  _CLEARSETSINFO();
  QUORMGR_DATA_65 = "C:\\NOWHERE\\NONE.SET";
  EXPECT_EQ(_READSETSFILE(), 0);
  EXPECT_EQ(varsets::state().loaded, 1);
}

TEST_F(VariableSetsTest, OversizedAndCutFilesReadWithoutFaultAndAreKeptBeforeTheNextWrite) {
  // 205 sets, one very long line among them: the table takes 200
  std::string file;
  for (int i = 0; i < 205; ++i) file += "S" + std::to_string(i) + "=" + (i == 3 ? std::string(100000, 'x') : " m") + "\r\n";
  EXPECT_EQ(readFile(file), 200);
  EXPECT_TRUE(varsets::state().readIncomplete);
  EXPECT_EQ(varsets::state().table[3].members->front().size(), 100000u);
  EXPECT_EQ(varsets::state().table[199].name, "S199");
  EXPECT_FALSE(varsets::state().table[200].members.has_value());
  // the next write keeps the whole old file beside the new one
  defineListOfTable();
  ASSERT_EQ(_WRITESETSFILE(DEFINE), 1);
  EXPECT_EQ(readHostFile(std::string(kSetsPath) + ".bak"), file);
  EXPECT_NE(readHostFile(kSetsPath).find("S199= m\r\n"), std::string::npos);
  EXPECT_FALSE(varsets::state().readIncomplete);

  // a read error part way counts as a cut read as well
  pt::writeFile(kSetsPath, bytesOf("A= a\r\nB= b\r\nC= c\r\n"));
  _CLEARSETSINFO();
  pt::failReadAfter(8);  // "A= a", CR LF, "B="
  EXPECT_EQ(_READSETSFILE(), 2);
  pt::failReadAfter(-1);
  EXPECT_TRUE(varsets::state().readIncomplete);
  // a heap that refuses the line buffer leaves no sets, and the file is kept too
  _CLEARSETSINFO();
  pt::failAllocation(1);
  EXPECT_EQ(_READSETSFILE(), 0);
  EXPECT_EQ(varsets::state().loaded, 1);
  EXPECT_TRUE(varsets::state().readIncomplete);
}

TEST_F(VariableSetsTest, WrittenSetsReadBackTheSame) {
  readFile("A=   x  y\r\nempty=\nB= z");
  defineListOfTable();
  ASSERT_EQ(_WRITESETSFILE(DEFINE), 1);
  EXPECT_EQ(readHostFile(kSetsPath), "A= x y\r\nempty=\r\nB= z\r\n");
  EXPECT_FALSE(pt::fileExists(std::string(kSetsPath) + ".tmp"));
  EXPECT_FALSE(pt::fileExists(std::string(kSetsPath) + ".bak"));
  ASSERT_EQ(pt::setsNotified().size(), 1u);
  EXPECT_EQ(pt::setsNotified()[0], (std::array<int32_t, 5>{0, 0, 59, 4, 1}));
  const Texts before = table();
  _CLEARSETSINFO();
  EXPECT_EQ(_READSETSFILE(), 3);
  EXPECT_EQ(table(), before);

  // the count is the set list's: a list of two writes the first two places
  const int32_t vi = _LGETCTLINDEXINPROCVEC(DEFINE, varsets::kSetListId);
  _CURRENTVALUERECORD(DEFINE, vi)->list = OwnedSList(textList({"A", "empty"}), true);
  ASSERT_EQ(_WRITESETSFILE(DEFINE), 1);
  EXPECT_EQ(readHostFile(kSetsPath), "A= x y\r\nempty=\r\n");
  EXPECT_EQ(varsets::state().count, 2);
}

TEST_F(VariableSetsTest, AFailedWriteKeepsTheOldFileAndTheCount) {
  const std::string old = "A= x\r\nB= y\r\n";
  readFile(old);
  defineListOfTable();
  const int32_t vi = _LGETCTLINDEXINPROCVEC(DEFINE, varsets::kSetListId);
  _CURRENTVALUERECORD(DEFINE, vi)->list = OwnedSList(textList({"A"}), true);
  for (int64_t after : {0, 3}) {
    SCOPED_TRACE(after);
    pt::failWriteAfter(after);
    const size_t alerts = pt::alerts().size();
    EXPECT_EQ(_WRITESETSFILE(DEFINE), 0);
    pt::failWriteAfter(-1);
    EXPECT_EQ(readHostFile(kSetsPath), old);
    EXPECT_FALSE(pt::fileExists(std::string(kSetsPath) + ".tmp"));
    EXPECT_EQ(varsets::state().count, 2);
    EXPECT_TRUE(pt::setsNotified().empty());
    ASSERT_EQ(pt::alerts().size(), alerts + 1);
    EXPECT_EQ(pt::alerts().back().number, varsets::kSetsFileWriteAlert);
  }
  // a folder that does not exist: nothing written either
  QUORMGR_DATA_65 = "C:\\NOWHERE\\USER.SET";
  EXPECT_EQ(_WRITESETSFILE(DEFINE), 0);
  EXPECT_EQ(varsets::state().count, 2);
  // without the set list nothing is written and nothing is told
  QUORMGR_DATA_65 = kSetsPath;
  EXPECT_EQ(_WRITESETSFILE(P), 0);
  EXPECT_EQ(readHostFile(kSetsPath), old);
  EXPECT_TRUE(pt::setsNotified().empty());
}

TEST_F(VariableSetsTest, TheSetsInUseDecideTheVisibleWords) {
  pt::resourceString(5000, "SUM");
  _ADDSTRTABDICTENTRIES(5000, 1, int16_t(16 * P));  // a pseudo entry
  readFile("S1= age income\r\nS2= region\r\nS1= sex\r\n");
  _LOADBUILTINSETNAMES();
  _ADDNEWVARTOSETS("sex");
  _ADDNEWVARTOSETS("sex");
  EXPECT_EQ(varsets::state().newVariables, Texts{"sex"});
  const Texts vars = {"age", "income", "region", "sex"};
  struct Case {
    const char* what;
    Texts inUse;
    std::vector<int16_t> before, after;
    int16_t allVisible;
  } cases[] = {
      // the first set of a repeated name only; hidden ones that show get the mark
      {"one set", {"S1"}, {0, 1, 0, 1}, {0x7FFF, 1, 0, 0}, 0},
      {"two sets", {"S1", "S2"}, {1, 1, 0, 0}, {1, 1, 0x7FFF, 0}, 0},
      {"the all-variables set after a set", {"S2", "$ALL"}, {1, 1, 1, 1}, {1, 1, 2, 1}, 1},
      {"the new-variables set", {"$NEW"}, {1, 1, 1, 0}, {0, 0, 0, 0x7FFF}, 0},
      {"a name of no set", {"none"}, {1, 1, 1, 1}, {0, 0, 0, 0}, 0},
      {"no set in use", {}, {0, 1, 0, 1}, {0x7FFF, 1, 0x7FFF, 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (size_t i = 0; i < vars.size(); ++i) _DLGDICT.entries[size_t(i)].visible = c.before[i];
    _DLGDICT.entries[4].visible = 5;  // the pseudo entry keeps its word
    useSets(c.inUse);
    _APPLYUSEDSETS();
    EXPECT_EQ(visibleWords(vars), c.after);
    EXPECT_EQ(visible("SUM"), 5);
    EXPECT_EQ(varsets::state().allVisible, c.allVisible);
  }
}

TEST_F(VariableSetsTest, WhetherOneVariableIsShownReadsTheKeptChoice) {
  // before procedure 174 is loaded or the file read, every variable shows
  EXPECT_EQ(_ISVARINUSEDSETS("age"), 1);
  readFile("S1= age\r\nS2= region\r\nS2= sex\r\n");
  _LOADBUILTINSETNAMES();
  EXPECT_EQ(_ISVARINUSEDSETS("age"), 1);
  _ADDNEWVARTOSETS("income");
  struct Case {
    Texts kept;
    std::vector<int16_t> want;  // age income region sex
  } cases[] = {
      {{"S1"}, {1, 0, 0, 0}},
      {{"S2"}, {0, 0, 1, 1}},  // every set of the name is tried
      {{"$NEW"}, {0, 1, 0, 0}},
      {{"none", "$ALL"}, {1, 1, 1, 1}},
      {{}, {0, 0, 0, 0}},  // sets exist and none is in use: hidden
  };
  for (const Case& c : cases) {
    useSets(c.kept);
    std::vector<int16_t> got;
    for (const char* n : {"age", "income", "region", "sex"}) got.push_back(_ISVARINUSEDSETS(n));
    EXPECT_EQ(got, c.want);
  }
  // the working choice of the open dialog does not count
  useSets({"S1"}, true);
  const int32_t vi = _LGETCTLINDEXINPROCVEC(USE, varsets::kInUseListId);
  _CURRENTVALUERECORD(USE, vi)->list = OwnedSList(textList({"S2"}), true);
  EXPECT_EQ(_ISVARINUSEDSETS("age"), 1);
  // a variable the host adds is shown or hidden by the kept choice
  pt::addVariable(var("newvar"));
  _ADDTODLGDICT(QUORIPC_16(1, 0), 0);
  EXPECT_EQ(visible("newvar"), 0);
  EXPECT_EQ(varsets::state().newVariables, (Texts{"income", "newvar"}));
  // with no sets at all every variable shows
  readFile("");
  EXPECT_EQ(_ISVARINUSEDSETS("region"), 1);
}

TEST_F(VariableSetsTest, OpenDialogsListsNarrowAtTheirNextFocus) {
  const WINDOW w = open(MAIN);
  ASSERT_NE(w, 0);
  EXPECT_EQ(pt::listLines(ctl(w, SOURCE)).size(), 4u);
  readFile("S1= age sex\r\n");
  _LOADBUILTINSETNAMES();
  useSets({"S1"});
  _APPLYUSEDSETS();
  varsets::state().stamp++;
  _REFRESHOPENDIALOGS();
  EXPECT_EQ(_PROCEDUREVECTOR[P].refreshFlags & 1, 1);
  EVENT ev;
  ev.type = E_FOCUS;
  ev.focus.gained = true;
  pt::dispatch(w, ev);
  EXPECT_EQ(pt::listLines(ctl(w, SOURCE)), (Texts{"age      #", "sex      #"}));
  EXPECT_EQ(_PROCEDUREVECTOR[P].seenSetStamp, _VARSETSTAMP());
  // back to every variable
  useSets({"$ALL"});
  _APPLYUSEDSETS();
  varsets::state().stamp++;
  _REFRESHOPENDIALOGS();
  pt::dispatch(w, ev);
  EXPECT_EQ(pt::listLines(ctl(w, SOURCE)).size(), 4u);
}

TEST_F(VariableSetsTest, TheHostsNoticeClosesBothDialogsAndShowsEveryVariableAgain) {
  readFile("S1= age\r\n");
  _LOADBUILTINSETNAMES();
  defineListOfTable();
  useSets({"S1"});
  _APPLYUSEDSETS();
  EXPECT_EQ(visibleWords({"age", "income"}), (std::vector<int16_t>{1, 0}));
  _NEWSETSNOTIFY();
  EXPECT_EQ(pt::dialogWindow(100 + DEFINE), 0);
  EXPECT_EQ(pt::dialogWindow(100 + USE), 0);
  EXPECT_FALSE(_PROCEDUREVECTOR[DEFINE].loaded());
  EXPECT_FALSE(_PROCEDUREVECTOR[USE].loaded());
  EXPECT_EQ(varsets::state().loaded, 0);
  EXPECT_EQ(varsets::state().count, 0);
  EXPECT_EQ(visibleWords({"age", "income", "region", "sex"}), (std::vector<int16_t>{1, 1, 1, 1}));
  EXPECT_TRUE(pt::errors().empty());

  // an empty dictionary: nothing at all happens
  readFile("S1= age\r\n");
  useSets({"S1"});
  _INITDLGDICT();
  _NEWSETSNOTIFY();
  EXPECT_TRUE(_PROCEDUREVECTOR[USE].loaded());
  EXPECT_EQ(varsets::state().count, 1);
}
