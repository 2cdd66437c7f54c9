// The rich content engine's text drawing entry points. Every toolkit window draws its
// captions and labels through them: a text whose first tag is an html tag is HTML, any
// other text goes through the plain-text engine (rotation in 90-degree steps, tabs,
// prefix characters, ellipsis, right-to-left reading, themed and disabled text). Until
// the HTML layout lands, HTML text is drawn as plain text.
#pragma once

#include <framework/framework.h>

#include "ExtPaintShared.h"

#include <uxtheme.h>

// Document formats.
enum e_rich_text_format_t
{
    __EXT_RICH_TEXT_DETECT = 0,
    __EXT_RICH_TEXT_HTML = 1,
    __EXT_RICH_TEXT_CSS = 2,
    __EXT_RICH_TEXT_PLAIN = 3,
};

// Engine flags.
#define RDT_FIT_HEIGHT 0x00000001        // one line of the rectangle's height; no system DrawText
#define RDT_CALC_CONTENT_RECT 0x00000002 // DT_CALCRECT answers the content rectangle as laid out

typedef int (*PFN_DETECT_RICH_TEXT_FORMAT)(const char* strText, int nLength);
typedef int (*PFN_NORMALIZE_TEXT_ANGLE)(int nAngle);

// Replaceable callbacks and the switch that hands eligible plain text to DrawTextA.
extern PFN_DETECT_RICH_TEXT_FORMAT g_pfnDetectRichTextFormat;
extern PFN_NORMALIZE_TEXT_ANGLE g_pfnNormalizeTextAngle;
extern bool g_bRichTextUseSystemDrawText;

// 1 for HTML (the first tag is an html tag), 3 for anything else.
int DetectRichTextFormat(const char* strText, int nLength);
// The nearest of 0, 90, 180 and 270 (halves go up).
int NormalizeTextAngle(int nAngle);

// All return the height of the drawn or measured text, or 0 when nothing was drawn.
int RichDrawText(int nFormat, int nAngle, HDC hDC, LPCSTR strText, int nTextLength,
                 LPRECT pRect, UINT nDrawTextFlags, UINT nRichFlags = 0,
                 HWND hWndTheme = nullptr, LPCWSTR strThemeClassList = nullptr,
                 DWORD dwThemeOpenFlags = 0, int nThemePartID = 0, int nThemeStateID = 0,
                 const DTTOPTS* pThemeTextOptions = nullptr,
                 const DRAWSTATETEXTDATA* pDisabledTextData = nullptr);
int RichDrawTextEx(int nFormat, int nAngle, HDC hDC, LPCSTR strText, int nTextLength,
                   LPRECT pRect, UINT nDrawTextFlags, UINT nRichFlags = 0,
                   HWND hWndTheme = nullptr, LPCWSTR strThemeClassList = nullptr,
                   DWORD dwThemeOpenFlags = 0, int nThemePartID = 0, int nThemeStateID = 0,
                   const DTTOPTS* pThemeTextOptions = nullptr,
                   const DRAWSTATETEXTDATA* pDisabledTextData = nullptr);
int RichDrawTextSz(int nFormat, int nAngle, HDC hDC, LPCSTR strText, LPRECT pRect,
                   UINT nDrawTextFlags, UINT nRichFlags = 0, HWND hWndTheme = nullptr,
                   LPCWSTR strThemeClassList = nullptr, DWORD dwThemeOpenFlags = 0,
                   int nThemePartID = 0, int nThemeStateID = 0,
                   const DTTOPTS* pThemeTextOptions = nullptr,
                   const DRAWSTATETEXTDATA* pDisabledTextData = nullptr);
int RichDrawTextSzEx(int nFormat, int nAngle, HDC hDC, LPCSTR strText, LPRECT pRect,
                     UINT nDrawTextFlags, UINT nRichFlags = 0, HWND hWndTheme = nullptr,
                     LPCWSTR strThemeClassList = nullptr, DWORD dwThemeOpenFlags = 0,
                     int nThemePartID = 0, int nThemeStateID = 0,
                     const DTTOPTS* pThemeTextOptions = nullptr,
                     const DRAWSTATETEXTDATA* pDisabledTextData = nullptr);
int RichDrawTextFmt(int nFormat, HDC hDC, LPCSTR strText, int nTextLength, LPRECT pRect,
                    UINT nDrawTextFlags, UINT nRichFlags = 0, HWND hWndTheme = nullptr,
                    LPCWSTR strThemeClassList = nullptr, DWORD dwThemeOpenFlags = 0,
                    int nThemePartID = 0, int nThemeStateID = 0,
                    const DTTOPTS* pThemeTextOptions = nullptr,
                    const DRAWSTATETEXTDATA* pDisabledTextData = nullptr);
int RichDrawTextFmtSz(int nFormat, HDC hDC, LPCSTR strText, LPRECT pRect,
                      UINT nDrawTextFlags, UINT nRichFlags = 0, HWND hWndTheme = nullptr,
                      LPCWSTR strThemeClassList = nullptr, DWORD dwThemeOpenFlags = 0,
                      int nThemePartID = 0, int nThemeStateID = 0,
                      const DTTOPTS* pThemeTextOptions = nullptr,
                      const DRAWSTATETEXTDATA* pDisabledTextData = nullptr);
int RichDrawTextAuto(HDC hDC, LPCSTR strText, int nTextLength, LPRECT pRect,
                     UINT nDrawTextFlags, UINT nRichFlags = 0, HWND hWndTheme = nullptr,
                     LPCWSTR strThemeClassList = nullptr, DWORD dwThemeOpenFlags = 0,
                     int nThemePartID = 0, int nThemeStateID = 0,
                     const DTTOPTS* pThemeTextOptions = nullptr,
                     const DRAWSTATETEXTDATA* pDisabledTextData = nullptr);
int RichDrawTextAutoSz(HDC hDC, LPCSTR strText, LPRECT pRect, UINT nDrawTextFlags,
                       UINT nRichFlags = 0, HWND hWndTheme = nullptr,
                       LPCWSTR strThemeClassList = nullptr, DWORD dwThemeOpenFlags = 0,
                       int nThemePartID = 0, int nThemeStateID = 0,
                       const DTTOPTS* pThemeTextOptions = nullptr,
                       const DRAWSTATETEXTDATA* pDisabledTextData = nullptr);
// The two engines (arguments from the angle on).
int HtmlDrawText(int nAngle, HDC hDC, LPCSTR strText, int nTextLength, LPRECT pRect,
                 UINT nDrawTextFlags, UINT nRichFlags = 0, HWND hWndTheme = nullptr,
                 LPCWSTR strThemeClassList = nullptr, DWORD dwThemeOpenFlags = 0,
                 int nThemePartID = 0, int nThemeStateID = 0,
                 const DTTOPTS* pThemeTextOptions = nullptr,
                 const DRAWSTATETEXTDATA* pDisabledTextData = nullptr);
int PlainTextEngine(int nAngle, HDC hDC, LPCSTR strText, int nTextLength, LPRECT pRect,
                    UINT nDrawTextFlags, UINT nRichFlags = 0, HWND hWndTheme = nullptr,
                    LPCWSTR strThemeClassList = nullptr, DWORD dwThemeOpenFlags = 0,
                    int nThemePartID = 0, int nThemeStateID = 0,
                    const DTTOPTS* pThemeTextOptions = nullptr,
                    const DRAWSTATETEXTDATA* pDisabledTextData = nullptr);
// The pixel size of the calling thread's kept off-screen text surface (0 x 0 when it keeps
// none): it grows to the texts drawn and is given back after a large one.
SIZE RichTextOffscreenSurfaceSize();
int PlainTextEngineSz(int nAngle, HDC hDC, LPCSTR strText, LPRECT pRect,
                      UINT nDrawTextFlags, UINT nRichFlags = 0, HWND hWndTheme = nullptr,
                      LPCWSTR strThemeClassList = nullptr, DWORD dwThemeOpenFlags = 0,
                      int nThemePartID = 0, int nThemeStateID = 0,
                      const DTTOPTS* pThemeTextOptions = nullptr,
                      const DRAWSTATETEXTDATA* pDisabledTextData = nullptr);

// Visual order of a right-to-left text: each line (single-line mode: the text without its
// line breaks) through the bidirectional steps of ExtRichBidi.h. False when a line failed.
bool BidiReorderText(CString& strText, bool bSingleLine, int nBaseLevel, int nLineOption,
                     int nClassOption, bool bStripControls);

// Fills a rectangle keeping the DC's background mode and colour.
void FillSolidRectKeepBk(CDC& dc, const RECT* pRect, COLORREF clr);
// The font selected into a DC (the default GUI font for a null DC or none selected).
HFONT GetDCFontHandle(HDC hDC);
CFont* GetDCFont(CDC* pDC);
