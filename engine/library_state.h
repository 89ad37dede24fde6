// Library-wide state of start-up, menu commands and dialog opening.  The
// exported variables (procedure table, decimal character, type marks, date
// description, periodicity, syntax pool) are declared in quordlg/engine.h;
// this header holds the state the library keeps for itself.
#pragma once
#include <cstdint>
#include <string>

#include "engine/proc_lookup.h"
#include "quordlg/cbf.h"
#include "quordlg/engine.h"

// 1 after a successful _DIALOGFACILINIT; 0 before and after a failed one.
extern int16_t g_initialised;
// The open definition file; stays open from start-up to shut-down.
extern CbfHandle g_cbf;
// The procedure map (N x 18 bytes of the file), from XVT_RMALLOC; null when
// start-up did not get that far.
extern uint8_t* g_procMap;
extern uint16_t g_procMapSize;
// min(N, 250): map entries that have a procedure record.
extern int16_t g_mapEntriesInUse;
// 1 when WIN.INI [QUOR] FakeDict does not begin with '0'.
extern int16_t g_fakeDict;
// Nonzero: every procedure dialog opens modal.
extern int16_t g_modality;
// The dialog id and procedure of the latest _EVENTMAPPERNEWDIALOG; the event
// handler reads them at E_CREATE, before the window belongs to any record.
extern int32_t g_openingDialog;
extern int32_t g_openingProc;
// The temporary file the library itself named for procedure 55's control 75.
// Shut-down deletes that control's file only when its text is this path.
extern std::string g_recordedTempFile;

// Submits a fixed command text (the exported _SUBMITCOMMANDTEXT): false,
// after the engine-busy note, when the engine link refused it.
bool submitFixedCommand(const char* text);

// A module's way of putting its own library variables back to their load-time
// values when resetLibraryForTests runs.  Register once, from a static
// initialiser or the module's first use; the order of calls is the order of
// registration.
void registerLibraryReset(void (*reset)());

// Closes the definition file, frees the map, every procedure image and
// record, the library heap, and puts every library variable back to its
// load-time value.  The test fixtures call it before and after each test.
void resetLibraryForTests();
