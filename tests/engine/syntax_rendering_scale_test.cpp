// The field-list rendering of long lists, which stops reading items once its
// text is past the size limit, compared on random lists with the plain
// rendering that builds every item's piece and then checks the size.
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "image_fixture.h"
#include "platform/quorxvtw.h"
#include "platform/testing/world.h"
#include "quordlg/engine.h"
#include "quordlg/syntax.h"

namespace W = plat::testing;

namespace {

constexpr int32_t P = 94;
constexpr int32_t kItems = 331, kPrefixList = 341;

class RenderScaleTest : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    cbfw::File f;
    auto& d = f.proc(P).dialog(194);
    d.stringList(kItems);
    d.stringList(kPrefixList);
    f.proc(P).command("CMD");
    install(f);
    ASSERT_EQ(_LOADPROCIMAGE(P), 1);
  }
  static void setItems(int32_t id, const std::vector<std::string>& items) {
    SLIST l = SLIST_NEW();
    for (const auto& s : items) SLIST_ADD(l, 0, s.c_str(), 0);
    kept(P, _LGETCTLINDEXINPROCVEC(P, id)).list = OwnedSList(l, false);
  }
  static int stopAlerts() {
    int n = 0;
    for (const auto& m : W::alerts()) n += m.number == 3376 ? 1 : 0;
    return n;
  }
};

struct Rendered {
  std::optional<std::string> piece;
  bool stopped = false;
  bool operator==(const Rendered&) const = default;
};

// Field 1 of "NAME=REST" texts with separator "=", every prefix-list item
// and a blank before each piece, each piece followed by a blank; with flag 1
// the items that name a variable of the active file are left out.  The
// whole text is built first and then held against the size limit.
Rendered plainFieldList(const std::vector<std::string>& items, const std::vector<std::string>& prefixItems,
                        const std::string& prefix, const std::string& suffix, bool skipVariables,
                        const std::set<std::string>& variables) {
  std::string before;
  for (const std::string& p : prefixItems) before += p + " ";
  std::string out;
  for (const std::string& item : items) {
    const std::string field = item.substr(0, item.find('='));
    if (skipVariables && variables.count(field)) continue;
    out += before + prefix + field + suffix + " ";
  }
  if (out.size() + 1 > size_t(kBlockLimit)) return {std::nullopt, true};
  if (out.empty()) return {std::nullopt, false};
  return {out, false};
}

std::string randomName(std::mt19937& rng, size_t maxLen) {
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string s(1, kChars[rng() % 26]);
  const size_t len = 1 + rng() % maxLen;
  while (s.size() < len) s += kChars[rng() % 36];
  return s;
}

}  // namespace

// Lists from a few items to a few thousand, prefix lists from none to thirty
// names, with and without leaving out the active file's variables: some
// texts fit, some are just over the limit, some far over it.
TEST_F(RenderScaleTest, FieldListMatchesThePlainRenderingOnRandomLists) {
  std::mt19937 rng(4242);
  std::set<std::string> variables;
  for (int i = 0; i < 300; ++i) {
    VarDescriptor v;
    const std::string name = randomName(rng, 3);
    if (!variables.insert(name).second) continue;
    std::snprintf(v.name, sizeof v.name, "%s", name.c_str());
    W::addVariable(v);
  }
  int overLimit = 0, fitting = 0;
  for (int round = 0; round < 200; ++round) {
    std::vector<std::string> items(1 + rng() % 4000), prefixItems(rng() % 31);
    for (std::string& s : items) s = randomName(rng, rng() % 3 == 0 ? 3 : 12) + (rng() % 2 ? "=" + std::to_string(rng() % 9) : "");
    for (std::string& s : prefixItems) s = randomName(rng, 8);
    const bool skip = rng() % 3 == 0;
    const std::string prefix = rng() % 2 ? "/V=" : "", suffix = rng() % 2 ? ")" : "";
    setItems(kItems, items);
    setItems(kPrefixList, prefixItems);

    ControlSyntaxEntry e;
    e.controlId = kItems;
    e.prefix = prefix;
    e.suffix = suffix;
    e.onText = skip ? "@= X1,1," : "@= X1,0,";
    e.offText = std::to_string(kPrefixList);
    e.kind = 1;
    _BABORT = 0;
    const int alertsBefore = stopAlerts();
    Rendered got;
    got.piece = _CTLSYNTAXTEXT(e, _LGETCTLINDEXINPROCVEC(P, kItems), P);
    got.stopped = _BABORT == 1;
    ASSERT_EQ(stopAlerts() - alertsBefore, got.stopped ? 1 : 0) << "round " << round;

    const Rendered want = plainFieldList(items, prefixItems, prefix, suffix, skip, variables);
    ASSERT_EQ(got, want) << "round " << round << ": " << items.size() << " items, " << prefixItems.size()
                         << " prefix items";
    (want.stopped ? overLimit : fitting)++;
  }
  // both sides of the limit were reached often enough to mean something
  EXPECT_GT(overLimit, 40);
  EXPECT_GT(fitting, 40);
  _BABORT = 0;
}

// The list formats stop reading a long list once the text is past the size
// limit: a text exactly at the limit is still given whole, one byte more
// stops the generation (alert 3376), and so does a list of 300,000 items.
TEST_F(RenderScaleTest, ListFormatsStopExactlyAtTheSizeLimit) {
  struct Format {
    const char* on;
    size_t perItem;   // bytes each item adds beside its text
    int64_t fixed;    // bytes the text has beside the items
  };
  const Format formats[] = {{"!", 1, 0}, {"&", 1, 0}, {"<", 1, 0}, {"`", 1, -1}, {"~", 2, 2}};
  const int32_t vi = _LGETCTLINDEXINPROCVEC(P, kItems);
  for (const Format& f : formats) {
    for (const int64_t size : {int64_t(kBlockLimit) - 1, int64_t(kBlockLimit), int64_t(-1)}) {
      std::vector<std::string> items;
      if (size < 0) {
        items.assign(300000, "VAR100000");
      } else {
        // items of nine bytes and a last one that makes up the size
        int64_t left = size - f.fixed;
        while (left > int64_t(2 * (9 + f.perItem))) {
          items.emplace_back(9, 'V');
          left -= int64_t(9 + f.perItem);
        }
        items.emplace_back(size_t(left - int64_t(f.perItem)), 'W');
      }
      setItems(kItems, items);
      ControlSyntaxEntry e;
      e.controlId = kItems;
      e.onText = f.on;
      e.kind = 1;
      _BABORT = 0;
      const int alertsBefore = stopAlerts();
      const std::optional<std::string> piece = _CTLSYNTAXTEXT(e, vi, P);
      const bool fits = size >= 0 && size + 1 <= int64_t(kBlockLimit);
      ASSERT_EQ(piece.has_value(), fits) << f.on << " size " << size;
      if (fits) {
        EXPECT_EQ(int64_t(piece->size()), size) << f.on;
      }
      EXPECT_EQ(_BABORT, fits ? 0 : 1) << f.on << " size " << size;
      EXPECT_EQ(stopAlerts() - alertsBefore, fits ? 0 : 1) << f.on << " size " << size;
    }
  }
  _BABORT = 0;
}
