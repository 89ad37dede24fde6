// The testing side of the headless platform: what a test or the host program
// uses to act as the package and the user, and to see what happened.  Nothing
// in the library includes this header.
#pragma once
#include "platform/quoripc.h"
#include "platform/quorxvtw.h"
#include "platform/types.h"
#include "platform/win16.h"

#include <array>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace plat::testing {

// A fresh world: no windows, heaps, settings, strings, files, logs or scripts.
// The sandbox directory for files is made anew.
void reset();

// ---- the transcript: one line per observable event, in order -------------------
// Lines: alert N ARG..., note N ARG..., question N ARG... -> ANSWER, submit "TEXT",
// paste "TEXT", front output|syntax|dataeditor|chart, open ID, close ID, beep,
// outofmemory (QUORMGR 31), error WHAT (a misuse the stand-ins noticed).
void setTranscriptSink(std::function<void(const std::string&)> sink);
const std::vector<std::string>& transcript();
std::string quote(const std::string& text);  // C-escaped, in double quotes

// ---- manager module -----------------------------------------------------------------
struct Message {
  int ordinal = 0;        // 34, 36, 38, 42, 46
  int16_t number = 0;
  int16_t a = 0, b = 0;
  PlatArgs args;
  bool question = false;
  int16_t answer = 0;
};
const std::vector<Message>& messages();
std::vector<Message> alerts();     // 36 and 46
std::vector<Message> notes();      // 38 flag 0, 42 as a warning
std::vector<Message> questions();  // 34, 38 flag 1, 42 with a = b = 1
void queueAnswer(int16_t answer);                   // next question, whatever its number
void queueAnswer(int16_t message, int16_t answer);  // next question with that number
void defaultAnswer(int16_t answer);                 // when nothing is queued (starts at 0)
size_t unusedAnswers();                             // queued answers no question took yet
void hostWindow(int16_t kind, bool present);        // QUORMGR 32
void refuseRegistration(bool refuse);               // QUORMGR 69 answers 0
const std::map<WINDOW, int16_t>& registered();      // window -> dialog id
void shuttingDown(bool on);                         // QUORMGR 71
void request47Result(int32_t result);               // QUORMGR 47's answer
struct Request { int ordinal; HWND target; int16_t request; std::vector<uint8_t> block; };
// 43, 47, 50, 52, 68; block: the bytes passed (47: its two-word block)
const std::vector<Request>& requests();
void leadBytes(const std::vector<uint8_t>& bytes);  // DBCS lead bytes for the text routines
int beeps();

// ---- engine link ----------------------------------------------------------------------
struct Submission { std::string text; int32_t request = 0; int16_t result = 0; };
const std::vector<Submission>& submitted();
void submitResult(int16_t result);                  // result of every later QUORIPC 6
void engineReady(bool ready);                       // QUORIPC 25 (default ready)
void engineBusy(bool busy);                         // QUORIPC 49
void dialogState(int32_t result);                   // QUORIPC 26
int bracketDepth();                                 // QUORIPC 65/66 nesting now
int bracketsOpened();                               // QUORIPC 65 calls so far
void directories(const std::string& cbfDir, const std::string& moduleDir, const std::string& tempDir);
void setting(int16_t section, int16_t item, const std::string& text);
void setting(int16_t section, int16_t item, int16_t number);
void namedSetting(const std::string& name, int16_t value);
std::optional<std::string> settingText(int16_t section, int16_t item);
struct SettingWrite { int16_t section, item; std::string text; std::optional<int16_t> number; };
const std::vector<SettingWrite>& settingWrites();
void builtInText(int16_t number, const std::string& text);
void addVariable(const VarDescriptor& d);           // appended to the active file
void clearVariables();
// The variable at a 1-based index of the active file gets a new descriptor;
// false when there is none there.
bool changeVariable(int32_t index, const VarDescriptor& d);
// Variables first to last (1-based, inclusive) leave the active file; false
// when the range is empty or reaches past the file.
bool deleteVariables(int32_t first, int32_t last);
int liveDescriptorCopies();                         // QUORIPC 17 copies not yet released
const std::vector<std::string>& pasted();           // QUOREDIT 10
const std::vector<std::string>& forward();          // "output", "syntax", "dataeditor", "chart"
// the argument each of those calls passed (QUOREDIT 28: 1 output, 0 syntax)
const std::vector<int16_t>& forwardArguments();

// ---- heap module and memory ---------------------------------------------------------
int liveBlocks(const std::string& heapName);        // blocks alive in that heap (0 when none)
bool heapExists(const std::string& heapName);
int liveHeaps();
void failAllocation(int nth);                       // the nth later allocation (1 = next) fails
void failRMalloc(int nth);                          // the same for XVT_RMALLOC
void failSlist(int nth);                            // the same for SLIST_NEW, SLIST_ADD, SLIST_ADD_SORTED
int livePlainBlocks();                              // QUORHEAP 2 and XVT_RMALLOC blocks alive

// ---- resources ----------------------------------------------------------------------
void resourceString(int32_t number, const std::string& text);
bool loadStrings(const std::string& path, std::string* error);  // NUMBER<TAB>TEXT lines
struct ControlTemplate {
  int32_t id; CtlClass cls; std::string text; uint32_t style = 0;
  std::string windowClass = "";  // a registered class such as "ArrowButton"; empty: from cls
  RECT rect{};               // relative to the dialog; all zero: laid out one under another
};
void dialogTemplate(int32_t id, const std::vector<ControlTemplate>& controls, const std::string& title = "");

// ---- WIN.INI and files ---------------------------------------------------------------------
void winIni(const std::string& section, const std::string& key, const std::string& value);
bool loadWinIni(const std::string& path, std::string* error);
std::string sandbox();                              // host directory standing in for drive C:
// Why the sandbox could not be made ("cannot create PATH: REASON"); empty
// when it was.  Without a sandbox every path on a drive maps to nothing.
std::string sandboxError();
std::string hostPath(const std::string& path);      // where a host path lies in the sandbox
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool fileExists(const std::string& path);
void failReadAfter(int64_t bytes);                  // reads stop short after that many bytes
// Writes through plat_fopen streams fail once that many bytes were written
// (-1: no limit); a stream whose writes failed also fails its close.
void failWriteAfter(int64_t bytes);

// ---- menus -------------------------------------------------------------------------------------
// The frame menu: pop-ups with items (id 0 = separator; nested pop-ups allowed).
struct MenuItem { uint32_t id = 0; std::string text; std::vector<MenuItem> popup; bool isPopup = false; };
void frameMenu(const std::vector<MenuItem>& popups);
std::vector<MenuItem> defaultFrameMenu();           // every procedure id 101..350 and 10101
struct MenuState { uint32_t id; bool grayed; };
std::vector<MenuState> menuItems();                 // items present, in menu order
std::vector<MenuItem> menuTree();
int drawMenuBarCount();

// ---- windows -----------------------------------------------------------------------------------
std::vector<WINDOW> openDialogs();                  // live dialog windows, oldest first
WINDOW dialogWindow(int32_t resourceId);            // 0 when no such dialog is open
int32_t dialogResource(WINDOW dialog);
bool modal(WINDOW dialog);                          // a live dialog made with WD_MODAL
CtlClass controlClass(WINDOW win);                  // None for a window that is no control
bool windowAlive(WINDOW win);
std::vector<std::string> listLines(WINDOW win);
std::vector<int32_t> listSelection(WINDOW win);
bool checked(WINDOW win);
bool enabled(WINDOW win);
std::string text(WINDOW win);
HWND focus();
WINDOW frontWindow();
void pump();                                        // delivers posted commands
void pushModalStep(std::function<void()> step);     // a modal dialog's loop runs these in order
int xvtNotes();

// ---- run-time modules ------------------------------------------------------------------------
// A module of the registry, its file present; replaces one of that name.
void addModule(const std::string& fileName, const std::map<std::string, ModuleEntry>& entries);
void moduleLoadError(const std::string& fileName, int32_t code);  // 0 to 31: loading fails so; else loads
struct ModuleCall { std::string module, entry; };
const std::vector<ModuleCall>& moduleCalls();

// ---- further testing accessors ----------------------------------------------------------------
// errors the stand-ins noticed in the library's use of them (double frees,
// dialogs left open by a modal script, bad window words ...); also in the
// transcript as "error ..." lines
const std::vector<std::string>& errors();

// manager module
void refuseRegistrationOf(int16_t dialogId);                 // QUORMGR 69 refuses only that dialog
void hostWindowCaption(const std::string& caption);          // caption of QUORMGR 110's window
HWND frameWindow();
const std::vector<int32_t>& helpShown();                     // QUORMGR 25 topics
const std::vector<std::string>& textsShown();                // QUORMGR 19
void saveOfferAnswer(int16_t answer);                        // QUORMGR 40 (default 1)
const std::vector<int16_t>& applicationEnables();            // QUORMGR 109 arguments
void formatCheck(std::function<int16_t(int ordinal, const std::string& path)> fn);  // 55..64, 115
void pathClass(std::function<int16_t(const std::string& path)> fn);                 // QUORMGR 51
void charClass(std::function<bool(int ordinal, int16_t ch)> fn);                    // 85 / 86

// engine link
const std::vector<int32_t>& dialogStatesLeft();              // QUORIPC 27 arguments
const std::vector<std::array<int32_t, 5>>& setsNotified();   // QUORIPC 48 calls
struct ValueLabel { double value = 0; std::string label; };
// a variable with its label and value labels (the descriptor's label and
// value-label fields are filled in)
void addVariable(const VarDescriptor& d, const std::string& label, const std::vector<ValueLabel>& labels);
int liveValueLabelBlocks();                                  // QUORDE 25 blocks not freed with 29
int openDataEditorHandles();                                 // QUORDE 19 handles not closed with 20
void yearValue(double year, bool ok);                        // QUORDE 27's answer for "year_"
struct Font { std::string name; uint16_t number = 0; };
void fonts(int16_t kind, const std::vector<Font>& list);     // QUORGRAF 15
int liveFontLists();
void trnbHook2(std::function<int16_t(const std::array<int16_t, 10>&, int32_t proc, int32_t dialog)> fn);
void trnbHook3(std::function<int16_t(int32_t proc, int32_t control, int32_t event)> fn);
// QUORTRNB 4: the text is placed in the heap named "DlgSyntax" (the newest one)
void trnbHook4(std::function<std::optional<std::string>(int16_t type)> fn);

// heaps
void failHeapCreation(int nth);                              // the nth later QUORHEAP 10 fails

// resources and dialogs
void setTemplateProvider(std::function<std::optional<std::vector<ControlTemplate>>(int32_t)> provider);
void refuseDialog(int32_t resourceId);                       // CREATE_RES_DIALOG gives 0 for it
// programmatic text changes of edits (SET_TITLE, EM_REPLACESEL) reach the
// dialog as E_CONTROL when on (default on, as a real edit reports them)
void notifyTextChanges(bool on);

// files
const std::vector<std::string>& deletedFiles();             // OpenFile deletes and plat_remove

// clock
void setTicks(uint32_t now, uint32_t step);                  // GetTickCount starts at 1000, step 10

// string lists
int liveSlists();

// list windows and controls
void listCapacity(WINDOW win, int32_t lines);                // later adds past it are refused
int32_t listTopIndex(WINDOW win);
int32_t listCaret(WINDOW win);
int listSuspendDepth(WINDOW win);
struct Selection { int32_t start, end; };
Selection editSelection(WINDOW win);
bool visible(WINDOW win);
int32_t controlId(WINDOW win);
std::string windowClass(HWND win);
uint32_t windowStyle(HWND win);
long appData(WINDOW win);
std::vector<WINDOW> zOrder();                                // front first
HWND capture();
HCURSOR cursor();
int invalidations(HWND win);                                 // InvalidateRect calls on the window
void caretPos(POINT p);                                      // GetCaretPos answers this from now on
HWND caretWindow();                                          // the edit that last took the caret
struct Invalidation { RECT rect; bool erase = false; };
Invalidation lastInvalidation(HWND win);                     // the latest InvalidateRect on the window
int validations(HWND win);                                   // ValidateRect calls on the window
RECT lastValidation(HWND win);                               // the rectangle of the latest of them
// The window procedure of the window now, and the one of its class (they
// differ while something subclasses it).
WNDPROC windowProc(HWND win);
WNDPROC classProc(HWND win);

// simulated acts of the user on a dialog, each an outer event: the event
// goes to the dialog's handler and then the post queue is pumped
long dispatch(WINDOW dialog, EVENT ev);
long click(WINDOW dialog, int32_t controlId);                // buttons; check boxes toggle, radios check
long typeText(WINDOW dialog, int32_t controlId, const std::string& text);
long focusControl(WINDOW dialog, int32_t controlId, bool gained);
long selectLines(WINDOW dialog, int32_t controlId, const std::vector<int32_t>& lines);
long addSelectedLine(WINDOW dialog, int32_t controlId, int32_t line);  // one more line, the others stay
long doubleClick(WINDOW dialog, int32_t controlId, int32_t line);
long chooseItem(WINDOW dialog, int32_t controlId, int32_t item);  // combo boxes
long closeBox(WINDOW dialog);
long activate(WINDOW dialog);
long systemCommand(WINDOW dialog, uint32_t command);         // a system-menu command (901, 902)

// menus
std::vector<MenuState> systemMenuItems(HWND win);

// painting
struct DrawCall {
  HWND win = 0;
  std::string op;                  // "MoveTo", "LineTo", "RoundRect", "Polygon", "Rectangle", "FocusRect", "FillRect"
  std::vector<int32_t> args;       // coordinates as passed
  int32_t penStyle = 0, penWidth = 0;
  COLORREF penColor = 0;
  int brushKind = 0;               // 0 none, 1 solid, 2 pattern, 3 hollow
  COLORREF brushColor = 0;
  int32_t rop = 13;
  COLORREF textColor = 0, bkColor = 0;
};
const std::vector<DrawCall>& drawing();
void clearDrawing();
int liveGdiObjects();                                        // created and not deleted (stock excluded)
int openDeviceContexts();
void textMetrics(int32_t charWidth, int32_t charHeight);     // GetTextExtent: characters x width
void sysColor(int32_t index, COLORREF color);

// run-time modules
void missingModule(const std::string& fileName);            // the module's file is absent
int freedModules();

}  // namespace plat::testing
