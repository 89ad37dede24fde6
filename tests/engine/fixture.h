// Shared fixture of the library's tests: a fresh platform world and library
// per test, the definition file written with the writer into the world's
// sandbox, the frame menu and the type-mark strings of the host.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cbfwriter/cbfwriter.h"
#include "platform/testing/world.h"

class LibraryTest : public ::testing::Test {
 public:
  // Where the engine link says the definition file lies, and its temporary
  // and module directories (host paths inside the sandbox).
  static constexpr const char* kCbfDir = "C:\\QUORDLG\\";
  static constexpr const char* kModuleDir = "C:\\QUORDLG\\BIN\\";
  static constexpr const char* kTempDir = "C:\\TEMP\\";
  static std::string cbfPath() { return std::string(kCbfDir) + "QUORDLG.CBF"; }

  // The characters the type-mark strings 1003 to 1008 stand for.
  static constexpr char kNumMark = '#', kShortMark = '$', kLongMark = '&';
  static constexpr char kNumMarkAlt = '*', kShortMarkAlt = '+', kLongMarkAlt = '!';

 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the file (or raw bytes) as the definition file.
  void writeCbf(const cbfw::File& file);
  void writeCbfBytes(const std::vector<uint8_t>& bytes);
  // Writes the file and runs start-up; the result of _DIALOGFACILINIT.
  int16_t startWith(const cbfw::File& file);

  // A file in which every procedure 1 to 249 has its menu item present (the
  // writer marks only procedures with a block present by default).
  static cbfw::File allPresent();

  // The five run-time procedure modules, present with every entry the
  // library calls; each entry does nothing.  A package that ships them opens
  // their procedures without a missing-module alert.
  static void addProcedureModules();

  // Numbers of the alerts shown so far, in order.
  static std::vector<int16_t> alertNumbers();
  // Whether the frame menu holds the item, and whether it is grayed.
  static bool menuHas(uint32_t id);
  static bool menuGrayed(uint32_t id);
};
