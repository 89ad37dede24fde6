// Common file dialogs, their hooks, and the procedures whose dialog is one of
// them (88, 167, 168, 175, 176, 180).
#pragma once
#include <cstdint>

#include "platform/commdlg.h"
#include "platform/types.h"

// The path buffer of a request: a path of at most 259 characters and its end.
constexpr int kFileDialogPathSize = 260;
// The edit text of the open-data-file dialog: at most 13 characters.
constexpr int kFileDialogEditSize = 14;
// Most file types whose option bits a request can carry.
constexpr int kFileDialogMaxTypes = 13;

// What a caller asks of a file dialog, and what it answers.  The fields a
// kind does not use stay 0.
struct FileDialogRequest {
  int16_t kind = 0;                    // 0 to 16
  const char* title = nullptr;         // required
  // Description and pattern pairs, every part followed by "#"; required.
  // The wrapper reads it and never changes it.
  const char* fileTypes = nullptr;
  const int16_t* optionBits = nullptr; // per file type, in filter order; null: bits 0
  int16_t expectedTypes = 0;           // number of file types expected; 0 = any
  // kFileDialogPathSize bytes: in, the initial path (empty or null: none);
  // out, the chosen path (written only when a file was chosen).
  char* path = nullptr;
  int16_t resetFlag = 0;               // cleared by the wrapper; set by a hook's reset button
  int16_t pasteChoice = 0;             // cleared by the wrapper; the command generator's paste flag
  int32_t fileType = 0;                // in, the 1-based initial type (0 = first); out, the chosen type
  int32_t helpTopic = 0;
  HWND owner = 0;
  int16_t option1 = 0;                 // first option word
  int16_t option1Enabled = 0;          // out
  int16_t option2 = 0;                 // kind 3: second option word
  int16_t option2Enabled = 0;          // kind 3, out
  char editText[kFileDialogEditSize] = {};  // kind 2: the edit field's text
  int16_t editEnabled = 0;             // kind 2, out
  int16_t startupChoice = 0;           // kind 6: 1 or 0 by the two radio buttons
  int16_t startupFlag = 0;             // kind 6: the word of the disabled check box
  int32_t number = 0;                  // kind 6: the number typed in the hook's edit
  const char* text = nullptr;          // kind 13: the text the hook shows
};

// The wrapper's working block: the system record, the kind's option word and
// the request.  The record's custom data points at the block, so every hook
// reaches the option word and the request through it.
struct FileDialogBlock {
  OPENFILENAME ofn;
  int32_t options = 0;
  FileDialogRequest* request = nullptr;
  int16_t typeCount = 0;               // file types of the request
};

extern "C" {

// 0 a file was chosen; 1 cancelled or failed; 2 kind outside 0..16; 3 no
// title; 4 file types invalid; 7 no memory.
int16_t _COMMONDIALOGWRAPPER(FileDialogRequest* request);

// Runs procedure p's file dialog; 1 when it ended with a file chosen, else 0.
int16_t _RUNFILEDIALOGPROC(int32_t proc);

// The hooks, one per family of kinds.
uint16_t CBGENERIC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
uint16_t CBOPENDATAFILE(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
uint16_t CBSAVEASDATAFILE(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
uint16_t CBREADASCIIDATA(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
uint16_t CBAPPLYCHARTTEMPLATE(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
uint16_t CBSTARTUPPREFERENCES(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
uint16_t CBGENERICPR(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
uint16_t CBGENERICGRAPHTEMPLATE(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
uint16_t CBSAVECAROUSEL(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
uint16_t CBGENERICSAV(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
uint16_t CBGENERICGRAPH(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

}  // extern "C"
