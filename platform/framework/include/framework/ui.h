// The window half of the framework: message maps, windows, drawing, threads and the
// application, dialogs, controls and common dialogs.
#pragma once
#include <framework/cmdtarget.h>
#include <framework/gdi.h>
#include <framework/wnd.h>
#include <framework/menu.h>
#include <framework/thread.h>
#include <framework/app.h>
#include <framework/controls.h>
#include <framework/dialog.h>
#include <framework/dlgdata.h>
#include <framework/propsheet.h>
#include <framework/commondlg.h>
