/*
 * Draws text through one dispatcher, RichDrawText, which hands the call to an HTML or a plain text
 * engine and can work out the format from the text itself. The other drawing functions are thin
 * variants that supply a measured length, a zero angle or the detect format and end up in the
 * dispatcher, so a change there reaches them all. Detection runs through a replaceable function
 * pointer. Two helpers fill a rectangle and find the font of a device context without leaving its
 * state changed, and a static object registers the dispatcher during static initialisation.
 */
#include "ExtRichDrawText.h"

#include "ExtPaintManagerHolder.h"

#include <cstring>
#include <mbstring.h>
#include <mutex>

// RichDrawText calls the detector through this pointer, so a replacement takes effect for the next
// call that asks for detection. Setting it to null makes such calls draw nothing and return 0.
PFN_DETECT_RICH_TEXT_FORMAT g_pfnDetectRichTextFormat = &DetectRichTextFormat;
PFN_NORMALIZE_TEXT_ANGLE g_pfnNormalizeTextAngle = &NormalizeTextAngle;
bool g_bRichTextUseSystemDrawText = false;

namespace {

bool IsSpaceChar(char ch)
{
    // The cast matters because char may be signed, and a byte such as 0xE9 would then compare as
    // negative and pass for ASCII. In the ASCII range the blanks are the space and codes 9 to 13.
    if (static_cast<unsigned char>(ch) < 0x80)
        return ch == ' ' || (ch >= '\t' && ch <= '\r');
    WORD wType = 0;
    // Bytes from 0x80 up depend on the user's locale. If the call fails, the byte counts as not
    // blank.
    return ::GetStringTypeExA(LOCALE_USER_DEFAULT, CT_CTYPE1, &ch, 1, &wType) && (wType & C1_SPACE) != 0;
}

} // namespace

// Returns HTML or plain, never the detect value, so the dispatcher needs no second round. A
// negative length means the text is zero-terminated; otherwise nLength bytes must be readable,
// since the search for '<' is bounded by the length and not by a terminator.
int DetectRichTextFormat(const char* strText, int nLength)
{
    if (strText == nullptr || *strText == '\0')
        return __EXT_RICH_TEXT_PLAIN;
    if (nLength < 0)
        nLength = static_cast<int>(std::strlen(strText));
    // The shortest text that can match, "<html", has five characters.
    if (nLength < 5)
        return __EXT_RICH_TEXT_PLAIN;
    // The first five letters from the first '<' on, blanks and other characters skipped.
    // Nothing is collected before the first '<'.
    const void* pOpen = std::memchr(strText, '<', static_cast<size_t>(nLength));
    if (pOpen == nullptr)
        return __EXT_RICH_TEXT_PLAIN;
    // At most five of the seven zeroed bytes are filled, so the buffer stays terminated, as the
    // lower-casing and the comparison below require.
    unsigned char buf[7] = {};
    int nCollected = 0;
    for (int i = static_cast<int>(static_cast<const char*>(pOpen) - strText);
         i < nLength && nCollected < 5; ++i) {
        const char ch = strText[i];
        if (IsSpaceChar(ch))
            continue;
        // The scan starts on the '<' just found, so the first pass stores it. A later '<' is not a
        // letter and is skipped.
        if (nCollected == 0) {
            if (ch == '<')
                buf[nCollected++] = static_cast<unsigned char>(ch);
            continue;
        }
        // For "x < H-t ml>" the buffer receives '<', 'H', 't', 'm' and 'l', which lower-cases to
        // "<html" and matches. For "<head>" it holds "<head", so the text is plain.
        if (::IsCharAlphaA(ch))
            buf[nCollected++] = static_cast<unsigned char>(ch);
    }
    _mbslwr_s(buf, sizeof(buf));
    // Collecting stopped at five characters, so what follows them, such as the attributes in
    // "<html lang=en>", has no influence.
    return _mbscmp(buf, reinterpret_cast<const unsigned char*>("<html")) == 0
        ? __EXT_RICH_TEXT_HTML : __EXT_RICH_TEXT_PLAIN;
}

// Rounds to the nearest quarter turn and returns 0, 90, 180 or 270. Halfway values go up: 44 gives
// 0 and 45 gives 90.
int NormalizeTextAngle(int nAngle)
{
    // The remainder keeps the sign of the dividend, so negative angles are shifted into 0 to 359.
    // For example -100 becomes 260; q starts at 180, the rest of 80 is at least 45, and the result
    // is 270.
    int a = nAngle % 360;
    if (a < 0)
        a += 360;
    int q = (a / 90) * 90;
    if (a - q >= 45)
        q += 90;
    // Angles from 315 to 359 round up to 360, which is the same direction as 0.
    return q == 360 ? 0 : q;
}

// ---------------------------------------------------------------------------------------
// Entry points
// ---------------------------------------------------------------------------------------

int RichDrawText(int nFormat, int nAngle, HDC hDC, LPCSTR strText, int nTextLength,
                 LPRECT pRect, UINT nDrawTextFlags, UINT nRichFlags, HWND hWndTheme,
                 LPCWSTR strThemeClassList, DWORD dwThemeOpenFlags, int nThemePartID,
                 int nThemeStateID, const DTTOPTS* pThemeTextOptions,
                 const DRAWSTATETEXTDATA* pDisabledTextData)
{
    // These are the checks shared by all the variants. The rectangle, the angle and the length are
    // passed on as given, without being tested or normalised here.
    if (hDC == nullptr || strText == nullptr || *strText == '\0')
        return 0;
    if (nFormat == __EXT_RICH_TEXT_DETECT) {
        if (g_pfnDetectRichTextFormat == nullptr)
            return 0;
        // The detected value replaces the request and goes through the same tests below, so a
        // detector that returns neither HTML nor plain ends in the final return of 0.
        nFormat = g_pfnDetectRichTextFormat(strText, nTextLength);
    }
    if (nFormat == __EXT_RICH_TEXT_HTML)
        return HtmlDrawText(nAngle, hDC, strText, nTextLength, pRect, nDrawTextFlags,
                            nRichFlags, hWndTheme, strThemeClassList, dwThemeOpenFlags,
                            nThemePartID, nThemeStateID, pThemeTextOptions, pDisabledTextData);
    if (nFormat == __EXT_RICH_TEXT_PLAIN)
        return PlainTextEngine(nAngle, hDC, strText, nTextLength, pRect, nDrawTextFlags,
                               nRichFlags, hWndTheme, strThemeClassList, dwThemeOpenFlags,
                               nThemePartID, nThemeStateID, pThemeTextOptions,
                               pDisabledTextData);
    return 0;
}

int RichDrawTextEx(int nFormat, int nAngle, HDC hDC, LPCSTR strText, int nTextLength,
                   LPRECT pRect, UINT nDrawTextFlags, UINT nRichFlags, HWND hWndTheme,
                   LPCWSTR strThemeClassList, DWORD dwThemeOpenFlags, int nThemePartID,
                   int nThemeStateID, const DTTOPTS* pThemeTextOptions,
                   const DRAWSTATETEXTDATA* pDisabledTextData)
{
    return RichDrawText(nFormat, nAngle, hDC, strText, nTextLength, pRect, nDrawTextFlags,
                        nRichFlags, hWndTheme, strThemeClassList, dwThemeOpenFlags,
                        nThemePartID, nThemeStateID, pThemeTextOptions, pDisabledTextData);
}

namespace {

// strlen must not be given a null pointer, and the Sz variants measure the text before
// RichDrawText has checked it. Null gives length 0 here and is then rejected there.
int LengthOf(LPCSTR strText)
{
    return strText != nullptr ? static_cast<int>(std::strlen(strText)) : 0;
}

} // namespace

int RichDrawTextSz(int nFormat, int nAngle, HDC hDC, LPCSTR strText, LPRECT pRect,
                   UINT nDrawTextFlags, UINT nRichFlags, HWND hWndTheme,
                   LPCWSTR strThemeClassList, DWORD dwThemeOpenFlags, int nThemePartID,
                   int nThemeStateID, const DTTOPTS* pThemeTextOptions,
                   const DRAWSTATETEXTDATA* pDisabledTextData)
{
    // The length is computed here, so strText must be zero-terminated.
    return RichDrawText(nFormat, nAngle, hDC, strText, LengthOf(strText), pRect,
                        nDrawTextFlags, nRichFlags, hWndTheme, strThemeClassList,
                        dwThemeOpenFlags, nThemePartID, nThemeStateID, pThemeTextOptions,
                        pDisabledTextData);
}

int RichDrawTextSzEx(int nFormat, int nAngle, HDC hDC, LPCSTR strText, LPRECT pRect,
                     UINT nDrawTextFlags, UINT nRichFlags, HWND hWndTheme,
                     LPCWSTR strThemeClassList, DWORD dwThemeOpenFlags, int nThemePartID,
                     int nThemeStateID, const DTTOPTS* pThemeTextOptions,
                     const DRAWSTATETEXTDATA* pDisabledTextData)
{
    return RichDrawTextSz(nFormat, nAngle, hDC, strText, pRect, nDrawTextFlags, nRichFlags,
                          hWndTheme, strThemeClassList, dwThemeOpenFlags, nThemePartID,
                          nThemeStateID, pThemeTextOptions, pDisabledTextData);
}

int RichDrawTextFmt(int nFormat, HDC hDC, LPCSTR strText, int nTextLength, LPRECT pRect,
                    UINT nDrawTextFlags, UINT nRichFlags, HWND hWndTheme,
                    LPCWSTR strThemeClassList, DWORD dwThemeOpenFlags, int nThemePartID,
                    int nThemeStateID, const DTTOPTS* pThemeTextOptions,
                    const DRAWSTATETEXTDATA* pDisabledTextData)
{
    // Draws without rotation: the angle is fixed at 0.
    return RichDrawText(nFormat, 0, hDC, strText, nTextLength, pRect, nDrawTextFlags,
                        nRichFlags, hWndTheme, strThemeClassList, dwThemeOpenFlags,
                        nThemePartID, nThemeStateID, pThemeTextOptions, pDisabledTextData);
}

int RichDrawTextFmtSz(int nFormat, HDC hDC, LPCSTR strText, LPRECT pRect,
                      UINT nDrawTextFlags, UINT nRichFlags, HWND hWndTheme,
                      LPCWSTR strThemeClassList, DWORD dwThemeOpenFlags, int nThemePartID,
                      int nThemeStateID, const DTTOPTS* pThemeTextOptions,
                      const DRAWSTATETEXTDATA* pDisabledTextData)
{
    return RichDrawTextSz(nFormat, 0, hDC, strText, pRect, nDrawTextFlags, nRichFlags,
                          hWndTheme, strThemeClassList, dwThemeOpenFlags, nThemePartID,
                          nThemeStateID, pThemeTextOptions, pDisabledTextData);
}

int RichDrawTextAuto(HDC hDC, LPCSTR strText, int nTextLength, LPRECT pRect,
                     UINT nDrawTextFlags, UINT nRichFlags, HWND hWndTheme,
                     LPCWSTR strThemeClassList, DWORD dwThemeOpenFlags, int nThemePartID,
                     int nThemeStateID, const DTTOPTS* pThemeTextOptions,
                     const DRAWSTATETEXTDATA* pDisabledTextData)
{
    // Combines the detect format with angle 0, so the text alone decides which engine runs.
    return RichDrawText(__EXT_RICH_TEXT_DETECT, 0, hDC, strText, nTextLength, pRect,
                        nDrawTextFlags, nRichFlags, hWndTheme, strThemeClassList,
                        dwThemeOpenFlags, nThemePartID, nThemeStateID, pThemeTextOptions,
                        pDisabledTextData);
}

int RichDrawTextAutoSz(HDC hDC, LPCSTR strText, LPRECT pRect, UINT nDrawTextFlags,
                       UINT nRichFlags, HWND hWndTheme, LPCWSTR strThemeClassList,
                       DWORD dwThemeOpenFlags, int nThemePartID, int nThemeStateID,
                       const DTTOPTS* pThemeTextOptions,
                       const DRAWSTATETEXTDATA* pDisabledTextData)
{
    return RichDrawTextSz(__EXT_RICH_TEXT_DETECT, 0, hDC, strText, pRect, nDrawTextFlags,
                          nRichFlags, hWndTheme, strThemeClassList, dwThemeOpenFlags,
                          nThemePartID, nThemeStateID, pThemeTextOptions, pDisabledTextData);
}

// ---------------------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------------------

void FillSolidRectKeepBk(CDC& dc, const RECT* pRect, COLORREF clr)
{
    if (pRect == nullptr || dc.GetSafeHdc() == nullptr)
        return;
    HDC hDC = dc.GetSafeHdc();
    // An opaque ExtTextOut without characters paints the rectangle in the background colour, so no
    // brush is needed. The old mode and colour are saved because CDC::FillSolidRect, by contrast,
    // leaves the new background colour set in the device context.
    const int nOldMode = ::SetBkMode(hDC, OPAQUE);
    const COLORREF clrOld = ::SetBkColor(hDC, clr);
    ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, pRect, nullptr, 0, nullptr);
    ::SetBkColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
}

// Returns the font currently selected into the context, or the default GUI font when there is no
// context or no font can be determined. The caller does not own the handle and must not delete it:
// it is either a stock object or a font still in use by the context.
HFONT GetDCFontHandle(HDC hDC)
{
    static HFONT s_hDefault = nullptr;
    static std::once_flag s_onceDefault;
    // The default is fetched before the null test because it serves both as the fallback result
    // and as the font for the selection probe further down. call_once keeps concurrent first calls
    // from racing over it.
    std::call_once(s_onceDefault, [] {
        s_hDefault = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    });
    if (hDC == nullptr)
        return s_hDefault;
    typedef HGDIOBJ(WINAPI * PFN_GET_CURRENT_OBJECT)(HDC, UINT);
    static PFN_GET_CURRENT_OBJECT s_pfnGetCurrentObject = nullptr;
    static bool s_bLookedUp = false;
    if (g_PaintManagerHolder.IsWin2000OrLater()) {
        if (!s_bLookedUp) {
            if (HMODULE hGdi = ::GetModuleHandleA("GDI32.DLL"))
                s_pfnGetCurrentObject = reinterpret_cast<PFN_GET_CURRENT_OBJECT>(
                    reinterpret_cast<void*>(::GetProcAddress(hGdi, "GetCurrentObject")));
            // Set even when the module or the function was not found, so a failed lookup is not
            // repeated on later calls.
            s_bLookedUp = true;
        }
        // If the function is absent or returns null, control drops through to the selection probe.
        if (s_pfnGetCurrentObject != nullptr)
            if (HGDIOBJ hFont = s_pfnGetCurrentObject(hDC, OBJ_FONT))
                return static_cast<HFONT>(hFont);
    }
    // SelectObject returns the object it replaces, so selecting the default font reveals the
    // current one. The second call puts it straight back, leaving the context as it was.
    HGDIOBJ hPrev = ::SelectObject(hDC, s_hDefault);
    ::SelectObject(hDC, hPrev);
    return hPrev != nullptr ? static_cast<HFONT>(hPrev) : s_hDefault;
}

CFont* GetDCFont(CDC* pDC)
{
    // FromHandle may return a temporary MFC object that is deleted during idle time, so use the
    // pointer at once and do not store it. A null pDC yields the default GUI font.
    return CFont::FromHandle(GetDCFontHandle(pDC != nullptr ? pDC->GetSafeHdc() : nullptr));
}

// ---------------------------------------------------------------------------------------
// Start-up: the foundation's text drawing goes through these entry points.
// ---------------------------------------------------------------------------------------

namespace {

// Exists for the side effect of its constructor, which hands over the address of RichDrawText. Its
// signature must therefore stay in step with what SetRichDrawTextEntry accepts.
struct RichDrawTextRegistration
{
    RichDrawTextRegistration() { SetRichDrawTextEntry(&RichDrawText); }
};
// Constructed during static initialisation, so no explicit call is needed to register. Nothing
// else here refers to the object by name, but removing it would drop the registration.
RichDrawTextRegistration s_richDrawTextRegistration FW_REGISTRATION_ATTR;

} // namespace
