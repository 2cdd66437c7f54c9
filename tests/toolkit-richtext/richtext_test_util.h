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

// ---- plain texts worked out by hand: the lines as DrawText breaks them, laid out at an angle ----

// How the texts are measured: by the DC's font, or as the test's theme measures them (every
// character the given width).
struct HandMeasure
{
    HDC hDC;
    int nCharWidth;
    int operator()(const std::string& s) const
    {
        if (s.empty())
            return 0;
        if (nCharWidth > 0)
            return nCharWidth * static_cast<int>(s.size());
        SIZE size = {};
        ::GetTextExtentPoint32A(hDC, s.c_str(), static_cast<int>(s.size()), &size);
        return size.cx;
    }
};

// A piece of a line drawn in one call: its text, where it starts along the line from the
// line's start, and how long it is.
struct HandPiece
{
    std::string strText;
    int x;
    int cx;
    int xMark;              // the marked character underlined in it, along the line (-1: none)
    int cxMark;
};

struct HandLine
{
    std::vector<HandPiece> arrPieces;
    int w = 0;              // the line's length along, as it is aligned and measured
};

// The text as shown: "&&" one ampersand, "&" before a character only that character, a lone
// "&" at the end nothing. The last marked character of each line is underlined, none with
// DT_NOPREFIX or DT_HIDEPREFIX.
inline std::string HandShown(const std::string& strText, UINT nFlags, std::vector<int>& arrMarks)
{
    arrMarks.clear();
    if ((nFlags & DT_NOPREFIX) != 0)
        return strText;
    std::string str;
    for (size_t i = 0; i < strText.size(); ++i) {
        if (strText[i] == '&') {
            if (i + 1 == strText.size())
                break;
            if (strText[i + 1] != '&' && strText[i + 1] != '\n')
                arrMarks.push_back(static_cast<int>(str.size()));
            ++i;
        }
        str += strText[i];
    }
    if ((nFlags & DT_HIDEPREFIX) != 0)
        arrMarks.clear();
    return str;
}

// A piece of a paragraph put on a line: a word or a part of one, blanks, or a tab.
struct HandItem
{
    std::string strText;
    int nStart;             // its first character in the shown text
    char chKind;            // 'w', ' ' or '\t'
};

inline bool HandIsLetter(char ch)
{
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || static_cast<unsigned char>(ch) >= 0xC0;
}

// The lines of a text worked out by hand. Lines end at line feeds (not on a single line). A tab
// reaches to the next stop, eight average character widths apart from the line's start.
// Wrapped, as DrawText wraps: a line takes words and blanks while they fit along. A blank that
// does not fit ends the line and is dropped. A word that does not fit is broken after its last
// hyphen between letters that fits, or else starts the next line (a centred or right-aligned
// line then drops one blank at its end); a word wider than an empty line is broken the same way
// or stands whole. A word and a tab right after it go together, and a word right after a tab
// stays with it; a tab whose stop lies past the line's end goes to the next line, and stands
// alone on it when it does not fit there either. A line feed after a line wider than the
// rectangle starts with an empty line.
inline std::vector<HandLine> HandLines(HDC hDC, const std::string& strText, UINT nFlags, int nAlong, const HandMeasure& measure)
{
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hDC, &tm);
    const int nStop = 8 * tm.tmAveCharWidth;
    std::vector<int> arrMarks;
    const std::string strShown = HandShown(strText, nFlags, arrMarks);
    const bool bSingle = (nFlags & DT_SINGLELINE) != 0;
    const bool bWrap = (nFlags & DT_WORDBREAK) != 0 && !bSingle;
    const bool bTabs = (nFlags & DT_EXPANDTABS) != 0;
    const bool bDropBlank = (nFlags & (DT_CENTER | DT_RIGHT)) != 0;
    std::vector<HandLine> arrLines;
    struct Placed
    {
        HandItem item;
        int x, cx;
    };
    std::vector<Placed> arrPlaced;
    int x = 0;
    auto finish = [&](bool bBeforeWord) {
        if (bBeforeWord && bDropBlank && !arrPlaced.empty() && arrPlaced.back().item.chKind == ' ') {
            Placed& last = arrPlaced.back();
            last.item.strText.pop_back();
            last.cx = measure(last.item.strText);
            if (last.item.strText.empty())
                arrPlaced.pop_back();
        }
        HandLine line;
        for (const Placed& p : arrPlaced) {
            if (p.item.chKind == '\t') {
                line.w = p.x + p.cx;
                continue;
            }
            if (line.arrPieces.empty() || line.arrPieces.back().x + line.arrPieces.back().cx != p.x)
                line.arrPieces.push_back(HandPiece{ std::string(), p.x, 0, -1, 0 });
            HandPiece& piece = line.arrPieces.back();
            for (int nMark : arrMarks) {
                if (nMark < p.item.nStart || nMark >= p.item.nStart + static_cast<int>(p.item.strText.size()))
                    continue;
                // Measured within the piece it is drawn in; the line's last one alone.
                for (HandPiece& earlier : line.arrPieces)
                    earlier.xMark = -1;
                const size_t k = static_cast<size_t>(nMark - p.item.nStart);
                piece.xMark = piece.x + measure(piece.strText + p.item.strText.substr(0, k));
                piece.cxMark = measure(p.item.strText.substr(k, 1));
            }
            piece.strText += p.item.strText;
            piece.cx = measure(piece.strText);
            line.w = piece.x + piece.cx;
        }
        arrLines.push_back(line);
        arrPlaced.clear();
        x = 0;
    };
    auto stop = [&](int xFrom) { return (xFrom / nStop + 1) * nStop; };
    auto place = [&](const std::string& str, int nStart, char chKind, int cx) {
        arrPlaced.push_back(Placed{ HandItem{ str, nStart, chKind }, x, cx });
        x += cx;
    };
    size_t nOffset = 0;
    for (;;) {
        const size_t nEnd = bSingle ? std::string::npos : strShown.find('\n', nOffset);
        const size_t nParaEnd = nEnd == std::string::npos ? strShown.size() : nEnd;
        bool bGlued = false;    // the next word follows a tab placed on the line
        for (size_t i = nOffset; i < nParaEnd;) {
            const char ch = strShown[i];
            const int nStart = static_cast<int>(i);
            if (ch == '\t' && bTabs) {
                if (bWrap && !arrPlaced.empty() && stop(x) > nAlong)
                    finish(false);
                place("\t", nStart, '\t', stop(x) - x);
                ++i;
                bGlued = !bWrap || x <= nAlong;
                if (!bGlued)
                    finish(false);
                continue;
            }
            if (ch == ' ') {
                bGlued = false;
                const int cx = measure(" ");
                if (bWrap && !arrPlaced.empty() && x + cx > nAlong) {
                    finish(false);      // the blank is dropped
                } else if (!arrPlaced.empty() && arrPlaced.back().item.chKind == ' ') {
                    Placed& last = arrPlaced.back();
                    last.item.strText += ' ';
                    x -= last.cx;
                    last.cx = measure(last.item.strText);
                    x += last.cx;
                } else {
                    place(" ", nStart, ' ', cx);
                }
                ++i;
                continue;
            }
            size_t j = i;
            while (j < nParaEnd && strShown[j] != ' ' && !(strShown[j] == '\t' && bTabs))
                ++j;
            const std::string strWord = strShown.substr(i, j - i);
            const int cx = measure(strWord);
            int nWordEnd = x + cx;
            if (j < nParaEnd && strShown[j] == '\t' && bTabs)
                nWordEnd = stop(nWordEnd);
            if (!bWrap || bGlued || nWordEnd <= nAlong) {
                place(strWord, nStart, 'w', cx);
                bGlued = false;
                i = j;
                continue;
            }
            // Broken after the last hyphen between letters that fits.
            size_t nCut = 0;
            for (size_t k = 1; k + 1 < strWord.size(); ++k)
                if (strWord[k] == '-' && HandIsLetter(strWord[k - 1]) && HandIsLetter(strWord[k + 1])
                    && x + measure(strWord.substr(0, k + 1)) <= nAlong)
                    nCut = k + 1;
            if (nCut > 0) {
                place(strWord.substr(0, nCut), nStart, 'w', measure(strWord.substr(0, nCut)));
                finish(false);
                i += nCut;
                continue;
            }
            if (!arrPlaced.empty()) {
                finish(true);
                continue;       // the word again, on the new line
            }
            place(strWord, nStart, 'w', cx);
            i = j;
        }
        finish(false);
        if (nEnd == std::string::npos)
            break;
        if (bWrap && arrLines.back().w > nAlong)
            arrLines.push_back(HandLine());
        nOffset = nEnd + 1;
    }
    return arrLines;
}

// Adds a line's box on the canvas to the union of the lines before it (the first line's box
// starts it); an empty line counts across the lines only (bSide: they stand side by side).
inline void UniteLineBox(RECT& rcUnion, const RECT& rc, bool bFirst, bool bEmpty, bool bSide)
{
    if (bFirst) {
        rcUnion = rc;
        return;
    }
    const RECT rcCounted = !bEmpty ? rc
                                   : (bSide ? RECT{ rc.left, rcUnion.top, rc.right, rcUnion.bottom }
                                            : RECT{ rcUnion.left, rc.top, rcUnion.right, rc.bottom });
    rcUnion.left = std::min(rcUnion.left, rcCounted.left);
    rcUnion.top = std::min(rcUnion.top, rcCounted.top);
    rcUnion.right = std::max(rcUnion.right, rcCounted.right);
    rcUnion.bottom = std::max(rcUnion.bottom, rcCounted.bottom);
}

// The lines laid out in the rectangle: each aligned along by the flags (centred, half of the
// room, or half of what it is too long rounded towards the reading start); a single line
// aligned across as well unless measured; one font height apart. The result is the height of
// the lines' union on the canvas (from the rectangle's top when aligned across); measured, the
// union (empty lines counting across only) starts at the rectangle's left when aligned along,
// at its top when aligned across.
struct HandLayout
{
    std::vector<std::string> arrTexts;
    std::vector<RECT> arrPlaces;    // each piece's box on the canvas
    std::vector<RECT> arrUnderlines;    // each piece's underline (empty: none)
    std::vector<RECT> arrLineRects;     // each line's box, an empty line's too
    int nResult = 0;
    RECT rcCalc = {};
};

inline HandLayout HandLayOut(HDC hDC, const std::vector<HandLine>& arrLines, int nAngle, UINT nFlags, const RECT& R)
{
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hDC, &tm);
    const int h = tm.tmHeight;
    const bool bSide = nAngle == 90 || nAngle == 270;
    const int nAlong = bSide ? R.bottom - R.top : R.right - R.left;
    const int nAcross = bSide ? R.right - R.left : R.bottom - R.top;
    const int nLines = static_cast<int>(arrLines.size());
    const bool bAcross = (nFlags & DT_SINGLELINE) != 0;
    const bool bCalc = (nFlags & DT_CALCRECT) != 0;
    int dy = 0;
    if (bAcross && !bCalc && (nFlags & DT_VCENTER) != 0)
        dy = std::max(0, (nAcross - nLines * h) / 2);
    else if (bAcross && !bCalc && (nFlags & DT_BOTTOM) != 0)
        dy = std::max(0, nAcross - nLines * h);
    HandLayout e;
    RECT rcUnion = {};
    for (int i = 0; i < nLines; ++i) {
        const HandLine& line = arrLines[static_cast<size_t>(i)];
        const int nRoom = nAlong - line.w;
        // Centred upright, at the middle of the rectangle's edges less half the line; turned,
        // half of the room left, or half of what a line is too long rounded towards the
        // reading start.
        const int x = (nFlags & DT_CENTER) != 0 && nAngle == 0 ? (R.left + R.right - line.w) / 2 - R.left
                      : (nFlags & DT_CENTER) != 0 ? (nRoom >= 0 ? nRoom / 2 : -((1 - nRoom) / 2))
                      : (nFlags & DT_RIGHT) != 0 ? nRoom
                                                 : 0;
        const int y = i * h + dy;
        for (const HandPiece& p : line.arrPieces) {
            e.arrTexts.push_back(p.strText);
            e.arrPlaces.push_back(TurnedPlace(nAngle, R, x + p.x, y, p.cx, h));
            e.arrUnderlines.push_back(p.xMark >= 0 && p.cxMark > 1
                                          ? TurnedPlace(nAngle, R, x + p.xMark, y + tm.tmAscent + 1, p.cxMark - 1, 1)
                                          : RECT{});
        }
        const RECT rc = TurnedPlace(nAngle, R, x, y, line.w, h);
        e.arrLineRects.push_back(rc);
        UniteLineBox(rcUnion, rc, i == 0, line.w == 0, bSide);
    }
    e.nResult = (nFlags & (DT_VCENTER | DT_BOTTOM)) != 0 && bAcross ? rcUnion.bottom - R.top : rcUnion.bottom - rcUnion.top;
    e.rcCalc = rcUnion;
    if (bAcross && (nFlags & (DT_VCENTER | DT_BOTTOM)) != 0)
        e.rcCalc.top = R.top;
    if ((nFlags & (DT_CENTER | DT_RIGHT)) != 0)
        ::OffsetRect(&e.rcCalc, R.left - e.rcCalc.left, 0);
    return e;
}

// The hand-worked lines of a text without tabs, written out one a line.
inline std::string HandLinesText(const std::vector<HandLine>& arrLines)
{
    std::string str;
    for (size_t i = 0; i < arrLines.size(); ++i) {
        if (i > 0)
            str += '\n';
        for (const HandPiece& p : arrLines[i].arrPieces)
            str += p.strText;
    }
    return str;
}
