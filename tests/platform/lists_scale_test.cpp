// The position cache of string lists and the first-selection search of list
// windows, compared on random sequences of changes with the plain walks they
// stand for: the element at an index is the one reached by stepping from the
// first element, and the first selected line is the first line, read from
// the top, that is selected.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "platform/win16.h"

namespace pt = plat::testing;

namespace {

// The element at index, stepping from the first one.
SLIST_ELT walkTo(SLIST l, int32_t index) {
  if (index < 0) return 0;
  SLIST_ELT e = SLIST_FIRST(l);
  for (int32_t i = 0; e != 0 && i < index; ++i) e = SLIST_NEXT(l, e);
  return e;
}

// The first selected line, reading every line from the top.
int32_t firstSelectedByReading(WINDOW win) {
  const int32_t n = WIN_LIST_COUNT_ALL(win);
  for (int32_t i = 0; i < n; ++i)
    if (WIN_LIST_IS_SEL(win, i)) return i;
  return -1;
}

long quiet(WINDOW, EVENT*) { return 1; }

}  // namespace

// Adds at the end, at the head (sorted adds of a small text), after an
// element found by index or by walking, sorted adds, and removals anywhere,
// with lookups by index in between: each lookup must give what the walk gives.
TEST(ListsScale, ElementAtIndexMatchesTheWalkAfterRandomChanges) {
  pt::reset();
  std::mt19937 rng(20240611);
  for (int round = 0; round < 300; ++round) {
    SLIST l = SLIST_NEW();
    const int ops = 20 + int(rng() % 200);
    for (int op = 0; op < ops; ++op) {
      const int32_t count = SLIST_COUNT(l);
      const int32_t at = count > 0 ? int32_t(rng() % uint32_t(count)) : 0;
      const std::string text = std::to_string(rng() % 50);
      switch (rng() % 7) {
        case 0: SLIST_ADD(l, 0, text.c_str(), 0); break;
        case 1: SLIST_ADD(l, SLIST_ELT_AT(l, at), text.c_str(), 0); break;
        case 2: SLIST_ADD(l, walkTo(l, at), text.c_str(), 0); break;
        case 3: SLIST_ADD_SORTED(l, rng() % 4 == 0 ? "" : text.c_str(), 0); break;
        case 4: SLIST_REM(l, SLIST_ELT_AT(l, at)); break;
        case 5: SLIST_REM(l, walkTo(l, at)); break;
        case 6: SLIST_REM(l, walkTo(l, count - 1 - at)); break;
      }
      for (int q = 0; q < 2; ++q) {
        const int32_t index = int32_t(rng() % uint32_t(SLIST_COUNT(l) + 2)) - 1;  // -1 to count
        ASSERT_EQ(SLIST_ELT_AT(l, index), walkTo(l, index)) << "round " << round << " op " << op << " index " << index;
      }
    }
    for (int32_t i = -1; i <= SLIST_COUNT(l); ++i) ASSERT_EQ(SLIST_ELT_AT(l, i), walkTo(l, i)) << "round " << round;
    SLIST_DISPOSE(l);
  }
}

// A selection removed from a list of 100,000 items by index, last first and
// first first (each index moved down by the items removed before it),
// leaves exactly the other items in order.
TEST(ListsScale, RemovingEveryOtherOfAHundredThousandByIndex) {
  pt::reset();
  constexpr int32_t kItems = 100000;
  for (bool lastFirst : {true, false}) {
    SLIST l = SLIST_NEW();
    for (int32_t i = 0; i < kItems; ++i) SLIST_ADD(l, 0, std::to_string(i).c_str(), SLIST_DATA(i));
    if (lastFirst) {
      for (int32_t i = kItems - 2; i >= 0; i -= 2) SLIST_REM(l, SLIST_ELT_AT(l, i));
    } else {
      for (int32_t i = 0, removed = 0; i < kItems; i += 2, ++removed) SLIST_REM(l, SLIST_ELT_AT(l, i - removed));
    }
    ASSERT_EQ(SLIST_COUNT(l), kItems / 2);
    int32_t expected = 1;
    for (SLIST_ELT e = SLIST_FIRST(l); e != 0; e = SLIST_NEXT(l, e), expected += 2) {
      SLIST_DATA d = 0;
      SLIST_GET(l, e, &d);
      ASSERT_EQ(d, SLIST_DATA(expected)) << (lastFirst ? "last first" : "first first");
    }
    EXPECT_EQ(SLIST_ELT_AT(l, kItems / 2 - 1), walkTo(l, kItems / 2 - 1));
    SLIST_DISPOSE(l);
  }
}

// Lines added and deleted anywhere, selected and deselected one by one or all
// at once, the window cleared, through the toolkit and through the native
// messages: the first selected line and its text are always those that
// reading from the top finds.
TEST(ListsScale, FirstSelectedLineMatchesReadingFromTheTop) {
  pt::reset();
  pt::dialogTemplate(300, {{810, CtlClass::ListBox, "", LBS_EXTENDEDSEL}, {820, CtlClass::ListBox, ""}});
  const WINDOW dlg = CREATE_RES_DIALOG(WD_MODELESS, 300, -1, quiet, 0);
  std::mt19937 rng(77);
  for (WINDOW win : {GET_CTL_WINDOW(dlg, 810), GET_CTL_WINDOW(dlg, 820)}) {
    ASSERT_NE(win, 0);
    const HWND native = HWND(GET_VALUE(win, ATTR_NATIVE_WINDOW));
    for (int round = 0; round < 300; ++round) {
      WIN_LIST_CLEAR(win);
      const int ops = 20 + int(rng() % 150);
      for (int op = 0; op < ops; ++op) {
        const int32_t n = WIN_LIST_COUNT_ALL(win);
        const int32_t at = n > 0 ? int32_t(rng() % uint32_t(n)) : 0;
        const std::string text = "L" + std::to_string(rng() % 1000);
        switch (rng() % 10) {
          case 0: WIN_LIST_ADD(win, -1, text.c_str()); break;
          case 1: WIN_LIST_ADD(win, at, text.c_str()); break;
          case 2: WIN_LIST_DELETE(win, at); break;
          case 3: SendMessage(native, LB_DELETESTRING, WPARAM(at), 0); break;
          case 4:
          case 5: WIN_LIST_SET_SEL(win, at, 1); break;
          case 6: WIN_LIST_SET_SEL(win, at, 0); break;
          case 7: WIN_LIST_SET_SEL(win, -1, rng() % 2 ? 1 : 0); break;
          case 8: SendMessage(native, LB_INSERTSTRING, WPARAM(at), LPARAM(text.c_str())); break;
          case 9:
            if (rng() % 8 == 0) WIN_LIST_CLEAR(win);
            else WIN_LIST_DELETE(win, firstSelectedByReading(win));
            break;
        }
        const int32_t expected = firstSelectedByReading(win);
        ASSERT_EQ(WIN_LIST_GET_SEL_INDEX(win), expected) << "round " << round << " op " << op;
        char buf[32] = {};
        char* got = WIN_LIST_GET_FIRST_SEL(win, buf, int32_t(sizeof buf));
        if (expected < 0) {
          ASSERT_EQ(got, nullptr);
        } else {
          char want[32] = {};
          WIN_LIST_GET_ELT(win, expected, want, int32_t(sizeof want));
          ASSERT_NE(got, nullptr);
          ASSERT_STREQ(got, want);
        }
      }
    }
  }
  CLOSE_WINDOW(dlg);
}

// Texts of every length added after any element and at the end, or (in a
// list kept sorted) in sorted order, and removed anywhere, so that places and
// their text room are reused: the list always reads as a plain vector of
// strings changed the same way, element data included.
TEST(ListsScale, TextsAndDataMatchAPlainVectorAfterRandomChanges) {
  pt::reset();
  std::mt19937 rng(9001);
  for (int round = 0; round < 200; ++round) {
    SLIST l = SLIST_NEW();
    std::vector<std::pair<std::string, SLIST_DATA>> model;
    const bool sorted = round % 2 == 1;
    const int ops = 50 + int(rng() % 300);
    for (int op = 0; op < ops; ++op) {
      const std::string text(size_t(rng() % 40), char('a' + rng() % 26));
      const SLIST_DATA data = rng();
      const size_t n = model.size();
      const size_t at = n > 0 ? rng() % n : 0;
      uint32_t what = rng() % 5;
      if (sorted && what < 2) what = 2;
      if (!sorted && what == 2) what = 0;
      switch (what) {
        case 0:
          SLIST_ADD(l, 0, text.c_str(), data);
          model.emplace_back(text, data);
          break;
        case 1:
          if (n == 0) break;
          SLIST_ADD(l, SLIST_ELT_AT(l, int32_t(at)), text.c_str(), data);
          model.insert(model.begin() + long(at) + 1, {text, data});
          break;
        case 2: {
          SLIST_ADD_SORTED(l, text.c_str(), data);
          // after every item whose text is not greater
          size_t pos = 0;
          for (size_t i = 0; i < model.size(); ++i)
            if (model[i].first <= text) pos = i + 1;
          model.insert(model.begin() + long(pos), {text, data});
          break;
        }
        case 3:
        case 4:
          if (n == 0) break;
          SLIST_REM(l, SLIST_ELT_AT(l, int32_t(at)));
          model.erase(model.begin() + long(at));
          break;
      }
    }
    std::vector<std::pair<std::string, SLIST_DATA>> read;
    for (SLIST_ELT e = SLIST_FIRST(l); e != 0; e = SLIST_NEXT(l, e)) {
      SLIST_DATA d = 0;
      const char* t = SLIST_GET(l, e, &d);
      read.emplace_back(t, d);
    }
    ASSERT_EQ(read, model) << "round " << round;
    ASSERT_EQ(SLIST_COUNT(l), int32_t(model.size()));
    SLIST_DISPOSE(l);
  }
}
