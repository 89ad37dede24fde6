// What the tests of the variable sets and their dialogs share: the sets
// file's path and the procedures, four variables of the active file, a main
// dialog with a source list, and reading a file back as bytes.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>

#include "../engine/dialog_fixture.h"
#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "platform/testing/files.h"
#include "quordlg/dictionary.h"

namespace setsfx {

constexpr int32_t P = 50, MAIN = 150, SOURCE = 10;
constexpr int32_t DEFINE = 173, USE = 174;
constexpr const char* kSetsPath = "C:\\SETS\\USER.SET";

inline VarDescriptor var(const std::string& name, uint8_t type = 1) {
  VarDescriptor d;
  std::strncpy(d.name, name.c_str(), sizeof d.name - 1);
  d.type = type;
  return d;
}

// The whole file at that DOS path; "<missing>" when there is none.
inline std::string readHostFile(const std::string& path) {
  std::FILE* f = std::fopen(plat::testing::hostPath(path).c_str(), "rb");
  if (f == nullptr) return "<missing>";
  std::string out;
  char buf[512];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

}  // namespace setsfx

// The sets file's place, its two reserved names, the four variables and a
// definition file whose procedure P has a main dialog with OK, Cancel and a
// source list; the test adds the sets procedures' dialogs and starts.
class SetsTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    namespace pt = plat::testing;
    QUORMGR_DATA_65 = setsfx::kSetsPath;
    pt::makeDirectory("C:\\SETS");
    pt::resourceString(1123, "$ALL");
    pt::resourceString(1124, "$NEW");
    for (const char* n : {"age", "income", "region", "sex"}) pt::addVariable(setsfx::var(n));
    cbfw::Dialog& d = file_.proc(setsfx::P).dialog(setsfx::MAIN);
    d.push(1);
    d.push(2);
    d.varList(setsfx::SOURCE).source().typeMask(7);
    file_.proc(setsfx::P).defaultOp(cbfw::op(1, {setsfx::SOURCE}));
  }
  void TearDown() override {
    QUORMGR_DATA_65 = nullptr;
    DialogTest::TearDown();
  }

  // Starts with the file and builds the dialog dictionary.
  void startSets() {
    start(file_);
    _BUILDDLGDICT();
  }

  cbfw::File file_;
};
