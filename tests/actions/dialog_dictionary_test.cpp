// The dialog dictionary: builds in both orders, the host's additions,
// changes and deletions, weight and filter, filtering into lists, pseudo
// entries, and the faster rules held against the step-by-step ones.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "../engine/fixture.h"
#include "actions/dictionary_internal.h"
#include "dictionary_model.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_support.h"
#include "quordlg/dictionary.h"
#include "quordlg/engine.h"

namespace pt = plat::testing;

namespace {

VarDescriptor var(const std::string& name, uint8_t type = 1, uint8_t width = 8, int32_t id = 0) {
  VarDescriptor d;
  std::strncpy(d.name, name.c_str(), sizeof d.name - 1);
  d.type = type;
  d.width = width;
  d.identifier = id;
  return d;
}

void file(const std::vector<std::string>& names) {
  pt::clearVariables();
  int32_t id = 100;
  for (const std::string& n : names) pt::addVariable(var(n, 1, 8, id++));
}

// "NAME:position:index" of every entry, in entry order.
std::vector<std::string> entries() {
  std::vector<std::string> out;
  for (int32_t e = 0; e < _DLGDICT.entriesUsed; ++e) {
    const DlgDictEntry& x = dict::entry(e);
    out.push_back(x.name + ":" + std::to_string(x.position) + ":" + std::to_string(x.index));
  }
  return out;
}

// Texts and entry numbers of a filtered list; the list is deleted.
std::vector<std::string> filtered(int16_t mask, int32_t all) {
  const SLIST list = _FILTERDLGDICT(mask, all);
  std::vector<std::string> out;
  for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e)) {
    SLIST_DATA data = 0;
    const char* text = SLIST_GET(list, e, &data);
    out.push_back(std::string(text) + "@" + std::to_string(reinterpret_cast<VlElementHeader*>(data)->index));
  }
  _DELETESLIST(list, 1);
  return out;
}

class DictionaryTest : public LibraryTest {};

TEST_F(DictionaryTest, BuildsInBothOrders) {
  file({"zeta", "AGE2", "AGE", "\xC4hnlich", "b"});
  struct Case {
    int16_t order;
    std::vector<std::string> want;
  } cases[] = {
      // a first byte of 128 or more sorts first; a proper prefix before the longer name
      {1, {"\xC4hnlich:1:4", "AGE:2:3", "AGE2:3:2", "b:4:5", "zeta:5:1"}},
      {0, {"zeta:1:1", "AGE2:2:2", "AGE:3:3", "\xC4hnlich:4:4", "b:5:5"}},
  };
  int32_t lastStamp = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    _PROCEDUREVECTOR[174].valuesAccepted = 1;
    _SETDLGDICTORDER(c.order);
    _BUILDDLGDICT();
    EXPECT_EQ(entries(), c.want);
    EXPECT_EQ(_DLGDICT.built, 5);
    EXPECT_EQ(_DLGDICT.orderInForce, c.order);
    EXPECT_EQ(_PROCEDUREVECTOR[174].valuesAccepted, 0);
    // every build makes a newer stamp, never one of the procedure states
    EXPECT_GT(_DLGDICT.stamp, lastStamp);
    EXPECT_GT(_DLGDICT.stamp, 0);
    lastStamp = _DLGDICT.stamp;
  }
  EXPECT_EQ(pt::liveBlocks("DlgDict"), 1);
  _CLOSEDLGDICT();
  EXPECT_FALSE(pt::heapExists("DlgDict"));
}

TEST_F(DictionaryTest, NamesCompareWithASignedFirstByteAndPrefixesFirst) {
  struct Case { const char* a; const char* b; int want; } cases[] = {
      {"AGE", "AGE2", -1}, {"AGE2", "AGE", 1}, {"AGE", "AGE", 0}, {"\x80", "A", -1},
      {"A\x80", "AB", 1},  // past the first byte, bytes compare unsigned
      {"", "A", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    const int got = dict::compareNames(c.a, c.b);
    EXPECT_EQ(got < 0 ? -1 : got > 0 ? 1 : 0, c.want);
  }
}

TEST_F(DictionaryTest, EntryNumbersOutsideTheEntriesReadAsDeleted) {
  file({"a"});
  _BUILDDLGDICT();
  for (int32_t e : {-1, 1, 40000}) {
    EXPECT_EQ(dict::entry(e).type, 0);
    EXPECT_LT(dict::entry(e).position, 0);
  }
  EXPECT_EQ(dict::entry(0).name, "a");
}

TEST_F(DictionaryTest, AlphabeticalBuildMatchesOneByOneInsertionOnRandomFiles) {
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    const int n = int(rng() % 300);
    const int alphabet = round % 3 == 0 ? 3 : 26;  // small alphabets give repeated names
    std::vector<model::Var> vars;
    pt::clearVariables();
    for (int i = 0; i < n; ++i) {
      std::string name;
      // some rounds give empty names, which sort before every other
      const int len = (round % 4 == 3 ? 0 : 1) + int(rng() % 4);
      for (int k = 0; k < len; ++k) name += char((k == 0 && rng() % 9 == 0) ? 0xC0 + rng() % 8 : 'A' + rng() % alphabet);
      vars.push_back({name, 1});
      pt::addVariable(var(name));
    }
    _BUILDDLGDICT();
    const std::vector<model::Entry> want = model::buildAlphabetical(vars);
    ASSERT_EQ(_DLGDICT.entriesUsed, int32_t(want.size()));
    for (size_t e = 0; e < want.size(); ++e) {
      const DlgDictEntry& x = dict::entry(int32_t(e));
      ASSERT_EQ(x.name, want[e].name) << "round " << round << " entry " << e;
      ASSERT_EQ(x.position, want[e].position);
      ASSERT_EQ(x.index, want[e].index);
    }
  }
}

TEST_F(DictionaryTest, DeletingVariablesLeavesTombstonesAndFollowsWeightAndFilter) {
  std::vector<std::string> names;
  for (int i = 1; i <= 10; ++i) names.push_back("v" + std::to_string(i + 10));
  file(names);
  _SETDLGDICTORDER(0);
  _BUILDDLGDICT();
  struct Case { int32_t weight, filter, wantWeight, wantFilter; } cases[] = {
      {4, 9, 0, 6}, {2, 6, 2, 3}, {-105, 0, -105, 0}, {0, 5, 0, 0},
  };
  for (const Case& c : cases) {
    _BUILDDLGDICT();
    _WEIGHTVARINDEX = c.weight;
    _FILTERVARINDEX = c.filter;
    _DELETEFROMDLGDICT(3, 5);
    EXPECT_EQ(_WEIGHTVARINDEX, c.wantWeight);
    EXPECT_EQ(_FILTERVARINDEX, c.wantFilter);
  }
  EXPECT_EQ(entries(), (std::vector<std::string>{"v11:1:1", "v12:2:2", "v13:-3:-3", "v14:-3:-4", "v15:-3:-5",
                                                 "v16:3:3", "v17:4:4", "v18:5:5", "v19:6:6", "v20:7:7"}));
  EXPECT_EQ(_DLGDICT.deleted, 3);
  // an inverted range, and a dictionary built from an empty file, change nothing
  _DELETEFROMDLGDICT(5, 4);
  EXPECT_EQ(_DLGDICT.deleted, 3);
  pt::clearVariables();
  _BUILDDLGDICT();
  _ADDTODLGDICT(1, 0);
  _DELETEFROMDLGDICT(1, 1);
  _UPDATEDLGDICT(1);
  EXPECT_EQ(_DLGDICT.entriesUsed, 0);
  EXPECT_EQ(_DLGDICT.built, 0);
}

TEST_F(DictionaryTest, AddingPlacesTheVariableAndRefusesDuplicates) {
  file({"b", "d", "f"});
  _BUILDDLGDICT();
  pt::addVariable(var("c", 2, 4));
  _ADDTODLGDICT(4, 0);
  EXPECT_EQ(entries(), (std::vector<std::string>{"b:1:1", "d:3:2", "f:4:3", "c:2:4"}));
  EXPECT_EQ(dict::entry(3).type, kTypeShortString);
  EXPECT_EQ(dict::entry(3).visible, 1);
  pt::addVariable(var("e"));
  _ADDTODLGDICT(5, 1);  // quiet: hidden
  EXPECT_EQ(dict::entry(4).position, 4);
  EXPECT_EQ(dict::entry(4).visible, 0);
  EXPECT_EQ(_DLGDICT.added, 2);
  // a name equal to a build-time entry beeps; one equal to an added entry does not
  pt::addVariable(var("d"));
  pt::addVariable(var("c"));
  const int beeps = pt::beeps();
  _ADDTODLGDICT(6, 0);
  EXPECT_EQ(pt::beeps(), beeps + 1);
  _ADDTODLGDICT(7, 0);
  EXPECT_EQ(pt::beeps(), beeps + 1);
  EXPECT_EQ(_DLGDICT.entriesUsed, 5);
  // a pseudo entry of the same name is no variable: the variable still enters
  pt::resourceString(9000, "zz");
  _ADDSTRTABDICTENTRIES(9000, 1, 16 * 3);
  pt::addVariable(var("zz"));
  _ADDTODLGDICT(8, 0);
  EXPECT_EQ(dict::entry(_DLGDICT.entriesUsed - 1).name, "zz");
  EXPECT_EQ(dict::entry(_DLGDICT.entriesUsed - 1).type, kTypeNumeric);
  // file order: the variable's index is its place
  file({"b", "a"});
  _SETDLGDICTORDER(0);
  _BUILDDLGDICT();
  pt::addVariable(var("c"));
  _ADDTODLGDICT(3, 0);
  EXPECT_EQ(entries(), (std::vector<std::string>{"b:1:1", "a:2:2", "c:3:3"}));
}

TEST_F(DictionaryTest, UpdatingRenewsOnlyOnNameTypeOrLongStringWidth) {
  file({"a", "m", "z"});
  pt::changeVariable(2, var("m", 3, 40));
  _BUILDDLGDICT();
  struct Case { VarDescriptor d; bool renewed; } cases[] = {
      {var("m", 3, 40), false}, {var("m", 3, 60), true}, {var("m", 2, 60), true},
      {var("m", 2, 8), false},  // a short string's width alone
      {var("b", 2, 8), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d.name + std::to_string(c.d.width));
    const int32_t before = _DLGDICT.entriesUsed;
    pt::changeVariable(2, c.d);
    _UPDATEDLGDICT(2);
    EXPECT_EQ(_DLGDICT.entriesUsed, before + (c.renewed ? 1 : 0));
  }
  // the rename moved b to its alphabetical place; the old entries are tombstones
  const DlgDictEntry& last = dict::entry(_DLGDICT.entriesUsed - 1);
  EXPECT_EQ(last.name, "b");
  EXPECT_EQ(last.position, 2);
  EXPECT_EQ(last.index, 2);
  EXPECT_FALSE(dict::entry(1).live());
  EXPECT_EQ(dict::entry(2).position, 3);  // z
}

TEST_F(DictionaryTest, BuildRefindsWeightAndFilterByFullIdentifier) {
  pt::clearVariables();
  pt::addVariable(var("a", 1, 8, 1));
  pt::addVariable(var("b", 1, 8, 65537));
  pt::addVariable(var("c", 1, 8, 40000));
  struct Case { int32_t weight, filter, wantWeight, wantFilter; } cases[] = {
      {-65537, -40000, 2, 3}, {-1, -2, 1, 0}, {2, -40000, 2, 3}, {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    _WEIGHTVARINDEX = c.weight;
    _FILTERVARINDEX = c.filter;
    _BUILDDLGDICT();
    EXPECT_EQ(_WEIGHTVARINDEX, c.wantWeight);
    EXPECT_EQ(_FILTERVARINDEX, c.wantFilter);
  }
}

TEST_F(DictionaryTest, FilterTakesLiveEntriesOfTheMaskInDisplayOrder) {
  pt::clearVariables();
  pt::addVariable(var("n1", 1));
  pt::addVariable(var("s1", 2));
  pt::addVariable(var("l1", 3));
  pt::addVariable(var("n2", 1));
  _BUILDDLGDICT();
  _DLGDICT.entries[2].visible = 0;              // n2 hidden
  _DLGDICT.entries[1].visible = kNewlyVisible;  // n1 newly shown
  EXPECT_EQ(filtered(1, 0), (std::vector<std::string>{"n1@1"}));
  EXPECT_EQ(filtered(1, 1), (std::vector<std::string>{"n1@1", "n2@2"}));
  EXPECT_EQ(filtered(7, 1), (std::vector<std::string>{"l1@0", "n1@1", "n2@2", "s1@3"}));
  pt::addVariable(var("m", 1));
  _ADDTODLGDICT(5, 0);
  _DELETEFROMDLGDICT(1, 1);  // n1
  EXPECT_EQ(filtered(1, 1), (std::vector<std::string>{"m@4", "n2@2"}));
  EXPECT_EQ(_TESTFILTERDLGDICT(2), 1);
  _DELETEFROMDLGDICT(1, 1);  // s1
  EXPECT_EQ(_TESTFILTERDLGDICT(2), 0);
  EXPECT_EQ(_TESTFILTERDLGDICT(0), 0);  // deleted entries' type 0 lies in no mask
  EXPECT_EQ(pt::liveBlocks("DlgMisc"), 0);
}

TEST_F(DictionaryTest, ChangesMatchTheStepByStepRulesOnRandomSequences) {
  std::mt19937 rng(11);
  for (int round = 0; round < 30; ++round) {
    const int n = 20 + int(rng() % 200);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("v" + std::to_string(rng() % 100000) + "_" + std::to_string(i));
    file(names);
    _SETDLGDICTORDER(int16_t(round % 2));
    _BUILDDLGDICT();
    std::vector<model::Entry> m;
    for (int32_t e = 0; e < _DLGDICT.entriesUsed; ++e) {
      const DlgDictEntry& x = dict::entry(e);
      m.push_back({x.name, x.position, x.index, x.type, x.visible});
    }
    int32_t vars = n;
    for (int step = 0; step < 12; ++step) {
      if (rng() % 2 == 0 && vars > 2) {
        const int32_t first = 1 + int32_t(rng() % uint32_t(vars));
        const int32_t last = std::min(vars, first + int32_t(rng() % 8));
        pt::deleteVariables(first, last);
        _DELETEFROMDLGDICT(first, last);
        model::deleteRange(m, first, last);
        vars -= last - first + 1;
      } else {
        // an addition: its place comes from the library, the model takes it
        pt::addVariable(var("w" + std::to_string(rng() % 100000) + "_" + std::to_string(step), 1));
        ++vars;
        _ADDTODLGDICT(vars, int16_t(rng() % 2));
        if (_DLGDICT.entriesUsed > int32_t(m.size())) {
          const DlgDictEntry& x = dict::entry(_DLGDICT.entriesUsed - 1);
          for (model::Entry& y : m) {
            if (y.position >= x.position) ++y.position;
            if (y.index >= x.index) ++y.index;
          }
          m.push_back({x.name, x.position, x.index, x.type, x.visible});
        }
      }
      ASSERT_EQ(_DLGDICT.entriesUsed, int32_t(m.size()));
      for (size_t e = 0; e < m.size(); ++e) {
        const DlgDictEntry& x = dict::entry(int32_t(e));
        ASSERT_EQ(x.position, m[e].position) << "round " << round << " step " << step << " entry " << e;
        ASSERT_EQ(x.index, m[e].index);
      }
      // live positions stay 1..live without gaps
      std::vector<int32_t> live;
      for (const model::Entry& y : m)
        if (y.position >= 0) live.push_back(y.position);
      std::sort(live.begin(), live.end());
      for (size_t k = 0; k < live.size(); ++k) ASSERT_EQ(live[k], int32_t(k) + 1);
      // the filter against one-by-one insertion
      std::vector<std::string> want;
      for (int32_t e : model::filter(m, _DLGDICT.built, 1, true)) want.push_back(m[size_t(e)].name + "@" + std::to_string(e));
      ASSERT_EQ(filtered(1, 1), want);
    }
  }
}

TEST_F(DictionaryTest, TheEntryLimitAlertsOnceAndARefusedBlockSkipsOneVariable) {
  pt::clearVariables();
  for (int i = 0; i < kDictMaxEntries + 5; ++i) pt::addVariable(var("v" + std::to_string(i)));
  _SETDLGDICTORDER(0);
  _BUILDDLGDICT();
  EXPECT_EQ(_DLGDICT.entriesUsed, kDictMaxEntries);
  EXPECT_EQ(_DLGDICT.blocks, 128);
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{3346}));
  EXPECT_EQ(pt::alerts().front().args.size(), 1u);

  // the heap refuses the second block: the variable that needed it is left out
  pt::clearVariables();
  for (int i = 0; i < 300; ++i) pt::addVariable(var("v" + std::to_string(i)));
  _INITDLGDICT();  // the pool exists: the next allocations are the blocks
  pt::failAllocation(2);
  _BUILDDLGDICT();
  EXPECT_EQ(_DLGDICT.entriesUsed, 299);
  EXPECT_EQ(alertNumbers().back(), 3337);
  EXPECT_EQ(dict::entry(255).index, 256);
  EXPECT_EQ(dict::entry(256).index, 258);
}

TEST_F(DictionaryTest, StringTablePseudoEntriesEnterOncePerRunAndType) {
  file({"a"});
  _BUILDDLGDICT();
  pt::resourceString(5000, "SUM");
  pt::resourceString(5001, "A FUNCTION NAME 19c");
  _ADDSTRTABDICTENTRIES(5000, 2, 16 * 7);
  _ADDSTRTABDICTENTRIES(5000, 2, 16 * 7);  // entered before: nothing
  EXPECT_EQ(_DLGDICT.entriesUsed, 3);
  EXPECT_EQ(dict::entry(2).name, "A FUNCTION NAME 19c");  // pseudo names are kept whole
  EXPECT_EQ(dict::entry(2).position, 3);
  EXPECT_EQ(dict::entry(2).type, 16 * 7);
  _ADDSTRTABDICTENTRIES(5000, 2, 16 * 8);  // another procedure's run
  EXPECT_EQ(_DLGDICT.entriesUsed, 5);
  _ADDSTRTABDICTENTRIES(5001, 2, 16 * 9);  // 5002 is missing
  EXPECT_EQ(_DLGDICT.entriesUsed, 6);
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{1078}));
  EXPECT_EQ(_DLGDICT.added, 5);
}

}  // namespace

namespace {

TEST_F(DictionaryTest, ARefusedStringListGivesNoListOrAShorterOneAndLeaksNothing) {
  file({"a", "b", "c"});
  _BUILDDLGDICT();
  pt::failSlist(1);  // the list itself
  EXPECT_EQ(_FILTERDLGDICT(1, 1), SLIST(0));
  EXPECT_EQ(pt::liveBlocks("DlgMisc"), 0);
  pt::failSlist(3);  // the second element
  EXPECT_EQ(filtered(1, 1), (std::vector<std::string>{"a@0"}));
  EXPECT_EQ(pt::liveBlocks("DlgMisc"), 0);
  EXPECT_EQ(pt::liveSlists(), 0);
  // each element allocation refused in turn: the pass, which takes the
  // entries from the last one down, ends there and keeps what it made
  for (int nth = 1; nth <= 3; ++nth) {
    pt::failAllocation(nth);
    EXPECT_EQ(filtered(1, 1).size(), size_t(nth - 1)) << nth;
    EXPECT_EQ(pt::liveBlocks("DlgMisc"), 0);
  }
}

}  // namespace
