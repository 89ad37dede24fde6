// A fresh world and library for each test, and a way to install a
// writer-made definition file as start-up would: opened, its map read.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cbfwriter/cbfwriter.h"
#include "engine/library_state.h"
#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "quordlg/engine.h"

// One control of a dialog template.
inline plat::testing::ControlTemplate ctl(int32_t id, CtlClass cls, const std::string& text = "",
                                          uint32_t style = 0) {
  plat::testing::ControlTemplate t{};
  t.id = id;
  t.cls = cls;
  t.text = text;
  t.style = style;
  return t;
}

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetLibraryForTests();
    plat::testing::reset();
  }
  void TearDown() override {
    EXPECT_EQ(plat::testing::errors(), std::vector<std::string>{});
    resetLibraryForTests();
    plat::testing::reset();
  }

  void install(const cbfw::File& f) {
    const std::string path = "C:\\QUORDLG.CBF";
    plat::testing::writeFile(path, f.bytes());
    uint16_t cap = 0;
    ASSERT_EQ(_OPENCBFFILE(path.c_str(), 0, nullptr, &cap, 0, &g_cbf), CBF_OK);
    g_procMap = static_cast<uint8_t*>(XVT_RMALLOC(cap));
    ASSERT_NE(g_procMap, nullptr);
    ASSERT_EQ(_OPENCBFFILE(path.c_str(), 0, g_procMap, &cap, 0, &g_cbf), CBF_OK);
    g_procMapSize = cap;
    g_mapEntriesInUse = int16_t(std::min<int>(g_cbf.entries, kProcCount));
    for (const auto& [p, proc] : f.procs) _PROCEDUREVECTOR[p].blockOffset = f.blockOffset(p);
  }

  // Codes of the 3346 alerts shown so far, in order.
  static std::vector<std::string> internalErrors() {
    std::vector<std::string> codes;
    for (const auto& m : plat::testing::alerts())
      if (m.number == 3346 && !m.args.empty() && std::holds_alternative<std::string>(m.args[0]))
        codes.push_back(std::get<std::string>(m.args[0]));
    return codes;
  }

  static ProcImage& image(int32_t p) { return *_PROCEDUREVECTOR[p].image; }
  static ValueRecord& kept(int32_t p, int32_t vi) { return _PROCEDUREVECTOR[p].kept->rec[size_t(vi)]; }
};
