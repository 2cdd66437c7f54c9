// The framework's own German texts, the helpers that fill them, and the cached metrics.
#include <framework/fwres.h>
#include <windows.h>

// Keeps the shared window metrics and a built-in table of German texts, and fills numbered
// placeholders in templates. AfxLoadFrameworkString is the fallback CString::LoadString turns to
// when the program's own resources yield no text for an ID. The ID-based format helpers load their
// template through that same path and then pass it to the text overload of AfxFormatStrings, which
// does the substitution.
AUX_DATA afxData;

void AUX_DATA::UpdateSysMetrics()
{
    cxVScroll = ::GetSystemMetrics(SM_CXVSCROLL);
    cyHScroll = ::GetSystemMetrics(SM_CYHSCROLL);
    cxIcon = ::GetSystemMetrics(SM_CXICON);
    cyIcon = ::GetSystemMetrics(SM_CYICON);
    // Doubled to cover both opposite edges: a border of 1 pixel is stored as 2.
    cxBorder2 = ::GetSystemMetrics(SM_CXBORDER) * 2;
    cyBorder2 = ::GetSystemMetrics(SM_CYBORDER) * 2;
}

namespace {
// Windows-1252 texts.
const struct {
    UINT nID;
    // A hex escape swallows every hex digit after it, so a literal is split where the next letter
    // is a to f: "\xDF" "e". Texts with %1 are for AfxFormatStrings, those with %u for
    // CString::Format.
    const char* text;
} kStrings[] = {
    {AFX_IDS_IDLEMESSAGE, "Bereit"},
    {AFX_IDS_HELPMODEMESSAGE, "W\xE4hlen Sie ein Objekt aus, zu dem Sie Hilfe ben\xF6tigen"},
    {AFX_IDS_UNTITLED, "Unbenannt"},
    {AFX_IDS_SCSIZE, "\xC4ndert die Gr\xF6\xDF" "e des Fensters"},
    {AFX_IDS_SCMOVE, "\xC4ndert die Position des Fensters"},
    {AFX_IDS_SCMINIMIZE, "Verkleinert das Fenster auf Symbolgr\xF6\xDF" "e"},
    {AFX_IDS_SCMAXIMIZE, "Vergr\xF6\xDF" "ert das Fenster auf volle Bildschirmgr\xF6\xDF" "e"},
    {AFX_IDS_SCNEXTWINDOW, "Wechselt zum n\xE4" "chsten Dokumentfenster"},
    {AFX_IDS_SCPREVWINDOW, "Wechselt zum vorherigen Dokumentfenster"},
    {AFX_IDS_SCCLOSE, "Schlie\xDF" "t das aktive Fenster und fragt, ob die Dokumente gespeichert werden sollen"},
    {AFX_IDS_SCRESTORE, "Stellt die normale Gr\xF6\xDF" "e des Fensters wieder her"},
    {AFX_IDS_SCTASKLIST, "Aktiviert die Taskliste"},
    {AFX_IDS_PRINTONPORT, "an %1"},
    {AFX_IDS_ONEPAGE, "&Eine Seite"},
    {AFX_IDS_TWOPAGE, "&Zwei Seiten"},
    {AFX_IDS_PRINTPAGENUM, "Seite %u"},
    {AFX_IDS_PREVIEWPAGEDESC, "Seite %u\nSeiten %u-%u\n"},
    {AFX_IDS_PRINTTITLE, "Drucken"},
    {AFX_IDS_PRINTING, "Seite %u wird gedruckt ..."},
    {AFX_IDS_PRINTCANCEL, "Abbrechen"},
    {AFX_IDS_PRINTDOCNAME, "Dokument"},
    {AFX_IDP_NO_PRINTER, "Es ist kein Drucker eingerichtet. Richten Sie einen Drucker ein und versuchen Sie es erneut."},
    {AFX_IDP_PRINT_FAILED, "Der Druckauftrag konnte nicht begonnen werden."},
    {AFX_IDP_PREVIEW_FAILED, "Die Seitenansicht konnte nicht ge\xF6" "ffnet werden."},
};
}  // namespace

BOOL AFXAPI AfxLoadFrameworkString(UINT nID, CString& rString)
{
    for (const auto& s : kStrings)
        if (s.nID == nID) {
            rString = s.text;
            return TRUE;
        }
    // A miss clears the target, so no earlier text survives a failed lookup.
    rString.Empty();
    return FALSE;
}

void AFXAPI AfxFormatStrings(CString& rString, LPCTSTR lpszFormat, LPCTSTR const* rglpsz, int nString)
{
    // Built apart from rString, so the format or an argument may point into rString itself.
    CString out;
    for (LPCTSTR p = lpszFormat ? lpszFormat : ""; *p; p++) {
        // Only one digit is read: "%10" is argument 1 followed by a 0. Any other % is copied as it
        // stands, so "%u" passes through.
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
            int i = p[1] - '1';
            // A placeholder whose argument is absent or null vanishes from the result; "an %1"
            // then leaves "an ".
            if (i < nString && rglpsz && rglpsz[i])
                out += rglpsz[i];
            p++;
        } else {
            out += *p;
        }
    }
    rString = out;
}

void AFXAPI AfxFormatStrings(CString& rString, UINT nIDFormat, LPCTSTR const* rglpsz, int nString)
{
    CString fmt;
    // If no text is found, fmt is empty and so is the result.
    fmt.LoadString(nIDFormat);
    AfxFormatStrings(rString, (LPCTSTR)fmt, rglpsz, nString);
}

void AFXAPI AfxFormatString1(CString& rString, UINT nIDFormat, LPCTSTR lpsz1)
{
    AfxFormatStrings(rString, nIDFormat, &lpsz1, 1);
}

void AFXAPI AfxFormatString2(CString& rString, UINT nIDFormat, LPCTSTR lpsz1, LPCTSTR lpsz2)
{
    LPCTSTR a[2] = {lpsz1, lpsz2};
    AfxFormatStrings(rString, nIDFormat, a, 2);
}
