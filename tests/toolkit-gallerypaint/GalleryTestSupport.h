// Helpers of the gallery painting tests: fake tool-box items, tool boxes, galleries and
// in-place scroll bars that answer the painters' questions with what the test set, a theme
// that records the push buttons it is asked to paint, and state strips of solid rows.
#pragma once

#include <gtest/gtest.h>

#include "ExtPaintManager.h"
#include "ExtPaintGalleryQuery.h"
#include "ExtBitmap.h"
#include "ExtCmdIcon.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"

#include <string>
#include <vector>

class FakeToolBoxItem : public CObject, public CExtPmToolBoxItemQuery
{
public:
    DWORD m_dwState = __PM_TBI_VISIBLE | __PM_TBI_ENABLED;
    CString m_strText;
    CObject* m_pGroup = nullptr;
    CExtCmdIcon* m_pIcon = nullptr;
    HFONT m_hFont = nullptr;
    DWORD PmGetItemState() const override { return m_dwState; }
    CString PmGetItemText() const override { return m_strText; }
    CExtCmdIcon* PmGetItemIcon() const override { return m_pIcon; }
    CObject* PmGetItemGroup() const override { return m_pGroup; }
    HFONT PmGetItemFont() const override { return m_hFont; }
};

// A tool box (not a gallery): its style, root item and host menu; the check squares it is
// asked to paint are noted.
class FakeToolBox : public CObject, public CExtPmToolBoxQuery
{
public:
    DWORD m_dwStyle = 0;
    FakeToolBoxItem m_root;
    CObject* m_pHostMenu = nullptr;
    struct CheckSquare { RECT rcSquare; int nCheck; };
    std::vector<CheckSquare> m_squares;
    DWORD PmGetToolBoxStyle() const override { return m_dwStyle; }
    CObject* PmGetToolBoxRootItem() const override { return const_cast<FakeToolBoxItem*>(&m_root); }
    CObject* PmGetToolBoxHostMenu() const override { return m_pHostMenu; }
    void PmPaintItemCheckSquare(CDC&, CObject*, const RECT&, const RECT& rcSquare, int nCheck) override
    {
        m_squares.push_back(CheckSquare{ rcSquare, nCheck });
    }
};

// A gallery without a window of its own.
class FakeGallery : public FakeToolBox, public CExtPmRibbonGalleryQuery
{
public:
    DWORD m_dwFlags = 0;
    bool m_bPopupOpen = false;
    CWnd* m_pScrollBar = nullptr;
    DWORD PmGetGalleryFlags() const override { return m_dwFlags; }
    bool PmQueryPopupOpen() const override { return m_bPopupOpen; }
    CWnd* PmGetGalleryScrollBar() const override { return m_pScrollBar; }
};

// The in-place scroll bar: three button rectangles and states, its gallery, its client area.
class FakeGalleryScrollBar : public CObject, public CExtPmGalleryScrollBarQuery
{
public:
    RECT m_arrRects[3] = { { 0, 0, 15, 21 }, { 0, 21, 15, 40 }, { 0, 40, 15, 60 } };
    int m_arrStates[3] = { 1, 1, 1 };
    CObject* m_pGallery = nullptr;
    RECT m_rcClient = { 0, 0, 15, 60 };
    RECT PmGetButtonRect(int n) const override { return m_arrRects[n]; }
    int PmGetButtonState(int n) const override { return m_arrStates[n]; }
    CObject* PmGetScrollBarGallery() const override { return m_pGallery; }
    RECT PmGetScrollBarClientRect() const override { return m_rcClient; }
};

// One push button a theme was asked to paint.
struct PushButtonCall
{
    RECT rc;
    std::string strText;
    bool bFlat, bHover, bPushed, bEnabled, bFrameWhenFlat;
    HFONT hFont;
    UINT nAlignment;
};

// A theme with a chosen high-contrast answer and chosen colours that notes the push buttons
// it paints (and paints nothing for them).
template <class TBase>
class SpyManager : public ContrastManager<TBase>
{
public:
    explicit SpyManager(bool bHighContrast = false) : ContrastManager<TBase>(bHighContrast) {}
    void PaintPushButton(CDC&, PAINTPUSHBUTTONDATA& data) override
    {
        m_calls.push_back(PushButtonCall{ data.m_rcClient, data.m_sText != nullptr ? data.m_sText : "",
                                          data.IsFlat(), data.IsHover(), data.IsPushed(),
                                          data.IsEnabled(), data.IsFrameWhenFlat(), data.m_hFont,
                                          data.m_nTextAlignment });
    }
    std::vector<PushButtonCall> m_calls;
};

// A state strip of nRows solid rows of nRowHeight pixels, row i in arrColors[i], opaque.
inline void MakeSolidStrip(CExtBitmap& bmp, int cx, int nRowHeight, const std::vector<COLORREF>& arrColors)
{
    const int nRows = static_cast<int>(arrColors.size());
    bmp.Empty();
    ASSERT_TRUE(bmp.CreateFilled(arrColors[0], SIZE{ cx, nRowHeight * nRows }, 255));
    for (int r = 0; r < nRows; ++r)
        for (int y = r * nRowHeight; y < (r + 1) * nRowHeight; ++y)
            for (int x = 0; x < cx; ++x)
                bmp.SetPixelColor(x, y, arrColors[static_cast<size_t>(r)], 255);
}

// Distinct colours of test strips by row.
inline COLORREF RowColor(int nRow)
{
    static const COLORREF s_rows[6] = { RGB(200, 30, 30), RGB(30, 160, 30), RGB(30, 30, 200),
                                        RGB(200, 160, 0), RGB(150, 0, 150), RGB(0, 150, 150) };
    return s_rows[nRow];
}

inline std::vector<COLORREF> RowColors(int nRows)
{
    std::vector<COLORREF> v;
    for (int i = 0; i < nRows; ++i)
        v.push_back(RowColor(i));
    return v;
}

inline std::string Hex(COLORREF clr)
{
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%02X%02X%02X", GetRValue(clr), GetGValue(clr), GetBValue(clr));
    return buf;
}

// A 13 pixels high Tahoma without smoothing, the face every test prefix has.
class TestFont
{
public:
    explicit TestFont(int nWeight = FW_NORMAL)
    {
        LOGFONTA lf = {};
        lf.lfHeight = -11;
        lf.lfWeight = nWeight;
        lf.lfQuality = NONANTIALIASED_QUALITY;
        lstrcpynA(lf.lfFaceName, "Tahoma", LF_FACESIZE);
        m_hFont = ::CreateFontIndirectA(&lf);
    }
    ~TestFont() { ::DeleteObject(m_hFont); }
    HFONT Get() const { return m_hFont; }

private:
    HFONT m_hFont;
};

// The extent of one line of text in a font, measured by the system.
inline SIZE LineExtent(HFONT hFont, const char* strText)
{
    PixelCanvas canvas(4, 4);
    HDC hDC = canvas.dc().GetSafeHdc();
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    SIZE size = { 0, 0 };
    ::GetTextExtentPoint32A(hDC, strText, lstrlenA(strText), &size);
    ::SelectObject(hDC, hOld);
    return size;
}

// The window colour (index 5) the tests' themes answer.
const COLORREF kWindow = RGB(250, 240, 230);
