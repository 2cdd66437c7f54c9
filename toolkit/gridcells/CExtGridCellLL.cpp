/*
 * Splits the work of a position cell between its two bases: styles and the empty state sit in the
 * grid cell base, the coordinates and their text form in the position properties.
 * TrackPopupListBox puts a copy of the properties on its stack, publishes it in g_pLLOpenMap and
 * calls OnPopupMapRun. A change in that copy goes through its own OnValueChanged to the cell's,
 * which takes the new position and reports the edit to the grid. The globals and the current popup
 * request decide whether a report is accepted, so they have to be set before the map runs. The
 * in-place editor instead hands back text, through OnInplaceControlTextChanged and TextSet.
 */
#include "CExtGridCellLL.h"

#include "CExtGridInplaceEditors.h"
#include "ExtGridCellValueEditor.h"
#include "ExtStartup.h"

#include <CExtGridWnd.h>

#include <cmath>

IMPLEMENT_SERIAL(CExtGridCellLL, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

namespace
{
// The properties of the map that is open, or null: at most one popup is tracked at a time.
CExtGridCellLLMapProperties* g_pLLOpenMap = nullptr;
} // namespace

CExtGridCellLL::CExtGridCellLL(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider)
{
    ModifyStyle(0x2000000, 0);
}

// The map object lives on the stack of TrackPopupListBox and can outlast the cell when the cell is
// deleted while the popup runs. With the target cleared, the map's OnValueChanged skips the cell
// instead of calling a destroyed object.
CExtGridCellLL::~CExtGridCellLL()
{
    CExtGridCellValueHooks::PopupCellGone(this);
    // A map still open over this cell reports to it no more.
    if (g_pLLOpenMap != nullptr && g_pLLOpenMap->m_pTarget == this)
        g_pLLOpenMap->m_pTarget = nullptr;
}

bool CExtGridCellLLMapProperties::OnValueChanged(const CExtLongitude& lonBefore, const CExtLongitude& lonAfter,
                                                 const CExtLatitude& latBefore, const CExtLatitude& latAfter,
                                                 CExtLLBaseControlProperties* pSender)
{
    const bool bResult = CExtLLBaseControlProperties::OnValueChanged(lonBefore, lonAfter, latBefore, latAfter, pSender);
    // The map passes itself on as the sender, not pSender, because the cell accepts a change only
    // from the object g_pLLOpenMap points to. The target's result is dropped; the caller gets the
    // one from the map's own base.
    if (m_pTarget != nullptr)
        m_pTarget->OnValueChanged(lonBefore, lonAfter, latBefore, latAfter, this);
    return bResult;
}

CExtGridCell* CExtGridCellLL::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

double CExtGridCellLL::GetMinLatitudeSeconds() { return CExtLatitude::GetMinimum(); }

double CExtGridCellLL::GetMinLongitudeSeconds() { return CExtLongitude::GetMinimum(); }

int CExtGridCellLL::CompareLatitudeSeconds(double a, double b) { return CExtLatitude::Compare(a, b); }

int CExtGridCellLL::CompareLongitudeSeconds(double a, double b) { return CExtLongitude::Compare(a, b); }

void CExtGridCellLL::Serialize(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    CExtLLBaseControlProperties::Serialize(ar);
}

// Only the grid cell side is emptied, so longitude and latitude keep their last values and can
// still be read from an empty cell.
void CExtGridCellLL::Empty() { CExtGridCellEx::Empty(); }

void CExtGridCellLL::Assign(const CExtGridCell& other)
{
    CExtGridCellEx::Assign(other);
    // Another position cell hands over its properties directly, without the rounding a trip
    // through text could bring. Any other cell is read through its text, and a text that is no
    // position leaves this cell empty.
    if (const CExtGridCellLL* p = DYNAMIC_DOWNCAST(CExtGridCellLL, const_cast<CExtGridCell*>(&other)))
    {
        CExtLLBaseControlProperties::Assign(*p);
        return;
    }
    CString strText;
    other.TextGet(strText);
    TextSet(strText, false);
}

int CExtGridCellLL::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    // In modes 0 and 1 the second coordinate only breaks a tie: in mode 0, equal longitudes let
    // the latitudes decide. In modes 2 and 3 the other coordinate is ignored, so two mode 2 cells
    // that differ only in latitude go on to the base comparison, as equal positions do.
    if (const CExtGridCellLL* p = DYNAMIC_DOWNCAST(CExtGridCellLL, const_cast<CExtGridCell*>(&other)))
    {
        const int nLon = CompareLongitudeSeconds(LongitudeGet(), p->LongitudeGet());
        const int nLat = CompareLatitudeSeconds(LatitudeGet(), p->LatitudeGet());
        int nResult = 0;
        // The coordinates this cell shows decide, whatever the other cell shows.
        switch (GetMode())
        {
        case 0: nResult = nLon != 0 ? nLon : nLat; break;
        case 1: nResult = nLat != 0 ? nLat : nLon; break;
        case 2: nResult = nLon; break;
        case 3: nResult = nLat; break;
        default: break;
        }
        if (nResult != 0)
            return nResult;
    }
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellLL::TextGet(CString& strText) const
{
    strText = GetText();
}

void CExtGridCellLL::TextSet(LPCSTR lpszText, bool)
{
    // OnInplaceControlTextChanged raises this flag around the base's commit; a call made in that
    // time must change neither the position nor the empty state.
    if (m_bKeepPositionOnText)
        return;
    if (SetFromText(lpszText, true, true))
        ModifyStyleEx(0, 0x80);
    else
        Empty();
}

void CExtGridCellLL::VariantGet(VARIANT* pVariant) const
{
    if (pVariant == nullptr)
        return;
    ::VariantClear(pVariant);
    CString strText;
    TextGet(strText);
    // The length is passed explicitly, so nChars counts no terminator; SysAllocStringLen adds its
    // own. An empty text gives 0 characters and an empty BSTR, and a failed allocation leaves a
    // null BSTR, which still reads as an empty string. The caller owns the result and frees it
    // with VariantClear.
    const int nChars = ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, strText.GetLength(), nullptr, 0);
    BSTR bstr = ::SysAllocStringLen(nullptr, (UINT)nChars);
    if (bstr != nullptr && nChars > 0)
        ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, strText.GetLength(), bstr, nChars);
    pVariant->vt = VT_BSTR;
    pVariant->bstrVal = bstr;
}

HWND CExtGridCellLL::OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                            LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                            INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                            const RECT& rcEditor)
{
    // The position is edited in its fields; its text goes back through TextSet.
    return CExtGridCellValueHooks::EditorCreate<CExtGridInplaceLL>(
        *this, 0x80000000, [&](CExtGridInplaceLL& editor) { editor.CExtLLBaseControlProperties::Assign(*this); },
        [](CExtGridInplaceLL&) {}, pWndParent, wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
        rcCellExtra, rcCell, rcEditor);
}

bool CExtGridCellLL::OnInplaceControlPreTranslateMessage(MSG* pMsg, HWND hWndEditor, CExtGridBaseWnd& wnd,
                                                        LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                                        LONG nRowNo, INT nColType, INT nRowType,
                                                        const RECT& rcCellExtra, const RECT& rcCell,
                                                        const RECT& rcEditor)
{
    // FromHandlePermanent finds only windows MFC already has an object for, so the cast yields the
    // real editor or null. Looking it up from the handle when the lambda runs avoids holding a
    // pointer to an editor that may have closed.
    const auto fnEnd = [hWndEditor]() {
        if (auto* pEditor = dynamic_cast<CExtGridInplaceLL*>(CWnd::FromHandlePermanent(hWndEditor)))
            pEditor->FinishEditing(true, VK_F4);
    };
    if (CExtGridCellValueHooks::F4OpensButton(*this, pMsg, true, false, fnEnd, wnd, nVisibleColNo, nVisibleRowNo,
                                              nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell))
        return true;
    return CExtGridCellEx::OnInplaceControlPreTranslateMessage(pMsg, hWndEditor, wnd, nVisibleColNo, nVisibleRowNo,
                                                               nColNo, nRowNo, nColType, nRowType, rcCellExtra,
                                                               rcCell, rcEditor);
}

void CExtGridCellLL::OnInplaceControlTextChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                 INT nColType, INT nRowType, LPCSTR lpszText, bool bApply)
{
    // The text shows the seconds only to the digits the cell keeps (rounded when it keeps
    // none), so reading it back could move the position by a part of a second. A text that is
    // still the cell's own text stands for the position the cell has (the editor closed without
    // a change): the position stays, and the grid hears of the commit all the same.
    CString strOwn;
    TextGet(strOwn);
    // The null test must come before the comparison with lpszText. An empty cell (0x80) is left
    // out, because there the text has to go through TextSet for the cell to stop being empty.
    const bool bKeep = bApply && lpszText != nullptr && (GetStyleEx() & 0x88) == 0 && strOwn == lpszText;
    m_bKeepPositionOnText = bKeep;
    CExtGridCellEx::OnInplaceControlTextChanged(hWndEditor, wnd, nColNo, nRowNo, nColType, nRowType, lpszText, bApply);
    // Left set, the flag would make each later TextSet return without effect.
    m_bKeepPositionOnText = false;
}

bool CExtGridCellLL::SetLongitude(const CExtLongitude& lon, bool bRedraw)
{
    const bool bResult = CExtLLBaseControlProperties::SetLongitude(lon, bRedraw);
    // The empty mark goes whatever the setter returned, and the setter's own result is passed back
    // unchanged. SetLatitude does the same.
    ModifyStyleEx(0, 0x80);
    return bResult;
}

bool CExtGridCellLL::SetLatitude(const CExtLatitude& lat, bool bRedraw)
{
    const bool bResult = CExtLLBaseControlProperties::SetLatitude(lat, bRedraw);
    ModifyStyleEx(0, 0x80);
    return bResult;
}

bool CExtGridCellLL::OnValueChanged(const CExtLongitude& lonBefore, const CExtLongitude& lonAfter,
                                    const CExtLatitude& latBefore, const CExtLatitude& latAfter,
                                    CExtLLBaseControlProperties* pSender)
{
    // Only the map this cell opened, while its popup request is the current one.
    CExtGridCellPopupTrack* pTrack = CExtGridCellPopupTrack::g_pCurrent;
    // A sender other than the open map skips this block and only reaches the base notification. If
    // a second map opens while one is still running, g_pLLOpenMap names the newer one, so reports
    // from the older are not applied until it is restored.
    if (pSender != nullptr && pSender != this && g_pTrackedCell == this && pTrack != nullptr
        && &pTrack->m_cell == this && g_pLLOpenMap == pSender && g_pLLOpenMap->m_pTarget == this)
    {
        const HWND hWndGrid = pTrack->m_wndGrid.GetSafeHwnd();
        CExtGridWnd* pGrid = GridWndOf(pTrack->m_wndGrid);
        if (pGrid != nullptr && hWndGrid != nullptr && ::IsWindow(hWndGrid))
        {
            // The position is read from the sender rather than from the After arguments. Both
            // coordinates are stored before the grid is told, so a handler of the edit sees the
            // complete new position and not a new longitude with an old latitude.
            CExtLongitude lon;
            CExtLatitude lat;
            pSender->GetLongitude(lon);
            pSender->GetLatitude(lat);
            SetLongitude(lon, true);
            SetLatitude(lat, true);
            ::InvalidateRect(hWndGrid, &pTrack->m_rcCell, TRUE);
            pGrid->OnCellEditCommitted(this, pTrack->m_nColNo, pTrack->m_nRowNo, pTrack->m_nColType,
                                       pTrack->m_nRowType, nullptr);
        }
    }
    return CExtLLBaseControlProperties::OnValueChanged(lonBefore, lonAfter, latBefore, latAfter, pSender);
}

bool CExtGridCellLL::OnPopupMapRun(CExtGridBaseWnd&, CExtGridCellLLMapProperties&, const RECT&) { return false; }

bool CExtGridCellLL::TrackPopupListBox(CExtGridCellPopupTrack& track)
{
    if (track.m_nKind != 1)
        return CExtGridCellEx::TrackPopupListBox(track);
    CExtGridBaseWnd& wnd = track.m_wndGrid;
    const HWND hWndGrid = wnd.GetSafeHwnd();
    if (hWndGrid == nullptr)
        return true;
    // Focus and selection are settled and the cell is repainted at once, because OnPopupMapRun
    // does not return until the map has closed.
    CellClickFocusAndSelect(wnd, track.m_nColNo, track.m_nRowNo, track.m_nColType, track.m_nRowType);
    ::InvalidateRect(hWndGrid, &track.m_rcCell, TRUE);
    ::UpdateWindow(hWndGrid);
    // The map shows a copy of the cell's properties, without the parts of the coordinate the
    // cell does not show.
    CExtGridCellLLMapProperties map;
    map.Assign(*this);
    // Only the copy loses these bits; the cell's own options stay, since just longitude and
    // latitude come back from the map. In mode 3, for example, an m_nOptions2 of 0xFF becomes
    // 0xE4.
    switch (GetMode())
    {
    case 2:
        map.m_nOptions1 &= (BYTE)~0x40;
        map.m_nOptions2 &= (BYTE)~0x02;
        break;
    case 3:
        map.m_nOptions1 &= (BYTE)~0xC0;
        map.m_nOptions2 &= (BYTE)~0x1B;
        break;
    default:
        break;
    }
    // The target is still null up to here, so a notification raised while the copy is being
    // prepared does not reach the cell.
    map.m_pTarget = this;
    RECT rcScreen = track.m_rcCell;
    ::MapWindowPoints(hWndGrid, nullptr, reinterpret_cast<POINT*>(&rcScreen), 2);
    // The previous map is kept and put back after the run, so a nested popup does not cut off the
    // outer one. Without this, g_pLLOpenMap would point to a dead stack object once the function
    // returned.
    CExtGridCellLLMapProperties* pOpenBefore = g_pLLOpenMap;
    g_pLLOpenMap = &map;
    g_pTrackedCell = this;
    // The watch has to exist before the map runs, as the cell may be destroyed during that call.
    const CExtGridCellValueHooks::PopupCellWatch watch(this);
    // The cell may be gone once the map has closed: nothing of it is read before the checks.
    const bool bStarted = OnPopupMapRun(wnd, map, rcScreen);
    g_pLLOpenMap = pOpenBefore;
    return CExtGridCellValueHooks::PopupTrackEnd(*this, wnd, hWndGrid, track, bStarted, watch);
}
