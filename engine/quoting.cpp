// Quoting of user texts in command text, reading quoted texts back, range
// items, and name search in expressions.
#include <cstring>
#include <string>

#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/syntax.h"

namespace {

bool isQuote(char c) { return c == '\'' || c == '"'; }
char otherQuote(char q) { return q == '\'' ? '"' : '\''; }
bool isDigit(char c) { return static_cast<unsigned char>(c) >= '0' && static_cast<unsigned char>(c) <= '9'; }

// The opening quote and whether the text holds both quote characters.
void chooseQuote(std::string_view text, char& open, bool& mixed) {
    char first = 0;
    mixed = false;
    for (char c : text) {
        if (!isQuote(c)) continue;
        if (first == 0) {
            first = c;
        } else if (c != first) {
            mixed = true;
            break;
        }
    }
    open = (first == 0 || first == '"') ? '\'' : '"';
}

// Walks the quoted text at the start of text; appends its content to out
// when out is given. Returns the offset after the last closing quote.
size_t walkQuoted(std::string_view text, std::string* out) {
    char q = text[0];
    size_t i = 1;
    for (;;) {
        size_t close = text.find(q, i);
        if (close == std::string_view::npos) {  // unterminated: runs to the end
            if (out) out->append(text.substr(i));
            return text.size();
        }
        if (out) out->append(text.substr(i, close - i));
        i = close + 1;
        if (i + 1 < text.size() && text[i] == '+' && isQuote(text[i + 1])) {
            q = text[i + 1];
            i += 2;
            continue;
        }
        return i;
    }
}

}  // namespace

std::string _SMARTQUOTE(std::string_view text) {
    char open;
    bool mixed;
    chooseQuote(text, open, mixed);
    std::string out;
    out.reserve(text.size() + 3);
    out += open;
    if (!mixed) {
        out.append(text);
    } else {
        char cur = open;
        for (char c : text) {
            if (c == cur) {  // close the piece, join, reopen with the other quote
                out += cur;
                out += '+';
                cur = otherQuote(cur);
                out += cur;
            }
            out += c;
        }
        open = cur;
    }
    out += open;
    return out;
}

size_t _QUOTEDLENGTH(std::string_view text) {
    char open;
    bool mixed;
    chooseQuote(text, open, mixed);
    size_t n = text.size() + 2;
    if (mixed) {
        char cur = open;
        for (char c : text)
            if (c == cur) {
                n += 3;
                cur = otherQuote(cur);
            }
    }
    return n;
}

extern "C" int32_t _SMARTQUOTE(const char* text, char* buffer) {
    std::string_view t = text ? std::string_view(text) : std::string_view();
    if (buffer == nullptr) return int32_t(_QUOTEDLENGTH(t) + 1);
    std::string q = _SMARTQUOTE(t);
    std::memcpy(buffer, q.c_str(), q.size() + 1);
    return int32_t(q.size() + 1);
}

std::optional<std::string> _COPYQUOTEDSTRING(std::string_view text) {
    if (text.empty() || !isQuote(text[0])) return std::nullopt;
    std::string out;
    walkQuoted(text, &out);
    return out;
}

std::optional<size_t> _SKIPQUOTEDSTRING(std::string_view text) {
    if (text.empty() || !isQuote(text[0])) return std::nullopt;
    return walkQuoted(text, nullptr);
}

void _SPLITNUMERICRANGE(const char* text, std::string& low, std::string& high) {
    low.clear();
    high.clear();
    if (text == nullptr) return;
    const std::string_view t(text);
    auto numberEnd = [&](size_t i) {
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        while (i < t.size() && (isDigit(t[i]) || t[i] == '.')) ++i;
        return i;
    };
    auto withDecimal = [](std::string s) {
        size_t dot = s.find('.');
        if (dot != std::string::npos) s[dot] = _CDECIMAL;
        return s;
    };
    size_t i = numberEnd(0);
    if (i >= t.size()) return;  // a single number is no range
    low = withDecimal(std::string(t.substr(0, i)));
    ++i;  // the character that ended the low value
    while (i < t.size() && !(isDigit(t[i]) || t[i] == '+' || t[i] == '-' || t[i] == '.')) ++i;
    if (i >= t.size()) return;
    size_t j = numberEnd(i);
    if (j >= t.size()) return;  // the high value must be followed by the closing character
    high = withDecimal(std::string(t.substr(i, j - i)));
}

void _PARSERANGETEXT(const char* text, std::string& low, std::string& high, int16_t sepFlag) {
    low.clear();
    high.clear();
    if (text == nullptr || text[0] == '?') return;  // incomplete item
    if (!isQuote(text[0])) {
        _SPLITNUMERICRANGE(text, low, high);
        return;
    }
    const std::string_view t(text);
    std::string lowValue = *_COPYQUOTEDSTRING(t);
    char keyword[21];
    if (GET_RES_STR(3013, keyword, sizeof keyword) == nullptr) {
        QUORMGR_36(1078, 0, 0, 3013);
        return;
    }
    size_t at = *_SKIPQUOTEDSTRING(t);
    const std::string_view rest = t.substr(at);
    const size_t keywordLen = std::strlen(keyword);
    if (sepFlag == 0 && rest.substr(0, keywordLen) != std::string_view(keyword, keywordLen)) {
        QUORMGR_36(3346, 0, 0, "UTL002");
        return;
    }
    size_t skip = keywordLen;
    if (sepFlag != 0) {
        char separator[129];
        if (GET_RES_STR(3402, separator, sizeof separator) == nullptr) {
            QUORMGR_36(1078, 0, 0, 3402);
            return;
        }
        skip = std::strlen(separator);
    }
    low = std::move(lowValue);
    // The separator may be longer than what is left: then there is no high value.
    if (skip > rest.size()) return;
    high = _COPYQUOTEDSTRING(rest.substr(skip)).value_or(std::string());
}

// The window gets the text even when the control is disabled and its value
// keeps the old text; the value's text is cut to the edit's capacity, and
// the window shows the same cut text.
void _SETRANGETEXT(int32_t proc, int16_t editId, const char* text) {
    const int32_t index = (proc >= 0 && proc < kProcCount) ? _LGETCTLINDEXINPROCVEC(proc, editId) : -1;
    if (index < 0) {
        QUORMGR_36(1068, 0, 0, editId);
        return;
    }
    ValueRecord* value = _CURRENTVALUERECORD(proc, index);
    const std::string t = text ? text : "";
    std::string shown = t;
    if (value != nullptr) {
        if (value->enabled) value->text.assign(t);
        if (value->text.capacity > 0 && shown.size() > size_t(value->text.capacity - 1))
            shown.resize(size_t(value->text.capacity - 1));
    }
    WINDOW win = _GETCTLWINDOW(proc, editId);
    if (win != 0) SET_TITLE(win, shown.c_str());
}

int32_t _FINDFIRSTDIGIT(const char* text) {
    if (text == nullptr) return 0;
    const int32_t len = int32_t(std::strlen(text));
    int32_t i = 0;
    while (i < len) {
        if (isDigit(text[i])) return i;
        const int32_t next = QUORMGR_128(text, int16_t(i));
        i = next > i ? next : i + 1;
    }
    return len;
}

extern "C" int16_t _BISVARINEDITSTRING(const char* expression, const char* name, int16_t caseFlag) {
    char nameChars[101];
    if (GET_RES_STR(4650, nameChars, sizeof nameChars) == nullptr) {
        QUORMGR_36(1078, 0, 0, 4650);
        return 0;
    }
    if (expression == nullptr || name == nullptr || name[0] == '\0') return 0;
    const size_t nameLen = std::strlen(name), exprLen = std::strlen(expression);
    if (nameLen + 1 > 0xFFFF || exprLen + 1 > 0xFFFF) {
        QUORMGR_31();
        return 0;
    }
    char* n = static_cast<char*>(_DLGMALLOC(uint16_t(nameLen + 1), "bIsVarInEditString1"));
    if (n == nullptr) {
        QUORMGR_31();
        return 0;
    }
    char* e = static_cast<char*>(_DLGMALLOC(uint16_t(exprLen + 1), "bIsVarInEditString2"));
    if (e == nullptr) {
        _DLGFREE(n);
        QUORMGR_31();
        return 0;
    }
    std::memcpy(n, name, nameLen + 1);
    std::memcpy(e, expression, exprLen + 1);
    if (caseFlag == 0) {
        QUORMGR_81(n);
        QUORMGR_81(e);
    }
    // Quoted texts never hold the name: blank them out, quotes included.
    for (size_t i = 0; e[i] != '\0'; ++i) {
        if (!isQuote(e[i])) continue;
        const char* close = std::strchr(e + i + 1, e[i]);
        if (close == nullptr) continue;  // an unclosed quote stays as it is
        const size_t end = size_t(close - e);
        std::memset(e + i, ' ', end - i + 1);
        i = end;
    }
    auto isNameChar = [&](char c) { return c != '\0' && std::strchr(nameChars, c) != nullptr; };
    const size_t len = std::strlen(n);  // upper-casing may change the length
    int16_t found = 0;
    const char* from = e;
    while (len > 0 && *from != '\0') {
        const char* hit = QUORMGR_124(from, n);
        if (hit == nullptr) break;
        const bool startOk = hit == e || !isNameChar(*QUORMGR_127(e, hit));
        const bool endOk = !isNameChar(hit[len]);
        if (startOk && endOk) {
            found = 1;
            break;
        }
        from = hit + len;
    }
    _DLGFREE(n);
    _DLGFREE(e);
    return found;
}
