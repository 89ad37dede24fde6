// The REPORT procedures as the tests see them: procedure 178's main dialog
// with its lists, FORMAT edits, statistic boxes and layered title edits, its
// sub-dialogs' controls, the host's REPORT texts, and active-file variables
// with their dialog-dictionary entries.
#pragma once
#include <string>
#include <vector>

#include "../engine/dialog_fixture.h"
#include "platform/quorheap.h"
#include "platform/quorxvtw.h"
#include "quordlg/dictionary.h"
#include "quordlg/report.h"
#include "quordlg/syntax.h"

namespace reportfx {

// The controls of procedure 178's sub-dialogs, after their buttons: the
// data column's format (1430), the break's summaries (1435), the break's
// options (1440) and the break column's format (1445).
inline void dataFormatControls(cbfw::Dialog& s) {
  s.staticText(74, 20);
  s.edit(250, 120);
  s.dropDown(260, 5010, 3);
  s.radioGroup({261, 262, 263});
  s.radioGroup({270, 271});
  s.edit(290, 16);
  s.edit(300, 16);
  s.radioGroup({310, 311});
}
inline void breakSummaryControls(cbfw::Dialog& b) {
  for (int32_t id : {320, 325, 330, 335, 340, 345, 350, 355, 360, 365, 380, 395}) b.check(id);
  for (int32_t id : {375, 390, 400, 401}) b.edit(id, 16);
}
inline void breakOptionsControls(cbfw::Dialog& o) {
  o.radioGroup({420, 421, 422});
  o.edit(423, 16);
  o.edit(424, 16);
}
inline void breakFormatControls(cbfw::Dialog& k) {
  for (int32_t id : {428, 432, 457}) k.staticText(id, 20);
  k.edit(430, 120);
  k.dropDown(435, 5010, 3);
  k.radioGroup({436, 437, 438});
  k.radioGroup({440, 441});
  k.edit(455, 16);
  k.edit(460, 16);
  k.radioGroup({465, 466});
}

}  // namespace reportfx

class ReportTest : public DialogTest {
 protected:
  static constexpr int32_t P = 178;

  void SetUp() override {
    DialogTest::SetUp();
    proc_ = P;
    namespace pt = plat::testing;
    pt::resourceString(4650, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.$#@");
    pt::resourceString(4651, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz$#@");
    pt::resourceString(4652, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_$#@");
    const std::vector<std::pair<int32_t, std::string>> texts = {
        {5177, "FORMAT="}, {5069, "/TITLE="}, {5172, "/FOOTNOTE="}, {5070, "LEFT"}, {5071, "CENTER"},
        {5072, "RIGHT"}, {5008, "VALUES"}, {5009, "LABELS"}, {5010, "LEFT"}, {5011, "CENTER"}, {5012, "RIGHT"},
        {5013, " (OFFSET(%s))"}, {5014, " (OFFSET(CENTER))"}, {5018, "/BREAK="}, {5019, "/SUMMARY="},
        {5020, " (SKIP(%s))"}, {5022, "(PAGE)"}, {5023, "(NONE)"}, {5080, "'Grand Total'"}, {5081, "(TOTAL)"},
        {5082, "(NOBREAK)"}, {1602, " - "},
        {5025, "VALIDN"}, {5026, "SUM"}, {5027, "MEAN"}, {5028, "STDDEV"}, {5029, "MIN"}, {5030, "MAX"},
        {5031, "SKEW"}, {5032, "KURT"}, {5033, "VAR"}, {5034, "PCGT(%s)"}, {5035, "PCLT(%s)"},
        {5036, "PCIN(%s,%s)"},
        {5048, "'N'"}, {5049, "'Sum'"}, {5050, "'Mean'"}, {5051, "'StdDev'"}, {5052, "'Minimum'"},
        {5053, "'Maximum'"}, {5054, "'Skewness'"}, {5055, "'Kurtosis'"}, {5056, "'Variance'"},
        {5057, "'% > %s'"}, {5058, "'% < %s'"}, {5059, "'In %s to %s'"},
        {5136, " (x)"}, {5120, " (m)"}, {5175, "59"}, {5139, " (total)"}, {5140, " (sum)"},
        {5141, " (mean)"},
    };
    for (const auto& [n, t] : texts) pt::resourceString(n, t);
  }

  // Procedure 178: main dialog 278 and the sub-dialogs 1430, 1435, 1440 and
  // 1445 with the controls their stores and fills use.
  static cbfw::File reportFile() {
    cbfw::File f;
    auto& p = f.proc(P);
    auto& d = p.dialog(278);
    d.push(1);
    d.push(2);
    d.varList(100).source();
    d.varList(130);
    d.varList(160);
    d.edit(610, 16);
    d.edit(611, 16);
    d.check(640);
    d.edit(650, 16);
    for (int32_t id : {470, 475, 480, 485, 490, 495, 500, 505, 510, 515, 530, 545}) d.check(id);
    for (int32_t id : {525, 540, 560, 561}) d.edit(id, 16);
    d.staticText(770, 40);
    for (int32_t id : {774, 776, 778}) d.layered(id, Kind::Edit, 3, 60);
    d.staticText(780, 40);
    for (int32_t id : {784, 786, 788}) d.layered(id, Kind::Edit, 3, 60);
    auto& s = p.dialog(1430);
    s.push(20);
    reportfx::dataFormatControls(s);
    reportfx::breakSummaryControls(p.dialog(1435));
    auto& o = p.dialog(1440);
    o.push(22);
    reportfx::breakOptionsControls(o);
    auto& k = p.dialog(1445);
    k.push(23);
    reportfx::breakFormatControls(k);
    return f;
  }


  // Procedure 179's main dialog 279: the column list 120, the break list
  // 160, the shared-break box 481 and the indentation edit 483.
  static void addColumnsProc(cbfw::File& f) {
    auto& d = f.proc(179).dialog(279);
    d.push(1);
    d.varList(120);
    d.varList(160);
    d.check(481);
    d.edit(483, 16);
    auto& s = f.proc(179).dialog(1470);
    s.staticText(74, 20);
    for (int32_t id = 250; id <= 261; ++id) s.radio(id).data16(0, int16_t(id - 250)).data16(2, int16_t(261 - id));
    for (int32_t id : {270, 280, 285}) s.staticText(id, 20);
    for (int32_t id : {275, 290, 291}) s.edit(id, 16);
    auto& o = f.proc(179).dialog(1480);
    o.check(335);
    o.edit(345, 40);
    o.radioGroup({350, 351, 352});
    o.edit(360, 16);
    o.edit(365, 16);
    auto& t = f.proc(179).dialog(1510);
    t.dropDown(585, 5139, 3);
    t.radioGroup({586, 587, 588});
    t.varList(575);
  }
  static ValueRecord& keptOf179(int32_t id) {
    return _PROCEDUREVECTOR[179].kept->rec[size_t(_LGETCTLINDEXINPROCVEC(179, id))];
  }
  static const VarDescriptor* descriptor(const char* name) {
    const int32_t i = QUORIPC_19(1, name);
    return i > 0 ? QUORIPC_53(1, i) : nullptr;
  }

  // The controls' kept values as the generators read them.
  static ProcRecord& rec178() { return _PROCEDUREVECTOR[P]; }
  static ValueRecord& keptOf(int32_t id, int copy = 0) {
    return rec178().kept->rec[size_t(_LGETCTLINDEXINPROCVEC(P, id) + copy)];
  }
  static int32_t firstCopy(int32_t id) {
    const auto& v = rec178().image->vectors;
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i].id == id) return int32_t(i);
    return -1;
  }
  static void layerTexts(int32_t id, const std::vector<std::string>& texts) {
    const int32_t first = firstCopy(id);
    for (size_t k = 0; k < texts.size(); ++k) rec178().kept->rec[size_t(first) + k].text.s = texts[k];
  }

  // A variable of the active file with its dictionary entry; the entry number.
  static int32_t variable(const std::string& name, bool numeric, uint8_t printWidth, const char* label = nullptr,
                          const std::vector<plat::testing::ValueLabel>& valueLabels = {}) {
    VarDescriptor d;
    std::snprintf(d.name, sizeof d.name, "%s", name.c_str());
    d.type = numeric ? 1 : 2;
    d.fmtWidth = printWidth;
    if (label != nullptr || !valueLabels.empty()) plat::testing::addVariable(d, label ? label : "", valueLabels);
    else plat::testing::addVariable(d);
    DlgDictEntry e;
    e.name = name;
    e.type = numeric ? 1 : 2;
    _DLGDICT.entries.push_back(e);
    return int32_t(_DLGDICT.entries.size() - 1);
  }
  // A dictionary entry the engine does not know.
  static int32_t unknownVariable(const std::string& name) {
    DlgDictEntry e;
    e.name = name;
    e.type = 1;
    _DLGDICT.entries.push_back(e);
    return int32_t(_DLGDICT.entries.size() - 1);
  }

  // A variable list of items naming dictionary entries; the elements, in order.
  static std::vector<VlElementHeader*> setList(ValueRecord& v, const std::vector<std::pair<std::string, int32_t>>& items) {
    SLIST l = SLIST_NEW();
    std::vector<VlElementHeader*> out;
    for (const auto& [text, entry] : items) {
      VlElementHeader* h = _NEWVLELEMENT(entry, 0);
      SLIST_ADD(l, 0, text.c_str(), reinterpret_cast<SLIST_DATA>(h));
      out.push_back(h);
    }
    v.list = OwnedSList(l, true);
    v.value = int16_t(items.size());
    return out;
  }

  // The element data of item i of a list.
  static VlElementHeader* elementAt(SLIST list, int32_t i) {
    SLIST_DATA d = 0;
    SLIST_GET(list, SLIST_ELT_AT(list, i), &d);
    return reinterpret_cast<VlElementHeader*>(d);
  }

  // Puts a record into an element's attribute chain as a store would.
  template <class T>
  static T* attach(VlElementHeader* h, int16_t type, AttrFreeFn free, AttrCopyFn copy, const T& value) {
    T* r = static_cast<T*>(copy(const_cast<T*>(&value)));
    _INSERTVLNODE(h, _NEWVLATTRIBUTE(free, copy, r, type));
    return r;
  }
  static void format(VlElementHeader* h, const ColumnFormatRecord& r, bool breakColumn = false) {
    attach(h, 1, breakColumn ? _FREEBREAKCOLFORMAT : _FREEDATACOLFORMAT,
           breakColumn ? _COPYBREAKCOLFORMAT : _COPYDATACOLFORMAT, r);
  }
  static void summaries(VlElementHeader* h, const BreakSummaryRecord& r) {
    attach(h, 2, _FREEBREAKSUMMARIES, _COPYBREAKSUMMARIES, r);
  }
  static void options(VlElementHeader* h, const BreakOptionsRecord& r) {
    attach(h, 3, _FREEBREAKOPTIONS, _COPYBREAKOPTIONS, r);
  }

  // Starts the library on the file and loads procedure 178 without opening it.
  void loadReport(const cbfw::File& f) {
    start(f);
    ASSERT_EQ(_LOADPROCIMAGE(P), 1);
  }

  // Runs a generator as a generation would: inside a syntax pool.
  static std::string run(char* (*generator)()) {
    _SYNTAXPOOL = QUORHEAP_10("DlgSyntax");
    char* t = generator();
    std::string out = t != nullptr ? std::string(t) : std::string("<null>");
    if (t != nullptr) QUORHEAP_8(t);
    QUORHEAP_11(_SYNTAXPOOL);
    _SYNTAXPOOL = 0;
    return out;
  }
  static std::string titles(int32_t title, int32_t left, int32_t center, int32_t right, int16_t keyword) {
    _SYNTAXPOOL = QUORHEAP_10("DlgSyntax");
    char* t = _PSZGENERATETITLESORFOOTNOTES(P, title, left, center, right, keyword);
    std::string out = t != nullptr ? std::string(t) : std::string("<null>");
    if (t != nullptr) QUORHEAP_8(t);
    QUORHEAP_11(_SYNTAXPOOL);
    _SYNTAXPOOL = 0;
    return out;
  }
};
