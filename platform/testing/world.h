// The testing side of the headless platform: what a test or the host program
// uses to act as the package and the user, and to see what happened.  Nothing
// in the library includes this header.
#pragma once
#include "platform/quoripc.h"
#include "platform/quorxvtw.h"
#include "platform/types.h"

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
// paste "TEXT", front output|syntax|dataeditor|chart, open ID, close ID, beep.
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
void hostWindow(int16_t kind, bool present);        // QUORMGR 32
void refuseRegistration(bool refuse);               // QUORMGR 69 answers 0
const std::map<WINDOW, int16_t>& registered();      // window -> dialog id
void shuttingDown(bool on);                         // QUORMGR 71
void request47Result(int32_t result);               // QUORMGR 47's answer
struct Request { int ordinal; HWND target; int16_t request; std::vector<uint8_t> block; };
const std::vector<Request>& requests();             // 43, 47, 50, 52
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
int liveDescriptorCopies();                         // QUORIPC 17 copies not yet released
const std::vector<std::string>& pasted();           // QUOREDIT 10
const std::vector<std::string>& forward();          // "output", "syntax", "dataeditor", "chart"

// ---- heap module and memory ---------------------------------------------------------
int liveBlocks(const std::string& heapName);        // blocks alive in that heap (0 when none)
bool heapExists(const std::string& heapName);
int liveHeaps();
void failAllocation(int nth);                       // the nth later allocation (1 = next) fails
void failRMalloc(int nth);                          // the same for XVT_RMALLOC
int livePlainBlocks();                              // QUORHEAP 2 and XVT_RMALLOC blocks alive

// ---- resources ----------------------------------------------------------------------
void resourceString(int32_t number, const std::string& text);
bool loadStrings(const std::string& path, std::string* error);  // NUMBER<TAB>TEXT lines
struct ControlTemplate { int32_t id; CtlClass cls; std::string text; uint32_t style = 0; };
void dialogTemplate(int32_t id, const std::vector<ControlTemplate>& controls, const std::string& title = "");

// ---- WIN.INI and files ---------------------------------------------------------------------
void winIni(const std::string& section, const std::string& key, const std::string& value);
bool loadWinIni(const std::string& path, std::string* error);
std::string sandbox();                              // host directory standing in for drive C:
std::string hostPath(const std::string& path);      // where a host path lies in the sandbox
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool fileExists(const std::string& path);
void failReadAfter(int64_t bytes);                  // reads stop short after that many bytes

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
void addModule(const std::string& fileName, const std::map<std::string, void*>& entries);
void moduleLoadError(const std::string& fileName, int32_t code);
struct ModuleCall { std::string module, entry; };
const std::vector<ModuleCall>& moduleCalls();

}  // namespace plat::testing
