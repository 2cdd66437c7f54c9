/*
 * Owns the current paint manager and whatever must follow when it changes. The constructor
 * classifies the system, looks up optional API functions and measures the screen; the manager is
 * created on first demand. InstallPaintManager swaps managers: it rebuilds the new one's
 * resources, then tells command icons, bridges and synchronisation sinks, while m_nInstallDepth
 * refuses nested installs. System messages take another path: ForwardSystemChange accepts an
 * elected source window and calls the manager, then the bridges. Saved state and synchronisation
 * streams store a runtime class ahead of the data, so the reader can create the right object.
 */
#include "ExtPaintManagerHolder.h"

#include "ExtCmdManager.h"
#include "ExtOsVersion.h"
#include "ExtPaintFunctions.h"
#include "ExtPaintManager.h"
#include "ExtRegistryArchive.h"
#include "ExtSystemColours.h"
#include "ExtGlyphs.h"

#include <cwchar>
#include <cwctype>

// Its constructor runs during static initialisation, so the globals it reads, such as the scheme
// and colour-depth overrides, must have constant initialisers to be ready in time.
CExtPaintManagerAutoPtr g_PaintManagerHolder FW_REGISTRATION_ATTR;

// ---- synchronisation sinks ------------------------------------------------------------------

CExtPmSynchronizeSink::CExtPmSynchronizeSink()
    : m_nSyncFlags(0)
    , m_dwOwnerThreadId(::GetCurrentThreadId())
{
}

CExtPmSynchronizeSink::~CExtPmSynchronizeSink()
{
    // The list holds plain pointers; the sinks themselves belong to others and are not deleted.
    m_arrSyncSinks.clear();
}

DWORD CExtPmSynchronizeSink::GetOwnerThreadId()
{
    return m_dwOwnerThreadId;
}

bool CExtPmSynchronizeSink::IsSynchronizing()
{
    return (m_nSyncFlags & 0x01) != 0;
}

// Identity test used both for searching the list and for refusing a sink that is the object
// itself.
bool CExtPmSynchronizeSink::IsSameSink(CExtPmSynchronizeSink* pSink)
{
    return pSink == this;
}

int CExtPmSynchronizeSink::FindSyncSink(CExtPmSynchronizeSink* pSink)
{
    for (size_t i = 0; i < m_arrSyncSinks.size(); ++i)
        if (m_arrSyncSinks[i]->IsSameSink(pSink))
            return static_cast<int>(i);
    return -1;
}

bool CExtPmSynchronizeSink::InstallSyncSinkImpl(CExtPmSynchronizeSink* pSink, bool bInstall,
                                                bool bSynchronizeNow)
{
    // Installing a sink twice keeps one entry and still succeeds, and bSynchronizeNow then sends
    // it the state again. The result tells only that the sink is registered, not that a stream
    // could be made or applied.
    if (bInstall) {
        if (pSink == nullptr || pSink->IsSameSink(this))
            return false;
        if (FindSyncSink(pSink) < 0)
            m_arrSyncSinks.push_back(pSink);
        if (bSynchronizeNow) {
            if (IStream* pStream = CreateSyncStream(nullptr)) {
                pSink->ApplySyncStream(pStream);
                pStream->Release();
            }
        }
        return true;
    }
    // Removing null means removing every sink, and succeeds even when the list is empty.
    if (pSink == nullptr) {
        m_arrSyncSinks.clear();
        return true;
    }
    const int nIndex = FindSyncSink(pSink);
    if (nIndex < 0)
        return false;
    m_arrSyncSinks.erase(m_arrSyncSinks.begin() + nIndex);
    return true;
}

// Sends one stream to all sinks in turn. A sink reads from the current position, so the stream is
// rewound after each one; if rewinding fails, the remaining sinks are skipped, since they would
// start reading in the middle.
void CExtPmSynchronizeSink::BroadcastSync(HGLOBAL hGlobal)
{
    IStream* pStream = CreateSyncStream(hGlobal);
    if (pStream == nullptr)
        return;
    // The loop runs over a copy because a sink may install or remove sinks while it applies the
    // stream. A sink removed during the round still gets its turn, so it has to stay alive until
    // the round ends.
    for (CExtPmSynchronizeSink* pSink : std::vector<CExtPmSynchronizeSink*>(m_arrSyncSinks)) {
        pSink->ApplySyncStream(pStream);
        LARGE_INTEGER zero;
        zero.QuadPart = 0;
        if (FAILED(pStream->Seek(zero, STREAM_SEEK_SET, nullptr)))
            break;
    }
    pStream->Release();
}

// Writes the object's runtime class, then whatever fnWrite adds, and returns the stream rewound to
// the class. The caller owns the returned reference and must release it. Null means that creating,
// writing or rewinding failed; framework exceptions are turned into null as well.
IStream* CExtPmSynchronizeSink::CreateClassStream(HGLOBAL hGlobal, CObject* pObject,
                                                 const std::function<void(CArchive&)>& fnWrite)
{
    IStream* pStream = nullptr;
    // The second argument decides who frees the memory: a block allocated by the stream goes with
    // its last reference, while a block passed in by the caller stays the caller's.
    if (FAILED(::CreateStreamOnHGlobal(hGlobal, hGlobal == nullptr, &pStream))
        || pStream == nullptr)
        return nullptr;
    try {
        pStream->AddRef();   // the file holds (and releases) a reference of its own
        COleStreamFile file(pStream);
        {
            // With bNoFlushOnDelete an exception from fnWrite does not make the archive's
            // destructor write during unwinding. In return, the normal path has to flush and close
            // explicitly.
            CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
            ar.WriteClass(pObject->GetRuntimeClass());
            fnWrite(ar);
            ar.Flush();
            ar.Close();
        }
        LARGE_INTEGER zero;
        zero.QuadPart = 0;
        // Without the rewind a reader would start at the end and find no class.
        if (FAILED(pStream->Seek(zero, STREAM_SEEK_SET, nullptr))) {
            pStream->Release();
            return nullptr;
        }
        return pStream;
    } catch (CException* pException) {
        pException->Delete();
        pStream->Release();
        return nullptr;
    }
}

// Reads the class, creates the object and hands it to fnAccept if it is of kind pKind. From that
// call on fnAccept owns the object and must delete it on every path that does not keep it,
// including when it throws. Failures are swallowed, so the caller cannot tell whether the stream
// was accepted.
void CExtPmSynchronizeSink::ApplyClassStream(
    IStream* pStream, CRuntimeClass* pKind,
    const std::function<void(CObject*, CArchive&)>& fnAccept)
{
    // A stream that arrives while another is being applied is ignored. This ends the echo between
    // two objects registered with each other: applying A's stream makes B broadcast, A may
    // broadcast in answer, and B drops that reply.
    if (pStream == nullptr || IsSynchronizing())
        return;
    m_nSyncFlags |= 0x01;
    pStream->AddRef();   // released by the file
    COleStreamFile file(pStream);
    try {
        CArchive ar(&file, CArchive::load, 4096);
        CRuntimeClass* pClass = ar.ReadClass();
        CObject* pObject = pClass != nullptr ? pClass->CreateObject() : nullptr;
        if (pObject != nullptr) {
            if (pObject->IsKindOf(pKind))
                fnAccept(pObject, ar);
            else
                delete pObject;
        }
        // Drops unread data, so a stream with more content than fnAccept used does no harm.
        ar.Abort();
    } catch (CException* pException) {
        pException->Delete();
    } catch (...) {
    }
    // Reached after success and after a caught exception alike; if the bit stayed set, every later
    // stream would be ignored.
    m_nSyncFlags &= ~0x01;
}

// ---- the holder -------------------------------------------------------------------------------

CExtPaintManagerAutoPtr::CExtPaintManagerAutoPtr()
    : m_pPaintManager(nullptr)
    , m_bWheelLinesCached(false)
    , m_nWheelScrollLines(3)
    , m_strOsDescription("Unknown")
    , m_nOsFlags1(0)
    , m_nOsFlags2(0)
    , m_nDpiX(96)
    , m_nDpiY(96)
    , m_nDpiAverage(96)
    , m_nDpiLevel(1)
    , m_lfDpiScale(1.0)
    , m_dwOptions(0x0F)
    , m_nInstallDepth(0)
    , m_nMsgPaintManagerChanged(
          ::RegisterWindowMessageA("CExtPaintManager::CExtPaintManagerAutoPtr::m_nMsgPaintManagerChanged"))
    , m_bTaskBandColorsValid(false)
    , m_nLunaColorScheme(0)
    , m_bForwardSystemMessages(true)
    , m_hModuleMsImg32(nullptr)
    , m_pfnGradientFill(nullptr), m_pfnAlphaBlend(nullptr), m_pfnAlphaDIBBlend(nullptr)
    , m_pfnTransparentBlt(nullptr), m_pfnTransparentDIBits(nullptr)
    , m_hModuleUser32(nullptr)
    , m_pfnAnimateWindow(nullptr), m_pfnSetLayeredWindowAttributes(nullptr)
    , m_pfnUpdateLayeredWindow(nullptr), m_pfnPrintWindow(nullptr)
    , m_hModuleShlwapi(nullptr)
    , m_pfnSHAutoComplete(nullptr)
    , m_bLayeredWindows(false)
{
    for (COLORREF& clr : m_arrTaskBandColors)
        clr = 0;

    // GetOsVersionRecord fills only major, minor and platform, and leaves the structure untouched
    // when it fails. The zeros therefore supply the build number and service pack text used in the
    // description, and platform 0 if detection fails.
    std::memset(&m_osVersionInfo, 0, sizeof(m_osVersionInfo));
    m_osVersionInfo.dwOSVersionInfoSize = sizeof(m_osVersionInfo);
    GetOsVersionRecord(m_osVersionInfo);
    // Has to come before the library section below, which depends on the classification.
    ClassifySystem(m_osVersionInfo.dwMajorVersion, m_osVersionInfo.dwMinorVersion,
                   m_osVersionInfo.dwPlatformId);

    DetectLunaColorScheme();

    if (IsWin2000OrLater()) {
        m_hModuleMsImg32 = ::LoadLibraryA("msimg32.dll");
        // Each function is looked up at run time, so a system without one of them still starts the
        // program; the pointer then stays null and must be tested before use.
        if (m_hModuleMsImg32 != nullptr) {
            m_pfnGradientFill = ::GetProcAddress(m_hModuleMsImg32, "GradientFill");
            m_pfnAlphaBlend = ::GetProcAddress(m_hModuleMsImg32, "AlphaBlend");
            m_pfnAlphaDIBBlend = ::GetProcAddress(m_hModuleMsImg32, "AlphaDIBBlend");
            m_pfnTransparentBlt = ::GetProcAddress(m_hModuleMsImg32, "TransparentBlt");
            m_pfnTransparentDIBits = ::GetProcAddress(m_hModuleMsImg32, "TransparentDIBits");
        }
    }
    m_hModuleUser32 = ::LoadLibraryA("user32.dll");
    if (m_hModuleUser32 != nullptr) {
        m_pfnAnimateWindow = ::GetProcAddress(m_hModuleUser32, "AnimateWindow");
        m_pfnSetLayeredWindowAttributes =
            ::GetProcAddress(m_hModuleUser32, "SetLayeredWindowAttributes");
        m_pfnUpdateLayeredWindow = ::GetProcAddress(m_hModuleUser32, "UpdateLayeredWindow");
        m_pfnPrintWindow = ::GetProcAddress(m_hModuleUser32, "PrintWindow");
    }
    m_hModuleShlwapi = ::LoadLibraryA("SHLWAPI.DLL");
    if (m_hModuleShlwapi != nullptr)
        m_pfnSHAutoComplete = ::GetProcAddress(m_hModuleShlwapi, "SHAutoComplete");

    // 96 is kept for both axes when no screen device context is available.
    int nDpiX = 96, nDpiY = 96;
    if (HDC hDC = ::GetDC(nullptr)) {
        nDpiX = ::GetDeviceCaps(hDC, LOGPIXELSX);
        nDpiY = ::GetDeviceCaps(hDC, LOGPIXELSY);
        ::ReleaseDC(nullptr, hDC);
    }
    SetScreenDpi(nDpiX, nDpiY);
    // Must follow the user32 lookups, because the flag depends on m_pfnUpdateLayeredWindow.
    UpdateLayeredWindowsFlag();
}

CExtPaintManagerAutoPtr::~CExtPaintManagerAutoPtr()
{
    // The bridges are not owned, so they are only forgotten. Doing this first leaves none
    // registered while the manager is being destroyed.
    m_listBridges.clear();
    if (m_hModuleMsImg32 != nullptr)
        ::FreeLibrary(m_hModuleMsImg32);
    if (m_hModuleUser32 != nullptr)
        ::FreeLibrary(m_hModuleUser32);
    m_hModuleMsImg32 = nullptr;
    m_hModuleUser32 = nullptr;
    delete m_pPaintManager;
    m_pPaintManager = nullptr;
}

// Translates a version into two flag words and a description. The flags are cumulative, so a newer
// system also carries the "or later" bits of older ones. On platform 2, version 5.0 gives 0xA0 and
// 0x06, version 5.1 gives 0x20 and 0x0F, and version 6.1 gives 0x20 and 0xEE.
void CExtPaintManagerAutoPtr::ClassifySystem(DWORD dwMajor, DWORD dwMinor, DWORD dwPlatformId)
{
    m_nOsFlags1 = 0;
    m_nOsFlags2 = 0;
    const char* strName = "";
    switch (dwPlatformId) {
    case 0:
        m_nOsFlags1 |= 0x01;
        strName = "Win32s";
        break;
    case 1:
        m_nOsFlags1 |= 0x02;
        if (dwMajor == 4 && dwMinor == 0)
            m_nOsFlags1 |= 0x04;
        if (dwMajor == 4 && dwMinor > 0)
            m_nOsFlags1 |= 0x08;
        // Version 4.0 ends with flags 0x06 and version 4.10 with 0x1A; the name below is chosen
        // from bit 0x10.
        if (dwMajor > 4 || (dwMajor == 4 && dwMinor > 0))
            m_nOsFlags1 |= 0x10;
        if ((m_nOsFlags1 & 0x10) == 0)
            strName = "Windows 95";
        else if (dwMajor == 4 && dwMinor > 0)
            strName = "Windows 98";
        else
            strName = "Windows 98 or later";
        break;
    case 2: {
        m_nOsFlags1 |= 0x20;
        // Anything above 6.1 counts as 6.1 or later.
        const bool bWin7OrLater = dwMajor > 6 || (dwMajor == 6 && dwMinor >= 1);
        if (dwMajor == 4)
            m_nOsFlags1 |= 0x40;
        if (dwMajor == 5 && dwMinor == 0)
            m_nOsFlags1 |= 0x80;
        if (dwMajor == 5 && dwMinor == 1)
            m_nOsFlags2 |= 0x01;
        if (dwMajor >= 4)
            m_nOsFlags2 |= 0x02;
        if (dwMajor >= 5)
            m_nOsFlags2 |= 0x04;
        // Leaves out 5.0 alone: 5.1, 5.2 and all higher majors get the bit.
        if (dwMajor >= 5 && !(dwMajor == 5 && dwMinor == 0))
            m_nOsFlags2 |= 0x08;
        if (dwMajor == 6 && dwMinor == 0)
            m_nOsFlags2 |= 0x10;
        if (dwMajor >= 6)
            m_nOsFlags2 |= 0x20;
        if (bWin7OrLater)
            m_nOsFlags2 |= 0x40 | 0x80;
        // The exact 6.0 and the 6.1-or-later tests come first, so version 10.0 is also named
        // "Windows 7". Version 5.2 gets an empty name, and a major below 5 ends in the last
        // branch.
        if (dwMajor == 6 && dwMinor == 0)
            strName = "Windows Vista";
        else if (bWin7OrLater)
            strName = "Windows 7";
        else if (dwMajor == 5 && dwMinor == 0)
            strName = "Windows 2000";
        else if (dwMajor == 5 && dwMinor == 1)
            strName = "Windows XP";
        else if (dwMajor == 5)
            strName = "";
        else
            strName = "Windows NT";
        break;
    }
    default:
        break;
    }
    if (!IsWin2000OrLater())
        m_dwOptions &= ~0x08u;
    // The build number and service pack text come from m_osVersionInfo, not from the arguments, so
    // the structure must be filled or zeroed before this call.
    m_strOsDescription.Format("%s v.%lu.%lu (build %lu) %s", strName,
                              static_cast<unsigned long>(dwMajor),
                              static_cast<unsigned long>(dwMinor),
                              static_cast<unsigned long>(m_osVersionInfo.dwBuildNumber),
                              m_osVersionInfo.szCSDVersion);
}

// Picks a scaling level from the horizontal resolution; the vertical one enters only the average.
// Each limit lies midway between two common resolutions, for example 108 between 96 and 120. So 96
// gives level 1 (1.0), 120 level 2 (1.25), 144 level 3 (1.5) and 192 level 4 (2.0).
void CExtPaintManagerAutoPtr::SetScreenDpi(int nDpiX, int nDpiY)
{
    static const struct { int nBelow; int nLevel; double lfScale; } s_levels[] = {
        { 108, 1, 1.0 }, { 132, 2, 1.25 }, { 168, 3, 1.5 }, { 216, 4, 2.0 },
        { 264, 5, 2.5 }, { 312, 6, 3.0 }, { 360, 7, 3.5 },
    };
    m_nDpiX = nDpiX;
    m_nDpiY = nDpiY;
    m_nDpiAverage = (nDpiX + nDpiY) / 2;
    // Stays in force when no row matches, that is from 360 upwards.
    m_nDpiLevel = 8;
    m_lfDpiScale = 4.0;
    // The first row above the value wins, so the rows must stay in ascending order.
    for (const auto& level : s_levels) {
        if (nDpiX < level.nBelow) {
            m_nDpiLevel = level.nLevel;
            m_lfDpiScale = level.lfScale;
            break;
        }
    }
}

void CExtPaintManagerAutoPtr::UpdateLayeredWindowsFlag()
{
    // A depth of 15 admits high-colour and true-colour screens and keeps out palette screens of 8
    // bits or fewer.
    if (IsWin2000OrLater() && GetScreenColorDepth() >= 15 && m_pfnUpdateLayeredWindow != nullptr)
        m_bLayeredWindows = true;
}

namespace {

// A negative value means that the real theme is asked.
int g_nSchemeOverride = -1;
bool g_bTaskBandOverride = false;
COLORREF g_arrTaskBandOverride[7];

} // namespace

// Sets what the next DetectLunaColorScheme call reports; results already stored in a holder do not
// change. A non-null pTaskBandColors must point to seven colours, which are copied, so the array
// need not outlive the call. Scheme -1 switches back to real detection.
void OverrideVisualStyleDetection(int nScheme, const COLORREF* pTaskBandColors)
{
    g_nSchemeOverride = nScheme;
    g_bTaskBandOverride = pTaskBandColors != nullptr;
    for (int i = 0; i < 7; ++i)
        g_arrTaskBandOverride[i] = pTaskBandColors != nullptr ? pTaskBandColors[i] : 0;
}

// Finds the colour scheme number and, separately, the seven task band colours. Either can succeed
// without the other: a known scheme is kept even if the TASKBAND theme data cannot be opened.
// Scheme 0 means no theme or an unknown one.
void CExtPaintManagerAutoPtr::DetectLunaColorScheme()
{
    m_bTaskBandColorsValid = false;
    m_nLunaColorScheme = 0;
    if (g_nSchemeOverride >= 0) {
        m_nLunaColorScheme = g_nSchemeOverride;
        m_bTaskBandColorsValid = g_bTaskBandOverride;
        for (int i = 0; i < 7; ++i)
            m_arrTaskBandColors[i] = g_arrTaskBandOverride[i];
        return;
    }
    if (!m_UxTheme.IsAppThemed())
        return;
    wchar_t strFile[260] = { 0 }, strColor[260] = { 0 };
    if (m_UxTheme.GetCurrentThemeName(strFile, 260, strColor, 260, nullptr, 0) == S_OK) {
        // Both strings are lowered because the comparisons below are case-sensitive and written in
        // lower case.
        for (wchar_t* p = strFile; *p; ++p)
            *p = static_cast<wchar_t>(std::towlower(*p));
        for (wchar_t* p = strColor; *p; ++p)
            *p = static_cast<wchar_t>(std::towlower(*p));
        // The theme name is a path, so the file is searched for within it, while the colour name
        // must match in full. A path ending in "Luna.msstyles" with colour "HomeStead" gives 2.
        if (std::wcsstr(strFile, L"luna.msstyles") != nullptr) {
            if (std::wcscmp(strColor, L"normalcolor") == 0)
                m_nLunaColorScheme = 1;
            else if (std::wcscmp(strColor, L"homestead") == 0)
                m_nLunaColorScheme = 2;
            else if (std::wcscmp(strColor, L"metallic") == 0)
                m_nLunaColorScheme = 3;
        } else if (std::wcsstr(strFile, L"royale.msstyles") != nullptr
                   && std::wcscmp(strColor, L"normalcolor") == 0) {
            m_nLunaColorScheme = 4;
        }
    }
    if (m_UxTheme.OpenThemeData(::GetDesktopWindow(), L"TASKBAND") == nullptr)
        return;
    static const int s_props[7] = { 3804, 3805, 3806, 3807, 3808, 3821, 3823 };
    bool bAll = true;
    for (int i = 0; i < 7; ++i) {
        // One failure makes the whole set invalid, although earlier entries have already been
        // overwritten. Read the colours only when m_bTaskBandColorsValid is true.
        if (m_UxTheme.GetThemeColor(2, 0, s_props[i], &m_arrTaskBandColors[i]) != S_OK) {
            bAll = false;
            break;
        }
    }
    m_bTaskBandColorsValid = bAll;
    m_UxTheme.CloseThemeData(false);
}

UINT CExtPaintManagerAutoPtr::GetWheelScrollLines()
{
    if (m_bWheelLinesCached)
        return m_nWheelScrollLines;
    // The answer is kept until ForwardSystemChange clears this flag for a theme, setting or
    // display change.
    m_bWheelLinesCached = true;
    UINT nLines = 3;
    // Bit 0x04 marks platform 1 version 4.0, where the system is not asked and 3 lines are used.
    if (!IsOsFlag1(0x04))
        ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
    // Settings of 0 or 1 line are raised to 2. The page-scroll value WHEEL_PAGESCROLL is the
    // largest UINT and passes through unchanged.
    if (nLines < 2)
        nLines = 2;
    m_nWheelScrollLines = nLines;
    return nLines;
}

// Creates the default manager on first use, so even a simple query can run a whole install with
// its notifications. The result is null if that creation fails. Do not keep the pointer: the next
// install deletes the object.
CExtPaintManager* CExtPaintManagerAutoPtr::GetCurrentPaintManager()
{
    EnsurePaintManager();
    return m_pPaintManager;
}

bool CExtPaintManagerAutoPtr::EnsurePaintManager()
{
    if (m_pPaintManager != nullptr)
        return true;
    return InstallPaintManager(nullptr);
}

// A bridge may unregister itself in the callback, but must not remove the one after it, whose
// position the loop already holds.
void CExtPaintManagerAutoPtr::NotifyBridgesPaintManagerChanged(CExtPaintManager* pPaintManager)
{
    for (auto it = m_listBridges.begin(); it != m_listBridges.end();) {
        CExtPmBridge* pBridge = *it;
        ++it;   // the bridge may remove itself
        pBridge->OnPaintManagerChanged(pPaintManager);
    }
}

// Makes pPaintManager current and takes ownership of it on success; after false it still belongs
// to the caller. Null asks for a fresh default manager, even when another one is current. Passing
// the manager already installed succeeds without any notification.
bool CExtPaintManagerAutoPtr::InstallPaintManager(CExtPaintManager* pPaintManager)
{
    // Initialising and notifying below can lead back here through a sink or bridge. Replacing the
    // manager then would delete the object the outer call is still using.
    if (m_nInstallDepth != 0)
        return false;
    const bool bFirst = m_pPaintManager == nullptr;
    if (m_pPaintManager != nullptr) {
        if (m_pPaintManager == pPaintManager)
            return true;
        // The old manager goes before a default is created, so if that creation fails the holder
        // is left empty and a later query tries again.
        delete m_pPaintManager;
        m_pPaintManager = nullptr;
    }
    if (pPaintManager == nullptr) {
        try {
            pPaintManager = new CExtPaintManagerXP;
        } catch (...) {
            pPaintManager = nullptr;
        }
        if (pPaintManager == nullptr)
            return false;
    }
    m_pPaintManager = pPaintManager;
    // Fonts, colours and brushes are completed before anyone is told, because the listeners may
    // ask for the current manager at once and draw with it.
    ++m_nInstallDepth;
    m_pPaintManager->RecreateSysFontsAndBrushes();
    m_pPaintManager->InitColorTable();
    m_pPaintManager->RebuildBrushes();
    g_CmdManager.OnGlobalPaintManagerChanged();   // command icons drop images of the old look
    NotifyBridgesPaintManagerChanged(m_pPaintManager);
    BroadcastSync(nullptr);
    --m_nInstallDepth;
    // The glyph table depends on the DPI level, not on the manager, so replacing one manager by
    // another does not rebuild it.
    if (bFirst) {
        RebuildStockGlyphTable(m_nDpiLevel);
        ++m_nGlyphTableRebuilds;
    }
    return true;
}

bool CExtPaintManagerAutoPtr::InstallPaintManagerClass(CRuntimeClass* pRuntimeClass)
{
    // Without a class the current manager is kept, unlike InstallPaintManager with null, which
    // replaces it.
    if (pRuntimeClass == nullptr)
        return EnsurePaintManager();
    CObject* pObject = nullptr;
    try {
        pObject = pRuntimeClass->CreateObject();
    } catch (...) {
        pObject = nullptr;
    }
    // CreateObject gives null for a class that does not support dynamic creation.
    if (pObject == nullptr)
        return false;
    if (!pObject->IsKindOf(RUNTIME_CLASS(CExtPaintManager))) {
        delete pObject;
        return false;
    }
    // The holder made the object: when the install is refused (another install is still
    // notifying) nobody else would ever free it.
    CExtPaintManager* pPaintManager = static_cast<CExtPaintManager*>(pObject);
    if (!InstallPaintManager(pPaintManager)) {
        delete pPaintManager;
        return false;
    }
    return true;
}

// The holder keeps the bare pointer, so a bridge must be removed before it is destroyed.
// Duplicates are not filtered and RemoveBridge erases only the first match, so each add needs a
// remove of its own.
void CExtPaintManagerAutoPtr::AddBridge(CExtPmBridge* pBridge, bool bAtTail)
{
    if (pBridge == nullptr)
        return;
    if (bAtTail)
        m_listBridges.push_back(pBridge);
    else
        m_listBridges.push_front(pBridge);
}

void CExtPaintManagerAutoPtr::RemoveBridge(CExtPmBridge* pBridge)
{
    for (auto it = m_listBridges.begin(); it != m_listBridges.end(); ++it) {
        if (*it == pBridge) {
            m_listBridges.erase(it);
            return;
        }
    }
}

// Decides whether a window's system message is acted on. Many windows of a frame receive the same
// message, and one elected window answers so that the work is done once. If no window can be
// elected, the answer is true, since repeated work is better than a missed change.
bool CExtPaintManagerAutoPtr::IsMessageSourceWindow(CWnd* pWnd)
{
    if (!m_bForwardSystemMessages)
        return false;
    // The bar, tab and frame classes live above the foundation: they are known by name.
    auto isKindOfName = [](const CObject* pObject, LPCSTR strClass) {
        // FromName gives null when the class is not registered in the program; the test then
        // simply fails.
        CRuntimeClass* pClass = CRuntimeClass::FromName(strClass);
        return pObject != nullptr && pClass != nullptr && pObject->IsKindOf(pClass);
    };
    if (isKindOfName(pWnd, "CExtStatusControlBar"))
        return true;
    if (pWnd == nullptr)
        return true;
    // A frame stands for itself, any other window for the frame around it.
    CFrameWnd* pFrame = pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))
        ? static_cast<CFrameWnd*>(pWnd) : pWnd->GetParentFrame();
    if (pFrame == nullptr)
        return true;
    // A floating bar sits in a small frame of its own, so the election moves on to that frame's
    // parent.
    if (isKindOfName(pFrame, "CExtMiniDockFrameWnd")) {
        pFrame = pFrame->GetParentFrame();
        if (pFrame == nullptr)
            return true;
    }
    if (pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
        return true;
    // One window per frame answers: its status bar, else its first outer dock bar (top,
    // bottom, left, right), else its MDI tab strip.
    CControlBar* pStatusBar = pFrame->GetControlBar(AFX_IDW_STATUS_BAR);
    // Status bars of this class were accepted at the top, so once one is found here, the other
    // windows of the frame are turned down.
    if (pStatusBar != nullptr && isKindOfName(pStatusBar, "CExtStatusControlBar"))
        return pWnd == pStatusBar;
    static const UINT s_dockBarIds[] = { AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM,
                                         AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT };
    for (UINT nId : s_dockBarIds) {
        CControlBar* pBar = pFrame->GetControlBar(nId);
        if (pBar != nullptr && isKindOfName(pBar, "CExtDockOuterBar"))
            return pWnd == pBar;
    }
    HWND hFrame = pFrame->GetSafeHwnd();
    if (hFrame == nullptr)
        return true;
    for (HWND hChild = ::GetWindow(hFrame, GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        // The permanent map is needed: a temporary wrapper would be a plain CWnd and never pass
        // the class test.
        CWnd* pChild = CWnd::FromHandlePermanent(hChild);
        if (pChild != nullptr && isKindOfName(pChild, "CExtTabMdiWnd"))
            return pWnd == pChild;
    }
    return true;
}

// Common path of the four system messages. nRefresh says which cached facts go stale: 0 none, 1
// the wheel lines, 2 also the layered-window flag. The manager is updated before the bridges, so
// they already see its new state. Both functions are called before this method returns, which is
// why the callers may capture their arguments by reference.
bool CExtPaintManagerAutoPtr::ForwardSystemChange(
    CWnd* pWndSource, int nRefresh, const std::function<void(CExtPaintManager*)>& fnManager,
    const std::function<void(CExtPmBridge*, CExtPaintManager*)>& fnBridge)
{
    // Whichever window tells of a change, the kept facts about the system's colours go.
    ExtForgetSystemColourFacts();
    if (!IsMessageSourceWindow(pWndSource))
        return false;
    if (nRefresh >= 2)
        UpdateLayeredWindowsFlag();
    if (nRefresh >= 1)
        m_bWheelLinesCached = false;
    // The pointer is used for the whole round, so a bridge must not install another manager from
    // its callback.
    CExtPaintManager* pPM = GetCurrentPaintManager();
    if (pPM == nullptr)
        return false;
    fnManager(pPM);
    // The next node is taken before the call: a bridge may leave meanwhile.
    for (auto it = m_listBridges.begin(); it != m_listBridges.end();) {
        CExtPmBridge* pBridge = *it++;
        fnBridge(pBridge, pPM);
    }
    return true;
}

bool CExtPaintManagerAutoPtr::OnSysColorChange(CWnd* pWndSource)
{
    return ForwardSystemChange(
        pWndSource, 0, [](CExtPaintManager* pPM) { pPM->OnSysColorChange(); },
        [pWndSource](CExtPmBridge* pBridge, CExtPaintManager* pPM) {
            pBridge->OnSysColorChange(pPM, pWndSource);
        });
}

bool CExtPaintManagerAutoPtr::OnSettingChange(CWnd* pWndSource, UINT nFlags, LPCTSTR strSection)
{
    return ForwardSystemChange(
        pWndSource, 2,
        [&](CExtPaintManager* pPM) { pPM->OnSettingChange(nFlags, strSection); },
        [&](CExtPmBridge* pBridge, CExtPaintManager* pPM) {
            pBridge->OnSettingChange(pPM, pWndSource, nFlags, strSection);
        });
}

bool CExtPaintManagerAutoPtr::OnDisplayChange(CWnd* pWndSource, UINT nBitsPerPixel, int nWidth,
                                              int nHeight)
{
    const CPoint ptSize(nWidth, nHeight);
    const INT nBits = static_cast<INT>(nBitsPerPixel);
    return ForwardSystemChange(
        pWndSource, 2, [&](CExtPaintManager* pPM) { pPM->OnDisplayChange(nBits, ptSize); },
        [&](CExtPmBridge* pBridge, CExtPaintManager* pPM) {
            pBridge->OnDisplayChange(pPM, pWndSource, nBits, ptSize);
        });
}

bool CExtPaintManagerAutoPtr::OnThemeChanged(CWnd* pWndSource, WPARAM wParam, LPARAM lParam)
{
    return ForwardSystemChange(
        pWndSource, 1, [&](CExtPaintManager* pPM) { pPM->OnThemeChanged(wParam, lParam); },
        [&](CExtPmBridge* pBridge, CExtPaintManager* pPM) {
            pBridge->OnThemeChanged(pPM, pWndSource, wParam, lParam);
        });
}

// ---- state and synchronisation streams -------------------------------------------------------

bool CExtPaintManagerAutoPtr::SerializeState(CArchive& ar, bool bEnableThrowExceptions)
{
    // Owns a loaded manager until it is handed to InstallPaintManager; the handler at the end
    // deletes whatever is still held here.
    CExtPaintManager* pLoaded = nullptr;
    try {
        if (ar.IsStoring()) {
            EnsurePaintManager();
            if (m_pPaintManager == nullptr)
                AfxThrowUserException();
            // The layout is 16 reserved bytes, the runtime class, then the manager's own data.
            // Loading reads in the same order, so both branches must change together.
            const DWORD dwReserved[4] = { 0, 0, 0, 0 };
            ar.Write(dwReserved, sizeof(dwReserved));
            ar.WriteClass(m_pPaintManager->GetRuntimeClass());
            m_pPaintManager->ReservedBoolA(ar, bEnableThrowExceptions);
            return true;
        }
        DWORD dwReserved[4];
        // EnsureRead throws when the data is shorter than the 16 bytes, so a truncated archive
        // ends in the handler.
        ar.EnsureRead(dwReserved, sizeof(dwReserved));
        CRuntimeClass* pClass = ar.ReadClass();
        CObject* pObject = pClass != nullptr ? pClass->CreateObject() : nullptr;
        if (pObject == nullptr)
            AfxThrowUserException();
        if (!pObject->IsKindOf(RUNTIME_CLASS(CExtPaintManager))) {
            // pLoaded is not set yet, so the handler would not free this object.
            delete pObject;
            AfxThrowUserException();
        }
        pLoaded = static_cast<CExtPaintManager*>(pObject);
        pLoaded->ReservedBoolA(ar, bEnableThrowExceptions);
        CExtPaintManager* pInstall = pLoaded;
        // Cleared before the call: once InstallPaintManager has adopted the object, the handler
        // must not delete it again.
        pLoaded = nullptr;
        if (!InstallPaintManager(pInstall)) {
            delete pInstall;
            AfxThrowUserException();
        }
        return true;
    } catch (CException* pException) {
        delete pLoaded;
        // A plain rethrow passes on the same exception object, which the caller then has to
        // delete.
        if (bEnableThrowExceptions)
            throw;
        pException->Delete();
        return false;
    }
}

namespace {

// Runs a saving or loading step: a framework exception is passed on when the caller asks
// for exceptions, else it is dropped and the step fails.
template <class TStep>
bool RunStateStep(bool bEnableThrowExceptions, TStep&& step)
{
    try {
        return step();
    } catch (CException* pException) {
        if (bEnableThrowExceptions)
            throw;
        pException->Delete();
        return false;
    }
}

} // namespace

bool CExtPaintManagerAutoPtr::SaveState(LPCTSTR strCompanyKey, LPCTSTR strProductKey,
                                        LPCTSTR strProfileName, HKEY hKeyRoot,
                                        bool bEnableThrowExceptions)
{
    // LoadState builds its path from the same "PaintManager" text and the same arguments; if the
    // two differed, saved state would not be found.
    const CString strPath =
        BuildProfileRegistryPath("PaintManager", strProfileName, strCompanyKey, strProductKey);
    return RunStateStep(bEnableThrowExceptions, [&]() {
        CMemFile file(1024);
        {
            CArchive ar(&file, CArchive::store, 4096);
            if (!SerializeState(ar, bEnableThrowExceptions)) {
                // Without this, the archive's destructor would still try to write its buffered
                // data.
                ar.Abort();
                return false;
            }
            // The archive buffers up to 4096 bytes, so it must be flushed and closed before the
            // memory file is stored; otherwise the end of the data would be missing.
            ar.Flush();
            ar.Close();
        }
        return RegistryArchiveSave(file, strPath, hKeyRoot, bEnableThrowExceptions);
    });
}

bool CExtPaintManagerAutoPtr::LoadState(LPCTSTR strCompanyKey, LPCTSTR strProductKey,
                                        LPCTSTR strProfileName, HKEY hKeyRoot,
                                        bool bEnableThrowExceptions)
{
    const CString strPath =
        BuildProfileRegistryPath("PaintManager", strProfileName, strCompanyKey, strProductKey);
    return RunStateStep(bEnableThrowExceptions, [&]() {
        CMemFile file(1024);
        if (!RegistryArchiveLoad(file, strPath, hKeyRoot, bEnableThrowExceptions))
            return false;
        CArchive ar(&file, CArchive::load, 4096);
        // By the time this returns true, the loaded manager is installed and bridges and sinks
        // have been told.
        const bool bResult = SerializeState(ar, bEnableThrowExceptions);
        ar.Abort();
        return bResult;
    });
}

bool CExtPaintManagerAutoPtr::InstallSyncSink(CExtPmSynchronizeSink* pSink, bool bInstall,
                                              bool bSynchronizeNow)
{
    return InstallSyncSinkImpl(pSink, bInstall, bSynchronizeNow);
}

IStream* CExtPaintManagerAutoPtr::CreateSyncStream(HGLOBAL hGlobal)
{
    EnsurePaintManager();
    CExtPaintManager* pPM = m_pPaintManager;
    if (pPM == nullptr)
        return nullptr;
    // Holds the class and the data of ReservedNotifyA, with no reserved bytes in front, so it
    // cannot be read by SerializeState.
    return CreateClassStream(hGlobal, pPM, [pPM](CArchive& ar) { pPM->ReservedNotifyA(ar); });
}

void CExtPaintManagerAutoPtr::ApplySyncStream(IStream* pStream)
{
    ApplyClassStream(pStream, RUNTIME_CLASS(CExtPaintManager),
                     [this](CObject* pObject, CArchive& ar) {
                         CExtPaintManager* pPM = static_cast<CExtPaintManager*>(pObject);
                         try {
                             // The new object belongs to this function, so a failed read deletes
                             // it before the exception goes on to ApplyClassStream, which swallows
                             // it.
                             pPM->ReservedNotifyA(ar);
                         } catch (...) {
                             delete pPM;
                             throw;
                         }
                         // The install is refused while this holder is itself in the middle of
                         // one, for example when a sink echoes its broadcast; the new object is
                         // then deleted.
                         if (InstallPaintManager(pPM))
                             BroadcastSync(nullptr);
                         else
                             delete pPM;
                     });
}

// ---- bridges ------------------------------------------------------------------------------------

void CExtPmBridge::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    // A bridge may be tied to a manager other than the holder's; a change that does not concern it
    // causes no repaint.
    if (pChanged != BridgePaintManager())
        return;
    HWND hWnd = GetBridgeHwnd();
    // The window may not exist yet or may already be destroyed. A live one has its frame
    // recalculated without moving, then is invalidated with all its children, to be painted when
    // its next paint message arrives.
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return;
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED
                       | SWP_NOOWNERZORDER);
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The defaults do nothing, so a derived bridge overrides only the messages it cares about.
void CExtPmBridge::OnSysColorChange(CExtPaintManager*, CWnd*) {}
void CExtPmBridge::OnSettingChange(CExtPaintManager*, CWnd*, UINT, LPCTSTR) {}
void CExtPmBridge::OnDisplayChange(CExtPaintManager*, CWnd*, INT, CPoint) {}
void CExtPmBridge::OnThemeChanged(CExtPaintManager*, CWnd*, WPARAM, LPARAM) {}

void CExtPmBridgeImpl::RegisterWithPaintManager(bool bAtTail)
{
    g_PaintManagerHolder.AddBridge(this, bAtTail);
}

// Must be called before the bridge is destroyed, as the holder's next notification would otherwise
// use a dead pointer. It does nothing if the bridge is not registered.
void CExtPmBridgeImpl::UninstallFromPaintManager()
{
    g_PaintManagerHolder.RemoveBridge(this);
}

CExtPaintManager* CExtPmBridgeImpl::BridgePaintManager()
{
    // Asks the holder each time instead of keeping a pointer, so the result stays right after a
    // change of manager.
    return g_PaintManagerHolder.GetCurrentPaintManager();
}
