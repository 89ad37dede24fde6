// Feeds arbitrary texts to the readers of paths, patterns and file types:
// the DOS file system's path resolution, directory changes, attributes and
// listings, and the common file dialog wrapper with the name the user types.
// Every text is either taken or refused; nothing crashes, hangs, reads past
// a text or leaves a dialog, a hook instance or a block behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "platform/testing/files.h"
#include "platform/testing/world.h"
#include "platform/win16.h"
#include "quordlg/file_dialogs.h"

namespace pt = plat::testing;

namespace {

// The input's fields, separated by NUL bytes: kind, file types, initial
// path, typed name, pattern.
std::vector<std::string> fields(const uint8_t* data, size_t size) {
  std::vector<std::string> out(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) out.emplace_back();
    else out.back() += char(data[i]);
  }
  out.resize(5);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pt::reset();
  pt::makeDirectory("C:\\DATA\\SUB");
  pt::writeFile("C:\\DATA\\A.QDT", {1});
  pt::writeFile("C:\\DATA\\B", {1});
  pt::addDrive('D');
  const std::vector<std::string> f = fields(data, size);
  const std::string& path = f[2];
  const std::string& name = f[3];
  const std::string& pattern = f[4];

  DIRECTORY dir;
  if (STR_TO_DIR(path.c_str(), &dir)) CHG_DIR(&dir);
  char full[kFileDialogPathSize];
  QUORMGR_140(full, path.c_str(), sizeof full);
  uint16_t attributes = 0;
  DosGetFileAttr(path.c_str(), &attributes);
  for (int16_t dirs : {0, 1})
    if (SLIST l = LIST_FILES("", pattern.c_str(), dirs)) SLIST_DISPOSE(l);
  if (GET_DIR(&dir)) {
    char text[kFileDialogPathSize];
    DIR_TO_STR(&dir, text, sizeof text);
  }

  char buffer[kFileDialogPathSize] = {};
  path.copy(buffer, sizeof buffer - 1);
  FileDialogRequest r;
  r.kind = int16_t(int8_t(f[0].empty() ? 0 : f[0][0]));
  r.title = "T";
  r.fileTypes = f[1].c_str();
  r.path = buffer;
  const int16_t bits[13] = {1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1};
  r.optionBits = bits;
  pt::pushModalStep([&] {
    pt::fileDialogType(6514, name);
    pt::fileDialogType(6507, name);
    pt::fileDialogChoose(name);
    if (pt::fileDialogWindow()) pt::fileDialogCancel();
  });
  _COMMONDIALOGWRAPPER(&r);
  if (pt::fileDialogWindow() != 0 || pt::liveProcInstances() != 0 || pt::livePlainBlocks() != 0) std::abort();
  return 0;
}
