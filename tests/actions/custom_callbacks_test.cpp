// Action 13 hands an op to the callback its procedure registered; the hook
// module sees it first; a procedure without a callback gets a beep.  The
// command generator's registry of special generators works alike.
#include <string>
#include <vector>

#include "../engine/image_fixture.h"
#include "platform/quorheap.h"
#include "quordlg/actions.h"
#include "quordlg/syntax.h"

namespace W = plat::testing;

namespace {

struct Call { std::array<int16_t, 10> words; int32_t proc, dialog; };
std::vector<Call> g_calls;
void callback(const OpWords& w, int32_t proc, int32_t dialog) { g_calls.push_back({w.w, proc, dialog}); }

char* special() { return _SYNTAXPIECE("SPECIAL", "test"); }

class CustomCallbackTest : public ImageTest {
 protected:
  void TearDown() override {
    _REGISTERCUSTOMCALLBACK(94, nullptr);
    g_calls.clear();
    ImageTest::TearDown();
  }
};

}  // namespace

TEST_F(CustomCallbackTest, DispatchByProcedure) {
  EXPECT_EQ(_ACTIONROUTINE(13), _CUSTOMCALLBACK);
  EXPECT_EQ(_REGISTERCUSTOMCALLBACK(kProcCount, callback), 0);
  EXPECT_EQ(_REGISTERCUSTOMCALLBACK(-1, callback), 0);
  ASSERT_EQ(_REGISTERCUSTOMCALLBACK(94, callback), 1);
  const OpWords w = OpWords::of({7, 0, 3});
  _CUSTOMCALLBACK(w, 94);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].words, w.w);
  EXPECT_EQ(g_calls[0].proc, 94);
  EXPECT_EQ(W::beeps(), 0);
  _CUSTOMCALLBACK(w, 95);
  _CUSTOMCALLBACK(w, 0x10000 + 94);
  EXPECT_EQ(W::beeps(), 2) << "no callback, or a procedure number beyond the table";
  // The hook module claims the op first.
  W::trnbHook2([](const std::array<int16_t, 10>&, int32_t, int32_t) -> int16_t { return 1; });
  _CUSTOMCALLBACK(w, 94);
  EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(CustomCallbackTest, SpecialGeneratorRegistry) {
  EXPECT_EQ(_REGISTERSPECIALSYNTAX(0, special), 0);
  EXPECT_EQ(_REGISTERSPECIALSYNTAX(10, special), 0);
  ASSERT_EQ(_REGISTERSPECIALSYNTAX(9, special), 1);
  _SYNTAXPOOL = QUORHEAP_10("DlgSyntax");
  char* t = _SPECIALSYNTAX(36, 9);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(std::string(t), "SPECIAL");
  QUORHEAP_8(t);
  ASSERT_EQ(_REGISTERSPECIALSYNTAX(9, nullptr), 1);
  EXPECT_EQ(_SPECIALSYNTAX(36, 9), nullptr) << "back to the generator linked by name: none";
  QUORHEAP_11(_SYNTAXPOOL);
  _SYNTAXPOOL = 0;
}
