// Manager-module messages and text routines, resource strings, the engine link.
#include <gtest/gtest.h>

#include "platform/quoredit.h"
#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "platform/quortrnb.h"
#include "platform/quorheap.h"
#include "platform/quorxvtw.h"
#include "platform/testing/world.h"

#include <cstring>
#include <fstream>

namespace pt = plat::testing;

// Each test starts by resetting the simulated platform, then scripts it through pt:: (answers,
// strings, settings, variables, hooks), calls the numbered routines as the program would, and
// checks both the results and what the platform recorded. Some tests compare the transcript as a
// whole, so one more message, submission or window call in such a test changes its expected list.
class PlatManager : public ::testing::Test {
 protected:
  void SetUp() override { pt::reset(); }
};

// A queued answer is used up when taken. An answer queued for the message's own number wins over
// one queued without a number, and the default is used once neither is left: 3381 takes 2, 1099
// takes its own 1, and 1073 and 2011 fall back to 7.
TEST_F(PlatManager, AnswersComeByNumberThenAnyThenDefault) {
  pt::defaultAnswer(7);
  pt::queueAnswer(2);
  pt::queueAnswer(1099, 1);
  EXPECT_EQ(QUORMGR_36(1068, 0, 0, int32_t(400)), 1);  // an alert takes no answer
  EXPECT_EQ(QUORMGR_38(5078, 0, 0), 1);                 // nor does a note
  EXPECT_EQ(QUORMGR_38(3381, 1, 0), 2);                 // any
  EXPECT_EQ(QUORMGR_38(1099, 1, 0), 1);                 // by number, though queued later
  EXPECT_EQ(QUORMGR_34(1073, 1, 0, 3, 2), 7);           // default
  EXPECT_EQ(QUORMGR_42(2011, 1, 1), 7);                 // 42 with 1, 1 is a question
  // With zeros in the second and third places the same routine records a note and returns 1,
  // leaving the default 7 alone.
  EXPECT_EQ(QUORMGR_42(6605, 0, 0, int32_t(0)), 1);     // otherwise a warning

  EXPECT_EQ(pt::alerts().size(), 1u);
  EXPECT_EQ(pt::notes().size(), 2u);
  EXPECT_EQ(pt::questions().size(), 4u);
  std::vector<std::string> want = {"alert 1068 400", "note 5078", "question 3381 -> 2", "question 1099 -> 1",
                                   "question 1073 3 2 -> 7", "question 2011 -> 7", "note 6605 0"};
  EXPECT_EQ(pt::transcript(), want);
}

TEST_F(PlatManager, MessageArgumentsAreQuotedInTheTranscript) {
  // The quote and the newline are escaped in the transcript, which keeps the entry on one line.
  QUORMGR_46(3346, 0, 0, "EMF\"001\n");
  EXPECT_EQ(pt::transcript().back(), "alert 3346 \"EMF\\\"001\\n\"");
}

TEST_F(PlatManager, ResourceStringsAreCutToTheCapacity) {
  pt::resourceString(3355, "Reorder");
  char buf[5];
  // Filling with 'x' first makes a missing end visible: "Reorder" in five bytes must leave four
  // letters and the terminator.
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(GET_RES_STR(3355, buf, sizeof buf), buf);
  EXPECT_STREQ(buf, "Reor");
  // A number with no string gives null, so a caller can tell it from a string that was cut.
  EXPECT_EQ(GET_RES_STR(3356, buf, sizeof buf), nullptr);
  // A capacity of one has room for the terminator alone, yet it still counts as success and
  // returns the buffer.
  char one[1] = {'x'};
  EXPECT_EQ(GET_RES_STR(3355, one, 1), one);
  EXPECT_EQ(one[0], '\0');

  pt::resourceString(100, "a");
  pt::resourceString(102, "c");
  pt::resourceString(105, "out");
  // The range takes in 100 to 104: numbers without a string are skipped and 105 lies outside,
  // which leaves two entries.
  SLIST l = LIST_RES_STR(100, 104);
  ASSERT_EQ(SLIST_COUNT(l), 2);
  // Starts at 1 so that the zero checked below must have been written by SLIST_GET.
  SLIST_DATA data = 1;
  EXPECT_STREQ(SLIST_GET(l, SLIST_FIRST(l), &data), "a");
  EXPECT_EQ(data, 0u);  // no element record: a generic list routine would call through a number
  EXPECT_EQ(*SLIST_DATA_OF(l, SLIST_NEXT(l, SLIST_FIRST(l))), 0u);
  SLIST_DISPOSE(l);
}

TEST_F(PlatManager, StringFilesUnescapeAndRejectBadLines) {
  std::string path = pt::sandbox() + "/strings.txt";
  {
    std::ofstream out(path);
    // Each entry is a number, a tab and the text, and the blank line between them is passed over.
    // The doubled backslashes put a literal backslash and letter into the file, which the loader
    // turns into a newline, a tab or a single backslash.
    out << "1078\tMissing resource %d\\n\n\n6524\tA\\tB\\\\C\n";
  }
  ASSERT_TRUE(pt::loadStrings(path, nullptr));
  char buf[64];
  EXPECT_STREQ(GET_RES_STR(1078, buf, sizeof buf), "Missing resource %d\n");
  EXPECT_STREQ(GET_RES_STR(6524, buf, sizeof buf), "A\tB\\C");
  {
    std::ofstream out(path);
    out << "12 no tab\n";
  }
  std::string error;
  EXPECT_FALSE(pt::loadStrings(path, &error));
  // The message carries the number of the bad line between colons.
  EXPECT_NE(error.find(":1:"), std::string::npos);
}

TEST_F(PlatManager, BoundedCopiesAlwaysEndTheirText) {
  char dst[6];
  std::memset(dst, 'x', sizeof dst);
  // The capacity includes the terminator, so six bytes take five letters.
  QUORMGR_125(dst, "abcdefgh", sizeof dst);
  EXPECT_STREQ(dst, "abcde");
  QUORMGR_125(dst, "z", 2);
  EXPECT_STREQ(dst, "z");
  std::memset(dst, 'x', sizeof dst);
  QUORMGR_125(dst, "abc", 1);  // room for the end only
  EXPECT_STREQ(dst, "");
  // The byte after the terminator is untouched, so the copy does not pad or write past its
  // capacity.
  EXPECT_EQ(dst[1], 'x');
  char cat[16] = "ab";
  // Here the 3 bounds the appended part with its terminator, not the whole buffer: "cd" is added
  // to "ab" although the buffer has 16 bytes.
  QUORMGR_123(cat, "cdef", 3);
  EXPECT_STREQ(cat, "abcd");

  // a double-byte character is never split
  pt::leadBytes({0x81});
  // The literal is split because 'b' is a hex digit and would otherwise join the escape before it.
  // The bytes are 'a' at 0, the pair at 1 and 2, 'b' at 3 and the end at 4.
  char dbcs[] = "a\x81\x40" "b";
  char out[3];
  QUORMGR_125(out, dbcs, 3);  // room for two bytes: "a" and half of the pair
  EXPECT_STREQ(out, "a");
  // 126 and 127 step forward and back over the pair by pointer, 128 and 129 by offset. From offset
  // 2, the middle of the pair, the step back lands on 0, the character before the pair, and not on
  // the pair's own start.
  EXPECT_EQ(QUORMGR_126(dbcs + 1), dbcs + 3);
  EXPECT_EQ(QUORMGR_127(dbcs, dbcs + 3), dbcs + 1);
  EXPECT_EQ(QUORMGR_128(dbcs, 1), 3);
  EXPECT_EQ(QUORMGR_129(dbcs, 2), 0);
  EXPECT_EQ(QUORMGR_129(dbcs, 4), 3);
  char trail[] = "\x81" "@@";  // '@' as a trail byte is not a match
  EXPECT_EQ(QUORMGR_120(trail, '@'), trail + 2);
  // A cut at byte 2 would leave a lone lead byte, so the text ends before the pair.
  QUORMGR_118(dbcs, 2);
  EXPECT_STREQ(dbcs, "a");
}

TEST_F(PlatManager, ScanfReadingOfTheDisplayFormat) {
  char letter = 0, width[8] = {}, sep[4] = {}, dec[8] = {};
  // Returns the number of fields filled. The width stops at the '.', which is not in its digit
  // set, and the next set then takes it as the separator.
  EXPECT_EQ(QUORMGR_80("F8.2", "%c%[0123456789]%[,.]%[0123456789]", &letter, width, sep, dec), 4);
  EXPECT_EQ(letter, 'F');
  EXPECT_STREQ(width, "8");
  EXPECT_STREQ(sep, ".");
  EXPECT_STREQ(dec, "2");
  int a = 0, b = 0;
  EXPECT_EQ(QUORMGR_80("3,14", "%d,%d", &a, &b), 2);
  EXPECT_EQ(b, 14);
  EXPECT_EQ(QUORMGR_49("X'41'"), 'A');
}

TEST_F(PlatManager, SubmissionsNumberRequestsAndAScriptedResultRefuses) {
  int32_t req = 0;
  EXPECT_EQ(QUORIPC_6(0, 0, "DISPLAY DICTIONARY.", &req), 0);
  EXPECT_EQ(req, 1);
  // A refused submission returns the scripted result, leaves the request variable as it was and
  // uses up no number, so the next accepted one is 2.
  pt::submitResult(5);
  req = 0;
  EXPECT_EQ(QUORIPC_6(0, 0, "EXECUTE.", &req), 5);
  EXPECT_EQ(req, 0);
  pt::submitResult(0);
  EXPECT_EQ(QUORIPC_6(0, 0, "EXECUTE.", &req), 0);
  EXPECT_EQ(req, 2);
  // The refused submission is kept in submitted() with its result but is absent from the
  // transcript, which lists the two accepted ones.
  ASSERT_EQ(pt::submitted().size(), 3u);
  EXPECT_EQ(pt::submitted()[1].result, 5);
  QUOREDIT_28(1);
  std::vector<std::string> want = {"submit \"DISPLAY DICTIONARY.\"", "submit \"EXECUTE.\"", "front output"};
  EXPECT_EQ(pt::transcript(), want);
}

TEST_F(PlatManager, DirectoriesEndWithASeparatorAndSettingsWritesApply) {
  char buf[64];
  QUORIPC_69(buf, sizeof buf);
  EXPECT_STREQ(buf, "C:\\");
  pt::directories("/tmp/cbf", "C:\\QUOR", "");
  QUORIPC_69(buf, sizeof buf);
  // The added separator follows the style of the path: a slash here, a backslash for C:\QUOR
  // below.
  EXPECT_STREQ(buf, "/tmp/cbf/");
  QUORIPC_33(buf, sizeof buf);
  EXPECT_STREQ(buf, "C:\\QUOR\\");
  // Four bytes hold exactly the three characters and their terminator.
  QUORIPC_43(buf, 4);
  EXPECT_STREQ(buf, "C:\\");

  EXPECT_EQ(QUORIPC_36(100, "ListOrder", 1), 1);
  // The name is matched without regard to case, and a stored 0 wins over the caller's default of
  // 1.
  pt::namedSetting("LISTORDER", 0);
  EXPECT_EQ(QUORIPC_36(100, "ListOrder", 1), 0);

  // The default is copied to the buffer, but the null result still says that nothing was stored.
  // Once a value is written, the buffer itself is returned.
  EXPECT_EQ(QUORIPC_38(250, 129, buf, sizeof buf, "dflt", 1), nullptr);
  EXPECT_STREQ(buf, "dflt");
  QUORIPC_40(250, 129, "F8.2");
  EXPECT_EQ(QUORIPC_38(250, 129, buf, sizeof buf, nullptr, 1), buf);
  EXPECT_STREQ(buf, "F8.2");
  QUORIPC_41(100, 161, 3);
  EXPECT_EQ(QUORIPC_39(100, 161, 1, 1), 3);
  ASSERT_EQ(pt::settingWrites().size(), 2u);
  EXPECT_EQ(pt::settingWrites()[1].number, std::optional<int16_t>(3));
}

TEST_F(PlatManager, VariablesAreFoundByNameAndCopiesAreCounted) {
  VarDescriptor a;
  std::strcpy(a.name, "age");
  VarDescriptor b;
  std::strcpy(b.name, "Income");
  b.type = 2;
  pt::addVariable(a);
  pt::addVariable(b, "Yearly income", {{1, "low"}, {2, "high"}});
  // Variables are numbered from 1. A name that is not found gives 0, and both 0 and 3, one past
  // the end, give a null descriptor.
  EXPECT_EQ(QUORIPC_16(1, 0), 2);
  EXPECT_EQ(QUORIPC_19(1, "INCOME"), 2);
  EXPECT_EQ(QUORIPC_19(1, "none"), 0);
  EXPECT_EQ(QUORIPC_53(1, 3), nullptr);
  EXPECT_EQ(QUORIPC_53(1, 0), nullptr);
  EXPECT_STREQ(QUORIPC_53(1, 2)->label, "Yearly income");
  // Unlike the descriptors from QUORIPC_53, this copy is counted, and it must be handed back
  // through QUORIPC_18.
  VarDescriptor* copy = QUORIPC_17(1, 2);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->type, 2);
  EXPECT_EQ(pt::liveDescriptorCopies(), 1);
  QUORIPC_18(copy);
  EXPECT_EQ(pt::liveDescriptorCopies(), 0);
}

// The host's changes and deletions re-number the names; additions made
// between them and the next look-up are found too, and a name given twice
// is found at its first place.
TEST_F(PlatManager, NameLookUpFollowsChangesDeletionsAndLaterAdditions) {
  auto var = [](const char* name) {
    VarDescriptor d;
    std::strcpy(d.name, name);
    return d;
  };
  for (const char* n : {"a", "b", "c", "d"}) pt::addVariable(var(n));
  // Removing places 1 and 2 leaves "c" at 1 and "d" at 2, so "e" becomes 3 and "C" 4.
  ASSERT_TRUE(pt::deleteVariables(1, 2));
  pt::addVariable(var("e"));
  pt::addVariable(var("C"));
  EXPECT_EQ(QUORIPC_19(1, "A"), 0);
  EXPECT_EQ(QUORIPC_19(1, "c"), 1);
  EXPECT_EQ(QUORIPC_19(1, "E"), 3);
  // With "x" now at place 1, a search for "c" no longer stops there and reaches "C" at 4. The
  // deleted "b" gives 0.
  ASSERT_TRUE(pt::changeVariable(1, var("x")));
  pt::addVariable(var("f"));
  const std::vector<std::pair<const char*, int32_t>> found = {{"x", 1}, {"d", 2}, {"e", 3}, {"c", 4}, {"f", 5}, {"b", 0}};
  for (const auto& [name, index] : found) EXPECT_EQ(QUORIPC_19(1, name), index) << name;
}

TEST_F(PlatManager, BracketsNestAndAnUnmatchedEndIsAnError) {
  QUORIPC_65();
  QUORIPC_65();
  EXPECT_EQ(pt::bracketDepth(), 2);
  QUORIPC_66();
  QUORIPC_66();
  EXPECT_EQ(pt::bracketDepth(), 0);
  EXPECT_TRUE(pt::errors().empty());
  // The extra end is reported and the depth stays at 0 instead of going negative, so a later start
  // still counts from zero.
  QUORIPC_66();
  EXPECT_EQ(pt::bracketDepth(), 0);
  EXPECT_EQ(pt::errors().size(), 1u);
}

TEST_F(PlatManager, HookModuleClaimsNothingUntilHooked) {
  EXPECT_EQ(QUORTRNB_3(28, 100, 1), 0);
  EXPECT_EQ(QUORTRNB_4(30), nullptr);
  pt::trnbHook4([](int16_t type) { return std::optional<std::string>("TYPE " + std::to_string(type)); });
  // The text returned by the hook module is a block in this heap, as the count below shows, so it
  // lasts until the heap is destroyed and must not be read after that.
  HEAP syntax = QUORHEAP_10("DlgSyntax");
  char* text = QUORTRNB_4(31);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "TYPE 31");
  EXPECT_EQ(pt::liveBlocks("DlgSyntax"), 1);
  QUORHEAP_11(syntax);
}
