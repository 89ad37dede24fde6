// Everything the dialog library exports.
#pragma once
#include "quordlg/cbf.h"
#include "quordlg/engine.h"
#include "quordlg/records.h"
