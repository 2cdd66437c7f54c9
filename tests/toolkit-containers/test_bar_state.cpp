// Saving and restoring the docking layout: the stream's fixed start, a round trip of a
// frame with a tabbed container, a row container, a floating bar and two tool bars in one
// row into a freshly made frame, refused modes, formats and placements, bounded counts
// and nesting that leave the layout untouched, a missing auto-hidden bar skipped, a refused
// nested call, and the registry.
#include "BarStateLayoutFrame.h"

#include "CExtMiniDockFrameWnd.h"
#include "ExtCmdManager.h"

#include <framework/file.h>

#include <functional>
#include <vector>

namespace {

const UINT kTopBarState = AFX_IDW_DOCKBAR_TOP;
const UINT kRightBarState = AFX_IDW_DOCKBAR_RIGHT;

// Everything the round trip must bring back, as one text.
std::string DumpLayout(CDockTestFrame& frame, CExtControlBar& floating)
{
    std::string s;
    const UINT kSides[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};
    for (UINT nSide : kSides)
        for (UINT nCircle = 0; nCircle < 3; ++nCircle)
            if (CExtDockBar* pDock = frame.ExtDockBar(nSide, nCircle))
                if (!pDock->IsEmptyBarArray())
                    s += std::to_string(nSide) + "/" + std::to_string(nCircle) + " " + DumpDeep(pDock) + "; ";
    for (POSITION pos = frame.m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        CControlBar* pBar = static_cast<CControlBar*>(frame.m_listControlBars.GetNext(pos));
        if (CExtDynTabControlBar* pTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pBar))
            s += "tabs " + DumpTabs(pTabs) + "; ";
    }
    CRect rcFloat;
    if (CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, floating.GetParentFrame())) {
        ::GetWindowRect(pMini->GetSafeHwnd(), &rcFloat);
        s += "float " + std::to_string(rcFloat.left) + "," + std::to_string(rcFloat.top) + " "
            + std::to_string(rcFloat.Width()) + "x" + std::to_string(rcFloat.Height())
            + (::IsWindowVisible(pMini->GetSafeHwnd()) || HasVisibleStyle(pMini->GetSafeHwnd()) ? " shown" : " hidden");
    } else {
        s += "not floating";
    }
    // The auto-hidden bars by strip.
    CExtDynAutoHideArea* arr[4] = {};
    CExtDynAutoHideArea::GetFrameAutoHideAreas(frame.GetSafeHwnd(), &arr[0], &arr[1], &arr[2], &arr[3]);
    for (CExtDynAutoHideArea* pArea : arr) {
        if (pArea == nullptr || pArea->GetItemCount() == 0)
            continue;
        s += "; strip " + std::to_string(::GetDlgCtrlID(pArea->GetSafeHwnd())) + ":";
        for (int i = 0; i < pArea->GetItemCount(); ++i) {
            char text[64] = "?";
            CExtControlBar* pBar = reinterpret_cast<CExtControlBar*>(pArea->GetItemLParam(i));
            ::GetWindowTextA(pBar->GetSafeHwnd(), text, sizeof(text));
            s += std::string(" ") + text + (pBar->AutoHideModeGet() ? "" : "(not auto-hidden)");
        }
    }
    return s;
}

// Every bar's screen rectangle, visibility and kept sizes (docked along a row, docked down a
// column, floating), by name, and the containers the frame holds.
std::string DumpRectangles(BarStateLayoutFrame& lf)
{
    std::string s;
    auto size = [](const CSize& sz) { return std::to_string(sz.cx) + "x" + std::to_string(sz.cy); };
    CExtControlBar* bars[] = {&lf.a, &lf.b, &lf.c, &lf.d, &lf.e, &lf.f, &lf.g, &lf.t1, &lf.t2};
    for (CExtControlBar* pBar : bars) {
        if (pBar->GetSafeHwnd() == nullptr)
            continue;
        char text[16] = "?";
        ::GetWindowTextA(pBar->GetSafeHwnd(), text, sizeof(text));
        CRect rc;
        ::GetWindowRect(pBar->GetSafeHwnd(), &rc);
        s += std::string(text) + (pBar->IsVisible() ? " " : " (hidden) ") + std::to_string(rc.left) + ","
            + std::to_string(rc.top) + " " + size(rc.Size()) + " h" + size(pBar->m_sizeDockedH) + " v"
            + size(pBar->m_sizeDockedV) + " f" + size(pBar->m_sizeFloated) + "; ";
    }
    int nRows = 0, nTabs = 0;
    for (POSITION pos = lf.frame.m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        CControlBar* pBar = static_cast<CControlBar*>(lf.frame.m_listControlBars.GetNext(pos));
        if (DYNAMIC_DOWNCAST(CExtDynTabControlBar, pBar) != nullptr)
            ++nTabs;
        else if (DYNAMIC_DOWNCAST(CExtDynControlBar, pBar) != nullptr)
            ++nRows;
    }
    return s + "row containers " + std::to_string(nRows) + ", tab containers " + std::to_string(nTabs);
}

// Where two streams first differ (empty when they are equal).
std::string FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    if (a == b)
        return std::string();
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    auto bytesAt = [i](const std::vector<BYTE>& v) {
        std::string s;
        char hex[4];
        for (size_t j = i >= 8 ? i - 8 : 0; j < v.size() && j < i + 16; ++j) {
            snprintf(hex, sizeof(hex), " %02X", v[j]);
            s += hex;
        }
        return s;
    };
    return "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte "
        + std::to_string(i) + ":" + bytesAt(a) + " /" + bytesAt(b);
}

std::vector<BYTE> Save(CFrameWnd& frame, bool bFixed = true, bool bResizable = true)
{
    std::vector<BYTE> bytes = SaveBarStateBytes(frame, bFixed, bResizable);
    EXPECT_FALSE(bytes.empty());
    return bytes;
}

bool Load(CFrameWnd& frame, std::vector<BYTE> bytes, bool bFixed = true, bool bResizable = true,
          LPWINDOWPLACEMENT pWp = nullptr)
{
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    return CExtControlBar::SerializeBarState(ar, &frame, pWp, bFixed, bResizable);
}

DWORD DwordAt(const std::vector<BYTE>& bytes, size_t nOffset)
{
    DWORD v = 0;
    memcpy(&v, bytes.data() + nOffset, 4);
    return v;
}

void SetDwordAt(std::vector<BYTE>& bytes, size_t nOffset, DWORD v)
{
    memcpy(bytes.data() + nOffset, &v, 4);
}

// Offsets of the stream's start: mode, 4 reserved, the 39-character header text with its
// length byte, library version, format number, 4 reserved, then the placement text.
const size_t kFormatOffset = 4 + 16 + 1 + 39 + 4;
const size_t kPlacementOffset = kFormatOffset + 4 + 16;

std::vector<BYTE> WithPlacementText(const std::vector<BYTE>& bytes, const std::string& strText)
{
    const size_t nOldLength = bytes[kPlacementOffset];
    std::vector<BYTE> out(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(kPlacementOffset));
    out.push_back(static_cast<BYTE>(strText.size()));
    out.insert(out.end(), strText.begin(), strText.end());
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(kPlacementOffset + 1 + nOldLength), bytes.end());
    return out;
}

class BarState : public ::testing::Test
{
};

} // namespace

TEST_F(BarState, AModeThreeStreamStartsWithItsFixedHeader)
{
    BarStateLayoutFrame lf;
    ASSERT_TRUE(lf.Create());
    const std::vector<BYTE> bytes = Save(lf.frame);
    ASSERT_GT(bytes.size(), kPlacementOffset + 20);
    const std::string strHeader = "Zidi-ZAZ (v. 3.4.0.0) control bar state";
    std::vector<BYTE> expected = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 39};
    expected.insert(expected.end(), strHeader.begin(), strHeader.end());
    const BYTE tail[] = {0x00, 0x00, 0x04, 0x03, 0x04, 0x03, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    expected.insert(expected.end(), std::begin(tail), std::end(tail));
    ASSERT_EQ(kPlacementOffset, expected.size());
    EXPECT_EQ(expected, std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(expected.size())));
    // The placement text: the normal rectangle the frame was created with, then the show
    // command and the flags.
    const std::string strPlacement(bytes.begin() + kPlacementOffset + 1,
                                   bytes.begin() + kPlacementOffset + 1 + bytes[kPlacementOffset]);
    EXPECT_EQ(0u, strPlacement.find("10,10,810,610,")) << strPlacement;
    // The framework's bar infos follow, in their version 2.
    EXPECT_EQ(2u, DwordAt(bytes, kPlacementOffset + 1 + strPlacement.size()));
}

TEST_F(BarState, ARoundTripRestoresTheLayoutInAFreshFrame)
{
    std::vector<BYTE> bytes;
    std::string strSaved;
    std::string strRectangles;
    {
        BarStateLayoutFrame lf;
        ASSERT_TRUE(lf.Create(true));
        ASSERT_TRUE(lf.Arrange());
        strSaved = DumpLayout(lf.frame, lf.f);
        strRectangles = DumpRectangles(lf);
        bytes = Save(lf.frame);
    }
    EXPECT_NE(std::string::npos, strSaved.find("tabs A B* C")) << strSaved;
    EXPECT_NE(std::string::npos, strSaved.find("R[0, D, E, 0]")) << strSaved;
    EXPECT_NE(std::string::npos, strSaved.find("[0, T1, T2, 0]")) << strSaved;
    EXPECT_NE(std::string::npos, strSaved.find("float 420,300")) << strSaved;
    EXPECT_NE(std::string::npos, strSaved.find("strip 59422: G")) << strSaved;
    // The auto-hidden id closes the stream.
    EXPECT_EQ(1u, DwordAt(bytes, bytes.size() - 8));
    EXPECT_EQ(0x7506u, DwordAt(bytes, bytes.size() - 4));

    BarStateLayoutFrame fresh;
    ASSERT_TRUE(fresh.Create(true));
    ASSERT_TRUE(Load(fresh.frame, bytes));
    EXPECT_EQ(strSaved, DumpLayout(fresh.frame, fresh.f));
    // Every bar comes back where it was at its sizes, and the restored pages keep the
    // container's sizes: the state is saved again byte for byte.
    EXPECT_EQ(strRectangles, DumpRectangles(fresh));
    EXPECT_EQ("", FirstDifference(bytes, Save(fresh.frame)));

    // Where F already floats elsewhere it comes to the saved place at the saved size, which
    // the next layout of its frame keeps.
    BarStateLayoutFrame floated;
    ASSERT_TRUE(floated.Create(true));
    floated.f.FloatBar(200, 150);
    ASSERT_TRUE(Load(floated.frame, bytes));
    CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, floated.f.GetParentFrame());
    ASSERT_NE(nullptr, pMini);
    pMini->RecalcLayout();
    EXPECT_EQ(strSaved, DumpLayout(floated.frame, floated.f));
}

TEST_F(BarState, TenSaveLoadCyclesKeepEveryRectangleAndTheStreamByteForByte)
{
    BarStateLayoutFrame lf;
    ASSERT_TRUE(lf.Create(true));
    ASSERT_TRUE(lf.Arrange());
    PumpPending();
    const std::vector<BYTE> bytes = Save(lf.frame);
    const std::string strLayout = DumpLayout(lf.frame, lf.f);
    const std::string strRectangles = DumpRectangles(lf);
    // Docked, tabbed, floating and auto-hidden bars are all there.
    EXPECT_NE(std::string::npos, strLayout.find("tabs A B* C")) << strLayout;
    EXPECT_NE(std::string::npos, strLayout.find("float 420,300")) << strLayout;
    EXPECT_NE(std::string::npos, strLayout.find("strip 59422: G")) << strLayout;
    EXPECT_NE(std::string::npos, strRectangles.find("row containers 1, tab containers 1")) << strRectangles;
    for (int n = 1; n <= 10; ++n) {
        ASSERT_TRUE(Load(lf.frame, bytes)) << "cycle " << n;
        PumpPending();
        EXPECT_EQ(strLayout, DumpLayout(lf.frame, lf.f)) << "cycle " << n;
        EXPECT_EQ(strRectangles, DumpRectangles(lf)) << "cycle " << n;
        EXPECT_EQ("", FirstDifference(bytes, Save(lf.frame))) << "cycle " << n;
        if (HasFailure())
            break;
    }
}

TEST_F(BarState, AStreamOfAnotherModeIsRefusedAndChangesNothing)
{
    BarStateLayoutFrame lf;
    ASSERT_TRUE(lf.Create());
    ASSERT_TRUE(lf.Arrange());
    const std::vector<BYTE> bytes = Save(lf.frame);
    lf.f.DockAtSide(kTopBarState, false);
    lf.frame.RecalcLayout();
    const std::string strBefore = DumpLayout(lf.frame, lf.f);
    EXPECT_FALSE(Load(lf.frame, bytes, true, false));
    EXPECT_EQ(strBefore, DumpLayout(lf.frame, lf.f));
    EXPECT_FALSE(CExtControlBar::IsFrameInBarStateSerialization(&lf.frame));
}

TEST_F(BarState, DamagedStreamsAreRefusedWithTheLayoutUntouched)
{
    BarStateLayoutFrame lf;
    ASSERT_TRUE(lf.Create());
    ASSERT_TRUE(lf.Arrange());
    const std::vector<BYTE> good = Save(lf.frame);
    lf.f.DockAtSide(kTopBarState, false);
    lf.frame.RecalcLayout();
    const std::string strBefore = DumpLayout(lf.frame, lf.f);

    std::vector<BYTE> newer = good;
    SetDwordAt(newer, kFormatOffset, 773);
    std::vector<BYTE> bytesOfFormat772 = good;
    SetDwordAt(bytesOfFormat772, kFormatOffset, 771);
    std::vector<BYTE> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    // The last DWORD counts the auto-hidden ids; the one before it is the last record's
    // second user value. An absurd id count:
    std::vector<BYTE> absurd = good;
    SetDwordAt(absurd, absurd.size() - 4, 0xFFFFFFF0u);
    const struct { const char* name; std::vector<BYTE> bytes; } cases[] = {
        {"format 773", newer},
        {"five placement numbers", WithPlacementText(good, "1,2,3,4,5")},
        {"placement with text", WithPlacementText(good, "1,2,3,4,5,x")},
        {"cut in half", cut},
        {"absurd count", absurd},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Load(lf.frame, c.bytes)) << c.name;
        EXPECT_EQ(strBefore, DumpLayout(lf.frame, lf.f)) << c.name;
        EXPECT_FALSE(CExtControlBar::IsFrameInBarStateSerialization(&lf.frame)) << c.name;
    }
    // An older format number is read.
    EXPECT_TRUE(Load(lf.frame, bytesOfFormat772));
}

TEST_F(BarState, NestingDeeperThanEightLevelsIsRefused)
{
    BarStateLayoutFrame lf;
    ASSERT_TRUE(lf.Create());
    const std::string strBefore = DumpLayout(lf.frame, lf.f);
    auto makeStream = [&](int nDepth) {
        CExtControlBar::InternalDockStateSite site(&lf.frame, true, true);
        site.StateGet();
        auto pRoot = std::make_unique<CExtControlBar::InternalDockStateBar>();
        pRoot->m_dwRecordFlags = CExtControlBar::InternalDockStateBar::kKindRowContainer;
        CExtControlBar::InternalDockStateBar* pLevel = pRoot.get();
        for (int i = 0; i < nDepth; ++i) {
            auto pChild = std::make_unique<CExtControlBar::InternalDockStateBar>();
            pChild->m_nBarID = 0x7777;   // no such bar
            pChild->m_dwRecordFlags = CExtControlBar::InternalDockStateBar::kKindRowContainer
                | CExtControlBar::InternalDockStateBar::kChild;
            CExtControlBar::InternalDockStateBar* pNext = pChild.get();
            pLevel->m_arrChildren.push_back(std::move(pChild));
            pLevel = pNext;
        }
        site.m_arrBarStates.push_back(std::move(pRoot));
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar << DWORD(3) << DWORD(0) << DWORD(0) << DWORD(0) << DWORD(0);
            site.Serialize(ar);
        }
        std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
        file.SeekToBegin();
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        return bytes;
    };
    EXPECT_FALSE(Load(lf.frame, makeStream(9)));
    EXPECT_EQ(strBefore, DumpLayout(lf.frame, lf.f));
    EXPECT_TRUE(Load(lf.frame, makeStream(8)));
}

// The auto-hidden ids come after the bar records: an id whose bar is gone (the program no
// longer makes it) is skipped, and everything else comes back: the containers, the
// auto-hidden bar after it, F's floating place from the dock state. Saved again, the layout
// no longer names the gone bar.
TEST_F(BarState, AMissingAutoHiddenBarIsSkippedAndTheRestOfTheLayoutComesBack)
{
    std::vector<BYTE> bytes;
    std::string strSaved;
    {
        BarStateLayoutFrame lf;
        ASSERT_TRUE(lf.Create(true));
        ASSERT_TRUE(lf.Arrange());
        strSaved = DumpLayout(lf.frame, lf.f);
        bytes = Save(lf.frame);
    }
    ASSERT_NE(std::string::npos, strSaved.find("float 420,300")) << strSaved;
    ASSERT_NE(std::string::npos, strSaved.find("strip 59422: G")) << strSaved;
    // The stream ends with one auto-hidden id (G's): a gone bar's id goes before it.
    ASSERT_EQ(1u, DwordAt(bytes, bytes.size() - 8));
    ASSERT_EQ(0x7506u, DwordAt(bytes, bytes.size() - 4));
    std::vector<BYTE> withGone = bytes;
    SetDwordAt(withGone, withGone.size() - 8, 2);
    const DWORD nMissing = 0x7777;
    withGone.insert(withGone.end() - 4, reinterpret_cast<const BYTE*>(&nMissing), reinterpret_cast<const BYTE*>(&nMissing) + 4);
    BarStateLayoutFrame fresh;
    ASSERT_TRUE(fresh.Create(true));
    EXPECT_TRUE(Load(fresh.frame, withGone));
    EXPECT_FALSE(CExtControlBar::IsFrameInBarStateSerialization(&fresh.frame));
    EXPECT_EQ(strSaved, DumpLayout(fresh.frame, fresh.f));
    EXPECT_TRUE(fresh.g.AutoHideModeGet());
    EXPECT_EQ("", FirstDifference(bytes, Save(fresh.frame)));
}

TEST_F(BarState, ARestoreThatFailsHalfWayPutsTheLayoutFromBeforeBack)
{
    std::vector<BYTE> bytes;
    {
        BarStateLayoutFrame lf;
        ASSERT_TRUE(lf.Create(true));
        ASSERT_TRUE(lf.Arrange());
        bytes = Save(lf.frame);
    }
    // A frame with another layout: F floats elsewhere, A and B share a tabbed container at
    // the right, G stays docked at the bottom.
    BarStateLayoutFrame fresh;
    ASSERT_TRUE(fresh.Create(true));
    fresh.f.FloatBar(200, 150);
    fresh.a.DockAtSide(kRightBarState, false);
    ASSERT_TRUE(fresh.a.DockIntoTabbedContainer(&fresh.b, -1, nullptr, true));
    fresh.frame.RecalcLayout();
    const std::string strBefore = DumpLayout(fresh.frame, fresh.f);
    EXPECT_NE(std::string::npos, strBefore.find("float 200,150")) << strBefore;
    // Hiding G fails part way through applying the stored layout.
    fresh.g.m_bFailAutoHide = true;
    EXPECT_FALSE(Load(fresh.frame, bytes));
    EXPECT_EQ(strBefore, DumpLayout(fresh.frame, fresh.f));
    EXPECT_FALSE(fresh.g.AutoHideModeGet());
    EXPECT_FALSE(CExtControlBar::IsFrameInBarStateSerialization(&fresh.frame));
    // Once G can be hidden the same stream restores.
    fresh.g.m_bFailAutoHide = false;
    EXPECT_TRUE(Load(fresh.frame, bytes));
    EXPECT_TRUE(fresh.g.AutoHideModeGet());
}

TEST_F(BarState, ANestedCallIsRefusedWithoutEndingTheOuterOne)
{
    struct CNestingBar : public CMetricBar
    {
        bool bNestedResult = true;
        bool bStillInside = false;
        int nCalls = 0;
        void OnBarStateSerialized(bool bStoring) override
        {
            if (nCalls++ > 0)
                return;
            CMemFile file;
            CArchive ar(&file, CArchive::store);
            bNestedResult = CExtControlBar::SerializeBarState(ar, GetDockingFrame(), nullptr, true, true);
            bStillInside = CExtControlBar::IsFrameInBarStateSerialization(GetDockingFrame());
            (void)bStoring;
        }
    };
    BarStateLayoutFrame lf;
    ASSERT_TRUE(lf.Create());
    CNestingBar nesting;
    ASSERT_TRUE(lf.frame.AddBar(nesting, "N", 0x7520));
    nesting.DockAtSide(kTopBarState, false);
    Save(lf.frame);
    EXPECT_FALSE(nesting.bNestedResult);
    EXPECT_TRUE(nesting.bStillInside);
    EXPECT_FALSE(CExtControlBar::IsFrameInBarStateSerialization(&lf.frame));
    lf.frame.DestroyWindow();
}

TEST_F(BarState, TheRegistryKeepsTheLayoutUnderTheProfilePath)
{
    const char kCompany[] = "TelvTest";
    const char kProduct[] = "BarState";
    struct RegistryScope
    {
        ~RegistryScope() { ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\TelvTest"); }
    } scope;
    std::string strSaved;
    {
        BarStateLayoutFrame lf;
        ASSERT_TRUE(lf.Create());
        // Without a command profile for the frame nothing is saved.
        EXPECT_FALSE(CExtControlBar::SaveBarStateToRegistry(&lf.frame, kCompany, kProduct, "Telv_v1"));
        ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow("BarStateTest", lf.frame.GetSafeHwnd()));
        ASSERT_TRUE(lf.Arrange());
        strSaved = DumpLayout(lf.frame, lf.f);
        EXPECT_TRUE(CExtControlBar::SaveBarStateToRegistry(&lf.frame, kCompany, kProduct, "Telv_v1"));
        g_CmdManager->UnbindWindow(lf.frame.GetSafeHwnd(), true);
    }
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER,
                                             "Software\\TelvTest\\BarState\\ZidiZAZ\\Profiles\\Telv_v1\\ControlBar", 0,
                                             KEY_READ, &hKey));
    ::RegCloseKey(hKey);
    BarStateLayoutFrame fresh;
    ASSERT_TRUE(fresh.Create());
    ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow("BarStateTest", fresh.frame.GetSafeHwnd()));
    EXPECT_TRUE(CExtControlBar::LoadBarStateFromRegistry(&fresh.frame, kCompany, kProduct, "Telv_v1"));
    EXPECT_EQ(strSaved, DumpLayout(fresh.frame, fresh.f));
    EXPECT_FALSE(CExtControlBar::LoadBarStateFromRegistry(&fresh.frame, kCompany, kProduct, "Missing_v1"));
    g_CmdManager->UnbindWindow(fresh.frame.GetSafeHwnd(), true);
}

// A tool bar that is created hidden and never docked (a program keeps one for its commands)
// is in no mini frame before the save; the restore leaves it so, in the frame it was saved
// from and in a fresh one, while the bar that did float comes back floating.
TEST_F(BarState, ABarNeverDockedIsNotFloatedByTheRestore)
{
    auto miniFramesOf = [](CFrameWnd& frame) {
        int n = 0;
        for (POSITION pos = frame.m_listControlBars.GetHeadPosition(); pos != nullptr;) {
            CControlBar* pBar = static_cast<CControlBar*>(frame.m_listControlBars.GetNext(pos));
            if (pBar->IsDockBar() && static_cast<CDockBar*>(pBar)->m_bFloating)
                ++n;
        }
        return n;
    };
    const DWORD dwHidden = WS_CHILD | CBRS_TOP;
    std::vector<BYTE> bytes;
    BarStateLayoutFrame lf;
    ASSERT_TRUE(lf.Create());
    ASSERT_TRUE(lf.Arrange());
    CTestFixedBar kept;
    ASSERT_TRUE(kept.Create("H", &lf.frame, 0x7512, dwHidden));
    ASSERT_EQ(&lf.frame, kept.GetParentFrame());
    ASSERT_EQ(1, miniFramesOf(lf.frame)); // F's
    bytes = Save(lf.frame);

    BarStateLayoutFrame fresh;
    ASSERT_TRUE(fresh.Create());
    CTestFixedBar keptFresh;
    ASSERT_TRUE(keptFresh.Create("H", &fresh.frame, 0x7512, dwHidden));
    struct Case { const char* name; BarStateLayoutFrame* p; CTestFixedBar* bar; };
    for (const Case& c : {Case{"same frame", &lf, &kept}, Case{"fresh frame", &fresh, &keptFresh}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load(c.p->frame, bytes));
        EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CMiniDockFrameWnd, c.bar->GetParentFrame()));
        EXPECT_FALSE(HasVisibleStyle(c.bar->GetSafeHwnd()));
        EXPECT_NE(nullptr, DYNAMIC_DOWNCAST(CMiniDockFrameWnd, c.p->f.GetParentFrame()));
        EXPECT_EQ(1, miniFramesOf(c.p->frame));
    }
}
