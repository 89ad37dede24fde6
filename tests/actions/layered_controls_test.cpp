// Layered controls: paging the live copy with its title, counting the title,
// qualifying Next and Previous, and collapsing empty layers, on a procedure
// whose main dialog is open (or closed, where the kept copies are used).
#include <string>
#include <vector>

#include "../engine/ops_fixture.h"
#include "quordlg/layers.h"
#include "quordlg/syntax.h"

using opsfx::ids;
using opsfx::P;

namespace {

using Texts = std::vector<std::string>;

// 400 the title static, 410 an edit and 420 a string list on three layers,
// 430 Next and 440 Previous on three layers, 450 a plain string list, 460 a
// push button that is no layered value.
cbfw::File layerFile() {
  cbfw::File f;
  auto& p = f.proc(P);
  auto& d = p.dialog(194);
  d.staticText(400, 40).label("Layer 1 of 1");
  d.layered(410, Kind::Edit, 3, 21);
  d.layered(420, Kind::SList, 3);
  d.layered(430, Kind::Push, 3);
  d.layered(440, Kind::Push, 3);
  d.stringList(450);
  d.push(460);
  p.command("CMD").entry(410, "/E=", "", "", "", 4);
  return f;
}

class LayerTest : public OpsTest {
 protected:
  void fresh(bool open = true) {
    resetLibraryForTests();
    plat::testing::reset();
    load(layerFile());
    dialog_ = open ? openMain() : 0;
  }
  // The first vector of a control (its layer 1 copy).
  static int32_t first(int32_t id) {
    const ProcImage& img = *_PROCEDUREVECTOR[P].image;
    int32_t i = 0;
    while (img.vectors[size_t(i)].id != id) ++i;
    return i;
  }
  static ValueRecord& copy(int32_t id, int k) { return *_CURRENTVALUERECORD(P, first(id) + k); }
  // Makes copy k the live one.
  static void makeLive(int32_t id, int k) {
    for (int j = 0; j < 3; ++j) _PROCEDUREVECTOR[P].image->vectors[size_t(first(id) + j)].layer = int8_t(j == k ? j + 1 : -(j + 1));
  }
  // The live copy's layer index, from 0.
  static int live(int32_t id) { return vi(id) - first(id); }
  void setTitle(const std::string& t) {
    cur(400).text.assign(t);
    if (WINDOW w = ctl(400)) SET_TITLE(w, t.c_str());
  }
  std::string title() const {
    const std::string value = cur(400).text.s;
    if (WINDOW w = ctl(400)) {
      EXPECT_EQ(plat::testing::text(w), value) << "window and value agree";
    }
    return value;
  }
  Texts edits() const {
    Texts out;
    for (int k = 0; k < 3; ++k) out.push_back(copy(410, k).text.s);
    return out;
  }
  void layerTexts(const Texts& t) {
    for (int k = 0; k < 3; ++k) copy(410, k).text.assign(t[size_t(k)]);
  }
  static std::vector<int32_t> alertsOf(int16_t number) {
    std::vector<int32_t> out;
    for (const auto& m : plat::testing::alerts())
      if (m.number == number) out.push_back(int32_t(m.args.size()));
    return out;
  }
  static std::vector<std::string> internalCodes() {
    std::vector<std::string> out;
    for (const auto& m : plat::testing::alerts())
      if (m.number == 3346 && !m.args.empty()) out.push_back(std::get<std::string>(m.args[0]));
    return out;
  }
  WINDOW dialog_ = 0;
};

}  // namespace

TEST_F(LayerTest, TitlesCountUpDownAndReset) {
  struct Case {
    const char* name;
    void (*action)(const OpWords&, int32_t);
    const char* before;
    const char* after;
  };
  const std::vector<Case> cases = {
      {"a title is written back as it was read", _COLLAPSELAYERS, "Layer 2 of 3", "Layer 2 of 3"},
      {"counting up past the last layer adds one", _INCREMENTLAYERTITLE, "Layer 3 of 3", "Layer 4 of 4"},
      {"counting up inside the layers keeps the count", _INCREMENTLAYERTITLE, "Layer 1 of 3", "Layer 2 of 3"},
      {"counting down stops at layer 1", _DECREMENTLAYERTITLE, "Layer 1 of 2", "Layer 1 of 2"},
      {"counting down", _DECREMENTLAYERTITLE, "Layer 3 of 3", "Layer 2 of 3"},
      {"reset", _INITLAYERTITLE, "Block 2 of 3", "Block 1 of 1"},
      {"a title without its count is left as it stands", _INCREMENTLAYERTITLE, "Layer 2", "Layer 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    setTitle(c.before);
    c.action(ids({400}), P);
    EXPECT_EQ(title(), c.after);
  }
  // without a window the static's own text is the title
  fresh(false);
  setTitle("Layer 2 of 3");
  _INCREMENTLAYERTITLE(ids({400}), P);
  EXPECT_EQ(title(), "Layer 3 of 3");
  // a title cut to the static's capacity
  fresh();
  _PROCEDUREVECTOR[P].image->vectors[size_t(vi(400))].lengthWord = 13;
  cur(400).text.capacity = 13;
  setTitle("Layer 9 of 9");
  _INCREMENTLAYERTITLE(ids({400}), P);
  EXPECT_EQ(title(), "Layer 10 of ");
}

TEST_F(LayerTest, PagingMovesTheLiveCopyAndShowsIt) {
  fresh();
  layerTexts({"a", "b", "c"});
  copy(410, 1).enabled = 0;
  setTitle("Layer 2 of 3");
  _NEXTLAYER(ids({410, 400}), P);
  EXPECT_EQ(live(410), 1);
  EXPECT_EQ(plat::testing::text(ctl(410)), "b");
  EXPECT_FALSE(plat::testing::enabled(ctl(410))) << "the window follows the live copy's enabled flag";
  // the title already names the live layer: nothing moves
  _NEXTLAYER(ids({410, 400}), P);
  EXPECT_EQ(live(410), 1);
  setTitle("Layer 3 of 3");
  _NEXTLAYER(ids({410, 400}), P);
  EXPECT_EQ(live(410), 2);
  EXPECT_EQ(plat::testing::text(ctl(410)), "c");
  EXPECT_TRUE(plat::testing::enabled(ctl(410)));
  // stepping past the last copy would make another control's vector live
  setTitle("Layer 4 of 4");
  _NEXTLAYER(ids({410, 400}), P);
  EXPECT_EQ(live(410), 2);
  _PREVIOUSLAYER(ids({410, 400}), P);
  _PREVIOUSLAYER(ids({410, 400}), P);
  EXPECT_EQ(live(410), 0);
  EXPECT_EQ(plat::testing::text(ctl(410)), "a");
  // on the first layer Previous has no copy to go to and changes nothing
  _PREVIOUSLAYER(ids({410, 400}), P);
  EXPECT_EQ(live(410), 0);
  EXPECT_GE(vi(420), 0);
  EXPECT_TRUE(alertsOf(1068).empty());

  // a string list shows its live copy's items
  SLIST_ADD(copy(420, 1).list.get(), 0, "x", 0);
  SLIST_ADD(copy(420, 1).list.get(), 0, "y", 0);
  setTitle("Layer 2 of 3");
  _NEXTLAYER(ids({420, 400}), P);
  EXPECT_EQ(plat::testing::listLines(ctl(420)), (Texts{"x", "y"}));
}

TEST_F(LayerTest, CollapseRemovesTheLayerFoundEmpty) {
  struct Case {
    const char* name;
    const char* title;
    int liveBefore;
    Texts before;
    const char* after;
    Texts records;
    int liveAfter;
  };
  const std::vector<Case> cases = {
      {"the current last layer, empty", "Layer 3 of 3", 2, {"a", "b", ""}, "Layer 2 of 2", {"a", "b", ""}, 2},
      {"an empty layer below the current one", "Layer 3 of 3", 2, {"", "b", "c"}, "Layer 2 of 2", {"b", "c", ""}, 1},
      {"an empty layer above the current one", "Layer 1 of 3", 0, {"a", "", "c"}, "Layer 1 of 2", {"a", "c", ""}, 0},
      {"every layer filled", "Layer 2 of 3", 1, {"a", "b", "c"}, "Layer 2 of 3", {"a", "b", "c"}, 1},
      {"two empty layers", "Layer 3 of 3", 2, {"", "b", ""}, "Layer 1 of 1", {"b", "", ""}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    makeLive(410, c.liveBefore);
    ASSERT_EQ(live(410), c.liveBefore);
    layerTexts(c.before);
    const std::string shown = c.before[size_t(c.liveBefore)];
    setTitle(c.title);
    _COLLAPSELAYERS(ids({400, 410}), P);
    EXPECT_EQ(title(), c.after);
    EXPECT_EQ(edits(), c.records);
    EXPECT_EQ(live(410), c.liveAfter);
    if (!shown.empty()) {
      EXPECT_EQ(cur(410).text.s, shown) << "the live copy keeps showing its layer";
    }
  }
  // a list's items keep a layer; a push button cannot be tested
  fresh();
  layerTexts({"a", "", ""});
  SLIST_ADD(copy(420, 1).list.get(), 0, "x", 0);
  setTitle("Layer 1 of 3");
  _COLLAPSELAYERS(ids({400, 410, 420, 460}), P);
  EXPECT_EQ(title(), "Layer 1 of 2");
  EXPECT_EQ(internalCodes(), (std::vector<std::string>{"MSC004"}));
  // a count past the defined copies touches no other control's records
  fresh();
  layerTexts({"a", "", ""});
  SLIST_ADD(cur(450).list.get(), 0, "keep", 0);
  setTitle("Layer 1 of 9");
  _COLLAPSELAYERS(ids({400, 410}), P);
  EXPECT_EQ(title(), "Layer 1 of 1");
  EXPECT_EQ(texts(cur(450).list.get()), (Texts{"keep"}));
}

TEST_F(LayerTest, LeavingAnEmptyLastLayerWithPreviousRemovesIt) {
  fresh();
  layerTexts({"a", "b", ""});
  setTitle("Layer 2 of 2");
  _NEXTLAYER(ids({410, 400}), P);
  setTitle("Layer 3 of 3");
  _NEXTLAYER(ids({410, 400}), P);
  ASSERT_EQ(live(410), 2);
  // Previous: count down (collapsing the empty layer), step back, qualify
  _DECREMENTLAYERTITLE(ids({400, 410}), P);
  _PREVIOUSLAYER(ids({410, 400}), P);
  EXPECT_EQ(title(), "Layer 2 of 2");
  EXPECT_EQ(live(410), 1);
  EXPECT_EQ(plat::testing::text(ctl(410)), "b");
}

TEST_F(LayerTest, NextAndPreviousAreQualifiedByTheirCopies) {
  fresh();
  // on the first layer: Previous off, Next on while the list has items
  SLIST_ADD(cur(450).list.get(), 0, "x", 0);
  _QUALIFYPREVIOUS(ids({440}), P);
  _QUALIFYNEXT(ids({430, 400, 450, 0, 0}), P);
  EXPECT_FALSE(plat::testing::enabled(ctl(440)));
  EXPECT_EQ(cur(440).enabled, 0);
  EXPECT_TRUE(plat::testing::enabled(ctl(430)));
  // mode 0 with an empty list: Next off
  _DELETESLISTELTBYINDEX(cur(450).list.get(), 0);
  _QUALIFYNEXT(ids({430, 400, 450, 0, 0}), P);
  EXPECT_FALSE(plat::testing::enabled(ctl(430)));
  EXPECT_EQ(cur(430).enabled, 0);
  // mode 1 tests the list only on the last counted layer
  ENABLE_WINDOW(ctl(430), 1);
  cur(430).enabled = 1;
  setTitle("Layer 1 of 2");
  _QUALIFYNEXT(ids({430, 400, 450, 1, 0}), P);
  EXPECT_EQ(cur(430).enabled, 1);
  // the flag: the next copy's enabled state decides
  cur(430).enabled = 0;
  _QUALIFYNEXT(ids({430, 400, 450, 0, 1}), P);
  EXPECT_EQ(cur(430).enabled, 1);
  // on the last copy Next is always off
  makeLive(430, 2);
  makeLive(440, 2);
  SLIST_ADD(cur(450).list.get(), 0, "x", 0);
  _QUALIFYNEXT(ids({430, 400, 450, 0, 1}), P);
  EXPECT_FALSE(plat::testing::enabled(ctl(430)));
  ENABLE_WINDOW(ctl(440), 1);
  _QUALIFYPREVIOUS(ids({440}), P);
  EXPECT_TRUE(plat::testing::enabled(ctl(440))) << "a copy before it: Previous stays";
}

TEST_F(LayerTest, CommandTextRendersEveryLayerCopyAfterACollapse) {
  fresh(false);
  layerTexts({"", "b", "c"});
  setTitle("Layer 3 of 3");
  _COLLAPSELAYERS(ids({400, 410}), P);
  _PROCEDUREVECTOR[P].state = 1;
  const size_t before = plat::testing::submitted().size();
  ASSERT_EQ(_GENERATEPROCSYNTAX(P, 0), 1);
  ASSERT_GT(plat::testing::submitted().size(), before);
  const std::string text = plat::testing::submitted()[before].text;
  EXPECT_NE(text.find("/E=b"), std::string::npos) << text;
  EXPECT_LT(text.find("/E=b"), text.find("/E=c")) << text;
}
