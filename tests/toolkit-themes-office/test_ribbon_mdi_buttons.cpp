// The caption buttons of a maximised MDI child on a bar, under Office 2010 White: on a ribbon
// bar joined to a skinned frame, minimize, restore and close show the family's own glyphs on a
// ribbon-button face; every other button, and every button of other bars, is an ordinary push
// button. Real frames and bars; the buttons are painted into a bitmap and on screen.
#include <gtest/gtest.h>

#include "CExtBarMdiRightButton.h"
#include "CExtMenuControlBar.h"
#include "CExtRibbonBar.h"
#include "ExtPaintManagerOffice.h"
#include "OfficeRealFrameTest.h"
#include "RibbonTestFrames.h"
#include "PaintTestSupport.h"


#include <memory>
#include <string>
#include <vector>

namespace {

// The family's look, with its push buttons and ribbon-button faces counted by the button
// they paint for.
class CRecordingOffice2010 : public CExtPaintManagerOffice2010_R1
{
public:
    void PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data) override
    {
        if (data.m_pHelperSrc != nullptr && data.m_pHelperSrc == m_pWatched)
            m_arrPushCommands.push_back(data.m_nSysCommandId);
        CExtPaintManagerOffice2010_R1::PaintPushButton(dc, data);
    }
    void PaintRibbonButton(CDC& dc, PAINTPUSHBUTTONDATA& data) override
    {
        if (data.m_pHelperSrc != nullptr && data.m_pHelperSrc == m_pWatched) {
            m_arrFaceCommands.push_back(data.m_nSysCommandId);
            m_arrFaceRects.push_back(data.m_rcClient);
            m_nFacesWithIcon += data.m_pIcon != nullptr ? 1 : 0;
        }
        CExtPaintManagerOffice2010_R1::PaintRibbonButton(dc, data);
    }
    void Reset()
    {
        m_arrPushCommands.clear();
        m_arrFaceCommands.clear();
        m_arrFaceRects.clear();
        m_nFacesWithIcon = 0;
    }
    CObject* m_pWatched = nullptr;
    std::vector<UINT> m_arrPushCommands, m_arrFaceCommands;
    std::vector<RECT> m_arrFaceRects;
    int m_nFacesWithIcon = 0;
};

enum class BarKind { Ribbon, MenuBar };

// The glyph colour of the MDI child buttons' artwork.
const COLORREF kGlyph = RGB(70, 76, 86);
const COLORREF kBack = RGB(0, 255, 0);
// The command a menu bar gives its MDI buttons (any id but 0, which makes a separator).
const UINT kMdiCmd = 0x8765;

std::string Commands(const std::vector<UINT>& arr)
{
    std::string s;
    for (UINT n : arr) {
        switch (n) {
        case SC_MINIMIZE: s += "min "; break;
        case SC_RESTORE: s += "restore "; break;
        case SC_MAXIMIZE: s += "max "; break;
        case SC_CLOSE: s += "close "; break;
        case SC_CONTEXTHELP: s += "help "; break;
        default: s += std::to_string(n) + " "; break;
        }
    }
    return s;
}

class RibbonMdiButtonsTest : public OfficeRealFrameTest
{
protected:
    void SetUp() override
    {
        OfficeRealFrameTest::SetUp();
        m_pPM = InstallTestPaintManager<CRecordingOffice2010>();
        ASSERT_NE(m_pPM, nullptr);
    }
    void TearDown() override
    {
        for (HWND h : m_arrChildren)
            ::DestroyWindow(h);
        OfficeRealFrameTest::TearDown();
    }
    // A hidden window that stands for the maximised child: it has a system menu with an
    // enabled close item, minimize and maximize boxes and, when asked, context help.
    HWND MakeChild(bool bHelp)
    {
        HWND h = ::CreateWindowExA(bHelp ? WS_EX_CONTEXTHELP : 0, NcTestWindowClass(), "Kind",
                                   WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                   nullptr, nullptr);
        m_arrChildren.push_back(h);
        return h;
    }
    CRecordingOffice2010* m_pPM = nullptr;
    std::vector<HWND> m_arrChildren;
};

} // namespace

TEST_F(RibbonMdiButtonsTest, TheLoaderFillsTheThreeGlyphIcons)
{
    for (CExtCmdIcon* p : { &m_pPM->m_iconMdiMinimize, &m_pPM->m_iconMdiMaximize,
                            &m_pPM->m_iconMdiClose }) {
        ASSERT_FALSE(p->IsEmpty());
        EXPECT_EQ(13, p->m_bmpNormal.GetSize().cx);
        EXPECT_EQ(12, p->m_bmpNormal.GetSize().cy);
        EXPECT_EQ(32, p->m_bmpNormal.GetBitsPerPixel());
    }
}

TEST_F(RibbonMdiButtonsTest, OnlyARibbonJoinedToItsFrameShowsTheGlyphs)
{
    struct Case
    {
        const char* strName;
        BarKind eBar;
        bool bSkinnedFrame;
        bool bHelp;
        const char* strFaces;    // sub-buttons drawn with a ribbon face and a glyph
        const char* strPushed;   // sub-buttons drawn as plain push buttons
    };
    const Case kCases[] = {
        { "ribbon in a skinned frame", BarKind::Ribbon, true, false, "min restore close ", "" },
        { "ribbon in a skinned frame, child with help", BarKind::Ribbon, true, true,
          "min restore close ", "help " },
        { "ribbon in a plain frame", BarKind::Ribbon, false, false, "", "min restore close " },
        { "menu bar in a skinned frame", BarKind::MenuBar, true, false, "",
          "min restore close " },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.strName);
        std::unique_ptr<CFrameWnd> pFrame;
        if (c.bSkinnedFrame)
            pFrame = std::make_unique<CRibbonSkinnedFrame>();
        else
            pFrame = std::make_unique<CRibbonPlainFrame>();
        ASSERT_TRUE(pFrame->Create(nullptr, "Telv", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                   CRect(20, 20, 620, 320)));
        std::unique_ptr<CExtMenuControlBar> pBar;
        if (c.eBar == BarKind::Ribbon)
            pBar = std::make_unique<CExtRibbonBar>();
        else
            pBar = std::make_unique<CExtMenuControlBar>();
        ASSERT_TRUE(pBar->Create("Band", pFrame.get(), 0xE800, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        if (CExtRibbonBar* pRibbon = DYNAMIC_DOWNCAST(CExtRibbonBar, pBar.get()))
            EXPECT_EQ(c.bSkinnedFrame, pRibbon->GetNcFrameImpl() != nullptr);

        CExtBarMdiRightButton* pRight = new CExtBarMdiRightButton(pBar.get(), kMdiCmd, 0);
        ASSERT_TRUE(pBar->InsertButtonObject(-1, pRight, false));
        pRight->SetChildWnd(MakeChild(c.bHelp));
        CClientDC dcBar(pBar.get());
        const CSize size = pRight->CalculateLayout(dcBar, CSize(23, 22), true);
        ASSERT_GT(size.cx, 0);
        pRight->SetRect(CRect(CPoint(10, 4), size));
        CExtMenuControlBar::MdiButtonsLayout layout;
        ASSERT_TRUE(pRight->GetLayout(layout));

        m_pPM->m_pWatched = pRight;
        m_pPM->Reset();
        PixelCanvas canvas(300, 40, kBack);
        pRight->Paint(canvas.dc());
        EXPECT_EQ(c.strFaces, Commands(m_pPM->m_arrFaceCommands));
        EXPECT_EQ(c.strPushed, Commands(m_pPM->m_arrPushCommands));
        EXPECT_EQ(0, m_pPM->m_nFacesWithIcon) << "the face is painted without the glyph";

        // Each face covers its sub-button and one pixel around it; the glyph lies inside the
        // sub-button, one pixel in.
        const std::vector<const CRect*> arrSubs = { &layout.m_rcMinimize, &layout.m_rcRestore,
                                                    &layout.m_rcClose };
        const bool bGlyphs = c.strFaces[0] != '\0';
        for (size_t i = 0; i < arrSubs.size(); ++i) {
            SCOPED_TRACE(i);
            const CRect& rcSub = *arrSubs[i];
            ASSERT_FALSE(rcSub.IsRectEmpty());
            if (bGlyphs) {
                ASSERT_EQ(arrSubs.size(), m_pPM->m_arrFaceRects.size());
                const RECT& rcFace = m_pPM->m_arrFaceRects[i];
                EXPECT_EQ(rcSub.left - 1, rcFace.left);
                EXPECT_EQ(rcSub.top - 1, rcFace.top);
                EXPECT_EQ(rcSub.right + 1, rcFace.right);
                EXPECT_EQ(rcSub.bottom + 1, rcFace.bottom);
            }
            const RECT rcGlyph = canvas.BoundsOf(kGlyph, rcSub);
            EXPECT_EQ(bGlyphs, !::IsRectEmpty(&rcGlyph));
            if (bGlyphs) {
                EXPECT_GE(rcGlyph.left, rcSub.left + 1);
                EXPECT_GE(rcGlyph.top, rcSub.top + 1);
                EXPECT_LE(rcGlyph.right, rcSub.right - 1);
                EXPECT_LE(rcGlyph.bottom, rcSub.bottom - 1);
            }
        }
        // Nothing of a glyph outside the group.
        const RECT rcAll = { 0, 0, 300, 40 };
        const RECT rcGlyphs = canvas.BoundsOf(kGlyph, rcAll);
        if (!::IsRectEmpty(&rcGlyphs)) {
            EXPECT_GE(rcGlyphs.left, pRight->GetRect().left);
            EXPECT_LE(rcGlyphs.right, pRight->GetRect().right);
        }
        m_pPM->m_pWatched = nullptr;
        pBar->DestroyWindow();
        if (CExtRibbonBar* pRibbon = DYNAMIC_DOWNCAST(CExtRibbonBar, pBar.get()))
            EXPECT_EQ(nullptr, pRibbon->GetNcFrameImpl()) << "a destroyed bar joins no frame";
        pFrame->DestroyWindow();
    }
}

// On screen: the ribbon in a skinned frame paints the group through its own painting; the
// picture is kept in the build folder.
TEST_F(RibbonMdiButtonsTest, TheRibbonPaintsTheGlyphsOnScreen)
{
    CRibbonSkinnedFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Telv", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             CRect(20, 20, 420, 220)));
    CExtRibbonBar bar;
    ASSERT_TRUE(bar.Create("Band", &frame, 0xE800, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    CExtBarMdiRightButton* pRight = new CExtBarMdiRightButton(&bar, kMdiCmd, 0);
    ASSERT_TRUE(bar.InsertButtonObject(-1, pRight, false));
    pRight->SetChildWnd(MakeChild(false));
    frame.ShowWindow(SW_SHOWNA);
    frame.RecalcLayout();
    PumpPending();
    CClientDC dcBar(&bar);
    const CSize size = pRight->CalculateLayout(dcBar, CSize(23, 22), true);
    pRight->SetRect(CRect(CPoint(40, 2), size));
    pRight->Show(true);
    CRect rcBarClient;
    bar.GetClientRect(&rcBarClient);
    ASSERT_GE(rcBarClient.bottom, pRight->GetRect().bottom) << "the bar shows the group";
    CExtMenuControlBar::MdiButtonsLayout layout;
    ASSERT_TRUE(pRight->GetLayout(layout));
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PumpPending();
    const std::string strShot = SaveWindowShot(frame.GetSafeHwnd(), "ribbon_mdi_buttons");
    EXPECT_FALSE(strShot.empty());

    // The glyph colour inside each sub-button, read from the screen.
    for (const CRect* p : { &layout.m_rcMinimize, &layout.m_rcRestore, &layout.m_rcClose }) {
        int nGlyph = 0;
        for (int y = p->top; y < p->bottom; ++y)
            for (int x = p->left; x < p->right; ++x) {
                POINT pt = { x, y };
                bar.ClientToScreen(&pt);
                HDC hScreen = ::GetDC(nullptr);
                nGlyph += ::GetPixel(hScreen, pt.x, pt.y) == kGlyph ? 1 : 0;
                ::ReleaseDC(nullptr, hScreen);
            }
        EXPECT_GT(nGlyph, 3) << "sub-button at " << p->left;
    }
    frame.DestroyWindow();
}
