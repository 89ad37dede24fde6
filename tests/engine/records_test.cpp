/*
 * Checks that each 32-bit parameter becomes two 16-bit words, low word first, so the fifth
 * parameter starts at p(9).
 */
#include <gtest/gtest.h>

#include "quordlg/records.h"

TEST(OpWords, ParametersSplitLowWordFirst) {
  OpWords w = OpWords::fromParams({0x00020001, int32_t(0xFFFF8000), 0, 0, 7});
  EXPECT_EQ(w.p(1), 1);
  EXPECT_EQ(w.p(2), 2);
  EXPECT_EQ(w.p(3), int16_t(0x8000));
  EXPECT_EQ(w.p(4), -1);
  EXPECT_EQ(w.pp(1), 0x00020001);
  EXPECT_EQ(w.pp(3), int32_t(0xFFFF8000));
  EXPECT_EQ(w.p(9), 7);
}
