// The REPORT dialogs opened for real, with the ops that hand their events to
// the callback: the rows dialog 278 with its sub-dialogs 1430 to 1465, the
// columns dialog 279 with 1470 to 1510.  Tests act as the user; a
// sub-dialog runs modally inside the click that opens it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/user.h"
#include "quordlg/value_copies.h"
#include "report_fixture.h"

namespace cbfx {

// An op of action 13 with its words.
inline cbfw::Op cb(std::initializer_list<int16_t> w) { return cbfw::op(13, w); }
inline cbfw::Op openSub(int16_t dialog) { return cbfw::op(69, {dialog}); }
inline cbfw::Op setNumber(int16_t edit, int16_t n) { return cbfw::op(51, {edit, 0, n}); }

}  // namespace cbfx

class CallbackTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    namespace pt = plat::testing;
    for (const auto& [n, t] : std::vector<std::pair<int32_t, std::string>>{
             {5037, "Summaries: %s"}, {5038, "Data column: %s"}, {5039, "Break options: %s"},
             {5040, "Break column: %s"}, {5042, "Offset"}, {5043, "Offset from the right"},
             {5138, "Total"}})
      pt::resourceString(n, t);
  }
  void TearDown() override {
    _PSZSPLITVARS = nullptr;
    ReportTest::TearDown();
  }

  // Fills a list of the open dialog with items naming dictionary entries and
  // draws it; the items' elements, in order.
  std::vector<VlElementHeader*> fill(int32_t id, const std::vector<std::pair<std::string, int32_t>>& items) {
    std::vector<VlElementHeader*> out = setList(*value(id), items);
    _QUORFILLLBOX(int16_t(id), value(id)->list.get(), proc_);
    return out;
  }

  // Clicks the button of dialog `on` that opens sub-dialog `sub`; the acts
  // run inside the sub-dialog, which must be closed by them.
  void inSubDialog(WINDOW on, int32_t button, int32_t sub, std::function<void(WINDOW)> acts) {
    plat::testing::pushModalStep([sub, acts] { acts(plat::testing::dialogWindow(sub)); });
    plat::user::click(on, button);
  }

  static std::string titleOf(WINDOW w) {
    char buffer[256] = {};
    return GET_TITLE(w, buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
  }
  static std::vector<int16_t> noteNumbers() {
    std::vector<int16_t> out;
    for (const auto& m : plat::testing::notes()) out.push_back(m.number);
    return out;
  }
  static std::vector<int16_t> questionNumbers() {
    std::vector<int16_t> out;
    for (const auto& m : plat::testing::questions()) out.push_back(m.number);
    return out;
  }
  // The arguments of the last message with that number.
  static PlatArgs argsOf(int16_t number) {
    PlatArgs out;
    for (const auto& m : plat::testing::messages())
      if (m.number == number) out = m.args;
    return out;
  }
  static PlatArgs args(std::initializer_list<PlatArg> a) { return PlatArgs(a); }
};
