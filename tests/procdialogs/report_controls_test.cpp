// REPORT control routines on an open rows dialog: check states and numbers
// through the current-value rule, texts cut to their capacity, the element
// behind a selection, list-selection texts, title variable tokens, the page
// length default and the choice markers on list items.
#include <string>
#include <vector>

#include "quordlg/value_copies.h"
#include "report_fixture.h"

namespace W = plat::testing;

namespace {

class ControlsTest : public ReportTest {
 protected:
  // Opens dialog 278 with list 130 holding AGE, xAGE and AGExB.
  WINDOW openWithColumns() {
    start(reportFile());
    const WINDOW dlg = open(278);
    EXPECT_NE(dlg, 0);
    cols_ = setList(rec().working->rec[size_t(_LGETCTLINDEXINPROCVEC(P, 130))],
                    {{"AGE", variable("AGE", true, 3)}, {"xAGE", variable("xAGE", true, 3)},
                     {"AGExB", variable("AGExB", true, 3)}});
    _QUORFILLLBOX(130, value(130)->list.get(), P);
    return dlg;
  }
  std::vector<std::string> items(int32_t id) {
    std::vector<std::string> out;
    const SLIST l = value(id)->list.get();
    for (SLIST_ELT e = SLIST_FIRST(l); e != 0; e = SLIST_NEXT(l, e)) out.push_back(SLIST_GET(l, e, nullptr));
    return out;
  }
  std::vector<VlElementHeader*> cols_;
};

}  // namespace

TEST_F(ControlsTest, ValuesThroughTheCurrentValueRule) {
  const WINDOW dlg = openWithColumns();
  W::click(dlg, 640);
  value(650)->text.s = "12";
  EXPECT_EQ(_QUERYCHECKBOXSTATUS(P, 640), 1) << "the working value while the dialog is open";
  EXPECT_EQ(kept(640).value, 0);
  EXPECT_EQ(_GETCTLNUMBER(P, 650), 12);
  EXPECT_EQ(_GETCTLNUMBERALT(P, 0, 650), 12);
  value(650)->text.s = "";
  EXPECT_EQ(_GETCTLNUMBER(P, 650), 0);
  value(650)->text.s = "3000000000";
  EXPECT_EQ(_GETCTLNUMBER(P, 650), -1294967296) << "wraps at 32 bits";
  EXPECT_EQ(_GETCTLNUMBER(P, 770), 0) << "a static text gives 0";
  EXPECT_TRUE(W::alerts().empty());
  EXPECT_EQ(_QUERYCHECKBOXSTATUS(P, 9999), 0);
  EXPECT_EQ(_GETCTLNUMBER(P, 9998), 0);
  ASSERT_EQ(alertNumbers(), (std::vector<int16_t>{1068, 1068}));
  // After the dialog closed the kept value answers.
  W::click(dlg, 1);
  ASSERT_EQ(W::dialogWindow(278), 0);
  EXPECT_EQ(_QUERYCHECKBOXSTATUS(P, 640), 1);
  kept(640).value = 0;
  EXPECT_EQ(_QUERYCHECKBOXSTATUS(P, 640), 0);
}

TEST_F(ControlsTest, SettingTexts) {
  const WINDOW dlg = openWithColumns();
  const std::string longText(100, 'a');
  _SETEDITCTLTEXT(610, longText.c_str(), P);
  EXPECT_EQ(value(610)->text.s, std::string(15, 'a')) << "cut to the edit's capacity";
  EXPECT_EQ(W::text(ctl(dlg, 610)), std::string(15, 'a'));
  _SETEDITCTLTEXT(770, "static", P);
  EXPECT_EQ(value(770)->text.s, "") << "only edits";
  _SETTEXTCTLTEXT(770, "Line 1 of 1", P);
  EXPECT_EQ(std::string(_GETCTLTEXTPTR(P, 770)), "Line 1 of 1");
  EXPECT_EQ(_GETCTLTEXTPTR(P, 640), nullptr);
  _SETTEXTCTLTEXT(9999, "x", P);
  EXPECT_TRUE(W::alerts().empty());
  _SETEDITCTLTEXT(9999, "x", P);
  EXPECT_EQ(alertNumbers(), std::vector<int16_t>{1068});
  // A control of a dialog that is not open takes the text into its kept value.
  _SETEDITCTLTEXT(290, "7", P);
  EXPECT_EQ(kept(290).text.s, "7");
}

TEST_F(ControlsTest, SelectionsAndTitles) {
  const WINDOW dlg = openWithColumns();
  EXPECT_EQ(_GETFIRSTSELVLNODE(P, 130), nullptr);
  W::selectLines(dlg, 130, {2, 1});
  EXPECT_EQ(_GETFIRSTSELVLNODE(P, 130), cols_[1]);
  // The target keeps prefix + the last selected item's text.
  W::resourceString(5190, "Col: ");
  _SETEDITFROMLISTSEL(130, 610, 5190, 0, P);
  EXPECT_EQ(value(610)->text.s, "Col: AGExB");
  value(650)->enabled = 0;
  _SETEDITFROMLISTSEL(130, 611, 5190, 650, P);
  EXPECT_EQ(value(611)->text.s, "") << "a disabled guard holds it back";
  // The dialog title from a control's text, the format filled with %s only.
  W::resourceString(5191, "Column %s %d%%");
  _SETTEXTCTLTEXT(770, "AGE", P);
  _SETDLGTITLEFROMCTL(P, 278, 770, 5191);
  char title[100] = {};
  GET_TITLE(dlg, title, sizeof title);
  EXPECT_EQ(std::string(title), "Column AGE %d%");
}

TEST_F(ControlsTest, TitleVariableToken) {
  const WINDOW dlg = openWithColumns();
  W::typeText(dlg, 774, "Sales by");
  W::selectLines(dlg, 130, {0, 1});
  _INSERTTITLEVARIABLE(774, 130, 160, P);
  ASSERT_EQ(W::notes().size(), 1u);
  EXPECT_EQ(W::notes()[0].number, 1120);
  W::selectLines(dlg, 130, {0});
  SendMessage(ctl(dlg, 774), EM_SETSEL, 0, MAKELPARAM(8, 8));
  _INSERTTITLEVARIABLE(774, 130, 160, P);
  EXPECT_EQ(W::text(ctl(dlg, 774)), "Sales by )AGE ");
  EXPECT_EQ(value(774)->text.s, "Sales by )AGE ");
  // From the second list when the first has no selection; a source list's
  // line carries the type mark, the token only the name.
  W::selectLines(dlg, 130, {});
  setList(*value(100), {{"NAME", variable("NAME", false, 8)}});
  _QUORFILLLBOX(100, value(100)->list.get(), P);
  ASSERT_NE(W::listLines(ctl(dlg, 100)), std::vector<std::string>{"NAME"});
  W::selectLines(dlg, 100, {0});
  SendMessage(ctl(dlg, 774), EM_SETSEL, 0, MAKELPARAM(0, 0));
  _INSERTTITLEVARIABLE(774, 130, 100, P);
  EXPECT_EQ(value(774)->text.s, " )NAME Sales by )AGE ");
}

TEST_F(ControlsTest, PageLengthDefault) {
  openWithColumns();
  _SETPAGELENGTHDEFAULT(P, 611);
  EXPECT_EQ(value(611)->text.s, "") << "a setting that cannot be read changes nothing";
  struct Case { std::string setting, text; };
  for (const Case& c : {Case{"66", "66"}, Case{"0", "59"}, Case{"long", "59"}}) {
    W::setting(250, 129, c.setting);
    value(611)->enabled = 0;
    _SETPAGELENGTHDEFAULT(P, 611);
    EXPECT_EQ(value(611)->text.s, c.text) << c.setting;
    EXPECT_EQ(value(611)->enabled, 1);
  }
}

TEST_F(ControlsTest, MarkersAddedAndStripped) {
  const WINDOW dlg = openWithColumns();
  W::selectLines(dlg, 130, {0, 1, 2});
  // Radio 261 of the sub-dialog stands for the choice.
  _SETLISTSELMARKER(130, 0, 1, 5136, 261, P);
  EXPECT_EQ(items(130), (std::vector<std::string>{"AGE (x)", "xAGE (x)", "AGExB (x)"}));
  EXPECT_EQ(W::listLines(ctl(dlg, 130)), items(130));
  EXPECT_EQ(W::listSelection(ctl(dlg, 130)), (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(_MARKERRADIOOF(cols_[0]), 261);
  EXPECT_EQ(_GETFIRSTSELVLNODE(P, 130), cols_[0]) << "the element data moves with the item";
  _SETLISTSELMARKER(130, 0, 2, 5136, 262, P);
  // Leading marker characters are kept; a name holding one loses its tail.
  EXPECT_EQ(items(130), (std::vector<std::string>{"AGE", "xAGE", "AGE"}));
  EXPECT_EQ(_MARKERRADIOOF(cols_[2]), 262);
  _SETLISTSELMARKER(130, 0, 7, 5136, 0, P);
  EXPECT_EQ(items(130), (std::vector<std::string>{"AGE", "xAGE", "AGE"})) << "another mode changes nothing";
  _SETLISTSELMARKER(130, 0, 1, 5136, 9999, P);
  EXPECT_EQ(alertNumbers(), std::vector<int16_t>{1068});
  EXPECT_EQ(items(130), (std::vector<std::string>{"AGE", "xAGE", "AGE"}));
}

TEST_F(ControlsTest, MarkerShowsTheChoice) {
  const WINDOW dlg = openWithColumns();
  W::selectLines(dlg, 130, {1});
  _SETLISTSELMARKER(130, 0, 1, 5136, 262, P);
  W::selectLines(dlg, 130, {0});
  takeEvents();
  _SETLISTSELMARKER(130, 0, 0, 5136, 0, P);
  EXPECT_TRUE(W::alerts().empty()) << "an item without a marker names no radio button";
  W::selectLines(dlg, 130, {1});
  takeEvents();
  _SETLISTSELMARKER(130, 0, 0, 5136, 0, P);
  EXPECT_EQ(kept(262).value, 1);
  EXPECT_TRUE(ran("262:4"));
  EXPECT_TRUE(W::alerts().empty());
}
