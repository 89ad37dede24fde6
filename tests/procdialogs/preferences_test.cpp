// The preferences dialog: its pages filled from the host's settings and from
// the defaults, the currency page's derived controls, the pages written back
// on OK, and the font list action.
#include <string>
#include <vector>

#include "../engine/dialog_fixture.h"
#include "platform/quormgr.h"
#include "quordlg/actions.h"
#include "quordlg/control_state.h"
#include "quordlg/dictionary.h"
#include "quordlg/procdialogs.h"

namespace pt = plat::testing;

namespace {

constexpr int32_t P = 169, MAIN = 269, OUTPUT = 1310, CURRENCY = 1320, CHARTS = 1330;

class PreferencesTest : public DialogTest {
 protected:
  WINDOW mainDlg = 0;

  void SetUp() override {
    DialogTest::SetUp();
    proc_ = P;
    // keywords and fixed texts of the engine link
    const std::pair<int16_t, const char*> words[] = {
        {116, "Dollar"}, {117, "Euro"}, {118, "Pound"}, {119, "Yen"}, {120, "Franc"}, {177, "SPSS.JNL"},
        {164, "AUTO"},   {200, "LISTING"}, {201, "BLANK"}, {202, "NONE"}, {241, "FIXED"}, {252, "1"},
        {253, "234"},    {254, "56"},   {255, "YES"},  {256, "ON"},   {257, "OFF"},  {259, "INFINITE"}};
    for (const auto& [n, t] : words) pt::builtInText(n, t);
    QUORMGR_DATA_66 = 1;
  }
  void TearDown() override {
    QUORMGR_DATA_66 = 0;
    DialogTest::TearDown();
  }

  void openMain() {
    cbfw::File f;
    cbfw::Proc& p = f.proc(P);
    cbfw::Dialog& m = p.dialog(MAIN);
    m.staticText(100, 80);
    m.check(110);
    m.radioGroup({120, 121});
    m.push(130);
    m.edit(140, 8);
    m.check(150);
    m.radioGroup({160, 161});
    m.radioGroup({165, 166});
    m.edit(179, 3);
    m.edit(180, 4);
    m.edit(560, 256);
    cbfw::Dialog& o = p.dialog(OUTPUT);
    o.check(320);
    o.check(330);
    o.check(350);
    o.radioGroup({360, 361});
    o.radioGroup({370, 371});
    o.edit(372, 2);
    o.radioGroup({380, 381});
    o.edit(382, 2);
    o.radioGroup({390, 391, 392});
    o.edit(393, 4);
    o.radioGroup({400, 401, 402});
    o.edit(403, 5);
    o.radioGroup({410, 411, 412});
    cbfw::Dialog& c = p.dialog(CURRENCY);
    c.stringList(240);
    for (int32_t e = 600; e <= 604; ++e) c.edit(e, 40);
    for (int32_t e : {270, 280, 290, 300}) c.edit(e, 10);
    c.radioGroup({310, 311});
    c.staticText(250, 40);
    c.staticText(260, 40);
    cbfw::Dialog& g = p.dialog(CHARTS);
    g.edit(480, 32);
    g.check(485);
    g.radioGroup({490, 491});
    for (int32_t b : {500, 510, 540, 550}) g.check(b);
    g.radioGroup({551, 552, 553});
    g.edit(554, 10);
    g.stringList(470);
    start(f);
    ASSERT_EQ(_EVENTMAPPERNEWDIALOG(P, WD_MODELESS, MAIN), 1);
    mainDlg = pt::dialogWindow(MAIN);
    ASSERT_NE(mainDlg, 0);
  }
  WINDOW openSub(int32_t id) {
    EXPECT_EQ(_EVENTMAPPERNEWDIALOG(P, WD_MODELESS, id), 1);
    return pt::dialogWindow(id);
  }

  void code(int32_t c, int32_t dialog = MAIN, int32_t control = 0) {
    _CBPREFERENCES(OpWords::fromParams({control, c, 0, 0, 0}), P, dialog);
  }
  std::string keptText(int32_t id) { return kept(id).text.s; }
  int16_t number(int32_t id) { return value(id)->value; }
  bool on(int32_t id) { return value(id)->enabled != 0; }
  std::string windowText(WINDOW dlg, int32_t id) { return pt::text(ctl(dlg, id)); }
  // Writes from the nth on, as "ITEM=TEXT" or "ITEM#NUMBER"; all of section 100.
  static std::vector<std::string> writes(size_t from = 0) {
    std::vector<std::string> out;
    for (size_t i = from; i < pt::settingWrites().size(); ++i) {
      const pt::SettingWrite& w = pt::settingWrites()[i];
      EXPECT_EQ(w.section, 100);
      out.push_back(std::to_string(w.item) + (w.number ? "#" + std::to_string(*w.number) : "=" + w.text));
    }
    return out;
  }
  // Whether a write of the item is among them.
  static bool wrote(const std::vector<std::string>& w, int16_t item) {
    const std::string head = std::to_string(item);
    for (const std::string& s : w)
      if (s.compare(0, head.size(), head) == 0 && (s[head.size()] == '#' || s[head.size()] == '=')) return true;
    return false;
  }
};

using Texts = std::vector<std::string>;

}  // namespace

TEST_F(PreferencesTest, TheGeneralPageFromTheSettings) {
  pt::setting(100, 102, "'c:\\data\\my.jnl'");
  pt::setting(250, 102, "on");  // anything but keyword 257 keeps the journal on
  pt::setting(100, 104, int16_t(0));
  pt::setting(100, 161, int16_t(1));
  pt::setting(100, 162, int16_t(0));
  pt::setting(100, 106, int16_t(1));
  pt::setting(100, 105, "2048");
  pt::setting(250, 115, "F12345.9876");  // longer than the edits hold: cut to them
  openMain();
  code(0);
  EXPECT_EQ(windowText(mainDlg, 100), "C:\\DATA\\MY.JNL");
  EXPECT_EQ(number(110), 1);
  EXPECT_TRUE(on(130));
  EXPECT_TRUE(pt::enabled(ctl(mainDlg, 120)));
  EXPECT_EQ(number(121), 1);
  EXPECT_EQ(number(160), 1);
  EXPECT_EQ(number(166), 1);
  EXPECT_EQ(number(150), 1);
  EXPECT_EQ(value(140)->text.s, "2048");
  EXPECT_EQ(windowText(mainDlg, 140), "2048");
  EXPECT_EQ(value(180)->text.s, "123");
  EXPECT_EQ(value(179)->text.s, "98");

  // the journal off; a display format without decimals; no memory text
  // ends the fill before the edits
  pt::setting(250, 102, "Off");
  pt::setting(250, 115, "A8");
  code(0);
  EXPECT_EQ(number(110), 0);
  EXPECT_FALSE(on(130));
  EXPECT_FALSE(pt::enabled(ctl(mainDlg, 120)));
  EXPECT_FALSE(pt::enabled(ctl(mainDlg, 121)));
  EXPECT_EQ(value(180)->text.s, "8");
  EXPECT_EQ(value(179)->text.s, "");
  pt::reset();  // every setting gone
  value(180)->text.assign("77");
  code(0);
  EXPECT_EQ(value(180)->text.s, "77");
}

TEST_F(PreferencesTest, TheOutputPageRows) {
  struct Case {
    const char* what;
    std::vector<std::pair<int16_t, std::string>> texts;
    int16_t lines;
    // control id -> expected: "r" checked radio, "t:TEXT" kept text, "d" disabled, "e" enabled
    std::vector<std::pair<int32_t, std::string>> expect;
  };
  const Case cases[] = {
      {"132 lines, a hex character, an infinite length",
       {{121, "on"}, {122, "OFF"}, {123, "off"}, {124, "x"}, {125, "Listing"}, {126, "X'41'"}, {127, "NONE"},
        {129, "INFINITE"}},
       132,
       {{320, "r"}, {330, "-"}, {412, "r"}, {350, "-"}, {360, "r"}, {371, "r"}, {372, "t:A"}, {380, "r"},
        {382, "t:"}, {382, "d"}, {391, "r"}, {393, "t:132"}, {393, "d"}, {401, "r"}, {403, "t:999"}, {403, "d"}}},
      {"other lines, a plain character, length 59",
       {{123, "maybe"}, {126, "*"}, {127, "X"}, {129, "59"}},
       100,
       {{410, "r"}, {361, "r"}, {372, "t:*"}, {381, "r"}, {382, "t:"}, {392, "r"}, {393, "t:100"}, {393, "e"},
        {400, "r"}, {403, "t:59"}, {403, "d"}}},
      {"a long length", {{126, "BLANK"}, {127, "#"}, {129, "12345"}}, 80,
       {{370, "r"}, {372, "t:"}, {372, "d"}, {390, "r"}, {393, "t:80"}, {402, "r"}, {403, "t:1234"}, {403, "e"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (const auto& [item, text] : c.texts) pt::setting(250, item, text);
    pt::setting(250, 128, c.lines);
    openMain();
    code(0);
    for (const auto& [id, e] : c.expect) {
      SCOPED_TRACE(id);
      const ValueRecord* v = value(id);
      ASSERT_NE(v, nullptr);
      if (e == "r") EXPECT_EQ(v->value, 1);
      else if (e == "-") EXPECT_EQ(v->value, 0);
      else if (e == "d") EXPECT_EQ(v->enabled, 0);
      else if (e == "e") EXPECT_EQ(v->enabled, 1);
      else EXPECT_EQ(keptText(id), e.substr(2));
    }
    EXPECT_EQ(rec().pendingEdit, 0);
    TearDown();
  }
  // an absent setting 126 ends the page there
  SetUp();
  pt::setting(250, 128, int16_t(132));
  openMain();
  code(0);
  EXPECT_EQ(number(391), 0);
  EXPECT_EQ(number(390), 1);  // the group's default
}

TEST_F(PreferencesTest, TheCurrencyPageAndItsDerivedControls) {
  // texts go straight into the windows, past the edits' own checks
  pt::notifyTextChanges(false);
  pt::setting(250, 116, "-,$,,");
  pt::setting(250, 117, "'(.EUR.)'");
  pt::setting(250, 118, "a.b");  // two fields only
  openMain();
  code(0);
  SLIST names = kept(240).list.get();
  ASSERT_EQ(SLIST_COUNT(names), 5);
  EXPECT_STREQ(SLIST_GET(names, SLIST_FIRST(names), nullptr), "Dollar");
  EXPECT_EQ(kept(240).value, 5);
  EXPECT_EQ(keptText(600), "-,$,,");
  EXPECT_EQ(keptText(601), "(.EUR.)");
  for (int32_t e = 600; e <= 604; ++e) EXPECT_EQ(kept(e).enabled, 0) << e;
  EXPECT_EQ(keptText(290), "-");
  EXPECT_EQ(keptText(270), "$");
  EXPECT_EQ(kept(310).value, 1);
  EXPECT_EQ(keptText(250), "$1,234.56");
  EXPECT_EQ(keptText(260), "$-1,234.56");  // the fill puts the prefix first

  WINDOW cur = openSub(CURRENCY);
  ASSERT_NE(cur, 0);
  WIN_LIST_SET_SEL(ctl(cur, 240), 1, 1);
  code(7, CURRENCY, 240);
  EXPECT_EQ(windowText(cur, 290), "(");
  EXPECT_EQ(windowText(cur, 270), "EUR");
  EXPECT_EQ(windowText(cur, 280), ")");
  EXPECT_EQ(number(311), 1);  // '.' groups, ',' points
  EXPECT_EQ(windowText(cur, 250), "EUR1.234,56)");
  EXPECT_EQ(windowText(cur, 260), "(EUR1.234,56)");

  WIN_LIST_SET_SEL(ctl(cur, 240), 1, 0);
  WIN_LIST_SET_SEL(ctl(cur, 240), 2, 1);
  code(7, CURRENCY, 240);
  EXPECT_EQ(windowText(cur, 290), "a");
  EXPECT_EQ(windowText(cur, 270), "b");
  EXPECT_EQ(windowText(cur, 280), "");
  EXPECT_EQ(windowText(cur, 300), "");
  // a changed prefix recomposes the third definition only, and enables it
  SET_TITLE(ctl(cur, 270), "GBP");
  SET_TITLE(ctl(cur, 300), "123456789012");  // an edit gives at most 9 characters
  code(1, CURRENCY, 240);
  EXPECT_EQ(value(602)->text.s, "a.GBP..123456789");
  EXPECT_EQ(value(602)->enabled, 1);
  EXPECT_EQ(value(601)->text.s, "(.EUR.)");
  for (int32_t e : {600, 601, 603, 604}) EXPECT_EQ(value(e)->enabled, 0) << e;
  EXPECT_EQ(windowText(cur, 260), "aGBP1.234,56123456789");
  // code 1 outside the currency page does nothing
  value(602)->text.assign("x");
  code(1, MAIN, 240);
  EXPECT_EQ(value(602)->text.s, "x");
}

TEST_F(PreferencesTest, ChartsFontsAndTheStoredPages) {
  pt::setting(100, 166, int16_t(1));
  pt::setting(100, 131, int16_t(0));
  pt::setting(100, 133, int16_t(1));
  pt::setting(100, 130, "Helvetica");
  pt::setting(100, 164, "3.5");
  pt::setting(100, 105, "1000");
  pt::setting(100, 162, int16_t(1));
  openMain();
  _CDECIMAL = ',';  // start-up took it from the host
  code(0);
  EXPECT_EQ(kept(485).value, 1);
  EXPECT_EQ(kept(491).value, 1);
  EXPECT_EQ(kept(510).value, 1);
  EXPECT_EQ(kept(500).value, 0);
  EXPECT_EQ(keptText(480), "Helvetica");
  EXPECT_EQ(kept(553).value, 1);
  EXPECT_EQ(keptText(554), "3,5");

  pt::fonts(1, {{"Courier", 3}, {"Helvetica", 7}, {"Helvetica", 9}});
  SET_TITLE(ctl(mainDlg, 140), "1000");
  code(13);
  std::vector<std::string> w = writes();
  // the general page (memory and list order unchanged: not written, no notes),
  // then the charts page with the first font of that name
  const Texts charts = {"130=Helvetica", "166#1", "165=7", "131#0", "132#0", "133#1", "136#0", "137#0", "164=3.5"};
  ASSERT_GE(w.size(), charts.size());
  EXPECT_EQ(Texts(w.end() - long(charts.size()), w.end()), charts);
  EXPECT_FALSE(wrote(w, 105));
  EXPECT_FALSE(wrote(w, 162));
  EXPECT_TRUE(wrote(w, 161) && wrote(w, 103) && wrote(w, 104) && wrote(w, 106));
  EXPECT_TRUE(pt::notes().empty());
  EXPECT_EQ(pt::liveFontLists(), 0);

  // no font of that name: 165 keeps its value; radio 552 writes its text
  kept(480).text.assign("Times");
  kept(553).value = 0;
  kept(552).value = 1;
  const size_t before = pt::settingWrites().size();
  code(13);
  w = writes(before);
  EXPECT_FALSE(wrote(w, 165));
  EXPECT_EQ(w.back(), "164=FIXED");
  EXPECT_EQ(pt::requests().size(), 0u);  // no host windows to tell
  pt::hostWindow(7, true);
  pt::hostWindow(9, true);
  code(13);
  ASSERT_EQ(pt::requests().size(), 1u);
  EXPECT_EQ(pt::requests()[0].ordinal, 50);
  EXPECT_EQ(pt::requests()[0].request, 55);
  _CDECIMAL = '.';
}

TEST_F(PreferencesTest, TheMemoryBoundsAndTheNotesOfTheGeneralPage) {
  // texts go straight into the windows, past the edits' own checks
  pt::notifyTextChanges(false);
  pt::setting(100, 105, "1000");
  pt::setting(100, 162, int16_t(1));
  openMain();
  code(0);
  struct Case {
    const char* memory;
    bool stored;
  };
  for (const Case& c : {Case{"63", false}, Case{"16001", false}, Case{"", false}, Case{"64", true},
                        Case{"16000 MB", true}}) {
    SCOPED_TRACE(c.memory);
    const size_t before = pt::settingWrites().size();
    SET_TITLE(ctl(mainDlg, 140), c.memory);
    code(13);
    const std::vector<std::string> w = writes(before);
    // not even the radios and check boxes of the page, while the charts page is
    EXPECT_EQ(wrote(w, 161), c.stored);
    EXPECT_EQ(wrote(w, 103), c.stored);
    EXPECT_TRUE(wrote(w, 130));
  }
  ASSERT_EQ(pt::notes().size(), 2u);  // 1083 for each changed memory value
  EXPECT_EQ(pt::notes()[0].number, 1083);
  EXPECT_EQ(*pt::settingText(100, 105), "16000");

  // a changed list order shows note 1140 and reaches the dictionary
  SET_TITLE(ctl(mainDlg, 140), "16000");
  _CHECKRADIO(OpWords::of({166}), P);
  _DLGDICT.orderPreference = 1;
  code(13);
  EXPECT_EQ(pt::notes().size(), 3u);
  EXPECT_EQ(pt::notes().back().number, 1140);
  EXPECT_EQ(_DLGDICT.orderPreference, 0);
}

TEST_F(PreferencesTest, DefaultsNeedArmingAndComeFromTheOtherSections) {
  pt::setting(100, 161, int16_t(0));
  pt::setting(101, 161, int16_t(1));
  pt::setting(251, 116, "D,E,F,G");
  openMain();
  code(0);
  EXPECT_EQ(number(161), 1);
  code(9002);  // not armed
  EXPECT_EQ(number(161), 1);
  code(8);
  code(0);  // disarms
  code(9002);
  EXPECT_EQ(number(161), 1);
  // the ops reach the callback through the custom-callback action
  _CUSTOMCALLBACK(OpWords::fromParams({0, 8, 0, 0, 0}), P);
  code(9002);
  EXPECT_EQ(number(160), 1);
  EXPECT_EQ(keptText(600), "D,E,F,G");
  EXPECT_EQ(kept(600).enabled, 1);  // a refilled definition reaches the command
  EXPECT_EQ(windowText(mainDlg, 100), "SPSS.JNL");
  EXPECT_EQ(number(110), 1);
  code(9002);  // disarmed by the refill
  EXPECT_EQ(number(160), 1);
  // codes with a high word are nothing
  _CBPREFERENCES(OpWords::fromParams({0, 0x10008, 0, 0, 0}), P, MAIN);
  code(9002);
  EXPECT_EQ(number(160), 1);
}

TEST_F(PreferencesTest, TheJournalPathAndTheKeywordMatch) {
  openMain();
  code(0);
  EXPECT_EQ(keptText(560), std::string(kTempDir) + "SPSS.JNL");
  kept(560).text.assign("sub\\dir\\..\\log.jnl");
  code(7);
  EXPECT_EQ(windowText(mainDlg, 100), "C:\\SUB\\LOG.JNL");
  kept(560).text.assign("");
  code(7);  // the manager cannot make it absolute: shown as it stands
  EXPECT_EQ(windowText(mainDlg, 100), "");

  EXPECT_EQ(_GETINDEXOPTION("", 255, 257), -1);
  EXPECT_EQ(_GETINDEXOPTION(nullptr, 255, 257), -1);
  EXPECT_EQ(_GETINDEXOPTION("oFf", 255, 257), 2);
  EXPECT_EQ(_GETINDEXOPTION("OF", 255, 257), -1);
  EXPECT_EQ(_GETINDEXOPTION("\xC4N", 256, 256), -1);  // only ASCII letters fold
}

TEST_F(PreferencesTest, TheFontListAction) {
  openMain();
  WINDOW charts = openSub(CHARTS);
  ASSERT_NE(charts, 0);
  _CHECKCHECKBOX(OpWords::of({485}), P);  // font kind 1
  pt::fonts(1, {{"Arial", 1}, {std::string(31, 'W'), 2}, {"Symbol", 3}});
  pt::listCapacity(ctl(charts, 470), 2);
  _FILLFONTLBOX(OpWords::of({470, 0, 485}), P);
  EXPECT_EQ(pt::listLines(ctl(charts, 470)), (Texts{"Arial", std::string(31, 'W')}));
  ASSERT_EQ(pt::notes().size(), 1u);  // one note for the refused line
  EXPECT_EQ(pt::notes()[0].number, 5078);
  SLIST l = value(470)->list.get();
  ASSERT_EQ(SLIST_COUNT(l), 3);  // the list keeps every font
  EXPECT_EQ(pt::liveFontLists(), 0);

  // no font list of that kind: the list stays as it was
  _CLEARCHECKBOX(OpWords::of({485}), P);
  _FILLFONTLBOX(OpWords::of({470, 0, 485}), P);
  EXPECT_EQ(SLIST_COUNT(value(470)->list.get()), 3);

  _FILLFONTLBOX(OpWords::of({999, 0, 485}), P);
  _FILLFONTLBOX(OpWords::of({470, 0, 998}), P);
  ASSERT_EQ(alertNumbers(), (std::vector<int16_t>{1068, 1068}));
  EXPECT_EQ(std::get<int64_t>(pt::alerts()[1].args[0]), 998);
}
