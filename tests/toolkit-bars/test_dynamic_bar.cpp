// Dynamic control bars: finding the frame's site, the docked, floating and hidden states
// through the state commands, refusals without a site or a document host, and the archived
// state.
#include "bars_harness.h"

#include "CExtDynamicBarSite.h"
#include "CExtDynamicControlBar.h"

#include <framework/archive.h>
#include <framework/file.h>

namespace {

class CFakeSite : public CExtDynamicBarSite
{
public:
    int m_nHostKind = 0;
    int GetDocumentHostKind() const override { return m_nHostKind; }
};

// A frame that offers a site to its dynamic bars.
class CSiteFrame : public CDockTestFrame
{
public:
    CFakeSite m_site;
    bool m_bOffer = true;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == CExtDynamicBarSite::g_nMsgFindDynamicBarSite && m_bOffer) {
            *reinterpret_cast<CExtDynamicBarSite**>(wParam) = &m_site;
            return 1;
        }
        return CDockTestFrame::WindowProc(nMsg, wParam, lParam);
    }
};

int StateOf(const CExtDynamicControlBar& bar, BYTE& nShown)
{
    return bar.GetDynamicState(&nShown);
}

} // namespace

TEST(DynamicBar, StateCommandsWithAFakeSite)
{
    CSiteFrame frame;
    ASSERT_TRUE(frame.CreateFrame());
    CExtDynamicControlBar bar;
    ASSERT_TRUE(frame.AddBar(bar, "Dynamisch", 0x7500));
    frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCKED, bar.GetDynamicState());
    EXPECT_EQ(0x06, bar.m_nDynOptions);
    EXPECT_EQ(&frame.m_site, bar.FindSite());

    struct Row { UINT nCmd; int nState; BYTE nShown; bool bVisible; };
    const Row rows[] = {
        {CExtDynamicControlBar::ID_HIDE, CExtDynamicControlBar::__EDBS_DOCKED, 0, false},
        {CExtDynamicControlBar::ID_DOCKABLE, CExtDynamicControlBar::__EDBS_DOCKED, 1, true},
        {CExtDynamicControlBar::ID_TABBED_DOCUMENT, CExtDynamicControlBar::__EDBS_DOCKED, 1, true},   // no host: refused
        {CExtDynamicControlBar::ID_MDI_DOCUMENT, CExtDynamicControlBar::__EDBS_DOCKED, 1, true},
    };
    for (const Row& r : rows) {
        ::SendMessageA(bar.GetSafeHwnd(), WM_COMMAND, r.nCmd, 0);
        BYTE nShown = 2;
        EXPECT_EQ(r.nState, StateOf(bar, nShown)) << r.nCmd;
        EXPECT_EQ(r.nShown, nShown) << r.nCmd;
        EXPECT_EQ(r.bVisible, HasVisibleStyle(bar.GetSafeHwnd())) << r.nCmd;
        EXPECT_FALSE(bar.IsFloating()) << r.nCmd;
    }
    // A document needs a content window and a host.
    frame.m_site.m_nHostKind = 1;
    EXPECT_FALSE(bar.SetDynamicState(CExtDynamicControlBar::__EDBS_DOCUMENT, true));
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCKED, bar.GetDynamicState());

    ::SendMessageA(bar.GetSafeHwnd(), WM_COMMAND, CExtDynamicControlBar::ID_FLOATING, 0);
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_FLOATING, bar.GetDynamicState());
    EXPECT_TRUE(bar.IsFloating());
    frame.DestroyWindow();
}

TEST(DynamicBar, WithoutASiteNothingChanges)
{
    CSiteFrame frame;
    frame.m_bOffer = false;
    ASSERT_TRUE(frame.CreateFrame());
    CExtDynamicControlBar bar;
    ASSERT_TRUE(frame.AddBar(bar, "Dynamisch", 0x7501));
    frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_EQ(nullptr, bar.FindSite());
    EXPECT_FALSE(bar.SetDynamicState(CExtDynamicControlBar::__EDBS_FLOATING, true));
    ::SendMessageA(bar.GetSafeHwnd(), WM_COMMAND, CExtDynamicControlBar::ID_HIDE, 0);
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCKED, bar.GetDynamicState());
    EXPECT_TRUE(HasVisibleStyle(bar.GetSafeHwnd()));
    EXPECT_FALSE(bar.IsFloating());
    frame.DestroyWindow();
}

TEST(DynamicBar, ArchivedStateLoadsHidden)
{
    CSiteFrame frame;
    ASSERT_TRUE(frame.CreateFrame());
    CExtDynamicControlBar stored, loaded;
    ASSERT_TRUE(frame.AddBar(stored, "Gespeichert", 0x7502));
    ASSERT_TRUE(frame.AddBar(loaded, "Geladen", 0x7503));
    frame.DockControlBar(&stored, AFX_IDW_DOCKBAR_LEFT);
    frame.DockControlBar(&loaded, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(stored.SetDynamicState(CExtDynamicControlBar::__EDBS_DOCKED, false));
    stored.m_nDocumentMenuId = 77;
    stored.m_bDocumentAccelerators = TRUE;

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        stored.SerializeDynamicProps(ar);
    }
    EXPECT_EQ(16u, file.GetLength());
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        loaded.SerializeDynamicProps(ar);
    }
    BYTE nShown = 2;
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCKED, StateOf(loaded, nShown));
    EXPECT_EQ(0, nShown);
    EXPECT_EQ(77u, loaded.m_nDocumentMenuId);
    EXPECT_TRUE(loaded.m_bDocumentAccelerators);
    EXPECT_FALSE(loaded.IsVisible());   // hidden at the next layout
    frame.DestroyWindow();
}
