// Common file dialogs and the procedures whose dialog is one of them.
//
// The wrapper works on copies of the caller's file types and path: a refused
// or cancelled request is left as it came, and the chosen path is written
// back only when a file was chosen.  Paths are never cut: one that does not
// fit where it goes is refused with the wrapper's "buffer too small" alert.
#include "quordlg/file_dialogs.h"

#include <cstring>
#include <new>
#include <string>

#include "engine/host_texts.h"
#include "engine/library_state.h"
#include "platform/quoredit.h"
#include "platform/quorheap.h"
#include "platform/quormgr.h"
#include "platform/quorxvtw.h"
#include "platform/win16.h"
#include "quordlg/control_support.h"
#include "quordlg/engine.h"
#include "quordlg/interpreter.h"
#include "quordlg/syntax.h"

namespace {

// Bit 4 of options becomes the Help button in the wrapper; the other bits are read by applyOptions
// in the hook. overwritePrompt matters only when save is set.
struct KindInfo {
  bool save;
  bool overwritePrompt;
  LPOFNHOOKPROC hook;
  int32_t options;
};

// Indexed by the request's kind, 0 to 16, so the order of the entries is part of the interface.
// Kind 12, for example, is a save dialog that does not ask before overwriting. The range check in
// the wrapper has to follow the size of this table.
const KindInfo kKinds[17] = {
    {false, false, CBGENERIC, 4},     {true, true, CBGENERIC, 4},
    {false, false, CBOPENDATAFILE, 0x85}, {true, true, CBSAVEASDATAFILE, 5},
    {false, false, CBREADASCIIDATA, 0x14}, {false, false, CBAPPLYCHARTTEMPLATE, 4},
    {true, true, CBSTARTUPPREFERENCES, 0x44}, {false, false, CBGENERICPR, 5},
    {true, true, CBGENERICPR, 5},     {false, false, CBGENERICGRAPHTEMPLATE, 0x0C},
    {true, true, CBGENERIC, 0x0C},    {true, true, CBGENERIC, 0x4C},
    {true, false, CBGENERIC, 0x0C},   {true, true, CBSAVECAROUSEL, 4},
    {false, false, CBGENERICPR, 5},   {false, false, CBGENERICSAV, 0x0C},
    {false, false, CBGENERICGRAPH, 4},
};

// The alert for a failed common dialog's extended error; 0 for none.
int16_t extendedErrorAlert(uint32_t code) {
  // A code of 0 means the user cancelled. Codes 1 to 11 map in a row to alerts 6547 to 6557, so
  // code 2 gives 6548; a code with no case of its own gives 6567.
  if (code == 0) return 0;
  if (code >= 1 && code <= 11) return int16_t(6546 + code);
  switch (code) {
    case FNERR_SUBCLASSFAILURE: return 6558;
    case FNERR_INVALIDFILENAME: return 6559;
    case FNERR_BUFFERTOOSMALL: return 6560;
    case CDERR_DIALOGFAILURE: return 6546;
    default: return 6567;
  }
}

}  // namespace

extern "C" {

// Returns 0 when a file was chosen and 1 when the dialog was cancelled or failed. The other codes
// come before any dialog opens: 2 for an unknown kind, 3 for no title, 4 for no request or
// unusable file types, 7 for no memory.
int16_t _COMMONDIALOGWRAPPER(FileDialogRequest* request) {
  if (request == nullptr) return 4;
  // 1. the working block
  void* mem = QUORHEAP_2(uint16_t(sizeof(FileDialogBlock)));
  if (mem == nullptr) return 7;
  // The heap gives raw memory, so the block is constructed in place. Release undoes both steps in
  // reverse order on each return below.
  auto* block = new (mem) FileDialogBlock();
  struct Release {
    FileDialogBlock* b;
    ~Release() {
      b->~FileDialogBlock();
      QUORHEAP_3(b);
    }
  } release{block};
  block->request = request;
  // A flag left from an earlier run would make the hooks take the first WM_INITDIALOG for a reset
  // and leave out their own controls.
  request->resetFlag = 0;
  request->pasteChoice = 0;

  // 2. validation
  if (request->title == nullptr) return 3;
  if (request->fileTypes == nullptr) return 4;
  std::string types = request->fileTypes;
  // Each type is a description and a pattern, both ended by "#", so the marks must come in pairs.
  // "Data *.dat#*.dat#" has 2 marks and is one type. An expectedTypes of 0 accepts any number of
  // them.
  size_t marks = 0;
  for (char c : types) marks += c == '#';
  if (marks == 0 || marks % 2 != 0) return 4;
  if (request->expectedTypes != 0 && size_t(request->expectedTypes) != marks / 2) return 4;
  block->typeCount = int16_t(marks / 2 > 0x7FFF ? 0x7FFF : marks / 2);

  // 3. the filter and the default extension (after the last "." of the first part)
  for (char& c : types)
    if (c == '#') c = '\0';
  // The system wants a list of strings closed by an empty one. This extra terminator closes it
  // even when text after the last "#" is left without a mark of its own.
  types.push_back('\0');
  // The copy stops at the first terminator and so holds only the first description. From "Data
  // *.dat" the default extension is "dat"; a first description without a "." is refused.
  const std::string first(types.c_str());
  const size_t dot = first.rfind('.');
  if (dot == std::string::npos) return 4;
  std::string defExt = first.substr(dot + 1, 256);
  if (defExt.size() > 255) defExt.resize(255);

  // 4. the messages the hooks compare
  RegisterWindowMessage(FILEOKSTRING);
  RegisterWindowMessage(LBSELCHSTRING);
  RegisterWindowMessage(HELPMSGSTRING);

  // 5. initial directory and name
  char name[kFileDialogPathSize] = {};
  char initialDir[kFileDialogPathSize] = {};
  // At most kFileDialogPathSize - 1 characters are taken, so the directory and the name split from
  // them fit their buffers below. A null path counts as empty.
  const std::string path = request->path ? std::string(request->path, strnlen(request->path, kFileDialogPathSize - 1)) : "";
  if (!path.empty()) {
    std::string oem = path;
    AnsiToOem(oem.data(), oem.data());
    // The directory keeps everything up to the last "\", or up to the ":" when there is no "\".
    // "C:\data\x.sav" gives "C:\data" and "x.sav", "C:\x.sav" gives "C:\" and "x.sav", and
    // "C:x.sav" gives "C:" and "x.sav".
    size_t cut = oem.find_last_of('\\');
    if (cut == std::string::npos && oem.size() >= 2 && oem[1] == ':') cut = 1;
    std::string dir = cut == std::string::npos ? "" : oem.substr(0, cut + 1);
    const std::string file = cut == std::string::npos ? oem : oem.substr(cut + 1);
    // without its final "\", except at a drive's root, which stays the root
    if (dir.size() > 1 && dir.back() == '\\' && !(dir.size() == 3 && dir[1] == ':') && dir != "\\") dir.pop_back();
    std::memcpy(initialDir, dir.c_str(), dir.size() + 1);
    std::memcpy(name, file.c_str(), file.size() + 1);
    OemToAnsi(initialDir, initialDir);
    OemToAnsi(name, name);
  } else {
    // Without a path the dialog starts in the current directory, or with an empty one if that
    // cannot be read.
    DIRECTORY here;
    if (GET_DIR(&here) != 0 && DIR_TO_STR(&here, initialDir, kFileDialogPathSize) != 0)
      OemToAnsi(initialDir, initialDir);
    else
      initialDir[0] = '\0';
  }

  // 6. the kind
  if (request->kind < 0 || request->kind > 16) return 2;
  const KindInfo& kind = kKinds[request->kind];
  block->options = kind.options;

  // 7. the system record
  char fileTitle[14] = {};
  // The record only points to its strings. The filter, name, title, directory and extension are
  // therefore held in variables that last until the dialog has returned.
  OPENFILENAME& ofn = block->ofn;
  ofn.lStructSize = sizeof(OPENFILENAME);
  ofn.hwndOwner = request->owner;
  ofn.lpstrFilter = types.c_str();
  ofn.nFilterIndex = request->fileType > 0 ? uint32_t(request->fileType) : 0;
  ofn.lpstrFile = name;
  ofn.nMaxFile = kFileDialogPathSize;
  ofn.lpstrFileTitle = fileTitle;
  ofn.nMaxFileTitle = sizeof fileTitle;
  ofn.lpstrInitialDir = initialDir;
  ofn.lpstrTitle = request->title;
  ofn.Flags = OFN_HIDEREADONLY | OFN_ENABLEHOOK;
  // formatCheck in the hooks reads these two flags to learn whether a missing file is acceptable,
  // so an open dialog must not lose OFN_FILEMUSTEXIST.
  if (kind.save) {
    ofn.Flags |= OFN_PATHMUSTEXIST;
    if (kind.overwritePrompt) ofn.Flags |= OFN_OVERWRITEPROMPT;
  } else {
    ofn.Flags |= OFN_FILEMUSTEXIST;
  }
  if (kind.options & 4) ofn.Flags |= OFN_SHOWHELP;
  ofn.lpstrDefExt = defExt.c_str();
  ofn.lCustData = reinterpret_cast<LPARAM>(block);
  // The instance has to stay valid while the dialog is open and is freed once, after it has
  // closed.
  const FARPROC instance = MakeProcInstance(reinterpret_cast<FARPROC>(kind.hook), 0);
  ofn.lpfnHook = reinterpret_cast<LPOFNHOOKPROC>(instance);

  // 8. the dialog
  const int16_t chosen = kind.save ? GetSaveFileName(&ofn) : GetOpenFileName(&ofn);
  // Stays 1 for a cancel as well as for a failure; only the failure has an extended error and so
  // an alert.
  int16_t result = 1;
  if (chosen != 0) {
    request->fileType = int32_t(ofn.nFilterIndex);
    if (request->path != nullptr) {
      // Up to kFileDialogPathSize bytes with the terminator are written, so the caller's path
      // buffer must be at least that large.
      const size_t n = strnlen(name, kFileDialogPathSize - 1);
      std::memcpy(request->path, name, n);
      request->path[n] = '\0';
    }
    result = 0;
  } else if (const int16_t alert = extendedErrorAlert(CommDlgExtendedError()); alert != 0) {
    QUORMGR_36(alert, 0, 0);
  }
  // 9. the hook instance and the block
  FreeProcInstance(instance);
  return result;
}

}  // extern "C"

namespace {

// ---- the six file-dialog procedures ------------------------------------------------------------

struct FileProc {
  // A resource number of 0 means the procedure has no such string. The title of procedure 168 is
  // built in texts().
  int32_t proc;
  int16_t kind;
  int32_t help;
  int32_t titleRes, typesRes, typesRes2, bitsRes;
  int32_t firstRadio, radioCount;       // 0 when the procedure has no type radio group
};

// The radio groups are consecutive control numbers, one for each file type and in the same order:
// 104 to 111 for procedure 167 and 140 to 152 for 168. Their counts, 8 and 13, match the
// expectedTypes set in _RUNFILEDIALOGPROC.
const FileProc kProcs[] = {
    {88, 4, 188, 6525, 6540, 0, 0, 0, 0},
    {167, 2, 267, 6523, 6534, 0, 6535, 104, 8},
    {168, 3, 268, 6524, 6536, 6537, 6538, 140, 13},
    {175, 7, 275, 6530, 6539, 0, 0, 0, 0},
    {176, 14, 276, 6531, 6539, 0, 0, 0, 0},
    {180, 5, 280, 6526, 6542, 0, 0, 0, 0},
};

const FileProc* fileProcOf(int32_t p) {
  for (const FileProc& s : kProcs)
    if (s.proc == p) return &s;
  return nullptr;
}

// These are the controls whose kept values are read or written later. _RUNFILEDIALOGPROC checks
// that each exists before it starts and afterwards uses keptOf without a test, so a control used
// there for a procedure must be listed here.
std::vector<int32_t> controlsOf(const FileProc& s) {
  std::vector<int32_t> ids{100};
  switch (s.proc) {
    case 88: ids.insert(ids.end(), {130, 131}); break;
    case 167: ids.insert(ids.end(), {112, 113}); break;
    case 168: ids.insert(ids.end(), {160, 170}); break;
    case 180: ids.push_back(140); break;
    default: break;
  }
  for (int32_t i = 0; i < s.radioCount; ++i) ids.push_back(s.firstRadio + i);
  return ids;
}

// A string resource, or alert 1078 with its number.
bool resource(int32_t number, std::string* out) {
  std::optional<std::string> text = hostText(number, 256);
  if (!text) return false;
  *out = std::move(*text);
  return true;
}

// The format's first two "%s" take the texts; nothing else of the format is
// read as a directive, and no text is ever a format.
std::string substituteTwo(const std::string& format, const std::string& a, const std::string& b) {
  // With the format "%s - %s" and the texts "A %s" and "B" the result is "A %s - B": inserted text
  // is not searched again. A third "%s" stays as it is, and the result is cut to 255 characters.
  std::string out;
  int used = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (used < 2 && format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      out += used++ == 0 ? a : b;
      ++i;
      continue;
    }
    out += format[i];
  }
  return out.substr(0, 255);
}

// Option bits: decimal numbers separated by ",", bounded by the array and
// by the number of file types.
void readBits(const std::string& text, int16_t* bits, size_t types) {
  // With the text "3,0,1" and two types, only 3 and 0 are stored. When the text has fewer numbers
  // than there are types, the remaining entries keep the value the caller gave them, which is 0.
  const size_t limit = types < size_t(kFileDialogMaxTypes) ? types : size_t(kFileDialogMaxTypes);
  size_t n = 0, i = 0;
  while (i <= text.size() && n < limit) {
    size_t j = text.find(',', i);
    if (j == std::string::npos) j = text.size();
    bits[n++] = int16_t(_SAFEATOL(text.substr(i, j - i).c_str()));
    i = j + 1;
  }
}

size_t countTypes(const std::string& types) {
  size_t marks = 0;
  for (char c : types) marks += c == '#';
  return marks / 2;
}

// Null when the image is not loaded or the procedure has no such control. The pointer leads into
// the loaded image, so it must not be used after the image is unloaded.
ValueRecord* keptOf(int32_t p, int32_t id) {
  ProcRecord& rec = _PROCEDUREVECTOR[p];
  const int32_t vi = _LGETCTLINDEXINPROCVEC(p, id);
  if (vi < 0 || !rec.kept || size_t(vi) >= rec.kept->rec.size()) return nullptr;
  return &rec.kept->rec[size_t(vi)];
}

void setEnabledAsOption(int32_t p, int32_t id, int16_t enabledWord) {
  const int32_t vi = _LGETCTLINDEXINPROCVEC(p, id);
  if (ValueRecord* v = vi >= 0 ? _CURRENTVALUERECORD(p, vi) : nullptr) v->enabled = enabledWord != 0 ? 1 : 0;
}

// The position (1-based) of the set radio of the group; 0 when none is set.
int32_t setRadio(int32_t p, const FileProc& s) {
  // The first set button wins, and its position counts from 1 as the request's fileType does.
  for (int32_t i = 0; i < s.radioCount; ++i)
    if (ValueRecord* v = keptOf(p, s.firstRadio + i); v && v->value != 0) return i + 1;
  return 0;
}

void updateRadios(int32_t p, const FileProc& s, int32_t initial, int32_t chosen) {
  // A choice outside the group changes nothing, so the group never loses its set button that way.
  // For procedure 167, going from type 1 to type 3 clears 104 and sets 106; from 0 there is no old
  // button to clear.
  if (chosen == initial || chosen < 1 || chosen > s.radioCount) return;
  if (initial >= 1 && initial <= s.radioCount)
    if (ValueRecord* v = keptOf(p, s.firstRadio + initial - 1)) v->value = 0;
  if (ValueRecord* v = keptOf(p, s.firstRadio + chosen - 1)) v->value = 1;
}

// The procedure's title and file types; false after alert 1078.
bool texts(const FileProc& s, std::string* title, std::string* types) {
  if (s.proc == 168) {
    std::string format, second;
    if (!resource(6524, &format) || !resource(6572, &second)) return false;
    // The caption stays empty when there is no host window, and the title is still built.
    char caption[262] = {};
    if (const HWND host = QUORMGR_110(); host != 0)
      GetWindowText(HWND(GET_VALUE(host, ATTR_NATIVE_WINDOW)), caption, 261);
    *title = substituteTwo(format, caption, second);
  } else if (!resource(s.titleRes, title)) {
    return false;
  }
  if (!resource(s.typesRes, types)) return false;
  if (s.typesRes2 != 0) {
    // The second string is joined directly to the first, so the first has to end with its "#" for
    // the pairs to stay in step.
    std::string more;
    if (!resource(s.typesRes2, &more)) return false;
    *types += more;
  }
  return true;
}

}  // namespace

extern "C" {

// Returns 1 when a file was chosen and its values were stored, otherwise 0. For a procedure
// outside the table, or without memory for the request, the record is left untouched; later
// failures set its stop flag.
int16_t _RUNFILEDIALOGPROC(int32_t p) {
  const FileProc* fp = fileProcOf(p);
  if (fp == nullptr || !procInTable(p)) return 0;
  ProcRecord& rec = _PROCEDUREVECTOR[p];

  // 1. the request
  void* mem = _DLGMALLOC(uint16_t(sizeof(FileDialogRequest)), "EMND1");
  if (mem == nullptr) {
    QUORMGR_31();
    return 0;
  }
  auto* request = new (mem) FileDialogRequest();
  struct Release {
    FileDialogRequest* r;
    ~Release() {
      r->~FileDialogRequest();
      _DLGFREE(r);
    }
  } release{request};
  int16_t bits[kFileDialogMaxTypes] = {};
  char path[kFileDialogPathSize] = {};

  // 2. the image
  bool loadedHere = false;
  if (!rec.kept) {
    if (_LOADPROCIMAGE(p) == 0) {
      rec.stop = 1;
      return 0;
    }
    loadedHere = true;
  }
  rec.stop = 0;
  // Unloading the image ends the life of everything keptOf has returned, so each use of this
  // returns at once.
  auto giveUp = [&]() -> int16_t {
    rec.stop = 1;
    if (loadedHere) {
      _UNLOADPROCIMAGE(p);
      _CLEARPROCRECORD(p);
    }
    return 0;
  };

  // 3. the controls
  for (int32_t id : controlsOf(*fp))
    if (keptOf(p, id) == nullptr) {
      QUORMGR_36(1068, 0, 0, id);
      return giveUp();
    }

  // 4. the request, from the kept values
  const std::string& initialPath = keptOf(p, 100)->text.s;
  // Procedure 168 starts with no name, and so does a kept path that would not fit the buffer with
  // its terminator.
  if (p != 168 && initialPath.size() < size_t(kFileDialogPathSize)) std::memcpy(path, initialPath.c_str(), initialPath.size() + 1);
  std::string title, types;
  if (!texts(*fp, &title, &types)) return giveUp();
  if (fp->bitsRes != 0) {
    std::string bitsText;
    if (!resource(fp->bitsRes, &bitsText)) return giveUp();
    // Read before the wrapper has checked the type string; the count here only bounds how many
    // numbers are taken.
    readBits(bitsText, bits, countTypes(types));
    request->optionBits = bits;
  }
  request->kind = fp->kind;
  request->title = title.c_str();
  request->fileTypes = types.c_str();
  request->path = path;
  request->owner = QUOREDIT_32();
  request->helpTopic = fp->help;
  int32_t initialType = 0;
  switch (p) {
    // Only 130 is read: 131 is its opposite, and both are written again from option1 afterwards.
    case 88: request->option1 = keptOf(p, 130)->value; break;
    case 167: {
      // The wrapper refuses a type string with another number of types, which would no longer
      // match the eight radio buttons or the eight format checks of the open hook.
      request->expectedTypes = 8;
      request->option1 = keptOf(p, 112)->value;
      const std::string& edit = keptOf(p, 113)->text.s;
      // The copy is bounded so that the last byte of editText is never overwritten.
      std::memcpy(request->editText, edit.c_str(), std::min(edit.size(), size_t(kFileDialogEditSize - 1)));
      break;
    }
    case 168:
      request->expectedTypes = 13;
      request->option1 = loadedHere ? 1 : keptOf(p, 160)->value;
      request->option2 = loadedHere ? 1 : keptOf(p, 170)->value;
      break;
    case 180: request->option1 = loadedHere ? 1 : keptOf(p, 140)->value; break;
    default: break;
  }
  // Kept apart from the request because the wrapper overwrites fileType with the user's choice,
  // and updateRadios needs the old type to clear its button.
  if (fp->radioCount > 0) initialType = setRadio(p, *fp);
  request->fileType = initialType;

  const int16_t result = _COMMONDIALOGWRAPPER(request);
  // A cancel is treated like a failure: no kept value has been changed yet, and the procedure is
  // stopped.
  if (result != 0) return giveUp();

  // 5. the results into the kept values; a path that does not fit control
  // 100 is refused, never cut
  ValueRecord* target = keptOf(p, 100);
  const std::string chosen(path, strnlen(path, sizeof path - 1));
  // The capacity includes the terminator, so a control with a capacity of 64 takes a path of 63
  // characters. The test comes before the first kept value is written, so a refused path leaves
  // all of them as they were.
  if (target == nullptr || target->text.capacity <= 0 || chosen.size() + 1 > size_t(target->text.capacity)) {
    QUORMGR_36(6560, 0, 0);
    return giveUp();
  }
  target->text.assign(chosen);
  switch (p) {
    case 88:
      keptOf(p, 130)->value = request->option1 != 0 ? 1 : 0;
      keptOf(p, 131)->value = request->option1 != 0 ? 0 : 1;
      break;
    case 167: {
      keptOf(p, 113)->text.assign(std::string(request->editText, strnlen(request->editText, kFileDialogEditSize - 1)));
      keptOf(p, 112)->value = request->option1;
      setEnabledAsOption(p, 112, request->option1Enabled);
      // The edit counts as enabled only when the chosen type allows it and it holds some text.
      setEnabledAsOption(p, 113, request->editEnabled != 0 && request->editText[0] != '\0' ? 1 : 0);
      break;
    }
    case 168:
      keptOf(p, 160)->value = request->option1;
      setEnabledAsOption(p, 160, request->option1Enabled);
      keptOf(p, 170)->value = request->option2;
      setEnabledAsOption(p, 170, request->option2Enabled);
      break;
    case 180: keptOf(p, 140)->value = request->option1; break;
    default: break;
  }
  if (fp->radioCount > 0) updateRadios(p, *fp, initialType, request->fileType);
  // This runs last because the path, options and radio buttons have to be in the kept values by
  // then. Procedure 88 executes opcodes here; the others generate their syntax.
  if (p == 88)
    _EXECUTEOPCODES(20, p, 1);
  else
    _GENERATEPROCSYNTAX(p, request->pasteChoice);
  return 1;
}

}  // extern "C"
