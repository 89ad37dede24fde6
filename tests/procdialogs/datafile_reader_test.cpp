// The data-file variable reader over files of both layouts and byte orders,
// and over damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datafile_writer.h"
#include "platform/testing/world.h"
#include "quordlg/datafile.h"

namespace pt = plat::testing;
using datafile::FileA;
using datafile::FileB;
using datafile::VarA;
using datafile::VarB;

namespace {

const char* const kPath = "C:\\DATA\\FILE.SAV";

// Owned copies of what the reader put into SysVarInfo, since readAll overwrites that one struct
// before each further call.
struct Got {
  std::string name;
  int32_t type;
  int32_t print;
  std::string label;
  // Raw bytes instead of doubles, so that tests can check the byte order and recognise slots the
  // reader left untouched.
  std::vector<std::vector<uint8_t>> missing;
};

class DataFileReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { pt::reset(); }
  // A handle left open, or a block lost on a failed open, fails the test here.
  void TearDown() override { EXPECT_EQ(pt::livePlainBlocks(), 0); }

  // Replaces the file at kPath and opens it. A handle that comes back belongs to the caller, who
  // must close it before TearDown counts the blocks.
  static SysInfoHandle* open(const std::vector<uint8_t>& bytes, int16_t* status) {
    pt::writeFile(kPath, bytes);
    return _SYSINFOPEN(kPath, status);
  }
  // Checks that handle and status agree: a handle comes with 0, a null handle with a nonzero code.
  // The start value -7 is no code these tests expect, so a status that was never written shows up.
  static int16_t openStatus(const std::vector<uint8_t>& bytes) {
    int16_t status = -7;
    SysInfoHandle* h = open(bytes, &status);
    if (h != nullptr) {
      EXPECT_EQ(status, 0);
      _SYSINFCLOSE(&h);
    } else {
      EXPECT_NE(status, 0);
    }
    return status;
  }
  // Every variable until the reader stops; `end` gets the last result.
  static std::vector<Got> readAll(const std::vector<uint8_t>& bytes, int16_t* end = nullptr) {
    int16_t status = -7;
    SysInfoHandle* h = open(bytes, &status);
    EXPECT_EQ(status, 0);
    if (h == nullptr) return {};
    std::vector<Got> out;
    SysVarInfo info;
    // The fill makes a field the reader does not write visible; the layout B test relies on
    // finding these bytes again.
    std::memset(&info, 0x5A, sizeof info);
    int16_t r;
    // Result 0 means a variable was delivered, -1 the regular end, and anything else an error;
    // both of the latter stop the loop.
    while ((r = _SYSINFGETVAR(h, &info)) == 0) {
      Got g{info.name, info.type, info.printFormat, info.label, {}};
      for (auto& m : info.missing) g.missing.emplace_back(m, m + 8);
      out.push_back(g);
      // Filled again so that a value left from the previous variable cannot pass for one of the
      // next.
      std::memset(&info, 0x5A, sizeof info);
    }
    if (end) *end = r;
    if (r == -1) {
      EXPECT_EQ(_SYSINFGETVAR(h, &info), -1);  // and stays at the end
    }
    // Closing must succeed after a read error too, and it clears the caller's variable.
    EXPECT_EQ(_SYSINFCLOSE(&h), 0);
    EXPECT_EQ(h, nullptr);
    return out;
  }
};

std::vector<uint8_t> zero8() { return std::vector<uint8_t>(8, 0); }

// Seven records that yield four variables: the three of type -1 are continuations and are skipped.
// Negative missing counts stand for ranges, but their absolute value is still the number of
// doubles in the file, so -3 is followed by 10, 20 and 99.
FileA sampleA() {
  FileA f;
  f.vars = {
      {"AGE", 0, 0x050802, std::string("Hello"), -1, 3, {1, 2, 9}},
      {"LONGTEXT", 255, 0x01FF00, std::nullopt, -1, 0, {}},
      {"", -1, 0, std::nullopt, -1, 0, {}},  // continuation records of LONGTEXT
      {"", -1, 0, std::nullopt, -1, 0, {}},
      {"CITY", 8, 0x010800, std::string(200, 'c'), -1, -3, {10, 20, 99}},
      {"        ", 0, 0x050800, std::nullopt, -1, -2, {-1, 1}},
      {"", -1, 0, std::nullopt, -1, 0, {}},  // trailing continuation: the next call ends the list
  };
  return f;
}

}  // namespace

TEST_F(DataFileReaderTest, LayoutAReadsEveryVariableInEitherByteOrder) {
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    int16_t end = 0;
    const std::vector<Got> got = readAll(sampleA().bytes(big), &end);
    // The continuation record at the end of the sample must give the regular end, not an error.
    EXPECT_EQ(end, -1);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].name, "AGE");
    EXPECT_EQ(got[0].type, 0);
    EXPECT_EQ(got[0].print, 0x050802);
    EXPECT_EQ(got[0].label, "Hello");  // 8 bytes in the file, 5 characters kept
    // The expected bytes are little-endian in both passes, so the reader has to turn the values of
    // a big-endian file around.
    EXPECT_EQ(got[0].missing[0], datafile::littleEndian(1));
    EXPECT_EQ(got[0].missing[1], datafile::littleEndian(2));
    EXPECT_EQ(got[0].missing[2], datafile::littleEndian(9));
    EXPECT_EQ(got[1].name, "LONGTEXT");
    EXPECT_EQ(got[1].type, 255);
    EXPECT_EQ(got[1].label, "");
    EXPECT_EQ(got[1].missing[0], zero8());  // no missing values: zero bytes
    EXPECT_EQ(got[2].name, "CITY");
    EXPECT_EQ(got[2].type, 8);
    EXPECT_EQ(got[2].label, std::string(120, 'c'));  // cut at 120; the next variable still found
    EXPECT_EQ(got[2].missing[2], datafile::littleEndian(99));
    EXPECT_EQ(got[3].name, " ");  // eight blanks keep the first
    EXPECT_EQ(got[3].missing[0], datafile::littleEndian(-1));
    EXPECT_EQ(got[3].missing[1], datafile::littleEndian(1));
    // A count of -2 fills two slots, and the third is zeroed rather than left with the 0x5A fill.
    EXPECT_EQ(got[3].missing[2], zero8());
  }
}

TEST_F(DataFileReaderTest, LayoutAWithFixedLabelsAndTheByteOrderRule) {
  // layout code 1: labels of 120 bytes with no length word
  FileA fixed;
  fixed.layoutCode = 1;
  fixed.vars = {{"X", 0, 5, std::string("fixed label"), -1, 1, {7}}, {"Y", 0, 6, std::nullopt, -1, 0, {}}};
  for (bool big : {false, true}) {
    const std::vector<Got> got = readAll(fixed.bytes(big));
    ASSERT_EQ(got.size(), 2u);
    // The 11 characters are followed by 109 blanks, 120 in all: blanks in a fixed label are kept,
    // not trimmed.
    EXPECT_EQ(got[0].label, "fixed label" + std::string(109, ' '));
    // This value follows the label directly, so it comes out right only if exactly 120 bytes were
    // passed over.
    EXPECT_EQ(got[0].missing[0], datafile::littleEndian(7));
    EXPECT_EQ(got[1].name, "Y");
    EXPECT_EQ(got[1].print, 6);
  }
  // A layout code that reads as negative keeps the order: the file is read
  // little-endian, so a record count written big-endian is taken as it reads.
  FileA negative;
  negative.layoutCode = -2;
  negative.vars = {{"V", 0, 1, std::nullopt, -1, 0, {}}};
  std::vector<uint8_t> bytes = negative.bytes(false);
  EXPECT_EQ(readAll(bytes).size(), 1u);
  // The count bytes become 00 00 00 01, which read little-endian is 16777216. The one record
  // present is still delivered, and the next call finds no more data and gives 3.
  bytes[68] = 0, bytes[71] = 1;  // count 0x01000000 little-endian: the file ends first
  int16_t end = 0;
  EXPECT_EQ(readAll(bytes, &end).size(), 1u);
  EXPECT_EQ(end, 3);
}

// Four records give three variables, because a type part of 0 drops SKIPPED. A type part above 1
// gives type 0, while a type part of 1 gives the width, so NAME has type 20.
TEST_F(DataFileReaderTest, LayoutBReadsEveryVariableInEitherByteOrder) {
  FileB f;
  f.vars = {
      {"SEX", 2, 8, 9, std::string("Sex of respondent"), -1},
      {"SKIPPED", 0, 0, 0, std::string("never seen"), -1},
      {"NAME", 1, 20, 0, std::nullopt, -1},
      {"LONGLAB", 3, 8, -1, std::string(220, 'L'), 200},
  };
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    int16_t end = 0;
    const std::vector<Got> got = readAll(f.bytes(big), &end);
    EXPECT_EQ(end, -1);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].name, "SEX");
    EXPECT_EQ(got[0].type, 0);
    // For SEX this is 2 * 65536 + 8 * 256 = 0x020800.
    EXPECT_EQ(got[0].print, FileB::format(f.vars[0]));
    EXPECT_EQ(got[0].label, "Sex of respondent");
    EXPECT_EQ(got[0].missing[0], datafile::littleEndian(9));
    // only the first missing value is set; the others keep the caller's bytes
    EXPECT_EQ(got[0].missing[1], std::vector<uint8_t>(8, 0x5A));
    EXPECT_EQ(got[1].name, "NAME");
    EXPECT_EQ(got[1].type, 20);
    EXPECT_EQ(got[1].label, "");
    EXPECT_EQ(got[2].label, std::string(120, 'L'));  // length byte 200, cut at 120
    EXPECT_EQ(got[2].missing[0], datafile::littleEndian(-1));
  }
}

TEST_F(DataFileReaderTest, DamagedFilesAreRefusedThroughTheStatus) {
  std::vector<uint8_t> layoutA = sampleA().bytes(false);
  std::vector<uint8_t> layoutB = FileB{.vars = {{"A", 2, 8, 0, std::nullopt, -1}}}.bytes(false);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int16_t status;
  };
  // The offset bytes 00 00 02 01 read as 0x01020000 little-endian and as 513 when reversed, so
  // neither order gives the expected 256.
  std::vector<uint8_t> swappedOffset = layoutB;
  swappedOffset[8] = 0x00, swappedOffset[9] = 0x00, swappedOffset[10] = 0x02, swappedOffset[11] = 0x01;
  std::vector<uint8_t> farHeader = layoutB;
  // The offset stays 256, but the header takes 176 bytes and would end at 432, beyond the 300
  // bytes left.
  farHeader[8] = 0x00, farHeader[9] = 0x01, farHeader[10] = 0, farHeader[11] = 0;  // 256 ... but past the end
  farHeader.resize(300);
  std::vector<uint8_t> negativeHeader = layoutB;
  // Bytes F0 FF FF FF are -16 in little-endian order.
  negativeHeader[8] = 0xF0, negativeHeader[9] = 0xFF, negativeHeader[10] = 0xFF, negativeHeader[11] = 0xFF;
  // Status 2 stands for content that is not recognised, 3 for data that ends too early or lies
  // outside the file. The layout A case is a single byte short of its 176-byte header.
  const Case cases[] = {
      {"shorter than a header, even with the magic", {'$', 'F', 'L', '2', 0, 0}, 3},
      {"a layout A header cut short", std::vector<uint8_t>(layoutA.begin(), layoutA.begin() + 175), 3},
      {"not a data file", std::vector<uint8_t>(400, 'x'), 2},
      {"header offset that reverses to anything but 256", swappedOffset, 2},
      {"header past the end of the file", farHeader, 3},
      {"negative header offset", negativeHeader, 3},
      {"layout B header cut short", std::vector<uint8_t>(layoutB.begin(), layoutB.begin() + 180), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(openStatus(c.bytes), c.status);
  }
  int16_t status = -7;
  // A file that does not exist has its own status, 1.
  EXPECT_EQ(_SYSINFOPEN("C:\\DATA\\NONE.SAV", &status), nullptr);
  EXPECT_EQ(status, 1);
  // The file at kPath is still the cut one from the last case, which gave 3 above. Getting 4 now
  // shows that the failed allocation is what stops the open.
  pt::failRMalloc(1);
  EXPECT_EQ(_SYSINFOPEN(kPath, &status), nullptr);
  EXPECT_EQ(status, 4);
}

TEST_F(DataFileReaderTest, HostileCountsAndLengthsEndInAReadError) {
  // Builds a file with a single variable, so that the damage done to it below is the only thing
  // that can go wrong.
  const auto one = [](VarA v) {
    FileA f;
    f.vars = {std::move(v)};
    return f;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> cut = one({"A", 0, 1, std::string("label"), -1, 2, {1, 2}}).bytes(false);
  // Removes half of the second missing value, 4 of its 8 bytes.
  cut.resize(cut.size() - 4);
  std::vector<uint8_t> negativeLabel = one({"A", 0, 1, std::string("abcd"), -1, 0, {}}).bytes(false);
  // The header takes 176 bytes and the fixed part of a record 32, so the label length word starts
  // at 208.
  negativeLabel[176 + 32] = 0xFB, negativeLabel[176 + 33] = 0xFF, negativeLabel[176 + 34] = 0xFF;
  negativeLabel[176 + 35] = 0xFF;  // -5
  std::vector<uint8_t> hugeLabel = one({"A", 0, 1, std::string("abcd"), -1, 1, {5}}).bytes(true);
  // Big-endian 0x7FFFFFF0 is 2147483632. Added to the position behind the length word, 212, it no
  // longer fits in 32 signed bits, so a bounds check done by such a sum would be fooled.
  hugeLabel[176 + 32] = 0x7F, hugeLabel[176 + 33] = 0xFF, hugeLabel[176 + 34] = 0xFF, hugeLabel[176 + 35] = 0xF0;
  std::vector<uint8_t> hugeCount = one({"A", 0, 1, std::nullopt, -1, 0, {}}).bytes(true);
  hugeCount[68] = 0x7F;  // two thousand million records, one in the file
  // INT32_MIN is among the counts because it has no positive counterpart in 32 bits, so taking its
  // absolute value does not give a usable count.
  const Case cases[] = {
      {"negative label length", negativeLabel},
      {"label length past the file", hugeLabel},
      {"missing-value count past the file", one({"A", 0, 1, std::nullopt, -1, 0x7FFFFFFF, {1}}).bytes(false)},
      {"most negative missing-value count", one({"A", 0, 1, std::nullopt, -1, INT32_MIN, {1, 2, 3}}).bytes(false)},
      {"missing values cut short", cut},
      {"more records than the file holds", hugeCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int16_t end = 0;
    const std::vector<Got> got = readAll(c.bytes, &end);
    // Only the last result is compared, not how many variables came before it. readAll has also
    // checked that the handle still closes with 0 after the failure.
    EXPECT_EQ(end, 3);
  }
  // layout B label offsets outside the file
  FileB b;
  b.vars = {{"A", 2, 8, 0, std::string("x"), -1}};
  std::vector<uint8_t> bytes = b.bytes(false);
  // The records start behind the 176-byte header at 256, so at 432. The label offset is the third
  // word of a record, 8 bytes in.
  const size_t rec = 256 + 176;
  bytes[rec + 8] = 0x00, bytes[rec + 9] = 0xF0, bytes[rec + 10] = 0xFF, bytes[rec + 11] = 0xFF;  // -4096
  int16_t end = 0;
  // A bad label offset fails the whole variable: it is not delivered with an empty label.
  EXPECT_TRUE(readAll(bytes, &end).empty());
  EXPECT_EQ(end, 3);
  // The bytes are now F0 F0 FF 7F, or 0x7FFFF0F0, so the positive side of the range is covered as
  // well as the negative.
  bytes[rec + 8] = 0xF0, bytes[rec + 11] = 0x7F;  // far past the end
  EXPECT_TRUE(readAll(bytes, &end).empty());
  EXPECT_EQ(end, 3);
}

TEST_F(DataFileReaderTest, HandlesWithoutTheirTagAreRefused) {
  FileA f;
  f.vars = {{"A", 0, 1, std::nullopt, -1, 0, {}}};
  int16_t status = -7;
  SysInfoHandle* h = open(f.bytes(false), &status);
  ASSERT_NE(h, nullptr);
  SysVarInfo info{};
  // A null handle, a null address and the address of a null handle all give 1, without a crash.
  EXPECT_EQ(_SYSINFGETVAR(nullptr, &info), 1);
  EXPECT_EQ(_SYSINFCLOSE(nullptr), 1);
  SysInfoHandle* none = nullptr;
  EXPECT_EQ(_SYSINFCLOSE(&none), 1);

  // The tag sits at the very start of the handle's memory, so changing its first byte is enough to
  // make the handle unrecognised.
  char* tag = reinterpret_cast<char*>(h);
  const char saved = tag[0];
  tag[0] = 'X';
  EXPECT_EQ(_SYSINFGETVAR(h, &info), 1);
  EXPECT_EQ(_SYSINFCLOSE(&h), 1);
  EXPECT_NE(h, nullptr);  // nothing done: the caller's variable stays
  // The refused close must not have freed the block either.
  EXPECT_EQ(pt::livePlainBlocks(), 1);
  tag[0] = saved;
  // With the tag restored, the variable is still there to read: the refused calls did not move the
  // reading position.
  EXPECT_EQ(_SYSINFGETVAR(h, &info), 0);
  EXPECT_EQ(_SYSINFGETVAR(h, &info), -1);
  EXPECT_EQ(_SYSINFGETVAR(h, &info), -1);
  EXPECT_EQ(_SYSINFCLOSE(&h), 0);
  EXPECT_EQ(h, nullptr);
}
