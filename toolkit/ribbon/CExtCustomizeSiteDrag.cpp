/*
 * Carries the drag of a customize command through OLE. The two node addresses of a drag are packed
 * into a global memory block under a clipboard format of the toolkit's own, and the drop source
 * shows the toolkit's cursors while the drag runs. On the other side a wrapper unpacks the block,
 * checks it against the live drag and only then passes it to the ICustomizeDropTarget it stands
 * for. The site holds one wrapper for each registered target in a map and deletes it when the
 * target is unregistered.
 */
#include "ExtCustomizeSiteDrag.h"

#include "ExtRegistry.h"
#include "ExtResourceManager.h"

#include <cstdio>
#include <cstring>

namespace {

// The toolkit's drag cursors.
constexpr UINT kIdcDragNoDrop = 30212;
constexpr UINT kIdcDragMove = 30211;
constexpr UINT kIdcDragCopy = 30209;

// A cursor of the toolkit's resources (they live in whichever module the resource manager
// finds them in, not necessarily the program's); null when it is missing.
HCURSOR LoadToolkitCursor(UINT nId)
{
    HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_GROUP_CURSOR, MAKEINTRESOURCEA(nId));
    if (hInst == nullptr)
        return nullptr;
    // Without LR_SHARED the cursor is a private copy, so whoever loads it has to destroy it; the
    // drop source does so in its destructor.
    return static_cast<HCURSOR>(::LoadImageA(hInst, MAKEINTRESOURCEA(nId), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
}

// Lowest byte first: 0x12345678 is stored as 78 56 34 12. GetDword reads the same order back.
void PutDword(BYTE* p, DWORD dw)
{
    p[0] = BYTE(dw);
    p[1] = BYTE(dw >> 8);
    p[2] = BYTE(dw >> 16);
    p[3] = BYTE(dw >> 24);
}

DWORD GetDword(const BYTE* p)
{
    // Each byte is widened to DWORD before its shift; a BYTE would be promoted to int, and the top
    // byte shifted by 24 could run into the sign bit.
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

// The drag info of a data object when it is the drag that a site of this process runs now;
// empty otherwise. The block holds addresses: data from another process, or left over from
// an earlier drag, must never reach a target, which would take them for nodes.
CExtCustomizeSite::CCmdDragInfo ReadLiveDragInfo(COleDataObject* pDataObject, CExtCustomizeSite* pSite)
{
    CExtCustomizeSite::CCmdDragInfo info = ExtCustomizeDragInfoFromData(pDataObject,
                                                                        pSite->RegisterCommandClipboardFormat());
    if (!info.IsEmpty() && !ExtCustomizeDragIsLive(info))
        info = CExtCustomizeSite::CCmdDragInfo();
    return info;
}

// OLE's effect from a target's answer: 1 copy, 2 move, anything else none.
DROPEFFECT EffectOf(DWORD dwAnswer)
{
    if (dwAnswer == 1)
        return DROPEFFECT_COPY;
    if (dwAnswer == 2)
        return DROPEFFECT_MOVE;
    return DROPEFFECT_NONE;
}

} // namespace

HGLOBAL ExtCustomizeDragInfoToGlobal(const CExtCustomizeSite::CCmdDragInfo& info)
{
    // The layout is fixed at 8 bytes: m_pNodeI in bytes 0 to 3, m_pNode in bytes 4 to 7.
    // ExtCustomizeDragInfoFromData relies on both the order and the size, so the two functions
    // must change together.
    BYTE buf[8];
    PutDword(buf, DWORD(reinterpret_cast<UINT_PTR>(info.m_pNodeI)));
    PutDword(buf + 4, DWORD(reinterpret_cast<UINT_PTR>(info.m_pNode)));
    return FwGlobalFromBytes(buf, sizeof(buf));
}

// Unpacks the block but does not judge it: the addresses may be stale or foreign. Targets get
// their info through ReadLiveDragInfo, which adds that check. A missing object, format or block
// gives an empty info.
CExtCustomizeSite::CCmdDragInfo ExtCustomizeDragInfoFromData(COleDataObject* pDataObject, UINT cfCommand)
{
    CExtCustomizeSite::CCmdDragInfo info;
    if (pDataObject == nullptr || cfCommand == 0)
        return info;
    HGLOBAL hGlobal = pDataObject->GetGlobalData(static_cast<CLIPFORMAT>(cfCommand));
    if (hGlobal == nullptr)
        return info;
    // A block of another size, or one that cannot be locked, leaves the info empty. The handle
    // belongs to the caller of GetGlobalData and is freed below in either case.
    if (::GlobalSize(hGlobal) == 8) {
        if (const BYTE* p = static_cast<const BYTE*>(::GlobalLock(hGlobal))) {
            info.m_pNodeI = reinterpret_cast<CExtCustomizeCmdTreeNode*>(UINT_PTR(GetDword(p)));
            info.m_pNode = reinterpret_cast<CExtCustomizeCmdTreeNode*>(UINT_PTR(GetDword(p + 4)));
            ::GlobalUnlock(hGlobal);
        }
    }
    ::GlobalFree(hGlobal);
    return info;
}

// ---- drop source ---------------------------------------------------------------------------

CExtCustomizeSite::CCmdDropSource::CCmdDropSource(ICustomizeDropSource* pSource, CExtCustomizeSite* pSite)
    : m_pSource(pSource), m_pSite(pSite)
{
    m_hCursorNoDrop = LoadToolkitCursor(kIdcDragNoDrop);
    m_hCursorMove = LoadToolkitCursor(kIdcDragMove);
    m_hCursorCopy = LoadToolkitCursor(kIdcDragCopy);
}

CExtCustomizeSite::CCmdDropSource::~CCmdDropSource()
{
    for (HCURSOR hCursor : {m_hCursorNoDrop, m_hCursorMove, m_hCursorCopy})
        if (hCursor != nullptr)
            ::DestroyCursor(hCursor);
}

// The base class decides whether the drag goes on, drops or is cancelled, and its answer is
// returned unchanged. While it goes on, the no-drop cursor is set again if the last feedback was
// "no effect". Flag 0x01 records a drag that ended with Escape pressed.
SCODE CExtCustomizeSite::CCmdDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState)
{
    const SCODE sc = COleDropSource::QueryContinueDrag(bEscapePressed, dwKeyState);
    if (sc == S_OK) {
        if (m_dwLastEffect == 0 && m_hCursorNoDrop != nullptr)
            ::SetCursor(m_hCursorNoDrop);
    } else if (bEscapePressed) {
        m_nFlags |= 0x01;
    }
    return sc;
}

// Returning S_OK tells OLE that the source has set the cursor itself. If the toolkit cursor for
// this effect did not load, the base class answers instead, so the user still sees a standard drag
// cursor.
SCODE CExtCustomizeSite::CCmdDropSource::GiveFeedback(DROPEFFECT dropEffect)
{
    m_dwLastEffect = dropEffect;
    HCURSOR hCursor = m_hCursorNoDrop;
    if (dropEffect == DROPEFFECT_COPY)
        hCursor = m_hCursorCopy;
    else if (dropEffect == DROPEFFECT_MOVE)
        hCursor = m_hCursorMove;
    if (hCursor == nullptr)
        return COleDropSource::GiveFeedback(dropEffect);
    ::SetCursor(hCursor);
    return S_OK;
}

// ---- drop target ---------------------------------------------------------------------------

// Enter and over ask the target alike, each through its own call, about the live drag only.
DROPEFFECT CExtCustomizeSite::CCmdDropTarget::AskTarget(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point,
                                                        bool bEnter)
{
    CCmdDragInfo info = ReadLiveDragInfo(pDataObject, m_pSite);
    if (info.IsEmpty())
        return DROPEFFECT_NONE;
    // Remembers that the target has heard of this drag. A drag filtered out above never sets the
    // mark, so OnDragLeave does not report the end of something the target never saw begin.
    m_bTargetAsked = true;
    return EffectOf(bEnter ? m_pTarget->OnCmdDragEnter(info, point, dwKeyState)
                           : m_pTarget->OnCmdDragOver(info, point, dwKeyState));
}

DROPEFFECT CExtCustomizeSite::CCmdDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                                          CPoint point)
{
    (void)pWnd;
    return AskTarget(pDataObject, dwKeyState, point, true);
}

DROPEFFECT CExtCustomizeSite::CCmdDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                                         CPoint point)
{
    (void)pWnd;
    return AskTarget(pDataObject, dwKeyState, point, false);
}

BOOL CExtCustomizeSite::CCmdDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect,
                                               CPoint point)
{
    (void)pWnd;
    // The drop ends the hover, so a later leave is not passed on to the target.
    m_bTargetAsked = false;
    CCmdDragInfo info = ReadLiveDragInfo(pDataObject, m_pSite);
    if (info.IsEmpty())
        return FALSE;
    return m_pTarget->OnCmdDrop(info, point, dropEffect) ? TRUE : FALSE;
}

void CExtCustomizeSite::CCmdDropTarget::OnDragLeave(CWnd* pWnd)
{
    (void)pWnd;
    if (m_bTargetAsked)
        m_pTarget->OnCmdDragLeave();
    m_bTargetAsked = false;
}

// ---- the site's part -----------------------------------------------------------------------

UINT CExtCustomizeSite::RegisterCommandClipboardFormat()
{
    // The format is registered once and kept. A failed registration leaves 0, which makes the next
    // call try again and makes EnableCustomization refuse. The library version is part of the
    // name, so builds of different versions do not read each other's blocks; processes with the
    // same version share the format, hence the live-drag check.
    if (m_cfCommand == 0) {
        char strName[64];
        std::snprintf(strName, sizeof(strName), "Zidi-ZAZ-Command-%lX",
                      static_cast<unsigned long>(GetLibraryVersionDword(true)));
        m_cfCommand = ::RegisterClipboardFormatA(strName);
    }
    return m_cfCommand;
}

bool CExtCustomizeSite::DropTargetRegister(ICustomizeDropTarget* pTarget, CWnd* pWnd)
{
    if (pTarget == nullptr || pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return false;
    // A target that is already registered keeps its present wrapper; pWnd is not looked at in that
    // case.
    if (IsDropTargetRegistered(pTarget))
        return true;
    auto* pWrapper = new CCmdDropTarget(pTarget, this);
    if (!pWrapper->Register(pWnd)) {
        delete pWrapper;
        return false;
    }
    // From here the map owns the wrapper; DropTargetUnregister is the place that deletes it.
    m_mapDropTargets[pTarget] = pWrapper;
    return true;
}

void CExtCustomizeSite::DropTargetUnregister(ICustomizeDropTarget* pTarget)
{
    auto it = m_mapDropTargets.find(pTarget);
    if (it == m_mapDropTargets.end())
        return;
    CCmdDropTarget* pWrapper = it->second;
    // The entry goes first, so the map never holds a wrapper that is being revoked or deleted.
    m_mapDropTargets.erase(it);
    pWrapper->Revoke();
    delete pWrapper;
}

void CExtCustomizeSite::DropTargetUnregisterAll()
{
    // Each call erases the entry it is given, so the loop takes the first one afresh instead of
    // advancing an iterator that the erase would invalidate.
    while (!m_mapDropTargets.empty())
        DropTargetUnregister(m_mapDropTargets.begin()->first);
}
