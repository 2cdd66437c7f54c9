// Shared by the rich text tests: a DIB canvas with a fixed font selected, and a scope that
// gives the engine's global switches and callbacks back as they were; for the plain engine's
// tests, the canvas prepared for comparing pixels, a caller's buffer with guard bytes, the
// place of a turned text's box and its drawing with a turned font, clipped as the engine clips.
#pragma once

#include "ExtRichDrawText.h"
#include "PaintTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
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

// DrawText flags written out for a failing case.
inline std::string RichFlagsText(UINT nFlags)
{
    char buf[16];
    std::snprintf(buf, sizeof(buf), "0x%X", nFlags);
    return buf;
}

// A canvas for comparing a drawing with its expectation: green, the text blue on a yellow
// background, drawn transparent or opaque.
inline void PrepareTextCanvas(TextCanvas& canvas, bool bOpaque)
{
    canvas.Fill(RGB(0, 128, 0));
    ::SetBkMode(canvas.hdc(), bOpaque ? OPAQUE : TRANSPARENT);
    ::SetBkColor(canvas.hdc(), RGB(255, 255, 0));
    ::SetTextColor(canvas.hdc(), RGB(0, 0, 255));
}

// Two canvases alike pixel for pixel; where not, the bounds of each one's ink of the colour.
inline ::testing::AssertionResult SameInk(const TextCanvas& expected, const TextCanvas& actual,
                                          COLORREF clrInk = RGB(0, 0, 255))
{
    if (actual.SameAs(expected))
        return ::testing::AssertionSuccess();
    const RECT rcAll = { 0, 0, expected.Width(), expected.Height() };
    return ::testing::AssertionFailure() << "expected ink " << RectText(expected.BoundsOf(clrInk, rcAll))
                                         << " drawn ink " << RectText(actual.BoundsOf(clrInk, rcAll));
}

// DrawTextA's answer and the engine's for the same case, each drawn on a canvas of its own
// prepared alike: the same result, rectangle and pixels.
inline void ExpectAnsweredAsDrawTextA(const TextCanvas& system, const TextCanvas& engine, int nSystem,
                                      int nEngine, const RECT& rcSystem, const RECT& rcEngine)
{
    EXPECT_EQ(nSystem, nEngine);
    EXPECT_EQ(RectText(rcSystem), RectText(rcEngine));
    EXPECT_TRUE(SameInk(system, engine));
}

// A caller's buffer for the modified string: the text (it may hold any byte), its zero,
// DrawText's allowance of four characters past the text (filled with '#'), and guard bytes
// behind that must stay.
struct ModifyBuffer
{
    static const int kGuard = 8;
    explicit ModifyBuffer(const std::string& s) : nLength(static_cast<int>(s.size()))
    {
        bytes.assign(static_cast<size_t>(nLength) + 4 + kGuard, '#');
        std::memcpy(&bytes[0], s.c_str(), s.size() + 1);
    }
    char* data() { return &bytes[0]; }
    std::string Text() const { return std::string(bytes.data()); }
    std::string Allowance() const { return std::string(bytes.data(), static_cast<size_t>(nLength) + 4); }
    std::string Guard() const { return std::string(bytes.data() + nLength + 4, kGuard); }
    int nLength;
    std::vector<char> bytes;
};

// Where a box of a text's own reading (x along the line from its start, y across from the
// first line's top) lands on the canvas within R, the text turned counter-clockwise by the
// angle: it reads upwards from R's bottom at 90, leftwards from R's right at 180, downwards from
// R's top at 270.
inline RECT TurnedPlace(int nAngle, const RECT& R, int x, int y, int cx, int cy)
{
    switch (nAngle) {
    case 0:
        return RECT{ R.left + x, R.top + y, R.left + x + cx, R.top + y + cy };
    case 90:
        return RECT{ R.left + y, R.bottom - x - cx, R.left + y + cy, R.bottom - x };
    case 180:
        return RECT{ R.right - x - cx, R.bottom - y - cy, R.right - x, R.bottom - y };
    default:    // 270
        return RECT{ R.right - y - cy, R.top + x, R.right - y, R.top + x + cx };
    }
}

// A turned box's own top-left corner: its bottom-left at 90, bottom-right at 180, top-right at
// 270.
inline POINT TurnedOrigin(int nAngle, const RECT& rc)
{
    return nAngle == 0    ? POINT{ rc.left, rc.top }
           : nAngle == 90  ? POINT{ rc.left, rc.bottom }
           : nAngle == 180 ? POINT{ rc.right, rc.bottom }
                           : POINT{ rc.right, rc.top };
}

// Draws on the canvas as the engine clips a text: without DT_NOCLIP on a copy of R's pixels
// (with the canvas's text colours and background mode) that goes back afterwards (the system
// places a turned glyph at a bitmap's edge a pixel off from where it places it within a larger
// one). draw(hDC, ptOrigin) draws in canvas coordinates less ptOrigin.
template <class TDraw>
void DrawClippedAsTheEngine(TextCanvas& canvas, UINT nFlags, const RECT& R, TDraw draw)
{
    if ((nFlags & DT_NOCLIP) != 0) {
        draw(canvas.hdc(), POINT{ 0, 0 });
        return;
    }
    TextCanvas copy(R.right - R.left, R.bottom - R.top);
    const HDC hDC = copy.hdc();
    ::BitBlt(hDC, 0, 0, R.right - R.left, R.bottom - R.top, canvas.hdc(), R.left, R.top, SRCCOPY);
    ::SetBkMode(hDC, ::GetBkMode(canvas.hdc()));
    ::SetBkColor(hDC, ::GetBkColor(canvas.hdc()));
    ::SetTextColor(hDC, ::GetTextColor(canvas.hdc()));
    draw(hDC, POINT{ R.left, R.top });
    ::BitBlt(canvas.hdc(), R.left, R.top, R.right - R.left, R.bottom - R.top, hDC, 0, 0, SRCCOPY);
}

// The canvas's font turned counter-clockwise by the angle, selected into a DC for the scope.
class TurnedFontScope
{
public:
    TurnedFontScope(const TextCanvas& canvas, HDC hDC, int nAngle) : m_hDC(hDC)
    {
        LOGFONTA lf = {};
        ::GetObjectA(canvas.font(), sizeof(lf), &lf);
        lf.lfEscapement = lf.lfOrientation = nAngle * 10;
        m_hFont = ::CreateFontIndirectA(&lf);
        m_hOld = ::SelectObject(hDC, m_hFont);
        ::SetTextAlign(hDC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    }
    ~TurnedFontScope()
    {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hFont);
    }
    TurnedFontScope(const TurnedFontScope&) = delete;
    TurnedFontScope& operator=(const TurnedFontScope&) = delete;

private:
    HDC m_hDC;
    HFONT m_hFont;
    HGDIOBJ m_hOld;
};

// Texts drawn with the canvas's font turned by the angle, each from its box's own top-left
// corner, clipped as the engine clips.
inline void DrawTurnedTexts(TextCanvas& canvas, int nAngle, UINT nFlags, const RECT& R,
                            const std::vector<std::string>& arrTexts, const std::vector<RECT>& arrPlaces)
{
    DrawClippedAsTheEngine(canvas, nFlags, R, [&](HDC hDC, POINT o) {
        TurnedFontScope font(canvas, hDC, nAngle);
        for (size_t i = 0; i < arrTexts.size(); ++i) {
            const POINT pt = TurnedOrigin(nAngle, arrPlaces[i]);
            if (!arrTexts[i].empty())
                ::ExtTextOutA(hDC, pt.x - o.x, pt.y - o.y, 0, nullptr, arrTexts[i].c_str(),
                              static_cast<int>(arrTexts[i].size()), nullptr);
        }
    });
}

// A text of the ANSI code page as UTF-16.
inline std::wstring WideText(const std::string& s)
{
    std::wstring str(s.size(), L'\0');
    const int n = ::MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), &str[0],
                                        static_cast<int>(str.size()));
    str.resize(static_cast<size_t>(std::max(n, 0)));
    return str;
}
