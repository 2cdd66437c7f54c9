// The elements' identifying texts ("id", "name", "uiidsrc", "uiiddst") and the layout's
// indexes of them, and the embedded windows registered by name.
#include "ExtRichContentLayout.h"

static CString RichIdsLower(LPCSTR strText)
{
    CString str(strText);
    str.MakeLower();
    return str;
}

static bool RichIdsIsEmpty(LPCSTR strText)
{
    return strText == nullptr || *strText == '\0';
}

static bool RichIdsRegister(CMapStringToPtr& map, const CString& strKey, CExtRichContentItem* pItem)
{
    if (strKey.IsEmpty() || pItem == nullptr)
        return false;
    // The table grows with the document: at its first size every lookup of a large document
    // would walk a share of all its ids, and registering them would take quadratic time.
    if (static_cast<UINT>(map.GetCount()) >= 2 * map.GetHashTableSize())
        map.InitHashTable(4 * map.GetHashTableSize() + 1);
    map.SetAt(strKey, pItem);
    return true;
}

static CExtRichContentItem* RichIdsFind(const CMapStringToPtr& map, const CString& strKey)
{
    void* p = nullptr;
    if (strKey.IsEmpty() || !map.Lookup(strKey, p))
        return nullptr;
    return static_cast<CExtRichContentItem*>(p);
}

// ---------------------------------------------------------------------------------------
// Layout indexes
// ---------------------------------------------------------------------------------------

void CExtRichContentLayout::UnregisterUiIdSrc(LPCSTR strName)
{
    if (!RichIdsIsEmpty(strName))
        m_mapUiIdSrc.RemoveKey(RichIdsLower(strName));
}

bool CExtRichContentLayout::RegisterUiIdSrc(LPCSTR strName, CExtRichContentItem* pItem)
{
    return !RichIdsIsEmpty(strName) && RichIdsRegister(m_mapUiIdSrc, RichIdsLower(strName), pItem);
}

CExtRichContentItem* CExtRichContentLayout::FindUiIdSrc(LPCSTR strName) const
{
    return RichIdsIsEmpty(strName) ? nullptr : RichIdsFind(m_mapUiIdSrc, RichIdsLower(strName));
}

void CExtRichContentLayout::UnregisterUiIdDst(LPCSTR strName)
{
    if (!RichIdsIsEmpty(strName))
        m_mapUiIdDst.RemoveKey(RichIdsLower(strName));
}

bool CExtRichContentLayout::RegisterUiIdDst(LPCSTR strName, CExtRichContentItem* pItem)
{
    return !RichIdsIsEmpty(strName) && RichIdsRegister(m_mapUiIdDst, RichIdsLower(strName), pItem);
}

CExtRichContentItem* CExtRichContentLayout::FindUiIdDst(LPCSTR strName) const
{
    return RichIdsIsEmpty(strName) ? nullptr : RichIdsFind(m_mapUiIdDst, RichIdsLower(strName));
}

void CExtRichContentLayout::UnregisterId(LPCSTR strName)
{
    if (!RichIdsIsEmpty(strName))
        m_mapIds.RemoveKey(RichIdsLower(strName));
}

bool CExtRichContentLayout::RegisterId(LPCSTR strName, CExtRichContentItem* pItem)
{
    if (RichIdsIsEmpty(strName) || pItem == nullptr)
        return false;
    const CString strKey = RichIdsLower(strName);
    RichIdsRegister(m_mapIds, strKey, pItem);
    // A window registered under this name before the element came: the element is its place.
    HWND hWnd = GetEmbeddedWindow(strKey);
    if (hWnd != nullptr)
        pItem->m_hWnd = hWnd;
    return true;
}

CExtRichContentItem* CExtRichContentLayout::FindId(LPCSTR strName) const
{
    return RichIdsIsEmpty(strName) ? nullptr : RichIdsFind(m_mapIds, RichIdsLower(strName));
}

void CExtRichContentLayout::UnregisterName(LPCSTR strName)
{
    if (!RichIdsIsEmpty(strName))
        m_mapNames.RemoveKey(strName);
}

bool CExtRichContentLayout::RegisterName(LPCSTR strName, CExtRichContentItem* pItem)
{
    return !RichIdsIsEmpty(strName) && RichIdsRegister(m_mapNames, CString(strName), pItem);
}

CExtRichContentItem* CExtRichContentLayout::FindName(LPCSTR strName) const
{
    return RichIdsIsEmpty(strName) ? nullptr : RichIdsFind(m_mapNames, CString(strName));
}

// ---------------------------------------------------------------------------------------
// Embedded windows
// ---------------------------------------------------------------------------------------

template <class TMap>
static void RichIdsDropWindowName(TMap& map, HWND hWnd, const CString& strName)
{
    CString strHeld;
    if (map.Lookup(hWnd, strHeld) && strHeld == strName)
        map.RemoveKey(hWnd);
}

void CExtRichContentLayout::SetEmbeddedWindow(LPCSTR strName, HWND hWnd)
{
    if (RichIdsIsEmpty(strName))
        return;
    const CString strKey = RichIdsLower(strName);
    HWND hLive = (hWnd != nullptr && ::IsWindow(hWnd)) ? hWnd : nullptr;
    CExtRichContentItem* pItem = FindId(strKey);
    // The window this name held so far loses the name, but only while the name is still its
    // own: a window registered under another name since then keeps that one. Both when the
    // name moves to another window and when it is detached, so that a handle the system gives
    // again to another window maps to no stale name.
    void* pOld = nullptr;
    if (m_mapEmbeddedWindows.Lookup(strKey, pOld) && pOld != nullptr && pOld != hLive)
        RichIdsDropWindowName(m_mapWindowIds, static_cast<HWND>(pOld), strKey);
    if (hLive != nullptr) {
        if (pItem != nullptr)
            pItem->m_hWnd = hLive;
        m_mapEmbeddedWindows.SetAt(strKey, hLive);
        m_mapWindowIds.LookupOrAdd(hLive) = strKey;
        return;
    }
    // A handle passed in that is no longer a window loses whatever name it had.
    if (hWnd != nullptr)
        m_mapWindowIds.RemoveKey(hWnd);
    m_mapEmbeddedWindows.RemoveKey(strKey);
    if (pItem != nullptr)
        pItem->m_hWnd = nullptr;
}

CString CExtRichContentLayout::GetEmbeddedWindowId(HWND hWnd) const
{
    CString str;
    if (hWnd != nullptr)
        m_mapWindowIds.Lookup(hWnd, str);
    return str;
}

HWND CExtRichContentLayout::GetEmbeddedWindow(LPCSTR strName) const
{
    if (RichIdsIsEmpty(strName))
        return nullptr;
    void* p = nullptr;
    if (!m_mapEmbeddedWindows.Lookup(RichIdsLower(strName), p))
        return nullptr;
    HWND hWnd = static_cast<HWND>(p);
    return ::IsWindow(hWnd) ? hWnd : nullptr;
}

// ---------------------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------------------

// One of an item's identifying texts set: only this item's own registration under the old
// text moves (another item of the same text keeps its entry); an empty text where there was
// none changes nothing and makes no record for it.
typedef CExtRichContentItem* (CExtRichContentLayout::*RichIdsFindFn)(LPCSTR) const;
typedef void (CExtRichContentLayout::*RichIdsUnregisterFn)(LPCSTR);
typedef bool (CExtRichContentLayout::*RichIdsRegisterFn)(LPCSTR, CExtRichContentItem*);

static bool RichIdsSetText(CExtRichContentItem* pItem, CString CExtRichContentItem::CRareState::*pText,
                           LPCSTR strText, RichIdsFindFn pfnFind, RichIdsUnregisterFn pfnUnregister,
                           RichIdsRegisterFn pfnRegister)
{
    CExtRichContentLayout* pLayout = pItem->m_pLayout;
    const CString& strOld = pItem->Rare().*pText;
    if (pLayout != nullptr && !strOld.IsEmpty() && (pLayout->*pfnFind)(strOld) == pItem)
        (pLayout->*pfnUnregister)(strOld);
    if ((strText == nullptr || *strText == 0) && strOld.IsEmpty())
        return false;   // nothing to keep, nothing registered
    CString& strNew = pItem->RareForWrite().*pText;
    strNew = strText != nullptr ? strText : "";
    return pLayout != nullptr && (pLayout->*pfnRegister)(strNew, pItem);
}

bool CExtRichContentItem::SetUiIdSrc(LPCSTR strText)
{
    return RichIdsSetText(this, &CRareState::m_strUiIdSrc, strText, &CExtRichContentLayout::FindUiIdSrc,
                          &CExtRichContentLayout::UnregisterUiIdSrc, &CExtRichContentLayout::RegisterUiIdSrc);
}

CString CExtRichContentItem::GetUiIdSrc() const
{
    return Rare().m_strUiIdSrc;
}

bool CExtRichContentItem::SetUiIdDst(LPCSTR strText)
{
    return RichIdsSetText(this, &CRareState::m_strUiIdDst, strText, &CExtRichContentLayout::FindUiIdDst,
                          &CExtRichContentLayout::UnregisterUiIdDst, &CExtRichContentLayout::RegisterUiIdDst);
}

CString CExtRichContentItem::GetUiIdDst() const
{
    return Rare().m_strUiIdDst;
}

bool CExtRichContentItem::SetId(LPCSTR strText)
{
    return RichIdsSetText(this, &CRareState::m_strId, strText, &CExtRichContentLayout::FindId,
                          &CExtRichContentLayout::UnregisterId, &CExtRichContentLayout::RegisterId);
}

CString CExtRichContentItem::GetId() const
{
    return Rare().m_strId;
}

bool CExtRichContentItem::SetName(LPCSTR strText)
{
    return RichIdsSetText(this, &CRareState::m_strName, strText, &CExtRichContentLayout::FindName,
                          &CExtRichContentLayout::UnregisterName, &CExtRichContentLayout::RegisterName);
}

CString CExtRichContentItem::GetName() const
{
    return Rare().m_strName;
}
