// Control queries: small read-only questions about a control's value and
// windows, the text of an expression check, and the actions of the family.
#include "quordlg/control_queries.h"

#include <cstring>
#include <string>

#include "engine/host_texts.h"
#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_helpers.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/syntax.h"

namespace {

bool validProc(int32_t p) { return p >= 0 && p < kProcCount && _PROCEDUREVECTOR[p].loaded(); }

// The control's vector index, or -1 with alert 1068 when the procedure lacks it.
int32_t findControl(int32_t p, int32_t id) {
  const int32_t vi = validProc(p) ? _LGETCTLINDEXINPROCVEC(p, id) : -1;
  if (vi < 0) QUORMGR_36(1068, 0, 0, id);
  return vi;
}

// Digits from text[i] on as a number (clamped); i moves past them.
int32_t digitsAt(const std::string& text, size_t& i) {
  int64_t v = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    v = std::min<int64_t>(v * 10 + (text[i] - '0'), INT32_MAX);
    ++i;
  }
  return int32_t(v);
}

// Text of the edit at vector index vi through the current-value rule.
std::string textAt(int32_t p, int32_t vi) {
  const ValueRecord* r = vi >= 0 ? _CURRENTVALUERECORD(p, vi) : nullptr;
  return r != nullptr ? r->text.s : std::string();
}

// At most `capacity` characters; empty after alert 1078 when missing.
std::string resource(int32_t number, int32_t capacity) { return hostText(number, capacity + 1).value_or(std::string()); }

}  // namespace

extern "C" {

int16_t _GETTEXTCONTROLVALUE(int32_t p, int16_t id, std::string* text) {
  if (text != nullptr) text->clear();
  const int32_t vi = findControl(p, id);
  if (vi < 0) return 0;
  const ValueRecord* r = _CURRENTVALUERECORD(p, vi);
  if (r == nullptr || r->enabled == 0) return 0;
  if (text != nullptr) *text = r->text.s;
  return 1;
}

int16_t _ISRADIOBTNCHECKED(int32_t p, int16_t id) {
  const int32_t vi = findControl(p, id);
  if (vi < 0) return 0;
  const ValueRecord* r = _CURRENTVALUERECORD(p, vi);
  return r != nullptr && r->enabled != 0 && r->value != 0 ? 1 : 0;
}

void _VPOINTTEXTRIGHT(WINDOW dialog, int16_t id) { _DLGSETARROWBUTTONDIRECTION(dialog, id, 1); }
void _VPOINTTEXTLEFT(WINDOW dialog, int16_t id) { _DLGSETARROWBUTTONDIRECTION(dialog, id, 0); }

int32_t _IGETLYRDEPTH(int32_t id, int32_t p) {
  const int32_t vi = findControl(p, id);
  if (vi < 0) return -1;
  const ControlVector& v = _PROCEDUREVECTOR[p].image->vectors[size_t(vi)];
  if (v.kind != Kind::Static && v.kind != Kind::Edit) return -1;
  const std::string title = textAt(p, vi).substr(0, 511);
  // "<layer> <word> <count>": the number from the first digit, one blank,
  // the word up to the next digit, then the count
  size_t i = size_t(_FINDFIRSTDIGIT(title.c_str()));
  digitsAt(title, i);
  while (i < title.size() && !(title[i] >= '0' && title[i] <= '9')) ++i;
  return digitsAt(title, i);
}

char* _BUILDCOMPUTECHECKTEXT(int32_t p, int32_t exprIndex, int32_t targetIndex, char** result, int16_t flag) {
  std::string prefix, middle, suffix;
  if (flag != 0) {
    prefix = resource(3382, 64);
    middle = resource(3383, 30);
    suffix = resource(3384, 10);
  } else {
    prefix = resource(3388, 64);
    middle = textAt(p, targetIndex) + " = ";
    suffix = ".";
  }
  const std::string text = prefix + middle + textAt(p, exprIndex) + suffix;
  char* block = text.size() < kBlockLimit ? static_cast<char*>(_DLGMALLOC(uint16_t(text.size() + 1), "ExprVal")) : nullptr;
  if (result != nullptr) *result = block;
  if (block == nullptr) return nullptr;
  std::memcpy(block, text.c_str(), text.size() + 1);
  return block;
}

void _SETEDITRANGE(const OpWords& w, int32_t p) {
  (void)w;
  (void)p;
}
void _GETFILESELECTIONFIELD(const OpWords& w, int32_t p) {
  (void)w;
  (void)p;
}
void _VALIDATEDATAFILEFROMFIELD(const OpWords& w, int32_t p) {
  (void)w;
  (void)p;
}

void _SUBDLGFROMSELVAR(const OpWords& w, int32_t p) {
  const int32_t id = w.pp(1);
  const int32_t vi = validProc(p) ? _LGETCTLINDEXINPROCVEC(p, id) : -1;
  if (vi < 0 || _PROCEDUREVECTOR[p].image->vectors[size_t(vi)].kind != Kind::VList) {
    QUORMGR_36(1068, 0, 0, id);
    return;
  }
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  const ValueRecord* r = rec.working && size_t(vi) < rec.working->rec.size() ? &rec.working->rec[size_t(vi)] : nullptr;
  const SLIST list = r != nullptr ? r->list.get() : 0;
  const SLIST_ELT first = list != 0 ? SLIST_FIRST(list) : 0;
  if (first == 0) {
    QUORMGR_36(3346, 0, 0, "FNT002");
    rec.stop = 1;
    return;
  }
  std::string name = SLIST_GET(list, first, nullptr);
  name = name.substr(0, name.find('('));
  int32_t dialog = 0;
  if (const int32_t index = QUORIPC_19(1, name.c_str()); index != 0) {
    if (VarDescriptor* d = QUORIPC_17(1, index)) {
      dialog = d->type == 1 ? w.pp(3) : w.pp(5);
      QUORIPC_18(d);
    }
  }
  // an unknown variable has no sub-dialog: the opening's own alert
  if (dialog == 0) {
    QUORMGR_36(3361, 0, 0);
    return;
  }
  _SUBDIALOG(OpWords::fromParams({dialog, 0, 0, 0, 0}), p);
}

}  // extern "C"
