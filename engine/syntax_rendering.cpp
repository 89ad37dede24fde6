// Rendering of control-syntax entries: each entry of a procedure's syntax
// table becomes a piece of command text built from its control's value.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/proc_lookup.h"
#include "engine/syntax_quotes.h"
#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/engine.h"
#include "quordlg/syntax.h"

namespace {

bool isDigit(char c) { return static_cast<unsigned char>(c) >= '0' && static_cast<unsigned char>(c) <= '9'; }

bool isBlank(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\n') return false;
    return true;
}

void internalError(const char* code) { QUORMGR_36(3346, 0, 0, code); }

// Control values never carry line breaks into the command text: the
// generator's own separators are the only ones, so a value cannot end the
// command and start another.
std::string flattened(std::string_view value) {
    std::string s(value);
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

// A piece built from the definition's own texts (glue) and the user's
// values.  It knows the quote left open at its end, starting from the quote
// that the command text built so far leaves open.  A value placed while a
// quote is open must not close it: each quote character of the value that
// equals the current quote closes the string, joins with '+' and reopens it
// with the other quote; the value's last string switches back, so whatever
// follows finds the quote it would have found without the value.  Glue is
// taken as it stands: its quotes are the definition's.
class Quoted {
 public:
    Quoted() : open_(openQuoteOfCommandText()) {}
    Quoted& glue(std::string_view text) {
        out_ += text;
        open_ = quoteOpenAfter(open_, text);
        return *this;
    }
    Quoted& value(std::string_view v) {
        if (open_ == 0 || v.find(open_) == std::string_view::npos) return glue(v);
        char cur = open_;
        auto swap = [&] {
            out_ += cur;
            out_ += '+';
            cur = cur == '\'' ? '"' : '\'';
            out_ += cur;
        };
        for (char c : v) {
            if (c == cur) swap();
            out_ += c;
        }
        if (cur != open_) swap();
        return *this;
    }
    std::string take() { return std::move(out_); }
    size_t size() const { return out_.size(); }

 private:
    char open_;
    std::string out_;
};

// Word `n` (1-based) of a blank-separated text; empty when missing.
std::string word(std::string_view text, int n) {
    size_t i = 0;
    for (int w = 1;; ++w) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (start == i) return std::string();
        if (w == n) return std::string(text.substr(start, i - start));
    }
}

struct Item {
    std::string text;
    SLIST_DATA data;
};

std::vector<Item> itemsOf(SLIST list) {
    std::vector<Item> items;
    if (list == 0) return items;
    items.reserve(size_t(SLIST_COUNT(list)));
    for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e)) {
        SLIST_DATA data = 0;
        const char* t = SLIST_GET(list, e, &data);
        items.push_back({flattened(t ? t : ""), data});
    }
    return items;
}

// Calls f with each item's raw text, in order, until f returns false.  The
// list is read where it lies: rendering stops at the size limit, so a long
// list is never copied first.
template <class F>
void eachText(SLIST list, F f) {
    if (list == 0) return;
    for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e)) {
        const char* t = SLIST_GET(list, e, nullptr);
        if (!f(std::string_view(t ? t : ""))) return;
    }
}

// Whether a text of n bytes, and so anything built on it, is past the size
// limit; such an entry can only stop the generation.
bool pastLimit(size_t n) { return n + 1 > size_t(kBlockLimit); }

// Field n of one text (see _NTHFIELDOFSLIST).
std::string nthField(std::string_view text, int32_t n, std::string_view sep) {
    size_t start = 0;
    size_t end = sep.empty() ? std::string_view::npos : text.find(sep);
    for (int32_t j = 1; j < n; ++j) {
        if (end == std::string_view::npos) return std::string();
        start = std::min(text.size(), end + sep.size() + 1);
        end = text.find(sep, start);
    }
    std::string f(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    while (f.size() > 1 && (f.back() == ' ' || f.back() == '\t')) f.pop_back();
    return f;
}

// The "%" piece of one item; prevRecord carries the record number over.
std::string fixedColumnPiece(std::string_view item, int32_t& prevRecord) {
    const std::string recordText = word(item, 1);
    const std::string first = word(item, 2);
    std::string last = word(item, 4);
    std::string name = word(item, 5);
    const size_t paren = name.rfind('(');
    if (paren != std::string::npos) {
        last += name.substr(paren);
        name.resize(paren);
    }
    const int32_t record = _SAFEATOL(recordText.c_str());
    std::string piece;
    if (record != prevRecord) piece = "/" + std::to_string(record) + " ";
    piece += name + " " + first + "-" + last;
    prevRecord = record;
    return piece;
}

// The "<" form of one item: every "(" and the four characters after it go.
std::string withoutFormats(const std::string& item) {
    std::string out;
    const char* p = item.c_str();
    const char* end = p + item.size();
    while (p < end) {
        if (*p != '(') {
            out += *p++;
            continue;
        }
        ++p;
        for (int k = 0; k < 4 && p < end; ++k) {
            const char* next = QUORMGR_126(p);
            p = (next > p && next <= end) ? next : p + 1;
        }
    }
    return out;
}

// Reads a decimal field of the "@" on text from pos up to the next ',' (or
// the end); advances pos past the ','. False when the field is not digits.
bool readNumber(std::string_view t, size_t& pos, int32_t& value) {
    size_t comma = t.find(',', pos);
    std::string_view digits = t.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    for (char c : digits)
        if (!isDigit(c)) return false;
    value = digits.empty() ? 0 : _SAFEATOL(std::string(digits).c_str());
    pos = comma == std::string_view::npos ? t.size() : comma + 1;
    return true;
}

struct FieldSpec {
    std::string sep = " ", sep2 = " ";
    int32_t n1 = 0, n2 = 0, flags = 0;
    bool second = false;
};

// Parses "@S X<n1>,<flags>,[<n2>,Y<S2>]"; false for an on text that does not parse.
bool parseFieldSpec(std::string_view t, FieldSpec& field) {
    size_t pos = 1;
    size_t blank = t.find(' ', pos);
    if (blank == std::string_view::npos) return false;
    std::string sep(t.substr(pos, blank - pos));
    pos = blank;
    if (!sep.empty()) ++pos;      // the blank after the separator
    field.sep = sep.empty() ? " " : sep;
    if (pos >= t.size()) return false;
    ++pos;                        // one further character
    if (!readNumber(t, pos, field.n1) || !readNumber(t, pos, field.flags)) return false;
    field.second = (field.flags >> 1) != 0;
    if (!field.second) return true;
    if (!readNumber(t, pos, field.n2)) return false;
    pos = std::min(t.size(), pos + 1);  // one more character after the ','
    field.sep2 = pos < t.size() ? std::string(t.substr(pos)) : std::string(" ");
    return true;
}

const ValueRecord* keptValue(const ProcRecord& rec, int32_t index) {
    if (!rec.kept || index < 0 || size_t(index) >= rec.kept->rec.size()) return nullptr;
    return &rec.kept->rec[size_t(index)];
}

std::optional<std::string> fieldListPiece(const ControlSyntaxEntry& e, SLIST list, int32_t proc) {
    FieldSpec field;
    if (!parseFieldSpec(e.onText, field)) {
        internalError("SYN003");
        return std::nullopt;
    }
    std::vector<Item> prefixItems;
    const int32_t prefixListId = _SAFEATOL(e.offText.c_str());
    if (prefixListId != 0) {
        const int32_t idx = _LGETCTLINDEXINPROCVEC(proc, prefixListId);
        const ValueRecord* pv = idx >= 0 ? keptValue(_PROCEDUREVECTOR[proc], idx) : nullptr;
        if (pv == nullptr) {
            QUORMGR_36(1068, 0, 0, prefixListId);
            return std::nullopt;
        }
        prefixItems = itemsOf(pv->list.get());
    }
    // Each item's fields are taken as _NTHFIELDOFSLIST takes them, item by
    // item, so no field list of the whole list is made.
    Quoted out;
    eachText(list, [&](std::string_view text) {
        const std::string e1 = flattened(nthField(text, field.n1, field.sep));
        if ((field.flags & 1) && QUORIPC_19(1, e1.c_str()) != 0) return true;
        const std::string e2 = field.second ? flattened(nthField(text, field.n2, field.sep)) : std::string();
        if (field.second && e2.empty()) return true;
        for (const Item& it : prefixItems) out.value(it.text).glue(" ");
        out.glue(e.prefix).value(e1);
        if (field.second) out.glue(field.sep2).value(e2);
        out.glue(e.suffix).glue(" ");
        // Past the size limit the remaining items are not rendered: with a
        // long prefix list before every item the whole text would grow with
        // the product of the two lists' lengths.
        return !pastLimit(out.size());
    });
    if (out.size() == 0) return std::nullopt;
    return out.take();
}

std::optional<std::string> listPiece(const ControlSyntaxEntry& e, const ValueRecord& kept, int32_t proc) {
    SLIST list = kept.list.get();
    if (list == 0 || SLIST_COUNT(list) <= 0) return std::nullopt;
    if (e.onText.empty()) {
        internalError("SYN003");
        return std::nullopt;
    }
    const std::string& pre = e.prefix;
    const std::string& suf = e.suffix;
    const std::string keyword = e.onText.substr(1);
    // Each item's piece is added in turn; once the text is past the size
    // limit the rest cannot bring it back (the quote guard only adds), so the
    // walk stops there and the text returned is past the limit as the whole
    // would be.
    Quoted body;
    const auto add = [&](const std::string& piece) {
        body.value(piece).glue(" ");
        return !pastLimit(body.size() + suf.size());
    };
    switch (e.onText[0]) {
        case '!':
            body.glue(pre);
            eachText(list, [&](std::string_view t) { return add(flattened(t)); });
            return body.glue(suf).take();
        case '|':
        case '?':
            return body.glue(pre).glue(suf).take();
        case '~':
        case '*': {
            const int before = e.onText[0] == '~' ? 1 : 3, after = 4 - before;
            body.glue(pre);
            bool past = false;
            eachText(list, [&](std::string_view t) { return !(past = !add(word(flattened(t), before))); });
            if (past) return body.glue(suf).take();
            body.glue(" ").glue(keyword).glue(" ");
            eachText(list, [&](std::string_view t) { return add(word(flattened(t), after)); });
            return body.glue(suf).take();
        }
        case '%': {
            int32_t prev = 0;
            body.glue(pre);
            eachText(list, [&](std::string_view t) { return add(fixedColumnPiece(flattened(t), prev)); });
            return body.glue(suf).take();
        }
        case '@':
            return fieldListPiece(e, list, proc);
        case '`': {
            bool first = true;
            eachText(list, [&](std::string_view t) {
                if (!first) body.glue(" ");
                first = false;
                body.glue(pre).value(flattened(t)).glue(suf);
                return !pastLimit(body.size());
            });
            return body.take();
        }
        case '&':
            body.glue(pre);
            eachText(list, [&](std::string_view t) {
                const std::string it = flattened(t);
                return add(it.substr(0, it.find('(')));
            });
            return body.glue(suf).take();
        case '<':
            body.glue(pre);
            eachText(list, [&](std::string_view t) { return add(withoutFormats(flattened(t))); });
            return body.glue(suf).take();
        default:
            internalError("SYN003");
            return std::nullopt;
    }
}

std::optional<std::string> textPiece(const ControlSyntaxEntry& e, ValueRecord& kept, bool isEdit) {
    std::string value = flattened(kept.text.s);
    if (isBlank(value)) {
        if (isBlank(e.offText)) return std::nullopt;
        return e.prefix + e.offText + e.suffix;
    }
    const char marker = e.onText.empty() ? '\0' : e.onText[0];
    if (marker == '!' && value.size() == 1) {
        // The padded value is kept, so the edit shows it at the next opening,
        // but only when the text's capacity holds it.
        value = "0" + value;
        if (kept.text.capacity >= 3) kept.text.s = value;
    }
    // An edit that holds a decimal number gives it to the engine with '.'.
    const int16_t validation = int16_t(kept.validation & 0x0F);
    if (isEdit && (validation == 4 || validation == 5)) {
        const size_t at = value.find(_CDECIMAL);
        if (at != std::string::npos) value[at] = '.';
    }
    if (marker == '~') {
        for (char c : e.prefix)
            if (isQuoteChar(c)) {
                internalError(isEdit ? "SYN001" : "SYN002");
                return std::nullopt;
            }
        return e.prefix + _SMARTQUOTE(value) + e.suffix;
    }
    return Quoted().glue(e.prefix).value(value).glue(e.suffix).take();
}

}  // namespace

std::optional<std::string> _CTLSYNTAXTEXT(const ControlSyntaxEntry& entry, int32_t vectorIndex, int32_t proc) {
    if (!procInTable(proc)) return std::nullopt;
    ProcRecord& rec = _PROCEDUREVECTOR[proc];
    if (!rec.image || !rec.kept || vectorIndex < 0 || size_t(vectorIndex) >= rec.image->vectors.size() ||
        size_t(vectorIndex) >= rec.kept->rec.size())
        return std::nullopt;
    const ControlVector& v = rec.image->vectors[size_t(vectorIndex)];
    ValueRecord& kept = rec.kept->rec[size_t(vectorIndex)];
    const bool useWorking = v.workingInUse && rec.working && size_t(vectorIndex) < rec.working->rec.size();
    const uint8_t enabled = useWorking ? rec.working->rec[size_t(vectorIndex)].enabled : kept.enabled;
    if (!enabled) return std::nullopt;

    std::optional<std::string> piece;
    switch (v.kind) {
        case Kind::Push:
            if (!isBlank(entry.onText)) piece = entry.prefix + entry.onText + entry.suffix;
            break;
        case Kind::Check:
        case Kind::Radio: {
            const std::string& t = kept.value != 0 ? entry.onText : entry.offText;
            if (!isBlank(t)) piece = entry.prefix + t + entry.suffix;
            break;
        }
        case Kind::Edit:
            piece = textPiece(entry, kept, true);
            break;
        case Kind::Static:
            piece = textPiece(entry, kept, false);
            break;
        case Kind::SList:
        case Kind::VList:
            piece = listPiece(entry, kept, proc);
            break;
        default:
            internalError("SYN004");
            return std::nullopt;
    }
    if (piece && piece->size() + 1 > size_t(kBlockLimit)) {
        QUORMGR_36(3376, 0, 0);
        _BABORT = 1;
        return std::nullopt;
    }
    return piece;
}

SLIST _NTHFIELDOFSLIST(SLIST list, int32_t n, const char* separator) {
    SLIST out = SLIST_NEW();
    if (out == 0) return 0;
    const std::string_view sep = separator ? separator : "";
    if (list == 0) return out;
    for (SLIST_ELT e = SLIST_FIRST(list); e != 0; e = SLIST_NEXT(list, e)) {
        SLIST_DATA data = 0;
        const char* t = SLIST_GET(list, e, &data);
        const std::string field = nthField(t ? t : "", n, sep);
        if (SLIST_ADD(out, 0, field.c_str(), data) == 0) {
            SLIST_DISPOSE(out);
            return 0;
        }
    }
    return out;
}
