// The tool bar's look: buttons, separator and chevron drawn through the current theme,
// read back from the screen; a screenshot per theme goes into the build folder.
#include "toolbar_util.h"

#include <fstream>
#include <set>
#include <string>

using namespace tbtest;

namespace {

// The bar's client pixels from the screen (row by row, top-down).
std::vector<COLORREF> ScreenPixels(HWND hWnd, int& cx, int& cy)
{
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    cx = rc.right;
    cy = rc.bottom;
    std::vector<COLORREF> px;
    HDC hDC = ::GetDC(hWnd);
    HDC hMem = ::CreateCompatibleDC(hDC);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    DWORD* pBits = nullptr;
    HBITMAP hBmp = ::CreateDIBSection(hDC, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBits), nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    ::BitBlt(hMem, 0, 0, cx, cy, hDC, 0, 0, SRCCOPY);
    ::GdiFlush();
    for (int i = 0; i < cx * cy; ++i)
        px.push_back(RGB((pBits[i] >> 16) & 0xFF, (pBits[i] >> 8) & 0xFF, pBits[i] & 0xFF));
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);
    ::ReleaseDC(hWnd, hDC);
    return px;
}

void SaveBmp(const std::vector<COLORREF>& px, int cx, int cy, const std::string& strName)
{
    const DWORD stride = (static_cast<DWORD>(cx) * 3 + 3) & ~3u;
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER bh = {};
    bh.biSize = sizeof(bh);
    bh.biWidth = cx;
    bh.biHeight = cy;
    bh.biPlanes = 1;
    bh.biBitCount = 24;
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof(fh) + sizeof(bh);
    fh.bfSize = fh.bfOffBits + stride * static_cast<DWORD>(cy);
    std::ofstream out(strName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&fh), sizeof(fh));
    out.write(reinterpret_cast<const char*>(&bh), sizeof(bh));
    std::vector<BYTE> row(stride, 0);
    for (int y = cy - 1; y >= 0; --y) {
        for (int x = 0; x < cx; ++x) {
            const COLORREF c = px[static_cast<size_t>(y * cx + x)];
            row[static_cast<size_t>(x * 3)] = GetBValue(c);
            row[static_cast<size_t>(x * 3 + 1)] = GetGValue(c);
            row[static_cast<size_t>(x * 3 + 2)] = GetRValue(c);
        }
        out.write(reinterpret_cast<const char*>(row.data()), stride);
    }
}

class ToolBarLook : public ToolBarFixture
{
};

} // namespace

TEST_F(ToolBarLook, ButtonsSeparatorAndChevronShowInEveryClassicTheme)
{
    AddCommand(0x8501, "Neu");
    AddCommand(0x8502, "\xD6" "ffnen");
    AddCommand(0x8503, "Speichern");
    AddCommand(0x8504, "Messen");
    const UINT ids[] = {0x8501, 0x8502, 0, 0x8503, 0x8504};
    ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 5));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 0x8505, "Start");
    ASSERT_TRUE(m_bar.SetButtonMenu(4, menu.Detach(), false, true, false));
    m_bar.GetButton(4)->SetSeparatedDropDown(true);
    DockTop();
    ::ShowWindow(m_frame.GetSafeHwnd(), SW_SHOWNA);
    m_frame.LayoutNow();
    m_bar.DoRecalcLayout();

    struct Case { CRuntimeClass* pTheme; const char* strName; };
    const Case cases[] = {
        {RUNTIME_CLASS(CExtPaintManager), "classic"},
        {RUNTIME_CLASS(CExtPaintManagerXP), "xp"},
        {RUNTIME_CLASS(CExtPaintManagerOffice2003), "office2003"},
    };
    CRuntimeClass* pOld = g_PaintManagerHolder->GetRuntimeClass();
    for (const Case& c : cases) {
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(c.pTheme));
        m_bar.DoRecalcLayout();
        m_bar.SetButtonStyle(1, TBBS_CHECKBOX | TBBS_CHECKED);
        m_bar.GetButton(3)->SetHover(true);
        m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        int cx = 0, cy = 0;
        const std::vector<COLORREF> px = ScreenPixels(m_bar.GetSafeHwnd(), cx, cy);
        ASSERT_FALSE(px.empty());
        SaveBmp(px, cx, cy, std::string("toolkit_toolbar_") + c.strName + ".bmp");

        auto ColoursIn = [&](const CRect& rc) {
            std::set<COLORREF> s;
            for (int y = std::max(0, int(rc.top)); y < std::min(cy, int(rc.bottom)); ++y)
                for (int x = std::max(0, int(rc.left)); x < std::min(cx, int(rc.right)); ++x)
                    s.insert(px[static_cast<size_t>(y * cx + x)]);
            return s;
        };
        // Each text button shows its caption: more than the face colours in its middle.
        for (int i : {0, 3}) {
            CRect rc = m_bar.GetButtonRect(i);
            rc.DeflateRect(4, 4);
            EXPECT_GE(ColoursIn(rc).size(), 2u) << c.strName << " button " << i;
        }
        // The hovered and the checked button differ from the plain one at their edges.
        const CRect rcPlain = m_bar.GetButtonRect(0);
        const CRect rcHover = m_bar.GetButtonRect(3);
        const COLORREF clrPlainEdge = px[static_cast<size_t>(rcPlain.top * cx + rcPlain.left + 2)];
        const COLORREF clrHoverEdge = px[static_cast<size_t>(rcHover.top * cx + rcHover.left + 2)];
        EXPECT_NE(clrPlainEdge, clrHoverEdge) << c.strName;
        // The split button's arrow sits in its drop-down part at the right end.
        const CRect rcArrow = m_bar.GetButton(4)->RectDropDown();
        EXPECT_EQ(m_bar.GetButtonRect(4).right, rcArrow.right);
        EXPECT_GE(ColoursIn(rcArrow).size(), 2u) << c.strName;
        // The separator draws a line across the bar.
        const CRect rcSep = m_bar.GetButtonRect(2);
        EXPECT_GE(ColoursIn(CRect(rcSep.left, rcSep.top + 4, rcSep.right, rcSep.bottom - 4)).size(), 2u)
            << c.strName;
        m_bar.GetButton(3)->SetHover(false);
    }
    g_PaintManagerHolder.InstallPaintManagerClass(pOld);
}
