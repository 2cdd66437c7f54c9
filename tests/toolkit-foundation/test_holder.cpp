// The paint-manager holder: system classification, installing and exchanging paint
// managers, bridges, forwarding of system changes, saved theme state.
#include <gtest/gtest.h>
#include "ExtCmdIcon.h"
#include "ExtCmdManager.h"
#include "ExtGlyphs.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintManagerOffice.h"
#include "ExtRegistryArchive.h"
#include "PaintManagerScope.h"

#include <string>
#include <vector>

namespace {

// Shared event list that the recording managers and bridges append to in call order. Tests compare
// whole sequences, so entries left by setup have to be taken out before the step under test.
std::vector<std::string> g_log;

// Records the refresh steps the holder and the system changes run.
class RecordingManager : public CExtPaintManager
{
public:
    explicit RecordingManager(const char* name) : m_name(name) {}
    // The overrides log before they call the base class, so a step started by the base is listed
    // after the step that started it.
    void PaintSessionHook(CObject* pObject, LPARAM lParam) override
    {
        g_log.push_back(m_name + ":hook");
        CExtPaintManager::PaintSessionHook(pObject, lParam);
    }
    void RecreateSysFontsAndBrushes() override
    {
        g_log.push_back(m_name + ":fonts");
        CExtPaintManager::RecreateSysFontsAndBrushes();
    }
    void InitColorTable() override
    {
        g_log.push_back(m_name + ":colors");
        CExtPaintManager::InitColorTable();
    }
    void RebuildBrushes() override
    {
        g_log.push_back(m_name + ":brushes");
        CExtPaintManager::RebuildBrushes();
    }
    // Shows at which point of an exchange the old manager is destroyed, and that a refused one is
    // destroyed too.
    ~RecordingManager() override { g_log.push_back(m_name + ":deleted"); }
    std::string m_name;
};

// A bridge that records what it is told and can, on request, misbehave during the notification:
// install another manager, install one by class, or leave the list.
class RecordingBridge : public CExtPmBridgeImpl
{
public:
    explicit RecordingBridge(const char* name, HWND hWnd = nullptr) : m_name(name), m_hWnd(hWnd) {}
    // Leaves the list even when a failed ASSERT ends the test early, so that the global holder
    // keeps no pointer to a destroyed local.
    ~RecordingBridge() override { UninstallFromPaintManager(); }
    HWND GetBridgeHwnd() override { return m_hWnd; }
    // The event is logged before the nested attempts, so whatever those cause is listed after this
    // bridge's own entry. The base call comes last and does the normal refresh of the bridge's
    // window.
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override
    {
        g_log.push_back(m_name + ":changed");
        m_pSeen = pChanged;
        if (m_pNested != nullptr) {
            // Ownership passes to the holder only when the install succeeds. After a refusal the
            // object still belongs to the bridge and has to be deleted here.
            m_bNestedResult = g_PaintManagerHolder.InstallPaintManager(m_pNested);
            if (!m_bNestedResult)
                delete m_pNested;
            // Cleared so that the attempt happens once and a later notification does not reuse a
            // pointer that was handed over or deleted.
            m_pNested = nullptr;
        }
        if (m_pNestedClass != nullptr) {
            // Nothing is deleted here on refusal: the holder created the object from its class, so
            // getting rid of it is the holder's task.
            m_bNestedClassResult = g_PaintManagerHolder.InstallPaintManagerClass(m_pNestedClass);
            m_pNestedClass = nullptr;
        }
        if (m_bRemoveSelf)
            UninstallFromPaintManager();
        CExtPmBridgeImpl::OnPaintManagerChanged(pChanged);
    }
    // The four system-change overrides only record and do not call the base, so the log shows the
    // forwarding alone.
    void OnSysColorChange(CExtPaintManager* pPM, CWnd*) override
    {
        g_log.push_back(m_name + ":syscolor");
        m_pSeen = pPM;
    }
    void OnSettingChange(CExtPaintManager*, CWnd*, UINT nFlags, LPCTSTR) override
    {
        g_log.push_back(m_name + ":setting " + std::to_string(nFlags));
    }
    void OnDisplayChange(CExtPaintManager*, CWnd*, INT nBits, CPoint pt) override
    {
        g_log.push_back(m_name + ":display " + std::to_string(nBits) + " " + std::to_string(pt.x)
                        + "x" + std::to_string(pt.y));
    }
    void OnThemeChanged(CExtPaintManager*, CWnd*, WPARAM wParam, LPARAM) override
    {
        g_log.push_back(m_name + ":theme " + std::to_string(wParam));
    }
    std::string m_name;
    HWND m_hWnd;
    // Last manager passed in by a change or a system colour notification. It is not owned and may
    // outlive its object, so compare the address but do not follow it.
    CExtPaintManager* m_pSeen = nullptr;
    // Owned by the bridge until an install accepts it.
    CExtPaintManager* m_pNested = nullptr;
    // Starts as true, so reading false proves that the nested install was really tried and
    // refused.
    bool m_bNestedResult = true;
    CRuntimeClass* m_pNestedClass = nullptr;
    bool m_bNestedClassResult = true;
    bool m_bRemoveSelf = false;
};

// Swapping hands over the events and leaves the shared list empty for the next step.
std::vector<std::string> TakeLog()
{
    std::vector<std::string> log;
    log.swap(g_log);
    return log;
}

typedef std::vector<std::string> Log;

// Counts WM_NCCALCSIZE, which Windows sends when a window's frame is recalculated, so a rising
// count shows that a bridge re-framed its window.
int g_ncCalcSize = 0;
LRESULT CALLBACK CountingProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_NCCALCSIZE)
        ++g_ncCalcSize;
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

// Makes a visible top-level window, since a hidden one would collect no update region to test. The
// result of the class registration is not checked; a missing class shows as a null window. The
// caller destroys the window.
HWND CreateCountingWindow()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &CountingProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZzBridgeProbe";
    ::RegisterClassA(&wc);
    HWND hWnd = ::CreateWindowA("ZzBridgeProbe", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                200, 100, nullptr, nullptr, wc.hInstance, nullptr);
    ::UpdateWindow(hWnd);
    return hWnd;
}

} // namespace

TEST(PaintManagerHolder, ClassifiesInjectedVersions)
{
    struct Row { DWORD platform, major, minor; BYTE flags1, flags2; const char* name; bool ncScroll; };
    // Platform 2 is the NT line, 1 the Windows 95 line and 0 Win32s. Bit 0x20 of flags2 stands for
    // Vista or later: it is in 0x3E and 0xEE but not in the 0x0E of 5.2. An empty name is legal,
    // and the description then begins with the blank before "v.".
    const Row rows[] = {
        { 2, 10, 0, 0x20, 0xEE, "Windows 7", true },      // above 6.1: 6.1 or later
        { 2, 6, 3, 0x20, 0xEE, "Windows 7", true },
        { 2, 6, 1, 0x20, 0xEE, "Windows 7", true },
        { 2, 6, 0, 0x20, 0x3E, "Windows Vista", true },
        { 2, 5, 2, 0x20, 0x0E, "", true },
        { 2, 5, 1, 0x20, 0x0F, "Windows XP", true },
        { 2, 5, 0, 0xA0, 0x06, "Windows 2000", true },
        { 2, 4, 0, 0x60, 0x02, "Windows NT", false },
        { 1, 4, 0, 0x06, 0x00, "Windows 95", false },
        { 1, 4, 10, 0x1A, 0x00, "Windows 98", false },
        { 1, 5, 0, 0x12, 0x00, "Windows 98 or later", false },
        { 0, 3, 1, 0x01, 0x00, "Win32s", false },
        { 3, 6, 1, 0x00, 0x00, "", false },
    };
    CExtPaintManagerAutoPtr holder;
    for (const Row& r : rows) {
        // Bit 0x08 is set before each row, so a false expectation proves that the classification
        // clears it, and no row inherits the result of the one before.
        holder.m_dwOptions = 0x0F;
        // Takes major, minor, platform, while the rows list the platform first.
        holder.ClassifySystem(r.major, r.minor, r.platform);
        SCOPED_TRACE(testing::Message() << r.platform << ":" << r.major << "." << r.minor);
        EXPECT_EQ(r.flags1, holder.m_nOsFlags1);
        EXPECT_EQ(r.flags2, holder.m_nOsFlags2);
        // For the first row this gives "Windows 7 v.10.0 (build 0) ", including the blank at the
        // end.
        std::string expected = std::string(r.name) + " v." + std::to_string(r.major) + "."
                               + std::to_string(r.minor) + " (build 0) ";
        EXPECT_EQ(expected, std::string(static_cast<LPCTSTR>(holder.m_strOsDescription)));
        EXPECT_EQ(r.ncScroll, (holder.m_dwOptions & 0x08) != 0);
    }
}

TEST(PaintManagerHolder, RealSystemIsClassified)
{
    // Wine answers like Windows 10 unless told otherwise: 6.1 or later.
    EXPECT_GE(g_PaintManagerHolder.m_osVersionInfo.dwMajorVersion, 6u);
    EXPECT_EQ(2u, g_PaintManagerHolder.m_osVersionInfo.dwPlatformId);
    EXPECT_EQ(0u, g_PaintManagerHolder.m_osVersionInfo.dwBuildNumber);
    EXPECT_TRUE(g_PaintManagerHolder.IsWin7OrLater());
    EXPECT_TRUE(g_PaintManagerHolder.IsWin2000OrLater());
    EXPECT_NE(nullptr, g_PaintManagerHolder.m_pfnAlphaBlend);
    EXPECT_NE(nullptr, g_PaintManagerHolder.m_pfnUpdateLayeredWindow);
    EXPECT_TRUE(g_PaintManagerHolder.m_bLayeredWindows);
    // Registering the same string again returns the same message number within a session, so the
    // test can work out the expected value itself.
    EXPECT_EQ(::RegisterWindowMessageA("CExtPaintManager::CExtPaintManagerAutoPtr::m_nMsgPaintManagerChanged"),
              g_PaintManagerHolder.m_nMsgPaintManagerChanged);
    // Position 0 means that the description starts with this text; what follows depends on the
    // system.
    EXPECT_EQ(0, std::string(static_cast<LPCTSTR>(g_PaintManagerHolder.m_strOsDescription)).find("Windows 7 v."));
}

TEST(PaintManagerHolder, InstallAndExchange)
{
    PaintManagerScope restoreTheme;
    // Makes sure that a manager exists first, so the installs below are exchanges and the glyph
    // table has already been built once.
    ASSERT_TRUE(g_PaintManagerHolder.EnsurePaintManager());
    EXPECT_EQ(1, g_PaintManagerHolder.GetGlyphTableRebuildCount());
    EXPECT_EQ(g_PaintManagerHolder.m_nDpiLevel, GetGlyphTableDpiLevel());

    RecordingBridge a("a"), b("b"), c("c");
    // True appends the bridge at the tail and false puts it at the head, so the notification order
    // becomes c, a, b.
    a.RegisterWithPaintManager(true);
    b.RegisterWithPaintManager(true);
    c.RegisterWithPaintManager(false);   // at the head
    TakeLog();

    RecordingManager* pFirst = new RecordingManager("first");
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pFirst));
    // The fonts, colours and brushes of the new manager are ready before the first bridge hears of
    // it, so a bridge may draw with it at once.
    EXPECT_EQ((Log{ "first:fonts", "first:colors", "first:brushes", "c:changed", "a:changed",
                    "b:changed" }),
              TakeLog());
    EXPECT_EQ(pFirst, g_PaintManagerHolder.GetCurrentPaintManager());
    EXPECT_EQ(pFirst, a.m_pSeen);
    EXPECT_EQ(50, pFirst->GetColorTableSize());

    // the same manager again: accepted, nobody told
    EXPECT_TRUE(g_PaintManagerHolder.InstallPaintManager(pFirst));
    EXPECT_TRUE(TakeLog().empty());

    // an install from inside the notification is refused; a bridge may leave meanwhile
    a.m_pNested = new RecordingManager("nested");
    a.m_bRemoveSelf = true;
    RecordingManager* pSecond = new RecordingManager("second");
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pSecond));
    EXPECT_FALSE(a.m_bNestedResult);
    // The old manager is gone before the new one builds its tables. "nested:deleted" stands
    // between a and b because a deletes the refused object itself, and b is still told although a
    // has just left the list.
    EXPECT_EQ((Log{ "first:deleted", "second:fonts", "second:colors", "second:brushes",
                    "c:changed", "a:changed", "nested:deleted", "b:changed" }),
              TakeLog());
    EXPECT_EQ(pSecond, g_PaintManagerHolder.GetCurrentPaintManager());
    EXPECT_EQ(2, g_PaintManagerHolder.GetBridgeCount());   // b and c

    // the glyph table follows the first install only
    EXPECT_EQ(1, g_PaintManagerHolder.GetGlyphTableRebuildCount());

    // by class: a theme is created and installed; anything else is refused
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManagerStudio2005)));
    EXPECT_TRUE(g_PaintManagerHolder.GetCurrentPaintManager()->IsKindOf(RUNTIME_CLASS(CExtPaintManagerStudio2005)));
    // The new theme is not a recording manager, so the log has only the deletion of the old one
    // and the two remaining bridges.
    EXPECT_EQ((Log{ "second:deleted", "c:changed", "b:changed" }), TakeLog());
    CExtPaintManager* pCurrent = g_PaintManagerHolder.GetCurrentPaintManager();
    // CDC is a runtime class but not a paint manager, and the Office 2007 base cannot be created
    // from its class. Both are turned down without touching the current manager.
    EXPECT_FALSE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CDC)));
    EXPECT_FALSE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManagerOffice2007_Impl)));
    EXPECT_EQ(pCurrent, g_PaintManagerHolder.GetCurrentPaintManager());
    // A null class counts as success when a manager is already installed and changes nothing.
    EXPECT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(nullptr));
    EXPECT_EQ(pCurrent, g_PaintManagerHolder.GetCurrentPaintManager());
    EXPECT_TRUE(TakeLog().empty());

    // Bridge a left during the second install, so removing these two empties the list.
    b.UninstallFromPaintManager();
    c.UninstallFromPaintManager();
    c.UninstallFromPaintManager();   // absent: ignored
    EXPECT_EQ(0, g_PaintManagerHolder.GetBridgeCount());
}

TEST(PaintManagerHolder, BridgesRefreshTheirWindows)
{
    PaintManagerScope restoreTheme;
    HWND hWnd = CreateCountingWindow();
    ASSERT_NE(nullptr, hWnd);
    RecordingBridge windowed("windowed", hWnd), windowless("windowless", nullptr);
    windowed.RegisterWithPaintManager();
    windowless.RegisterWithPaintManager();
    ::ValidateRect(hWnd, nullptr);
    // Creating and showing the window already sent WM_NCCALCSIZE, so the count starts again just
    // before the install.
    g_ncCalcSize = 0;
    TakeLog();

    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new CExtPaintManagerXP));
    // the windowed bridge re-frames (WM_NCCALCSIZE) and invalidates its window
    EXPECT_GE(g_ncCalcSize, 1);
    RECT rcUpdate;
    // GetUpdateRect reports true only while part of the window waits for repainting. The region
    // was validated above, so a true result comes from the install.
    EXPECT_TRUE(::GetUpdateRect(hWnd, &rcUpdate, FALSE));
    // a bridge without a window is left alone, but was told
    EXPECT_EQ((Log{ "windowed:changed", "windowless:changed" }), TakeLog());

    // a change of another paint manager does nothing
    ::ValidateRect(hWnd, nullptr);
    g_ncCalcSize = 0;
    // A manager that was never installed, so the bridge has to recognise that the change does not
    // concern the current one.
    CExtPaintManager other;
    // The qualified call skips the recording override and runs the base handling directly, leaving
    // the log alone.
    windowed.CExtPmBridge::OnPaintManagerChanged(&other);
    EXPECT_EQ(0, g_ncCalcSize);
    EXPECT_FALSE(::GetUpdateRect(hWnd, &rcUpdate, FALSE));

    // The bridge leaves the list before its window is destroyed, so no later install refreshes a
    // dead handle.
    windowed.UninstallFromPaintManager();
    windowless.UninstallFromPaintManager();
    ::DestroyWindow(hWnd);
}

TEST(PaintManagerHolder, ForwardsSystemChangesInOrder)
{
    PaintManagerScope restoreTheme;
    RecordingBridge a("a"), b("b");
    RecordingManager* pPM = new RecordingManager("pm");
    // Installed before the bridges register, so they are not told about this manager as a change.
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pPM));
    a.RegisterWithPaintManager();
    b.RegisterWithPaintManager();
    TakeLog();

    // The four system changes share this beginning: the manager refreshes itself completely, and
    // only then are the bridges told, in the order of registration.
    const Log refresh = { "pm:hook", "pm:fonts", "pm:colors", "pm:brushes" };
    auto with = [&](std::initializer_list<std::string> tail) {
        Log l = refresh;
        l.insert(l.end(), tail);
        return l;
    };
    EXPECT_TRUE(g_PaintManagerHolder.OnSysColorChange(nullptr));
    EXPECT_EQ(with({ "a:syscolor", "b:syscolor" }), TakeLog());
    EXPECT_TRUE(g_PaintManagerHolder.OnSettingChange(nullptr, SPI_SETNONCLIENTMETRICS, "x"));
    // 42 is the numeric value of SPI_SETNONCLIENTMETRICS, passed on to the bridges unchanged.
    EXPECT_EQ(with({ "a:setting 42", "b:setting 42" }), TakeLog());
    EXPECT_TRUE(g_PaintManagerHolder.OnDisplayChange(nullptr, 16, 800, 600));
    EXPECT_EQ(with({ "a:display 16 800x600", "b:display 16 800x600" }), TakeLog());
    EXPECT_TRUE(g_PaintManagerHolder.OnThemeChanged(nullptr, 7, 0));
    EXPECT_EQ(with({ "a:theme 7", "b:theme 7" }), TakeLog());

    // with forwarding off nothing reaches the manager or the bridges
    g_PaintManagerHolder.m_bForwardSystemMessages = false;
    EXPECT_FALSE(g_PaintManagerHolder.OnSysColorChange(nullptr));
    EXPECT_FALSE(g_PaintManagerHolder.OnThemeChanged(nullptr, 0, 0));
    // The holder is global, so a flag left off would silence system changes in later tests.
    g_PaintManagerHolder.m_bForwardSystemMessages = true;
    EXPECT_TRUE(TakeLog().empty());

    // an empty bridge list: the manager alone reacts
    a.UninstallFromPaintManager();
    b.UninstallFromPaintManager();
    // The result says that the change was handled, not that some bridge received it, so it stays
    // true with an empty list.
    EXPECT_TRUE(g_PaintManagerHolder.OnSysColorChange(nullptr));
    EXPECT_EQ(refresh, TakeLog());
    // Replaces the recording manager while this test can still drop its deletion entry, so that
    // the entry does not turn up in a later log.
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new CExtPaintManagerXP));
    TakeLog();
}

TEST(PaintManagerHolder, WheelScrollLines)
{
    // The starting value 3 is what gets written back at the end if the query fails.
    UINT nSaved = 3;
    ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nSaved, 0);
    struct Row { UINT setting; UINT expected; };
    // Settings below 2 are raised to 2, and larger ones are taken as they are.
    const Row rows[] = { { 0, 2 }, { 1, 2 }, { 2, 2 }, { 5, 5 } };
    for (const Row& r : rows) {
        ::SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, r.setting, nullptr, 0);
        // The setting is changed without a broadcast, so the holder has to be notified by hand
        // before it reads the new value.
        g_PaintManagerHolder.OnSettingChange(nullptr, SPI_SETWHEELSCROLLLINES, nullptr);
        EXPECT_EQ(r.expected, g_PaintManagerHolder.GetWheelScrollLines()) << r.setting;
    }
    // cached until a setting or theme change
    ::SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, 7, nullptr, 0);
    EXPECT_EQ(5u, g_PaintManagerHolder.GetWheelScrollLines());
    g_PaintManagerHolder.OnSysColorChange(nullptr);
    // A system colour change keeps the cached number: the system already says 7 and the holder
    // still answers 5. The theme change below drops the cache.
    EXPECT_EQ(5u, g_PaintManagerHolder.GetWheelScrollLines());
    g_PaintManagerHolder.OnThemeChanged(nullptr, 0, 0);
    EXPECT_EQ(7u, g_PaintManagerHolder.GetWheelScrollLines());
    ::SystemParametersInfoA(SPI_SETWHEELSCROLLLINES, nSaved, nullptr, 0);
    // Lets the holder forget the test's value once the user's setting is back.
    g_PaintManagerHolder.OnSettingChange(nullptr, 0, nullptr);
}

namespace {

// These names make up the registry path under HKEY_CURRENT_USER that the state test writes to and
// removes at its end.
const char* const kCompany = "ZzTestCompany";
const char* const kProduct = "ZzTestProduct";
const char* const kProfile = "Profile-1";

// Builds the saved form by hand: 16 zero bytes, the MFC tag 0xFFFF for a new class, the schema,
// the length of the name, and the name without a terminator. Words are stored low byte first.
// "CDC" with schema 1 gives 16 + 6 + 3 = 25 bytes, ending in FF FF 01 00 03 00 and the three
// letters.
std::vector<BYTE> StateImage(const char* className, WORD schema = 1)
{
    std::vector<BYTE> v(16, 0);
    v.push_back(0xFF);
    v.push_back(0xFF);
    v.push_back(static_cast<BYTE>(schema));
    v.push_back(static_cast<BYTE>(schema >> 8));
    const WORD len = static_cast<WORD>(strlen(className));
    v.push_back(static_cast<BYTE>(len));
    v.push_back(static_cast<BYTE>(len >> 8));
    v.insert(v.end(), className, className + len);
    return v;
}

// Goes through the same archive functions and path as the saved state, so LoadState finds a
// handmade image as if it had been saved.
bool StoreImage(const std::vector<BYTE>& image)
{
    CMemFile file;
    file.Write(image.data(), static_cast<UINT>(image.size()));
    const CString path = BuildProfileRegistryPath("PaintManager", kProfile, kCompany, kProduct);
    return RegistryArchiveSave(file, path, HKEY_CURRENT_USER);
}

// An empty result means that nothing could be loaded. The read follows without a seek, so it
// relies on the load leaving the file position at the start.
std::vector<BYTE> LoadImage()
{
    CMemFile file;
    const CString path = BuildProfileRegistryPath("PaintManager", kProfile, kCompany, kProduct);
    std::vector<BYTE> v;
    if (!RegistryArchiveLoad(file, path, HKEY_CURRENT_USER))
        return v;
    v.resize(static_cast<size_t>(file.GetLength()));
    file.Read(v.data(), static_cast<UINT>(v.size()));
    return v;
}

} // namespace

// A serialisable class that is not a theme.
class CZzNotATheme : public CObject
{
    // Makes the class known to MFC by name, so that an archive can really create an object, which
    // the holder must then recognise as no theme and delete.
    DECLARE_SERIAL(CZzNotATheme)
public:
    CZzNotATheme() { ++s_nCreated; }
    ~CZzNotATheme() override { ++s_nDeleted; }
    // Running totals for the whole program. Equal totals mean that no object is left over; a
    // single test has to compare against values taken before its step.
    static int s_nCreated, s_nDeleted;
};
int CZzNotATheme::s_nCreated = 0;
int CZzNotATheme::s_nDeleted = 0;

// Schema 1 matches the default of StateImage, so the load gets past the version check and the
// refusal is due to the type.
IMPLEMENT_SERIAL(CZzNotATheme, CObject, VERSIONABLE_SCHEMA | 1)

// A theme that counts its objects.
class CZzCountedTheme : public CExtPaintManager
{
    // Gives creation from the runtime class, which InstallPaintManagerClass needs.
    DECLARE_DYNCREATE(CZzCountedTheme)
public:
    CZzCountedTheme() { ++s_nCreated; }
    ~CZzCountedTheme() override { ++s_nDeleted; }
    static int s_nCreated, s_nDeleted;
};
int CZzCountedTheme::s_nCreated = 0;
int CZzCountedTheme::s_nDeleted = 0;

IMPLEMENT_DYNCREATE(CZzCountedTheme, CExtPaintManager)

TEST(PaintManagerHolder, ThemeMadeByClassButRefusedIsDeleted)
{
    PaintManagerScope restoreTheme;
    RecordingBridge a("a");
    a.RegisterWithPaintManager();
    // The attempt by class happens inside the notification of the outer install below.
    a.m_pNestedClass = RUNTIME_CLASS(CZzCountedTheme);
    const int nCreated = CZzCountedTheme::s_nCreated, nDeleted = CZzCountedTheme::s_nDeleted;
    RecordingManager* pOuter = new RecordingManager("outer");
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pOuter));
    // Made from its class while the outer install notifies: refused and not kept anywhere.
    EXPECT_FALSE(a.m_bNestedClassResult);
    EXPECT_EQ(1, CZzCountedTheme::s_nCreated - nCreated);
    EXPECT_EQ(1, CZzCountedTheme::s_nDeleted - nDeleted);
    EXPECT_EQ(pOuter, g_PaintManagerHolder.GetCurrentPaintManager());
    // Outside a notification the same class installs.
    a.UninstallFromPaintManager();
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CZzCountedTheme)));
    EXPECT_EQ(RUNTIME_CLASS(CZzCountedTheme),
              g_PaintManagerHolder.GetCurrentPaintManager()->GetRuntimeClass());
    // Installing another theme makes the holder delete the counted one, so the totals have to meet
    // again.
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManagerXP)));
    EXPECT_EQ(CZzCountedTheme::s_nCreated, CZzCountedTheme::s_nDeleted);
    TakeLog();
}

TEST(PaintManagerHolder, ThemeStateInTheRegistry)
{
    PaintManagerScope restoreTheme;
    EXPECT_EQ("Software\\ZzTestCompany\\ZzTestProduct\\ZidiZAZ\\Profiles\\Profile-1\\PaintManager",
              std::string(static_cast<LPCTSTR>(
                  BuildProfileRegistryPath("PaintManager", kProfile, kCompany, kProduct))));

    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManagerStudio2008)));
    ASSERT_TRUE(g_PaintManagerHolder.SaveState(kCompany, kProduct, kProfile));
    // The whole image is compared. This class name has 26 letters, so it is 16 + 6 + 26 = 48 bytes
    // long.
    EXPECT_EQ(StateImage("CExtPaintManagerStudio2008"), LoadImage());

    // Switches to a different theme first, so finding Studio 2008 again can only come from the
    // load.
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManagerXP)));
    ASSERT_TRUE(g_PaintManagerHolder.LoadState(kCompany, kProduct, kProfile));
    CExtPaintManager* pLoaded = g_PaintManagerHolder.GetCurrentPaintManager();
    EXPECT_EQ(RUNTIME_CLASS(CExtPaintManagerStudio2008), pLoaded->GetRuntimeClass());
    EXPECT_LE(50, pLoaded->GetColorTableSize());   // installed: tables built

    // themes of the Office family are stored and restored the same way
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManagerOffice2010_R2_Blue)));
    ASSERT_TRUE(g_PaintManagerHolder.SaveState(kCompany, kProduct, kProfile));
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManagerXP)));
    ASSERT_TRUE(g_PaintManagerHolder.LoadState(kCompany, kProduct, kProfile));
    EXPECT_EQ(RUNTIME_CLASS(CExtPaintManagerOffice2010_R2_Blue),
              g_PaintManagerHolder.GetCurrentPaintManager()->GetRuntimeClass());

    // refused: classes that may not be installed; the current manager stays
    CExtPaintManager* pBefore = g_PaintManagerHolder.GetCurrentPaintManager();
    const int nDeletedBefore = CZzNotATheme::s_nDeleted;
    struct Refused { const char* name; WORD schema; };
    const Refused refused[] = {
        { "CExtPaintManagerOffice2007_Impl", 1 },    // no creation
        { "CExtPaintManagerOffice2010_Impl", 1 },
        { "CZzNotATheme", 1 },                      // not a paint manager
        { "CExtNoSuchTheme", 1 },
        { "CDC", 1 },
    };
    // Each image is well formed and fails only through the class it names, so the refusal cannot
    // come from damaged data.
    for (const Refused& r : refused) {
        ASSERT_TRUE(StoreImage(StateImage(r.name, r.schema)));
        EXPECT_FALSE(g_PaintManagerHolder.LoadState(kCompany, kProduct, kProfile)) << r.name;
        EXPECT_EQ(pBefore, g_PaintManagerHolder.GetCurrentPaintManager()) << r.name;
    }
    EXPECT_EQ(CZzNotATheme::s_nCreated, CZzNotATheme::s_nDeleted);
    // Only the row naming this class can create such an object, so exactly one is made and deleted
    // over the loop.
    EXPECT_EQ(1, CZzNotATheme::s_nDeleted - nDeletedBefore);

    // a damaged image: false, or the silent user exception when asked
    std::vector<BYTE> truncated = StateImage("CExtPaintManagerStudio2008");
    // 20 bytes keep the reserved words, the tag and the schema, and end just before the length of
    // the name.
    truncated.resize(20);
    ASSERT_TRUE(StoreImage(truncated));
    EXPECT_FALSE(g_PaintManagerHolder.LoadState(kCompany, kProduct, kProfile));
    bool bThrown = false;
    try {
        // The last argument asks for an exception instead of a plain false. The profile does not
        // exist, so the load is bound to fail.
        g_PaintManagerHolder.LoadState(kCompany, kProduct, "NoSuchProfile", HKEY_CURRENT_USER, true);
    } catch (CUserException* e) {
        bThrown = true;
        // MFC exceptions caught by pointer are released with Delete, not with the delete operator.
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
    EXPECT_EQ(pBefore, g_PaintManagerHolder.GetCurrentPaintManager());

    HKEY h;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZzTestCompany", 0, KEY_ALL_ACCESS, &h) == ERROR_SUCCESS) {
        // RegDeleteKey refuses a key that still has subkeys, so the tree below is emptied first.
        DeleteRegistrySubkeysRecursive(h);
        ::RegCloseKey(h);
        ::RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\ZzTestCompany");
    }
}

TEST(PaintManagerHolder, ProfilePathReplacesControlCharacters)
{
    // Besides tab, carriage return and line feed, "*" and "?" are replaced too, one underscore for
    // each character. The arguments come as section, profile, company, product, but the path runs
    // company, product, profile, section.
    EXPECT_EQ("Software\\A_B\\C_D\\ZidiZAZ\\Profiles\\E_F_\\G_H",
              std::string(static_cast<LPCTSTR>(BuildProfileRegistryPath("G*H", "E\rF\n", "A\tB", "C?D"))));
}

TEST(PaintManagerHolder, SynchronisedHolderFollows)
{
    PaintManagerScope restoreTheme;
    CExtPaintManagerAutoPtr follower;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManagerOffice2003)));
    // A holder cannot follow itself, and a null follower is refused.
    EXPECT_FALSE(g_PaintManagerHolder.InstallSyncSink(&g_PaintManagerHolder, true, false));
    EXPECT_FALSE(g_PaintManagerHolder.InstallSyncSink(nullptr, true, false));
    // The last argument synchronises at once, so the follower has a theme before the next install
    // takes place.
    ASSERT_TRUE(g_PaintManagerHolder.InstallSyncSink(&follower, true, true));
    // Adding a follower that is already listed reports success but does not list it twice.
    EXPECT_TRUE(g_PaintManagerHolder.InstallSyncSink(&follower, true, false));   // once only
    EXPECT_EQ(1, g_PaintManagerHolder.GetSyncSinkCount());
    ASSERT_NE(nullptr, follower.m_pPaintManager);
    EXPECT_EQ(RUNTIME_CLASS(CExtPaintManagerOffice2003), follower.m_pPaintManager->GetRuntimeClass());

    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManagerNativeXP)));
    EXPECT_EQ(RUNTIME_CLASS(CExtPaintManagerNativeXP), follower.m_pPaintManager->GetRuntimeClass());

    // False as the second argument removes the follower. A second removal finds nothing and
    // reports false.
    EXPECT_TRUE(g_PaintManagerHolder.InstallSyncSink(&follower, false, false));
    EXPECT_FALSE(g_PaintManagerHolder.InstallSyncSink(&follower, false, false));
    EXPECT_EQ(0, g_PaintManagerHolder.GetSyncSinkCount());
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManagerXP)));
    // Once removed, the follower keeps the last theme it was given.
    EXPECT_EQ(RUNTIME_CLASS(CExtPaintManagerNativeXP), follower.m_pPaintManager->GetRuntimeClass());
}

namespace {
// Reads from the current position without rewinding, so it also shows where the stream was left.
// Read can succeed with zero bytes at the end, which is why the count is tested as well.
std::vector<BYTE> StreamBytes(IStream* pStream)
{
    std::vector<BYTE> v;
    BYTE buf[256];
    ULONG nRead = 0;
    while (SUCCEEDED(pStream->Read(buf, sizeof(buf), &nRead)) && nRead > 0)
        v.insert(v.end(), buf, buf + nRead);
    return v;
}

IStream* StreamOf(const std::vector<BYTE>& bytes)
{
    IStream* pStream = nullptr;
    // TRUE lets the stream free its memory on the final Release, which is up to the caller.
    if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, &pStream)))
        return nullptr;
    ULONG nWritten = 0;
    pStream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &nWritten);
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    // Writing leaves the position at the end; without this seek the reader would find nothing.
    pStream->Seek(zero, STREAM_SEEK_SET, nullptr);
    return pStream;
}
} // namespace

TEST(PaintManagerHolder, SynchronisationStreamHoldsTheClassRecord)
{
    PaintManagerScope restoreTheme;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManagerStudio2005)));
    // On new memory and on memory the caller gives, the stream starts at the class record.
    HGLOBAL hGlobal = ::GlobalAlloc(GMEM_MOVEABLE, 0);
    // The caller's block is freed after the loop, so releasing the stream made on it must not free
    // it already.
    for (HGLOBAL h : { HGLOBAL(nullptr), hGlobal }) {
        IStream* pStream = g_PaintManagerHolder.CreateSyncStream(h);
        ASSERT_NE(nullptr, pStream);
        std::vector<BYTE> expected = StateImage("CExtPaintManagerStudio2005");
        expected.erase(expected.begin(), expected.begin() + 16);   // no reserved words here
        EXPECT_EQ(expected, StreamBytes(pStream));
        pStream->Release();
    }
    ::GlobalFree(hGlobal);

    // A follower takes what such a stream names; anything else leaves it as it is.
    CExtPaintManagerAutoPtr follower;
    std::vector<BYTE> bytes = StateImage("CExtPaintManagerStudio2008");
    bytes.erase(bytes.begin(), bytes.begin() + 16);
    IStream* pStream = StreamOf(bytes);
    // The follower is in no list here; it is driven by the stream alone.
    follower.ApplySyncStream(pStream);
    pStream->Release();
    ASSERT_NE(nullptr, follower.m_pPaintManager);
    CExtPaintManager* pFollowed = follower.m_pPaintManager;
    EXPECT_EQ(RUNTIME_CLASS(CExtPaintManagerStudio2008), pFollowed->GetRuntimeClass());
    // The flag has to be down again after success and, as checked below, after a refused or cut
    // record.
    EXPECT_FALSE(follower.IsSynchronizing());

    const int nDeletedBefore = CZzNotATheme::s_nDeleted;
    // Three ways to fail: a class that is no theme, a theme base that cannot be created, and a
    // name nobody registered.
    for (const char* name : { "CZzNotATheme", "CExtPaintManagerOffice2010_Impl", "CExtNoSuchTheme" }) {
        bytes = StateImage(name);
        bytes.erase(bytes.begin(), bytes.begin() + 16);
        pStream = StreamOf(bytes);
        follower.ApplySyncStream(pStream);
        pStream->Release();
        EXPECT_EQ(pFollowed, follower.m_pPaintManager) << name;
        EXPECT_FALSE(follower.IsSynchronizing()) << name;
    }
    EXPECT_EQ(1, CZzNotATheme::s_nDeleted - nDeletedBefore);
    EXPECT_EQ(CZzNotATheme::s_nCreated, CZzNotATheme::s_nDeleted);
    // A cut record is dropped as well.
    pStream = StreamOf({ 0xFF, 0xFF, 0x01 });
    // The three bytes hold the tag and half of the schema word.
    follower.ApplySyncStream(pStream);
    pStream->Release();
    EXPECT_EQ(pFollowed, follower.m_pPaintManager);
    EXPECT_FALSE(follower.IsSynchronizing());
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManagerXP)));
}

namespace {
// Steers the fake theme functions below and counts their calls. The defaults describe a themed
// system on which all seven colour queries succeed.
struct FakeStyle
{
    BOOL themed = TRUE;
    const wchar_t* file = L"";
    const wchar_t* colour = L"";
    HRESULT nameResult = S_OK;
    int colorsBeforeFailure = 7;
    int colorCalls = 0;
    int opens = 0, closes = 0;
} g_style;

BOOL WINAPI FakeIsAppThemed() { return g_style.themed; }
// The buffer sizes are ignored, so the strings in the rows have to fit the caller's buffers. Both
// names are filled in even when the result is a failure, so the failing row shows that the result
// itself is checked.
HRESULT WINAPI FakeThemeName(LPWSTR file, int, LPWSTR colour, int, LPWSTR, int)
{
    lstrcpyW(file, g_style.file);
    lstrcpyW(colour, g_style.colour);
    return g_style.nameResult;
}
// The handle is any non-null value; the fakes only pass it around and never look behind it.
HTHEME WINAPI FakeOpenTheme(HWND, LPCWSTR) { ++g_style.opens; return reinterpret_cast<HTHEME>(0x77); }
HRESULT WINAPI FakeCloseTheme(HTHEME) { ++g_style.closes; return S_OK; }
// The red channel carries the property number less 3800, so a colour tells which property was
// asked for. Failing calls are counted too.
HRESULT WINAPI FakeThemeColor(HTHEME, int part, int state, int prop, COLORREF* clr)
{
    if (g_style.colorCalls++ >= g_style.colorsBeforeFailure || part != 2 || state != 0)
        return E_FAIL;
    *clr = RGB(prop - 3800, 0, 0);
    return S_OK;
}
} // namespace

TEST(PaintManagerHolder, DetectsTheVisualStyleScheme)
{
    CExtPaintManagerAutoPtr holder;
    // The fakes go into the function table of this local holder, so the global one keeps its real
    // theme functions.
    FARPROC* e = holder.m_UxTheme.m_arrEntries;
    e[CExtUxTheme::UXT_IsAppThemed] = reinterpret_cast<FARPROC>(&FakeIsAppThemed);
    e[CExtUxTheme::UXT_GetCurrentThemeName] = reinterpret_cast<FARPROC>(&FakeThemeName);
    e[CExtUxTheme::UXT_OpenThemeData] = reinterpret_cast<FARPROC>(&FakeOpenTheme);
    e[CExtUxTheme::UXT_CloseThemeData] = reinterpret_cast<FARPROC>(&FakeCloseTheme);
    e[CExtUxTheme::UXT_GetThemeColor] = reinterpret_cast<FARPROC>(&FakeThemeColor);
    struct Row { BOOL themed; const wchar_t* file; const wchar_t* colour; HRESULT hr; int scheme; };
    // The scheme depends on the file name, whatever its folder or letter case, together with the
    // colour name. NormalColor means 1 for Luna and 4 for Royale, and other pairs give 0.
    const Row rows[] = {
        { TRUE, L"C:\\WINDOWS\\Resources\\Themes\\Luna\\LUNA.MSSTYLES", L"NormalColor", S_OK, 1 },
        { TRUE, L"c:\\luna.msstyles", L"HomeStead", S_OK, 2 },
        { TRUE, L"c:\\luna.msstyles", L"Metallic", S_OK, 3 },
        { TRUE, L"c:\\luna.msstyles", L"Other", S_OK, 0 },
        { TRUE, L"c:\\Royale.msstyles", L"NormalColor", S_OK, 4 },
        { TRUE, L"c:\\royale.msstyles", L"Metallic", S_OK, 0 },
        { TRUE, L"c:\\aero.msstyles", L"NormalColor", S_OK, 0 },
        { TRUE, L"c:\\luna.msstyles", L"NormalColor", E_FAIL, 0 },
        { FALSE, L"c:\\luna.msstyles", L"NormalColor", S_OK, 0 },
    };
    for (const Row& r : rows) {
        // A fresh copy also resets the counters, so opens and closes belong to this row alone.
        g_style = FakeStyle();
        g_style.themed = r.themed;
        g_style.file = r.file;
        g_style.colour = r.colour;
        g_style.nameResult = r.hr;
        holder.DetectLunaColorScheme();
        EXPECT_EQ(r.scheme, holder.m_nLunaColorScheme) << r.colour;
        // the task band is read whenever the application is themed, and closed again
        EXPECT_EQ(r.themed ? 1 : 0, g_style.opens);
        EXPECT_EQ(g_style.opens, g_style.closes);
        EXPECT_EQ(r.themed == TRUE, holder.m_bTaskBandColorsValid);
    }
    // the seven task-band colours, in their order
    const COLORREF expected[7] = { RGB(4, 0, 0), RGB(5, 0, 0), RGB(6, 0, 0), RGB(7, 0, 0),
                                   RGB(8, 0, 0), RGB(21, 0, 0), RGB(23, 0, 0) };
    // The last row was not themed, so these colours stem from an earlier row: the valid flag was
    // lowered but the array kept its values.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(expected[i], holder.m_arrTaskBandColors[i]) << i;
    // one failing colour invalidates the set and stops the reading
    g_style = FakeStyle();
    g_style.colorsBeforeFailure = 3;
    holder.DetectLunaColorScheme();
    EXPECT_FALSE(holder.m_bTaskBandColorsValid);
    // Three queries succeed, the fourth fails and the remaining three are not made. The theme
    // handle is closed all the same.
    EXPECT_EQ(4, g_style.colorCalls);
    EXPECT_EQ(1, g_style.closes);
}

TEST(PaintManagerHolder, LunaSchemeAnswers)
{
    CExtPaintManager base;
    CExtPaintManagerXP xp;
    CExtPaintManagerOffice2003 office;
    CExtPaintManagerOffice2003NoThemes noThemes;
    // The managers take their answers from the global holder, so the test changes its state and
    // has to put it back.
    CExtPaintManagerAutoPtr& h = g_PaintManagerHolder;
    const int savedScheme = h.m_nLunaColorScheme;
    const BYTE savedFlags2 = h.m_nOsFlags2;
    FARPROC savedThemed = h.m_UxTheme.m_arrEntries[CExtUxTheme::UXT_IsAppThemed];
    h.m_UxTheme.m_arrEntries[CExtUxTheme::UXT_IsAppThemed] = reinterpret_cast<FARPROC>(&FakeIsAppThemed);

    struct Row { int scheme; bool vista; BOOL themed; int answer; bool xpActive; };
    // A detected scheme is reported as it is, even without theming, but counts as active only when
    // themed. With no scheme, a themed Vista or later answers 5. The base class and the no-themes
    // variant are never active in these rows.
    const Row rows[] = {
        { 1, true, TRUE, 1, true },
        { 4, false, TRUE, 4, true },
        { 2, true, FALSE, 2, false },     // a scheme without theming is not active
        { 0, true, TRUE, 5, true },       // Vista or later, themed, composition off
        { 0, true, FALSE, 0, false },
        { 0, false, TRUE, 0, false },
    };
    for (const Row& r : rows) {
        h.m_nLunaColorScheme = r.scheme;
        // Bit 0x20 alone is switched, so the other system flags stay as detected.
        h.m_nOsFlags2 = r.vista ? (savedFlags2 | 0x20) : static_cast<BYTE>(savedFlags2 & ~0x20);
        g_style.themed = r.themed;
        SCOPED_TRACE(testing::Message() << r.scheme << " vista " << r.vista << " themed " << r.themed);
        EXPECT_EQ(r.answer, base.GetLunaColorScheme());
        EXPECT_FALSE(base.IsThemedColorSchemeActive());
        EXPECT_EQ(r.xpActive, xp.IsThemedColorSchemeActive());
        EXPECT_EQ(r.xpActive, office.IsThemedColorSchemeActive());   // not high contrast here
        EXPECT_FALSE(noThemes.IsThemedColorSchemeActive());
    }
    // The checks in the loop are EXPECTs, which do not leave the test, so this restoring is
    // reached even after a failure.
    h.m_UxTheme.m_arrEntries[CExtUxTheme::UXT_IsAppThemed] = savedThemed;
    h.m_nLunaColorScheme = savedScheme;
    h.m_nOsFlags2 = savedFlags2;
}

TEST(PaintManagerHolder, InstallClearsGeneratedCommandIcons)
{
    PaintManagerScope restoreTheme;
    ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow("ZzHolderProfile"));
    ASSERT_NE(nullptr, g_CmdManager->NewCommand("ZzHolderProfile", 4711));
    CExtCmdIcon icon;
    const SIZE size = { 16, 16 };
    ASSERT_TRUE(icon.m_bmpNormal.CreateFilled(RGB(255, 0, 0), size));
    ASSERT_TRUE(g_CmdManager->SetCommandIcon("ZzHolderProfile", 4711, icon));
    // The test goes on with the icon held by the command manager, because that is the one an
    // install has to reach, not the local.
    CExtCmdIcon* pIcon = g_CmdManager->GetCommandIcon("ZzHolderProfile", 4711);
    ASSERT_NE(nullptr, pIcon);
    // The disabled image is derived for the current manager, which makes it stale as soon as
    // another one is installed.
    ASSERT_TRUE(pIcon->GenerateDisabled(g_PaintManagerHolder.GetCurrentPaintManager()));
    ASSERT_FALSE(pIcon->m_bmpDisabled.IsEmpty());

    // a new paint manager: the command manager drops the images made for the old one
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new CExtPaintManagerOffice2003));
    // Only the derived image goes. The normal one was supplied by the caller and could not be made
    // again.
    EXPECT_TRUE(pIcon->m_bmpDisabled.IsEmpty());
    EXPECT_FALSE(pIcon->m_bmpNormal.IsEmpty());
    // The command manager is global, so the profile is removed to leave nothing for other tests.
    g_CmdManager->DeleteProfile("ZzHolderProfile", true);
}
