// Command generation: a procedure's syntax tables and its controls' kept
// values become the command text that is submitted to the engine or pasted
// into the syntax window; afterwards an EXECUTE line may follow and a host
// window comes forward.
#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "engine/library_state.h"
#include "engine/syntax_quotes.h"
#include "platform/quorde.h"
#include "platform/quoredit.h"
#include "platform/quorgraf.h"
#include "platform/quorheap.h"
#include "platform/quoripc.h"
#include "platform/quormgr.h"
#include "platform/quortrnb.h"
#include "quordlg/engine.h"
#include "quordlg/modules.h"
#include "quordlg/syntax.h"

// The special generators live in other parts of the library.  Those of the
// procedure dialogs register themselves (_REGISTERSPECIALSYNTAX); the others
// are linked by name, and a type whose generator is not linked in yields
// nothing.  The recode labels (type 1) and the constraint generators
// (types 8 and 9) are always linked.

extern "C" {
int16_t _BABORT = 0;
}

namespace {

// ---- special generators registered by the procedure dialogs ------------------------------
// Filled by static initialisers of the registering files, before any
// generation runs; never reset.  Zero-initialised, so its use from another
// file's initialiser is safe.
constexpr int16_t kSpecialTypes = 10;   // types 0 to 9
SpecialSyntaxFn g_special[kSpecialTypes];

// ---- state of the running generation ----------------------------------------------------

char* g_text = nullptr;          // the command text, a block of _SYNTAXPOOL
uint16_t g_capacity = 0;         // bytes of that block; 0 before the first append
size_t g_length = 0;             // characters in it
bool g_generating = false;       // a generation is under way
int32_t g_lastCommandProc = 0;   // procedure whose command walk last ran to its end
char g_openQuote = 0;            // the quote the text leaves open (0 none)

void resetState() {
    g_text = nullptr;
    g_capacity = 0;
    g_length = 0;
    g_generating = false;
    g_lastCommandProc = 0;
    g_openQuote = 0;
    _BABORT = 0;
}
const bool g_registered = (registerLibraryReset(&resetState), true);

void freeText() {
    if (g_text != nullptr) QUORHEAP_8(g_text);
    g_text = nullptr;
    g_length = 0;
    g_openQuote = 0;
}

bool isBlankChar(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool holdsNonBlank(size_t from) {
    for (size_t i = from; i < g_length; ++i)
        if (!isBlankChar(g_text[i])) return true;
    return false;
}

bool endsWith(const char* tail) {
    const size_t n = std::strlen(tail);
    return g_length >= n && std::memcmp(g_text + g_length - n, tail, n) == 0;
}

// Cuts the text's final "." (and what follows it) when only blanks, tabs and
// newlines come after it. The text's first character is never examined.
void cutFinalDot() {
    size_t i = g_length;
    while (i > 1 && isBlankChar(g_text[i - 1])) --i;
    if (i > 1 && g_text[i - 1] == '.') {
        g_length = i - 1;
        g_text[g_length] = '\0';
    }
}

// ---- the tables -------------------------------------------------------------------------------

enum Stop { kGoOn = 0, kStop = 1 };

struct Walk {
    int32_t proc;
    ProcImage& image;

    // The table entry at k; null (after alert SYN006) when k runs past the table.
    const ControlSyntaxEntry* entryAt(int32_t k) const {
        if (k < 0 || size_t(k) >= image.controlSyntax.size()) {
            QUORMGR_36(3346, 0, 0, "SYN006");
            return nullptr;
        }
        return &image.controlSyntax[size_t(k)];
    }

    static int32_t controlOf(const ControlSyntaxEntry& e) { return e.controlId > 9000 ? e.controlId - 9000 : e.controlId; }
    static bool required(const ControlSyntaxEntry& e) { return e.controlId > 9000; }

    // First copy of the entry's control; -1 (after alert SYN005 when asked) when none.
    int32_t firstCopy(const ControlSyntaxEntry& e, bool report) const {
        const int32_t id = controlOf(e);
        for (size_t i = 0; i < image.vectors.size(); ++i)
            if (image.vectors[i].id == id) return int32_t(i);
        if (report) QUORMGR_36(3346, 0, 0, "SYN005");
        return -1;
    }

    // Number of consecutive vectors from v that carry v's id.
    int32_t copies(int32_t v) const {
        if (v < 0) return 0;
        int32_t n = 0;
        while (size_t(v + n) < image.vectors.size() && image.vectors[size_t(v + n)].id == image.vectors[size_t(v)].id) ++n;
        return n;
    }

    std::optional<std::string> render(const ControlSyntaxEntry& e, int32_t v, int32_t m) const {
        if (v < 0 || m < 0 || m >= copies(v)) return std::nullopt;
        return _CTLSYNTAXTEXT(e, v + m, proc);
    }

    // Appends a rendering; kStop when the generation must end.
    static Stop emit(const std::optional<std::string>& t) {
        if (_BABORT == 1) return kStop;
        if (t && !t->empty() && _APPENDSYNTAX(t->c_str()) != 0) return kStop;
        return kGoOn;
    }

    // The entries of a command, from k on (command-level groups).
    Stop commandEntries(int32_t k0, int32_t n) const {
        bool open = false;
        bool lastPass = false;  // the group closed during this pass
        int32_t member = 0, start = 0;
        for (int32_t j = 0; j < n;) {
            const ControlSyntaxEntry* e = entryAt(k0 + j);
            if (e == nullptr) return kStop;
            const int32_t v = firstCopy(*e, true);
            std::optional<std::string> t;
            if (e->kind == 4) {
                if (!open) {
                    open = true;
                    lastPass = false;
                    member = 0;
                    start = j;
                } else {
                    ++member;
                }
            }
            if ((open || (lastPass && e->kind == 2)) && (e->kind == 4 || e->kind == 2)) {
                t = render(*e, v, member);
                // The group ends with the control's last copy; an entry without
                // a vector ends it too. The members after it in this pass still
                // render this member's copies, so the last layer's settings are
                // not lost.
                if (open && member + 1 >= copies(v)) {
                    open = false;
                    lastPass = true;
                }
            }
            bool rewind = false;
            if (e->kind == 8 || (j == n - 1 && (e->kind == 2 || e->kind == 4))) {
                if (open) {
                    rewind = true;
                } else {
                    member = 0;
                    lastPass = false;
                    if (e->kind == 8) t = render(*e, v, 0);
                }
            }
            if (e->kind == 1) t = render(*e, v, 0);
            if (emit(t) == kStop) return kStop;
            j = rewind ? start : j + 1;
        }
        return kGoOn;
    }

    // The member check of a subcommand-level group: taken when the last
    // required entry from k on (up to n entries, before the first kind-8
    // entry) yields text for copy m, or when there is no required entry.
    bool memberTaken(int32_t k, int32_t n, int32_t member) const {
        std::optional<bool> lastRequired;
        for (int32_t i = 0; i < n && size_t(k + i) < image.controlSyntax.size(); ++i) {
            const ControlSyntaxEntry& e = image.controlSyntax[size_t(k + i)];
            if (e.kind == 8) break;
            if (!required(e)) continue;
            const auto t = render(e, firstCopy(e, false), member);
            lastRequired = t.has_value() && !t->empty();
        }
        return lastRequired.value_or(true);
    }

    Stop subcommandEntries(int32_t k0, int32_t n) const {
        bool open = false;
        int32_t member = 0, start = 0;
        for (int32_t j = 0; j < n;) {
            const ControlSyntaxEntry* e = entryAt(k0 + j);
            if (e == nullptr) return kStop;
            const int32_t v = firstCopy(*e, true);
            if (e->kind == 4) {
                if (!open) {
                    open = true;
                    member = 0;
                    start = j;
                } else {
                    ++member;
                    if (member + 1 >= copies(v)) open = false;  // this pass is the last
                }
                if (!memberTaken(k0 + j, n, member)) {
                    if (open) continue;  // the same entry again, for the next member
                    member = 0;
                    ++j;
                    continue;
                }
            }
            std::optional<std::string> t;
            if ((e->kind == 4 || e->kind == 2) && (open || member != 0)) t = render(*e, v, member);
            bool rewind = false;
            if (e->kind == 8 || (j == n - 1 && (e->kind == 2 || e->kind == 4))) {
                if (open) {
                    rewind = true;
                } else {
                    member = 0;
                    if (e->kind == 8) t = render(*e, v, 0);
                }
            }
            if (e->kind == 1) t = render(*e, v, 0);
            if (emit(t) == kStop) return kStop;
            j = rewind ? start : j + 1;
        }
        return kGoOn;
    }

    // Whether a subcommand is emitted: every required entry yields text for
    // some copy of its control, and at least one ordinary entry does.
    // nullopt when the generation must stop.
    std::optional<bool> subcommandWanted(int32_t k0, int32_t n) const {
        bool requiredFlag = true, ordinaryFlag = false;
        for (int32_t j = 0; j < n; ++j) {
            const ControlSyntaxEntry* e = entryAt(k0 + j);
            if (e == nullptr) return std::nullopt;
            const bool req = required(*e);
            if (req) requiredFlag = false;
            const int32_t v = firstCopy(*e, false);
            for (int32_t m = 0, c = copies(v); m < c; ++m) {
                const auto t = render(*e, v, m);
                if (_BABORT == 1) return std::nullopt;
                if (t && !t->empty()) (req ? requiredFlag : ordinaryFlag) = true;
            }
            if (!requiredFlag) return false;
        }
        return requiredFlag && ordinaryFlag;
    }
};

// ---- after submission ------------------------------------------------------------------------

struct ExecuteRule {
    int32_t proc;
    int16_t mode;       // 0 none, 1 always, 2 when engine setting 161 is on
    int16_t window;     // 0 none, 1 output, 2 syntax, 3 data editor, 4 data editor when 161 is on, 5 chart
    int16_t argument;
    int32_t control;    // 0, or the control whose kept value must be set
};

constexpr ExecuteRule R(int32_t p, int16_t mode, int16_t window, int16_t arg, int32_t control = 0) {
    return {p, mode, window, arg, control};
}

constexpr ExecuteRule kExecuteRules[] = {
    R(167, 1, 3, 1),
    R(89, 0, 3, 1), R(90, 0, 3, 1),
    R(1, 0, 3, 0), R(2, 0, 3, 0), R(13, 0, 3, 0), R(176, 0, 3, 0),
    R(6, 0, 3, 0, 301),
    R(6, 0, 1, 0), R(14, 0, 1, 0),
    R(96, 2, 0, 0),
    R(10, 2, 4, 0), R(11, 2, 4, 0), R(12, 2, 4, 0), R(103, 2, 4, 0),
    R(5, 0, 0, 0), R(8, 0, 0, 0), R(77, 0, 0, 0), R(78, 0, 0, 0), R(79, 0, 0, 0), R(81, 0, 0, 0),
    R(83, 0, 0, 0), R(85, 0, 0, 0), R(91, 0, 0, 0), R(98, 0, 0, 0), R(168, 0, 0, 0), R(169, 0, 0, 0),
    R(170, 0, 0, 0), R(173, 0, 0, 0), R(174, 0, 0, 0), R(194, 0, 0, 0), R(195, 0, 0, 0), R(197, 0, 0, 0),
    R(204, 0, 0, 0),
    R(39, 0, 5, 0), R(73, 0, 5, 0), R(80, 0, 5, 0), R(84, 0, 5, 0), R(86, 0, 5, 0), R(87, 0, 5, 0),
    R(101, 0, 5, 0),
    R(105, 0, 5, 0), R(106, 0, 5, 0), R(107, 0, 5, 0), R(108, 0, 5, 0), R(109, 0, 5, 0), R(110, 0, 5, 0),
    R(111, 0, 5, 0), R(112, 0, 5, 0), R(113, 0, 5, 0), R(114, 0, 5, 0), R(115, 0, 5, 0), R(116, 0, 5, 0),
    R(117, 0, 5, 0), R(118, 0, 5, 0), R(119, 0, 5, 0), R(120, 0, 5, 0), R(121, 0, 5, 0), R(122, 0, 5, 0),
    R(123, 0, 5, 0), R(124, 0, 5, 0), R(125, 0, 5, 0), R(126, 0, 5, 0), R(127, 0, 5, 0), R(128, 0, 5, 0),
    R(129, 0, 5, 0), R(130, 0, 5, 0), R(131, 0, 5, 0), R(132, 0, 5, 0), R(133, 0, 5, 0), R(134, 0, 5, 0),
    R(135, 0, 5, 0), R(136, 0, 5, 0), R(137, 0, 5, 0), R(138, 0, 5, 0), R(139, 0, 5, 0), R(140, 0, 5, 0),
    R(141, 0, 5, 0), R(142, 0, 5, 0), R(143, 0, 5, 0), R(144, 0, 5, 0), R(145, 0, 5, 0), R(146, 0, 5, 0),
    R(147, 0, 5, 0), R(148, 0, 5, 0), R(149, 0, 5, 0), R(150, 0, 5, 0), R(151, 0, 5, 0), R(152, 0, 5, 0),
    R(153, 0, 5, 0), R(154, 0, 5, 0), R(155, 0, 5, 0), R(156, 0, 5, 0), R(157, 0, 5, 0), R(158, 0, 5, 0),
    R(159, 0, 5, 0), R(160, 0, 5, 0), R(161, 0, 5, 0), R(162, 0, 5, 0), R(163, 0, 5, 0), R(164, 0, 5, 0),
    R(165, 0, 5, 0), R(166, 0, 5, 0),
    R(185, 0, 5, 0), R(186, 0, 5, 0), R(187, 0, 5, 0), R(188, 0, 5, 0), R(189, 0, 5, 0), R(190, 0, 5, 0),
    R(191, 0, 5, 0), R(192, 0, 5, 0), R(193, 0, 5, 0),
    R(196, 0, 5, 0),
    R(198, 0, 5, 0), R(199, 0, 5, 0), R(200, 0, 5, 0), R(201, 0, 5, 0), R(202, 0, 5, 0), R(203, 0, 5, 0),
    R(205, 0, 5, 0), R(206, 0, 5, 0), R(207, 0, 5, 0), R(208, 0, 5, 0), R(209, 0, 5, 0), R(210, 0, 5, 0),
    R(211, 0, 5, 0),
    R(0, 0, 0, 0),  // end row
};
static_assert(sizeof kExecuteRules / sizeof kExecuteRules[0] == 127, "126 rows and the end row");

constexpr ExecuteRule kDefaultRule = R(0, 0, 1, 0);

// Procedures whose commands draw charts.
constexpr bool isChartProc(int32_t p) {
    return p == 39 || p == 73 || (p >= 77 && p <= 81) || (p >= 83 && p <= 87) || p == 101 ||
           (p >= 105 && p <= 166) || (p >= 185 && p <= 211);
}

const ExecuteRule& ruleFor(int32_t proc) {
    for (const ExecuteRule& r : kExecuteRules) {
        if (r.proc == 0) break;
        if (r.proc != proc) continue;
        if (r.control == 0) return r;
        const int32_t index = _LGETCTLINDEXINPROCVEC(proc, r.control);
        const ProcRecord& rec = _PROCEDUREVECTOR[proc];
        if (index >= 0 && rec.kept && size_t(index) < rec.kept->rec.size() && rec.kept->rec[size_t(index)].value != 0)
            return r;
    }
    return kDefaultRule;
}

// ---- procedure 180: the chart template block ----------------------------------------------------

constexpr int32_t kTemplateProc = 180;
constexpr int kTemplatePathMax = 260;

void sendTemplateBlock() {
    const int32_t pathIndex = _LGETCTLINDEXINPROCVEC(kTemplateProc, 100);
    if (pathIndex < 0) {
        QUORMGR_36(1068, 0, 0, 100);
        return;
    }
    const int32_t flagIndex = _LGETCTLINDEXINPROCVEC(kTemplateProc, 140);
    if (flagIndex < 0) {
        QUORMGR_36(1068, 0, 0, 140);
        return;
    }
    const ProcRecord& rec = _PROCEDUREVECTOR[kTemplateProc];
    if (!rec.kept || size_t(std::max(pathIndex, flagIndex)) >= rec.kept->rec.size()) return;
    const ValueRecord& path = rec.kept->rec[size_t(pathIndex)];
    const ValueRecord& flag = rec.kept->rec[size_t(flagIndex)];
    auto* block = static_cast<uint8_t*>(QUORHEAP_7(kTemplatePathMax + 3, _SYNTAXPOOL, "ACHT"));
    if (block == nullptr) {
        QUORMGR_36(3375, 0, 0);
        return;
    }
    // int16 state of the check box, little-endian, then the path and its NUL.
    const uint16_t state = uint16_t(flag.value);
    block[0] = uint8_t(state & 0xFF);
    block[1] = uint8_t(state >> 8);
    const size_t len = std::min(path.text.s.size(), size_t(kTemplatePathMax));
    std::memcpy(block + 2, path.text.s.data(), len);
    block[2 + len] = 0;
    if (HWND target = QUORMGR_32(5); target != 0) QUORMGR_52(target, 44, int16_t(len + 3), block, 0);
    QUORHEAP_8(block);
}

// Submits a text; a refusal shows note 3381. True when submitted.
bool submit(const char* text) {
    int32_t request = 0;
    if (QUORIPC_6(0, 0, text, &request) != 0) {
        QUORMGR_38(3381, 0, 0);
        return false;
    }
    return true;
}

// The command walk; false when the generation stopped.
// A special generator or the hook module may unload or reload the procedure
// while its subcommands are generated: the walk holds nothing of the image
// across such a call and ends when the image is no longer the same one.
bool generateCommands(int32_t proc, ProcImage& image) {
    const uint64_t generation = image.generation;
    const auto sameImage = [&] {
        const ProcImage* now = _PROCEDUREVECTOR[proc].image.get();
        return now != nullptr && now->generation == generation;
    };
    Walk walk{proc, image};
    int16_t s = 0, k = 0;
    size_t commandStart = 0;
    for (size_t ci = 0; ci < image.commands.size(); ++ci) {
        const CommandSyntaxEntry& c = image.commands[ci];
        const int16_t subcommands = c.subcommands;
        if (_APPENDSYNTAX(c.text.c_str()) != 0) return false;
        if (c.ownEntries > 0 && holdsNonBlank(commandStart) && _APPENDSYNTAX("\n  ") != 0) return false;
        if (c.ownEntries < 0 || c.subcommands < 0 || int32_t(k) + c.ownEntries > 0x7FFF) {
            QUORMGR_36(3346, 0, 0, "SYN006");
            return false;
        }
        if (walk.commandEntries(k, c.ownEntries) == kStop) return false;
        k = int16_t(k + c.ownEntries);
        for (int16_t i = 0; i < subcommands; ++i, ++s) {
            if (_SUBCOMMANDSYNTAX(proc, &s, &k) != 0 || _BABORT == 1) return false;
            if (!sameImage()) return false;
        }
        if (holdsNonBlank(commandStart)) {
            cutFinalDot();
            if (_APPENDSYNTAX(".\n") != 0) return false;
            commandStart = g_length;
        }
    }
    return true;
}

}  // namespace

extern "C" int16_t _APPENDSYNTAX(const char* piece) {
    if (_SYNTAXPOOL == 0) return 1;  // no generation runs
    if (g_capacity == 0) {
        g_text = static_cast<char*>(QUORHEAP_7(uint16_t(kSyntaxTextStep), _SYNTAXPOOL, "szSyn"));
        if (g_text == nullptr) {
            QUORMGR_36(3375, 0, 0);
            return 1;
        }
        g_text[0] = '\0';
        g_length = 0;
        g_openQuote = 0;
        g_capacity = uint16_t(kSyntaxTextStep);
    }
    if (g_text == nullptr) return 1;  // the text went away after an earlier failure
    if (piece == nullptr || piece[0] == '\0') return 0;
    const size_t pieceLen = std::strlen(piece);
    const size_t need = pieceLen + g_length + 1;
    if (need >= size_t(kSyntaxTextLimit)) {
        QUORMGR_36(3376, 0, 0);
        freeText();
        _BABORT = 1;
        return 2;
    }
    while (size_t(g_capacity) <= need) {
        const uint16_t bigger = uint16_t(g_capacity + kSyntaxTextStep);
        char* grown = static_cast<char*>(QUORHEAP_7(bigger, _SYNTAXPOOL, "cmd"));
        if (grown == nullptr) {
            QUORMGR_36(3375, 0, 0);
            freeText();
            return 1;
        }
        std::memcpy(grown, g_text, g_length + 1);
        QUORHEAP_8(g_text);
        g_text = grown;
        g_capacity = bigger;
    }
    std::memcpy(g_text + g_length, piece, pieceLen + 1);
    g_length += pieceLen;
    g_openQuote = quoteOpenAfter(g_openQuote, std::string_view(piece, pieceLen));
    return 0;
}

char openQuoteOfCommandText() { return g_generating && g_text != nullptr ? g_openQuote : 0; }

extern "C" int16_t _REGISTERSPECIALSYNTAX(int16_t type, SpecialSyntaxFn generator) {
    if (type < 1 || type >= kSpecialTypes) return 0;
    g_special[type] = generator;
    return 1;
}

// Special generators 20 to 29: the tables module's custom syntax.  The text
// the module stores stays the module's; the caller gets a copy in the syntax
// pool like every special text.  Nothing when the module gives no text, or
// one longer than a block of the syntax heap holds.
static char* tablesSyntax(int32_t proc, int16_t type) {
    const char* text = nullptr;
    if (_ICALLTABLESLIB(proc, type, 0, 0, 0, 0, 2, &text) != 0 || text == nullptr) return nullptr;
    const size_t len = std::strlen(text);
    if (len >= 0xFFFF) return nullptr;
    char* copy = static_cast<char*>(QUORHEAP_7(uint16_t(len + 1), _SYNTAXPOOL, "TablesSyn"));
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, text, len + 1);
    return copy;
}

extern "C" char* _SPECIALSYNTAX(int32_t proc, int16_t type) {
    if (type >= 1 && type < kSpecialTypes && g_special[type] != nullptr) return g_special[type]();
    switch (type) {
        case 1: return _RECODELABELSSYNTAX();
        case 8: return _NLRDEFINESYNTAX(36);
        case 9: return _NLRBOUNDSSYNTAX(36);
        default: break;
    }
    if (type >= 20 && type <= 29) return tablesSyntax(proc, type);
    if (type >= 30 && type <= 39) return QUORTRNB_4(type);
    return nullptr;
}

extern "C" int16_t _SUBCOMMANDSYNTAX(int32_t proc, int16_t* subIndex, int16_t* entryIndex) {
    if (!g_generating || subIndex == nullptr || entryIndex == nullptr || !procInTable(proc) ||
        !_PROCEDUREVECTOR[proc].image)
        return 1;
    ProcImage& image = *_PROCEDUREVECTOR[proc].image;
    if (*subIndex < 0 || size_t(*subIndex) >= image.subcommands.size()) {
        QUORMGR_36(3346, 0, 0, "SYN006");
        return 1;
    }
    const SubcommandSyntaxEntry& sub = image.subcommands[size_t(*subIndex)];
    const int32_t n = sub.entries;
    if (n < 0 || int32_t(*entryIndex) + n > 0x7FFF) {
        QUORMGR_36(3346, 0, 0, "SYN006");
        return 1;
    }
    Walk walk{proc, image};
    if (!sub.text.empty() && sub.text[0] == '!') {
        // A special subcommand's own entries (normally none) are passed over.
        *entryIndex = int16_t(*entryIndex + n);
        const int32_t type = _SAFEATOL(sub.text.c_str() + 1);
        if (type <= 0 || type > 0x7FFF) return 0;
        char* text = _SPECIALSYNTAX(proc, int16_t(type));
        if (text == nullptr) return 0;
        const int16_t result = _APPENDSYNTAX(text);
        QUORHEAP_8(text);
        return result;
    }
    const std::optional<bool> wanted = walk.subcommandWanted(*entryIndex, n);
    if (!wanted) return 1;
    if (!*wanted) {
        *entryIndex = int16_t(*entryIndex + n);
        return 0;
    }
    if (holdsNonBlank(0) && !endsWith("\n  ") && !endsWith(".\n") && _APPENDSYNTAX("\n  ") != 0) return 1;
    if (_APPENDSYNTAX(sub.text.c_str()) != 0) return 1;
    if (walk.subcommandEntries(*entryIndex, n) == kStop || _BABORT == 1) return 1;
    *entryIndex = int16_t(*entryIndex + n);
    return 0;
}

extern "C" int16_t _GENERATEPROCSYNTAX(int32_t proc, int16_t paste) {
    if (g_generating) {  // a generation started from inside another one
        QUORMGR_36(3346, 0, 0, "SYN007");
        return 1;
    }
    if (!procInTable(proc)) {
        QUORMGR_36(3346, 0, 0, "SYN006");
        return 1;
    }
    ProcRecord& rec = _PROCEDUREVECTOR[proc];
    if (proc != kTemplateProc && paste == 0 && rec.image && hasCommandText(*rec.image) && QUORIPC_25() == 0) {
        QUORMGR_38(3381, 0, 0);
        return 1;
    }
    _SYNTAXPOOL = QUORHEAP_10("DlgSyntax");
    if (_SYNTAXPOOL == 0) {
        QUORMGR_36(3375, 0, 0);
        return 1;
    }
    g_generating = true;
    if (proc == kTemplateProc) {
        sendTemplateBlock();
    } else {
        g_capacity = 0;
        g_text = nullptr;
        g_length = 0;
        _BABORT = 0;
        bool finished = true;
        try {
            if (rec.image) finished = generateCommands(proc, *rec.image);
        } catch (const std::bad_alloc&) {
            QUORMGR_36(3375, 0, 0);
            finished = false;
        }
        if (finished) {
            g_lastCommandProc = proc;
            if (_BABORT == 0) {
                bool submitted = true;
                if (g_text != nullptr) {
                    if (paste != 0) QUOREDIT_10(g_text);
                    else submitted = submit(g_text);
                }
                if (submitted) _AFTERSUBMIT(proc, paste);
            }
        }
        freeText();
        g_capacity = 0;
    }
    QUORHEAP_11(_SYNTAXPOOL);  // frees every piece still in it
    _SYNTAXPOOL = 0;
    g_generating = false;
    return 1;
}

extern "C" void _AFTERSUBMIT(int32_t proc, int16_t paste) {
    const int16_t setting = QUORIPC_39(100, 161, 1, 1);
    const ExecuteRule& rule = (proc > 0 && proc < kProcCount) ? ruleFor(proc) : kDefaultRule;
    if (rule.mode == 1 || (rule.mode == 2 && setting != 0)) {
        static constexpr char kExecute[] = "\nEXECUTE .";
        if (paste != 0) QUOREDIT_10(kExecute);
        else if (!submit(kExecute)) return;
    }
    const int16_t window = paste != 0 ? 2 : rule.window;
    const int16_t argument = paste != 0 ? 0 : rule.argument;
    switch (window) {
        case 1: QUOREDIT_28(1); break;
        case 2: QUOREDIT_28(0); break;
        case 3: QUORDE_3(argument); break;
        case 4: if (setting != 0) QUORDE_3(argument); break;
        case 5: QUORGRAF_8(argument); break;
        default: break;
    }
}

extern "C" int16_t _BWASLASTCMDGRAPHPROC() { return isChartProc(g_lastCommandProc) ? 1 : 0; }

extern "C" void _VSETLASTCMDNOTGRAPHPROC() { g_lastCommandProc = 0; }

char* _SYNTAXPIECE(std::string_view text, const char* tag) {
    if (_SYNTAXPOOL == 0) return nullptr;
    if (text.size() + 1 > size_t(kBlockLimit)) {
        QUORMGR_36(3376, 0, 0);
        _BABORT = 1;
        return nullptr;
    }
    char* block = static_cast<char*>(QUORHEAP_7(uint16_t(text.size() + 1), _SYNTAXPOOL, tag));
    if (block == nullptr) {
        QUORMGR_36(3375, 0, 0);
        return nullptr;
    }
    std::memcpy(block, text.data(), text.size());
    block[text.size()] = '\0';
    return block;
}
