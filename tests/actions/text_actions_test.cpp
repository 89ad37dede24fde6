// Text actions on a procedure whose main dialog is open: texts moved between
// edits, statics and lists, with their checks and the capacity of each
// control.
#include <string>
#include <vector>

#include "../engine/ops_fixture.h"
#include "quordlg/callbacks.h"
#include "quordlg/dictionary.h"
#include "quordlg/text_actions.h"

using opsfx::ids;
using opsfx::P;

namespace {

using Texts = std::vector<std::string>;

// 501, 502 edits (21 bytes), 503 a short edit (6), 504 an edit of another
// type mask, 511, 512, 513 statics (41), 514 a short static (8), 520 a
// string list, 521 a list of unique items, 522 a list in numeric order, 523
// a list of at most two items, 530 a check box, 541/542 radio buttons.
cbfw::File textFile() {
  cbfw::File f;
  auto& d = f.proc(P).dialog(194);
  d.edit(501, 21);
  d.edit(502, 21);
  d.edit(503, 6);
  d.edit(504, 21).validation(3);
  d.staticText(511, 41);
  d.staticText(512, 41);
  d.staticText(513, 41);
  d.staticText(514, 8);
  d.stringList(520);
  d.stringList(521).typeMask(1);
  d.stringList(522).typeMask(2);
  d.stringList(523).length(2);
  d.check(530);
  d.radioGroup({541, 542});
  return f;
}

class TextTest : public OpsTest {
 protected:
  void fresh() {
    resetLibraryForTests();
    plat::testing::reset();
    plat::testing::resourceString(3401, "...");
    plat::testing::resourceString(6585, "0123456789");
    plat::testing::resourceString(700, "%s by %s");
    plat::testing::resourceString(701, "only %s");
    plat::testing::resourceString(702, "%d%s%n");
    plat::testing::resourceString(710, "none");
    plat::testing::resourceString(711, "Split by ");
    plat::testing::resourceString(712, "Weighted by ");
    plat::testing::resourceString(720, "1.5");
    plat::testing::resourceString(730, "Item");
    // the character sets of variable names
    plat::testing::resourceString(4650, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.$#@");
    plat::testing::resourceString(4651, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz$#@ ");
    plat::testing::resourceString(4652, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_$#@ ");
    load(textFile());
    dialog_ = openMain();
  }
  void put(int32_t id, const std::string& t) {
    cur(id).text.assign(t);
    if (WINDOW w = ctl(id)) SET_TITLE(w, t.c_str());
  }
  void items(int32_t id, const Texts& lines) {
    for (const std::string& s : lines) {
      SLIST_ADD(cur(id).list.get(), 0, s.c_str(), 0);
      WIN_LIST_ADD(ctl(id), -1, s.c_str());
    }
    cur(id).value = int16_t(lines.size());
  }
  // The text of a control, checked to agree with its window.
  std::string shown(int32_t id) {
    const std::string t = cur(id).text.s;
    EXPECT_EQ(plat::testing::text(ctl(id)), t) << id;
    return t;
  }
  Texts lines(int32_t id) {
    const Texts t = texts(cur(id).list.get());
    EXPECT_EQ(plat::testing::listLines(ctl(id)), t) << id;
    return t;
  }
  // Numbers of the messages shown since mark().
  void mark() { mark_ = plat::testing::messages().size(); }
  std::vector<int16_t> messageNumbers() const {
    std::vector<int16_t> out;
    const auto& all = plat::testing::messages();
    for (size_t i = mark_; i < all.size(); ++i) out.push_back(all[i].number);
    return out;
  }
  size_t mark_ = 0;
  WINDOW dialog_ = 0;
};

}  // namespace

TEST_F(TextTest, TextsMoveBetweenEditsAndStaticsWithinTheirCapacity) {
  struct Case {
    const char* name;
    std::function<void()> act;
    std::vector<std::pair<int32_t, std::string>> after;
    std::vector<int16_t> messages;
  };
  const std::vector<Case> cases = {
      {"clear", [] { _CLEARTEXT(ids({501}), P); }, {{501, ""}}, {}},
      {"copy an edit into a static", [] { _COPYEDITTEXT(ids({501, 511}), P); }, {{501, "alpha"}, {511, "alpha"}}, {}},
      {"copy cut to the short edit", [] { _COPYEDITTEXT(ids({511, 503}), P); }, {{503, "stati"}}, {}},
      {"copy from a list is refused", [] { _COPYEDITTEXT(ids({520, 501}), P); }, {{501, "alpha"}}, {3346}},
      {"copy into a check box is refused", [] { _COPYEDITTEXT(ids({501, 530}), P); }, {{501, "alpha"}}, {3346}},
      {"move", [] { _MOVEEDITTEXT(ids({501, 502}), P); }, {{501, ""}, {502, "alpha"}}, {}},
      {"move between type masks is refused", [] { _MOVEEDITTEXT(ids({501, 504}), P); }, {{501, "alpha"}, {504, ""}}, {1121}},
      {"a number", [] { _SETVALUEFOREDIT(OpWords::of({502, 0, -42}), P); }, {{502, "-42"}}, {}},
      {"a number is for edits only", [] { _SETVALUEFOREDIT(OpWords::of({511, 0, 7}), P); }, {{511, "static text"}}, {}},
      {"a resource text", [] { _SETTEXT(ids({511, 730}), P); }, {{511, "Item"}}, {}},
      {"an empty text", [] { _SETTEXT(ids({511, 0}), P); }, {{511, ""}}, {}},
      {"concatenated", [] { _CATEDIT(ids({501, 511, 512}), P); }, {{512, "alphastatic text"}}, {}},
      {"concatenated by a format", [] { _CATEDIT(ids({501, 511, 512, 700}), P); }, {{512, "alpha by static text"}}, {}},
      {"a format that asks for more than texts is harmless", [] { _CATEDIT(ids({501, 511, 512, 702}), P); }, {{512, "%dalpha%n"}}, {}},
      {"concatenation cut to the target", [] { _CATEDIT(ids({501, 511, 514}), P); }, {{514, "alphast"}}, {}},
      {"an unknown control", [] { _CLEARTEXT(ids({599}), P); }, {{501, "alpha"}}, {1068}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    put(501, "alpha");
    put(511, "static text");
    mark();
    c.act();
    for (const auto& [id, text] : c.after) EXPECT_EQ(shown(id), text) << id;
    EXPECT_EQ(messageNumbers(), c.messages);
  }
  // the second text counts only while its control is active, and an
  // inactive first control or target stops the action
  fresh();
  put(501, "alpha");
  put(511, "beta");
  cur(511).enabled = 0;
  _CATEDIT(ids({501, 511, 512, 700}), P);
  EXPECT_EQ(shown(512), "only alpha");
  cur(501).enabled = 0;
  _CATEDIT(ids({501, 511, 513}), P);
  _COPYEDITTEXT(ids({501, 513}), P);
  EXPECT_EQ(shown(513), "");
}

TEST_F(TextTest, SetTextShowsTheDecimalCharacterOfDecimalEdits) {
  for (int16_t kind : {4, 36, 3}) {
    SCOPED_TRACE(kind);
    fresh();
    _CDECIMAL = ',';
    cur(502).validation = kind;
    _SETTEXT(ids({502, 720}), P);
    EXPECT_EQ(shown(502), kind == 3 ? "1.5" : "1,5");
  }
  _CDECIMAL = '.';
  // a radio button gets only its caption
  fresh();
  _SETTEXT(ids({541, 730}), P);
  EXPECT_EQ(plat::testing::text(ctl(541)), "Item");
  // the validation kind is set on edits only
  _SETVALIDATION(OpWords::of({502, 0, 5}), P);
  EXPECT_EQ(cur(502).validation, 5);
  mark();
  _SETVALIDATION(OpWords::of({511, 0, 5}), P);
  _SETVALIDATION(OpWords::of({599, 0, 5}), P);
  EXPECT_EQ(messageNumbers(), std::vector<int16_t>{3346});
}

TEST_F(TextTest, EditTextsGoIntoListsWithTheirChecks) {
  fresh();
  items(520, {"a", "b", "c"});
  put(501, "new");
  WIN_LIST_SET_SEL(ctl(520), 1, 1);
  _EDITTOSELECTION(ids({501, 520}), P);
  EXPECT_EQ(lines(520), (Texts{"a", "new", "c"}));
  EXPECT_EQ(cur(520).value, 3);
  EXPECT_EQ(shown(501), "");
  // no selected line: nothing is replaced and the edit keeps its text
  put(501, "other");
  WIN_LIST_SET_SEL(ctl(520), -1, 0);
  _EDITTOSELECTION(ids({501, 520}), P);
  EXPECT_EQ(lines(520), (Texts{"a", "new", "c"}));
  EXPECT_EQ(shown(501), "other");

  // appended: the new line alone is selected, the first item raises event 10
  fresh();
  items(520, {"a", "b"});
  WIN_LIST_SET_SEL(ctl(520), -1, 1);
  put(501, "c");
  _APPENDEDITTOLIST(ids({520, 501}), P);
  EXPECT_EQ(lines(520), (Texts{"a", "b", "c"}));
  EXPECT_EQ(plat::testing::listSelection(ctl(520)), std::vector<int32_t>{2});
  EXPECT_EQ(shown(501), "");
  // a unique list that holds the text selects it and adds nothing
  items(521, {"x", "y"});
  put(501, "y");
  _APPENDEDITTOLIST(ids({521, 501}), P);
  EXPECT_EQ(lines(521), (Texts{"x", "y"}));
  EXPECT_EQ(plat::testing::listSelection(ctl(521)), std::vector<int32_t>{1});
  EXPECT_EQ(shown(501), "");
  // numeric order, with the decimal character turned into a point
  _CDECIMAL = ',';
  items(522, {"1", "3"});
  put(501, "2,5");
  _APPENDEDITTOLIST(ids({522, 501, 1}), P);
  EXPECT_EQ(lines(522), (Texts{"1", "2.5", "3"}));
  _CDECIMAL = '.';
  // a full list
  items(523, {"p", "q"});
  put(501, "r");
  mark();
  _APPENDEDITTOLIST(ids({523, 501}), P);
  _APPENDSTRINGTOLIST(OpWords::of({523, 0, 730}), P);
  EXPECT_EQ(lines(523), (Texts{"p", "q"}));
  EXPECT_EQ(messageNumbers(), (std::vector<int16_t>{1122, 1122}));
  EXPECT_EQ(shown(501), "r");
  // a resource text appended
  _APPENDSTRINGTOLIST(OpWords::of({520, 0, 730}), P);
  EXPECT_EQ(lines(520).back(), "Item");
}

TEST_F(TextTest, ConditionAndComposedTextsAreCutKeepingTheirSuffix) {
  fresh();
  put(501, "a&b\r\nc");
  cur(530).value = 1;
  _SETCONDITIONTEXT(ids({511, 530, 501}), P);
  EXPECT_EQ(shown(511), "a&&b  c");
  cur(530).value = 0;
  _SETCONDITIONTEXT(ids({511, 530, 501}), P);
  EXPECT_EQ(shown(511), "");
  // too long for the static: the condition is cut and the suffix kept
  cur(530).value = 1;
  put(501, std::string(20, 'x'));
  _SETCONDITIONTEXT(ids({514, 530, 501}), P);
  EXPECT_EQ(shown(514), "xxxx...");

  struct Case { size_t source; std::string expected; };
  const std::vector<Case> cases = {
      {200, std::string(107, 's') + "..." + "0123456789"},
      {109, std::string(109, 's') + "0123456789"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    fresh();
    _PROCEDUREVECTOR[P].image->vectors[size_t(vi(512))].lengthWord = 300;
    cur(511).text.capacity = 300;
    cur(512).text.capacity = 300;
    cur(512).text.assign(std::string(c.source, 's'));
    _COMPOSELIMITEDTEXT(ids({511, 512}), P);
    EXPECT_EQ(cur(511).text.s, c.expected);
    EXPECT_EQ(plat::testing::text(ctl(511)), "") << "the window is not touched";
  }
  // a suffix longer than the limit leaves no room for the source
  fresh();
  plat::testing::resourceString(6585, std::string(130, 'z'));
  cur(511).text.capacity = 300;
  cur(512).text.assign("abc");
  _COMPOSELIMITEDTEXT(ids({511, 512}), P);
  EXPECT_EQ(cur(511).text.s, "..." + std::string(130, 'z'));
}

TEST_F(TextTest, NamesAreSplitAndValidated) {
  struct Case { const char* item; int32_t radio; const char* name; const char* width; };
  const std::vector<Case> cases = {
      {"income (F8.2)", 541, "income", ""},
      {"city (A20)", 542, "city", "20"},
      {"code (AHEX8)", 542, "code", "8"},
      {"when (DATE11)", 541, "when", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    fresh();
    put(511, c.item);
    _TOKENEDIT(ids({501, 502, 511, 541, 503}), P);
    EXPECT_EQ(cur(c.radio).value, 1);
    EXPECT_EQ(shown(501), c.name);
    EXPECT_EQ(shown(502), c.width);
  }

  fresh();
  items(520, {"AGE (F8.2)", "Name (A8)"});
  put(501, "name");
  mark();
  _VARVALIDATION(ids({501, 520, 0, 0, 511}), P);
  EXPECT_EQ(messageNumbers(), std::vector<int16_t>{2012});
  EXPECT_EQ(_PROCEDUREVECTOR[P].stop, 1) << "a duplicate, whatever its case";
  EXPECT_EQ(cur(511).enabled, 0);
  // the selected line is the one being changed while p7p8 is active
  fresh();
  items(520, {"AGE (F8.2)", "Name (A8)"});
  WIN_LIST_SET_SEL(ctl(520), 1, 1);
  put(501, "name");
  _VARVALIDATION(ids({501, 520, 0, 530}), P);
  EXPECT_EQ(_PROCEDUREVECTOR[P].stop, 0);
  EXPECT_EQ(shown(501), "NAME");
  // leading characters skipped, and an invalid name
  fresh();
  items(520, {"> AGE"});
  put(501, "age");
  _VARVALIDATION(ids({501, 520, 2}), P);
  EXPECT_EQ(_PROCEDUREVECTOR[P].stop, 1);
  fresh();
  put(501, "1abc");
  mark();
  _VARVALIDATION(ids({501, 520}), P);
  EXPECT_EQ(_PROCEDUREVECTOR[P].stop, 1);
  EXPECT_EQ(messageNumbers(), std::vector<int16_t>{2010}) << "a name may not start with a digit";
}

TEST_F(TextTest, GlobalTextsShowTheSplitFileAndWeightVariables) {
  struct Case { const char* split; const char* first; const char* second; };
  const std::vector<Case> cases = {
      {"", "", ""},
      {"A B C D", "A B C D", ""},
      {"A B C D E", "A B C D ", "E"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.split);
    fresh();
    _PSZSPLITVARS = *c.split ? c.split : nullptr;
    _SETGLOBALTEXT(ids({1, 511, 710}), P);
    EXPECT_EQ(shown(511), *c.split ? "Split by " : "none");
    EXPECT_EQ(shown(512), c.first);
    EXPECT_EQ(shown(513), c.second);
  }
  _PSZSPLITVARS = nullptr;
  fresh();
  _WEIGHTVARINDEX = 0;
  _SETGLOBALTEXT(ids({2, 511, 710}), P);
  EXPECT_EQ(shown(511), "none");
}
