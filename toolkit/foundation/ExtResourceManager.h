// The resource manager: every toolkit lookup of a dialog template, string, menu,
// accelerator table, bitmap or raw resource and every locale-dependent format goes
// through it. With custom language off (the default) it is transparent: it asks the
// framework's resource module as the framework itself would. With custom language on it
// searches registered modules and then the resource module, in a desired language with
// the fall-back language 1033.
#pragma once

#include <framework/framework.h>
#include <framework/menu.h>

#include <vector>

#include "ExtPaintManagerHolder.h"

// The bitmap loaders below take this type only by reference, so a forward declaration is enough.
// Source files that create or use a bitmap need the full class.
class CExtBitmap;

// The lookups are virtual, so a derived manager can replace one of them while callers keep the
// same interface. The out parameters default to null, so a caller names them only when it wants
// those results.
class CExtResourceManager : public CObject
{
    // Serialization creates the object through a constructor that can be called without arguments.
    // The constructor below qualifies because all three of its parameters have defaults, and a new
    // parameter without one would break this.
    DECLARE_SERIAL(CExtResourceManager)
public:
    // One registered resource module; entries with a null handle are skipped.
    class RscInstEntry
    {
    public:
        // Only the handle value is stored, and the defaulted destructor does not free it. The
        // module must therefore stay loaded for as long as lookups can reach the entry.
        explicit RscInstEntry(HINSTANCE hInst = nullptr) : m_hInstance(hInst) {}
        // Virtual, so that an entry of a derived type can be deleted through a pointer to this
        // base, which is the type the module list holds.
        virtual ~RscInstEntry() = default;
        HINSTANCE GetInstance() const { return m_hInstance; }
    private:
        HINSTANCE m_hInstance;
    };

    // An owned copy of the bytes of one resource.
    class CExtResourceMemoryBuffer
    {
    public:
        CExtResourceMemoryBuffer() = default;
        virtual ~CExtResourceMemoryBuffer() { Empty(); }
        // Copying is barred because the class holds a raw pointer and its destructor runs Empty. A
        // member-wise copy would leave two objects releasing the same block.
        CExtResourceMemoryBuffer(const CExtResourceMemoryBuffer&) = delete;
        CExtResourceMemoryBuffer& operator=(const CExtResourceMemoryBuffer&) = delete;

        void Empty();
        bool Alloc(DWORD dwSize, bool bZeroMemory = true);
        // The pointer is borrowed and is null in a fresh buffer. Callers must not free it or keep
        // it beyond the life of the buffer, and GetSize gives the bound for reading.
        BYTE* GetBuffer() { return m_pBuffer; }
        const BYTE* GetBuffer() const { return m_pBuffer; }
        DWORD GetSize() const { return m_dwSize; }
        bool FindAndLoad(HINSTANCE hInst, LPCTSTR strType, UINT nID, WORD nLangID);
        bool LoadFromResource(HINSTANCE hInst, HRSRC hRsrc);
    private:
        // Null together with a size of 0 is the starting state. Pointer and size describe one
        // block, so code that changes one has to change the other.
        BYTE* m_pBuffer = nullptr;
        DWORD m_dwSize = 0;
    };

    explicit CExtResourceManager(bool bAllowCustomLang = false, WORD nLangIdDesired = 1033,
                                 DWORD nLangLayout = DWORD(-1));
    ~CExtResourceManager() override;

    void Serialize(CArchive& ar) override;
    virtual void SerializeSynchronizationData(CArchive& ar);
    virtual LPCVOID AdjustDialogTemplate(LPCVOID pTemplate, CObject* pDialog, bool bWizard,
                                         LPARAM lParamReserved = 0);
    virtual bool IsCustomLangAllowed() const;
    virtual void AllowCustomLang(bool bAllow = true);
    virtual int QueryLayoutDirection() const;
    virtual DWORD GetLangLayout() const;
    virtual DWORD SetLangLayout(DWORD dwLangLayout);
    virtual WORD GetLangIdDesired() const;
    virtual void SetLangIdDesired(WORD nLangIdDesired);
    virtual WORD GetLangIdFallback() const;

    // The locale functions take narrow strings in every build, unlike the resource functions with
    // their LPCTSTR names. A Unicode build has to convert its text before and after the call.
    virtual int QueryLocaleInfo(LCTYPE lcType, LPSTR lpData, int cchData);
    virtual int FormatTime(DWORD dwFlags, const SYSTEMTIME* lpTime, LPCSTR lpFormat,
                           LPSTR lpTimeStr, int cchTime);
    virtual int FormatDate(DWORD dwFlags, const SYSTEMTIME* lpDate, LPCSTR lpFormat,
                           LPSTR lpDateStr, int cchDate);
    // The value comes in as text rather than as a number, so the caller has to turn a numeric
    // value into a string first.
    virtual int FormatNumber(DWORD dwFlags, LPCSTR lpValue, const NUMBERFMTA* lpFormat,
                             LPSTR lpNumberStr, int cchNumber);
    virtual int FormatCurrency(DWORD dwFlags, LPCSTR lpValue, const CURRENCYFMTA* lpFormat,
                               LPSTR lpCurrencyStr, int cchCurrency);

    // The resource is given by number here, while FindResourceInModules takes a string pointer. A
    // numeric id has to be wrapped with MAKEINTRESOURCE to go through the latter.
    virtual bool LoadResourceFromModules(CExtResourceMemoryBuffer& buffer, LPCTSTR strType,
                                         UINT nID, WORD nLangID, WORD* pwLangIdOut = nullptr,
                                         HINSTANCE* pHinstOut = nullptr);
    virtual HINSTANCE FindResourceInModules(LPCTSTR strType, LPCTSTR strName, WORD nLangID,
                                            WORD* pwLangIdOut = nullptr,
                                            HRSRC* phRsrcOut = nullptr);

    virtual LPCTSTR GetFontFaceName() const;
    virtual void SetFontFaceName(LPCTSTR strFontFaceName = nullptr);
    virtual HFONT GetFont();
    // The default depth 0x7FFE is 32766, in practice no limit for a tree of child windows.
    virtual void ApplyFontToWindow(HWND hWnd, int nDepth = 0x7FFE, bool bRedraw = true);

    // An HRSRC has meaning only together with the module it was found in. Use the value from
    // phRsrcOut with the HINSTANCE returned by the same call, not with another module.
    virtual HINSTANCE FindResourceHandleExact(LPCTSTR strType, LPCTSTR strName, WORD nLangID,
                                              WORD* pwLangIdOut = nullptr,
                                              HRSRC* phRsrcOut = nullptr);
    virtual HINSTANCE FindResourceHandleEx(LPCTSTR strType, LPCTSTR strName, WORD nLang1,
                                           WORD nLang2, WORD* pwLangIdOut = nullptr,
                                           HRSRC* phRsrcOut = nullptr);
    virtual HINSTANCE FindResourceHandle(LPCTSTR strType, LPCTSTR strName,
                                         WORD* pwLangIdOut = nullptr,
                                         HRSRC* phRsrcOut = nullptr);

    // The caller supplies the buffer because the class cannot be copied. It also decides in this
    // way how long the bytes live.
    virtual bool LoadResourceBufferExact(CExtResourceMemoryBuffer& buffer, LPCTSTR strType,
                                         UINT nID, WORD nLangID, WORD* pwLangIdOut = nullptr,
                                         HINSTANCE* pHinstOut = nullptr);
    virtual bool LoadResourceBufferEx(CExtResourceMemoryBuffer& buffer, LPCTSTR strType,
                                      UINT nID, WORD nLang1, WORD nLang2,
                                      WORD* pwLangIdOut = nullptr, HINSTANCE* pHinstOut = nullptr);
    virtual bool LoadResourceBuffer(CExtResourceMemoryBuffer& buffer, LPCTSTR strType, UINT nID,
                                    WORD* pwLangIdOut = nullptr, HINSTANCE* pHinstOut = nullptr);

    virtual bool LoadStringEx(CString& str, UINT nID, WORD nLang1, WORD nLang2,
                              WORD* pwLangIdOut = nullptr, HINSTANCE* pHinstOut = nullptr);
    virtual bool LoadStringDefault(CString& str, UINT nID, WORD* pwLangIdOut = nullptr,
                                   HINSTANCE* pHinstOut = nullptr);

    virtual bool LoadMenuEx(CMenu& menu, UINT nID, WORD nLang1, WORD nLang2,
                            WORD* pwLangIdOut = nullptr, HINSTANCE* pHinstOut = nullptr);
    virtual bool LoadMenuById(CMenu& menu, UINT nID, WORD* pwLangIdOut = nullptr,
                              HINSTANCE* pHinstOut = nullptr);
    virtual bool LoadMenuByName(CMenu& menu, LPCTSTR strName, WORD* pwLangIdOut = nullptr,
                                HINSTANCE* pHinstOut = nullptr);

    virtual HACCEL LoadAcceleratorsEx(UINT nID, WORD nLang1, WORD nLang2,
                                      WORD* pwLangIdOut = nullptr, HINSTANCE* pHinstOut = nullptr);
    virtual HACCEL LoadAcceleratorsByName(LPCTSTR strName, WORD* pwLangIdOut = nullptr,
                                          HINSTANCE* pHinstOut = nullptr);
    virtual HACCEL LoadAcceleratorsById(UINT nID, WORD* pwLangIdOut = nullptr,
                                        HINSTANCE* pHinstOut = nullptr);

    virtual bool LoadBitmapEx(CExtBitmap& bmp, UINT nID, WORD nLang1, WORD nLang2,
                              WORD* pwLangIdOut = nullptr, HINSTANCE* pHinstOut = nullptr);
    virtual bool LoadBitmapByName(CExtBitmap& bmp, LPCTSTR strName, WORD* pwLangIdOut = nullptr,
                                  HINSTANCE* pHinstOut = nullptr);
    virtual bool LoadBitmapById(CExtBitmap& bmp, UINT nID, WORD* pwLangIdOut = nullptr,
                                HINSTANCE* pHinstOut = nullptr);

    // Module list (owned entries). Nothing in the program registers one.
    void RegisterModule(RscInstEntry* pEntry) { if (pEntry != nullptr) m_arrModules.push_back(pEntry); }
    // Entries with a null handle are counted too, since RegisterModule turns away only null entry
    // pointers. The count can thus be higher than the number of modules that are searched.
    int GetModuleCount() const { return static_cast<int>(m_arrModules.size()); }

    // Whether a language id is one of the right-to-left languages.
    static bool IsRtlLanguage(WORD nLangID);

protected:
    BYTE m_nFlags;
    WORD m_nLangIdDesired;
    DWORD m_nLangLayout;
    // Entries stay in the order of registration. The vector destroys only the pointers, so the
    // entries must be deleted separately, and the same pointer must not be registered twice
    // because nothing filters duplicates.
    std::vector<RscInstEntry*> m_arrModules;
    CString m_strFontFaceName;
    HFONT m_hFont;
};

// Stands in for a pointer to the manager and is at the same time a synchronization sink, so it can
// be handed to code that knows only CExtPmSynchronizeSink.
class CExtResourceManagerAutoPtr : public CExtPmSynchronizeSink
{
public:
    CExtResourceManagerAutoPtr();
    ~CExtResourceManagerAutoPtr() override;

    CExtResourceManager* GetResourceManager();
    // Each use asks GetResourceManager again instead of keeping a copy. Code that holds on to the
    // raw pointer may be left with an old one after InstallResourceManager.
    CExtResourceManager* operator->() { return GetResourceManager(); }
    void InstallResourceManager(CExtResourceManager* pManager = nullptr);

    bool InstallSyncSink(CExtPmSynchronizeSink* pSink, bool bInstall,
                         bool bSynchronizeNow) override;
    IStream* CreateSyncStream(HGLOBAL hGlobal = nullptr) override;
    void ApplySyncStream(IStream* pStream) override;

private:
    CExtResourceManager* m_pManager;
};

// Constructors of global objects in other source files should not use this object, because C++
// does not fix the order of initialization between source files.
extern CExtResourceManagerAutoPtr g_ResourceManager;
