// The procedure-image fuzz target reaches the dialogs: an input with the
// user's acts, replayed on the built-in sample's definition, types into the
// edits, opens sub-dialogs and submits what the user typed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/quorhost/inputs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t n);
namespace fuzz_proc_image {
extern std::function<void(const std::string&)> observer;
}

namespace {

std::vector<std::string> replay(const std::vector<uint8_t>& input) {
  std::vector<std::string> lines;
  fuzz_proc_image::observer = [&](const std::string& l) { lines.push_back(l); };
  LLVMFuzzerTestOneInput(input.data(), input.size());
  fuzz_proc_image::observer = nullptr;
  return lines;
}

bool has(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

}  // namespace

TEST(ProcImageTarget, UserActsReachTheSampleDialogs) {
  std::string cbf;
  ASSERT_TRUE(quorhost::readFile(std::string(QUORHOST_SAMPLE_DIR) + "/QUORDLG.CBF", &cbf));
  LLVMFuzzerInitialize(nullptr, nullptr);

  // mode: the whole file, main dialogs opened, acts; then the acts: type
  // "abc" into the first edit, click the sub-dialog button 41, Continue
  // (20), and OK
  const std::vector<uint8_t> acts = {0x01, 0x05, 0x05, 0x06, 0x05, 0x04, 0x05, 0x00};
  std::vector<uint8_t> input = {0x51, uint8_t(acts.size() / 2)};
  input.insert(input.end(), acts.begin(), acts.end());
  input.insert(input.end(), cbf.begin(), cbf.end());
  const std::vector<std::string> lines = replay(input);
  std::string all;
  for (const std::string& l : lines) all += l + "\n";

  EXPECT_TRUE(has(lines, "open 105")) << all;
  EXPECT_TRUE(has(lines, "open 1201")) << all;  // a sub-dialog, opened by its button
  EXPECT_NE(all.find("submit \"TITLE\\n  'abc'"), std::string::npos) << all;

  // Without acts every main dialog is accepted as it stands.
  input = {0x11};
  input.insert(input.end(), cbf.begin(), cbf.end());
  const std::vector<std::string> plain = replay(input);
  EXPECT_TRUE(has(plain, "open 105"));
  EXPECT_FALSE(has(plain, "open 1201"));
}
