// Rendering of control-syntax entries from the kept values of a loaded
// procedure: every control kind, every list format, quoting and limits.
#include <cstring>
#include <string>
#include <vector>

#include "image_fixture.h"
#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "quordlg/engine.h"
#include "quordlg/syntax.h"

namespace W = plat::testing;

namespace {

constexpr int32_t P = 94;

// Tests write straight into the kept records and then render one entry, so no window is needed.
class RenderTest : public ImageTest {
 protected:
  // One control of every kind; 341 is a second list used as a prefix list.
  void SetUp() override {
    ImageTest::SetUp();
    cbfw::File f;
    auto& p = f.proc(P);
    auto& d = p.dialog(194);
    d.push(1);
    d.check(301);
    d.radio(302);
    d.edit(321, 32);
    d.edit(322, 2);              // room for one character
    d.staticText(323, 32);
    d.stringList(331);
    d.varList(332);
    d.stringList(341);
    d.dropDown(351, 7001, 1);
    p.command("CMD");
    W::resourceString(7001, "first choice");
    install(f);
    ASSERT_EQ(_LOADPROCIMAGE(P), 1);
  }

  // The error log grows through a test. The caller notes its size first, and only the codes added
  // since are returned.
  static std::vector<std::string> codesSince(size_t before) {
    const auto all = internalErrors();
    return std::vector<std::string>(all.begin() + long(before), all.end());
  }
  // The kept records and _CTLSYNTAXTEXT take a control's index in the procedure, not its id, so
  // each access goes through this lookup.
  static int32_t vi(int32_t id) { return _LGETCTLINDEXINPROCVEC(P, id); }
  static ValueRecord& value(int32_t id) { return kept(P, vi(id)); }
  // The record takes over the new list in place of its old one, so tests don't dispose of it. The
  // items carry no data.
  static void setItems(int32_t id, const std::vector<std::string>& items) {
    SLIST l = SLIST_NEW();
    for (const auto& s : items) SLIST_ADD(l, 0, s.c_str(), 0);
    value(id).list = OwnedSList(l, false);
  }
  // The off text has two uses: for buttons, checks and texts it is the alternative text, and for
  // the "@" list format it is the id of the prefix list.
  static std::optional<std::string> render(int32_t id, std::string prefix, std::string suffix, std::string on,
                                           std::string off = "") {
    ControlSyntaxEntry e;
    e.controlId = id;
    e.prefix = std::move(prefix);
    e.suffix = std::move(suffix);
    e.onText = std::move(on);
    e.offText = std::move(off);
    e.kind = 1;
    return _CTLSYNTAXTEXT(e, vi(id), P);
  }
};

using Piece = std::optional<std::string>;

}  // namespace

TEST_F(RenderTest, EveryListFormat) {
  // B1 becomes a variable of the active file, so the "@" case with mode 1 drops the first item and
  // gives "B2 B3 ".
  VarDescriptor b1;
  std::strcpy(b1.name, "B1");
  W::addVariable(b1);
  setItems(341, {"ALL", "BY"});
  struct Case {
    const char* name;
    std::vector<std::string> items;
    std::string on, off, prefix, suffix;
    // No piece at all is different from an empty one: "|x" still gives "P()", while a format that
    // does not parse gives nullopt and an error code.
    Piece piece;
    std::vector<std::string> codes;
  };
  const std::vector<std::string> triples = {"x -- y", "u -- v"};
  const std::vector<std::string> fields = {"A1; B1; C1", "A2; B2; C2", "A3; B3;"};
  // In "@; (2,2,3,x=" the separator is ";", the first 2 picks the field, the next 2 is the mode
  // that joins two fields, 3 is the second field and "=" goes between them; the characters "(" and
  // "x" are skipped. The first item gives "(B1=C1) ". The third has no third field and is left
  // out.
  const std::vector<Case> cases = {
      {"every item and a blank", {"a", "b"}, "!", "", "P(", ")", "P(a b )", {}},
      {"no item part", {"a", "b"}, "|x", "", "P(", ")", "P()", {}},
      {"no item part either", {"a", "b"}, "?", "", "P(", ")", "P()", {}},
      {"words 1, keyword, words 3", triples, "~WITH", "", "<", ">", "<x u  WITH y v >", {}},
      {"words 3, keyword, words 1", triples, "*WITH", "", "<", ">", "<y v  WITH x u >", {}},
      {"fixed columns", {"1 10 -- 17 INCOME(F8.2)", "1 18 -- 20 AGE", "2 1 -- 4 ID"}, "%", "", "/V ", "!",
       "/V /1 INCOME 10-17(F8.2) AGE 18-20 /2 ID 1-4 !", {}},
      {"each item between prefix and suffix", {"a", "b"}, "`", "", "P(", ")", "P(a) P(b)", {}},
      {"up to the first parenthesis", {"AGE(F8.2)", "SEX"}, "&", "", "[", "]", "[AGE SEX ]", {}},
      {"parenthesis and four characters go", {"AGE(F8.2)X", "A(12", "B(1234)(99"}, "<", "", "[", "]",
       "[AGE)X A B) ]", {}},
      {"field list, one field", fields, "@; (2,0,", "", "/X=", ";", "/X=B1; /X=B2; /X=B3; ", {}},
      {"field list, two fields", fields, "@; (2,2,3,x=", "", "(", ")", "(B1=C1) (B2=C2) ", {}},
      {"field list, variables left out", fields, "@; (2,1,", "", "", "", "B2 B3 ", {}},
      {"field list with a prefix list", {"A1; B1"}, "@; (1,0,", "341", "=", "", "ALL BY =A1 ", {}},
      // Without a separator a blank separates, and the character after it is skipped too.
      {"field list without a separator", {"A  B  C"}, "@ 3,0,", "", "", "", "C ", {}},
      {"field list that does not parse", fields, "@;", "", "", "", std::nullopt, {"SYN003"}},
      {"field list with letters for a number", fields, "@; (x,0,", "", "", "", std::nullopt, {"SYN003"}},
      {"line breaks in items become blanks", {"a.\nFREQ", "b\r"}, "!", "", "", "", "a. FREQ b  ", {}},
      {"marker without a format", {"a"}, "^", "", "", "", std::nullopt, {"SYN003"}},
      {"empty on text", {"a"}, "", "", "", "", std::nullopt, {"SYN003"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Earlier cases have already logged codes, so each case compares only its own.
    const size_t before = internalErrors().size();
    setItems(331, c.items);
    EXPECT_EQ(render(331, c.prefix, c.suffix, c.on, c.off), c.piece);
    EXPECT_EQ(codesSince(before), c.codes);
  }
  // A variable list renders the same way.
  setItems(332, {"a", "b"});
  EXPECT_EQ(render(332, "V=", "", "!"), "V=a b ");
}

TEST_F(RenderTest, AnEmptyListRendersNothingInEveryFormat) {
  for (const char* on : {"!", "|", "?", "~K", "*K", "%", "@; (1,0,", "`", "&", "<", "^", ""}) {
    SCOPED_TRACE(on);
    // Checks a list with no items first and then no list at all. Both render nothing, not even the
    // prefix and suffix, and this holds for "^" and the empty on text too, which report SYN003
    // when there are items.
    setItems(331, {});
    EXPECT_EQ(render(331, "P", "S", on), std::nullopt);
    value(331).list.reset();
    EXPECT_EQ(render(331, "P", "S", on), std::nullopt);
  }
  EXPECT_TRUE(W::alerts().empty());
}

TEST_F(RenderTest, FieldListWithAMissingPrefixListShowsItsId) {
  setItems(331, {"A; B"});
  // No control 999 exists in the dialog. The whole piece is dropped instead of being rendered
  // without its prefix list.
  EXPECT_EQ(render(331, "", "", "@; (1,0,", "999"), std::nullopt);
  ASSERT_EQ(W::alerts().size(), 1u);
  EXPECT_EQ(W::alerts()[0].number, 1068);
  EXPECT_EQ(W::alerts()[0].args, PlatArgs{int64_t(999)});
}

TEST_F(RenderTest, ButtonsAndChecks) {
  struct Case { const char* name; int32_t id; int16_t set; const char* on; const char* off; Piece piece; };
  // A push button gives its on text even with value 0. A blank on text, tabs included, drops the
  // piece; the off text does not step in for it.
  const Case cases[] = {
      {"push button", 1, 0, "ON", "OFF", "<ON>"},
      {"push button, blank on text", 1, 0, " \t", "OFF", std::nullopt},
      {"check box set", 301, 1, "ON", "OFF", "<ON>"},
      {"check box set, blank on text", 301, 1, " ", "OFF", std::nullopt},
      {"check box clear", 301, 0, "ON", "OFF", "<OFF>"},
      {"check box clear, blank off text", 301, 0, "ON", "", std::nullopt},
      {"radio button set", 302, 1, "ON", "OFF", "<ON>"},
      {"radio button clear", 302, 0, "ON", "OFF", "<OFF>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    value(c.id).value = c.set;
    EXPECT_EQ(render(c.id, "<", ">", c.on, c.off), c.piece);
  }
}

TEST_F(RenderTest, ADisabledControlRendersNothing) {
  // These values would all render if the controls were enabled, so the flag alone explains the
  // empty results. The off text is not used either.
  value(301).value = 1;
  value(301).enabled = 0;
  value(321).text.s = "5";
  value(321).enabled = 0;
  setItems(331, {"a"});
  value(331).enabled = 0;
  EXPECT_EQ(render(301, "", "", "ON", "OFF"), std::nullopt);
  EXPECT_EQ(render(321, "", "", "", "OFF"), std::nullopt);
  EXPECT_EQ(render(331, "", "", "!"), std::nullopt);
  // While the working copy is in use its enabled flag decides.
  ProcRecord& rec = _PROCEDUREVECTOR[P];
  rec.working = std::make_unique<ValuePool>();
  // The working pool has to be as long as the kept one, because both are read with the same index.
  rec.working->rec.resize(rec.kept->rec.size());
  rec.working->rec[size_t(vi(301))].enabled = 1;
  // The kept record still says disabled, so "ON" can only come from the working copy's flag. No
  // value is set in the working copy; the 1 was put in the kept record.
  image(P).vectors[size_t(vi(301))].workingInUse = 1;
  EXPECT_EQ(render(301, "", "", "ON", "OFF"), "ON");
}

TEST_F(RenderTest, EditAndStaticTexts) {
  // With "," as the decimal character, validation 4 and 5 turn "1,5" into "1.5" in an edit
  // control, and validation 2 leaves it alone.
  _CDECIMAL = ',';
  struct Case {
    const char* name;
    int32_t id;
    std::string text;
    int16_t validation;
    std::string prefix, suffix, on, off;
    Piece piece;
    std::vector<std::string> codes;
  };
  // The "~" format puts the value in apostrophes, or in double quotes if it holds an apostrophe,
  // as "it's" does. It cannot be combined with a quote in the prefix: that gives no piece and
  // SYN001 for an edit control, SYN002 for a static text.
  const std::vector<Case> cases = {
      {"plain", 321, "abc", 0, "/T=", ".", "", "", "/T=abc.", {}},
      {"blank value gives the off text", 321, "  ", 0, "<", ">", "", "NONE", "<NONE>", {}},
      {"blank value, blank off text", 321, "", 0, "<", ">", "", " ", std::nullopt, {}},
      {"quoted", 321, "it's", 0, "T=", "", "~", "", "T=\"it's\"", {}},
      {"quoted with a quote in the prefix", 321, "x", 0, "T='", "'", "~", "", std::nullopt, {"SYN001"}},
      {"static quoted with a quote in the prefix", 323, "x", 0, "T=\"", "", "~", "", std::nullopt, {"SYN002"}},
      {"two characters are not padded", 321, "12", 0, "", "", "!", "", "12", {}},
      // Only the value's decimal character becomes '.', not the prefix's.
      {"decimal number", 321, "1,5", 4, "X,=", "", "", "", "X,=1.5", {}},
      {"decimal number quoted", 321, "1,5", 5, "", "", "~", "", "'1.5'", {}},
      {"not a decimal number", 321, "1,5", 2, "", "", "", "", "1,5", {}},
      {"static texts keep their decimal character", 323, "1,5", 4, "", "", "", "", "1,5", {}},
      {"line breaks become blanks", 321, "a.\nFREQ b", 0, "", "", "", "", "a. FREQ b", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = internalErrors().size();
    // Text and validation are both set for each case, since the records keep what the case before
    // left in them.
    value(c.id).text.s = c.text;
    value(c.id).validation = c.validation;
    EXPECT_EQ(render(c.id, c.prefix, c.suffix, c.on, c.off), c.piece);
    EXPECT_EQ(codesSince(before), c.codes);
  }
}

TEST_F(RenderTest, OneCharacterValueIsPaddedAndKeptWhenItFits) {
  value(321).text.s = "5";
  EXPECT_EQ(render(321, "M=", "", "!"), "M=05");
  // Rendering with "!" changes the kept value as well, so a second rendering would start from
  // "05".
  EXPECT_EQ(value(321).text.s, "05");
  // Control 322 holds one character: the piece is padded, its value is not.
  value(322).text.s = "7";
  EXPECT_EQ(render(322, "", "", "!"), "07");
  EXPECT_EQ(value(322).text.s, "7");
}

TEST_F(RenderTest, UserTextCannotCloseTheQuoteThePrefixOpened) {
  struct Case { int32_t id; std::string text; std::string prefix, suffix, on; };
  const std::vector<Case> cases = {
      {321, "Men's", "TITLE='", "'", ""},
      {321, "say \"hi\" it's", "TITLE=\"", "\"", ""},
      {323, "a'b'c", "'", "'.", ""},
      {331, "O'Brien", "'", "'", "`"},
      {331, "O'Brien", "'", "'", "!"},
      {331, "O'Brien -- D'Arcy", "'", "'", "~BY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.on);
    if (c.id == 331) setItems(331, {c.text});
    else value(c.id).text.s = c.text;
    const Piece piece = render(c.id, c.prefix, c.suffix, c.on);
    // Each prefix here ends with its opening quote, so the argument starts at the prefix's last
    // character: index 6 for "TITLE='".
    ASSERT_TRUE(piece.has_value());
    // The argument starts at the prefix's quote and reads back as the value.
    const std::string arg = piece->substr(c.prefix.size() - 1);
    // The list formats add blanks of their own inside the quotes: "!" one after the item, and
    // "~BY" one after each half and one before the keyword.
    const std::string expected = c.on == "!" ? c.text + " " : c.on == "~BY" ? "O'Brien  BY D'Arcy " : c.text;
    EXPECT_EQ(_COPYQUOTEDSTRING(arg), expected);
    // What follows the quoted string must be the suffix without its closing quote, so "'." leaves
    // ".". A quote in the value that ended the string early would leave more.
    const size_t end = *_SKIPQUOTEDSTRING(arg);
    EXPECT_EQ(arg.substr(end), c.suffix.substr(1));
  }
  // Values without the quote are not changed.
  value(321).text.s = "Men";
  EXPECT_EQ(render(321, "TITLE='", "'", ""), "TITLE='Men'");
}

// The quote open before a value is what counts, whoever opened it: a
// prefix whose suffix does not close it, or the "@" format's second
// separator.  Only the user's values are guarded; quotes in the
// definition's own texts stand as they are.
TEST_F(RenderTest, OnlyUserValuesAreGuardedWhereverTheQuoteWasOpened) {
  struct Case { int32_t id; std::vector<std::string> values; std::string prefix, suffix, on, expected; };
  // In "Men's" the open string is closed before the apostrophe, the rest goes into double quotes,
  // and the first kind of quote is opened again: 'Men'+"'s"+'. The pieces joined by "+" read back
  // as the value.
  const std::vector<Case> cases = {
      // the quote stays open for a later text to close
      {321, {"Men's"}, "T='", "", "", "T='Men'+\"'s\"+'"},
      // the second separator closes one string and opens the next
      {331, {"a; b"}, "'", "'", "@; X1,2,2,Y' '", "'a' 'b' "},
      {331, {"O'Brien; D'Arcy"}, "'", "'", "@; X1,2,2,Y' '", "'O'+\"'Brien\"+'' 'D'+\"'Arcy\"+'' "},
      // a keyword with quotes between the two halves of "~"
      {331, {"x -- y"}, "'", "'", "~'BY'", "'x  'BY' y '"},
      // no quote open: nothing to guard
      {321, {"it's"}, "T=", "", "", "T=it's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.on + " " + c.expected);
    if (c.id == 331) setItems(331, c.values);
    else value(c.id).text.s = c.values[0];
    EXPECT_EQ(render(c.id, c.prefix, c.suffix, c.on), c.expected);
  }
}

// The four characters after "(" are characters, not bytes, under a code
// page with double-byte characters.
TEST_F(RenderTest, FormatRemovalStepsOverDoubleByteCharacters) {
  // The literal is split after each \x81 because a hex escape takes in all hex digits that follow,
  // and "a" and "b" are such digits.
  const std::string item = "A(\x81" "a\x81" "bcdE";
  setItems(331, {item});
  EXPECT_EQ(render(331, "", "", "<"), "AcdE ");
  W::leadBytes({0x81});
  // With 0x81 as a lead byte, the four characters after "(" are two pairs, "c" and "d", so only
  // "E" is left. Counted as single bytes above, they end at "b" and leave "cdE".
  EXPECT_EQ(render(331, "", "", "<"), "AE ");
}

TEST_F(RenderTest, ControlsWithoutRenderingAreInternalErrors) {
  // 351 is the drop-down list, which has no rendering whatever its on text is.
  EXPECT_EQ(render(351, "", "", "!"), std::nullopt);
  EXPECT_EQ(internalErrors(), std::vector<std::string>{"SYN004"});
}

TEST_F(RenderTest, APieceAboveTheBlockLimitStopsTheGeneration) {
  // 655 items of 99 characters and a blank: 65,500 bytes.
  setItems(331, std::vector<std::string>(655, std::string(99, 'v')));
  // The flag is a global that rendering sets, so it is cleared first; the 1 below then comes from
  // this call.
  _BABORT = 0;
  EXPECT_EQ(render(331, "", "", "!"), std::nullopt);
  EXPECT_EQ(_BABORT, 1);
  ASSERT_EQ(W::alerts().size(), 1u);
  EXPECT_EQ(W::alerts()[0].number, 3376);
  // A list well past the old reserved sizes renders when its real text fits.
  _BABORT = 0;
  setItems(331, std::vector<std::string>(300, "V"));
  // "?" adds no item text, so 300 items still give only the prefix and suffix.
  EXPECT_EQ(render(331, "(", ")", "?"), "()");
  setItems(331, std::vector<std::string>(300, std::string(200, 'w')));
  // Each item takes 200 characters and a blank, 60,300 bytes in all, which is still within the
  // limit.
  EXPECT_EQ(render(331, "", "", "&")->size(), 300u * 201u);
  EXPECT_EQ(_BABORT, 0);
  EXPECT_EQ(W::alerts().size(), 1u);
}

TEST_F(RenderTest, NthFieldKeepsTheItemsDataWithoutOwningIt) {
  SLIST src = SLIST_NEW();
  // The data are plain numbers, not pointers. They only show which item a result came from, and
  // the lists must be released with SLIST_DISPOSE, not with _DELETESLIST and its flag, which would
  // use them as element data.
  SLIST_ADD(src, 0, "a; b  ; c", 11);
  SLIST_ADD(src, 0, "only", 22);
  SLIST_ADD(src, 0, " ", 33);
  SLIST_ADD(src, 0, "x;;y", 44);
  struct Case { int32_t n; std::vector<std::string> fields; };
  // Field 0 means the same as field 1. An item without that field still gives an item with an
  // empty text, so the result keeps the source's length and order, and blanks around a field are
  // cut: "b  " becomes "b".
  const Case cases[] = {
      {0, {"a", "only", " ", "x"}},
      {1, {"a", "only", " ", "x"}},
      {2, {"b", "", "", "y"}},  // "x;;y": the character after the separator is skipped
      {3, {"c", "", "", ""}},
      {4, {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    SLIST out = _NTHFIELDOFSLIST(src, c.n, ";");
    ASSERT_NE(out, 0);
    std::vector<std::string> got;
    std::vector<SLIST_DATA> data;
    for (SLIST_ELT e = SLIST_FIRST(out); e != 0; e = SLIST_NEXT(out, e)) {
      SLIST_DATA d = 0;
      got.push_back(SLIST_GET(out, e, &d));
      data.push_back(d);
    }
    EXPECT_EQ(got, c.fields);
    EXPECT_EQ(data, (std::vector<SLIST_DATA>{11, 22, 33, 44}));
    SLIST_DISPOSE(out);
  }
  // The source keeps its four items after all the rounds, so each result was a list of its own.
  EXPECT_EQ(SLIST_COUNT(src), 4);
  SLIST_DISPOSE(src);
}
