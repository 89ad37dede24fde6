// Heaps, plain blocks, failure injection, the file layer and WIN.INI.
#include <gtest/gtest.h>

#include "platform/quorheap.h"
#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "platform/win16.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace pt = plat::testing;

// Checks the memory and file layers by calling them directly and comparing results with the
// platform's counts of live blocks, heaps and reported errors. The reset before each test clears
// those counts, any failure still waiting to be injected, and the heap names. Bad frees are
// expected to be reported and survived, so tests that should run without one end by checking that
// the error list is empty.
class PlatMemoryFiles : public ::testing::Test {
 protected:
  void SetUp() override { pt::reset(); }
};

TEST_F(PlatMemoryFiles, DestroyingAHeapFreesEveryBlockLeftInIt) {
  HEAP a = QUORHEAP_10("DlgSyntax");
  HEAP b = QUORHEAP_10("DlgMisc");
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  // This block in the second heap shows that destroying the first one leaves other heaps alone.
  void* kept = QUORHEAP_7(16, b, "-?-");
  for (int i = 0; i < 5; ++i) ASSERT_NE(QUORHEAP_7(100, a, "cmd"), nullptr);
  void* freed = QUORHEAP_7(8, a, "szSyn");
  QUORHEAP_8(freed);
  // Six blocks were made and one was freed singly, so five remain for the heap's destruction to
  // release.
  EXPECT_EQ(pt::liveBlocks("DlgSyntax"), 5);
  EXPECT_EQ(pt::liveBlocks("DlgMisc"), 1);

  QUORHEAP_11(a);
  EXPECT_FALSE(pt::heapExists("DlgSyntax"));
  EXPECT_EQ(pt::liveBlocks("DlgSyntax"), 0);
  EXPECT_EQ(pt::liveBlocks("DlgMisc"), 1);
  EXPECT_EQ(pt::liveHeaps(), 1);
  QUORHEAP_8(kept);
  EXPECT_EQ(pt::liveBlocks("DlgMisc"), 0);
  EXPECT_TRUE(pt::errors().empty());
}

TEST_F(PlatMemoryFiles, BlocksAreZeroedAndAFreeOfAStrangerIsReported) {
  HEAP h = QUORHEAP_10("DlgDict");
  auto* p = static_cast<unsigned char*>(QUORHEAP_7(32, h, "block"));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(p[i], 0);
  QUORHEAP_8(p);
  // This free and the mismatched one below each add one error, which makes the two counted at the
  // end.
  QUORHEAP_8(p);  // a second free
  // XVT_RMALLOC pairs with XVT_FREE. The wrong routine leaves the block alive, so it still has to
  // be freed properly afterwards.
  void* plain = XVT_RMALLOC(10);
  QUORHEAP_3(plain);  // freed by the wrong routine: kept and reported
  EXPECT_EQ(pt::livePlainBlocks(), 1);
  XVT_FREE(plain);
  EXPECT_EQ(pt::livePlainBlocks(), 0);
  EXPECT_EQ(pt::errors().size(), 2u);
}

// Pointers the heap never handed out, or no longer holds: each free is
// reported and changes nothing, and the blocks alive stay usable.
TEST_F(PlatMemoryFiles, FreesOfPointersTheHeapDoesNotHoldAreReported) {
  HEAP h = QUORHEAP_10("DlgMisc");
  auto* live = static_cast<char*>(QUORHEAP_7(40, h, "-?-"));
  auto* big = static_cast<char*>(QUORHEAP_7(5000, h, "-?-"));
  ASSERT_NE(live, nullptr);
  ASSERT_NE(big, nullptr);
  HEAP gone = QUORHEAP_10("DlgSyntax");
  void* ofGone = QUORHEAP_7(24, gone, "-?-");
  // The heap goes before the frees below, so its block is by then a pointer into a heap that no
  // longer exists.
  QUORHEAP_11(gone);
  char onStack[32] = {};
  std::vector<char> elsewhere(64);
  struct Case { const char* what; void* p; };
  const Case cases[] = {
      {"on the stack", onStack + 16},
      {"from another allocator", elsewhere.data() + 16},
      {"inside a block", live + 16},
      {"inside a large block", big + 64},
      {"of a destroyed heap", ofGone},
  };
  for (const Case& c : cases) {
    // The count is taken anew for each case, so a failure names the pointer that caused it and
    // does not spill into the next case.
    const size_t before = pt::errors().size();
    QUORHEAP_8(c.p);
    EXPECT_EQ(pt::errors().size(), before + 1) << c.what;
  }
  EXPECT_EQ(pt::liveBlocks("DlgMisc"), 2);
  // Writing both blocks to their full size checks that the refused frees left them usable. Their
  // proper frees then add no error, as the final total equals the number of cases.
  std::memset(live, 'x', 40);
  std::memset(big, 'y', 5000);
  QUORHEAP_8(live);
  QUORHEAP_8(big);
  EXPECT_EQ(pt::liveBlocks("DlgMisc"), 0);
  EXPECT_EQ(pt::errors().size(), std::size(cases));
}

// Blocks of every size class and large ones, freed in a scrambled order and
// handed out again: each new block is zeroed and none overlaps another.
TEST_F(PlatMemoryFiles, BlocksReusedAfterFreesAreZeroedAndApart) {
  HEAP h = QUORHEAP_10("DlgMisc");
  std::vector<std::pair<unsigned char*, size_t>> blocks;
  // Sizes run 0, 7, 14 up to 1099, 158 blocks in all. A request for 0 bytes must also return a
  // usable, non-null pointer.
  for (size_t size = 0; size <= 1100; size += 7) {
    auto* p = static_cast<unsigned char*>(QUORHEAP_7(uint16_t(size), h, "-?-"));
    ASSERT_NE(p, nullptr);
    // The block is dirtied before it is freed, so zeros found after reuse come from clearing and
    // not from memory that was still fresh.
    std::memset(p, 0xAB, size);
    blocks.push_back({p, size});
  }
  for (size_t i = 0; i < blocks.size(); i += 2) QUORHEAP_8(blocks[i].first);
  for (size_t i = 0; i < blocks.size(); i += 2) {
    auto* p = static_cast<unsigned char*>(QUORHEAP_7(uint16_t(blocks[i].second), h, "-?-"));
    ASSERT_NE(p, nullptr);
    for (size_t k = 0; k < blocks[i].second; ++k) ASSERT_EQ(p[k], 0) << "size " << blocks[i].second;
    // A pattern different from 0xAB, so a reused block that overlapped one of the odd-numbered
    // survivors would spoil the check below.
    std::memset(p, 0xCD, blocks[i].second);
    blocks[i].first = p;
  }
  for (size_t i = 1; i < blocks.size(); i += 2)
    for (size_t k = 0; k < blocks[i].second; ++k) ASSERT_EQ(blocks[i].first[k], 0xAB) << "size " << blocks[i].second;
  EXPECT_EQ(pt::liveBlocks("DlgMisc"), int(blocks.size()));
  QUORHEAP_11(h);
  EXPECT_EQ(pt::liveBlocks("DlgMisc"), 0);
  EXPECT_TRUE(pt::errors().empty());
}

TEST_F(PlatMemoryFiles, FailureInjectionCountsAcrossBothAllocators) {
  HEAP h = QUORHEAP_10("DlgMisc");
  // The count runs over QUORHEAP_2 and QUORHEAP_7 together: a is first, b second, and c fails as
  // the third. The failure happens once, so d succeeds.
  pt::failAllocation(3);
  void* a = QUORHEAP_2(10);
  void* b = QUORHEAP_7(10, h, "-?-");
  void* c = QUORHEAP_7(10, h, "-?-");  // the third
  void* d = QUORHEAP_2(10);
  EXPECT_NE(a, nullptr);
  EXPECT_NE(b, nullptr);
  EXPECT_EQ(c, nullptr);
  EXPECT_NE(d, nullptr);
  QUORHEAP_3(a);
  QUORHEAP_3(d);

  // XVT_RMALLOC has a failure counter of its own, and so does heap creation below. Both fail once
  // and then work again.
  pt::failRMalloc(1);
  EXPECT_EQ(XVT_RMALLOC(100), nullptr);
  void* e = XVT_RMALLOC(100);
  EXPECT_NE(e, nullptr);
  XVT_FREE(e);

  pt::failHeapCreation(1);
  EXPECT_EQ(QUORHEAP_10("DlgSyntax"), 0);
  EXPECT_NE(QUORHEAP_10("DlgSyntax"), 0);
}

// Many blocks at once are the blocks that as many single allocations one
// after another would make: the same places, zeroed, counted one by one
// for a failure, which ends the run there.
TEST_F(PlatMemoryFiles, ManyBlocksAtOnceAreSingleAllocationsInARow) {
  // 0 injects no failure, 1 to 5 stop the run at that block, and 6 lies just beyond it, so the
  // failure must wait for the next allocation.
  for (int nth = 0; nth <= 6; ++nth) {
    HEAP h = QUORHEAP_10("DlgMisc");
    if (nth > 0) pt::failAllocation(nth);
    std::vector<void*> one;
    // Builds the reference run. With nth at 3 the third call returns null and the vector keeps two
    // addresses.
    while (one.size() < 5) {
      void* p = QUORHEAP_7(24, h, "-?-");
      if (p == nullptr) break;
      std::memset(p, 0xAB, 24);
      one.push_back(p);
    }
    // given back last first, the same places come out again in that order
    for (size_t k = one.size(); k-- > 0;) QUORHEAP_8(one[k]);
    // Armed again so that the second run counts from its own first block, whatever the single
    // allocations used of the earlier count.
    if (nth > 0) pt::failAllocation(nth);
    std::vector<void*> many(5, nullptr);
    const int32_t made = QUORHEAP_7_MANY(24, h, 5, many.data());
    // For nth 3 the run makes two blocks, for 5 it makes four, and for 0 or 6 it makes all five.
    EXPECT_EQ(made, nth == 0 || nth > 5 ? 5 : nth - 1) << nth;
    // Dropping the slots past the count lets the next line compare addresses and their order
    // directly.
    many.resize(size_t(made));
    EXPECT_EQ(many, one) << nth;
    EXPECT_EQ(pt::liveBlocks("DlgMisc"), made);
    for (void* b : many)
      for (size_t i = 0; i < 24; ++i) ASSERT_EQ(static_cast<const unsigned char*>(b)[i], 0);
    // the count of allocations goes on from where the run left it
    if (nth == 6) {
      // The run took five of the counted allocations, so this sixth one fails.
      EXPECT_EQ(QUORHEAP_7(24, h, "-?-"), nullptr);
    }
    QUORHEAP_11(h);
  }
  EXPECT_TRUE(pt::errors().empty());
  std::vector<void*> room(3);
  // A handle that belongs to no heap makes no blocks and reports one error for the whole call, not
  // one for each block asked for.
  EXPECT_EQ(QUORHEAP_7_MANY(24, 99, 3, room.data()), 0);
  EXPECT_EQ(pt::errors().size(), 1u);
}

TEST_F(PlatMemoryFiles, HostPathsMapCaseInsensitivelyIntoTheSandbox) {
  pt::writeFile("C:\\Data\\Survey.sav", {1, 2, 3});
  // The drive root maps to the sandbox directory, and the result carries the spelling under which
  // the file was created, not the one asked for.
  EXPECT_EQ(pt::hostPath("c:\\DATA\\SURVEY.SAV"), pt::sandbox() + "/Data/Survey.sav");
  EXPECT_TRUE(pt::fileExists("C:\\data\\survey.SAV"));
  // A path that is already in host form is passed through unchanged.
  EXPECT_EQ(pt::hostPath("/tmp/x/QUORDLG.CBF"), "/tmp/x/QUORDLG.CBF");

  OFSTRUCT of;
  EXPECT_GE(OpenFile("C:\\DATA\\SURVEY.SAV", &of, OF_EXIST), 3);
  EXPECT_EQ(OpenFile("C:\\DATA\\NONE.SAV", &of, OF_EXIST), -1);
  // A successful delete returns 1. The second attempt finds no file, returns -1 and is not added
  // to the list of deleted files.
  EXPECT_EQ(OpenFile("C:\\DATA\\SURVEY.SAV", &of, OF_DELETE), 1);
  EXPECT_FALSE(pt::fileExists("C:\\DATA\\SURVEY.SAV"));
  EXPECT_EQ(OpenFile("C:\\DATA\\SURVEY.SAV", &of, OF_DELETE), -1);
  ASSERT_EQ(pt::deletedFiles().size(), 1u);
}

TEST_F(PlatMemoryFiles, ReadsStopShortAfterTheInjectedByteCount) {
  std::vector<uint8_t> bytes(100);
  // Each byte holds its own offset, so the first byte read after a seek shows where the read
  // really began.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i);
  pt::writeFile("C:\\QUORDLG.CBF", bytes);
  int32_t fd = plat_open("C:\\quordlg.cbf", false);
  ASSERT_GE(fd, 0);
  uint8_t buf[64];
  EXPECT_EQ(plat_read(fd, buf, 64), 64);
  EXPECT_EQ(plat_seek(fd, 90), 90);
  EXPECT_EQ(plat_read(fd, buf, 64), 10);  // end of file
  EXPECT_EQ(buf[0], 90);

  // The limit counts from this call, not from the 74 bytes already read. The first read takes 18,
  // the second gets the last 2, and the third fails; the seek costs nothing.
  pt::failReadAfter(20);
  EXPECT_EQ(plat_seek(fd, 0), 0);
  EXPECT_EQ(plat_read(fd, buf, 18), 18);
  EXPECT_EQ(plat_read(fd, buf, 18), 2);   // cut short
  EXPECT_EQ(plat_read(fd, buf, 1), -1);   // then failing
  EXPECT_EQ(plat_close(fd), 0);
  // A closed descriptor is refused by both close and read with -1.
  EXPECT_EQ(plat_close(fd), -1);
  EXPECT_EQ(plat_read(fd, buf, 1), -1);
  EXPECT_EQ(plat_open("C:\\MISSING.CBF", false), -1);
}

TEST_F(PlatMemoryFiles, ProfileStringsComeFromAnOrdinaryIniFile) {
  std::string path = pt::sandbox() + "/win.ini";
  {
    std::ofstream out(path);
    // A comment, a CRLF ending, spaces around the key and a line without '=' must not stop the
    // load or spoil the entries around them.
    out << "; comment\n[Intl]\r\n sDecimal = ,\nbroken line\n[QUOR]\nFakeDict=1\n";
  }
  ASSERT_TRUE(pt::loadWinIni(path, nullptr));
  char buf[8];
  // Section and key are matched without regard to case, and the result is the length copied, here
  // 1 for the comma.
  EXPECT_EQ(GetProfileString("intl", "SDECIMAL", ".", buf, sizeof buf), 1);
  EXPECT_STREQ(buf, ",");
  GetProfileString("QUOR", "FakeDict", "0", buf, sizeof buf);
  EXPECT_STREQ(buf, "1");
  GetProfileString("QUOR", "Other", "default-too-long", buf, sizeof buf);
  // Eight bytes take the seven letters and the terminator.
  EXPECT_STREQ(buf, "default");  // cut to the buffer
  std::string error;
  EXPECT_FALSE(pt::loadWinIni(pt::sandbox() + "/none.ini", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(PlatMemoryFiles, TheClockStartsAt1000AndAdvances) {
  uint32_t a = GetTickCount();
  // Reading the clock is enough to move it on, so loops that wait for time to pass can end without
  // a real delay.
  uint32_t b = GetTickCount();
  EXPECT_EQ(a, 1000u);
  EXPECT_GT(b, a);
}
