// Quoting of texts, quoted texts read back, range items, number texts and
// the search for a variable name in an expression.
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "image_fixture.h"
#include "platform/testing/world.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/syntax.h"

namespace W = plat::testing;

namespace {

class QuotingTest : public ImageTest {};

std::vector<int16_t> alertNumbers() {
  std::vector<int16_t> n;
  for (const auto& m : W::alerts()) n.push_back(m.number);
  return n;
}

}  // namespace

TEST_F(QuotingTest, SmartQuoteChoosesTheQuoteAndJoinsMixedTexts) {
  struct Case { const char* text; const char* quoted; };
  const Case cases[] = {
      {"abc", "'abc'"},
      {"", "''"},
      {"it's", "\"it's\""},
      {"say \"hi\"", "'say \"hi\"'"},
      // The apostrophe comes first, so the quotation mark opens; the first
      // quotation mark inside ends that piece and an apostrophe piece holds it.
      {"it's \"x\"", "\"it's \"+'\"x\"'"},
      {"\"a\" b's", "'\"a\" b'+\"'s\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(_SMARTQUOTE(std::string_view(c.text)), c.quoted);
    const int32_t need = _SMARTQUOTE(c.text, nullptr);
    EXPECT_EQ(need, int32_t(std::strlen(c.quoted) + 1));
    EXPECT_EQ(_QUOTEDLENGTH(c.text) + 1, size_t(need));
    std::string buffer(size_t(need), '#');
    EXPECT_EQ(_SMARTQUOTE(c.text, buffer.data()), need);
    EXPECT_STREQ(buffer.c_str(), c.quoted);
  }
}

TEST_F(QuotingTest, AQuotedTextReadsBackAsTheOriginal) {
  const std::vector<std::string> texts = {
      "", "plain", "  blanks  around  ", "it's", "\"quoted\"", "'", "\"", "''\"\"", "a'b\"c'd\"e",
      "Men's \"best\" 1,5", "1,5 and 2.25", "+'+\"+", "'+'",
  };
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    const std::string q = _SMARTQUOTE(std::string_view(t));
    EXPECT_EQ(_COPYQUOTEDSTRING(q), t);
    // A quoted text inside a longer item ends where its last piece closes.
    const std::string item = q + " THRU 'z'";
    EXPECT_EQ(_SKIPQUOTEDSTRING(item), q.size());
    EXPECT_EQ(_COPYQUOTEDSTRING(item), t);
  }
}

TEST_F(QuotingTest, ReadingAQuotedTextNeedsAnOpeningQuote) {
  EXPECT_EQ(_COPYQUOTEDSTRING("abc'"), std::nullopt);
  EXPECT_EQ(_COPYQUOTEDSTRING(""), std::nullopt);
  EXPECT_EQ(_SKIPQUOTEDSTRING("x"), std::nullopt);
  // An unterminated piece runs to the end of the text.
  EXPECT_EQ(_COPYQUOTEDSTRING("'abc"), "abc");
  EXPECT_EQ(_SKIPQUOTEDSTRING("'abc"), 4u);
  // '+' joins only when a quote follows it.
  EXPECT_EQ(_COPYQUOTEDSTRING("'a'+b'"), "a");
  EXPECT_EQ(_SKIPQUOTEDSTRING("'a'+b'"), 3u);
}

TEST_F(QuotingTest, SafeAtolKeepsThirtyTwoBitResults) {
  struct Case { const char* text; int32_t value; };
  const Case cases[] = {
      {"0", 0},
      {"17", 17},
      {"  17", 17},
      {"42abc", 42},
      {"", 0},
      {"abc", 0},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      // Ten digits up to "4294967295" are converted and wrap modulo 2^32, as
      // the 32-bit conversion did.
      {"3000000000", -1294967296},
      {"4294967295", -1},
      {"-4294967295", 1},
      // Past that the text is out of range: -1, or 1 with a leading '-'.
      {"4294967296", -1},
      {"-4294967296", 1},
      {"12345678901", -1},
      {"-99999999999", 1},
      // Every character counts towards the length, leading zeros too.
      {"00000000001", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(_SAFEATOL(c.text), c.value);
  }
  EXPECT_EQ(_SAFEATOL(nullptr), 0);
}

TEST_F(QuotingTest, StrictParsingRejectsOutOfRangeNumbers) {
  struct Case { const char* text; int16_t ok; int32_t value; };
  const Case cases[] = {
      {"2147483647", 1, 2147483647},   {"2147483648", 0, 0},     {"-2147483648", 1, INT32_MIN},
      {"-2147483649", 0, 0},           {"-99999999999", 0, 0},   {"4294967295", 0, 0},
      {"00000000001", 1, 1},           {" +12x", 1, 12},         {"abc", 0, 0},
      {"", 0, 0},                      {"-", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int32_t v = 99;
    EXPECT_EQ(_BPARSEINT32(c.text, &v), c.ok);
    EXPECT_EQ(v, c.value);
  }
}

TEST_F(QuotingTest, NumericRangesSplitIntoLowAndHigh) {
  _CDECIMAL = ',';
  struct Case { const char* text; const char* low; const char* high; };
  const Case cases[] = {
      {"1.5 THRU 20)", "1,5", "20"},
      {"-3.25 THRU +4.5)", "-3,25", "+4,5"},
      {"1.2.3 THRU 4.5.6)", "1,2.3", "4,5.6"},  // only the first '.' of each value
      {"7", "", ""},                              // a single number is no range
      {"1 THRU 20", "1", ""},                     // the high value needs its closing character
      {"1 THRU )", "1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string low = "stale", high = "stale";
    _SPLITNUMERICRANGE(c.text, low, high);
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
  }
}

TEST_F(QuotingTest, QuotedRangesReadBothValues) {
  W::resourceString(3013, " THRU ");
  W::resourceString(3402, " & ");
  _CDECIMAL = ',';
  const std::string lowText = "it's \"a\"", highText = "b";
  struct Case { std::string text; int16_t flag; std::string low, high; std::vector<std::string> codes; };
  const std::vector<Case> cases = {
      {_SMARTQUOTE(lowText) + " THRU " + _SMARTQUOTE(highText), 0, lowText, highText, {}},
      {"'a' THRU 'b'", 0, "a", "b", {}},
      {"'a' TO 'b'", 0, "", "", {"UTL002"}},         // no keyword after the low value
      {"'a' & 'b'", 1, "a", "b", {}},                // the alternative separator's length is skipped
      {"'a' THRU b", 0, "a", "", {}},                // high not quoted: empty, not stale
      {"'a'", 1, "a", "", {}},                       // separator longer than the rest
      {"?'a' THRU 'b'", 0, "", "", {}},              // incomplete item
      {"1.5 THRU 2.5)", 0, "1,5", "2,5", {}},        // unquoted items are numeric ranges
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    W::reset();
    W::resourceString(3013, " THRU ");
    W::resourceString(3402, " & ");
    std::string low = "stale", high = "stale";
    _PARSERANGETEXT(c.text.c_str(), low, high, c.flag);
    EXPECT_EQ(low, c.low);
    EXPECT_EQ(high, c.high);
    EXPECT_EQ(internalErrors(), c.codes);
  }
}

TEST_F(QuotingTest, MissingRangeResourcesAreReported) {
  std::string low = "x", high = "y";
  _PARSERANGETEXT("'a' THRU 'b'", low, high, 0);
  ASSERT_EQ(W::alerts().size(), 1u);
  EXPECT_EQ(W::alerts()[0].number, 1078);
  EXPECT_EQ(W::alerts()[0].args, PlatArgs{int64_t(3013)});
  EXPECT_EQ(low, "");
  EXPECT_EQ(high, "");

  W::reset();
  W::resourceString(3013, " THRU ");
  _PARSERANGETEXT("'a' THRU 'b'", low, high, 1);
  ASSERT_EQ(W::alerts().size(), 1u);
  EXPECT_EQ(W::alerts()[0].args, PlatArgs{int64_t(3402)});
}

TEST_F(QuotingTest, FirstDigitStepsOverDoubleByteCharacters) {
  EXPECT_EQ(_FINDFIRSTDIGIT("abc12"), 3);
  EXPECT_EQ(_FINDFIRSTDIGIT("abc"), 3);
  EXPECT_EQ(_FINDFIRSTDIGIT(""), 0);
  W::leadBytes({0x81});
  // "1" right after the lead byte is its trail byte, not a digit.
  EXPECT_EQ(_FINDFIRSTDIGIT("\x81" "1x2"), 3);
}

TEST_F(QuotingTest, VariableNameOccursAsAWholeTokenOutsideQuotes) {
  W::resourceString(4650, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_@#$.");
  struct Case { const char* expr; const char* name; int16_t caseFlag; int16_t found; };
  const Case cases[] = {
      {"AGE*2", "AGE", 1, 1},
      {"AGE2+1", "AGE", 1, 0},
      {"'AGE'", "AGE", 1, 0},
      {"\"AGE\" + 'x'", "AGE", 1, 0},
      {"age+1", "AGE", 0, 1},
      {"age+1", "AGE", 1, 0},
      {"(1+AGE)", "AGE", 1, 1},
      {"XAGE+AGE", "AGE", 1, 1},
      // The second occurrence follows the rejected first one directly; the
      // character before it is the first one's last, so it does not count.
      {"ABAB", "AB", 1, 0},
      {"'unclosed AGE", "AGE", 1, 1},
      {"AGE", "", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expr) + " / " + c.name);
    EXPECT_EQ(_BISVARINEDITSTRING(c.expr, c.name, c.caseFlag), c.found);
  }
  EXPECT_TRUE(W::alerts().empty());
}

TEST_F(QuotingTest, VariableNameSearchWithoutItsResources) {
  EXPECT_EQ(_BISVARINEDITSTRING("AGE", "AGE", 1), 0);
  EXPECT_EQ(alertNumbers(), std::vector<int16_t>{1078});

  W::reset();
  W::resourceString(4650, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  W::failAllocation(1);
  EXPECT_EQ(_BISVARINEDITSTRING("AGE", "AGE", 1), 0);
  W::failAllocation(2);
  EXPECT_EQ(_BISVARINEDITSTRING("AGE", "AGE", 1), 0);
  EXPECT_EQ(_BISVARINEDITSTRING("AGE", "AGE", 1), 1);  // nothing left behind after the failures
}

TEST_F(QuotingTest, RangeTextGoesIntoTheEditWithinItsCapacity) {
  cbfw::File f;
  auto& d = f.proc(94).dialog(194);
  d.push(1);
  d.edit(321, 8);
  install(f);
  ASSERT_EQ(_LOADPROCIMAGE(94), 1);
  ValueRecord& v = kept(94, _LGETCTLINDEXINPROCVEC(94, 321));
  _SETRANGETEXT(94, 321, "12,5");
  EXPECT_EQ(v.text.s, "12,5");
  _SETRANGETEXT(94, 321, "1234567890");
  EXPECT_EQ(v.text.s, "1234567");   // seven characters and the NUL
  v.enabled = 0;
  _SETRANGETEXT(94, 321, "99");
  EXPECT_EQ(v.text.s, "1234567");   // a disabled value keeps its text
  EXPECT_TRUE(W::alerts().empty());
  _SETRANGETEXT(94, 399, "1");
  ASSERT_EQ(W::alerts().size(), 1u);
  EXPECT_EQ(W::alerts()[0].number, 1068);
  EXPECT_EQ(W::alerts()[0].args, PlatArgs{int64_t(399)});
}
