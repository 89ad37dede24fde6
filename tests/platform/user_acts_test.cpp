// The user's select act on list windows: each click is one event, the first
// click selects its line alone and every further click adds one line.  The
// act is compared on random clicks with the plain rule it stands for (before
// each event the selection is cleared and every line clicked so far selected
// again), and it stays a step per click on a list at the dictionary's scale.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/quorxvtw.h"
#include "platform/testing/user.h"
#include "platform/testing/world.h"
#include "platform/win16.h"

namespace pt = plat::testing;

namespace {

constexpr int32_t kList = 810;

// What the dialog saw at each event of its list: the number of selected
// lines and the first of them.
std::vector<std::pair<int32_t, int32_t>>* seen = nullptr;

long record(WINDOW dialog, EVENT* ev) {
  if (ev->type == E_CONTROL && ev->ctl.id == kList && seen != nullptr) {
    const WINDOW list = GET_CTL_WINDOW(dialog, kList);
    seen->emplace_back(WIN_LIST_COUNT_SEL(list), WIN_LIST_GET_SEL_INDEX(list));
  }
  return 1;
}

WINDOW listDialog(int32_t resource, uint32_t style, int32_t lines) {
  pt::dialogTemplate(resource, {{kList, CtlClass::ListBox, "", style}});
  const WINDOW d = CREATE_RES_DIALOG(WD_MODELESS, resource, -1, record, 0);
  const WINDOW list = GET_CTL_WINDOW(d, kList);
  for (int32_t i = 0; i < lines; ++i) WIN_LIST_ADD(list, -1, std::to_string(i).c_str());
  return d;
}

// The plain rule: every click reselects all lines clicked so far.
void selectByReselecting(WINDOW dialog, const std::vector<int32_t>& lines) {
  std::vector<int32_t> clicked;
  for (int32_t line : lines) {
    clicked.push_back(line);
    pt::selectLines(dialog, kList, clicked);
  }
}

std::vector<int32_t> selection(WINDOW dialog) { return pt::listSelection(GET_CTL_WINDOW(dialog, kList)); }

}  // namespace

TEST(UserActs, SelectMatchesReselectingEveryClickedLine) {
  pt::reset();
  std::mt19937 rng(8117);
  for (uint32_t style : {uint32_t(0), uint32_t(LBS_EXTENDEDSEL), uint32_t(LBS_MULTIPLESEL)}) {
    for (int round = 0; round < 40; ++round) {
      SCOPED_TRACE(std::to_string(style) + " round " + std::to_string(round));
      const int32_t lines = 1 + int32_t(rng() % 60);
      std::vector<int32_t> clicks(1 + rng() % 30);
      for (int32_t& c : clicks) c = int32_t(rng() % uint32_t(lines));
      const WINDOW act = listDialog(1000 + round * 2, style, lines);
      const WINDOW plain = listDialog(1001 + round * 2, style, lines);
      // an earlier selection does not survive the first click
      WIN_LIST_SET_SEL(GET_CTL_WINDOW(act, kList), int32_t(rng() % uint32_t(lines)), 1);
      WIN_LIST_SET_SEL(GET_CTL_WINDOW(plain, kList), int32_t(rng() % uint32_t(lines)), 1);

      std::vector<std::pair<int32_t, int32_t>> byAct, byPlain;
      seen = &byAct;
      plat::user::select(act, kList, clicks);
      seen = &byPlain;
      selectByReselecting(plain, clicks);
      seen = nullptr;
      EXPECT_EQ(byAct, byPlain);
      EXPECT_EQ(selection(act), selection(plain));
      CLOSE_WINDOW(act);
      CLOSE_WINDOW(plain);
    }
  }
}

TEST(UserActs, SelectingEveryLineOfAHundredThousandIsOneStepAClick) {
  pt::reset();
  constexpr int32_t kLines = 100000;
  const WINDOW d = listDialog(900, LBS_EXTENDEDSEL, kLines);
  std::vector<int32_t> all(kLines);
  for (int32_t i = 0; i < kLines; ++i) all[size_t(i)] = kLines - 1 - i;
  std::vector<std::pair<int32_t, int32_t>> events;
  seen = &events;
  plat::user::select(d, kList, all);
  seen = nullptr;
  ASSERT_EQ(events.size(), size_t(kLines));
  EXPECT_EQ(events.front(), std::make_pair(1, kLines - 1));
  EXPECT_EQ(events.back(), std::make_pair(kLines, 0));
  EXPECT_EQ(WIN_LIST_COUNT_SEL(GET_CTL_WINDOW(d, kList)), kLines);
}
