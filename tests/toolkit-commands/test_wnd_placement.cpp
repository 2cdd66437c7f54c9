// Window placement text: stored, restored, refused, and kept on a monitor.
#include <gtest/gtest.h>

#include <ExtWndPlacement.h>

#include <framework/app.h>

namespace {

// Checks how a window's placement is saved to the application profile as six comma-separated
// numbers and applied again. Each test gets a fresh hidden window at a known place, writes or
// reads one profile entry through Stored and Store, and compares the window's normal rectangle
// afterwards. The profile lives in the registry under a key used by these tests, which is deleted
// after every test so that no entry reaches the next one.
const char kCompany[] = "ZZCmdTestPlacement";

class PlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // One application object serves the whole process, so later tests reuse it.
        if (AfxGetApp() == nullptr)
            s_app = new CWinApp("PlacementTest");
        AfxGetApp()->SetRegistryKey(kCompany);
        // Created without WS_VISIBLE: a window that is visible later was shown by the restore.
        m_hWnd = ::CreateWindowExA(0, "STATIC", "placed", WS_POPUP | WS_CAPTION | WS_THICKFRAME,
                                   100, 100, 200, 150, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        ::DestroyWindow(m_hWnd);
        ::RegDeleteTreeA(HKEY_CURRENT_USER, CString("Software\\") + kCompany);
    }
    CString Stored() { return AfxGetApp()->GetProfileString("Placement", "Dlg", nullptr); }
    void Store(const char* text) { AfxGetApp()->WriteProfileString("Placement", "Dlg", text); }
    RECT Normal()
    {
        WINDOWPLACEMENT wp;
        QueryWindowPlacement(m_hWnd, wp);
        return wp.rcNormalPosition;
    }
    HWND m_hWnd = nullptr;
    static CWinApp* s_app;
};
CWinApp* PlacementTest::s_app = nullptr;

TEST_F(PlacementTest, StoresSixNumbers)
{
    ASSERT_TRUE(StoreWindowPlacementText(m_hWnd, "Placement", "Dlg"));
    // The third and fourth numbers are the right and bottom edges, not a size: 100 + 200 = 300 and
    // 100 + 150 = 250.
    EXPECT_STREQ("100,100,300,250,1,0", Stored());
}

TEST_F(PlacementTest, RestoresAStoredText)
{
    Store("10,20,610,420,1,0");
    ASSERT_TRUE(RestoreWindowPlacementText(m_hWnd, "Placement", "Dlg"));
    const RECT rc = Normal();
    EXPECT_EQ(10, rc.left);
    EXPECT_EQ(20, rc.top);
    EXPECT_EQ(610, rc.right);
    EXPECT_EQ(420, rc.bottom);
    EXPECT_TRUE(::IsWindowVisible(m_hWnd));

    ::ShowWindow(m_hWnd, SW_HIDE);
    Store("30,40,330,240,1,0");
    // With the last argument true the rectangle is applied but the hidden window stays hidden.
    ASSERT_TRUE(RestoreWindowPlacementText(m_hWnd, "Placement", "Dlg", true));
    EXPECT_FALSE(::IsWindowVisible(m_hWnd));
    EXPECT_EQ(30, Normal().left);
}

TEST_F(PlacementTest, MalformedTextsChangeNothingButCountAsStored)
{
    // In order: five numbers, seven numbers, a letter, a space after a comma, an empty last
    // number, and a value beyond 32 bits.
    const char* texts[] = {"10,20,610,420,1", "10,20,610,420,1,0,7", "a,20,610,420,1,0",
                           "10, 20,610,420,1,0", "10,20,610,420,1,", "99999999999,0,1,1,1,0"};
    for (const char* t : texts) {
        Store(t);
        // True means only that an entry exists, not that it was applied. The window is not reset
        // between texts, so one accepted text would also fail the later rounds.
        EXPECT_TRUE(RestoreWindowPlacementText(m_hWnd, "Placement", "Dlg")) << t;
        const RECT rc = Normal();
        EXPECT_EQ(100, rc.left) << t;
        EXPECT_EQ(300, rc.right) << t;
    }
}

TEST_F(PlacementTest, BadArgumentsLeaveTheProfileAlone)
{
    // Valid and different from the window's own place, so an unwanted store or restore would show
    // in the last checks.
    Store("10,20,610,420,1,0");
    EXPECT_FALSE(RestoreWindowPlacementText(m_hWnd, nullptr, "Dlg"));
    EXPECT_FALSE(RestoreWindowPlacementText(m_hWnd, "Placement", ""));
    EXPECT_FALSE(StoreWindowPlacementText(m_hWnd, "Placement", ""));
    EXPECT_FALSE(StoreWindowPlacementText(nullptr, "Placement", "Dlg"));
    HWND dead = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    ::DestroyWindow(dead);
    EXPECT_FALSE(StoreWindowPlacementText(dead, "Placement", "Dlg"));
    EXPECT_FALSE(RestoreWindowPlacementText(dead, "Placement", "Dlg"));
    EXPECT_STREQ("10,20,610,420,1,0", Stored());
    EXPECT_EQ(100, Normal().left);
    EXPECT_FALSE(RestoreWindowPlacementText(m_hWnd, "Placement", "Missing"));
}

TEST_F(PlacementTest, APlacementOffAllMonitorsIsPulledIntoTheWorkArea)
{
    RECT work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    struct Row { const char* text; RECT expected; };
    // The size is kept and only the position moves: -4400 + 5000 = 600 wide, put at the work
    // area's corner. The second row moves sideways only, and the third already fits.
    const Row rows[] = {
        {"-5000,-4000,-4400,-3600,1,0", {work.left, work.top, work.left + 600, work.top + 400}},
        {"30000,20,30300,220,1,0", {work.right - 300, 20, work.right, 220}},
        {"10,20,610,420,1,0", {10, 20, 610, 420}},
    };
    for (const Row& r : rows) {
        Store(r.text);
        ASSERT_TRUE(RestoreWindowPlacementText(m_hWnd, "Placement", "Dlg")) << r.text;
        const RECT rc = Normal();
        EXPECT_EQ(r.expected.left, rc.left) << r.text;
        EXPECT_EQ(r.expected.top, rc.top) << r.text;
        EXPECT_EQ(r.expected.right, rc.right) << r.text;
        EXPECT_EQ(r.expected.bottom, rc.bottom) << r.text;
    }
    // Larger than the work area: cut to its size.
    CString big;
    big.Format("0,0,%d,%d,1,0", work.right * 3, work.bottom * 3);
    Store(big);
    ASSERT_TRUE(RestoreWindowPlacementText(m_hWnd, "Placement", "Dlg"));
    const RECT rc = Normal();
    EXPECT_EQ(work.right - work.left, rc.right - rc.left);
    EXPECT_EQ(work.bottom - work.top, rc.bottom - rc.top);
}

} // namespace
