// quorhost: the package's application in stand-in form.  It gives the
// headless platform its data (string and dialog resources, the active file's
// variables, WIN.INI, engine settings, the frame menu, the definition file's
// directory), runs a script of package and user acts against the dialog
// library and prints the transcript of what happened, one line per event.
//
//   quorhost [--cbf-dir DIR] [--strings FILE] [--dialogs FILE] [--vars FILE] [--win-ini FILE]
//            [--setting SECTION,ITEM=VALUE | --setting NAME=VALUE]... [--missing-module FILE]...
//            [SCRIPT | -]
//
// Without SCRIPT the built-in sample script runs on the built-in sample.
// --cbf-dir, --strings, --dialogs and --vars default to the sample's files.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/quorxvtw.h"
#include "platform/testing/files.h"
#include "platform/testing/user.h"
#include "platform/win16.h"
#include "platform/testing/world.h"
#include "platform/quoripc.h"
#include "quordlg/control_queries.h"
#include "quordlg/dictionary.h"
#include "quordlg/events.h"
#include "quordlg/quordlg.h"
#include "tools/quorhost/inputs.h"
#include "tools/quorhost/modules.h"
#include "tools/quorhost/script.h"

#ifndef QUORHOST_SAMPLE_DIR
#define QUORHOST_SAMPLE_DIR "sample"
#endif

namespace {

namespace world = plat::testing;
using quorhost::Command;
using quorhost::Verb;

constexpr int kBadInput = 2;

const char kUsage[] =
    "usage: quorhost [--cbf-dir DIR] [--strings FILE] [--dialogs FILE] [--vars FILE] [--win-ini FILE]\n"
    "                [--setting SECTION,ITEM=VALUE | --setting NAME=VALUE]... [--missing-module FILE]...\n"
    "                [SCRIPT | -]\n";

struct Options {
  std::string cbfDir, strings, dialogs, vars, winIni;
  std::vector<quorhost::Setting> settings;
  std::set<std::string> missingModules;  // procedure modules whose files are absent
  std::string script;            // path; "-" standard input; empty: the sample's script
};

[[noreturn]] void fail(const std::string& what, bool usage = false) {
  std::fflush(stdout);
  std::fprintf(stderr, "quorhost: %s\n%s", what.c_str(), usage ? kUsage : "");
  std::exit(kBadInput);
}

std::string sampleDir() {
  const char* env = std::getenv("QUORHOST_SAMPLE_DIR");
  return env && *env ? env : QUORHOST_SAMPLE_DIR;
}

Options parseOptions(int argc, char** argv) {
  Options o;
  bool scriptGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) fail(a + " needs a value", true);
      return argv[++i];
    };
    if (a == "--cbf-dir") o.cbfDir = value();
    else if (a == "--strings") o.strings = value();
    else if (a == "--dialogs") o.dialogs = value();
    else if (a == "--vars") o.vars = value();
    else if (a == "--win-ini") o.winIni = value();
    else if (a == "--missing-module") {
      const std::string file = value();
      if (!quorhost::isProcedureModule(file)) fail("--missing-module " + file + ": not a procedure module");
      o.missingModules.insert(file);
    }
    else if (a == "--setting") {
      quorhost::Setting s;
      std::string error;
      if (!quorhost::parseSetting(value(), &s, &error)) fail(error);
      o.settings.push_back(std::move(s));
    } else if (a.size() > 1 && a[0] == '-') {
      fail("unknown option " + a, true);
    } else {
      if (scriptGiven) fail("only one SCRIPT may be given", true);
      scriptGiven = true;
      o.script = a;
    }
  }
  const std::string sample = sampleDir();
  // The dialog templates go with the definition file: another definition
  // directory brings its own dialogs.txt or none.
  if (o.dialogs.empty()) {
    std::error_code ec;
    if (o.cbfDir.empty()) o.dialogs = sample + "/dialogs.txt";
    else if (std::filesystem::exists(o.cbfDir + "/dialogs.txt", ec)) o.dialogs = o.cbfDir + "/dialogs.txt";
  }
  if (o.cbfDir.empty()) o.cbfDir = sample;
  if (o.strings.empty()) o.strings = sample + "/strings.txt";
  if (o.vars.empty()) o.vars = sample + "/vars.txt";
  if (o.script.empty()) {
    // The built-in sample also brings the engine settings of its package;
    // settings given on the command line come after them and win.
    o.script = sample + "/sample.qs";
    std::string text;
    if (quorhost::readFile(sample + "/settings.txt", &text)) {
      std::vector<quorhost::Setting> builtIn;
      size_t start = 0;
      while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        quorhost::Setting s;
        std::string error;
        if (!quorhost::parseSetting(line, &s, &error)) fail(sample + "/settings.txt: " + error);
        builtIn.push_back(std::move(s));
      }
      o.settings.insert(o.settings.begin(), builtIn.begin(), builtIn.end());
    }
  }
  return o;
}

std::string readInput(const std::string& what, const std::string& path) {
  std::string text;
  if (!quorhost::readFile(path, &text)) fail(what + " " + path + ": cannot be read");
  return text;
}

std::string readScript(const std::string& path) {
  if (path != "-") return readInput("script", path);
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, stdin)) > 0) text.append(buf, n);
  if (std::ferror(stdin)) fail("the script cannot be read from standard input");
  return text;
}

void printLine(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
}

// Gives the stand-ins everything the package would have set up before it
// loads the dialog library.
void setUpWorld(const Options& o) {
  world::reset();
  if (const std::string why = world::sandboxError(); !why.empty()) fail(why);
  world::setTranscriptSink(printLine);
  world::frameMenu(world::defaultFrameMenu());
  quorhost::installProcedureModules(printLine,
                                    [&o](const std::string& file) { return o.missingModules.count(file) != 0; });

  std::error_code ec;
  std::string dir = std::filesystem::absolute(o.cbfDir, ec).string();
  if (ec) fail("--cbf-dir " + o.cbfDir + ": " + ec.message());
  if (!std::filesystem::is_directory(dir, ec)) fail("--cbf-dir " + o.cbfDir + ": no such folder");
  if (dir.empty() || dir.back() != '/') dir += '/';
  world::directories(dir, dir, "C:\\TEMP\\");

  std::string error;
  std::vector<quorhost::StringResource> strings;
  if (!quorhost::parseStrings(readInput("--strings", o.strings), &strings, &error))
    fail("--strings " + o.strings + ":" + error);
  for (const auto& s : strings) world::resourceString(s.number, s.text);

  std::vector<quorhost::DialogResource> dialogs;
  if (!o.dialogs.empty() && !quorhost::parseDialogs(readInput("--dialogs", o.dialogs), &dialogs, &error))
    fail("--dialogs " + o.dialogs + ":" + error);
  for (const auto& d : dialogs) world::dialogTemplate(d.id, d.controls, d.title);

  std::vector<quorhost::Variable> vars;
  if (!quorhost::parseVariables(readInput("--vars", o.vars), &vars, &error)) fail("--vars " + o.vars + ":" + error);
  for (const auto& v : vars) {
    if (v.label) world::addVariable(v.descriptor, *v.label, {});
    else world::addVariable(v.descriptor);
  }

  if (!o.winIni.empty()) {
    readInput("--win-ini", o.winIni);  // a folder or an unreadable file is refused here
    if (!world::loadWinIni(o.winIni, &error)) fail("--win-ini " + o.winIni + ": " + error);
  }

  for (const auto& s : o.settings) {
    if (s.named) {
      world::namedSetting(s.name, *s.number);
      continue;
    }
    world::setting(s.section, s.item, s.text);
    if (s.number) world::setting(s.section, s.item, *s.number);
  }
}

// Runs the script's commands in order.  A modal dialog's nested loop takes
// its steps from the same script: one step is always queued with the world,
// and each step runs the next command (queueing the following step first).
//
// An act that cannot be carried out, and every misuse the stand-ins report,
// fails the run: the error is printed with its line, the transcript stops,
// no further command runs, and open modal dialogs close as their loops run
// out of steps.  The failure never crosses the library's frames: it is
// raised and caught inside the host's own code around each command.
class Runner {
 public:
  explicit Runner(std::vector<Command> commands) : commands_(std::move(commands)) {}

  // Runs the script; true when it ended with quit.
  bool run() {
    while (next_ < commands_.size() && !quit_ && !failed_) {
      queueStep();
      execute(commands_[next_++]);
    }
    if (!failed_) checkAnswersUsed();
    return quit_;
  }

  bool failed() const { return failed_; }

 private:
  struct Stop {};

  void queueStep() {
    if (stepQueued_) return;
    stepQueued_ = true;
    world::pushModalStep([this] {
      stepQueued_ = false;
      if (next_ >= commands_.size() || quit_ || failed_) return;
      queueStep();
      execute(commands_[next_++]);
    });
  }

  void execute(const Command& c) {
    if (failed_) return;
    try {
      runCommand(c);
      checkMisuse(c);
    } catch (const Stop&) {
    }
    std::fflush(stdout);
  }

  [[noreturn]] void runtimeError(const Command& c, const std::string& what) { runtimeError(c.line, what); }
  // Only the first failure is reported: what follows it (a modal loop that
  // runs out of steps as the run unwinds) is its consequence.
  [[noreturn]] void runtimeError(int line, const std::string& what) {
    if (!failed_) {
      std::fflush(stdout);
      std::fprintf(stderr, "error %d: %s\n", line, what.c_str());
      failed_ = true;
      world::setTranscriptSink(nullptr);
    }
    throw Stop{};
  }

  // A misuse the stand-ins noticed while the command ran.
  void checkMisuse(const Command& c) {
    const std::vector<std::string>& errors = world::errors();
    if (errors.size() > errorsSeen_) {
      const std::string what = errors[errorsSeen_];
      errorsSeen_ = errors.size();
      runtimeError(c, what);
    }
  }

  // Every answer given must have been asked for.
  void checkAnswersUsed() {
    const size_t unused = world::unusedAnswers();
    if (unused == 0 || unused > answers_.size()) return;
    const Command& a = *answers_[answers_.size() - unused];
    try {
      runtimeError(a, "answer " + std::to_string(a.id) + " was never asked for");
    } catch (const Stop&) {
    }
  }

  static std::string idText(int32_t id) { return std::to_string(id); }

  // While a common file dialog is open only the filedialog acts reach the user.
  void refuseUnderFileDialog(const Command& c) {
    if (world::fileDialogWindow() != 0) runtimeError(c, "a file dialog is open: only filedialog acts reach it");
  }

  // A dialog that a modal dialog opened after it owns takes no act.
  void refuseUnderModal(const Command& c, WINDOW dialog) {
    for (WINDOW d : world::openDialogs())
      if (d > dialog && world::modal(d))
        runtimeError(c, "dialog " + idText(world::dialogResource(dialog)) + " is under the modal dialog " +
                            idText(world::dialogResource(d)));
  }

  // The dialog the user's acts go to: the frontmost open dialog (an act
  // needs it enabled; looking at it does not).
  WINDOW activeDialog(const Command& c, bool act = true) {
    refuseUnderFileDialog(c);
    std::vector<WINDOW> open = world::openDialogs();
    if (open.empty()) runtimeError(c, "no dialog is open");
    WINDOW front = open.back();
    for (WINDOW w : world::zOrder())
      if (std::find(open.begin(), open.end(), w) != open.end()) {
        front = w;
        break;
      }
    refuseUnderModal(c, front);
    // a locked dialog (its expression at the engine) takes no act
    if (act && !world::enabled(front)) runtimeError(c, "dialog " + idText(world::dialogResource(front)) + " is disabled");
    return front;
  }

  // The control an act of the user goes to: one the dialog has, of a class
  // the act fits (none given: any), enabled and shown.
  WINDOW usableControl(const Command& c, WINDOW dialog, std::initializer_list<CtlClass> classes = {},
                       const char* kind = "") {
    const WINDOW win = GET_CTL_WINDOW(dialog, c.id);
    if (win == 0) runtimeError(c, "the dialog has no control " + idText(c.id));
    if (classes.size() != 0 && std::find(classes.begin(), classes.end(), world::controlClass(win)) == classes.end())
      runtimeError(c, "control " + idText(c.id) + " is not " + kind);
    if (IsWindowEnabled(win) == 0) runtimeError(c, "control " + idText(c.id) + " is disabled");
    if (IsWindowVisible(win) == 0) runtimeError(c, "control " + idText(c.id) + " is hidden");
    return win;
  }

  // Each index names a line (an item) the list has.
  void checkIndices(const Command& c, WINDOW win, const char* what) {
    const int32_t count = WIN_LIST_COUNT_ALL(win);
    for (int32_t i : c.indices)
      if (i >= count)
        runtimeError(c, "control " + idText(c.id) + " has no " + what + " " + std::to_string(i) + " (it has " +
                            std::to_string(count) + ")");
  }

  void runCommand(const Command& c) {
    switch (c.verb) {
      case Verb::Init:
        printLine("init " + std::to_string(_DIALOGFACILINIT()));
        // a data file open at start: the package builds the dictionary
        if (QUORIPC_16(1, 0) > 0) _BUILDDLGDICT();
        break;
      case Verb::AddVar: {
        if (QUORIPC_19(1, c.varName.c_str()) != 0) runtimeError(c, "variable " + c.varName + " exists");
        const VarDescriptor d = descriptor(c, nextIdentifier_++);
        if (c.hasLabel) world::addVariable(d, c.text, {});
        else world::addVariable(d);
        _ADDTODLGDICT(QUORIPC_16(1, 0), 0);
        break;
      }
      case Verb::ChangeVar: {
        if (c.id > QUORIPC_16(1, 0)) runtimeError(c, "no variable " + std::to_string(c.id));
        const int32_t other = QUORIPC_19(1, c.varName.c_str());
        if (other != 0 && other != c.id) runtimeError(c, "variable " + c.varName + " exists");
        const VarDescriptor* old = QUORIPC_53(1, c.id);
        VarDescriptor d = descriptor(c, old->identifier);
        d.label = old->label;
        world::changeVariable(c.id, d);
        _UPDATEDLGDICT(c.id);
        break;
      }
      case Verb::DeleteVars:
        if (c.indices[0] > QUORIPC_16(1, 0))
          runtimeError(c, "no variable " + std::to_string(c.indices[0]));
        world::deleteVariables(c.id, c.indices[0]);
        _DELETEFROMDLGDICT(c.id, c.indices[0]);
        break;
      case Verb::NewFile: {
        std::string text, error;
        if (!quorhost::readFile(c.text, &text)) runtimeError(c, c.text + ": cannot be read");
        std::vector<quorhost::Variable> vars;
        if (!quorhost::parseVariables(text, &vars, &error)) runtimeError(c, c.text + ":" + error);
        world::clearVariables();
        for (const auto& v : vars) {
          if (v.label) world::addVariable(v.descriptor, *v.label, {});
          else world::addVariable(v.descriptor);
        }
        nextIdentifier_ = int32_t(vars.size()) + 1;
        // the new file has no weight or filter until the engine is told one
        _WEIGHTVARINDEX = 0;
        _FILTERVARINDEX = 0;
        _INITDLGDICT();
        _BUILDDLGDICT();
        break;
      }
      case Verb::Weight:
      case Verb::Filter: {
        int32_t index = 0;
        if (!c.varName.empty()) {
          index = QUORIPC_19(1, c.varName.c_str());
          if (index == 0) runtimeError(c, "no variable " + c.varName);
        }
        (c.verb == Verb::Weight ? _WEIGHTVARINDEX : _FILTERVARINDEX) = index;
        break;
      }
      case Verb::Menu: {
        int32_t r = _BSTATSDIALOG(c.id);
        printLine("menu " + std::to_string(c.id) + " " + std::to_string(r));
        break;
      }
      case Verb::Click: {
        const WINDOW d = activeDialog(c);
        usableControl(c, d);
        plat::user::click(d, c.id);
        break;
      }
      case Verb::Type: {
        const WINDOW d = activeDialog(c);
        usableControl(c, d, {CtlClass::Edit}, "an edit");
        plat::user::type(d, c.id, c.text);
        break;
      }
      case Verb::Focus: {
        const WINDOW d = activeDialog(c);
        usableControl(c, d);
        plat::user::focus(d, c.id);
        break;
      }
      case Verb::Select:
      case Verb::DblClick: {
        const WINDOW d = activeDialog(c);
        checkIndices(c, usableControl(c, d, {CtlClass::ListBox}, "a list"), "line");
        if (c.verb == Verb::Select) plat::user::select(d, c.id, c.indices);
        else plat::user::dblclick(d, c.id, c.indices[0]);
        break;
      }
      case Verb::Choose: {
        const WINDOW d = activeDialog(c);
        checkIndices(c, usableControl(c, d, {CtlClass::ComboBox}, "a drop-down list"), "item");
        plat::user::choose(d, c.id, c.indices[0]);
        break;
      }
      case Verb::CloseBox: plat::user::closebox(activeDialog(c)); break;
      case Verb::Activate: {
        refuseUnderFileDialog(c);
        WINDOW d = world::dialogWindow(c.id);
        if (!d) runtimeError(c, "dialog " + std::to_string(c.id) + " is not open");
        refuseUnderModal(c, d);
        plat::user::activate(d);
        break;
      }
      case Verb::Answer:
        world::queueAnswer(int16_t(c.id));
        answers_.push_back(&c);
        break;
      case Verb::PendingEdit: {
        // A module of the package found the edit's text wrong: it marks the
        // edit, in the exported procedure table, as the one the user must
        // correct before anything else.
        const WINDOW d = activeDialog(c);
        const WINDOW win = GET_CTL_WINDOW(d, c.id);
        if (win == 0) runtimeError(c, "the dialog has no control " + idText(c.id));
        if (world::controlClass(win) != CtlClass::Edit) runtimeError(c, "control " + idText(c.id) + " is not an edit");
        const int32_t p = _FINDPROCOFWINDOW(d);
        if (p < 0 || p >= kProcCount) runtimeError(c, "the frontmost dialog is no procedure dialog");
        _PROCEDUREVECTOR[p].pendingEdit = c.id;
        break;
      }
      case Verb::Show: {
        const std::string fields = describeControl(activeDialog(c, false), c.id);
        if (fields.empty()) runtimeError(c, "the dialog has no control " + std::to_string(c.id));
        printLine("show " + std::to_string(c.id) + " " + fields);
        break;
      }
      case Verb::Menus:
        for (const world::MenuState& m : world::menuItems())
          printLine("menuitem " + std::to_string(m.id) + (m.grayed ? " grayed" : " enabled"));
        break;
      case Verb::Quit:
        _VDIALOGCLOSE();
        quit_ = true;
        break;
      case Verb::MakeDir:
        dosPath(c);
        world::makeDirectory(c.text);
        break;
      case Verb::WriteFile:
        dosPath(c);
        world::writeFile(c.text, {});
        if (!world::fileExists(c.text)) runtimeError(c, "the file " + c.text + " cannot be written");
        break;
      case Verb::Exists:
        dosPath(c);
        printLine("exists " + world::quote(c.text) + (world::fileExists(c.text) ? " yes" : " no"));
        break;
      case Verb::FileDialog:
        fileDialogAct(c);
        break;
      case Verb::CheckAnswer:
        checkAnswer(c);
        break;
    }
  }

  // The descriptor a variable command gives, with the print format the
  // variables file gives such a variable.
  static VarDescriptor descriptor(const Command& c, int32_t identifier) {
    VarDescriptor d;
    std::memcpy(d.name, c.varName.data(), std::min(c.varName.size(), sizeof d.name - 1));
    d.type = c.varType;
    d.width = c.varWidth;
    d.identifier = identifier;
    d.fmtType = d.type == 1 ? 5 : 1;
    d.fmtWidth = d.width;
    d.fmtDecimals = d.type == 1 && d.width > 3 ? 2 : 0;
    return d;
  }

 public:
  int32_t nextIdentifier_ = 1;   // identifiers of the variables the host adds

 private:

  // The files of the script are the DOS drives' files, never the host's.
  void dosPath(const Command& c) {
    if (c.text.empty() || c.text[0] == '/' || c.text.find_first_of("*?") != std::string::npos)
      runtimeError(c, "\"" + c.text + "\" is not a DOS path");
  }

  // The engine's answer to the pending expression check, handed to the
  // library as the package does: no text is a good answer; a text is the
  // engine's message, whose lines the engine ends with CR LF.
  void checkAnswer(const Command& c) {
    if (_LVALIDATEREQNUM == -1) runtimeError(c, "no expression check is pending");
    std::string answer;
    for (char ch : c.text) {
      if (ch == '\n') answer += '\r';
      answer += ch;
    }
    const int16_t r = c.hasText ? _BUNLOCKPROCEDURE(int32_t(answer.size()), answer.c_str()) : _BUNLOCKPROCEDURE(0, nullptr);
    printLine("checkanswer " + std::to_string(r));
    world::pump();
  }

  // An act of the user on the open common file dialog.
  void fileDialogAct(const Command& c) {
    if (c.sub == "fail") {
      world::failFileDialog(uint32_t(c.id));
      return;
    }
    if (world::fileDialogWindow() == 0) runtimeError(c, "no file dialog is open");
    bool done = false;
    std::string what;
    if (c.sub == "choose") {
      done = (c.id == 0 || world::fileDialogFileType(c.id)) && world::fileDialogChoose(c.text);
      what = c.id == 0 ? "the file dialog takes no name" : "the file dialog has no file type " + std::to_string(c.id);
    } else if (c.sub == "cancel") {
      done = world::fileDialogCancel();
      what = "the file dialog cannot be cancelled";
    } else if (c.sub == "click") {
      done = world::fileDialogClick(c.id);
      what = "the file dialog has no usable button " + std::to_string(c.id);
    } else if (c.sub == "type") {
      done = world::fileDialogType(c.id, c.text);
      what = "the file dialog has no usable edit " + std::to_string(c.id);
    } else if (c.sub == "filetype") {
      done = world::fileDialogFileType(c.id);
      what = "the file dialog has no file type " + std::to_string(c.id);
    }
    if (!done) runtimeError(c, what);
  }

  std::vector<Command> commands_;
  size_t next_ = 0;
  bool stepQueued_ = false;
  bool quit_ = false;
  bool failed_ = false;
  size_t errorsSeen_ = 0;
  std::vector<const Command*> answers_;  // the answer commands run, in order
};

}  // namespace

int main(int argc, char** argv) {
  Options o = parseOptions(argc, argv);

  std::vector<Command> commands;
  quorhost::ScriptError error;
  if (!quorhost::parseScript(readScript(o.script), &commands, &error)) {
    std::fprintf(stderr, "error %d: %s\n", error.line, error.what.c_str());
    return kBadInput;
  }

  setUpWorld(o);
  Runner runner(std::move(commands));
  runner.nextIdentifier_ = QUORIPC_16(1, 0) + 1;
  const bool shutDown = runner.run();
  std::fflush(stdout);
  if (!shutDown) {
    // A run that failed or ended without quit still shuts the library down,
    // out of the transcript, so that everything it holds is given back
    // (and checked for leaks in the sanitizer build).
    world::setTranscriptSink(nullptr);
    _VDIALOGCLOSE();
  }
  return runner.failed() ? kBadInput : 0;
}
