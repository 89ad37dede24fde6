// The preferences dialog (procedure 169): its custom callback fills the
// general, output, currency and chart pages from the engine link's numbered
// settings, refills them from the built-in defaults on request, keeps the
// currency page's derived controls in step, and on OK writes the general
// and chart pages back.  Action 153 fills a list with the chart module's
// fonts.
//
// Settings live in section 100 (written here) and 250 (read only); a refill
// from the defaults reads 101 and 251 in their place.  Texts read from the
// settings are parsed by hand into bounded buffers; every text a control
// receives is cut to that control's capacity.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "engine/paths.h"
#include "platform/quorgraf.h"
#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "platform/win16.h"
#include "quordlg/actions.h"
#include "quordlg/control_state.h"
#include "quordlg/control_support.h"
#include "quordlg/dictionary.h"
#include "quordlg/engine.h"
#include "quordlg/procdialogs.h"
#include "quordlg/syntax.h"

#include "engine/library_state.h"

namespace {

// The dialog argument of the callback is compared with these two, and only for codes 1 and 7; the
// fills and the store on OK ignore which dialog is open.
constexpr int32_t kMainDialog = 269, kCurrencyDialog = 1320;
// The page fills add d to these, 0 for the settings and 1 for the defaults, so d = 1 reads 101 and
// 251. The store functions use kWritten without d and so never write to a defaults section.
constexpr int16_t kWritten = 100, kEngine = 250;

// Library words: the defaults refill is armed (code 8), the currency names
// are in list 240.
int16_t g_defaultsArmed = 0;
// Set only after the whole list was built. It is not enough alone to skip a rebuild: fillCurrency
// also wants d = 0 and exactly five items in the list.
int16_t g_currencyNamesLoaded = 0;
void resetPreferences() { g_defaultsArmed = g_currencyNamesLoaded = 0; }
// The comma expression turns a registration call into an initializer, so both registrations run
// during static initialization and need no explicit call.
const bool kResetRegistered = (registerLibraryReset(&resetPreferences), true);
const bool kCallbackRegistered = (_REGISTERCUSTOMCALLBACK(169, &_CBPREFERENCES), true);

// ---- controls -------------------------------------------------------------------------
int32_t indexOf(int32_t p, int32_t id) { return _LGETCTLINDEXINPROCVEC(p, id); }
bool exists(int32_t p, int32_t id) { return indexOf(p, id) >= 0; }

ValueRecord* current(int32_t p, int32_t id) { return _CURRENTVALUERECORD(p, indexOf(p, id)); }
// Null in three cases: the procedure lacks the control, it has no kept image, or the image has
// fewer records than the index. p itself is not tested here; the two entry points at the end do
// that before anything indexes the procedure vector.
ValueRecord* kept(int32_t p, int32_t id) {
  const int32_t vi = indexOf(p, id);
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  if (vi < 0 || !rec.kept || size_t(vi) >= rec.kept->rec.size()) return nullptr;
  return &rec.kept->rec[size_t(vi)];
}
// The working value while the control's dialog is open, else the kept one:
// the current value.
ValueRecord* working(int32_t p, int32_t id) { return current(p, id); }

// The control-state actions on one control, which act on its current value
// and window; a control the procedure lacks is left out.
OpWords idWords(int32_t id) { return OpWords::fromParams({id, 0, 0, 0, 0}); }
void check(int32_t p, int32_t id, bool on) {
  if (!exists(p, id)) return;
  if (on) _CHECKCHECKBOX(idWords(id), p);
  else _CLEARCHECKBOX(idWords(id), p);
}
void radio(int32_t p, int32_t id) {
  if (exists(p, id)) _CHECKRADIO(idWords(id), p);
}
void enable(int32_t p, int32_t id, bool on) {
  if (!exists(p, id)) return;
  if (on) _ENABLECTL(idWords(id), p);
  else _DISABLECTL(idWords(id), p);
}

// Changes the kept value alone. No window is touched, so this suits pages whose dialog takes its
// texts from the kept values later.
void setKeptText(int32_t p, int32_t id, const std::string& text) {
  if (ValueRecord* v = kept(p, id)) v->text.assign(text);
}
// The counterpart for the window: values stay as they are, and nothing happens while the control
// has no window.
void setWindowText(int32_t p, int32_t id, const std::string& text) {
  if (const WINDOW w = _GETCTLWINDOW(p, id)) SET_TITLE(w, text.c_str());
}
// The working text and the window's, for the general page's edits.
void setWorkingText(int32_t p, int32_t id, const std::string& text) {
  if (ValueRecord* v = working(p, id)) v->text.assign(text);
  setWindowText(p, id, text);
}
// size counts the closing zero, so 10 reads up to 9 characters. A missing window and an empty edit
// both give an empty text, which callers cannot tell apart.
std::string windowText(int32_t p, int32_t id, int32_t size) {
  std::string buf(size_t(size), '\0');
  const WINDOW w = _GETCTLWINDOW(p, id);
  if (w == 0 || GET_TITLE(w, buf.data(), size) == nullptr) return std::string();
  return std::string(buf.c_str());
}
// A missing record counts as 0, so the store functions write 0 for a control that has no value.
int16_t numberOf(const ValueRecord* v) { return v != nullptr ? v->value : 0; }

// ---- settings -------------------------------------------------------------------------
// A text setting; nullopt when it is absent (the default, when given, then
// stands in the buffer and is returned as well by textOr).
std::optional<std::string> textSetting(int16_t section, int16_t item, int16_t size, int16_t flag) {
  std::string buf(size_t(size), '\0');
  if (QUORIPC_38(section, item, buf.data(), size, nullptr, flag) == nullptr) return std::nullopt;
  return std::string(buf.c_str());
}
// The result of the call is ignored because the buffer holds the right text either way: the
// setting, or the default when it is absent.
std::string textOr(int16_t section, int16_t item, int16_t size, const std::string& dflt, int16_t flag) {
  std::string buf(size_t(size), '\0');
  QUORIPC_38(section, item, buf.data(), size, dflt.c_str(), flag);
  return std::string(buf.c_str());
}
int16_t numberSetting(int16_t section, int16_t item) { return QUORIPC_39(section, item, 0, 1); }
std::optional<std::string> builtIn(int16_t number, int16_t size) {
  std::string buf(size_t(size), '\0');
  if (QUORIPC_42(number, buf.data(), size) == 0) return std::nullopt;
  return std::string(buf.c_str());
}
std::string unquoted(const std::string& text) { return _COPYQUOTEDSTRING(text).value_or(text); }
// The text is taken by value and changed in place, so the caller's string keeps its case.
std::string upperCased(std::string text) {
  QUORMGR_81(text.data());
  return text;
}
// The leading decimal number of a text (optional sign); 0 when none.
int32_t leadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // The limit is tested before each digit is added, so n stays at or below 999999999 and fits the
  // 32-bit result. Later digits are skipped: "12345678901" gives 123456789.
  int64_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (n < 100000000) n = n * 10 + (text[i] - '0');
  return int32_t(negative ? -n : n);
}
// n in decimal, at most `width` characters.
std::string decimalCut(int32_t n, size_t width) { return std::to_string(n).substr(0, width); }

// ---- currency definitions -------------------------------------------------------------
constexpr size_t kFieldMax = 19;   // characters of one field of a definition
// Edits are read with room for one more byte, the closing zero. Four fields of 9 and three
// separators make a composed definition of at most 39 characters, within the 60 bytes that
// fillCurrency reads.
constexpr size_t kEditField = 9;   // characters of one field taken from its edit

// The fields stand in the order in which a definition lists them. One character both separates the
// fields in that text and groups the digits of an amount; the decimal point is then the other of
// ',' and '.'.
struct Currency {
  std::string negPrefix, prefix, suffix, negSuffix;
  char separator = ',';
  char point() const { return separator == ',' ? '.' : ','; }
};

// Copies one field, at most 19 characters, up to the end of the text, a ','
// or '.' (not consumed) or a quote (consumed); where it ended.
const char* splitField(const char* pos, std::string* field) {
  field->clear();
  for (; *pos != '\0'; ++pos) {
    if (*pos == ',' || *pos == '.') return pos;
    if (*pos == '\'' || *pos == '"') return pos + 1;
    // Characters past the limit are dropped but still passed over, so the next field starts at the
    // real separator and not inside this one.
    if (field->size() < kFieldMax) field->push_back(*pos);
  }
  return pos;
}

// "-,$,," splits into negative prefix "-", prefix "$" and two empty suffixes, with ',' as
// separator and so '.' as decimal point. composeCurrency builds the same form.
Currency splitDefinition(const std::string& definition) {
  Currency c;
  const char* p = splitField(definition.c_str(), &c.negPrefix);
  // A first field that runs to the end leaves the separator at ','.
  if (*p != '\0') c.separator = *p;
  for (std::string* field : {&c.prefix, &c.suffix, &c.negSuffix}) {
    // At the end of the text the remaining fields stay empty, and the position is never moved past
    // the closing zero. Otherwise p still stands on the separator, and QUORMGR_126 supplies the
    // start of the next field.
    if (*p == '\0') break;
    p = splitField(QUORMGR_126(p), field);
  }
  return c;
}

struct Groups {
  std::string a, b, c;  // built-in texts 252, 253, 254
};
// A missing built-in text becomes an empty group, so a sample can always be built.
Groups sampleGroups() {
  return {builtIn(252, 10).value_or(""), builtIn(253, 10).value_or(""), builtIn(254, 10).value_or("")};
}
// With groups "1", "234" and "56", a ',' separator gives "1,234.56" and a '.' separator gives
// "1.234,56".
std::string amount(const Currency& c, const Groups& g) {
  return g.a + c.separator + g.b + c.point() + g.c;
}
std::string positiveSample(const Currency& c, const Groups& g) { return c.prefix + amount(c, g) + c.suffix; }
// The negative sample as the user's edits show it: the negative prefix
// first and the negative suffix last.
std::string negativeSample(const Currency& c, const Groups& g) {
  return c.negPrefix + c.prefix + amount(c, g) + c.suffix + c.negSuffix;
}

// composeCurrency reads the choice back from radio 310 alone: set means ',', clear means '.'.
void currencyRadios(int32_t p, const Currency& c) { radio(p, c.separator == ',' ? 310 : 311); }

// ---- the pages --------------------------------------------------------------------------
void fillGeneral(int32_t p, int16_t d) {
  // 1. the journal file's name, shown in static 100
  std::string journal = d == 1 ? builtIn(177, 255).value_or("") : textSetting(kWritten, 102, 255, 0).value_or("");
  journal = unquoted(upperCased(journal));
  // Only the window of 100 is set here. resolveJournalPath replaces this text with the full path
  // built from the kept value of 560.
  setWindowText(p, 100, journal);

  // 2. the journal's state
  bool on = true;
  if (d == 0) {
    // The name above comes from section 100, but the state comes from item 102 of section 250. An
    // absent or empty state gives off or on in different ways: absent is off, while empty text
    // matches no keyword, yields -1 and counts as on. Only built-in word 257 itself yields 0 and
    // means off.
    const std::optional<std::string> state = textSetting(kEngine, 102, 255, 0);
    on = state && _GETINDEXOPTION(state->c_str(), 257, 257) != 0;
  }
  check(p, 110, on);
  enable(p, 130, on);
  for (int32_t id : {120, 121})
    if (const WINDOW w = _GETCTLWINDOW(p, id)) ENABLE_WINDOW(w, on ? 1 : 0);

  const int16_t section = int16_t(kWritten + d);
  // While the journal is off, neither radio of the pair is chosen, and the earlier choice stays.
  if (on) radio(p, numberSetting(section, 104) != 0 ? 120 : 121);
  // In each pair a nonzero setting picks the first radio. storeGeneral relies on this when it
  // writes the first radio's value back as the setting.
  radio(p, numberSetting(section, 161) != 0 ? 160 : 161);
  radio(p, numberSetting(section, 162) != 0 ? 165 : 166);
  check(p, 150, numberSetting(section, 106) != 0);

  const std::optional<std::string> memory = textSetting(section, 105, 255, 1);
  // An absent memory setting ends the page, so the two format edits below keep their contents as
  // well.
  if (!memory) return;
  setWorkingText(p, 140, *memory);

  // display format of new numeric variables: a letter, the width digits, a
  // ',' or '.', the decimal digits
  const std::optional<std::string> format = textSetting(int16_t(kEngine + d), 115, 255, 1);
  if (!format) return;
  std::string width, decimals;
  // Index 1 skips the letter. "F8.2" gives width "8" and decimals "2"; "A8" gives width "8" and
  // empty decimals; an empty format clears both edits.
  size_t i = format->empty() ? 0 : 1;
  const auto digits = [&](std::string* out) {
    while (i < format->size() && (*format)[i] >= '0' && (*format)[i] <= '9') out->push_back((*format)[i++]);
  };
  if (!format->empty()) {
    digits(&width);
    const size_t sep = i;
    while (!width.empty() && i < format->size() && ((*format)[i] == ',' || (*format)[i] == '.')) ++i;
    // Decimals are read only after at least one separator, and separators are passed only after a
    // width, so "F.2" leaves both texts empty.
    if (i > sep) digits(&decimals);
  }
  setWorkingText(p, 180, width);
  setWorkingText(p, 179, decimals);
}

// Settings 126 and 127: the keyword, or a character given as itself or as
// hexadecimal digits after "X" or "X'".
bool fillCharacter(int32_t p, int16_t section, int16_t item, int16_t keyword, int32_t keywordRadio,
                   int32_t charRadio, int32_t edit) {
  // False tells fillOutput that the setting is absent and that it should leave the rest of its
  // page alone.
  const std::optional<std::string> text = textSetting(section, item, 30, 1);
  if (!text) return false;
  // First and last are the same number, so the lookup tests one word and 0 means a match.
  if (_GETINDEXOPTION(text->c_str(), keyword, keyword) == 0) {
    setKeptText(p, edit, "");
    radio(p, keywordRadio);
    enable(p, edit, false);
    return true;
  }
  std::string shown = *text;
  // Both "X2A" and "X'2A'" are accepted, the digits starting at index 1 or 2. A code of 0 leaves
  // the edit empty, since it cannot be shown as a character.
  if (!shown.empty() && shown[0] == 'X') {
    const char* digits = shown.c_str() + (shown.size() > 1 && shown[1] == '\'' ? 2 : 1);
    const char ch = char(QUORMGR_49(digits));
    shown = ch != '\0' ? std::string(1, ch) : std::string();
  }
  setKeptText(p, edit, shown.substr(0, 1));
  radio(p, charRadio);
  return true;
}

void fillOutput(int32_t p, int16_t d) {
  const int16_t section = int16_t(kEngine + d);
  // An absent setting becomes an empty text, for which _GETINDEXOPTION gives -1; the boxes below
  // are then cleared instead of keeping an old state.
  const auto text = [&](int16_t item) { return textSetting(section, item, 30, 1).value_or(""); };
  for (const auto& [item, box] : {std::pair<int16_t, int32_t>{121, 320}, {122, 330}}) {
    check(p, box, _GETINDEXOPTION(text(item).c_str(), 256, 257) == 0);
  }
  const int16_t page = _GETINDEXOPTION(text(123).c_str(), 255, 257);
  // Words 255 to 257 give 0 to 2 and so radios 410 to 412. Without the test, an unknown word's -1
  // would address control 409; it falls back to 410.
  radio(p, 410 + (page < 0 ? 0 : page));
  check(p, 350, _GETINDEXOPTION(text(124).c_str(), 256, 257) == 0);
  radio(p, _GETINDEXOPTION(text(125).c_str(), 200, 200) == 0 ? 360 : 361);
  if (!fillCharacter(p, section, 126, 201, 370, 371, 372)) return;
  if (!fillCharacter(p, section, 127, 202, 380, 381, 382)) return;

  const int16_t lines = numberSetting(section, 128);
  // 80 and 132 have their own radios, and any other number goes to 392 with the edit. The edit
  // receives the number in all cases but is disabled unless 392 is chosen.
  const int32_t linesRadio = lines == 80 ? 390 : lines == 132 ? 391 : 392;
  radio(p, linesRadio);
  setKeptText(p, 393, decimalCut(lines, 3));
  if (linesRadio != 392) enable(p, 393, false);

  const std::optional<std::string> length = textSetting(section, 129, 30, 1);
  if (!length) return;
  // The keyword is turned into -1, which selects 401 and shows 999 in the edit. 59 selects 400,
  // and a length such as 72 selects 402 and leaves the edit usable.
  const int32_t n = _GETINDEXOPTION(length->c_str(), 259, 259) == 0 ? -1 : leadingNumber(*length);
  const int32_t lengthRadio = n == 59 ? 400 : n == -1 ? 401 : 402;
  radio(p, lengthRadio);
  setKeptText(p, 403, decimalCut(n == -1 ? 999 : n, 4));
  if (lengthRadio != 402) enable(p, 403, false);
  _PROCEDUREVECTOR[p].pendingEdit = 0;
}

void fillCurrency(int32_t p, int16_t d) {
  if (!exists(p, 240)) {
    QUORMGR_36(1068, 0, 0, 240);
    return;
  }
  ValueRecord* names = current(p, 240);
  if (names == nullptr) return;
  // The names are reused only on a fill from the settings, when an earlier fill completed and the
  // list still holds one item for each of texts 116 to 120. A refill from the defaults always
  // rebuilds it.
  if (!(g_currencyNamesLoaded != 0 && d == 0 && names->list && SLIST_COUNT(names->list.get()) == 5)) {
    const auto emptyList = [&] {
      // release() takes the list away from its owner before it is deleted, so assigning the new
      // list does not free the old one a second time.
      SLIST old = names->list.release();
      if (old != 0) _DELETESLIST(old, 1);
      names->list = OwnedSList(SLIST_NEW(), true);
    };
    emptyList();
    const WINDOW win = _GETCTLWINDOW(p, 240);
    if (win != 0) WIN_LIST_CLEAR(win);  // a rebuilt list is shown alone, not after the old lines
    bool noteShown = false;
    for (int16_t k = 116; k <= 120; ++k) {
      const std::optional<std::string> name = builtIn(k, 60);
      // A missing name is skipped. The list then has fewer than five items, so the next fill
      // builds it again.
      if (!name) continue;
      if (!names->list || SLIST_ADD(names->list.get(), 0, name->c_str(), 0) == 0) {
        // A failed add leaves an empty list instead of a partial one and ends the page before the
        // loaded flag is set, so the definitions and samples stay as they were.
        emptyList();
        return;
      }
      if (win != 0 && !WIN_LIST_ADD(win, -1, name->c_str()) && !noteShown) {
        noteShown = true;
        QUORMGR_38(5078, 0, 0);
      }
    }
    g_currencyNamesLoaded = 1;
    if (ValueRecord* k = kept(p, 240)) k->value = int16_t(SLIST_COUNT(names->list.get()));
  }

  const int16_t section = int16_t(kEngine + d);
  std::string last;
  // Counts down so that last ends up with definition 116, the first currency, which fills the part
  // edits and samples below. Definition k goes to edit k + 484: 116 to 600, 120 to 604.
  for (int16_t k = 120; k >= 116; --k) {
    last = unquoted(textSetting(section, k, 60, 1).value_or(""));
    const int32_t edit = k + 484;
    setKeptText(p, edit, last);
    if (exists(p, edit)) enable(p, edit, d == 1);
  }
  const Currency c = splitDefinition(last);
  setKeptText(p, 290, c.negPrefix);
  setKeptText(p, 270, c.prefix);
  setKeptText(p, 280, c.suffix);
  setKeptText(p, 300, c.negSuffix);
  currencyRadios(p, c);
  const Groups g = sampleGroups();
  setKeptText(p, 250, positiveSample(c, g));
  // the fill's own order: prefix before the negative prefix, negative
  // suffix before the suffix
  setKeptText(p, 260, c.prefix + c.negPrefix + amount(c, g) + c.negSuffix + c.suffix);
}

void fillCharts(int32_t p, int16_t d) {
  const int16_t section = int16_t(kWritten + d);
  // When QUORMGR_DATA_66 is 0, box 485 is cleared and disabled whatever setting 166 says.
  if (QUORMGR_DATA_66 != 0) {
    enable(p, 485, true);
    check(p, 485, numberSetting(section, 166) != 0);
  } else {
    check(p, 485, false);
    enable(p, 485, false);
  }
  // 1 checks 490, 0 checks 491 (any other nonzero value counts as 1)
  radio(p, numberSetting(section, 131) != 0 ? 490 : 491);
  for (const auto& [box, item] : {std::pair<int32_t, int16_t>{500, 132}, {510, 133}, {540, 136}, {550, 137}})
    check(p, box, numberSetting(section, item) != 0);
  setKeptText(p, 480, textSetting(section, 130, 30, 1).value_or(""));

  const std::string decimals = textSetting(section, 164, 30, 0).value_or("");
  // An empty setting counts as the first built-in format. Only a text that equals neither built-in
  // format selects 553 and is shown in edit 554.
  if (decimals.empty() || decimals == builtIn(164, 40).value_or("")) {
    radio(p, 551);
  } else if (std::optional<std::string> other = builtIn(241, 40); other && decimals == *other) {
    radio(p, 552);
  } else {
    radio(p, 553);
    std::string shown = decimals;
    // The setting holds '.', the edit shows _CDECIMAL; storeCharts changes it back. Only the first
    // point is replaced.
    if (const size_t dot = shown.find('.'); dot != std::string::npos) shown[dot] = _CDECIMAL;
    setKeptText(p, 554, shown);
  }
}

void fillJournalPath(int32_t p, int16_t d) {
  char temp[255] = {};
  QUORIPC_43(temp, int16_t(sizeof temp));
  // The length is bounded by the buffer, so a directory that fills it without a closing zero is
  // still read correctly. The default is this directory, a path separator and built-in name 177.
  std::string dflt(temp, strnlen(temp, sizeof temp));
  appendPathSeparator(dflt);
  dflt += builtIn(177, 255).value_or("");
  setKeptText(p, 560, unquoted(textOr(int16_t(kWritten + d), 102, 255, dflt, 0)));
}

// An early return inside one page ends that page only; the pages after it are still filled.
void fillPages(int32_t p, int16_t d) {
  fillGeneral(p, d);
  fillOutput(p, d);
  fillCurrency(p, d);
  fillCharts(p, d);
  fillJournalPath(p, d);
}

void resolveJournalPath(int32_t p) {
  const ValueRecord* v = kept(p, 560);
  if (v == nullptr) return;
  // Works on a copy, so the kept text stays in the ANSI character set. The path is converted to
  // OEM for QUORMGR_140 and back again before it is shown.
  std::string oem = v->text.s;
  AnsiToOem(oem.data(), oem.data());
  char full[256] = {};
  // a path the manager cannot make absolute is shown as it stands
  std::string shown = QUORMGR_140(full, oem.c_str(), 255) != nullptr ? std::string(full) : oem;
  OemToAnsi(shown.data(), shown.data());
  setWindowText(p, 100, upperCased(shown));
}

// -1 stands for a missing window, and both callers turn away anything outside 0 to 4, the range
// that maps to edits 600 to 604.
int32_t selectedCurrency(int32_t p, int32_t list) {
  const WINDOW w = _GETCTLWINDOW(p, list);
  return w != 0 ? WIN_LIST_GET_SEL_INDEX(w) : -1;
}

void showCurrency(int32_t list, int32_t p) {
  const int32_t i = selectedCurrency(p, list);
  if (i < 0 || i > 4) return;
  // A missing definition is treated as an empty one: the four parts are cleared and the separator
  // becomes ','.
  const ValueRecord* def = exists(p, 600 + i) ? working(p, 600 + i) : nullptr;
  const Currency c = splitDefinition(def != nullptr ? def->text.s : std::string());
  // Apart from the separator radios, only windows are changed, so looking through the currencies
  // does not alter the stored parts.
  setWindowText(p, 270, c.prefix);
  setWindowText(p, 280, c.suffix);
  setWindowText(p, 290, c.negPrefix);
  setWindowText(p, 300, c.negSuffix);
  currencyRadios(p, c);
  const Groups g = sampleGroups();
  setWindowText(p, 250, positiveSample(c, g));
  setWindowText(p, 260, negativeSample(c, g));
}

void composeCurrency(int32_t list, int32_t p) {
  const int32_t i = selectedCurrency(p, list);
  if (i < 0 || i > 4) return;
  Currency c;
  c.prefix = windowText(p, 270, kEditField + 1);
  c.suffix = windowText(p, 280, kEditField + 1);
  c.negPrefix = windowText(p, 290, kEditField + 1);
  c.negSuffix = windowText(p, 300, kEditField + 1);
  // Must agree with currencyRadios, which sets 310 for ','.
  c.separator = numberOf(working(p, 310)) != 0 ? ',' : '.';
  const std::string sep(1, c.separator);
  // The separator is written between all fields, empty ones too, since splitDefinition finds a
  // field by its position: "-", "$", "" and "" become "-,$,,".
  const std::string definition = c.negPrefix + sep + c.prefix + sep + c.suffix + sep + c.negSuffix;
  if (exists(p, 600 + i)) {
    if (ValueRecord* v = working(p, 600 + i)) v->text.assign(definition);
    // A fill from the settings leaves all five definition edits disabled; this enables just the
    // one that was composed.
    enable(p, 600 + i, true);
  }
  const Groups g = sampleGroups();
  setWindowText(p, 250, positiveSample(c, g));
  setWindowText(p, 260, negativeSample(c, g));
}

void storeGeneral(int32_t p) {
  // The memory size is read from the window and not from the value. With no window, or with no
  // number in the edit, it is 0 and the range test stops the page from being stored.
  const int32_t memory = leadingNumber(windowText(p, 140, 40));
  if (memory < 64 || memory > 16000) return;  // nothing of the page is written
  if (memory != numberSetting(kWritten, 105)) {
    QUORMGR_38(1083, 0, 0);
    QUORIPC_41(kWritten, 105, int16_t(memory));
  }
  QUORIPC_41(kWritten, 161, numberOf(working(p, 160)));
  const int16_t order = numberOf(working(p, 165));
  // The note, the write and the new dictionary order come only with a real change, so pressing OK
  // again with the same choice does nothing here.
  if (order != numberSetting(kWritten, 162)) {
    QUORMGR_38(1140, 0, 0);
    QUORIPC_41(kWritten, 162, order);
    _SETDLGDICTORDER(order);
  }
  QUORIPC_41(kWritten, 103, numberOf(working(p, 110)));
  QUORIPC_41(kWritten, 104, numberOf(working(p, 120)));
  QUORIPC_41(kWritten, 106, numberOf(working(p, 150)));
}

void storeCharts(int32_t p) {
  const ValueRecord* fontEdit = kept(p, 480);
  const std::string font = fontEdit != nullptr ? fontEdit->text.s : std::string();
  QUORIPC_40(kWritten, 130, font.c_str());
  QUORIPC_41(kWritten, 166, numberOf(kept(p, 485)));
  // Lists the fonts for the present state of box 485 to find the number belonging to the chosen
  // name. If no name matches, setting 165 keeps its old number while 130 already has the new name.
  FontListNode* fonts = QUORGRAF_15(numberOf(working(p, 485)));
  for (const FontListNode* n = fonts; n != nullptr; n = n->next) {
    if (std::string(n->name, strnlen(n->name, sizeof n->name)) == font) {
      char number[8];
      std::snprintf(number, sizeof number, "%u", unsigned(n->number));
      QUORIPC_40(kWritten, 165, number);
      break;
    }
  }
  QUORGRAF_16(fonts);
  for (const auto& [item, id] : {std::pair<int16_t, int32_t>{131, 490}, {132, 500}, {133, 510}, {136, 540}, {137, 550}})
    QUORIPC_41(kWritten, item, numberOf(kept(p, id)));
  std::string decimals;
  // Radio 553 is not asked: when neither 551 nor 552 is set, the text of edit 554 is taken, with
  // its first _CDECIMAL turned into the '.' that fillCharts expects.
  if (numberOf(kept(p, 551)) != 0) {
    decimals = builtIn(164, 40).value_or("");
  } else if (numberOf(kept(p, 552)) != 0) {
    decimals = builtIn(241, 40).value_or("");
  } else {
    const ValueRecord* edit = kept(p, 554);
    decimals = edit != nullptr ? edit->text.s : std::string();
    if (const size_t at = decimals.find(_CDECIMAL); at != std::string::npos) decimals[at] = '.';
  }
  QUORIPC_40(kWritten, 164, decimals.c_str());
}

void notifyPrefsChanged() {
  const HWND app = QUORMGR_32(7), frame = QUORMGR_32(9);
  if (app != 0 && frame != 0) QUORMGR_50(app, 55, 0, nullptr, frame);
}

}  // namespace

extern "C" {

// Gives the position of the text among built-in words first to last, counted from 0, or -1 when it
// is null, empty or unknown. A missing word is skipped but keeps its place: a match with 257 in
// the range 255 to 257 is 2 even when 256 is absent.
int16_t _GETINDEXOPTION(const char* text, int16_t first, int16_t last) {
  if (text == nullptr || *text == '\0') return -1;
  const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); };
  for (int32_t k = first; k <= last; ++k) {
    const std::optional<std::string> word = builtIn(int16_t(k), 100);
    if (!word) continue;
    const char* a = text;
    const char* b = word->c_str();
    while (*a != '\0' && lower(static_cast<unsigned char>(*a)) == lower(static_cast<unsigned char>(*b))) ++a, ++b;
    // Both texts must end together, so a shortened keyword such as "NO" for "NONE" does not match.
    // Case is ignored for A to Z only.
    if (*a == '\0' && *b == '\0') return int16_t(k - first);
  }
  return -1;
}

void _CBPREFERENCES(const OpWords& w, int32_t proc, int32_t dialog) {
  if (proc < 0 || proc >= kProcCount) return;
  const int32_t code = w.pp(3);
  switch (code) {
    case 0:
      g_defaultsArmed = 0;
      fillPages(proc, 0);
      break;
    case 1:
      if (dialog == kCurrencyDialog) composeCurrency(w.pp(1), proc);
      break;
    case 7:
      if (dialog == kMainDialog) resolveJournalPath(proc);
      else if (dialog == kCurrencyDialog) showCurrency(w.pp(1), proc);
      break;
    // Code 8 only arms the refill; the next 9002 carries it out and disarms it. A 9002 without an
    // earlier 8 changes nothing, and codes 0 and 13 cancel a refill still waiting.
    case 8: g_defaultsArmed = 1; break;
    case 13:
      storeGeneral(proc);
      storeCharts(proc);
      // Sent after both stores, so a receiver that reads the settings finds the new ones.
      notifyPrefsChanged();
      g_defaultsArmed = 0;
      break;
    case 9002:
      if (g_defaultsArmed != 0) {
        fillPages(proc, 1);
        g_defaultsArmed = 0;
      }
      break;
    default: break;  // also every code whose high word is not 0
  }
}

void _FILLFONTLBOX(const OpWords& w, int32_t proc) {
  if (proc < 0 || proc >= kProcCount) return;
  const int32_t listId = w.pp(1), kindId = w.pp(3);
  // Both controls are checked before anything is changed, so a missing one leaves the list and its
  // window intact.
  for (int32_t id : {listId, kindId}) {
    if (!exists(proc, id)) {
      QUORMGR_36(1068, 0, 0, id);
      return;
    }
  }
  ValueRecord* list = working(proc, listId);
  if (list == nullptr) return;
  FontListNode* fonts = QUORGRAF_15(numberOf(working(proc, kindId)));
  if (fonts == nullptr) return;  // no fonts: the list stays as it was
  const WINDOW win = _GETCTLWINDOW(proc, listId);
  if (win != 0) WIN_LIST_CLEAR(win);
  SLIST old = list->list.release();
  if (old != 0) _DELETESLIST(old, 0);
  SLIST names = SLIST_NEW();
  bool noteShown = false;
  int32_t i = 0;
  for (const FontListNode* n = fonts; n != nullptr; n = n->next, ++i) {
    const std::string name(n->name, strnlen(n->name, sizeof n->name));
    // The position is given so that window lines and string list items keep the same order. A name
    // the window refuses is still added to the string list, and the note appears once however many
    // are refused.
    if (win != 0 && !WIN_LIST_ADD(win, i, name.c_str()) && !noteShown) {
      noteShown = true;
      QUORMGR_38(5078, 0, 0);
    }
    if (names != 0) SLIST_ADD(names, 0, name.c_str(), 0);
  }
  QUORGRAF_16(fonts);
  // The record owns the new list from here on, and its value becomes the number of names, or 0
  // when no list could be made.
  list->list = OwnedSList(names, true);
  list->value = int16_t(names != 0 ? SLIST_COUNT(names) : 0);
}

}  // extern "C"
