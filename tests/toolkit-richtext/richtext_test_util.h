// Shared by the rich text tests: a DIB canvas with a fixed font selected, and a scope that
// gives the engine's global switches and callbacks back as they were.
#pragma once

#include "ExtRichDrawText.h"
#include "PaintTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

// The engine's process-wide switches, restored when the scope ends.
struct RichTextGlobalsScope
{
    RichTextGlobalsScope()
        : m_pfnDetect(g_pfnDetectRichTextFormat), m_pfnAngle(g_pfnNormalizeTextAngle),
          m_bSystem(g_bRichTextUseSystemDrawText)
    {
    }
    ~RichTextGlobalsScope()
    {
        g_pfnDetectRichTextFormat = m_pfnDetect;
        g_pfnNormalizeTextAngle = m_pfnAngle;
        g_bRichTextUseSystemDrawText = m_bSystem;
    }
    PFN_DETECT_RICH_TEXT_FORMAT m_pfnDetect;
    PFN_NORMALIZE_TEXT_ANGLE m_pfnAngle;
    bool m_bSystem;
};

// Replaces the format detector for the scope: every text it is asked about is recorded and
// counted as plain text.
struct RecordingDetectorScope : RichTextGlobalsScope
{
    RecordingDetectorScope()
    {
        Texts().clear();
        g_pfnDetectRichTextFormat = &Detect;
    }
    static std::vector<std::string>& Texts()
    {
        static std::vector<std::string> s_texts;
        return s_texts;
    }
    static int Detect(const char* s, int n)
    {
        Texts().push_back(std::string(s, n < 0 ? std::strlen(s) : size_t(n)));
        return 3;
    }
};

// A white 32-bit canvas with Tahoma at 13 pixels, black text, transparent background.
class TextCanvas : public PixelCanvas
{
public:
    TextCanvas(int cx, int cy, const char* strFace = "Tahoma", int nHeight = -13)
        : PixelCanvas(cx, cy, RGB(255, 255, 255))
    {
        LOGFONTA lf = {};
        lf.lfHeight = nHeight;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfQuality = NONANTIALIASED_QUALITY;
        lstrcpynA(lf.lfFaceName, strFace, LF_FACESIZE);
        m_hFont = ::CreateFontIndirectA(&lf);
        m_hOldFont = ::SelectObject(hdc(), m_hFont);
        ::SetTextColor(hdc(), RGB(0, 0, 0));
        ::SetBkMode(hdc(), TRANSPARENT);
    }
    ~TextCanvas()
    {
        ::SelectObject(hdc(), m_hOldFont);
        ::DeleteObject(m_hFont);
    }
    HDC hdc() { return dc().GetSafeHdc(); }
    HFONT font() const { return m_hFont; }
    // Ink: pixels that are not white.
    RECT Ink() const { return BoundsNot(RGB(255, 255, 255), RECT{ 0, 0, Width(), Height() }); }
    int TextWidth(LPCSTR s)
    {
        SIZE size = {};
        ::GetTextExtentPoint32A(hdc(), s, lstrlenA(s), &size);
        return size.cx;
    }

private:
    HFONT m_hFont;
    HGDIOBJ m_hOldFont;
};


inline bool Empty(const RECT& rc)
{
    return ::IsRectEmpty(&rc) != FALSE;
}
