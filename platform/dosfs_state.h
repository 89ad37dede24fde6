// Inner state of the DOS file system of the headless platform: drives, the
// current drive and each drive's current directory, attributes given by the
// testing side, and what the common file dialogs were asked and did.  Only
// the stand-ins include this header (through world_state.h).
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/testing/files.h"

namespace plat::detail {

struct DosFs {
  char currentDrive = 'C';
  std::map<char, std::string> cwd;           // per drive: "\" or "\DIR\SUB", upper case
  std::set<char> drives = {'C'};             // drives that exist
  std::map<std::string, uint16_t> attributes;  // canonical path -> attributes given by a test
  int failListings = 0;                      // LIST_FILES calls still to fail
  int failGetDir = 0;                        // GET_DIR calls still to fail
  std::vector<std::string> listingFailures;  // what a failed listing was asked for
  // common file dialogs
  std::vector<plat::testing::FileDialogRun> runs;
  uint32_t failNextDialog = 0;
  uint32_t lastDialogError = 0;
  HWND openDialog = 0;                       // the file dialog now open
  bool answerReplace = true;                 // the answer to the dialog's replace question
};

}  // namespace plat::detail
