// The framework's own resources: its string ids with their German texts (a program's
// string table may replace any of them), helpers that load and fill such texts, the
// help-context bases, and system metrics read once and refreshed on a settings change.
#pragma once
#include <framework/fwstring.h>

// Texts of the frame and the status bar.
#ifndef AFX_IDS_APP_TITLE
#define AFX_IDS_APP_TITLE 0xE000
#endif
#ifndef AFX_IDS_IDLEMESSAGE
#define AFX_IDS_IDLEMESSAGE 0xE001      // "Bereit"
#endif
#define AFX_IDS_HELPMODEMESSAGE 0xE002  // prompt of the context-help mode
#ifndef AFX_IDS_UNTITLED
#define AFX_IDS_UNTITLED 0xEF11         // "Unbenannt"
#endif

// Prompts of the system commands: AFX_IDS_SCFIRST + (SC_xxx - 0xF000) / 16.
#define AFX_IDS_SCFIRST 0xEF00
#define AFX_IDS_SCSIZE 0xEF00
#define AFX_IDS_SCMOVE 0xEF01
#define AFX_IDS_SCMINIMIZE 0xEF02
#define AFX_IDS_SCMAXIMIZE 0xEF03
#define AFX_IDS_SCNEXTWINDOW 0xEF04
#define AFX_IDS_SCPREVWINDOW 0xEF05
#define AFX_IDS_SCCLOSE 0xEF06
#define AFX_IDS_SCRESTORE 0xEF12
#define AFX_IDS_SCTASKLIST 0xEF13
#define ID_COMMAND_FROM_SC(sc) (((sc) - 0xF000) / 16 + AFX_IDS_SCFIRST)

// Printing and the print preview.
#define AFX_IDS_PRINTONPORT 0xF040       // "an %1"
#define AFX_IDS_ONEPAGE 0xF041           // preview button text, one page
#define AFX_IDS_TWOPAGE 0xF042           // two pages
#define AFX_IDS_PRINTPAGENUM 0xF043      // "Seite %u"
#define AFX_IDS_PREVIEWPAGEDESC 0xF044   // "Seite %u\nSeiten %u-%u\n"
#define AFX_IDS_PRINTTITLE 0xF045        // caption of the printing window
#define AFX_IDS_PRINTING 0xF046          // "Seite %u wird gedruckt ..."
#define AFX_IDS_PRINTCANCEL 0xF047       // "Abbrechen"
#define AFX_IDS_PRINTDOCNAME 0xF048      // document name of a print job without one
#define AFX_IDP_NO_PRINTER 0xF049        // no printer installed
#define AFX_IDP_PRINT_FAILED 0xF04A      // the print job did not start
#define AFX_IDP_PREVIEW_FAILED 0xF04B    // the preview could not open

// Help contexts: command ids, resource ids, prompts, non-client areas, controls.
#define HID_BASE_COMMAND 0x00010000UL
#define HID_BASE_RESOURCE 0x00020000UL
#define HID_BASE_PROMPT 0x00030000UL
#define HID_BASE_NCAREAS 0x00040000UL
#define HID_BASE_CONTROL 0x00050000UL
#define HID_BASE_DISPATCH 0x00060000UL
// Help contexts of the system commands (command base plus the prompt id).
#define HID_SC_SIZE (HID_BASE_COMMAND + AFX_IDS_SCSIZE)
#define HID_SC_MOVE (HID_BASE_COMMAND + AFX_IDS_SCMOVE)
#define HID_SC_MINIMIZE (HID_BASE_COMMAND + AFX_IDS_SCMINIMIZE)
#define HID_SC_MAXIMIZE (HID_BASE_COMMAND + AFX_IDS_SCMAXIMIZE)
#define HID_SC_NEXTWINDOW (HID_BASE_COMMAND + AFX_IDS_SCNEXTWINDOW)
#define HID_SC_PREVWINDOW (HID_BASE_COMMAND + AFX_IDS_SCPREVWINDOW)
#define HID_SC_CLOSE (HID_BASE_COMMAND + AFX_IDS_SCCLOSE)
#define HID_SC_RESTORE (HID_BASE_COMMAND + AFX_IDS_SCRESTORE)
#define HID_SC_TASKLIST (HID_BASE_COMMAND + AFX_IDS_SCTASKLIST)

// The framework's own text of an id (no program resources consulted); FALSE for ids
// it has no text for. CString::LoadString falls back to it.
BOOL AFXAPI AfxLoadFrameworkString(UINT nID, CString& rString);
// Fills %1 ... %9 of a format with the given texts (a missing one stays empty).
void AFXAPI AfxFormatStrings(CString& rString, LPCTSTR lpszFormat, LPCTSTR const* rglpsz, int nString);
void AFXAPI AfxFormatStrings(CString& rString, UINT nIDFormat, LPCTSTR const* rglpsz, int nString);
void AFXAPI AfxFormatString1(CString& rString, UINT nIDFormat, LPCTSTR lpsz1);
void AFXAPI AfxFormatString2(CString& rString, UINT nIDFormat, LPCTSTR lpsz1, LPCTSTR lpsz2);

// System metrics the layout code reads often.
struct AUX_DATA {
    int cxVScroll = 0, cyHScroll = 0;   // width of a vertical, height of a horizontal scroll bar
    int cxIcon = 0, cyIcon = 0;
    int cxBorder2 = 0, cyBorder2 = 0;   // twice the thin border
    AUX_DATA() { UpdateSysMetrics(); }
    // Reads them again (frames call it on WM_SETTINGCHANGE and WM_DISPLAYCHANGE).
    void UpdateSysMetrics();
};
extern AUX_DATA afxData;
