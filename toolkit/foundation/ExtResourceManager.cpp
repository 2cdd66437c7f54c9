// The resource manager and its global holder.
#include "ExtResourceManager.h"

#include <framework/file.h>

#include <cstring>
#include <new>
#include <string>

#include "ExtBitmap.h"
#include "ExtPaintManager.h"
#include "ExtStartup.h"

// Finds strings, menus, accelerator tables, bitmaps and raw resource data, formats
// locale-dependent text, and keeps the replacement UI font. Lookups have two modes, chosen by bit
// 0 of the manager's flags. With custom languages on, the registered modules and then the MFC
// resource handle are searched for the desired language, then for the fallback one. With them off,
// the MFC resource handle alone is used and Windows picks the language. The plain and the Ex form
// of a loader test the flag and hand over to each other, so a caller may use either in both modes.
// The global holder below owns the manager, creates it on first use and replaces it when
// synchronization data arrives.
CExtResourceManagerAutoPtr g_ResourceManager EXT_INIT_ORDER_RESOURCE_MANAGER;

// Supplies the runtime class that ApplySyncStream names through RUNTIME_CLASS to have a manager
// object made for the incoming data.
IMPLEMENT_SERIAL(CExtResourceManager, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// The second language tried in custom mode. In the other mode it is also the language id reported
// to callers, whichever language Windows actually picked.
const WORD kLangFallback = 1033;

// Full language ids, compared as a whole by IsRtlLanguage. A sublanguage therefore needs its own
// entry: 0x401 being listed does not cover 0x801.
const WORD kRtlLanguages[] = {
    0x401, 0x40D, 0x420, 0x429, 0x446, 0x459, 0x460, 0x801, 0x820, 0x860, 0xC01, 0x1001,
    0x1401, 0x1801, 0x1C01, 0x2001, 0x2401, 0x2801, 0x2C01, 0x3001, 0x3401, 0x3801,
    0x3C01, 0x4001};

// In custom-language mode names given as text are used as integer ids.
UINT NameToId(LPCTSTR strName)
{
    // Keeps the low 16 bits of the pointer value, which undoes MAKEINTRESOURCE: an id of 100
    // wrapped as a name comes back as 100. The characters of a name are not read, so in custom
    // mode callers have to pass ids.
    return static_cast<UINT>(reinterpret_cast<UINT_PTR>(strName) & 0xFFFF);
}

// Makes the out parameters of the lookups optional: a null pointer means the caller does not want
// that value.
template <class T>
void Report(T* pOut, T value)
{
    if (pOut != nullptr)
        *pOut = value;
}

} // namespace

// ---- memory buffer ---------------------------------------------------------------------

void CExtResourceManager::CExtResourceMemoryBuffer::Empty()
{
    delete[] m_pBuffer;
    m_pBuffer = nullptr;
    m_dwSize = 0;
}

// Replaces the old contents even when it fails, so a false result leaves the buffer empty. Zero
// bytes count as failure, which is why LoadFromResource deals with empty resources before calling
// it. Without bZeroMemory the new bytes are uninitialized and the caller must fill them.
bool CExtResourceManager::CExtResourceMemoryBuffer::Alloc(DWORD dwSize, bool bZeroMemory)
{
    Empty();
    if (dwSize == 0)
        return false;
    // The nothrow form turns lack of memory into a false result instead of an exception, as the
    // callers test only the return value.
    BYTE* p = new (std::nothrow) BYTE[dwSize];
    if (p == nullptr)
        return false;
    if (bZeroMemory)
        std::memset(p, 0, dwSize);
    m_pBuffer = p;
    m_dwSize = dwSize;
    return true;
}

// Loads the resource in exactly the language given, as far as FindResourceEx honours it. The
// buffer is emptied first, so a failed search cannot leave data from an earlier load behind.
bool CExtResourceManager::CExtResourceMemoryBuffer::FindAndLoad(HINSTANCE hInst,
                                                                 LPCTSTR strType, UINT nID,
                                                                 WORD nLangID)
{
    Empty();
    // A null module would make Windows search the executable of the process, so it is refused
    // here.
    if (hInst == nullptr)
        return false;
    HRSRC hRsrc = ::FindResourceExA(hInst, strType, MAKEINTRESOURCEA(nID), nLangID);
    if (hRsrc == nullptr)
        return false;
    return LoadFromResource(hInst, hRsrc);
}

// Copies the resource into memory owned by the buffer, so the data no longer depends on the module
// staying loaded.
bool CExtResourceManager::CExtResourceMemoryBuffer::LoadFromResource(HINSTANCE hInst,
                                                                      HRSRC hRsrc)
{
    Empty();
    if (hRsrc == nullptr)
        return false;
    HGLOBAL hGlobal = ::LoadResource(hInst, hRsrc);
    if (hGlobal == nullptr)
        return false;
    const DWORD dwSize = ::SizeofResource(hInst, hRsrc);
    // An existing resource of zero length is a success with an empty buffer. Callers that parse
    // the data must therefore check the size as well as the result.
    if (dwSize == 0)
        return true;
    const void* pData = ::LockResource(hGlobal);
    if (pData == nullptr)
        return false;
    if (!Alloc(dwSize, false))
        return false;
    std::memcpy(m_pBuffer, pData, dwSize);
    return true;
}

// ---- manager -----------------------------------------------------------------------------

CExtResourceManager::CExtResourceManager(bool bAllowCustomLang, WORD nLangIdDesired,
                                         DWORD nLangLayout)
    : m_nFlags(bAllowCustomLang ? 1 : 0)
    , m_nLangIdDesired(nLangIdDesired)
    , m_nLangLayout(nLangLayout)
    , m_hFont(nullptr)
{
}

// The module entries belong to the manager and are deleted with it. So is the font made by
// GetFont, because WM_SETFONT does not pass ownership to the windows that received it.
CExtResourceManager::~CExtResourceManager()
{
    for (RscInstEntry* p : m_arrModules)
        delete p;
    m_arrModules.clear();
    if (m_hFont != nullptr)
        ::DeleteObject(m_hFont);
}

// Stores no manager state. The language settings travel through SerializeSynchronizationData
// instead.
void CExtResourceManager::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
}

// Reads or writes a fixed record of three DWORDs, 12 bytes: the custom-language flag, the desired
// language and a third value that is written as zero and ignored on reading. Both directions must
// keep this layout. The layout override, font name and module list are not part of the record.
void CExtResourceManager::SerializeSynchronizationData(CArchive& ar)
{
    DWORD record[3] = {0, 0, 0};
    if (ar.IsStoring()) {
        record[0] = IsCustomLangAllowed() ? 1 : 0;
        record[1] = GetLangIdDesired();
        ar.Write(record, sizeof(record));
    } else {
        // EnsureRead throws when fewer than 12 bytes are left, so the setters below do not run on
        // a partial record. ApplySyncStream relies on the exception to drop the half-read manager.
        ar.EnsureRead(record, sizeof(record));
        AllowCustomLang((record[0] & 1) != 0);
        // The language id is a WORD carried in a DWORD, so only the low half is used.
        SetLangIdDesired(LOWORD(record[1]));
    }
}

LPCVOID CExtResourceManager::AdjustDialogTemplate(LPCVOID, CObject*, bool, LPARAM)
{
    return nullptr;
}

bool CExtResourceManager::IsCustomLangAllowed() const { return (m_nFlags & 1) != 0; }

void CExtResourceManager::AllowCustomLang(bool bAllow)
{
    if (bAllow)
        m_nFlags |= 1;
    else
        m_nFlags &= ~1;
}

bool CExtResourceManager::IsRtlLanguage(WORD nLangID)
{
    for (WORD n : kRtlLanguages)
        if (n == nLangID)
            return true;
    return false;
}

// Returns 1 for right to left and 0 for left to right, unless SetLangLayout stored a value, which
// is returned as it is. Without an override the desired language decides in custom mode and the
// Windows user language otherwise; a desired language of 0x401 gives 1, and 1033 gives 0.
int CExtResourceManager::QueryLayoutDirection() const
{
    // DWORD(-1) marks that no override is set, so 0 remains usable as an explicit layout.
    if (m_nLangLayout != DWORD(-1))
        return static_cast<int>(m_nLangLayout);
    const WORD nLang = IsCustomLangAllowed() ? GetLangIdDesired() : ::GetUserDefaultLangID();
    return IsRtlLanguage(nLang) ? 1 : 0;
}

DWORD CExtResourceManager::GetLangLayout() const { return m_nLangLayout; }

// Returns the former value so that a caller can restore it later. Passing DWORD(-1) brings back
// the choice by language.
DWORD CExtResourceManager::SetLangLayout(DWORD dwLangLayout)
{
    const DWORD dwOld = m_nLangLayout;
    m_nLangLayout = dwLangLayout;
    return dwOld;
}

WORD CExtResourceManager::GetLangIdDesired() const { return m_nLangIdDesired; }
void CExtResourceManager::SetLangIdDesired(WORD nLangIdDesired) { m_nLangIdDesired = nLangIdDesired; }
WORD CExtResourceManager::GetLangIdFallback() const { return kLangFallback; }

// ---- locale ------------------------------------------------------------------------------

namespace {

// Calls f(locale) with the manager's languages (custom mode), then the user and system
// defaults and finally locale 0; the first non-zero answer wins.
template <class F>
int TryLocales(const CExtResourceManager& rm, F f)
{
    // Room for the longest list: two custom-mode languages plus the three general locales.
    LCID arr[5];
    int n = 0;
    if (rm.IsCustomLangAllowed()) {
        arr[n++] = MAKELCID(rm.GetLangIdDesired(), SORT_DEFAULT);
        arr[n++] = MAKELCID(rm.GetLangIdFallback(), SORT_DEFAULT);
    }
    arr[n++] = LOCALE_USER_DEFAULT;
    arr[n++] = LOCALE_SYSTEM_DEFAULT;
    arr[n++] = 0;
    for (int i = 0; i < n; ++i) {
        const int r = f(arr[i]);
        if (r != 0)
            return r;
    }
    return 0;
}

} // namespace

// Zero is the failure result of the Windows function, so TryLocales takes it as a reason to try
// the next locale. Zero is returned only when all of them fail, for instance because the output
// buffer is too small for each. The four formatting methods below work the same way.
int CExtResourceManager::QueryLocaleInfo(LCTYPE lcType, LPSTR lpData, int cchData)
{
    return TryLocales(*this, [&](LCID l) { return ::GetLocaleInfoA(l, lcType, lpData, cchData); });
}

int CExtResourceManager::FormatTime(DWORD dwFlags, const SYSTEMTIME* lpTime, LPCSTR lpFormat,
                                    LPSTR lpTimeStr, int cchTime)
{
    return TryLocales(*this, [&](LCID l) {
        return ::GetTimeFormatA(l, dwFlags, lpTime, lpFormat, lpTimeStr, cchTime);
    });
}

int CExtResourceManager::FormatDate(DWORD dwFlags, const SYSTEMTIME* lpDate, LPCSTR lpFormat,
                                    LPSTR lpDateStr, int cchDate)
{
    return TryLocales(*this, [&](LCID l) {
        return ::GetDateFormatA(l, dwFlags, lpDate, lpFormat, lpDateStr, cchDate);
    });
}

int CExtResourceManager::FormatNumber(DWORD dwFlags, LPCSTR lpValue, const NUMBERFMTA* lpFormat,
                                      LPSTR lpNumberStr, int cchNumber)
{
    return TryLocales(*this, [&](LCID l) {
        return ::GetNumberFormatA(l, dwFlags, lpValue, lpFormat, lpNumberStr, cchNumber);
    });
}

int CExtResourceManager::FormatCurrency(DWORD dwFlags, LPCSTR lpValue,
                                        const CURRENCYFMTA* lpFormat, LPSTR lpCurrencyStr,
                                        int cchCurrency)
{
    return TryLocales(*this, [&](LCID l) {
        return ::GetCurrencyFormatA(l, dwFlags, lpValue, lpFormat, lpCurrencyStr, cchCurrency);
    });
}

// ---- module search -----------------------------------------------------------------------

bool CExtResourceManager::LoadResourceFromModules(CExtResourceMemoryBuffer& buffer,
                                                  LPCTSTR strType, UINT nID, WORD nLangID,
                                                  WORD* pwLangIdOut, HINSTANCE* pHinstOut)
{
    for (RscInstEntry* p : m_arrModules) {
        if (p == nullptr || p->GetInstance() == nullptr)
            continue;
        // Modules are tried in list order and the first that loads wins. A resource that is found
        // but cannot be loaded does not stop the search, while one of zero length does, as it
        // counts as loaded.
        if (buffer.FindAndLoad(p->GetInstance(), strType, nID, nLangID)) {
            Report(pwLangIdOut, nLangID);
            Report(pHinstOut, p->GetInstance());
            return true;
        }
    }
    return false;
}

HINSTANCE CExtResourceManager::FindResourceInModules(LPCTSTR strType, LPCTSTR strName,
                                                     WORD nLangID, WORD* pwLangIdOut,
                                                     HRSRC* phRsrcOut)
{
    for (RscInstEntry* p : m_arrModules) {
        if (p == nullptr || p->GetInstance() == nullptr)
            continue;
        HRSRC h = ::FindResourceExA(p->GetInstance(), strType, strName, nLangID);
        // The out values are written only on a hit, so after a miss they still hold what the
        // caller put there.
        if (h != nullptr) {
            Report(pwLangIdOut, nLangID);
            Report(phRsrcOut, h);
            return p->GetInstance();
        }
    }
    return nullptr;
}

// ---- font ------------------------------------------------------------------------------------

LPCTSTR CExtResourceManager::GetFontFaceName() const
{
    return m_strFontFaceName.IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_strFontFaceName);
}

// Null and an empty string both switch the replacement font off. A real change deletes the cached
// font, and GetFont builds the next one on demand. Windows keep the handle they were sent, so
// ApplyFontToWindow has to be called again after a change.
void CExtResourceManager::SetFontFaceName(LPCTSTR strFontFaceName)
{
    const bool bEmpty = strFontFaceName == nullptr || strFontFaceName[0] == '\0';
    if (!bEmpty && m_strFontFaceName == strFontFaceName)
        return;
    if (bEmpty)
        m_strFontFaceName.Empty();
    else
        m_strFontFaceName = strFontFaceName;
    if (m_hFont != nullptr) {
        ::DeleteObject(m_hFont);
        m_hFont = nullptr;
    }
}

// Returns null while no face name is set, meaning that no replacement is wanted. Otherwise it
// takes the paint manager's text font, or the stock GUI font if that is unavailable, swaps in the
// face name and keeps the result. The manager owns the handle, so callers must not delete it.
HFONT CExtResourceManager::GetFont()
{
    if (m_strFontFaceName.IsEmpty())
        return nullptr;
    if (m_hFont != nullptr)
        return m_hFont;
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof(lf));
    HFONT hNormal = nullptr;
    if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager())
        hNormal = pPM->GetTextFont(0);
    if (hNormal == nullptr || ::GetObjectA(hNormal, sizeof(lf), &lf) == 0)
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    // Copies at most LF_FACESIZE - 1 characters, 31, and ends them with a null, so a longer name
    // is cut to fit the structure.
    lstrcpynA(lf.lfFaceName, m_strFontFaceName, LF_FACESIZE);
    m_hFont = ::CreateFontIndirectA(&lf);
    return m_hFont;
}

// Sends the font to the window and to nDepth levels of children: 0 reaches the window alone, 1 its
// direct children too. A negative depth moves away from zero as it is decremented, so it covers
// the whole tree. Without a replacement font nothing is sent and the windows keep theirs.
void CExtResourceManager::ApplyFontToWindow(HWND hWnd, int nDepth, bool bRedraw)
{
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return;
    HFONT hFont = GetFont();
    if (hFont == nullptr)
        return;
    ::SendMessageA(hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), bRedraw ? TRUE : FALSE);
    if (nDepth == 0)
        return;
    for (HWND h = ::GetWindow(hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        ApplyFontToWindow(h, nDepth - 1, bRedraw);
}

// ---- find ------------------------------------------------------------------------------------

HINSTANCE CExtResourceManager::FindResourceHandleExact(LPCTSTR strType, LPCTSTR strName,
                                                       WORD nLangID, WORD* pwLangIdOut,
                                                       HRSRC* phRsrcOut)
{
    // The given language has no effect in this mode: the plain lookup takes over. It sees the same
    // flag and does the search itself, so the two do not call each other in a circle.
    if (!IsCustomLangAllowed())
        return FindResourceHandle(strType, strName, pwLangIdOut, phRsrcOut);
    LPCTSTR strId = MAKEINTRESOURCEA(NameToId(strName));
    // Registered modules come before the MFC resource handle, so a module can override a resource
    // of the application with the same type, id and language.
    if (HINSTANCE h = FindResourceInModules(strType, strId, nLangID, pwLangIdOut, phRsrcOut))
        return h;
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRsrc = ::FindResourceExA(hInst, strType, strId, nLangID);
    if (hRsrc == nullptr)
        return nullptr;
    Report(pwLangIdOut, nLangID);
    Report(phRsrcOut, hRsrc);
    return hInst;
}

HINSTANCE CExtResourceManager::FindResourceHandleEx(LPCTSTR strType, LPCTSTR strName,
                                                    WORD nLang1, WORD nLang2,
                                                    WORD* pwLangIdOut, HRSRC* phRsrcOut)
{
    if (!IsCustomLangAllowed())
        return FindResourceHandle(strType, strName, pwLangIdOut, phRsrcOut);
    // Language ranks above module: every place is searched for nLang1 before nLang2 is considered.
    // With 1031 and 1033, a 1031 resource behind the MFC resource handle wins over a 1033 one in a
    // registered module.
    if (HINSTANCE h = FindResourceHandleExact(strType, strName, nLang1, pwLangIdOut, phRsrcOut))
        return h;
    // With equal languages a second pass would only repeat the search that just failed.
    if (nLang2 != nLang1)
        return FindResourceHandleExact(strType, strName, nLang2, pwLangIdOut, phRsrcOut);
    return nullptr;
}

HINSTANCE CExtResourceManager::FindResourceHandle(LPCTSTR strType, LPCTSTR strName,
                                                  WORD* pwLangIdOut, HRSRC* phRsrcOut)
{
    if (IsCustomLangAllowed())
        return FindResourceHandleEx(strType, strName, GetLangIdDesired(), GetLangIdFallback(),
                                    pwLangIdOut, phRsrcOut);
    // Unlike custom mode, this branch fills the out values even on failure: the language is the
    // fallback constant, not one read from the resource, and the resource handle may be null.
    Report(pwLangIdOut, GetLangIdFallback());
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRsrc = ::FindResourceA(hInst, strName, strType);
    Report(phRsrcOut, hRsrc);
    return hRsrc != nullptr ? hInst : nullptr;
}

// ---- load buffers --------------------------------------------------------------------------

bool CExtResourceManager::LoadResourceBufferExact(CExtResourceMemoryBuffer& buffer,
                                                  LPCTSTR strType, UINT nID, WORD nLangID,
                                                  WORD* pwLangIdOut, HINSTANCE* pHinstOut)
{
    if (!IsCustomLangAllowed())
        return LoadResourceBuffer(buffer, strType, nID, pwLangIdOut, pHinstOut);
    // The same order as in FindResourceHandleExact, but the data is copied into the buffer as part
    // of the search.
    if (LoadResourceFromModules(buffer, strType, nID, nLangID, pwLangIdOut, pHinstOut))
        return true;
    HINSTANCE hInst = AfxGetResourceHandle();
    if (!buffer.FindAndLoad(hInst, strType, nID, nLangID))
        return false;
    Report(pwLangIdOut, nLangID);
    Report(pHinstOut, hInst);
    return true;
}

bool CExtResourceManager::LoadResourceBufferEx(CExtResourceMemoryBuffer& buffer,
                                               LPCTSTR strType, UINT nID, WORD nLang1,
                                               WORD nLang2, WORD* pwLangIdOut,
                                               HINSTANCE* pHinstOut)
{
    if (!IsCustomLangAllowed())
        return LoadResourceBuffer(buffer, strType, nID, pwLangIdOut, pHinstOut);
    if (LoadResourceBufferExact(buffer, strType, nID, nLang1, pwLangIdOut, pHinstOut))
        return true;
    // The failed first attempt leaves the buffer empty, so the second starts clean.
    if (nLang2 != nLang1)
        return LoadResourceBufferExact(buffer, strType, nID, nLang2, pwLangIdOut, pHinstOut);
    return false;
}

bool CExtResourceManager::LoadResourceBuffer(CExtResourceMemoryBuffer& buffer, LPCTSTR strType,
                                             UINT nID, WORD* pwLangIdOut, HINSTANCE* pHinstOut)
{
    if (IsCustomLangAllowed())
        return LoadResourceBufferEx(buffer, strType, nID, GetLangIdDesired(),
                                    GetLangIdFallback(), pwLangIdOut, pHinstOut);
    Report(pwLangIdOut, GetLangIdFallback());
    HINSTANCE hInst = AfxGetResourceHandle();
    Report(pHinstOut, hInst);
    // The language passed to the search differs from the fallback id reported above, so the
    // reported id must not be read as the language that was found.
    return buffer.FindAndLoad(hInst, strType, nID, 0x400);
}

// ---- strings ---------------------------------------------------------------------------------

bool CExtResourceManager::LoadStringEx(CString& str, UINT nID, WORD nLang1, WORD nLang2,
                                       WORD* pwLangIdOut, HINSTANCE* pHinstOut)
{
    if (!IsCustomLangAllowed())
        return LoadStringDefault(str, nID, pwLangIdOut, pHinstOut);
    str.Empty();
    CExtResourceMemoryBuffer buffer;
    // Strings are stored in blocks of 16, numbered from 1. String 100 is in block 100 / 16 + 1 = 7
    // at index 100 % 16 = 4. The language is chosen for the block as a whole: once nLang1 has the
    // block, nLang2 is not consulted for a string empty in it.
    if (!LoadResourceBufferEx(buffer, RT_STRING, nID / 16 + 1, nLang1, nLang2, pwLangIdOut,
                              pHinstOut))
        return false;
    // The block holds 16 entries: a 16-bit length and that many UTF-16 units each.
    const BYTE* p = buffer.GetBuffer();
    const DWORD cb = buffer.GetSize();
    DWORD off = 0;
    // Steps over the entries in front of the wanted one. They vary in length, so each has to be
    // read to find the next: an entry of 5 characters takes 2 + 2 * 5 = 12 bytes, an empty one
    // just its 2-byte length.
    for (UINT i = 0; i < nID % 16; ++i) {
        // Each length and each text is checked against the block size before it is read, so a
        // truncated block ends in false rather than a read past the buffer.
        if (off + 2 > cb)
            return false;
        const WORD len = static_cast<WORD>(p[off] | (p[off + 1] << 8));
        off += 2 + 2u * len;
    }
    if (off + 2 > cb)
        return false;
    const WORD len = static_cast<WORD>(p[off] | (p[off + 1] << 8));
    off += 2;
    // An unused slot and an empty string look alike in the block; both succeed and leave str
    // empty.
    if (len == 0)
        return true;
    if (off + 2u * len > cb)
        return false;
    std::wstring w(len, L'\0');
    // Copied bytewise into a wide string, which also provides a terminator that the block does not
    // contain.
    std::memcpy(&w[0], p + off, 2u * len);
    CString s;
    char* out = s.GetBuffer(len + 1);
    const int n = ::WideCharToMultiByte(CP_ACP, 0, w.c_str(), len, out, len, nullptr, nullptr);
    // The conversion gets an explicit length and writes no terminator, so the count is passed on
    // to set the length of the string.
    s.ReleaseBuffer(n > 0 ? n : 0);
    str = s;
    return true;
}

// Outside custom mode the block parsing is left to CString::LoadString, and the result is false
// when that call loads nothing.
bool CExtResourceManager::LoadStringDefault(CString& str, UINT nID, WORD* pwLangIdOut,
                                            HINSTANCE* pHinstOut)
{
    if (IsCustomLangAllowed())
        return LoadStringEx(str, nID, GetLangIdDesired(), GetLangIdFallback(), pwLangIdOut,
                            pHinstOut);
    Report(pwLangIdOut, GetLangIdFallback());
    HINSTANCE hInst = AfxGetResourceHandle();
    Report(pHinstOut, hInst);
    str.Empty();
    return str.LoadString(hInst, nID) ? true : false;
}

// ---- menus -----------------------------------------------------------------------------------

bool CExtResourceManager::LoadMenuEx(CMenu& menu, UINT nID, WORD nLang1, WORD nLang2,
                                     WORD* pwLangIdOut, HINSTANCE* pHinstOut)
{
    if (!IsCustomLangAllowed())
        return LoadMenuById(menu, nID, pwLangIdOut, pHinstOut);
    // The old menu is destroyed before the search, so it is gone even when loading fails, and the
    // object is free for Attach.
    menu.DestroyMenu();
    CExtResourceMemoryBuffer buffer;
    if (!LoadResourceBufferEx(buffer, RT_MENU, nID, nLang1, nLang2, pwLangIdOut, pHinstOut)
        || buffer.GetSize() == 0)
        return false;
    // The menu is built from the template in the buffer and does not refer to it afterwards, so
    // the buffer may go out of scope. After Attach the CMenu object owns the handle.
    HMENU h = ::LoadMenuIndirectA(buffer.GetBuffer());
    return h != nullptr && menu.Attach(h);
}

bool CExtResourceManager::LoadMenuById(CMenu& menu, UINT nID, WORD* pwLangIdOut,
                                       HINSTANCE* pHinstOut)
{
    return LoadMenuByName(menu, MAKEINTRESOURCEA(nID), pwLangIdOut, pHinstOut);
}

bool CExtResourceManager::LoadMenuByName(CMenu& menu, LPCTSTR strName, WORD* pwLangIdOut,
                                         HINSTANCE* pHinstOut)
{
    if (IsCustomLangAllowed())
        return LoadMenuEx(menu, NameToId(strName), GetLangIdDesired(), GetLangIdFallback(),
                          pwLangIdOut, pHinstOut);
    menu.DestroyMenu();
    Report(pwLangIdOut, GetLangIdFallback());
    HINSTANCE hInst = AfxGetResourceHandle();
    Report(pHinstOut, hInst);
    HMENU h = ::LoadMenuA(hInst, strName);
    return h != nullptr && menu.Attach(h);
}

// ---- accelerators ----------------------------------------------------------------------------

HACCEL CExtResourceManager::LoadAcceleratorsEx(UINT nID, WORD nLang1, WORD nLang2,
                                               WORD* pwLangIdOut, HINSTANCE* pHinstOut)
{
    if (!IsCustomLangAllowed())
        return LoadAcceleratorsById(nID, pwLangIdOut, pHinstOut);
    CExtResourceMemoryBuffer buffer;
    if (!LoadResourceBufferEx(buffer, RT_ACCELERATOR, nID, nLang1, nLang2, pwLangIdOut,
                              pHinstOut))
        return nullptr;
    // A stored entry takes 8 bytes, and a remainder is ignored: 26 bytes give 3 entries. An empty
    // resource gives none and ends in null.
    const UINT n = buffer.GetSize() / 8;
    if (n == 0)
        return nullptr;
    std::vector<ACCEL> arr(n);
    const BYTE* p = buffer.GetBuffer();
    for (UINT i = 0; i < n; ++i) {
        // Fields are picked out by offset because the stored entry is wider than ACCEL: flags at
        // 0, key at 2, command at 4, each low byte first, and 2 unused bytes at the end. Only the
        // low byte of the flags is taken, since fVirt is a BYTE.
        const BYTE* e = p + 8 * i;
        arr[i].fVirt = e[0];
        arr[i].key = static_cast<WORD>(e[2] | (e[3] << 8));
        arr[i].cmd = static_cast<WORD>(e[4] | (e[5] << 8));
    }
    // This table is created rather than loaded, so the caller owns it and releases it with
    // DestroyAcceleratorTable.
    return ::CreateAcceleratorTableA(arr.data(), static_cast<int>(n));
}

HACCEL CExtResourceManager::LoadAcceleratorsByName(LPCTSTR strName, WORD* pwLangIdOut,
                                                   HINSTANCE* pHinstOut)
{
    if (IsCustomLangAllowed())
        return LoadAcceleratorsEx(NameToId(strName), GetLangIdDesired(), GetLangIdFallback(),
                                  pwLangIdOut, pHinstOut);
    Report(pwLangIdOut, GetLangIdFallback());
    HINSTANCE hInst = AfxGetResourceHandle();
    Report(pHinstOut, hInst);
    return ::LoadAcceleratorsA(hInst, strName);
}

HACCEL CExtResourceManager::LoadAcceleratorsById(UINT nID, WORD* pwLangIdOut,
                                                 HINSTANCE* pHinstOut)
{
    return LoadAcceleratorsByName(MAKEINTRESOURCEA(nID), pwLangIdOut, pHinstOut);
}

// ---- bitmaps ---------------------------------------------------------------------------------

bool CExtResourceManager::LoadBitmapEx(CExtBitmap& bmp, UINT nID, WORD nLang1, WORD nLang2,
                                       WORD* pwLangIdOut, HINSTANCE* pHinstOut)
{
    if (!IsCustomLangAllowed())
        return LoadBitmapById(bmp, nID, pwLangIdOut, pHinstOut);
    bmp.Empty();
    HRSRC hRsrc = nullptr;
    // Bitmaps are located by handle instead of being copied into a memory buffer, since CExtBitmap
    // loads from the module and resource handle directly.
    HINSTANCE hInst = FindResourceHandleEx(RT_BITMAP, MAKEINTRESOURCEA(nID), nLang1, nLang2,
                                           pwLangIdOut, &hRsrc);
    if (hInst == nullptr || hRsrc == nullptr)
        return false;
    Report(pHinstOut, hInst);
    bmp.LoadFromResourceHandle(hInst, hRsrc);
    // Success is judged by the bitmap itself, so a resource that was found but gave no image
    // returns false although the out values are already set.
    return !bmp.IsEmpty();
}

bool CExtResourceManager::LoadBitmapByName(CExtBitmap& bmp, LPCTSTR strName, WORD* pwLangIdOut,
                                           HINSTANCE* pHinstOut)
{
    if (IsCustomLangAllowed())
        return LoadBitmapEx(bmp, NameToId(strName), GetLangIdDesired(), GetLangIdFallback(),
                            pwLangIdOut, pHinstOut);
    bmp.Empty();
    Report(pwLangIdOut, GetLangIdFallback());
    HINSTANCE hInst = AfxGetResourceHandle();
    Report(pHinstOut, hInst);
    bmp.LoadFromResource(strName, RT_BITMAP, hInst);
    return !bmp.IsEmpty();
}

bool CExtResourceManager::LoadBitmapById(CExtBitmap& bmp, UINT nID, WORD* pwLangIdOut,
                                         HINSTANCE* pHinstOut)
{
    return LoadBitmapByName(bmp, MAKEINTRESOURCEA(nID), pwLangIdOut, pHinstOut);
}

// ---- holder ----------------------------------------------------------------------------------

CExtResourceManagerAutoPtr::CExtResourceManagerAutoPtr() : m_pManager(nullptr) {}

// The holder owns the manager, so pointers obtained from GetResourceManager end with it.
CExtResourceManagerAutoPtr::~CExtResourceManagerAutoPtr()
{
    delete m_pManager;
    m_pManager = nullptr;
}

// Creates the default manager on the first call: custom languages off, desired language 1033 and
// no layout override. The creation is not locked against other threads.
CExtResourceManager* CExtResourceManagerAutoPtr::GetResourceManager()
{
    if (m_pManager == nullptr)
        m_pManager = new CExtResourceManager(false, 1033, DWORD(-1));
    return m_pManager;
}

// Takes ownership of pManager and deletes the previous manager, so pointers to that one become
// invalid. pManager must not be the manager already installed, as it would be deleted first. Null
// installs a fresh default manager.
void CExtResourceManagerAutoPtr::InstallResourceManager(CExtResourceManager* pManager)
{
    delete m_pManager;
    m_pManager = pManager != nullptr ? pManager : new CExtResourceManager(false, 1033, DWORD(-1));
}

bool CExtResourceManagerAutoPtr::InstallSyncSink(CExtPmSynchronizeSink* pSink, bool bInstall,
                                                 bool bSynchronizeNow)
{
    return InstallSyncSinkImpl(pSink, bInstall, bSynchronizeNow);
}

// Writes the current manager's language record into the stream; ApplySyncStream is the reading
// side.
IStream* CExtResourceManagerAutoPtr::CreateSyncStream(HGLOBAL hGlobal)
{
    CExtResourceManager* pManager = GetResourceManager();
    if (pManager == nullptr)
        return nullptr;
    return CreateClassStream(hGlobal, pManager, [pManager](CArchive& ar) {
        pManager->SerializeSynchronizationData(ar);
    });
}

// Reads the record into a separate manager and installs it only once it is complete, so a failed
// read leaves the current manager in place.
void CExtResourceManagerAutoPtr::ApplySyncStream(IStream* pStream)
{
    ApplyClassStream(pStream, RUNTIME_CLASS(CExtResourceManager),
                     [this](CObject* pObject, CArchive& ar) {
                         CExtResourceManager* pManager =
                             static_cast<CExtResourceManager*>(pObject);
                         try {
                             pManager->SerializeSynchronizationData(ar);
                         } catch (...) {
                             // Until it is installed the new manager belongs to this callback, so
                             // it is deleted here before the exception goes on to the caller.
                             delete pManager;
                             throw;
                         }
                         // Installed before the broadcast, so that code reached by the broadcast
                         // gets the new manager from the holder. Settings outside the record, such
                         // as the font name and the registered modules, are not carried over from
                         // the replaced one.
                         InstallResourceManager(pManager);
                         BroadcastSync(nullptr);
                     });
}
