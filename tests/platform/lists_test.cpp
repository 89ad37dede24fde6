// String lists and list windows.
#include <gtest/gtest.h>

#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "platform/win16.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace pt = plat::testing;

namespace {
// Collects the texts from first to last by stepping through the elements, so it checks the links
// between them and not the lookup by index.
std::vector<std::string> texts(SLIST l) {
  std::vector<std::string> out;
  for (SLIST_ELT e = SLIST_FIRST(l); e; e = SLIST_NEXT(l, e)) out.push_back(SLIST_GET(l, e, nullptr));
  return out;
}
long quiet(WINDOW, EVENT*) { return 1; }
}  // namespace

// Each test starts from a reset world with one modeless dialog holding a single-selection list, an
// extended-selection list and a combo box, all empty.
class PlatLists : public ::testing::Test {
 protected:
  void SetUp() override {
    pt::reset();
    pt::dialogTemplate(300, {{810, CtlClass::ListBox, ""},
                             {820, CtlClass::ListBox, "", LBS_EXTENDEDSEL},
                             {830, CtlClass::ComboBox, ""}});
    dlg = CREATE_RES_DIALOG(WD_MODELESS, 300, -1, quiet, 0);
    single = GET_CTL_WINDOW(dlg, 810);
    multi = GET_CTL_WINDOW(dlg, 820);
    combo = GET_CTL_WINDOW(dlg, 830);
  }
  WINDOW dlg = 0, single = 0, multi = 0, combo = 0;
};

TEST_F(PlatLists, AddAppendsOrInsertsAfterAnElement) {
  SLIST l = SLIST_NEW();
  SLIST_ELT a = SLIST_ADD(l, 0, "a", 1);
  SLIST_ADD(l, 0, "c", 3);
  SLIST_ELT b = SLIST_ADD(l, a, "b", 2);
  SLIST_ADD(l, b, "b2", 4);
  EXPECT_EQ(texts(l), (std::vector<std::string>{"a", "b", "b2", "c"}));
  // A handle stays with its element while the index follows the position: b is at 1 here and at 0
  // once "a" is removed. Index 4 equals the count, so it names nothing.
  EXPECT_EQ(SLIST_ELT_AT(l, 1), b);
  EXPECT_EQ(SLIST_ELT_AT(l, 4), 0);
  *SLIST_DATA_OF(l, b) = 0;
  // Starts at 99 so that reading 0 proves SLIST_GET wrote the data, and not that the variable was
  // left alone.
  SLIST_DATA data = 99;
  SLIST_GET(l, b, &data);
  EXPECT_EQ(data, 0u);
  SLIST_REM(l, a);
  EXPECT_EQ(SLIST_COUNT(l), 3);
  EXPECT_EQ(SLIST_ELT_AT(l, 0), b);

  SLIST other = SLIST_NEW();
  EXPECT_EQ(SLIST_ADD(other, b, "x", 0), 0);  // an element of another list
  SLIST_DISPOSE(l);
  EXPECT_FALSE(SLIST_VALID(l));
  EXPECT_EQ(SLIST_COUNT(l), 0);
  SLIST_DISPOSE(other);
  // Both lists must be disposed before this count; a list left alive by any call above would show
  // up here.
  EXPECT_EQ(pt::liveSlists(), 0);
}

// A removed element's handle names nothing, even once its place holds a new
// element; texts and data slots stay where they are while the list grows.
TEST_F(PlatLists, HandlesOfRemovedElementsFailAndTextsStayPut) {
  SLIST l = SLIST_NEW();
  SLIST_ELT a = SLIST_ADD(l, 0, "a", 1);
  SLIST_ELT b = SLIST_ADD(l, 0, "b", 2);
  char* text = SLIST_GET(l, b, nullptr);
  SLIST_DATA* slot = SLIST_DATA_OF(l, b);
  SLIST_REM(l, a);
  SLIST_ELT c = SLIST_ADD(l, 0, "c", 3);  // takes the removed element's place
  // The place is reused but the handle is not, so a stale handle can be told from the new element.
  // The calls below each refuse the old one.
  EXPECT_NE(c, a);
  EXPECT_EQ(SLIST_GET(l, a, nullptr), nullptr);
  EXPECT_EQ(SLIST_NEXT(l, a), 0);
  EXPECT_EQ(SLIST_DATA_OF(l, a), nullptr);
  EXPECT_EQ(SLIST_ADD(l, a, "x", 0), 0);
  // Removing by the stale handle must do nothing. If it went by place alone, it would take out
  // "c".
  SLIST_REM(l, a);
  EXPECT_EQ(texts(l), (std::vector<std::string>{"b", "c"}));
  // Enough adds to make the list grow many times over; text and slot were taken before, so they
  // would dangle if growing moved the elements.
  for (int i = 0; i < 20000; ++i) SLIST_ADD(l, 0, "more", 0);
  EXPECT_STREQ(text, "b");
  EXPECT_EQ(*slot, 2u);
  EXPECT_EQ(SLIST_GET(l, b, nullptr), text);

  // the handles of one list name nothing in another of the same shape
  SLIST m = SLIST_NEW();
  // The first list holds b, c and 20000 more, so 20002 elements give this one the same count and a
  // handle could match by position alone.
  for (int i = 0; i < 20002; ++i) SLIST_ADD(m, 0, "other", 0);
  int named = 0;
  for (SLIST_ELT e = SLIST_FIRST(l); e; e = SLIST_NEXT(l, e)) named += SLIST_GET(m, e, nullptr) != nullptr ? 1 : 0;
  EXPECT_EQ(named, 0);
  SLIST_DISPOSE(l);
  SLIST_DISPOSE(m);
  EXPECT_EQ(SLIST_GET(l, b, nullptr), nullptr);
}

TEST_F(PlatLists, SortedAddGoesAfterEqualTextsInByteOrder) {
  SLIST l = SLIST_NEW();
  SLIST_ADD_SORTED(l, "beta", 1);
  SLIST_ADD_SORTED(l, "Alpha", 2);
  SLIST_ADD_SORTED(l, "beta", 3);
  SLIST_ADD_SORTED(l, "!!!!!!!!", 4);
  SLIST_ADD_SORTED(l, "alpha", 5);
  // Byte order puts '!' (0x21) before 'A' (0x41) and capitals before 'a' (0x61). The data values 1
  // and 3 below show that the two "beta" items kept the order they were added in.
  EXPECT_EQ(texts(l), (std::vector<std::string>{"!!!!!!!!", "Alpha", "alpha", "beta", "beta"}));
  EXPECT_EQ(*SLIST_DATA_OF(l, SLIST_ELT_AT(l, 3)), 1u);
  EXPECT_EQ(*SLIST_DATA_OF(l, SLIST_ELT_AT(l, 4)), 3u);
  SLIST_REM(l, SLIST_FIRST(l));
  // '0' (0x30) sorts before 'A', so with the old head gone the new item must become the first
  // element.
  SLIST_ADD_SORTED(l, "0", 6);
  EXPECT_EQ(texts(l).front(), "0");
  SLIST_DISPOSE(l);
}

TEST_F(PlatLists, ListsOfAHundredThousandItemsStayFast) {
  auto start = std::chrono::steady_clock::now();
  SLIST l = SLIST_NEW();
  char name[16];
  for (int i = 0; i < 100000; ++i) {
    // 7919 shares no factor with 100000, so the products modulo 100000 give each number once, in
    // scattered order: 0, 7919, 15838 and so on. The largest product, 99999 * 7919 = 791892081,
    // still fits an int.
    std::snprintf(name, sizeof name, "v%05d", (i * 7919) % 100000);
    SLIST_ADD_SORTED(l, name, SLIST_DATA(i));
  }
  int n = 0;
  for (SLIST_ELT e = SLIST_FIRST(l); e; e = SLIST_NEXT(l, e)) ++n;
  EXPECT_EQ(n, 100000);
  // The zero padding makes byte order equal number order, so the last index must hold the highest
  // number.
  EXPECT_STREQ(SLIST_GET(l, SLIST_ELT_AT(l, 99999), nullptr), "v99999");
  ASSERT_TRUE(WIN_LIST_ADD_SLIST(multi, -1, l));
  for (int i = 0; i < 100000; i += 2) WIN_LIST_SET_SEL(multi, i, 1);
  // Goes from the bottom up so that a deletion does not shift the lines still to be deleted. These
  // are exactly the even lines selected above, which leaves 50000 lines and no selection.
  for (int i = 99998; i >= 0; i -= 2) WIN_LIST_DELETE(multi, i);  // scattered deletes
  EXPECT_EQ(WIN_LIST_COUNT_ALL(multi), 50000);
  EXPECT_EQ(WIN_LIST_COUNT_SEL(multi), 0);
  SLIST_DISPOSE(l);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The time covers the sorted adds, the walk, the copy into the window, the selecting and the
  // deleting. The limit is wide for linear work, but a full walk for each of the 100000 items
  // would strain it.
  EXPECT_LT(seconds, 5.0);
}

TEST_F(PlatLists, SingleAndMultipleSelection) {
  for (const char* t : {"a", "b", "c", "d"}) {
    WIN_LIST_ADD(single, -1, t);
    WIN_LIST_ADD(multi, -1, t);
  }
  WIN_LIST_SET_SEL(single, 1, 1);
  WIN_LIST_SET_SEL(single, 2, 1);
  EXPECT_EQ(pt::listSelection(single), std::vector<int32_t>{2});
  WIN_LIST_ADD(single, 0, "first");  // the selection moves with its line
  EXPECT_EQ(WIN_LIST_GET_SEL_INDEX(single), 3);
  // Deleting the selected line leaves no selection; it does not pass to a neighbour.
  WIN_LIST_DELETE(single, 3);
  EXPECT_EQ(WIN_LIST_GET_SEL_INDEX(single), -1);

  WIN_LIST_SET_SEL(multi, -1, 1);
  WIN_LIST_SET_SEL(multi, 0, 0);
  EXPECT_EQ(WIN_LIST_COUNT_SEL(multi), 3);
  SLIST sel = WIN_LIST_GET_SEL(multi);
  EXPECT_EQ(texts(sel), (std::vector<std::string>{"b", "c", "d"}));
  EXPECT_EQ(*SLIST_DATA_OF(sel, SLIST_FIRST(sel)), 1u);
  SLIST_DISPOSE(sel);
  // Two bytes hold just one character and its NUL, enough for "b".
  char buf[2];
  EXPECT_STREQ(WIN_LIST_GET_FIRST_SEL(multi, buf, sizeof buf), "b");
  EXPECT_EQ(WIN_LIST_GET_ELT(multi, 9, buf, sizeof buf), 0);
  SendMessage(multi, LB_SETSEL, 0, -1);  // deselect every line
  EXPECT_EQ(WIN_LIST_COUNT_SEL(multi), 0);
}

TEST_F(PlatLists, AListWithACapacityRefusesFurtherLines) {
  pt::listCapacity(single, 2);
  EXPECT_TRUE(WIN_LIST_ADD(single, -1, "a"));
  EXPECT_TRUE(WIN_LIST_ADD(single, -1, "b"));
  EXPECT_FALSE(WIN_LIST_ADD(single, -1, "c"));
  // The limit holds for the native message as well as for the toolkit calls, but the message
  // reports it as LB_ERRSPACE where they return false.
  EXPECT_EQ(SendMessage(single, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("d")), LB_ERRSPACE);
  EXPECT_EQ(pt::listLines(single), (std::vector<std::string>{"a", "b"}));
  SLIST l = SLIST_NEW();
  SLIST_ADD(l, 0, "x", 0);
  EXPECT_FALSE(WIN_LIST_ADD_SLIST(single, -1, l));
  SLIST_DISPOSE(l);
}

TEST_F(PlatLists, SuspendNestsAndTopIndexAndCaretFollowMessages) {
  WIN_LIST_SUSPEND(multi);
  WIN_LIST_SUSPEND(multi);
  // Suspends are counted, so the first resume only brings the depth from 2 to 1 and the second one
  // ends the suspension.
  WIN_LIST_RESUME(multi);
  EXPECT_EQ(pt::listSuspendDepth(multi), 1);
  WIN_LIST_RESUME(multi);
  EXPECT_EQ(pt::listSuspendDepth(multi), 0);
  for (int i = 0; i < 10; ++i) WIN_LIST_ADD(multi, -1, "x");
  SendMessage(multi, LB_SETTOPINDEX, 4, 0);
  SendMessage(multi, LB_SETCARETINDEX, 7, 0);
  EXPECT_EQ(SendMessage(multi, LB_GETTOPINDEX, 0, 0), 4);
  EXPECT_EQ(pt::listCaret(multi), 7);
  // Ten lines have the indexes 0 to 9, so 10 is the first one refused.
  EXPECT_EQ(SendMessage(multi, LB_SETCARETINDEX, 10, 0), LB_ERR);
}

TEST_F(PlatLists, ComboBoxMessages) {
  // Position -1 appends, and the result is the index the line got. Position 9 is past the end and
  // is refused, so the count stays at 3.
  EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("one")), 0);
  EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("three")), 1);
  EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("two")), 1);
  EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("far")), CB_ERR);
  EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 3);
  // Adding lines selects none of them, so there is no current line until CB_SETCURSEL sets one.
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 5, 0), CB_ERR);
  EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 1, 0), 3);
  char buf[8];
  // The result is the length without the NUL, the same 3 that CB_GETLBTEXTLEN gives, so a buffer
  // needs one byte more.
  EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buf)), 3);
  EXPECT_STREQ(buf, "two");
  // A deletion returns the number of lines left, not the index of the deleted one.
  EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 0, 0), 2);
  EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 7, 0), CB_ERR);
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
}

// A window filled in one batch and cut in one batch ends as the same lines,
// selection, current line and caret as lines added and deleted one by one
// (on random windows of either kind, some chunks emptied whole), and the
// selection history names each line whose selection changed until it
// cannot tell (many changes, lines added or removed).
TEST_F(PlatLists, BatchesOfLinesEqualLineByLineChanges) {
  std::mt19937 rng(5);
  // Gathers what can be observed of a window into one tuple, so that one comparison covers lines,
  // selection, caret and top line together.
  auto state = [](WINDOW w) {
    return std::make_tuple(pt::listLines(w), pt::listSelection(w), WIN_LIST_GET_SEL_INDEX(w), WIN_LIST_COUNT_SEL(w),
                           SendMessage(w, LB_GETCARETINDEX, 0, 0), SendMessage(w, LB_GETTOPINDEX, 0, 0));
  };
  pt::dialogTemplate(301, {{811, CtlClass::ListBox, ""}, {821, CtlClass::ListBox, "", LBS_EXTENDEDSEL}});
  const WINDOW other = CREATE_RES_DIALOG(WD_MODELESS, 301, -1, quiet, 0);
  for (int round = 0; round < 30; ++round) {
    const bool extended = round % 2 == 1;
    const WINDOW one = extended ? multi : single, batch = GET_CTL_WINDOW(other, extended ? 821 : 811);
    WIN_LIST_CLEAR(one);
    WIN_LIST_CLEAR(batch);
    const int n = int(rng() % 700);
    // The packed form is the texts one after another, each ended by its NUL, with the count passed
    // apart: "line0\0line1\0" for n = 2. An n of 0 is possible and must add nothing.
    std::string packed;
    for (int i = 0; i < n; ++i) {
      const std::string t = "line" + std::to_string(i);
      WIN_LIST_ADD(one, -1, t.c_str());
      packed += t;
      packed.push_back('\0');
    }
    EXPECT_EQ(WIN_LIST_ADD_PACKED(batch, -1, packed.data(), n), n);
    // Both windows get the same line numbers in the same order. Repeats are likely, and in the
    // single-selection windows each call replaces the one before.
    for (int k = 0; k < n / 4; ++k) {
      const int32_t line = int32_t(rng() % uint32_t(n));
      WIN_LIST_SET_SEL(one, line, 1);
      WIN_LIST_SET_SEL(batch, line, 1);
    }
    if (n > 0) {
      SendMessage(one, LB_SETCARETINDEX, WPARAM(n - 1), 0);
      SendMessage(batch, LB_SETCARETINDEX, WPARAM(n - 1), 0);
      SendMessage(one, LB_SETTOPINDEX, WPARAM(n / 2), 0);
      SendMessage(batch, LB_SETTOPINDEX, WPARAM(n / 2), 0);
    }
    ASSERT_EQ(state(one), state(batch)) << "round " << round;
    std::vector<int32_t> gone;
    // Besides about a third of the lines at random, a run of up to 300 neighbouring lines goes,
    // cut short at the end of the window. The run is what empties whole chunks.
    const int32_t from = n > 0 ? int32_t(rng() % uint32_t(n)) : 0;
    for (int32_t i = 0; i < n; ++i)
      if (rng() % 3 == 0 || (i >= from && i < from + 300)) gone.push_back(i);
    // One by one the lines must go last first, as each deletion moves down the lines after it. The
    // batch call takes the same numbers in ascending order, all counted before any deletion.
    for (size_t k = gone.size(); k-- > 0;) WIN_LIST_DELETE(one, gone[k]);
    EXPECT_EQ(WIN_LIST_DELETE_LINES(batch, gone.data(), int32_t(gone.size())), int32_t(gone.size()));
    ASSERT_EQ(state(one), state(batch)) << "round " << round;
  }
  // Line numbers that do not ascend are refused as a whole: the result is 0.
  const int32_t bad[] = {2, 1};
  EXPECT_EQ(WIN_LIST_DELETE_LINES(multi, bad, 2), 0);

  WIN_LIST_CLEAR(multi);
  for (const char* t : {"a", "b", "c", "d"}) WIN_LIST_ADD(multi, -1, t);
  // The stamp marks how far the caller has read the history. A call also brings it up to date,
  // even when it answers -1, so the next call reports only the changes made since.
  uint32_t stamp = 0;
  int32_t lines[8];
  EXPECT_EQ(WIN_LIST_SEL_CHANGES(multi, &stamp, lines, 8), -1);  // lines were added
  WIN_LIST_SET_SEL(multi, 2, 1);
  WIN_LIST_SET_SEL(multi, 0, 1);
  WIN_LIST_SET_SEL(multi, 0, 1);  // no change
  WIN_LIST_SET_SEL(multi, 2, 0);
  EXPECT_EQ(WIN_LIST_SEL_CHANGES(multi, &stamp, lines, 8), 3);
  EXPECT_EQ(std::vector<int32_t>(lines, lines + 3), (std::vector<int32_t>{2, 0, 2}));
  EXPECT_EQ(WIN_LIST_SEL_CHANGES(multi, &stamp, lines, 8), 0);
  for (int32_t k = 0; k < 3; ++k) WIN_LIST_SET_SEL(multi, k, 1 - WIN_LIST_IS_SEL(multi, k));
  EXPECT_EQ(WIN_LIST_SEL_CHANGES(multi, &stamp, lines, 2), -1);  // more than the room
  WIN_LIST_SET_SEL(multi, -1, 0);
  EXPECT_EQ(WIN_LIST_SEL_CHANGES(multi, &stamp, lines, 8), -1);  // every line at once
  WIN_LIST_DELETE(multi, 0);
  EXPECT_EQ(WIN_LIST_SEL_CHANGES(multi, &stamp, lines, 8), -1);  // a line removed
}

// Reading the selected lines in batches from any line on gives what the
// selection list holds from that line on, through clicks, whole-list
// selections, lines added before and among the selected ones and lines
// deleted one at a time or in a batch, on windows of either kind.
TEST_F(PlatLists, SelectedLinesReadInBatchesEqualTheSelectionList) {
  std::mt19937 rng(11);
  // The reference answer: the line numbers held as data in the selection list, without those
  // before the starting line.
  auto fromList = [](WINDOW w, int32_t from) {
    std::vector<int32_t> out;
    const SLIST sel = WIN_LIST_GET_SEL(w);
    for (SLIST_ELT e = SLIST_FIRST(sel); e; e = SLIST_NEXT(sel, e)) {
      SLIST_DATA d = 0;
      SLIST_GET(sel, e, &d);
      if (int32_t(d) >= from) out.push_back(int32_t(d));
    }
    SLIST_DISPOSE(sel);
    return out;
  };
  auto inBatches = [](WINDOW w, int32_t from, int32_t room) {
    std::vector<int32_t> out;
    std::vector<int32_t> batch(static_cast<size_t>(room));
    for (int32_t got; (got = WIN_LIST_GET_SEL_LINES(w, from, batch.data(), room)) > 0; from = out.back() + 1) {
      EXPECT_LE(got, room);
      out.insert(out.end(), batch.begin(), batch.begin() + got);
      // Without this stop, a reader that gave the same lines again would keep the loop going
      // forever instead of failing the comparison.
      if (out.size() > size_t(WIN_LIST_COUNT_ALL(w))) break;  // lines given twice
    }
    return out;
  };
  for (const WINDOW win : {single, multi}) {
    WIN_LIST_CLEAR(win);
    for (int i = 0; i < 300; ++i) WIN_LIST_ADD(win, -1, "x");
    for (int step = 0; step < 600; ++step) {
      SCOPED_TRACE(step);
      const int32_t n = WIN_LIST_COUNT_ALL(win);
      const int32_t line = n > 0 ? int32_t(rng() % uint32_t(n)) : 0;
      switch (rng() % 10) {
        case 0: WIN_LIST_SET_SEL(win, -1, rng() % 2); break;
        case 1: WIN_LIST_ADD(win, line, "new"); break;
        case 2: WIN_LIST_DELETE(win, line); break;
        case 3: {
          std::vector<int32_t> gone;
          // Walking upwards from the chosen line keeps the numbers ascending, as
          // WIN_LIST_DELETE_LINES needs, and at most 40 go at once.
          for (int32_t i = line; i < n && gone.size() < 40; ++i)
            if (rng() % 2 == 0) gone.push_back(i);
          if (!gone.empty()) WIN_LIST_DELETE_LINES(win, gone.data(), int32_t(gone.size()));
          break;
        }
        default: WIN_LIST_SET_SEL(win, line, rng() % 3 != 0); break;
      }
      // Starts at 0 a quarter of the time, otherwise anywhere from -1 to n, so starts before the
      // first line and past the last are tried too. n was counted before this step's change.
      const int32_t from = rng() % 4 == 0 ? 0 : int32_t(rng() % uint32_t(n + 2)) - 1;
      const int32_t room = 1 + int32_t(rng() % 70);
      ASSERT_EQ(inBatches(win, from, room), fromList(win, from));
    }
  }
  int32_t lines[4];
  // No room, no buffer and no window each give 0 lines.
  EXPECT_EQ(WIN_LIST_GET_SEL_LINES(multi, 0, lines, 0), 0);
  EXPECT_EQ(WIN_LIST_GET_SEL_LINES(multi, 0, nullptr, 4), 0);
  EXPECT_EQ(WIN_LIST_GET_SEL_LINES(0, 0, lines, 4), 0);
}

// Lines short enough to sit in place and longer ones in blocks of their
// own keep their texts through inserts (which split and move chunks),
// deletions one by one and in batches, and every way of reading them.
TEST_F(PlatLists, LinesOfEveryLengthKeepTheirTexts) {
  std::mt19937 rng(11);
  std::vector<std::string> model;
  auto text = [&](size_t length) {
    std::string t;
    for (size_t i = 0; i < length; ++i) t.push_back(char('a' + rng() % 26));
    return t;
  };
  // The lines are read as a whole and then, for every seventh, through the toolkit and the native
  // messages. LB_GETTEXT is not told the buffer's size, so the 64 bytes must exceed the longest
  // line checked, 40 characters and a NUL.
  auto check = [&](const char* when) {
    ASSERT_EQ(pt::listLines(multi), model) << when;
    char buffer[64];
    for (size_t i = 0; i < model.size(); i += 7) {
      ASSERT_EQ(WIN_LIST_GET_ELT(multi, int32_t(i), buffer, sizeof buffer), 1);
      EXPECT_EQ(std::string(buffer), model[i]) << when << " line " << i;
      EXPECT_EQ(SendMessage(multi, LB_GETTEXTLEN, WPARAM(i), 0), LRESULT(model[i].size()));
      EXPECT_EQ(SendMessage(multi, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buffer)), LRESULT(model[i].size()));
      EXPECT_EQ(std::string(buffer), model[i]);
    }
  };
  // every length around the room in place, appended and then inserted anywhere
  for (size_t length = 0; length <= 40; ++length) {
    model.push_back(text(length));
    WIN_LIST_ADD(multi, -1, model.back().c_str());
  }
  for (int k = 0; k < 1500; ++k) {
    // The position can equal the number of lines, in which case the new line goes after the last
    // one.
    const size_t at = rng() % (model.size() + 1);
    model.insert(model.begin() + long(at), text(rng() % 30));
    WIN_LIST_ADD(multi, int32_t(at), model[at].c_str());
  }
  check("after the inserts");
  for (int k = 0; k < 300; ++k) {
    const size_t at = rng() % model.size();
    model.erase(model.begin() + long(at));
    WIN_LIST_DELETE(multi, int32_t(at));
  }
  check("after single deletions");
  std::vector<int32_t> gone;
  for (int32_t i = 0; i < int32_t(model.size()); ++i)
    if (rng() % 3 == 0) gone.push_back(i);
  // The model is cut last first so that the numbers in gone stay right; the window takes them all
  // in one call.
  for (size_t k = gone.size(); k-- > 0;) model.erase(model.begin() + gone[k]);
  EXPECT_EQ(WIN_LIST_DELETE_LINES(multi, gone.data(), int32_t(gone.size())), int32_t(gone.size()));
  check("after a batch deletion");
  // a long line cut to the caller's room
  const std::string longLine(100, 'x');
  // This line is not put into the model, so check can't be used after it; its 100 characters would
  // not fit that buffer either.
  WIN_LIST_ADD(multi, 0, longLine.c_str());
  char small[8];
  ASSERT_EQ(WIN_LIST_GET_ELT(multi, 0, small, sizeof small), 1);
  // Eight bytes hold seven characters and the NUL, and the cut read still reports success.
  EXPECT_EQ(std::string(small), std::string(7, 'x'));
}
