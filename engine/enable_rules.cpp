// Enable rules: whether a control passes the rule number its vector carries,
// read with the control's kind.  _ENABLECTL enables a control only when each
// of its guard controls passes its own rule.
#include <cstring>

#include "engine/proc_lookup.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_state.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"

namespace {

// The records of every layer copy of the control at vi, each chosen by the
// working-copy flag of the copy whose rule is evaluated.
std::vector<const ValueRecord*> layerRecords(const ProcRecord& rec, int32_t vi) {
  const ProcImage& img = *rec.image;
  const ControlVector& v = img.vectors[size_t(vi)];
  const ValuePool* pool = (v.workingInUse != 0 && rec.working) ? rec.working.get() : rec.kept.get();
  std::vector<const ValueRecord*> out;
  if (pool == nullptr) return out;
  size_t first = size_t(vi);
  while (first > 0 && img.vectors[first - 1].id == v.id) --first;
  for (size_t j = first; j < img.vectors.size() && img.vectors[j].id == v.id; ++j)
    if (j < pool->rec.size()) out.push_back(&pool->rec[j]);
  return out;
}

int32_t items(const ValueRecord& r) { return r.list ? SLIST_COUNT(r.list.get()) : 0; }

// A '?' outside quoted stretches; a quotation mark or apostrophe opens a
// stretch that the same character closes.
bool unquotedQuestionMark(const std::string& text) {
  char quote = 0;
  for (char ch : text) {
    if (quote != 0) {
      if (ch == quote) quote = 0;
    } else if (ch == '"' || ch == '\'') {
      quote = ch;
    } else if (ch == '?') {
      return true;
    }
  }
  return false;
}

bool itemHoldsQuestionMark(const ValueRecord& r) {
  if (!r.list) return false;
  for (SLIST_ELT e = SLIST_FIRST(r.list.get()); e != 0; e = SLIST_NEXT(r.list.get(), e)) {
    const char* text = SLIST_GET(r.list.get(), e, nullptr);
    if (text != nullptr && QUORMGR_120(text, '?') != nullptr) return true;
  }
  return false;
}

// Item count of the partner list a rule names; -1 when the procedure lacks
// it (alert 1068, so that the misconfiguration shows) or it is no list.
int32_t partnerItems(int32_t p, int32_t id) {
  const int32_t vi = _LGETCTLINDEXINPROCVEC(p, id);
  if (vi < 0) {
    QUORMGR_36(1068, 0, 0, id);
    return -1;
  }
  const Kind kind = _PROCEDUREVECTOR[p].image->vectors[size_t(vi)].kind;
  if (kind != Kind::SList && kind != Kind::VList) return -1;
  const ValueRecord* r = _CURRENTVALUERECORD(p, vi);
  return r != nullptr ? items(*r) : -1;
}

bool listRule(int32_t p, int16_t rule, const ValueRecord& cur,
              const std::vector<const ValueRecord*>& copies) {
  auto copiesWithItems = [&] {
    int n = 0;
    for (const ValueRecord* r : copies) n += items(*r) > 0 ? 1 : 0;
    return n;
  };
  const int32_t mine = items(cur);
  if (rule == 1) return copiesWithItems() >= 1;
  if (rule == 8) {
    if (copiesWithItems() < 1) return false;
    for (const ValueRecord* r : copies)
      if (itemHoldsQuestionMark(*r)) return false;
    return true;
  }
  if (rule == 10) return copiesWithItems() >= 2;
  // a partner that is missing or no list fails the rule
  if (rule >= 2 && rule <= 9000) {
    const int32_t other = partnerItems(p, rule);
    return other >= 0 && other == mine;
  }
  if (rule > 9000) {
    const int32_t other = partnerItems(p, int32_t(rule) - 9000);
    return other >= 0 && other > mine;
  }
  if (rule < -9000) return mine >= -9000 - int32_t(rule);
  // -9000 to -1 would name a partner id below 0, which is no control: such
  // rules pass, as the rules no row names do
  return true;
}

}  // namespace

extern "C" {

// A control the procedure lacks holds no guard back: it passes.  A list
// rule whose comparison list is missing or no list fails.
int16_t _EVALENABLERULE(int32_t controlId, int32_t p) {
  if (!procInTable(p)) return 1;
  const ProcRecord& rec = _PROCEDUREVECTOR[p];
  if (!rec.image) return 1;
  const int32_t vi = _LGETCTLINDEXINPROCVEC(p, controlId);
  if (vi < 0 || size_t(vi) >= rec.image->vectors.size()) return 1;
  const ValueRecord* cur = _CURRENTVALUERECORD(p, vi);
  if (cur == nullptr) return 1;
  const ControlVector& v = rec.image->vectors[size_t(vi)];
  const int16_t rule = v.enableRule;
  if (rule == 0) return 1;
  const bool active = cur->enabled != 0;
  const bool set = cur->value != 0;
  // rules 2 and 3 (active, not active) of the kinds that have them; for
  // lists they are item-count comparisons
  const bool activeRules = v.kind == Kind::Push || v.kind == Kind::Check || v.kind == Kind::Radio ||
                           v.kind == Kind::Edit;
  if (activeRules && (rule == 2 || rule == 3)) return (rule == 2) == active ? 1 : 0;

  const std::vector<const ValueRecord*> copies = layerRecords(rec, vi);
  switch (v.kind) {
    case Kind::Push:
      return 1;
    case Kind::Check:
      if (rule == 4) return set ? 1 : 0;
      if (rule == 5) return set ? 0 : 1;
      if (rule == 10) {
        int n = 0;
        for (const ValueRecord* r : copies) n += r->value != 0 ? 1 : 0;
        return n >= 2 ? 1 : 0;
      }
      return 1;
    case Kind::Radio:
      if (rule == 6) return set ? 1 : 0;
      if (rule == 7) return set ? 0 : 1;
      return 1;
    case Kind::Edit: {
      bool someText = false;
      for (const ValueRecord* r : copies) someText = someText || !r->text.s.empty();
      const bool rule1 = someText || !active;
      if (rule == 1) return rule1 ? 1 : 0;
      if (rule == 8) {
        if (!rule1) return 0;
        for (const ValueRecord* r : copies)
          if (unquotedQuestionMark(r->text.s)) return 0;
        return 1;
      }
      if (rule == 9) return cur->text.s.empty() ? 0 : 1;
      return 1;
    }
    case Kind::SList:
    case Kind::VList:
      return listRule(p, rule, *cur, copies) ? 1 : 0;
    case Kind::Static:
    case Kind::DropDown:
      return 1;
  }
  return 1;
}

}  // extern "C"
