// Feeds arbitrary bytes to every reader of the host program's input files:
// string resources, dialog resources, variables, settings and scripts.  A
// reader either accepts the text or says what is wrong with it; it never
// crashes, hangs or reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/quorhost/inputs.h"
#include "tools/quorhost/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the reader, the rest is the file.
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string error;
  switch (data[0] % 5) {
    case 0: {
      std::vector<quorhost::StringResource> out;
      quorhost::parseStrings(text, &out, &error);
      break;
    }
    case 1: {
      std::vector<quorhost::DialogResource> out;
      quorhost::parseDialogs(text, &out, &error);
      break;
    }
    case 2: {
      std::vector<quorhost::Variable> out;
      quorhost::parseVariables(text, &out, &error);
      break;
    }
    case 3: {
      quorhost::Setting s;
      quorhost::parseSetting(text, &s, &error);
      break;
    }
    default: {
      std::vector<quorhost::Command> commands;
      quorhost::ScriptError e;
      quorhost::parseScript(text, &commands, &e);
      break;
    }
  }
  return 0;
}
