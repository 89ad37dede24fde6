// The host-input fuzz target's kept seeds are well-formed inputs of their
// readers (the first byte picks the reader, as in the target), so fuzzing
// starts from texts that get past every reader's first checks; the
// dictionary gives it the words of the formats.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tools/quorhost/inputs.h"
#include "tools/quorhost/script.h"

namespace fs = std::filesystem;

TEST(HostInputSeeds, EverySeedIsAcceptedByItsReader) {
  const fs::path dir = fs::path(QUORDLG_SOURCE_DIR) / "fuzz" / "corpus" / "host_inputs";
  std::set<int> readers;
  for (const auto& entry : fs::directory_iterator(dir)) {
    SCOPED_TRACE(entry.path().string());
    std::string bytes;
    ASSERT_TRUE(quorhost::readFile(entry.path().string(), &bytes));
    ASSERT_FALSE(bytes.empty());
    const std::string text = bytes.substr(1);
    std::string error;
    bool ok = false;
    const int reader = static_cast<unsigned char>(bytes[0]) % 5;
    readers.insert(reader);
    switch (reader) {
      case 0: {
        std::vector<quorhost::StringResource> out;
        ok = quorhost::parseStrings(text, &out, &error) && !out.empty();
        break;
      }
      case 1: {
        std::vector<quorhost::DialogResource> out;
        ok = quorhost::parseDialogs(text, &out, &error) && !out.empty() && !out[0].controls.empty();
        break;
      }
      case 2: {
        std::vector<quorhost::Variable> out;
        ok = quorhost::parseVariables(text, &out, &error) && !out.empty();
        break;
      }
      case 3: {
        quorhost::Setting s;
        ok = quorhost::parseSetting(text, &s, &error);
        break;
      }
      default: {
        std::vector<quorhost::Command> commands;
        quorhost::ScriptError e;
        ok = quorhost::parseScript(text, &commands, &e) && !commands.empty();
        error = e.what;
        break;
      }
    }
    EXPECT_TRUE(ok) << error;
  }
  EXPECT_EQ(readers, (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(fs::exists(fs::path(QUORDLG_SOURCE_DIR) / "fuzz" / "host_inputs.dict"));
}
