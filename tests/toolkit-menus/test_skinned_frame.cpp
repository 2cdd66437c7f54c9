// A menu in a skinned look on the screen: the corner pixels its frame leaves out (three grey
// ones at the bottom right of a resizable menu) and the size-grip band the look measures and
// paints from its resize-bar pictures, or with the size gripper alone where it has none.
// Every picture is one flat colour the test chooses, so each pixel names its source.
#include "menutest_util.h"

#include <ExtPaintManagerOffice.h>

using namespace menutest;

namespace {

const COLORREF kSkinnedBorder = RGB(10, 20, 30);
const COLORREF kSkinnedBar[2] = { RGB(200, 40, 40), RGB(40, 200, 40) };
const COLORREF kSkinnedGlyph[2] = { RGB(250, 250, 0), RGB(0, 250, 250) };
const COLORREF kSkinnedGripper = RGB(250, 0, 250);

void SkinnedFlat(CExtBitmap& bmp, COLORREF clr, int cx, int cy)
{
    bmp.Empty();
    ASSERT_TRUE(bmp.CreateFilled(clr, SIZE{cx, cy}));
    bmp.SetPremultipliedFlag(true);
}

// Luna Blue with flat pictures: the border, the one-direction bar (14 high) with its 8 x 9
// glyph, the both-directions bar (12 high) with its 6 x 5 glyph, the 11 x 11 size gripper.
class SkinnedMenuLook : public CExtPaintManagerOffice2007_R2_LunaBlue
{
public:
    void UseFlatPictures(bool bWithBars)
    {
        SkinnedFlat(m_bmpMenuBorder, kSkinnedBorder, 12, 12);
        m_rcMenuBorderMargins = {3, 3, 3, 3};
        for (int i = 0; i < 2; ++i) {
            m_arrBmpMenuResizeBars[i].Empty();
            m_arrBmpMenuResizeGlyphs[i].Empty();
            m_arrMenuResizeBarMargins[i] = {0, 0, 0, 0};
        }
        if (bWithBars) {
            SkinnedFlat(m_arrBmpMenuResizeBars[0], kSkinnedBar[0], 20, 14);
            SkinnedFlat(m_arrBmpMenuResizeBars[1], kSkinnedBar[1], 20, 12);
            SkinnedFlat(m_arrBmpMenuResizeGlyphs[0], kSkinnedGlyph[0], 8, 9);
            SkinnedFlat(m_arrBmpMenuResizeGlyphs[1], kSkinnedGlyph[1], 6, 5);
        }
        SkinnedFlat(m_bmpSizeGripper, kSkinnedGripper, 11, 11);
    }
};

class SkinnedMenuFrame : public FrameMenuTest<ReceiverFrame>
{
protected:
    struct Shot
    {
        RECT rcContent;
        int cx, cy;
        std::vector<COLORREF> px;
        COLORREF At(int x, int y) const { return px[static_cast<size_t>(y) * cx + x]; }
    };
    // The menu painted anew and read from the screen.
    static Shot Take(CExtPopupMenuWnd* p, const char* strFile)
    {
        const HWND h = p->GetSafeHwnd();
        ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        Shot s;
        RECT rc;
        ::GetClientRect(h, &rc);
        s.cx = rc.right;
        s.cy = rc.bottom;
        s.rcContent = p->GetContentRectRef();
        s.px = telvtest::CaptureScreenPixels(h, rc);
        telvtest::WriteBmpFile(s.px, s.cx, s.cy, telvtest::BesideTestProgram(strFile));
        return s;
    }
};

} // namespace

// The frame leaves its top-left, bottom-left and top-right pixels out; a resizable menu's
// three bottom-right pixels are grey RGB(164,164,164), a fixed one's bottom-right pixel is
// frame. The band: the bar picture across it with its glyph at the bottom right (one
// direction) or in its middle (heights only), or the size gripper alone at the band's right
// end without bar pictures; its height and the grip's width come from those pictures.
TEST_F(SkinnedMenuFrame, CornersAndTheSizeGripBandFromTheSkin)
{
    LookScope<SkinnedMenuLook> look;
    struct Case
    {
        const char* strWhat;
        const char* strFile;
        DWORD dwFlags;
        bool bWithBars;
        int nBandHeight;      // 0: not resizable
        COLORREF clrBand;     // in the band's left part
        COLORREF clrGlyph;    // where the glyph or gripper lies
        bool bGlyphCentred;
        SIZE sizeGlyph;
    };
    const COLORREF kNone = COLORREF(-1);
    const Case cases[] = {
        {"fixed", "toolkit_menus_skinned_fixed.bmp", 0, true, 0, kNone, kNone, false, {0, 0}},
        {"one direction", "toolkit_menus_skinned_resizable.bmp", 0x4000000, true, 14, kSkinnedBar[0],
         kSkinnedGlyph[0], false, {8, 9}},
        {"heights only", "toolkit_menus_skinned_heights.bmp", 0x4000000 | 0x8000000, true, 12, kSkinnedBar[1],
         kSkinnedGlyph[1], true, {6, 5}},
        {"no bar pictures", "toolkit_menus_skinned_gripper.bmp", 0x4000000, false, 11, kNone, kSkinnedGripper,
         false, {11, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        look.m_pLook->UseFlatPictures(c.bWithBars);
        SiteScope scope;
        CExtPopupMenuWnd* pMenu = OpenFourItemMenu(Frame(), c.dwFlags);
        const Shot s = Take(pMenu, c.strFile);
        const RECT& A = s.rcContent;
        ASSERT_GT(A.right - A.left, 20);
        // The frame: its picture along the edges. The corners are left out of what the menu
        // paints: painted into a surface of a marker colour, with and without its back buffer,
        // they keep the marker.
        EXPECT_EQ(kSkinnedBorder, s.At(A.left + 1, A.top));
        EXPECT_EQ(kSkinnedBorder, s.At(A.left, A.top + 1));
        const COLORREF kMarker = RGB(1, 254, 3);
        for (bool bBackBuffer : {true, false}) {
            SCOPED_TRACE(bBackBuffer ? "back buffer" : "directly");
            HDC hScreen = ::GetDC(nullptr);
            HDC hMem = ::CreateCompatibleDC(hScreen);
            HBITMAP hbm = ::CreateCompatibleBitmap(hScreen, s.cx, s.cy);
            ::ReleaseDC(nullptr, hScreen);
            HGDIOBJ hOld = ::SelectObject(hMem, hbm);
            const RECT rcAll = {0, 0, s.cx, s.cy};
            HBRUSH hBrush = ::CreateSolidBrush(kMarker);
            ::FillRect(hMem, &rcAll, hBrush);
            ::DeleteObject(hBrush);
            pMenu->PaintContent(*CDC::FromHandle(hMem), bBackBuffer);
            EXPECT_EQ(kMarker, ::GetPixel(hMem, A.left, A.top));
            EXPECT_EQ(kMarker, ::GetPixel(hMem, A.right - 1, A.top));
            EXPECT_EQ(kMarker, ::GetPixel(hMem, A.left, A.bottom - 1));
            EXPECT_EQ(kSkinnedBorder, ::GetPixel(hMem, A.left + 1, A.top));
            const COLORREF clrCorner = ::GetPixel(hMem, A.right - 1, A.bottom - 1);
            EXPECT_EQ(c.nBandHeight == 0 ? kSkinnedBorder : RGB(164, 164, 164), clrCorner);
            ::SelectObject(hMem, hOld);
            ::DeleteObject(hbm);
            ::DeleteDC(hMem);
        }
        const COLORREF clrGrey = RGB(164, 164, 164);
        if (c.nBandHeight == 0) {
            EXPECT_EQ(kSkinnedBorder, s.At(A.right - 1, A.bottom - 1));
            RECT rcBand;
            EXPECT_FALSE(pMenu->GetSizeGripBand(rcBand));
            CExtPopupMenuSite::CloseActiveMenu();
            Pump();
            continue;
        }
        EXPECT_EQ(clrGrey, s.At(A.right - 1, A.bottom - 1));
        EXPECT_EQ(clrGrey, s.At(A.right - 2, A.bottom - 1));
        EXPECT_EQ(clrGrey, s.At(A.right - 1, A.bottom - 2));
        EXPECT_EQ(kSkinnedBorder, s.At(A.right - 3, A.bottom - 1));
        // The band inside the one-pixel frame, as high as the look measures it.
        RECT rcBand;
        ASSERT_TRUE(pMenu->GetSizeGripBand(rcBand));
        EXPECT_EQ(c.nBandHeight, rcBand.bottom - rcBand.top);
        EXPECT_EQ(A.bottom - 1, rcBand.bottom);
        if (c.clrBand != kNone)
            EXPECT_EQ(c.clrBand, s.At(rcBand.left + 2, rcBand.top + 1));
        else
            EXPECT_NE(kSkinnedGripper, s.At(rcBand.left + 2, rcBand.bottom - 2));
        RECT rcGlyph;
        if (c.bGlyphCentred) {
            rcGlyph.left = rcBand.left + (rcBand.right - rcBand.left - c.sizeGlyph.cx) / 2;
            rcGlyph.top = rcBand.top + (rcBand.bottom - rcBand.top - c.sizeGlyph.cy) / 2;
        } else {
            rcGlyph.left = rcBand.right - c.sizeGlyph.cx;
            rcGlyph.top = rcBand.bottom - c.sizeGlyph.cy;
        }
        rcGlyph.right = rcGlyph.left + c.sizeGlyph.cx;
        rcGlyph.bottom = rcGlyph.top + c.sizeGlyph.cy;
        EXPECT_EQ(c.clrGlyph, s.At(rcGlyph.left, rcGlyph.top));
        EXPECT_EQ(c.clrGlyph, s.At(rcGlyph.right - 1, rcGlyph.bottom - 1));
        EXPECT_NE(c.clrGlyph, s.At(rcGlyph.left - 1, rcGlyph.bottom - 1));
        // The grip at the band's right end is as wide as the glyph (the whole band sizes the
        // heights).
        const int y = (rcBand.top + rcBand.bottom) / 2;
        POINT ptRight = {rcBand.right - 2, y}, ptLeft = {rcBand.left + 2, y};
        ::ClientToScreen(pMenu->GetSafeHwnd(), &ptRight);
        ::ClientToScreen(pMenu->GetSafeHwnd(), &ptLeft);
        const bool bHeights = (c.dwFlags & 0x8000000) != 0;
        EXPECT_EQ(bHeights ? HTBOTTOM : HTBOTTOMRIGHT,
                  ::SendMessageA(pMenu->GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(ptRight.x, ptRight.y)));
        EXPECT_EQ(bHeights ? HTBOTTOM : HTCLIENT,
                  ::SendMessageA(pMenu->GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(ptLeft.x, ptLeft.y)));
        if (!bHeights) {
            POINT ptEdge = {rcBand.right - c.sizeGlyph.cx - 2, y};
            ::ClientToScreen(pMenu->GetSafeHwnd(), &ptEdge);
            EXPECT_EQ(HTCLIENT, ::SendMessageA(pMenu->GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(ptEdge.x, ptEdge.y)));
        }
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
    }
}
