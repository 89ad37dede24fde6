// Validation of edit texts: the kinds while typing, variable names, the
// number part, the checks before OK (format, range, partner rules), and the
// range and format actions.
#include <string>
#include <vector>

#include "dialog_fixture.h"

namespace pt = plat::testing;
namespace pu = plat::user;

namespace {

// Tests edit text at three stages: _VALIDATESTRING while it is being typed, _DIVART and
// _HASNUMBERPART on names and number parts, and the checks that run when a button is pressed. The
// dialog tests describe a procedure in a cbfw::File, start it, open MAIN, put text into the edit
// and click. The outcome is then read from whether the window is still alive and which alert
// numbers were raised. The name and class kinds depend on the character sets and class callback
// that the fixture installs.
constexpr int32_t P = 50, MAIN = 150, EDIT = 321, PARTNER = 322, GUARD = 301;

// The three sets differ on purpose: 4651 lacks digits, period and underscore, and 4652 lacks only
// the period. In the name cases a leading digit gives code 6 and a trailing period code 7.
void nameCharacterSets() {
  pt::resourceString(4650, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.$#@");
  pt::resourceString(4651, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz$#@ ");
  pt::resourceString(4652, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_$#@ ");
}

}  // namespace

class EditValidationTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // pt::reset() discards these strings, so they are installed again with each setup; the test
    // for missing sets uses that to remove them.
    nameCharacterSets();
    // class A: letters; class B: letters and digits
    pt::charClass([](int ordinal, int16_t ch) {
      const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
      // Ordinal 85 takes letters only; any other ordinal takes digits too.
      return ordinal == 85 ? letter : letter || (ch >= '0' && ch <= '9');
    });
  }
};

TEST_F(EditValidationTest, EachKindAcceptsAndRefusesWhileTyping) {
  // A flag added to the kind that allows a leading sign: plain 4 refuses "-1", while 4 | 0x20 = 36
  // takes "-1.5". A lone "+" passes as well, because the text may be half typed.
  constexpr int16_t SIGN = 0x20;
  struct Case {
    int16_t kind;
    const char* text;
    bool accepted;
  } cases[] = {
      // every kind takes the empty text
      {0, "", true}, {1, "", true}, {2, "", true}, {4, "", true}, {7, "", true},
      // none: 0 and 8 to 15
      {0, "any \x80 text", true}, {9, "$%", true}, {15, "...", true},
      // 1 variable name
      {1, "age", true}, {1, "x_1", true}, {1, "1x", false}, {1, "toolongname", false}, {1, "AND", false},
      // 2 class A, 3 class B
      {2, "abc", true}, {2, "ab1", false}, {3, "ab1", true}, {3, "a-b", false},
      // 4 and 5 decimal numbers, at most one decimal character
      {4, "12.5", true}, {4, ".5", true}, {4, "1.2.3", false}, {4, "-1", false}, {4 | SIGN, "-1.5", true},
      {4 | SIGN, "+", true}, {4 | SIGN, "1-", false}, {5, "3.", true}, {5, "1e5", false}, {5, "\xB2", false},
      // 6 and 7 integers
      {6, "123", true}, {6, "1.5", false}, {6, "-3", false}, {6 | SIGN, "-3", true}, {7 | SIGN, "+12", true},
      {7, "12a", false}, {7 | SIGN, "--1", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(_VALIDATESTRING(c.text, c.kind), c.accepted ? 1 : 0) << "kind " << c.kind << " \"" << c.text << "\"";
}

TEST_F(EditValidationTest, DecimalCharacterOfTheEditsIsTheOneTyped) {
  // The decimal character is a global, so it is put back at the end for the tests that follow.
  _CDECIMAL = ',';
  EXPECT_EQ(_VALIDATESTRING("1,5", 4), 1);
  EXPECT_EQ(_VALIDATESTRING("1.5", 4), 0);
  _CDECIMAL = '.';
}

// Code 0 is an ordinary name, 1 and 2 mark a leading # or $, 3 a bad length (empty or over 8), 4 a
// bad character inside, 5 a reserved or blank name, 6 a bad start and 7 a bad end. "$SYSMIS" gives
// 5 and not 2, so the reserved names win over the prefix, and lower-case "and" is not reserved.
TEST_F(EditValidationTest, VariableNameCodes) {
  struct Case {
    const char* name;
    int16_t code;
    int16_t position;
  } cases[] = {
      {"age", 0, -1}, {"#tmp", 1, -1}, {"$x", 2, -1}, {"", 3, -1}, {"abcdefghi", 3, -1}, {"a-b", 4, 1},
      {"a b c", 4, 1}, {"ab  ", 0, -1}, {"WITH", 5, -1}, {"        ", 5, -1}, {"$SYSMIS", 5, -1},
      {"1abc", 6, -1}, {"abc.", 7, -1}, {"and", 0, -1},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so the routine has to write the position itself, -1
    // included; only code 4 reports a real one.
    int16_t position = 99;
    EXPECT_EQ(_DIVART(std::string_view(c.name), &position), c.code) << c.name;
    EXPECT_EQ(position, c.position) << c.name;
  }
  // a length past the name's end is a bad length, never a read past it
  const int16_t length = 8;
  EXPECT_EQ(_DIVART(&length, "abc", nullptr), 3);
  EXPECT_EQ(_ISVALIDVARNAME("age"), 1);
  EXPECT_EQ(_ISVALIDVARNAME("1age"), 0);
}

TEST_F(EditValidationTest, MissingNameCharacterSetIsReported) {
  pt::reset();
  EXPECT_EQ(_DIVART(std::string_view("age"), nullptr), 6);
  // One alert for each of the three sets that could not be loaded.
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{1078, 1078, 1078}));
}

// This asks whether anything is left besides one sign and one point, not whether the text
// converts: ".." counts as having a number part although it is no number.
TEST_F(EditValidationTest, NumberPart) {
  const std::pair<const char*, int16_t> cases[] = {{"", 0}, {"-", 0}, {"+", 0}, {".", 0}, {"-.", 0},
                                                   {"-1", 1}, {".5", 1}, {"5.", 1}, {"..", 1}};
  for (const auto& [text, has] : cases) EXPECT_EQ(_HASNUMBERPART(text), has) << text;
}

TEST_F(EditValidationTest, ChecksBeforeOk) {
  // Rules between the edit and its partner, added to the kind as flags. LESS refuses 5 against 5,
  // NOT_ABOVE lets equal values pass, and DIFFERS compares numeric kinds by value, so "2" equals
  // "2.0" (1085), but kind 3 as text (1109). Of the other alerts, 1108 means not a number, which
  // includes 99999999999 as too large for kind 7, and 1010 means out of range.
  constexpr int16_t LESS = 0x10, NOT_ABOVE = 0x80, DIFFERS = 0x100;
  struct Case {
    int16_t kind;
    float low, high;
    const char* text;
    const char* partner;  // null: no partner edit
    int16_t alert;        // 0: passes
  } cases[] = {
      {4, 0, 0, "", nullptr, 0},        {5 | LESS, 0, 1, "", nullptr, 0},  // empty passes all
      {4, 0, 0, "-", nullptr, 1108},    {4, 0, 0, ".", nullptr, 1108},     {4, 0, 0, "-1", nullptr, 0},
      {5, 0, 1, "1", nullptr, 0},       {5, 0, 1, "1.5", nullptr, 1010},   {5, 2, 3, "-", nullptr, 1108},
      {6, 0, 0, "-", nullptr, 1108},    {7, 1, 9, "10", nullptr, 1010},    {7, 1, 9, "9", nullptr, 0},
      {7, 1, 9, "99999999999", nullptr, 1108},
      {6 | LESS, 0, 0, "5", "5", 1011}, {6 | LESS, 0, 0, "5", "6", 0},     {4 | LESS, 0, 0, "1.5", "1.25", 1011},
      {6 | NOT_ABOVE, 0, 0, "5", "5", 0}, {6 | NOT_ABOVE, 0, 0, "6", "5", 1084},
      {4 | DIFFERS, 0, 0, "2", "2.0", 1085}, {6 | DIFFERS, 0, 0, "2", "3", 0},
      {3 | DIFFERS, 0, 0, "ab", "ab", 1109}, {3 | DIFFERS, 0, 0, "ab", "ac", 0},
      // the first error wins: a bad number is not also compared with its
      // partner, whatever pair rule the edit has
      {5 | LESS, 0, 1, "7", "1", 1010},
      {5 | NOT_ABOVE, 0, 1, "7", "1", 1010},
      {7 | DIFFERS, 1, 9, "10", "10", 1010},
      {6 | NOT_ABOVE, 0, 0, "-", "1", 1108},
      {4 | DIFFERS, 0, 0, "2", "2", 1085},
      // a lone sign is no whole number either, in or out of a range
      {7, 1, 9, "-", nullptr, 1108},    {7, -9, 9, "-", nullptr, 1108},   {7, -9, 9, "-5", nullptr, 0},
      // an empty partner sets no bound
      {6 | LESS, 0, 0, "5", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("kind ") + std::to_string(c.kind) + " \"" + c.text + "\"");
    cbfw::File f;
    cbfw::Dialog& d = f.proc(P).dialog(MAIN);
    d.push(1);
    d.push(2);
    d.edit(EDIT, 16).range(c.low, c.high);
    // Kind 7 has whole-number bounds, so they are written as 32-bit integers at offsets 0 and 4
    // after the float ones. The remainder strips the flags: 7 | 0x100 = 263, and 263 % 16 = 7.
    if (c.kind % 16 == 7) d.controls.back().data32(0, int32_t(c.low)).data32(4, int32_t(c.high));
    d.controls.back().validation(c.kind);
    if (c.partner) d.edit(PARTNER, 16);
    start(f);
    const WINDOW w = open(MAIN);
    // The text is put straight into the value and not typed, so forms refused during typing can
    // reach this check: "-1" fails _VALIDATESTRING for kind 4 but passes here.
    value(EDIT)->text.assign(c.text);
    if (c.partner) value(PARTNER)->text.assign(c.partner);
    pu::click(w, 1);
    if (c.alert == 0) {
      EXPECT_FALSE(pt::windowAlive(w));
      EXPECT_TRUE(alertNumbers().empty());
    } else {
      EXPECT_TRUE(pt::windowAlive(w));
      EXPECT_EQ(alertNumbers(), std::vector<int16_t>{c.alert});
    }
    // The framework sets up once per test, so each case renews the fixture itself to start without
    // the previous alerts and windows. Ending on SetUp leaves a live fixture for the framework's
    // own teardown.
    TearDown();
    SetUp();
  }
}

TEST_F(EditValidationTest, PairRuleWithoutAPartnerIsReportedOnce) {
  cbfw::File f;
  cbfw::Dialog& d = f.proc(P).dialog(MAIN);
  d.push(1);
  d.edit(EDIT, 16).validation(3 | 0x100);
  start(f);
  const WINDOW w = open(MAIN);
  value(EDIT)->text.assign("ab");
  pu::click(w, 1);
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{3346}));
  // The alert does not hold the user back: the dialog closes although the pair rule could not be
  // applied.
  EXPECT_FALSE(pt::windowAlive(w));
}

TEST_F(EditValidationTest, FailedCheckSelectsTheEditsText) {
  cbfw::File f;
  cbfw::Dialog& d = f.proc(P).dialog(MAIN);
  d.push(1);
  d.edit(EDIT, 16).validation(5).range(0, 1);
  start(f);
  const WINDOW w = open(MAIN);
  // Typed through the control this time, since the selection checked below lives in the native
  // edit; 0 to 3 covers all of "1.5".
  pu::type(w, EDIT, "1.5");
  pu::click(w, 1);
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{1010}));
  EXPECT_EQ(pt::editSelection(ctl(w, EDIT)).start, 0);
  EXPECT_EQ(pt::editSelection(ctl(w, EDIT)).end, 3);
  EXPECT_EQ(rec().stop, 0);
}

TEST_F(EditValidationTest, RangeActionChecksWithATemporaryKindAndGuard) {
  cbfw::File f;
  cbfw::Dialog& d = f.proc(P).dialog(MAIN);
  // The arguments are the edit, the guarding check box, the temporary kind 7 and its bounds 1 and
  // 10. The edit's own kind 6 has no range, so 50 can be refused only by this action.
  d.push(1).on(0, {cbfw::op(147, {EDIT, GUARD, 7, 1, 10})});
  d.push(2);
  d.check(GUARD);
  d.edit(EDIT, 16).validation(6);
  // Names a control the dialog lacks, which gives alert 1068 when button 3 is pressed.
  d.push(3).on(0, {cbfw::op(147, {999})});
  start(f);
  const WINDOW w = open(MAIN);
  value(EDIT)->text.assign("50");
  // the guard is off: nothing is checked
  pu::click(w, 1);
  EXPECT_FALSE(pt::windowAlive(w));

  const WINDOW again = open(MAIN);
  value(EDIT)->text.assign("50");
  // Clicking the check box turns the guard on, so the same 50 is now refused.
  pu::click(again, GUARD);
  pu::click(again, 1);
  EXPECT_TRUE(pt::windowAlive(again));
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{1010}));
  // the edit's own kind is back
  EXPECT_EQ(value(EDIT)->validation, 6);
  EXPECT_EQ(rec().stop, 0);

  pu::click(again, 3);
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{1010, 1068}));
}

TEST_F(EditValidationTest, FormatActionNamesTheFamilyAndRefuses) {
  cbfw::File f;
  cbfw::Dialog& d = f.proc(P).dialog(MAIN);
  d.push(1).on(0, {cbfw::op(117, {EDIT, GUARD, 2})});
  d.push(2);
  d.check(GUARD);
  d.edit(EDIT, 32);
  start(f);
  pt::resourceString(1132, "spreadsheet");
  // Counts calls to the format check, to tell a check that was skipped from one that passed.
  int asked = 0;
  pt::formatCheck([&](int ordinal, const std::string& path) -> int16_t {
    ++asked;
    EXPECT_EQ(ordinal, 58);
    // A nonzero answer means the file is refused.
    return path == "bad.xls" ? 1 : 0;
  });
  const WINDOW w = open(MAIN);
  value(EDIT)->text.assign("bad.xls");
  pu::click(w, 1);  // guard off
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(pt::windowAlive(w));

  const WINDOW again = open(MAIN);
  pu::click(again, GUARD);
  value(EDIT)->text.assign("bad.xls");
  pu::click(again, 1);
  EXPECT_TRUE(pt::windowAlive(again));
  ASSERT_EQ(pt::alerts().size(), 1u);
  EXPECT_EQ(pt::alerts()[0].number, 1130);
  // The alert carries the edit's text first and then the family name from string 1132.
  EXPECT_EQ(pt::alerts()[0].args, (PlatArgs{std::string("bad.xls"), std::string("spreadsheet")}));
  value(EDIT)->text.assign("good.xls");
  pu::click(again, 1);
  EXPECT_FALSE(pt::windowAlive(again));
}

// Only digits, one point and a sign make a number: the words and forms a
// general conversion takes are not numbers, and a NaN would pass any range.
TEST_F(EditValidationTest, OnlyDigitsAndOnePointMakeANumber) {
  const std::pair<const char*, int16_t> cases[] = {
      {"nan", 1108}, {"inf", 1108}, {"-infinity", 1108}, {"NAN", 1108}, {"1e2", 1108}, {"0x1", 1108},
      {"1.2.3", 1108}, {" 50 ", 0}, {"-0", 0}, {".5", 0}, {"5.", 0}, {"50.25", 0}};
  for (const auto& [text, alert] : cases) {
    SCOPED_TRACE(text);
    cbfw::File f;
    cbfw::Dialog& d = f.proc(P).dialog(MAIN);
    d.push(1);
    // The accepted texts all lie within these bounds, so only the form of the text decides the
    // outcome. Spaces around a number are allowed, as " 50 " shows.
    d.edit(EDIT, 16).validation(5).range(-100, 100);
    start(f);
    const WINDOW w = open(MAIN);
    value(EDIT)->text.assign(text);
    pu::click(w, 1);
    EXPECT_EQ(pt::windowAlive(w), alert != 0);
    EXPECT_EQ(alertNumbers(), alert != 0 ? std::vector<int16_t>{alert} : std::vector<int16_t>{});
    TearDown();
    SetUp();
  }
}

// A value left on a layer the user no longer sees is submitted as well: OK
// checks every copy of a layered edit and refuses on the hidden one.
TEST_F(EditValidationTest, HiddenLayerCopyIsCheckedBeforeOk) {
  cbfw::File f;
  cbfw::Proc& pr = f.proc(P);
  cbfw::Dialog& d = pr.dialog(MAIN);
  d.push(1);
  d.layered(EDIT, Kind::Edit, 2, 16);
  // Both copies share the id, so the loop gives the range to each of them.
  for (cbfw::Control& c : d.controls)
    if (c.id == EDIT) c.validation(5).range(0, 100);
  pr.command("C").entry(EDIT, "/E=", "", "", "", 4);
  start(f);
  const WINDOW w = open(MAIN);
  const int32_t shown = _LGETCTLINDEXINPROCVEC(P, EDIT);
  ASSERT_GE(shown, 0);
  ASSERT_EQ(rec().image->vectors[size_t(shown + 1)].id, EDIT);
  // A negative layer marks the copy that is not shown. These assertions make sure the next entry
  // really is the hidden copy before its value is changed.
  ASSERT_LT(rec().image->vectors[size_t(shown + 1)].layer, 0);
  // 150 is above the limit of 100, while the shown copy is left untouched, so the alert can come
  // only from the hidden one.
  rec().working->rec[size_t(shown + 1)].text.assign("150");
  pu::click(w, 1);
  EXPECT_TRUE(pt::windowAlive(w));
  EXPECT_EQ(alertNumbers(), (std::vector<int16_t>{1010}));
  EXPECT_TRUE(pt::submitted().empty());
}
