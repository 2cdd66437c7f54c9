// The small arrows of real controls in every look of the theme switcher: a scroll bar's first
// arrow button shows a triangle pointing to the start of the bar (left, up) and its second one
// a triangle pointing to the end (right, down); a drop-down combo box's button shows a
// triangle pointing down. The pixels come from the screen; a triangle is recognised by its
// shape: lines across its direction grow from a tip of one or two pixels to a base of at
// least five, each centred on the same middle line.
#include <gtest/gtest.h>

#include "CExtComboBox.h"
#include "CExtScrollBar.h"
#include "ExtPaintData.h"
#include "ExtScrollBarPaint.h"
#include "OfficeRealFrameTest.h"
#include "ScreenCapture.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class Points { Left, Right, Up, Down };

int Luma(COLORREF c)
{
    return (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
}

// The ink of a screen area: the pixels whose brightness stands at least 45 levels apart from
// the area's typical (median) brightness, which is the button's face around a small glyph.
struct InkMap
{
    int cx = 0, cy = 0;
    std::vector<bool> ink;
    bool At(int x, int y) const { return ink[static_cast<size_t>(y * cx + x)]; }
};

InkMap InkOf(HWND hWnd, const RECT& rc)
{
    InkMap m;
    m.cx = rc.right - rc.left;
    m.cy = rc.bottom - rc.top;
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(hWnd, rc);
    std::vector<int> lum;
    for (COLORREF c : px)
        lum.push_back(Luma(c));
    std::vector<int> sorted = lum;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const int median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    for (int v : lum)
        m.ink.push_back(std::abs(v - median) >= 45);
    return m;
}

std::string Picture(const InkMap& m)
{
    std::ostringstream os;
    for (int y = 0; y < m.cy; ++y) {
        os << '\n';
        for (int x = 0; x < m.cx; ++x)
            os << (m.At(x, y) ? '#' : '.');
    }
    return os.str();
}

// Empty when the ink is one triangle pointing that way, else what is wrong with it.
std::string TriangleFault(const InkMap& m, Points dir)
{
    const bool bAcross = dir == Points::Left || dir == Points::Right;   // lines are columns
    const int nLines = bAcross ? m.cx : m.cy, nAlong = bAcross ? m.cy : m.cx;
    struct Line { int count = 0, lo = 1 << 20, hi = -1; };
    std::vector<Line> lines(static_cast<size_t>(nLines));
    for (int i = 0; i < nLines; ++i)
        for (int j = 0; j < nAlong; ++j)
            if (bAcross ? m.At(i, j) : m.At(j, i)) {
                Line& l = lines[static_cast<size_t>(i)];
                ++l.count;
                l.lo = std::min(l.lo, j);
                l.hi = std::max(l.hi, j);
            }
    std::vector<Line> used;
    for (const Line& l : lines)
        if (l.count > 0)
            used.push_back(l);
    if (used.size() < 3)
        return "fewer than three lines of ink";
    // From the tip to the base: the tip is the line nearest to where the arrow points.
    if (dir == Points::Right || dir == Points::Down)
        std::reverse(used.begin(), used.end());
    std::ostringstream why;
    if (used.front().count > 2)
        why << "the tip is " << used.front().count << " pixels wide; ";
    if (used.back().count < 5)
        why << "the base is only " << used.back().count << " pixels wide; ";
    const int mid2 = used.back().lo + used.back().hi;
    for (size_t k = 0; k < used.size(); ++k) {
        const Line& l = used[k];
        if (l.hi - l.lo + 1 != l.count)
            why << "line " << k << " has a gap; ";
        if (std::abs(l.lo + l.hi - mid2) > 1)
            why << "line " << k << " is off the middle; ";
        if (k > 0 && l.count < used[k - 1].count)
            why << "line " << k << " is narrower than the one before; ";
    }
    return why.str();
}

// The window under the controls paints the background they inherit, as the program's dialogs
// do; the skinned combo box is drawn only over such a background.
class InheritingHost : public CWnd
{
protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == CExtPaintManager::g_nMsgPaintInheritedBackground && nMsg != 0) {
            auto* pData = reinterpret_cast<PAINTINHERITEDBACKGROUNDDATA*>(wParam);
            const CRect rc = pData->GetRenderingRect();
            ::FillRect(pData->m_dc.GetSafeHdc(), &rc, ::GetSysColorBrush(COLOR_BTNFACE));
            pData->SetHandled();
            return 0;
        }
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }
};

struct LookCase
{
    const char* strClass;
};

class ArrowGlyphs : public OfficeRealFrameTest, public ::testing::WithParamInterface<LookCase>
{
protected:
    ScreenDepthScope m_depth{ 32 };
};

void Redraw(CWnd& host)
{
    ::RedrawWindow(host.m_hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpPending();
}

// rc is searched without its outer three pixels, where the buttons have their frames.
void ExpectTriangle(HWND hWnd, RECT rc, Points dir, const char* what)
{
    ::InflateRect(&rc, -3, -3);
    const InkMap m = InkOf(hWnd, rc);
    const std::string strFault = TriangleFault(m, dir);
    EXPECT_TRUE(strFault.empty()) << what << ": " << strFault << Picture(m);
}

} // namespace

TEST_P(ArrowGlyphs, ScrollBarArrowsPointToTheEndsAndTheComboArrowPointsDown)
{
    const char* strClass = GetParam().strClass;
    CRuntimeClass* pClass = CRuntimeClass::FromName(strClass);
    ASSERT_NE(pClass, nullptr) << strClass;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(pClass)) << strClass;

    InheritingHost host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0, nullptr, ::GetSysColorBrush(COLOR_BTNFACE)),
                              "Pfeile", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 360, 260,
                              nullptr, nullptr));
    const DWORD dwChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    CExtScrollBar horz, vert;
    ASSERT_TRUE(horz.Create(dwChild | SBS_HORZ, RECT{ 10, 10, 250, 27 }, &host, 101));
    ASSERT_TRUE(vert.Create(dwChild | SBS_VERT, RECT{ 300, 10, 317, 200 }, &host, 102));
    for (CExtScrollBar* pBar : { &horz, &vert }) {
        SCROLLINFO si = { sizeof(si), SIF_ALL, 0, 99, 20, 40, 0 };
        pBar->SetScrollInfo(&si, FALSE);
    }
    CExtComboBox combo;
    ASSERT_TRUE(combo.Create(dwChild | CBS_DROPDOWNLIST | WS_VSCROLL, RECT{ 10, 60, 170, 200 }, &host, 103));
    combo.SendMessage(WM_SETFONT,
                      reinterpret_cast<WPARAM>(g_PaintManagerHolder.GetCurrentPaintManager()->m_hFontMenu), FALSE);
    combo.AddString("60 Samples/Div");
    combo.SetCurSel(0);
    Redraw(host);

    // The arrow buttons where the bar's paint record puts them.
    for (CExtScrollBar* pBar : { &horz, &vert }) {
        const bool bHorz = pBar == &horz;
        PAINTSCROLLBARDATA d(pBar, false, -1, 0);
        ASSERT_FALSE(::IsRectEmpty(&d.m_rcArrowFirst)) << strClass;
        ExpectTriangle(pBar->m_hWnd, d.m_rcArrowFirst, bHorz ? Points::Left : Points::Up,
                       bHorz ? "first arrow, horizontal bar" : "first arrow, vertical bar");
        ExpectTriangle(pBar->m_hWnd, d.m_rcArrowSecond, bHorz ? Points::Right : Points::Down,
                       bHorz ? "second arrow, horizontal bar" : "second arrow, vertical bar");
    }
    // The drop button: the right end of the field inside its one-pixel frame, as wide as the
    // look's drop-down button.
    RECT rcCombo;
    combo.GetClientRect(&rcCombo);
    const int nButton = g_PaintManagerHolder.GetCurrentPaintManager()->GetDropDownButtonWidth(&combo, 0);
    const RECT rcButton = { rcCombo.right - 1 - nButton, rcCombo.top, rcCombo.right - 1,
                            rcCombo.bottom };
    ExpectTriangle(combo.m_hWnd, rcButton, Points::Down, "combo drop button");

    std::string strShot = std::string("arrow_glyphs_") + strClass;
    EXPECT_FALSE(SaveWindowShot(host.m_hWnd, strShot.c_str()).empty());
    host.DestroyWindow();
    PumpPending();
}

INSTANTIATE_TEST_SUITE_P(
    Looks, ArrowGlyphs,
    ::testing::Values(LookCase{ "CExtPaintManagerOffice2010_R1" }, LookCase{ "CExtPaintManagerOffice2010_R2_Blue" },
                      LookCase{ "CExtPaintManagerOffice2010_R2_Silver" }, LookCase{ "CExtPaintManagerOffice2010_R2_Black" },
                      LookCase{ "CExtPaintManagerOffice2007_R1" }, LookCase{ "CExtPaintManagerOffice2007_R2_LunaBlue" },
                      LookCase{ "CExtPaintManagerOffice2007_R2_Obsidian" }, LookCase{ "CExtPaintManagerOffice2007_R2_Silver" },
                      LookCase{ "CExtPaintManagerOffice2007_R3_LunaBlue" }, LookCase{ "CExtPaintManagerOffice2007_R3_Obsidian" },
                      LookCase{ "CExtPaintManagerOffice2007_R3_Silver" }, LookCase{ "CExtPaintManagerStudio2010" },
                      LookCase{ "CExtPaintManagerWindows7" }, LookCase{ "CExtPaintManagerOffice2013_AsureWhite" },
                      LookCase{ "CExtPaintManagerStudio2012" }, LookCase{ "CExtPaintManagerOffice2003" },
                      LookCase{ "CExtPaintManagerXP" }, LookCase{ "CExtPaintManagerNativeXP" },
                      LookCase{ "CExtPaintManager" }),
    [](const ::testing::TestParamInfo<LookCase>& info) {
        return std::string(info.param.strClass).substr(std::string("CExtPaintManager").size()).empty()
                   ? std::string("Base")
                   : std::string(info.param.strClass).substr(std::string("CExtPaintManager").size());
    });
