// Saved layouts made by hand that no frame writes: a circle number far beyond the frame's
// dock bars, a dock bar's list naming one bar twice or holding a place holder without an
// id, and counts that only the whole stream's length could hold. Each is refused before
// anything changes; the dock bar's own reading of such a list keeps one entry per bar and
// no row break after another.
#include "BarStateLayoutFrame.h"

#include <framework/file.h>

#include <functional>
#include <vector>

namespace {

const UINT kTopLayoutInput = AFX_IDW_DOCKBAR_TOP;

// Loads a stream; with bThrow the reader's exception comes out and its cause is returned
// through pnCause (-1: none thrown).
bool LoadBytesLayoutInput(CFrameWnd& frame, const std::vector<BYTE>& bytes, int* pnCause = nullptr)
{
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    if (pnCause == nullptr)
        return CExtControlBar::SerializeBarState(ar, &frame);
    *pnCause = -1;
    try {
        return CExtControlBar::SerializeBarState(ar, &frame, nullptr, true, true, true);
    } catch (CArchiveException* e) {
        *pnCause = e->m_cause;
        e->Delete();
    } catch (CException* e) {
        *pnCause = 1000;
        e->Delete();
    }
    return false;
}

BOOL CALLBACK CountChild(HWND, LPARAM lParam)
{
    ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND hWnd, LPARAM lParam)
{
    ++*reinterpret_cast<int*>(lParam);
    ::EnumChildWindows(hWnd, CountChild, lParam);
    return TRUE;
}

// Windows of this thread: top-level ones and all their children.
int CountThreadWindows()
{
    int n = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), CountTopLevel, reinterpret_cast<LPARAM>(&n));
    return n;
}

CControlBarInfo* FindInfo(CExtControlBar::InternalDockStateSite& site, UINT nID)
{
    for (int i = 0; i < site.m_pDockState->m_arrBarInfo.GetSize(); ++i) {
        CControlBarInfo* p = static_cast<CControlBarInfo*>(site.m_pDockState->m_arrBarInfo[i]);
        if (p->m_nBarID == nID)
            return p;
    }
    return nullptr;
}

class LayoutInput : public ::testing::Test
{
protected:
    BarStateLayoutFrame m_layout;
    void SetUp() override
    {
        ASSERT_TRUE(m_layout.Create());
        ASSERT_TRUE(m_layout.Arrange());
    }
};

} // namespace

TEST_F(LayoutInput, CircleNumbersBeyondWhatTheFrameCanFillAreRefusedBeforeAnyWindowIsMade)
{
    // The row container D|E sits on circle 1 of the right side: its record is the one
    // docked by circle number. The frame has six resizable bars (A to F), so six circles
    // are the most it can fill.
    const std::vector<BYTE> before = SaveBarStateBytes(m_layout.frame);
    ASSERT_FALSE(before.empty());
    const struct { DWORD nCircle; bool bLoads; } cases[] = {
        {0xFFFFFFFFu, false}, {0x7FFFFFFFu, false}, {1000u, false}, {7u, false}, {6u, true}, {1u, true},
    };
    for (const auto& c : cases) {
        bool bChanged = false;
        const std::vector<BYTE> bytes = WriteChangedSiteBytes(m_layout.frame, [&](CExtControlBar::InternalDockStateSite& site) {
            for (auto& pRecord : site.m_arrBarStates)
                if (pRecord->m_nCircleNo == 1) {
                    pRecord->m_nCircleNo = c.nCircle;
                    bChanged = true;
                }
        });
        ASSERT_TRUE(bChanged) << "the arranged layout has a record on circle 1";
        const int nWindows = CountThreadWindows();
        const std::vector<BYTE> now = SaveBarStateBytes(m_layout.frame);
        EXPECT_EQ(c.bLoads, LoadBytesLayoutInput(m_layout.frame, bytes)) << c.nCircle;
        if (!c.bLoads) {
            // Nothing made (an empty circle left by an earlier load may go with the layout).
            EXPECT_LE(CountThreadWindows(), nWindows) << c.nCircle;
            EXPECT_EQ(now, SaveBarStateBytes(m_layout.frame)) << c.nCircle;
        }
        ASSERT_TRUE(LoadBytesLayoutInput(m_layout.frame, before));
    }
    // Asked for directly, a circle beyond them is not made either; one within them is.
    const int nWindows = CountThreadWindows();
    EXPECT_EQ(nullptr, CExtDockBar::FindCircleDockBar(&m_layout.frame, 7, AFX_IDW_DOCKBAR_LEFT, true));
    EXPECT_EQ(nullptr, CExtDockBar::FindCircleDockBar(&m_layout.frame, 0xFFFFFFFFu, AFX_IDW_DOCKBAR_LEFT, true));
    EXPECT_EQ(nWindows, CountThreadWindows());
    CExtDockBar* pSix = CExtDockBar::FindCircleDockBar(&m_layout.frame, 6, AFX_IDW_DOCKBAR_LEFT, true);
    ASSERT_NE(nullptr, pSix);
    EXPECT_EQ(6u, pSix->GetCircleNo());
}

TEST_F(LayoutInput, ADockBarListNamingABarTwiceOrAnEmptyPlaceHolderIsRefused)
{
    const std::vector<BYTE> before = SaveBarStateBytes(m_layout.frame);
    const DWORD nT1 = 0x7510, nT2 = 0x7511;
    const struct { const char* name; std::vector<DWORD> ids; } cases[] = {
        {"a bar twice", {nT1, nT2, nT1, 0}},
        {"a bar twice in two rows", {nT1, 0, nT2, 0, nT2, 0}},
        {"an empty place holder", {nT1, 0x10000, nT2, 0}},
        {"two empty place holders", {nT1, 0x10000, 0x10000, nT2, 0}},
    };
    for (const auto& c : cases) {
        const std::vector<BYTE> bytes = WriteChangedSiteBytes(m_layout.frame, [&](CExtControlBar::InternalDockStateSite& site) {
            CControlBarInfo* pInfo = FindInfo(site, kTopLayoutInput);
            ASSERT_NE(nullptr, pInfo);
            pInfo->m_arrBarID.RemoveAll();
            for (DWORD id : c.ids)
                pInfo->m_arrBarID.Add(reinterpret_cast<void*>(static_cast<DWORD_PTR>(id)));
        });
        EXPECT_FALSE(LoadBytesLayoutInput(m_layout.frame, bytes)) << c.name;
        EXPECT_EQ(before, SaveBarStateBytes(m_layout.frame)) << c.name;
    }
    // The same list in order loads.
    const std::vector<BYTE> good = WriteChangedSiteBytes(m_layout.frame, [&](CExtControlBar::InternalDockStateSite& site) {
        CControlBarInfo* pInfo = FindInfo(site, kTopLayoutInput);
        ASSERT_NE(nullptr, pInfo);
        pInfo->m_arrBarID.RemoveAll();
        for (DWORD id : {nT2, DWORD(0), nT1, DWORD(0)})
            pInfo->m_arrBarID.Add(reinterpret_cast<void*>(static_cast<DWORD_PTR>(id)));
    });
    EXPECT_TRUE(LoadBytesLayoutInput(m_layout.frame, good));
    EXPECT_EQ("[0, T2, 0, T1, 0]", DumpBarArray(m_layout.frame.DockBar(kTopLayoutInput)));
}

TEST_F(LayoutInput, TheDockBarDocksEveryBarOnceAndNeverTwoRowBreaksInARow)
{
    // The dock bar's own reading of a list, as a framework caller hands it over.
    const DWORD nT1 = 0x7510, nT2 = 0x7511;
    const struct { std::vector<DWORD> ids; const char* expected; } cases[] = {
        {{nT1, nT2, nT1, 0}, "[0, T1, T2, 0]"},
        {{nT1, 0, nT1, 0, nT2, 0}, "[0, T1, 0, T2, 0]"},
        {{nT1, 0x10000, 0x10000, nT2, 0}, "[0, T1, 0, T2, 0]"},
        {{nT1, 0, 0x10000, 0, nT2, 0}, "[0, T1, 0, T2, 0]"},
        {{0x10000, nT1, 0x10000 | 0x7599, 0x10000 | 0x7599, nT2, 0}, "[0, T1, #30105, T2, 0]"},
    };
    CDockBar* pTop = m_layout.frame.DockBar(kTopLayoutInput);
    ASSERT_NE(nullptr, pTop);
    for (const auto& c : cases) {
        CControlBarInfo info;
        info.m_nBarID = kTopLayoutInput;
        info.m_bDockBar = TRUE;
        info.m_bVisible = TRUE;
        for (DWORD id : c.ids)
            info.m_arrBarID.Add(reinterpret_cast<void*>(static_cast<DWORD_PTR>(id)));
        pTop->SetBarInfo(&info, &m_layout.frame);
        std::string dump = DumpBarArray(pTop);
        EXPECT_EQ(c.expected, dump);
        // Every bar's dock bar is this one, its window a child of it.
        EXPECT_EQ(pTop, m_layout.t1.m_pDockBar);
        EXPECT_EQ(pTop->GetSafeHwnd(), ::GetParent(m_layout.t1.GetSafeHwnd()));
    }
}

TEST_F(LayoutInput, CountsAreBoundedByTheBytesStillUnread)
{
    // The stream ends right after the count of records, which claims as many records as
    // the whole stream could hold: refused by the count, not by running out of bytes.
    const std::vector<BYTE> full = SaveBarStateBytes(m_layout.frame);
    std::vector<BYTE> outer;
    size_t nCountOffset = 0;
    const std::vector<BYTE> bytes = WriteChangedSiteBytes(m_layout.frame, [&](CExtControlBar::InternalDockStateSite& site) {
        site.m_arrBarStates.clear();
        site.m_arrAutoHiddenIDs.clear();
    });
    // Without records the stream ends with the record count (0) and the id count (0).
    ASSERT_GE(bytes.size(), 8u);
    nCountOffset = bytes.size() - 8;
    std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(nCountOffset));
    const DWORD nClaim = static_cast<DWORD>(cut.size() / 136);
    ASSERT_GE(nClaim, 1u);
    for (int i = 0; i < 4; ++i)
        cut.push_back(static_cast<BYTE>(nClaim >> (8 * i)));
    int nCause = 0;
    EXPECT_FALSE(LoadBytesLayoutInput(m_layout.frame, cut, &nCause));
    EXPECT_EQ(CArchiveException::genericException, nCause);
    EXPECT_EQ(full, SaveBarStateBytes(m_layout.frame));

    // The same for the framework's bar infos: a count of infos that the bytes left cannot
    // hold. The dock-state part begins after the placement text; its count is a WORD after
    // the version and the screen size.
    const std::vector<BYTE> whole = SaveBarStateBytes(m_layout.frame);
    const size_t kPlacementOffset = 4 + 16 + 1 + 39 + 4 + 4 + 16;
    const size_t nInfosOffset = kPlacementOffset + 1 + whole[kPlacementOffset] + 12;
    std::vector<BYTE> shortInfos(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(nInfosOffset + 2));
    ASSERT_EQ(2u, DWORD(whole[kPlacementOffset + 1 + whole[kPlacementOffset]])) << "dock state version 2";
    shortInfos[nInfosOffset] = 200;
    shortInfos[nInfosOffset + 1] = 0;
    // Twenty well-formed infos follow (a tool bar's, docked, without a list), not 200.
    for (int n = 0; n < 20; ++n) {
        const DWORD info[8] = {0x7510, 1, 0, 1, 0, 0, 0, 0};
        const BYTE* p = reinterpret_cast<const BYTE*>(info);
        shortInfos.insert(shortInfos.end(), p, p + sizeof(info));
        shortInfos.push_back(0);
        shortInfos.push_back(0);
    }
    EXPECT_FALSE(LoadBytesLayoutInput(m_layout.frame, shortInfos, &nCause));
    EXPECT_EQ(CArchiveException::badIndex, nCause);
    EXPECT_EQ(full, SaveBarStateBytes(m_layout.frame));
}
