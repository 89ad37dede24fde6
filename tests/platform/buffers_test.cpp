// Routines that copy a text into a caller's buffer of a given size: none
// writes past the size, each ends the text inside it, and a size of 0 leaves
// the buffer alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "platform/win16.h"

namespace pt = plat::testing;

namespace {

const std::string kText = "ABCDEFGH";  // every source below holds this text

long ignore(WINDOW, EVENT*) { return 1; }

}  // namespace

TEST(PlatBuffers, NoCopyWritesPastTheSizeItIsGiven) {
  pt::reset();
  pt::resourceString(900, kText);
  pt::winIni("QUOR", "Key", kText);
  pt::directories(kText, kText, kText);
  pt::builtInText(7, kText);
  QUORIPC_40(100, 5, kText.c_str());
  pt::dialogTemplate(700, {{100, CtlClass::Edit, kText}, {101, CtlClass::ListBox, ""}});
  const WINDOW dlg = CREATE_RES_DIALOG(WD_MODELESS, 700, -1, ignore, 0);
  ASSERT_NE(dlg, 0);
  const WINDOW edit = GET_CTL_WINDOW(dlg, 100), list = GET_CTL_WINDOW(dlg, 101);
  ASSERT_NE(edit, 0);
  ASSERT_NE(list, 0);
  ASSERT_TRUE(WIN_LIST_ADD(list, -1, kText.c_str()));
  WIN_LIST_SET_SEL(list, 0, 1);

  struct Case {
    const char* name;
    std::function<void(char*, int16_t)> copy;
    std::string full = kText;  // the whole text the routine gives
  };
  const std::string dir = kText + "/";  // directories end with a separator
  const Case cases[] = {
      {"GET_RES_STR", [](char* b, int16_t n) { GET_RES_STR(900, b, n); }},
      {"GET_TITLE", [&](char* b, int16_t n) { GET_TITLE(edit, b, n); }},
      {"GetWindowText", [&](char* b, int16_t n) { GetWindowText(edit, b, n); }},
      {"WIN_LIST_GET_ELT", [&](char* b, int16_t n) { WIN_LIST_GET_ELT(list, 0, b, n); }},
      {"WIN_LIST_GET_FIRST_SEL", [&](char* b, int16_t n) { WIN_LIST_GET_FIRST_SEL(list, b, n); }},
      {"GetProfileString", [](char* b, int16_t n) { GetProfileString("QUOR", "Key", "", b, n); }},
      {"GetProfileString default", [](char* b, int16_t n) { GetProfileString("QUOR", "None", kText.c_str(), b, n); }},
      {"QUORIPC 33", [](char* b, int16_t n) { QUORIPC_33(b, n); }, dir},
      {"QUORIPC 38", [](char* b, int16_t n) { QUORIPC_38(100, 5, b, n, "", 0); }},
      {"QUORIPC 38 default", [](char* b, int16_t n) { QUORIPC_38(100, 6, b, n, kText.c_str(), 0); }},
      {"QUORIPC 42", [](char* b, int16_t n) { QUORIPC_42(7, b, n); }},
      {"QUORIPC 43", [](char* b, int16_t n) { QUORIPC_43(b, n); }, dir},
      {"QUORIPC 69", [](char* b, int16_t n) { QUORIPC_69(b, n); }, dir},
      {"QUORMGR 125", [](char* b, int16_t n) { QUORMGR_125(b, kText.c_str(), n); }},
      {"QUORMGR 123 onto an empty text", [](char* b, int16_t n) {
         if (n > 0) b[0] = '\0';
         QUORMGR_123(b, kText.c_str(), n);
       }},
  };
  // 0 and 1, one short of the text and its NUL, exactly, and more (for both
  // lengths of text)
  for (const int16_t size : {0, 1, 2, 8, 9, 10, 11}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " size " + std::to_string(size));
      std::vector<char> buffer(32, '\x7F');
      c.copy(buffer.data(), size);
      for (size_t i = size_t(size); i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '\x7F') << "byte " << i;
      if (size == 0) continue;
      const size_t end = std::find(buffer.begin(), buffer.begin() + size, '\0') - buffer.begin();
      ASSERT_LT(end, size_t(size)) << "not ended inside the buffer";
      EXPECT_EQ(std::string(buffer.data()), c.full.substr(0, size_t(size - 1)));
    }
  }
  EXPECT_TRUE(pt::errors().empty());
}

// A text one past the size, whole only when it fits: the path routine
// refuses rather than cutting a path.
TEST(PlatBuffers, AFullPathIsGivenWholeOrNotAtAll) {
  pt::reset();
  const std::string path = "C:\\DATA\\FILE.SAV";  // 16 characters
  for (const int16_t size : {0, 1, 16, 17, 18}) {
    SCOPED_TRACE(size);
    std::vector<char> buffer(32, '\x7F');
    char* got = QUORMGR_140(buffer.data(), path.c_str(), size);
    for (size_t i = size_t(size); i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '\x7F') << "byte " << i;
    if (size >= 17) {
      ASSERT_EQ(got, buffer.data());
      EXPECT_EQ(std::string(buffer.data()), path);
    } else {
      EXPECT_EQ(got, nullptr);
    }
  }
}

// A variable whose name fills its whole field is kept with the name cut
// inside it, so readers of the name stop there.
TEST(PlatBuffers, AVariableNameFillingItsFieldEndsInsideIt) {
  pt::reset();
  VarDescriptor d;
  std::memset(d.name, 'N', sizeof d.name);
  pt::addVariable(d);
  const VarDescriptor* kept = QUORIPC_53(1, 1);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(std::strlen(kept->name), sizeof kept->name - 1);
  EXPECT_EQ(QUORIPC_19(1, std::string(sizeof d.name - 1, 'N').c_str()), 1);
}
