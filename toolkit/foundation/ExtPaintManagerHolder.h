// The paint-manager holder: the one process-wide owner of the current paint manager and
// of what every paint manager shares (system version flags, screen DPI, optional entry
// points, the visual-style and composition bindings, the bridges of themed windows) and
// the saving and restoring of the chosen theme.
#pragma once

#include <framework/framework.h>
#include <framework/gdi.h>
#include <framework/wnd.h>

#include <functional>
#include <list>
#include <vector>

#include "ExtUxTheme.h"

class CExtPaintManager;
class CExtPmBridge;

// Lets holders of different modules or threads keep the same paint manager by
// exchanging a stream.
class CExtPmSynchronizeSink
{
public:
    CExtPmSynchronizeSink();
    virtual ~CExtPmSynchronizeSink();
    virtual DWORD GetOwnerThreadId();
    virtual bool IsSynchronizing();
    virtual bool IsSameSink(CExtPmSynchronizeSink* pSink);
    virtual bool InstallSyncSink(CExtPmSynchronizeSink* pSink, bool bInstall,
                                 bool bSynchronizeNow) = 0;
    virtual IStream* CreateSyncStream(HGLOBAL hGlobal = nullptr) = 0;
    virtual void ApplySyncStream(IStream* pStream) = 0;
    virtual void BroadcastSync(HGLOBAL hGlobal = nullptr);

    // Index of the sink in the list (asked with IsSameSink), -1 when absent.
    int FindSyncSink(CExtPmSynchronizeSink* pSink);
    int GetSyncSinkCount() const { return static_cast<int>(m_arrSyncSinks.size()); }

protected:
    // The bodies both holders share.
    bool InstallSyncSinkImpl(CExtPmSynchronizeSink* pSink, bool bInstall, bool bSynchronizeNow);
    // A stream on the given memory (a new block, freed with the stream, when null), at its
    // start, holding the class record of pObject followed by what fnWrite stores; null
    // when the stream cannot be made or written.
    IStream* CreateClassStream(HGLOBAL hGlobal, CObject* pObject,
                               const std::function<void(CArchive&)>& fnWrite);
    // Unless already synchronizing: with the synchronizing bit set, reads a class record,
    // creates an object of that class and hands it with the archive to fnAccept when it is
    // a kind of pKind (fnAccept owns it from then on); other objects are deleted, every
    // exception is dropped.
    void ApplyClassStream(IStream* pStream, CRuntimeClass* pKind,
                          const std::function<void(CObject*, CArchive&)>& fnAccept);

    BYTE  m_nSyncFlags;        // bit 0: applying a received stream
    DWORD m_dwOwnerThreadId;
    std::vector<CExtPmSynchronizeSink*> m_arrSyncSinks;
};

class CExtPaintManagerAutoPtr : public CExtPmSynchronizeSink
{
public:
    CExtPaintManagerAutoPtr();
    ~CExtPaintManagerAutoPtr() override;

    bool InstallSyncSink(CExtPmSynchronizeSink* pSink, bool bInstall,
                         bool bSynchronizeNow) override;
    IStream* CreateSyncStream(HGLOBAL hGlobal = nullptr) override;
    void ApplySyncStream(IStream* pStream) override;
    virtual bool SerializeState(CArchive& ar, bool bEnableThrowExceptions = false);

    CExtPaintManager* GetCurrentPaintManager();
    CExtPaintManager* operator->() { return GetCurrentPaintManager(); }
    bool EnsurePaintManager();
    bool InstallPaintManager(CExtPaintManager* pPaintManager);
    bool InstallPaintManagerClass(CRuntimeClass* pRuntimeClass);
    bool IsInstalling() const { return m_nInstallDepth != 0; }

    void AddBridge(CExtPmBridge* pBridge, bool bAtTail = true);
    void RemoveBridge(CExtPmBridge* pBridge);
    int GetBridgeCount() const { return static_cast<int>(m_listBridges.size()); }

    // Forwarding of system changes: true when the source window carried it on to the
    // paint manager and the bridges, false when it was not the frame's source window.
    bool OnSysColorChange(CWnd* pWndSource);
    bool OnSettingChange(CWnd* pWndSource, UINT nFlags, LPCTSTR strSection);
    bool OnDisplayChange(CWnd* pWndSource, UINT nBitsPerPixel, int nWidth, int nHeight);
    bool OnThemeChanged(CWnd* pWndSource, WPARAM wParam, LPARAM lParam);
    bool IsMessageSourceWindow(CWnd* pWnd);

    UINT GetWheelScrollLines();
    void DetectLunaColorScheme();

    bool LoadState(LPCTSTR strCompanyKey, LPCTSTR strProductKey, LPCTSTR strProfileName,
                   HKEY hKeyRoot = HKEY_CURRENT_USER, bool bEnableThrowExceptions = false);
    bool SaveState(LPCTSTR strCompanyKey, LPCTSTR strProductKey, LPCTSTR strProfileName,
                   HKEY hKeyRoot = HKEY_CURRENT_USER, bool bEnableThrowExceptions = false);

    // Classification of a version (major, minor, platform): the OS flags and the system
    // name. Versions above 6.1 count as 6.1 or later.
    void ClassifySystem(DWORD dwMajor, DWORD dwMinor, DWORD dwPlatformId);
    // DPI of the screen (or given values): average, level 1..8 and scale.
    void SetScreenDpi(int nDpiX, int nDpiY);
    void UpdateLayeredWindowsFlag();

    // OS flag bits, first and second byte.
    bool IsOsFlag1(BYTE nBit) const { return (m_nOsFlags1 & nBit) != 0; }
    bool IsOsFlag2(BYTE nBit) const { return (m_nOsFlags2 & nBit) != 0; }
    bool IsWin2000OrLater() const { return IsOsFlag2(0x04); }
    bool IsWinXPOrLater() const { return IsOsFlag2(0x08); }
    bool IsWinVistaOrLater() const { return IsOsFlag2(0x20); }
    bool IsWin7OrLater() const { return IsOsFlag2(0x80); }

    // Only at the first install: the built-in glyph table is rebuilt for the DPI level.
    int GetGlyphTableRebuildCount() const { return m_nGlyphTableRebuilds; }

protected:
    void NotifyBridgesPaintManagerChanged(CExtPaintManager* pPaintManager);
    // The common road of the four system changes: only from the source window; nRefresh
    // 1 drops the wheel-lines cache, 2 also checks the layered windows again; then the
    // paint manager reacts and every bridge, head to tail.
    bool ForwardSystemChange(CWnd* pWndSource, int nRefresh,
                             const std::function<void(CExtPaintManager*)>& fnManager,
                             const std::function<void(CExtPmBridge*, CExtPaintManager*)>& fnBridge);
    void ClearBridges() { m_listBridges.clear(); }

public:
    CExtPaintManager* m_pPaintManager;
    std::list<CExtPmBridge*> m_listBridges;
    bool     m_bWheelLinesCached;
    UINT     m_nWheelScrollLines;
    CString  m_strOsDescription;
    OSVERSIONINFOA m_osVersionInfo;
    BYTE     m_nOsFlags1;
    BYTE     m_nOsFlags2;
    int      m_nDpiX;
    int      m_nDpiY;
    int      m_nDpiAverage;
    int      m_nDpiLevel;
    double   m_lfDpiScale;
    DWORD    m_dwOptions;          // bits 0-2 DPI scaling per axis, bit 3 NC scroll bars
    LONG     m_nInstallDepth;
    UINT     m_nMsgPaintManagerChanged;
    bool     m_bTaskBandColorsValid;
    COLORREF m_arrTaskBandColors[7];
    CExtUxTheme m_UxTheme;
    CExtDWM  m_DWM;
    int      m_nLunaColorScheme;   // 0 none, 1 blue, 2 olive, 3 silver, 4 royale
    bool     m_bForwardSystemMessages;
    HMODULE  m_hModuleMsImg32;
    FARPROC  m_pfnGradientFill, m_pfnAlphaBlend, m_pfnAlphaDIBBlend, m_pfnTransparentBlt,
             m_pfnTransparentDIBits;
    HMODULE  m_hModuleUser32;
    FARPROC  m_pfnAnimateWindow, m_pfnSetLayeredWindowAttributes, m_pfnUpdateLayeredWindow,
             m_pfnPrintWindow;
    HMODULE  m_hModuleShlwapi;
    FARPROC  m_pfnSHAutoComplete;
    bool     m_bLayeredWindows;

private:
    int m_nGlyphTableRebuilds = 0;
};

extern CExtPaintManagerAutoPtr g_PaintManagerHolder;

// Makes DetectLunaColorScheme report nScheme and the seven task-band colours (none read
// when null) instead of asking the visual style; a negative scheme returns to detection.
// For checking the themes against every colour scheme on any system.
void OverrideVisualStyleDetection(int nScheme, const COLORREF* pTaskBandColors);

// How a themed window follows the global paint manager.
class CExtPmBridge
{
public:
    virtual ~CExtPmBridge() = default;
    virtual void RegisterWithPaintManager(bool bAtTail = true) = 0;
    virtual void UninstallFromPaintManager() = 0;
    virtual HWND GetBridgeHwnd() = 0;
    virtual CExtPaintManager* BridgePaintManager() = 0;
    virtual void OnPaintManagerChanged(CExtPaintManager* pChanged);
    virtual void OnSysColorChange(CExtPaintManager* pPM, CWnd* pWndSource);
    virtual void OnSettingChange(CExtPaintManager* pPM, CWnd* pWndSource, UINT nFlags,
                                 LPCTSTR strSection);
    virtual void OnDisplayChange(CExtPaintManager* pPM, CWnd* pWndSource, INT nBitsPerPixel,
                                 CPoint ptSizeScreen);
    virtual void OnThemeChanged(CExtPaintManager* pPM, CWnd* pWndSource, WPARAM wParam,
                                LPARAM lParam);
};

// The shared bodies every window class gives its bridge.
class CExtPmBridgeImpl : public CExtPmBridge
{
public:
    void RegisterWithPaintManager(bool bAtTail = true) override;
    void UninstallFromPaintManager() override;
    CExtPaintManager* BridgePaintManager() override;
};
