// The testing side of the DOS file system and the common file dialogs: the
// drives and current directories, file attributes, failures of the listing
// routines, and the user's acts on an open file dialog.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace plat::testing {

// ---- the file system -----------------------------------------------------------------
// Drive C: always exists (the sandbox); another drive is a folder beside it.
void addDrive(char letter);
void makeDirectory(const std::string& dosPath);      // with every folder above it
// Makes the directory current (and its drive); false when it does not exist.
bool currentDirectory(const std::string& dosDir);
std::string currentDirectory();                      // "C:\" or "C:\DIR"
std::string driveDirectory(char drive);              // that drive's current directory
void fileAttributes(const std::string& dosPath, uint16_t attributes);  // replaces what the host says
void failListings(int count);                        // the next count LIST_FILES calls give null
void failGetDir(int count);                          // the next count GET_DIR calls fail
const std::vector<std::string>& listingFailures();   // patterns of failed listings, in order
int liveProcInstances();                             // MakeProcInstance without FreeProcInstance

// ---- the common file dialogs ----------------------------------------------------------------
// What one GetOpenFileName or GetSaveFileName call was given and how it ended.
struct FileDialogRun {
  bool save = false;
  uint32_t flags = 0;
  std::string title, initialDir, initialName, defExt;
  std::vector<std::string> filter;     // description, pattern, description, pattern ...
  uint32_t initialIndex = 0;
  HWND owner = 0;
  bool hooked = false;
  int16_t result = 0;                  // what the call returned
  uint32_t error = 0;                  // CommDlgExtendedError after it
  std::string path;                    // the chosen path
  uint32_t index = 0;                  // the chosen file type (1-based)
};
const std::vector<FileDialogRun>& fileDialogRuns();
// The next file dialog fails at once with that extended error (0: none).
void failFileDialog(uint32_t error);
// The open file dialog's window; 0 when none is open.  While it is open its
// loop takes the modal steps (pushModalStep), as a modal dialog does.
HWND fileDialogWindow();
// The user's acts on the open file dialog; false when no dialog is open or
// it has no such usable control.  click: a check box toggles, a radio
// button takes the check (and its group's others lose it), then the dialog
// and its hook get the command.  type: the edit's text is replaced, one
// change notification per character.  fileType: the file-type list's
// selection, 1-based, and the hook's notification.  choose: the name typed
// into the name edit and OK pressed; answerReplace answers the dialog's own
// question before an existing file is replaced.  cancel: Cancel pressed.
bool fileDialogClick(int32_t controlId);
bool fileDialogType(int32_t controlId, const std::string& text);
bool fileDialogFileType(int32_t index);
bool fileDialogChoose(const std::string& name, bool answerReplace = true);
bool fileDialogCancel();

}  // namespace plat::testing
