// The plain-text engine: DrawText's flags through the rich document of one call, so that
// text can be turned, themed or drawn disabled; ellipsis and the modified string are
// rebuilt from the laid-out characters.
#include "ExtRichDrawText.h"
#include "ExtRichBidi.h"
#include "ExtRichContentLayout.h"
#include "ExtRichLayoutFlow.h"

#include "ExtMemoryDC.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const UINT ELLIPSIS_FLAGS = DT_PATH_ELLIPSIS | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;

// Marks, in a text rebuilt from wrapped lines, the start of a line the layout wrapped, and
// each blank the layout dropped there (left hanging past the line's end). A mark is the
// byte MARK_ESCAPE and a code; the caller's own MARK_ESCAPE bytes are written escaped, so
// that every byte of the caller's text comes back as it was.
const char MARK_ESCAPE = '\x01';
const char WRAP_MARK = 'W';
const char HANGING_BLANK = 'H';
const char LITERAL_ESCAPE = 'E';

// A kept item's text in the rebuilt text: its MARK_ESCAPE bytes escaped.
std::string EscapedForMarks(const std::string& s)
{
    if (s.find(MARK_ESCAPE) == std::string::npos)
        return s;
    std::string r;
    for (char ch : s) {
        r += ch;
        if (ch == MARK_ESCAPE)
            r += LITERAL_ESCAPE;
    }
    return r;
}

// Walks the rebuilt text: onChar for each of the caller's bytes, onMark for each mark.
template <class TOnChar, class TOnMark>
void ForEachMarked(const std::string& s, TOnChar onChar, TOnMark onMark)
{
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != MARK_ESCAPE || i + 1 >= s.size()) {
            onChar(s[i]);
            continue;
        }
        const char code = s[++i];
        if (code == LITERAL_ESCAPE)
            onChar(MARK_ESCAPE);
        else
            onMark(code);
    }
}

// The rebuilt text as the caller gets it back: the blanks dropped at a wrap are blanks
// again, and nothing else marks the wrap (a line broken after a hyphen joins its next one).
std::string TextWithoutWrapMarks(const std::string& s)
{
    std::string r;
    ForEachMarked(
        s, [&](char ch) { r += ch; },
        [&](char code) {
            if (code == HANGING_BLANK)
                r += ' ';
        });
    return r;
}

// The rebuilt text for drawing: a line break at every wrapped line's start; the blanks
// before it stay on their line as the layout left them there (the walk leaves out the blank
// a centred or right-aligned line dropped at the break). A line wider than the rectangle (a
// word that could not be broken) ends with a blank instead: a line break after a line that
// overflows makes an empty line of its own when the text is laid out again, where the blank
// breaks the line just as the first layout did.
template <class TIsTooWide>
std::string TextWithWrapBreaks(const std::string& s, TIsTooWide isTooWide)
{
    std::string r;
    size_t nLineStart = 0;
    ForEachMarked(
        s,
        [&](char ch) {
            if (ch == '\n')
                nLineStart = r.size() + 1;
            r += ch;
        },
        [&](char code) {
            if (code != WRAP_MARK)
                return;
            if (isTooWide(r.substr(nLineStart))) {
                if (r.empty() || r.back() != ' ')
                    r += ' ';
            } else {
                r += '\n';
            }
            nLineStart = r.size();
        });
    return r;
}

// A line of rebuilt text as it is drawn: mnemonic prefixes removed ("&&" stands for "&").
std::string WithoutPrefixes(const std::string& s)
{
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size())
            ++i;
        r += s[i];
    }
    return r;
}

typedef CExtRichContentItem Item;

// Pieces of the rebuilt text: the open piece grows at its front, finished pieces are
// joined in the reverse order of their finishing.
class PieceBuilder
{
public:
    void Prepend(const std::string& s) { m_strOpen.insert(0, s); }
    void Append(const std::string& s) { m_strOpen += s; }
    bool IsOpenEmpty() const { return m_strOpen.empty(); }
    void Finish()
    {
        m_arrFinished.push_back(m_strOpen);
        m_strOpen.clear();
    }
    void FinishText(const std::string& s) { m_arrFinished.push_back(s); }
    std::string Join() const
    {
        std::string s;
        for (auto it = m_arrFinished.rbegin(); it != m_arrFinished.rend(); ++it)
            s += *it;
        return s;
    }

private:
    std::string m_strOpen;
    std::vector<std::string> m_arrFinished;
};

// The walks work on the logical rectangles (along the line, across the lines), where every
// angle reads like 0 degrees: the trailing limit is the rectangle's far end along the line.
class EllipsisWalks
{
public:
    EllipsisWalks(CExtRichContentLayout& layout, HDC hDC, const CRect& rcLogical, UINT nFlags)
        : m_layout(layout), m_hDC(hDC), m_R(rcLogical), m_nFlags(nFlags),
          m_arr(layout.GetParagraph()->m_arrChildren)
    {
        m_nDots = Width("...");
    }

    int Width(const std::string& s) const
    {
        return m_layout.MeasureText(m_hDC, s.c_str(), static_cast<int>(s.size())).cx;
    }
    int Width(const Item* p) const
    {
        return m_layout.MeasureText(m_hDC, p->m_strText, p->m_strText.GetLength()).cx;
    }
    int Limit(int d) const { return m_R.right - d; }
    bool Fits(const Item* p, int nLimit) const
    {
        const CRect& rc = p->m_rcLogical;
        return rc.left <= nLimit && rc.right <= nLimit && rc.top <= m_R.bottom;
    }
    bool StartsLine(const Item* p) const { return p->m_rcLogical.left == m_R.left; }
    bool IsBlockBreak(const Item* p) const { return p->IsLineBreak() && p->IsBlockByOwnRule(); }
    int Extent(const Item* p) const { return p->m_rcLogical.Width(); }
    std::string Text(const Item* p) const { return std::string(p->m_strText); }

    bool PathWalk(std::string& strResult) const;
    std::string EndWordWalk() const;

private:
    CExtRichContentLayout& m_layout;
    HDC m_hDC;
    CRect m_R;
    UINT m_nFlags;
    const std::vector<Item*>& m_arr;
    int m_nDots;
};

bool EllipsisWalks::PathWalk(std::string& strResult) const
{
    const int nCount = static_cast<int>(m_arr.size());
    const bool bSingleLine = (m_nFlags & DT_SINGLELINE) != 0;
    // Find pass.
    int nSeparators = 0;
    const Item* pZ = nullptr;
    const Item* pS = nullptr;
    for (int i = nCount - 1; i >= 0; --i) {
        const Item* p = m_arr[i];
        if (p->IsLineBreak() && i != nCount - 1 && !bSingleLine)
            break;
        if (p->IsTextRun() && p->m_strText == "\\") {
            ++nSeparators;
            if (pZ == nullptr)
                pZ = p;
        }
        if (pS == nullptr && p->IsTextRun() && StartsLine(p))
            pS = p;
        if (nSeparators >= 2 && pS != nullptr)
            break;
    }
    if (pS == nullptr || bSingleLine)
        pS = nCount > 0 ? m_arr[0] : nullptr;
    if (nSeparators < 2)
        return false;
    // Rebuild pass.
    PieceBuilder pieces;
    bool bActive = false, bCut = false, bOverflowed = false, bPassed = false;
    int t = 0, e = 0;
    for (int i = nCount - 1; i >= 0; --i) {
        const Item* C = m_arr[i];
        if (i == nCount - 1) {
            if (!pieces.IsOpenEmpty())
                pieces.Finish();
            bActive = true;
        }
        const int nReserve = (bPassed && bOverflowed) ? e + t : 0;
        const bool bFits = Fits(C, Limit(nReserve));
        std::string s = C->HasMnemonicPrefix() ? "&" : "";
        s += (IsBlockBreak(C) && !bSingleLine) ? std::string("\n") : Text(C);
        if (bFits) {
            if (bActive && !bPassed && bCut)
                t += Width(C);
            pieces.Prepend(s);
        } else {
            if (bActive && !bPassed) {
                t += Width(C);
                bCut = true;
                pieces.Prepend(s);
            } else if (IsBlockBreak(C)) {
                pieces.Prepend(s);
            }
            bOverflowed = bActive;
        }
        if (C == pZ) {
            bPassed = true;
            if (!pieces.IsOpenEmpty()) {
                if (bActive && bOverflowed) {
                    pieces.Prepend("...");
                    e = m_nDots;
                }
                pieces.Finish();
            }
        }
        if (bPassed && C == pS) {
            if (!pieces.IsOpenEmpty())
                pieces.Finish();
            bActive = false;
            bOverflowed = false;
            e = 0;
        }
    }
    if (!pieces.IsOpenEmpty())
        pieces.Finish();
    strResult = pieces.Join();
    return true;
}

std::string EllipsisWalks::EndWordWalk() const
{
    const int nCount = static_cast<int>(m_arr.size());
    const bool bEnd = (m_nFlags & DT_END_ELLIPSIS) != 0;
    const bool bWord = (m_nFlags & DT_WORD_ELLIPSIS) != 0;
    const bool bWordBreak = (m_nFlags & DT_WORDBREAK) != 0;
    const bool bNoPrefix = (m_nFlags & DT_NOPREFIX) != 0;
    bool bActive = true, bOverflowed = false, bDotsDue = true;
    const Item* pPlaceholder = nullptr;
    int w = 0;
    int nS = -1;    // index of the line start S
    LONG nOpenTop = 0;  // the line of the items kept last in the open piece
    PieceBuilder pieces;
    auto closeOpen = [&]() {
        if (!pieces.IsOpenEmpty()) {
            if (bOverflowed && bDotsDue)
                pieces.Append("...");
            pieces.Finish();
            bActive = !bEnd;
        }
    };
    for (int i = nCount - 1; i >= 0; --i) {
        const Item* C = m_arr[i];
        // A wrapped line kept under the end ellipsis is the last one shown (the lines after
        // it lie below the rectangle): it ends the shortening as its line start would, and
        // the lines before it keep every character that fits, as DrawText keeps them.
        if (bEnd && bWordBreak && bActive && !pieces.IsOpenEmpty() && C->m_rcLogical.top < nOpenTop) {
            closeOpen();
            w = 0;
            bOverflowed = false;
        }
        // 1. Start search.
        bool bMarkedForClosing = false;
        if (bWordBreak && (nS < 0 || (i == nS && bWord))) {
            int j;
            // A word of one character at the text's end starts itself: its piece is closed
            // after it as any word's is, and dots due to the word before it go after that word.
            const bool bOneCharacterWord = bWord && nS < 0 && C->IsTextRun()
                                           && (i == 0 || !m_arr[i - 1]->IsTextRun());
            if ((nS >= 0 && i == nS) || bOneCharacterWord) {
                bMarkedForClosing = true;
                nS = i;
                j = nS - 1;
                while (j >= 0 && !m_arr[j]->IsTextRun())
                    --j;
            } else {
                j = i - 1;
            }
            for (; j >= 0; --j) {
                const Item* p = m_arr[j];
                if (!p->IsTextRun() && (!bEnd || StartsLine(p)))
                    break;
                if (p->m_strText == "\n")
                    break;
                nS = j;
                if (bEnd && p->m_rcLogical.left == m_R.left)
                    break;
            }
        }
        const bool bIsS = i == nS;
        // 2. The limit.
        int nLimit = bActive ? Limit(w) : Limit(0);
        // 3. Narrowing the reserve for a line start that is wider than the room left.
        const int nExtentR = m_R.Width();
        if (bActive && bIsS && ((w > 0 && w <= nExtentR) || nLimit < 0)) {
            std::string strCopy = "...";
            while (Extent(C) > nExtentR - w) {
                if (strCopy.empty()) {
                    w = 0;
                    nLimit = Limit(0);
                    break;
                }
                strCopy.pop_back();
                w = Width(strCopy);
                nLimit = Limit(w);
            }
        }
        const bool bFits = Fits(C, nLimit);
        // Under word breaks the end ellipsis shortens only the text's last line: a word
        // too long for an earlier line stays whole (the rectangle clips it), and so does
        // the blank after it.
        const bool bKeepClipped = !bFits && bEnd && bWordBreak && !bActive
                                  && C->m_rcLogical.top <= m_R.bottom;
        if (C->m_bHanging) {
            // Blanks left hanging where the layout wrapped a line are not drawn there:
            // the rebuilt text leaves them out, so that they cannot start a line of their
            // own when it is laid out again.
        } else if (!bFits && !bKeepClipped) {
            // 4. Dropped.
            if (bActive) {
                bOverflowed = true;
                bDotsDue = false;
            }
        } else if (pPlaceholder == nullptr && bOverflowed && !bIsS && Extent(C) > 0 && bActive) {
            // 5. The first character that fits makes room for the dots.
            pPlaceholder = C;
            w = m_nDots;
            bDotsDue = false;
        } else if (IsBlockBreak(C)) {
            // 6. A line break closes the line.
            closeOpen();
            pieces.FinishText("\n");
            w = 0;
            bOverflowed = false;
            if (!bEnd)
                pPlaceholder = nullptr;
            if (bActive)
                bDotsDue = true;
        } else {
            // 7. A kept item.
            const bool bWasEmpty = pieces.IsOpenEmpty();
            std::string strItem;
            if (C->IsTextRun() && C->m_strText == "&" && !bNoPrefix)
                strItem = "&&";
            else
                strItem = (C->HasMnemonicPrefix() ? std::string("&") : std::string())
                          + EscapedForMarks(Text(C));
            // Where the layout wrapped the line, the rebuilt text keeps the break: words
            // shortened with dots must not move up to the line before.
            if (bWordBreak && i > 0 && !m_arr[i - 1]->IsLineBreak()
                && m_arr[i - 1]->m_rcLogical.top != C->m_rcLogical.top) {
                int nHanging = 0;
                for (int k = i - 1; k >= 0 && m_arr[k]->m_bHanging; --k)
                    ++nHanging;
                std::string strMarks(1, MARK_ESCAPE);
                strMarks += WRAP_MARK;
                for (int k = 0; k < nHanging; ++k) {
                    strMarks += MARK_ESCAPE;
                    strMarks += HANGING_BLANK;
                }
                strItem.insert(0, strMarks);
            }
            pieces.Prepend(strItem);
            nOpenTop = C->m_rcLogical.top;
            if (bEnd && bIsS) {
                // A line start that is kept is a kept character like any other: the dots
                // go after it even when the characters after it were all dropped.
                if (bActive)
                    bDotsDue = true;
                closeOpen();
                w = 0;
                bOverflowed = false;
            } else if (bWasEmpty && !C->IsTextRun() && bWordBreak) {
                pieces.Finish();
            }
            if (bActive)
                bDotsDue = true;
        }
        // 9. The start of a word closes its piece.
        if (bMarkedForClosing) {
            if (!pieces.IsOpenEmpty() && bOverflowed && bDotsDue)
                pieces.Append("...");
            pieces.Finish();
            w = 0;
            bOverflowed = false;
            pPlaceholder = nullptr;
            bActive = !bEnd;
        }
    }
    if (!pieces.IsOpenEmpty()) {
        if (bOverflowed && bDotsDue)
            pieces.Append("...");
        pieces.Finish();
    }
    return pieces.Join();
}

// DT_MODIFYSTRING: the rebuilt text goes into the caller's buffer. As with DrawText, the
// buffer holds the caller's text and four characters more (the dots and the terminating
// zero); the rebuilt text is cut to what fits there with its zero, and no byte past that
// allowance is written.
const int kModifiedStringAllowance = 4;

bool WriteModifiedString(LPCSTR strCallerText, int nCallerLength, int nCallerBufferSize,
                         const std::string& strNew)
{
    (void)nCallerBufferSize;
    if (strCallerText == nullptr || nCallerLength < 0)
        return false;
    const int nCapacity = nCallerLength + kModifiedStringAllowance;
    const int nNew = std::min(static_cast<int>(strNew.size()), nCapacity - 1);
    char* pBuffer = const_cast<char*>(strCallerText);
    std::memset(pBuffer, 0, static_cast<size_t>(std::min(std::max(nNew + 1, nCallerLength), nCapacity)));
    std::memcpy(pBuffer, strNew.data(), static_cast<size_t>(nNew));
    return true;
}

// One off-screen surface per thread, kept between calls: a memory DC over a 32-bit DIB
// section that grows to the largest rectangle drawn, so that a label costs two copies and
// no creation of GDI objects. A surface larger than kKeptPixels is given back after the draw
// that needed it (a large text is rare; its 32-bit pixels would otherwise stay with the
// thread, up to 32 MiB). Used for plain targets (text mapping, no mirroring, no world
// transform, no printer); any other target gets a memory DC of its own.
class OffscreenSurface
{
public:
    ~OffscreenSurface()
    {
        if (m_hDC != nullptr) {
            ::SelectObject(m_hDC, m_hOldBitmap);
            ::DeleteDC(m_hDC);
        }
        if (m_hBitmap != nullptr)
            ::DeleteObject(m_hBitmap);
    }

    static bool Suits(HDC hTarget, const CRect& rc)
    {
        if (rc.Width() > 4096 || rc.Height() > 2048)
            return false;
        const DWORD dwLayout = ::GetLayout(hTarget);
        return dwLayout != GDI_ERROR && (dwLayout & LAYOUT_RTL) == 0
               && ::GetMapMode(hTarget) == MM_TEXT && ::GetGraphicsMode(hTarget) == GM_COMPATIBLE
               && ::GetDeviceCaps(hTarget, TECHNOLOGY) == DT_RASDISPLAY;
    }

    // The surface with its window origin at the rectangle's corner and the target's pixels
    // copied in; null when it cannot be had or is in use.
    HDC Begin(HDC hTarget, const CRect& rc)
    {
        if (m_bBusy || !Grow(rc.Width(), rc.Height()))
            return nullptr;
        ::SetWindowOrgEx(m_hDC, rc.left, rc.top, nullptr);
        ::BitBlt(m_hDC, rc.left, rc.top, rc.Width(), rc.Height(), hTarget, rc.left, rc.top,
                 SRCCOPY);
        m_bBusy = true;
        return m_hDC;
    }

    void End(HDC hTarget, const CRect& rc)
    {
        ::BitBlt(hTarget, rc.left, rc.top, rc.Width(), rc.Height(), m_hDC, rc.left, rc.top,
                 SRCCOPY);
        m_bBusy = false;
        if (static_cast<long long>(m_cx) * m_cy > kKeptPixels)
            ReleaseBitmap();
    }

    SIZE GetSize() const { return SIZE{m_cx, m_cy}; }

    // 256 KiB of pixels: a text line across a wide screen.
    static constexpr long long kKeptPixels = 64 * 1024;

private:
    void ReleaseBitmap()
    {
        if (m_hBitmap == nullptr)
            return;
        ::SelectObject(m_hDC, m_hOldBitmap);
        ::DeleteObject(m_hBitmap);
        m_hBitmap = nullptr;
        m_hOldBitmap = nullptr;
        m_cx = m_cy = 0;
    }

    bool Grow(int cx, int cy)
    {
        if (m_hDC == nullptr) {
            m_hDC = ::CreateCompatibleDC(nullptr);
            if (m_hDC == nullptr)
                return false;
        }
        if (m_hBitmap != nullptr && cx <= m_cx && cy <= m_cy)
            return true;
        cx = std::max(cx, m_cx);
        cy = std::max(cy, m_cy);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = cx;
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        void* pBits = nullptr;
        HBITMAP hBitmap = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        if (hBitmap == nullptr)
            return false;
        HGDIOBJ hPrevious = ::SelectObject(m_hDC, hBitmap);
        if (m_hBitmap == nullptr)
            m_hOldBitmap = hPrevious;
        else
            ::DeleteObject(m_hBitmap);
        m_hBitmap = hBitmap;
        m_cx = cx;
        m_cy = cy;
        return true;
    }

    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    int m_cx = 0, m_cy = 0;
    bool m_bBusy = false;
};

thread_local OffscreenSurface t_surface;

} // namespace

SIZE RichTextOffscreenSurfaceSize()
{
    return t_surface.GetSize();
}

namespace {

// The target's text state on the off-screen DC for the time of the drawing.
template <class TDraw>
int DrawWithTargetState(HDC hTarget, HDC hMem, TDraw draw)
{
    const int nOldMode = ::SetBkMode(hMem, ::GetBkMode(hTarget));
    const COLORREF clrOldBk = ::SetBkColor(hMem, ::GetBkColor(hTarget));
    const COLORREF clrOldText = ::SetTextColor(hMem, ::GetTextColor(hTarget));
    const UINT nOldAlign = ::SetTextAlign(hMem, ::GetTextAlign(hTarget));
    HGDIOBJ hOldFont = ::SelectObject(hMem, GetDCFontHandle(hTarget));
    const int nResult = draw(hMem);
    ::SelectObject(hMem, hOldFont);
    ::SetTextAlign(hMem, nOldAlign);
    ::SetTextColor(hMem, clrOldText);
    ::SetBkColor(hMem, clrOldBk);
    ::SetBkMode(hMem, nOldMode);
    return nResult;
}

// The off-screen pass: the text is drawn into a copy of the rectangle's pixels, which is
// then copied back. The bitmap covers only what the DC can show of the rectangle.
template <class TDraw>
int DrawOffscreen(HDC hDC, const CRect& R, TDraw draw)
{
    CDC* pDC = CDC::FromHandle(hDC);
    CRect rcClip;
    const int nClip = ::GetClipBox(hDC, &rcClip);
    CRect rcBitmap;
    if (nClip == ERROR || nClip == NULLREGION || !rcBitmap.IntersectRect(&R, &rcClip)) {
        // Nothing can be seen: the result is still computed, clipped to the rectangle.
        const int nSaved = ::SaveDC(hDC);
        ::IntersectClipRect(hDC, R.left, R.top, R.right, R.bottom);
        const int nResult = draw(hDC);
        ::RestoreDC(hDC, nSaved);
        return nResult;
    }
    if (OffscreenSurface::Suits(hDC, rcBitmap)) {
        if (HDC hSurface = t_surface.Begin(hDC, rcBitmap)) {
            const int nResult = DrawWithTargetState(hDC, hSurface, draw);
            t_surface.End(hDC, rcBitmap);
            return nResult;
        }
    }
    int nResult = 0;
    {
        CExtMemoryDC dcMem(pDC, &rcBitmap, CExtMemoryDC::MDCOPT_TO_MEMORY
                                               | CExtMemoryDC::MDCOPT_FILL_SURFACE);
        HDC hMem = dcMem.GetSafeHdc();
        if (hMem == nullptr || !dcMem.IsOffscreen()) {
            const int nSaved = ::SaveDC(hDC);
            ::IntersectClipRect(hDC, R.left, R.top, R.right, R.bottom);
            nResult = draw(hDC);
            ::RestoreDC(hDC, nSaved);
            return nResult;
        }
        nResult = DrawWithTargetState(hDC, hMem, draw);
    }
    return nResult;
}

} // namespace

// The working rectangle: the caller's, widened to 32767 pixels along an empty extent, or
// the DC's clip box.
CRect RichWorkingRect(HDC hDC, const RECT* pRect)
{
    CRect R;
    if (pRect != nullptr) {
        R = *pRect;
        if (R.Width() <= 0)
            R.right = R.left + 32767;
        if (R.Height() <= 0)
            R.bottom = R.top + 32767;
    } else {
        ::GetClipBox(hDC, &R);
    }
    return R;
}

int RichDrawThroughOffscreen(HDC hDC, const RECT& rcTarget, int (*pfnDraw)(HDC, void*), void* pData)
{
    return DrawOffscreen(hDC, CRect(rcTarget), [&](HDC hTarget) { return pfnDraw(hTarget, pData); });
}

namespace {

// Takes out what the ordering's clean-up takes out (the embedding and override controls
// '[' ']' '{' '}' '^', '~' and control bytes), but keeps line breaks and every byte from
// 0x80 on.
void RemoveEmbeddingControls(CString& str)
{
    std::string s;
    const int n = str.GetLength();
    for (int i = 0; i < n; ++i) {
        const unsigned char ch = static_cast<unsigned char>(str[i]);
        const bool bKeep = ch == '\r' || ch == '\n' || ch >= 0x80
                           || (ch >= ' ' && ch <= 'Z') || ch == '\\' || (ch >= '_' && ch <= 'z')
                           || ch == '|' || ch == 0x7F;
        if (bKeep)
            s += static_cast<char>(ch);
    }
    str = s.c_str();
}

} // namespace

// The HTML engine's alignment of laid-out content within the working rectangle.
POINT HtmlAlignShift(int nAngle, const CRect& R, const CRect& C, UINT nFlags, bool bVertical,
                     bool bHorizontal);

namespace {

// A mnemonic prefix before a tab that reaches to its stop, a line feed that ends a line, or a
// carriage return marks nothing: DrawText leaves it out, and the character after it is what it
// is, nothing underlined. Taken out of the text copy ("&&" stays the ampersand it stands for);
// answers the length left. A tab or a line feed drawn as a character of its own (without
// DT_EXPANDTABS, under DT_SINGLELINE) is marked like any other character.
int PlainDropPrefixesBeforeControls(char* pText, int nLength, UINT nDrawTextFlags)
{
    const bool bTabsExpanded = (nDrawTextFlags & DT_EXPANDTABS) != 0;
    const bool bLineFeedsBreak = (nDrawTextFlags & DT_SINGLELINE) == 0;
    int nTo = 0;
    for (int i = 0; i < nLength; ++i) {
        const char ch = pText[i];
        if (ch == '&' && i + 1 < nLength && pText[i + 1] == '&') {
            pText[nTo++] = ch;
            pText[nTo++] = pText[++i];
            continue;
        }
        const char chNext = i + 1 < nLength ? pText[i + 1] : '\0';
        if (ch == '&'
            && (chNext == '\r' || (chNext == '\t' && bTabsExpanded) || (chNext == '\n' && bLineFeedsBreak)))
            continue;
        pText[nTo++] = ch;
    }
    std::memset(pText + nTo, 0, static_cast<size_t>(nLength - nTo));
    return nTo;
}

// A line of nothing but blanks is as high as its blanks, as DrawText draws it: the parser
// gives the line break after blanks the height of an empty line, which the document passes
// would add below the blanks (they take room at a line's start in a plain text).
void PlainBlankLinesKeepOneHeight(CExtRichContentItem* pPara)
{
    const std::vector<CExtRichContentItem*>& arr = pPara->m_arrChildren;
    for (size_t i = 1; i < arr.size(); ++i) {
        CExtRichContentItem* p = arr[i];
        const CExtRichContentItem* pBefore = arr[i - 1];
        if (p->IsLineBreak() && pBefore->m_nKind == CExtRichContentItem::__RCI_SPACE
            && !pBefore->m_strText.IsEmpty() && p->m_pOwnRule != nullptr)
            p->m_pOwnRule->m_sizeExplicit.cy = -1;
    }
}

// A place in the rectangle R read along and across the lines of a text turned by nAngle
// (counter-clockwise, 90 reading upwards), from R's corner where reading starts: along the line
// grows in reading direction, as the walks read it.
CRect PlainLogicalPlace(int nAngle, const CRect& R, const CRect& rc)
{
    switch (nAngle) {
    case 90:
        return CRect(R.bottom - rc.bottom, rc.left - R.left, R.bottom - rc.top, rc.right - R.left);
    case 180:
        return CRect(R.right - rc.right, R.bottom - rc.bottom, R.right - rc.left, R.bottom - rc.top);
    case 270:
        return CRect(rc.top - R.top, R.right - rc.right, rc.bottom - R.top, R.right - rc.left);
    default:
        return CRect(rc.left - R.left, rc.top - R.top, rc.right - R.left, rc.bottom - R.top);
    }
}

// The way back from PlainLogicalPlace.
CRect PlainDevicePlace(int nAngle, const CRect& R, const CRect& rc)
{
    switch (nAngle) {
    case 90:
        return CRect(R.left + rc.top, R.bottom - rc.right, R.left + rc.bottom, R.bottom - rc.left);
    case 180:
        return CRect(R.right - rc.right, R.bottom - rc.bottom, R.right - rc.left, R.bottom - rc.top);
    case 270:
        return CRect(R.right - rc.bottom, R.top + rc.left, R.right - rc.top, R.top + rc.right);
    default:
        return CRect(R.left + rc.left, R.top + rc.top, R.left + rc.right, R.top + rc.bottom);
    }
}

// The runs as the walks and the bounds read them, from where the document passes put them,
// read in the engine's turn (the passes lay a turned text out at the mirrored angle).
void PlainNoteRunPlaces(int nAngle, const CRect& R, CExtRichContentItem* pPara)
{
    for (CExtRichContentItem* p : pPara->m_arrChildren) {
        p->m_rc = p->m_rcItem;
        p->m_rcLogical = PlainLogicalPlace(nAngle, R, CRect(p->m_rcItem));
    }
}

// A centred or right-aligned line longer than the rectangle is drawn as DrawText draws it:
// moved before the rectangle's start (a centred one by half of what it is too long, rounded
// towards the start), where the document passes keep it at the start. Only for drawing: the
// ellipsis walks read the lines at the start, as the shortened text is then aligned. Reads
// and moves the runs' logical places (PlainNoteRunPlaces) and their places on the target.
bool PlainPlaceOverlongLines(int nAngle, const CRect& R, CExtRichContentItem* pPara,
                             UINT nDrawTextFlags)
{
    if ((nDrawTextFlags & (DT_CENTER | DT_RIGHT)) == 0)
        return false;
    const bool bSide = nAngle == 90 || nAngle == 270;
    const int cxAlong = bSide ? R.Height() : R.Width();
    const std::vector<CExtRichContentItem*>& arr = pPara->m_arrChildren;
    const size_t nCount = arr.size();
    bool bMoved = false;
    for (size_t nFrom = 0; nFrom < nCount;) {
        // One line: the runs up to a line break, or up to where the wrapped text goes on
        // below.
        size_t nTo = nFrom;
        while (nTo < nCount && !arr[nTo]->IsLineBreak()
               && arr[nTo]->m_rcLogical.top == arr[nFrom]->m_rcLogical.top)
            ++nTo;
        int nLeft = 0, nRight = 0;
        bool bAny = false;
        for (size_t i = nFrom; i < nTo; ++i) {
            const CRect& rc = arr[i]->m_rcLogical;
            if (rc.Width() <= 0)
                continue;
            nLeft = bAny ? std::min(nLeft, static_cast<int>(rc.left)) : static_cast<int>(rc.left);
            nRight = bAny ? std::max(nRight, static_cast<int>(rc.right)) : static_cast<int>(rc.right);
            bAny = true;
        }
        const int nWidth = nRight - nLeft;
        if (bAny && nWidth > cxAlong) {
            int dx = cxAlong - nWidth;
            if ((nDrawTextFlags & DT_CENTER) != 0) {
                // DrawText centres on the target's own coordinates upright.
                const int nOrigin = nAngle == 0 ? static_cast<int>(R.left) : 0;
                dx = (2 * nOrigin + cxAlong - nWidth) / 2 - nOrigin;
                if (nAngle != 0 && (cxAlong - nWidth) % 2 != 0)
                    --dx;
            }
            const int d = dx - nLeft;
            const POINT pt = nAngle == 90    ? POINT{ 0, -d }
                             : nAngle == 180 ? POINT{ -d, 0 }
                             : nAngle == 270 ? POINT{ 0, d }
                                             : POINT{ d, 0 };
            for (size_t i = nFrom; i < nTo && d != 0; ++i) {
                ::OffsetRect(&arr[i]->m_rcItem, pt.x, pt.y);
                arr[i]->m_rcLogical.OffsetRect(d, 0);
                arr[i]->m_rc = arr[i]->m_rcItem;
                bMoved = true;
            }
        }
        nFrom = (nTo < nCount && arr[nTo]->IsLineBreak()) ? nTo + 1 : nTo;
    }
    return bMoved;
}

// Wrapped lines as the ellipsis walks read them: each line from the rectangle's start, where
// its first character starts the line whatever the alignment (the shortened text is aligned
// again when it is drawn). Centred or right-aligned, a line's first character would otherwise
// not be seen to start it, and the walks would take the lines before it for the same line.
// Only the logical places move; PlainNoteRunPlaces reads them back from the layout.
void PlainWrappedLinesToStart(CExtRichContentItem* pPara)
{
    const std::vector<CExtRichContentItem*>& arr = pPara->m_arrChildren;
    const size_t nCount = arr.size();
    for (size_t nFrom = 0; nFrom < nCount;) {
        size_t nTo = nFrom;
        while (nTo < nCount && !arr[nTo]->IsLineBreak()
               && arr[nTo]->m_rcLogical.top == arr[nFrom]->m_rcLogical.top)
            ++nTo;
        if (nTo > nFrom) {
            int nLeft = arr[nFrom]->m_rcLogical.left;
            for (size_t i = nFrom; i < nTo; ++i)
                nLeft = std::min(nLeft, static_cast<int>(arr[i]->m_rcLogical.left));
            for (size_t i = nFrom; i < nTo && nLeft != 0; ++i)
                arr[i]->m_rcLogical.OffsetRect(-nLeft, 0);
        }
        nFrom = (nTo < nCount && arr[nTo]->IsLineBreak()) ? nTo + 1 : nTo;
    }
}

// The engine; nCallerBufferSize is the size of the caller's text buffer as far as it is
// known (-1 before the length is settled); nTabStopChars the tab length in characters once
// it has been taken out of the flags (DT_TABSTOP), else 8.
int PlainTextEngineBody(int nCallerBufferSize, int nAngle, HDC hDC, LPCSTR strText,
                        int nTextLength, LPRECT pRect, UINT nDrawTextFlags, UINT nRichFlags,
                        HWND hWndTheme, LPCWSTR strThemeClassList, DWORD dwThemeOpenFlags,
                        int nThemePartID, int nThemeStateID, const DTTOPTS* pThemeTextOptions,
                        const DRAWSTATETEXTDATA* pDisabledTextData, int nTabStopChars = 8)
{
    // 1. Arguments.
    if (hDC == nullptr || strText == nullptr || *strText == '\0')
        return 0;
    // 2. The system shortcut.
    if (g_bRichTextUseSystemDrawText && nAngle == 0
        && (nRichFlags & ~UINT(RDT_CALC_CONTENT_RECT)) == 0 && strThemeClassList == nullptr
        && pThemeTextOptions == nullptr && pDisabledTextData == nullptr) {
        if (pRect != nullptr)
            return ::DrawTextA(hDC, strText, nTextLength, pRect, nDrawTextFlags);
        // No rectangle: the DC's clip box, as the engine's own drawing takes it (DrawText
        // would read through the null pointer).
        RECT rcClip = {};
        ::GetClipBox(hDC, &rcClip);
        return ::DrawTextA(hDC, strText, nTextLength, &rcClip, nDrawTextFlags);
    }
    // 3. Length.
    if (nTextLength < 0) {
        nTextLength = static_cast<int>(std::strlen(strText));
        if (nCallerBufferSize < 0)
            nCallerBufferSize = nTextLength + 1;
    } else if (nCallerBufferSize < 0) {
        nCallerBufferSize = nTextLength;
    }
    if (nTextLength == 0)
        return 0;
    // 4. Right-to-left reading: the text in visual order, drawn left to right. The
    // embedding controls are taken out afterwards; the national letters and signs of the
    // code page (bytes from 0x80 on: "ä", "ß", "°") stay, which the ordering's own clean-up
    // would remove.
    // The text drawn is a copy in visual order: a shortened text is not written back (neither
    // into the caller's buffer, which holds the logical order, nor into the copy, which has no
    // room for the dots).
    if ((nDrawTextFlags & DT_RTLREADING) != 0) {
        CString strCopy(strText, nTextLength);
        BidiReorderText(strCopy, (nDrawTextFlags & DT_SINGLELINE) != 0, 1, 1, -1, false);
        RemoveEmbeddingControls(strCopy);
        return PlainTextEngineSz(nAngle, hDC, strCopy, pRect,
                                 nDrawTextFlags & ~UINT(DT_RTLREADING | DT_MODIFYSTRING),
                                 nRichFlags, hWndTheme, strThemeClassList, dwThemeOpenFlags,
                                 nThemePartID, nThemeStateID, pThemeTextOptions,
                                 pDisabledTextData);
    }
    // Tab stops: with DT_TABSTOP the flags' second byte is the tab length in characters (0
    // for DrawText's 8), and none of the flags that byte would otherwise hold.
    if ((nDrawTextFlags & DT_TABSTOP) != 0) {
        const int nChars = static_cast<int>((nDrawTextFlags >> 8) & 0xFF);
        nTabStopChars = nChars > 0 ? nChars : 8;
        nDrawTextFlags &= ~UINT(0xFF00 | DT_TABSTOP);
    }
    // 5. Angle and working rectangle.
    nAngle = g_pfnNormalizeTextAngle(nAngle);
    CDC& dc = *CDC::FromHandle(hDC);
    CRect R = RichWorkingRect(hDC, pRect);
    RECT rcClipCopy = R;
    if (pRect == nullptr)
        pRect = &rcClipCopy;
    // 6. Off-screen pass.
    if ((nDrawTextFlags & (DT_NOCLIP | DT_CALCRECT)) == 0) {
        return DrawOffscreen(hDC, R, [&](HDC hTarget) {
            RECT rc = R;
            return PlainTextEngineBody(nCallerBufferSize, nAngle, hTarget, strText,
                                       nTextLength, &rc, nDrawTextFlags | DT_NOCLIP,
                                       nRichFlags, hWndTheme, strThemeClassList,
                                       dwThemeOpenFlags, nThemePartID, nThemeStateID,
                                       pThemeTextOptions, pDisabledTextData, nTabStopChars);
        });
    }
    // 7. The document.
    // A label's text is copied on the stack.
    char szLocalCopy[128];
    std::unique_ptr<char[]> pHeapCopy;
    char* pCopyText = szLocalCopy;
    if (nTextLength + 2 > static_cast<int>(sizeof(szLocalCopy))) {
        pHeapCopy.reset(new (std::nothrow) char[nTextLength + 2]);
        if (!pHeapCopy)
            return 0;
        pCopyText = pHeapCopy.get();
    }
    std::memset(pCopyText, 0, static_cast<size_t>(nTextLength) + 2);
    std::memcpy(pCopyText, strText, static_cast<size_t>(nTextLength));
    const int nCopyLength = (nDrawTextFlags & DT_NOPREFIX) == 0
                                ? PlainDropPrefixesBeforeControls(pCopyText, nTextLength, nDrawTextFlags)
                                : nTextLength;
    // Every plain text is styled, laid out and painted by the document passes as DrawText
    // draws it: broken at line feeds and, wrapped, where DrawText wraps, upright or turned, tabs,
    // prefixes, themed or disabled, shortened or not; other control bytes, and a line feed on a
    // single line, are characters of their words.
    // The engine turns counter-clockwise (90 reads upwards), the document passes clockwise:
    // they lay a turned text out at the mirrored angle, where their 270 reads upwards as the
    // engine's 90 does.
    const int nPassesAngle = (360 - nAngle) % 360;
    CExtRichContentLayout layout(nullptr, __EXT_RICH_TEXT_PLAIN, nPassesAngle);
    layout.SetUpDrawingCall(nDrawTextFlags, nRichFlags, hWndTheme, strThemeClassList, dwThemeOpenFlags, nThemePartID,
                            nThemeStateID, pThemeTextOptions, pDisabledTextData);
    layout.m_nTabStopChars = nTabStopChars;
    // One set of kept fonts for the layout and the painting of the call.
    CRichFontPassScope fonts;
    layout.m_bOpaqueRuns = ::GetBkMode(hDC) == OPAQUE;
    const bool bExternalLeading = (nDrawTextFlags & DT_EXTERNALLEADING) != 0;
    if (!bExternalLeading && std::memchr(pCopyText, '\n', static_cast<size_t>(nCopyLength)) == nullptr) {
        // Lines of their own height only: the parser needs the line height for empty lines.
        layout.m_nDefaultLineHeight = 0;
    } else {
        // The line height through a text state of the DC's font: the pass keeps the metrics it
        // reads for the layout. With the font's external leading every run is as high as a
        // line and its leading, so each line takes the leading below its text, as DrawText's.
        CExtRichStyleDescription style;
        HFONT hFont = GetDCFontHandle(hDC);
        style.m_font.SetFromHandle(hFont != nullptr ? hFont
                                                    : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
        CTextStateScope state(&dc, style, 0, false);
        layout.m_nDefaultLineHeight = state.m_tm.tmHeight
                                      + (bExternalLeading ? state.m_tm.tmExternalLeading : 0);
    }
    // 8. Parse.
    layout.ParseText(pCopyText, __EXT_RICH_TEXT_PLAIN, nDrawTextFlags, nRichFlags, true);
    // 9. Nothing to lay out.
    CExtRichContentItem* pPara = layout.GetParagraph();
    if (pPara == nullptr || pPara->m_arrChildren.empty()) {
        if ((nDrawTextFlags & DT_CALCRECT) != 0) {
            pRect->right = pRect->left;
            pRect->bottom = pRect->top;
        }
        return 0;
    }
    if (layout.m_nDefaultLineHeight != 0)    // line breaks only with a line feed
        PlainBlankLinesKeepOneHeight(pPara);
    // 10-13. Lay the paragraph out: styles and layout by the document passes (the pass works
    // the styles out from the DC's font itself). An empty extent of the caller's rectangle was
    // widened: along the lines that is a width without bound.
    // A single line (or lines fitted to the height) is not given the rectangle's height as
    // the paragraph's own height: the paragraph stays as high as its lines, and the vertical
    // alignment below moves it within R as DrawText aligns a single line; a paragraph as high
    // as R would answer R's height where DrawText answers the line's.
    // Wrapped and shortened texts need no line-break preparation before the layout: the
    // paragraph's lines are planned first as DrawText wraps them (PlanPlainLines), a line
    // break after a broken-off line included, and the walks mark where those lines start.
    const bool bSingleLineAlign = (nDrawTextFlags & DT_SINGLELINE) != 0
                                  || (nRichFlags & RDT_FIT_HEIGHT) != 0;
    {
        // A turned text keeps the widened rectangle's 32767 pixels along its lines.
        const bool bWidened = nAngle == 0 && pRect != &rcClipCopy && pRect->right - pRect->left <= 0;
        CRichUnboundedScope unbounded(R.left + g_nRichUnbounded, bWidened);
        layout.SetLayoutRect(R);
        layout.LayoutDocument(&dc, R);
        PlainNoteRunPlaces(nAngle, R, pPara);
    }
    const CRect rcLogicalR = PlainLogicalPlace(nAngle, R, R);
    const bool bEllipsis = (nDrawTextFlags & ELLIPSIS_FLAGS) != 0;
    const bool bCalcRect = (nDrawTextFlags & DT_CALCRECT) != 0;

    // A line break stands at its line's start whatever the alignment: it counts only for
    // the height of the lines, unless nothing else gives the text a place along them.
    auto logicalBounds = [&]() {
        CRect rc(0, 0, 0, 0);
        bool bAny = false, bAnyAlong = false;
        for (const CExtRichContentItem* p : pPara->m_arrChildren) {
            const bool bBreak = p->IsLineBreak() && p->IsBlockByOwnRule();
            const bool bCounts = !p->m_rcLogical.IsRectEmpty() || bBreak || p->m_bHoldsLine;
            if (!bCounts)
                continue;
            const CRect& r = p->m_rcLogical;
            if (!bAny) {
                rc = r;
                bAny = true;
            } else {
                rc.top = std::min(rc.top, r.top);
                rc.bottom = std::max(rc.bottom, r.bottom);
            }
            if (bBreak)
                continue;
            if (!bAnyAlong) {
                rc.left = r.left;
                rc.right = r.right;
                bAnyAlong = true;
            } else {
                rc.left = std::min(rc.left, r.left);
                rc.right = std::max(rc.right, r.right);
            }
        }
        return rc;
    };
    // 14. Painting: vertical alignment of a single line, never before the laid-out place.
    const bool bPaint = !bCalcRect && !bEllipsis;
    auto alignAndPaint = [&]() {
        // Vertical alignment of a single line as the HTML engine aligns; the lines are
        // already where the paragraph's text alignment put them.
        CExtRichContentItem* pRoot = layout.GetRoot();
        const POINT ptShift = HtmlAlignShift(nPassesAngle, R, CRect(pRoot->m_rcItem),
                                             nDrawTextFlags, bSingleLineAlign, false);
        if (ptShift.x != 0 || ptShift.y != 0) {
            pRoot->OffsetSubtree(ptShift, true, true, false);
            PlainNoteRunPlaces(nAngle, R, pPara);
        }
        PlainPlaceOverlongLines(nAngle, R, pPara, nDrawTextFlags);
        const POINT ptNone = { 0, 0 };
        pRoot->PaintDocument(&dc, &R, &ptNone);
    };
    if (bPaint)
        alignAndPaint();
    // 15-16. Bounding rectangle and result.
    auto resultOf = [&](const CRect& rcBounds) {
        if ((nDrawTextFlags & (DT_VCENTER | DT_BOTTOM)) != 0)
            return static_cast<int>(rcBounds.bottom - R.top);
        return rcBounds.Height();
    };
    // Measured, an over-long centred or right-aligned line counts where it is drawn.
    if (bCalcRect && !bEllipsis)
        PlainPlaceOverlongLines(nAngle, R, pPara, nDrawTextFlags);
    const CRect B = PlainDevicePlace(nAngle, R, logicalBounds());
    const int nResult = resultOf(B);
    // 17. The measured rectangle.
    if (bCalcRect) {
        CRect rc = B;
        if (bSingleLineAlign && (nDrawTextFlags & (DT_VCENTER | DT_BOTTOM)) != 0)
            rc.top = R.top;
        if ((nDrawTextFlags & (DT_CENTER | DT_RIGHT)) != 0)
            rc.OffsetRect(R.left - rc.left, 0);
        if ((nRichFlags & RDT_CALC_CONTENT_RECT) != 0)
            rc = B;
        *pRect = rc;
        if (!bEllipsis)
            return nResult;
    }
    // 18.
    if (bPaint)
        return nResult;
    // 19. Ellipsis: the shortened text, rebuilt from the laid-out characters.
    const bool bWrappedLinesMoved = (nDrawTextFlags & DT_WORDBREAK) != 0
                                    && (nDrawTextFlags & (DT_CENTER | DT_RIGHT)) != 0;
    if (bWrappedLinesMoved)
        PlainWrappedLinesToStart(pPara);
    EllipsisWalks walks(layout, hDC, rcLogicalR, nDrawTextFlags);
    std::string strNew(pCopyText, static_cast<size_t>(nCopyLength));
    bool bRebuilt = false;
    if ((nDrawTextFlags & DT_PATH_ELLIPSIS) != 0 && (nDrawTextFlags & DT_WORDBREAK) == 0)
        bRebuilt = walks.PathWalk(strNew);
    std::string strDraw;
    if ((nDrawTextFlags & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0) {
        const std::string strWalk = walks.EndWordWalk();
        strNew = TextWithoutWrapMarks(strWalk);
        const bool bNoPrefix = (nDrawTextFlags & DT_NOPREFIX) != 0;
        strDraw = TextWithWrapBreaks(
            strWalk, [&](const std::string& strLine) {
                return walks.Width(bNoPrefix ? strLine : WithoutPrefixes(strLine))
                       > rcLogicalR.Width();
            });
        bRebuilt = true;
    } else {
        strDraw = strNew;
    }
    if (bRebuilt && (nDrawTextFlags & DT_MODIFYSTRING) != 0)
        WriteModifiedString(strText, nTextLength, nCallerBufferSize, strNew);
    // 20. Draw the rebuilt text.
    if (bCalcRect) {
        if ((nRichFlags & RDT_CALC_CONTENT_RECT) != 0)
            *pRect = B;
        return nResult;
    }
    if (strDraw.empty())
        return 0;
    // Nothing was shortened: the second pass would lay out the same runs again, so the
    // runs laid out here are painted.
    if (strNew.size() == static_cast<size_t>(nCopyLength)
        && std::memcmp(strNew.data(), pCopyText, strNew.size()) == 0
        && (pRect == &rcClipCopy || ::EqualRect(pRect, &R))) {
        if (bWrappedLinesMoved)
            PlainNoteRunPlaces(nAngle, R, pPara);
        alignAndPaint();
        return resultOf(PlainDevicePlace(nAngle, R, logicalBounds()));
    }
    RECT rcDraw = *pRect;
    return PlainTextEngineBody(-1, nAngle, hDC, strDraw.c_str(), static_cast<int>(strDraw.size()),
                               &rcDraw, nDrawTextFlags & ~ELLIPSIS_FLAGS,
                               nRichFlags, hWndTheme, strThemeClassList, dwThemeOpenFlags,
                               nThemePartID, nThemeStateID, pThemeTextOptions, pDisabledTextData,
                               nTabStopChars);
}

} // namespace

int PlainTextEngine(int nAngle, HDC hDC, LPCSTR strText, int nTextLength, LPRECT pRect,
                    UINT nDrawTextFlags, UINT nRichFlags, HWND hWndTheme,
                    LPCWSTR strThemeClassList, DWORD dwThemeOpenFlags, int nThemePartID,
                    int nThemeStateID, const DTTOPTS* pThemeTextOptions,
                    const DRAWSTATETEXTDATA* pDisabledTextData)
{
    return PlainTextEngineBody(-1, nAngle, hDC, strText, nTextLength, pRect, nDrawTextFlags,
                               nRichFlags, hWndTheme, strThemeClassList, dwThemeOpenFlags,
                               nThemePartID, nThemeStateID, pThemeTextOptions,
                               pDisabledTextData);
}

int PlainTextEngineSz(int nAngle, HDC hDC, LPCSTR strText, LPRECT pRect, UINT nDrawTextFlags,
                      UINT nRichFlags, HWND hWndTheme, LPCWSTR strThemeClassList,
                      DWORD dwThemeOpenFlags, int nThemePartID, int nThemeStateID,
                      const DTTOPTS* pThemeTextOptions,
                      const DRAWSTATETEXTDATA* pDisabledTextData)
{
    return PlainTextEngine(nAngle, hDC, strText,
                           strText != nullptr ? static_cast<int>(std::strlen(strText)) : 0,
                           pRect, nDrawTextFlags, nRichFlags, hWndTheme, strThemeClassList,
                           dwThemeOpenFlags, nThemePartID, nThemeStateID, pThemeTextOptions,
                           pDisabledTextData);
}

// ---------------------------------------------------------------------------------------
// Right-to-left reading
// ---------------------------------------------------------------------------------------

namespace {

bool ReorderLine(std::string& strLine, int nBaseLevel, int nLineOption, int nClassOption,
                 bool bStripControls)
{
    std::string s;
    for (char ch : strLine)
        if (ch != '\n' && ch != '\r')
            s += ch;
    if (s.empty()) {
        strLine = s;
        return true;
    }
    const int n = static_cast<int>(s.size());
    try {
        std::vector<char> text(s.begin(), s.end());
        text.resize(s.size() + 2, 0);
        std::vector<int> classes(static_cast<size_t>(n) + 2, 0), levels(static_cast<size_t>(n) + 2, 0);
        BidiClassify(text.data(), classes.data(), n, nClassOption, false);
        const int nPara = BidiResolveParagraphs(classes.data(), n);
        BidiResolveExplicit(nBaseLevel, BIDI_ON, classes.data(), levels.data(), nPara, 0);
        BidiResolveWeak(nBaseLevel, classes.data(), levels.data(), nPara);
        BidiResolveNeutral(nBaseLevel, classes.data(), levels.data(), nPara);
        BidiResolveImplicit(classes.data(), levels.data(), nPara);
        BidiClassify(text.data(), classes.data(), nPara, nClassOption, true);
        BidiLines(nBaseLevel, text.data(), classes.data(), levels.data(), nPara,
                  nLineOption != 0, nullptr);
        int nLength = n;
        if (bStripControls)
            nLength = BidiClean(text.data(), n);
        if (nLength > 0)
            strLine.assign(text.data(), static_cast<size_t>(nLength));
        else
            strLine.clear();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

bool BidiReorderText(CString& strText, bool bSingleLine, int nBaseLevel, int nLineOption,
                     int nClassOption, bool bStripControls)
{
    if (strText.IsEmpty())
        return true;
    std::string s(static_cast<LPCSTR>(strText), static_cast<size_t>(strText.GetLength()));
    if (bSingleLine) {
        if (!ReorderLine(s, nBaseLevel, nLineOption, nClassOption, bStripControls))
            return false;
        strText = s.c_str();
        return true;
    }
    // Each line on its own; the break characters stay where they were. A lone carriage return
    // ends a line as a line feed does, as it ends one for DrawText; a line that orders to
    // nothing stays empty.
    std::string strResult;
    bool bOk = true;
    size_t nStart = 0;
    while (nStart <= s.size()) {
        size_t nEnd = s.find_first_of("\r\n", nStart);
        std::string strLine = s.substr(nStart, nEnd == std::string::npos ? std::string::npos
                                                                          : nEnd - nStart);
        if (!ReorderLine(strLine, nBaseLevel, nLineOption, nClassOption, bStripControls))
            bOk = false;
        strResult += strLine;
        if (nEnd == std::string::npos)
            break;
        size_t nBreakEnd = nEnd + 1;
        if (s[nEnd] == '\r' && nBreakEnd < s.size() && s[nBreakEnd] == '\n')
            ++nBreakEnd;
        strResult.append(s, nEnd, nBreakEnd - nEnd);
        nStart = nBreakEnd;
    }
    strText = strResult.c_str();
    return bOk;
}
