/*
 * Paints a status bar through the paint manager and adds per-pane records and hosted child windows
 * to the framework's panes. The records and the hosted windows are tied to a pane's command ID,
 * not its index, so they follow the pane when others are inserted before it. GetPanePaintRect is
 * the shared geometry for painting, hit tests, tips and placing hosted windows. With themed
 * painting on, WindowProc sends paint and print messages to DoPaint; with it off, the system
 * control draws. m_bBusy holds back painting and placement while the panes are rebuilt.
 */
#include "CExtStatusControlBar.h"

#include "CExtControlBar.h"
#include "CExtMiniDockFrameWnd.h"
#include "CExtPopupMenuWnd.h"
#include "CExtPopupMenuTipWnd.h"
#include "CExtToolControlBar.h"
#include "ExtBarMenuTracking.h"
#include "ExtBarsInternal.h"
#include "ExtCustomizeSiteLookup.h"
#include "ExtCmdManager.h"
#include "ExtMemoryDC.h"
#include "ExtPaintShared.h"
#include "ExtResourceManager.h"

#include <framework/archive.h>
#include <framework/frame.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtStatusControlBar, CStatusBar)

namespace {

bool StatusBarIsLiveWindow(HWND hWnd)
{
    return hWnd != nullptr && ::IsWindow(hWnd);
}

// Draws a pane text through the toolkit's text engine when it is linked.
void DrawPaneText(HDC hDC, LPCSTR strText, RECT& rc, UINT nFormat)
{
    if (PFN_EXT_RICH_DRAW_TEXT_EX pfnDrawText = GetRichDrawTextExEntry()) {
        pfnDrawText(0, 0, hDC, strText, -1, &rc, nFormat, 0);
        return;
    }
    ::DrawTextA(hDC, strText, -1, &rc, nFormat);
}

} // namespace

CExtStatusControlBar::CExtStatusControlBar()
{
    RegisterWithPaintManager(true);
}

CExtStatusControlBar::~CExtStatusControlBar()
{
    // PostNcDestroy normally has emptied the control list by now; the second call below covers a
    // bar whose window was never created or never went through that path.
    UninstallFromPaintManager();
    RemoveAllPaneControls();
}

CExtPaintManager* CExtStatusControlBar::PM() const
{
    return const_cast<CExtStatusControlBar*>(this)->BridgePaintManager();
}

void CExtStatusControlBar::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    CExtPmBridgeImpl::OnPaintManagerChanged(pChanged);
    if (m_hWnd == nullptr)
        return;
    // The cached colours are read again before the repaint is queued, and the frame change that
    // follows makes the non-client borders be recalculated and redrawn too.
    RefreshColors();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// ---- panes ---------------------------------------------------------------------------------

bool CExtStatusControlBar::SetIndicatorsEx(const UINT* lpIDArray, int nIDCount)
{
    if (m_hWnd == nullptr || nIDCount < 0)
        return false;
    // The pane array is resized before the ID list is looked at, so a null list is a valid way to
    // get nIDCount panes without IDs or texts being assigned here.
    AllocPanes(nIDCount);
    if (lpIDArray == nullptr) {
        UpdateAllPanes(TRUE, TRUE);
        return true;
    }
    HDC hDC = ::GetDC(m_hWnd);
    // Texts must be measured in a font close to the one they are shown in, or the pane widths come
    // out wrong. The control's own font is preferred, then the paint manager's, then the stock GUI
    // font.
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    if (hFont == nullptr)
        if (CExtPaintManager* pPM = PM())
            hFont = pPM->GetTextFont(0);
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    bool bResult = true;
    for (int i = 0; i < nIDCount; ++i) {
        Pane& pane = Panes()[i];
        pane.nFlags |= SBPF_UPDATE;
        pane.nID = lpIDArray[i];
        pane.nStyle = 0;
        if (pane.nID != 0) {
            CString sText;
            if (!g_ResourceManager->LoadStringDefault(sText, pane.nID))
                sText.Empty();
            // Only the part before the first line break belongs in the pane: a resource string
            // "Ready\nShows the state" gives "Ready". The width is measured after this cut.
            const int nNewLine = sText.Find('\n');
            if (nNewLine >= 0)
                sText = sText.Left(nNewLine);
            SIZE size = {0, 0};
            if (!sText.IsEmpty())
                ::GetTextExtentPoint32A(hDC, sText, sText.GetLength(), &size);
            pane.cxText = size.cx;
            // FALSE stores the text without sending it to the control; the UpdateAllPanes call
            // after the loop sends widths and texts together. A failure ends the loop but still
            // passes through the cleanup of font and DC.
            if (!SetPaneText(i, sText, FALSE)) {
                bResult = false;
                break;
            }
        } else {
            // A pane with ID 0 has no resource text to measure, so it gets a quarter of the screen
            // width, 480 on a screen 1920 wide. When it is the first pane it also stretches and
            // has no border.
            pane.cxText = ::GetSystemMetrics(SM_CXSCREEN) / 4;
            if (i == 0)
                pane.nStyle |= SBPS_STRETCH | SBPS_NOBORDERS;
        }
    }
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    UpdateAllPanes(TRUE, TRUE);
    return bResult;
}

bool CExtStatusControlBar::AddPane(UINT nID, int nIndex)
{
    // nIndex may equal m_nCount, which appends. An ID that is already present is refused, because
    // records and hosted controls are found by ID and two panes would share them.
    if (m_hWnd == nullptr || nIndex < 0 || nIndex > m_nCount || CommandToIndex(nID) >= 0)
        return false;
    // While this is set, WM_PAINT draws nothing and RepositionPaneControls returns at once, so no
    // half-built pane list is shown or used for placement.
    m_bBusy = true;
    const int nNewCount = m_nCount + 1;
    std::vector<_STATUSBAR_PANE_> arrPanes(static_cast<size_t>(nNewCount));
    std::vector<HICON> arrIcons(static_cast<size_t>(nNewCount), nullptr);
    std::vector<UINT> arrIDs(static_cast<size_t>(nNewCount), 0);
    for (int i = 0; i < nNewCount; ++i) {
        _STATUSBAR_PANE_& rec = arrPanes[static_cast<size_t>(i)];
        if (i == nIndex) {
            rec.m_nID = nID;
        } else {
            // Panes behind the new one come from one index lower. Inserting at 1 among three panes
            // maps new indices 0, 2 and 3 to old indices 0, 1 and 2.
            const int nOld = i > nIndex ? i - 1 : i;
            const Pane& pane = Panes()[nOld];
            rec.m_nID = pane.nID;
            rec.m_cxText = pane.cxText;
            rec.m_nStyle = pane.nStyle;
            rec.m_nFlags = pane.nFlags;
            rec.m_strText = pane.strText;
            HICON hIcon = reinterpret_cast<HICON>(::SendMessageA(m_hWnd, SB_GETICON, nOld, 0));
            if (hIcon != nullptr)
                arrIcons[static_cast<size_t>(i)] = ::CopyIcon(hIcon);
        }
        arrIDs[static_cast<size_t>(i)] = rec.m_nID;
    }
    // The old icons belong to the control's old parts; the copies go back after the rebuild.
    for (int i = 0; i < m_nCount; ++i)
        ::SendMessageA(m_hWnd, SB_SETICON, i, 0);
    // The rebuild resets every pane to its resource text, measured width and plain style. The loop
    // below then puts back the saved values of the old panes, while the new pane keeps what it was
    // given here.
    SetIndicatorsEx(arrIDs.data(), nNewCount);
    for (int i = 0; i < nNewCount; ++i) {
        const _STATUSBAR_PANE_& rec = arrPanes[static_cast<size_t>(i)];
        if (i != nIndex) {
            SetPaneInfoEx(i, rec.m_nID, rec.m_nStyle, rec.m_cxText);
            SetPaneText(i, rec.m_strText, TRUE);
        }
        ::SendMessageA(m_hWnd, SB_SETICON, i, reinterpret_cast<LPARAM>(arrIcons[static_cast<size_t>(i)]));
    }
    // The flag must be cleared before the controls are placed, since RepositionPaneControls does
    // nothing while it is set.
    m_bBusy = false;
    RepositionPaneControls(true);
    return true;
}

void CExtStatusControlBar::SetPaneInfoEx(int nIndex, UINT nID, UINT nStyle, int cxWidth)
{
    if (m_hWnd == nullptr || nIndex < 0 || nIndex >= m_nCount)
        return;
    SetPaneInfo(nIndex, nID, nStyle, cxWidth);
    // Hosted controls follow the disabled style of their pane. They are matched against the ID
    // passed in, so after an ID change the controls tied to the new ID are the ones affected.
    const bool bEnable = (nStyle & SBPS_DISABLED) == 0;
    for (_STATUSBAR_PANE_CTRL_* pCtrl : m_arrPaneCtrls)
        if (pCtrl->m_nPaneID == nID && StatusBarIsLiveWindow(pCtrl->m_hWnd))
            ::EnableWindow(pCtrl->m_hWnd, bEnable ? TRUE : FALSE);
}

void CExtStatusControlBar::SetPaneWidth(int nIndex, int cxWidth)
{
    if (m_hWnd == nullptr || nIndex < 0 || nIndex >= m_nCount)
        return;
    UINT nID = 0, nStyle = 0;
    int cxOld = 0;
    GetPaneInfo(nIndex, nID, nStyle, cxOld);
    // The text is read before the pane is set up again and written back afterwards, so a change of
    // width cannot lose it.
    const CString sText = GetPaneText(nIndex);
    SetPaneInfoEx(nIndex, nID, nStyle, cxWidth);
    SetPaneText(nIndex, sText, TRUE);
}

// Looks up a record without creating one; null means that the index is out of range or the pane
// has no settings of its own. Loading in SerializePaneRecords clears the map, so the pointer must
// not be kept across it.
const CExtStatusControlBar::_ED_* CExtStatusControlBar::FindRecord(int nIndex) const
{
    if (m_hWnd == nullptr || nIndex < 0 || nIndex >= m_nCount)
        return nullptr;
    auto it = m_mapExtraData.find(GetItemID(nIndex));
    return it != m_mapExtraData.end() ? &it->second : nullptr;
}

// Returns the record of a pane and creates it on first use with the current default text format.
// The callers check the index first, as nothing is checked here. Because the key is the command
// ID, all panes with ID 0 share one record.
CExtStatusControlBar::_ED_& CExtStatusControlBar::RecordFor(int nIndex)
{
    const UINT nID = GetItemID(nIndex);
    auto it = m_mapExtraData.find(nID);
    if (it == m_mapExtraData.end()) {
        _ED_ rec;
        rec.m_nTextFormat = m_nDefaultTextFormat;
        it = m_mapExtraData.emplace(nID, rec).first;
    }
    return it->second;
}

void CExtStatusControlBar::SetPaneTextFormat(int nIndex, UINT nFormat)
{
    if (m_hWnd == nullptr || nIndex < 0 || nIndex >= m_nCount)
        return;
    // Setting the format a pane already has, even by default, creates no record, so such a pane
    // keeps following m_nDefaultTextFormat.
    if (GetPaneTextFormat(nIndex) == nFormat)
        return;
    RecordFor(nIndex).m_nTextFormat = nFormat;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

UINT CExtStatusControlBar::GetPaneTextFormat(int nIndex) const
{
    const _ED_* pRec = FindRecord(nIndex);
    return pRec != nullptr ? pRec->m_nTextFormat : m_nDefaultTextFormat;
}

CString CExtStatusControlBar::GetPaneTipText(int nIndex) const
{
    const _ED_* pRec = FindRecord(nIndex);
    return pRec != nullptr ? pRec->m_sTipText : CString();
}

UINT CExtStatusControlBar::GetPaneCommandId(int nIndex) const
{
    if (m_hWnd == nullptr || nIndex < 0 || nIndex >= m_nCount)
        return 0;
    return GetItemID(nIndex);
}

void CExtStatusControlBar::SetPaneTipText(int nIndex, LPCTSTR strTip)
{
    // A null tip is stored as an empty text, which the tip code treats as having no tip of its
    // own.
    if (m_hWnd != nullptr && nIndex >= 0 && nIndex < m_nCount)
        RecordFor(nIndex).m_sTipText = strTip != nullptr ? strTip : "";
}

void CExtStatusControlBar::SetPaneKind(int nIndex, int nKind)
{
    if (m_hWnd != nullptr && nIndex >= 0 && nIndex < m_nCount)
        RecordFor(nIndex).m_nKind = nKind;
}

void CExtStatusControlBar::SetPaneColors(int nIndex, COLORREF clrTextEnabled,
                                         COLORREF clrTextDisabled, COLORREF clrBack)
{
    if (m_hWnd == nullptr || nIndex < 0 || nIndex >= m_nCount)
        return;
    _ED_& rec = RecordFor(nIndex);
    rec.m_clrTextEnabled = clrTextEnabled;
    rec.m_clrTextDisabled = clrTextDisabled;
    rec.m_clrBack = clrBack;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CExtStatusControlBar::SerializePaneRecords(CArchive& ar)
{
    // The fields are written in a fixed order behind a count, and the loading branch must read
    // them in the same order and with the same widths. A change to one side has to be made on the
    // other, and it makes earlier archives unreadable.
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_mapExtraData.size());
        for (const auto& entry : m_mapExtraData) {
            ar << static_cast<DWORD>(entry.first);
            ar << static_cast<DWORD>(entry.second.m_nTextFormat);
            ar << entry.second.m_sTipText;
            ar << static_cast<LONG>(entry.second.m_nKind);
            ar << static_cast<DWORD>(entry.second.m_clrTextEnabled);
            ar << static_cast<DWORD>(entry.second.m_clrTextDisabled);
            ar << static_cast<DWORD>(entry.second.m_clrBack);
        }
        return;
    }
    // Loading replaces the present records instead of merging with them. Should a key occur twice
    // in the archive, the later record wins.
    m_mapExtraData.clear();
    DWORD dwCount = 0;
    ar >> dwCount;
    for (DWORD i = 0; i < dwCount; ++i) {
        DWORD dwKey = 0, dwFormat = 0, dwClr1 = 0, dwClr2 = 0, dwClr3 = 0;
        LONG nKind = 0;
        _ED_ rec;
        ar >> dwKey >> dwFormat >> rec.m_sTipText >> nKind >> dwClr1 >> dwClr2 >> dwClr3;
        rec.m_nTextFormat = dwFormat;
        rec.m_nKind = static_cast<int>(nKind);
        rec.m_clrTextEnabled = dwClr1;
        rec.m_clrTextDisabled = dwClr2;
        rec.m_clrBack = dwClr3;
        m_mapExtraData[dwKey] = rec;
    }
}

int CExtStatusControlBar::GetPaneKind(int nIndex) const
{
    if (m_hWnd == nullptr || nIndex < 0 || nIndex >= m_nCount)
        return 2;
    // A stored kind other than 0 wins. Otherwise the kind follows from the ID: 1 for a pane with
    // ID 0 and 2 for one with a command, and 2 also for an index out of range.
    const _ED_* pRec = FindRecord(nIndex);
    if (pRec != nullptr && pRec->m_nKind != 0)
        return pRec->m_nKind;
    return GetItemID(nIndex) == 0 ? 1 : 2;
}

COLORREF CExtStatusControlBar::GetPaneTextColor(int nIndex, bool bEnabled) const
{
    // The value -1 means that no colour is set for the pane, and PaintPane then falls back to the
    // colours of the bar.
    const _ED_* pRec = FindRecord(nIndex);
    if (pRec == nullptr)
        return COLORREF(-1);
    return bEnabled ? pRec->m_clrTextEnabled : pRec->m_clrTextDisabled;
}

COLORREF CExtStatusControlBar::GetPaneBkColor(int nIndex) const
{
    const _ED_* pRec = FindRecord(nIndex);
    return pRec != nullptr ? pRec->m_clrBack : COLORREF(-1);
}

RECT CExtStatusControlBar::PmGetPaneRect(int nIndex) const
{
    return GetPanePaintRect(nIndex);
}

// ---- options -------------------------------------------------------------------------------

namespace {
void SetBit(BYTE& nFlags, BYTE nBit, bool bOn)
{
    nFlags = bOn ? BYTE(nFlags | nBit) : BYTE(nFlags & ~nBit);
}
} // namespace

void CExtStatusControlBar::SetThemedPainting(bool bOn)
{
    // Frame and background are redrawn along with the client area, because WM_NCPAINT and
    // WM_ERASEBKGND also choose their path by this bit.
    SetBit(m_nOptions, 0x02, bOn);
    if (m_hWnd != nullptr)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void CExtStatusControlBar::SetHideTextOnDisabledPanes(bool bOn)
{
    SetBit(m_nOptions, 0x08, bOn);
    if (m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CExtStatusControlBar::SetOuterRectangleOnFirstPane(bool bOn)
{
    SetBit(m_nOptions, 0x01, bOn);
    if (m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CExtStatusControlBar::SetPaneIconsDisabled(bool bOn)
{
    SetBit(m_nOptions, 0x10, bOn);
    if (m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CExtStatusControlBar::SetPaneSeparators(bool bOn)
{
    SetBit(m_nOptions, 0x04, bOn);
    // Separators change the vertical inset of the hosted controls, so they are placed again here;
    // a plain repaint would leave them at the old height.
    RepositionPaneControls(true);
}

bool CExtStatusControlBar::UsesPaneSeparators() const
{
    // Under themed painting the paint manager can demand separators whatever the option bit says.
    // Clearing the bit therefore only has an effect when the manager does not ask for them.
    if (IsThemedPainting()) {
        if (CExtPaintManager* pPM = PM())
            if (pPM->IsStatusPaneThemed(reinterpret_cast<LPARAM>(this), 0, 0, 0, 0, 0))
                return true;
    }
    return (m_nOptions & 0x04) != 0;
}

bool CExtStatusControlBar::IsGripperVisible() const
{
    HWND hParent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    if (hParent == nullptr)
        return false;
    return (::GetWindowLongA(hParent, GWL_STYLE) & WS_THICKFRAME) != 0;
}

// ---- hosted controls -----------------------------------------------------------------------

bool CExtStatusControlBar::AddPaneControl(HWND hWnd, UINT nPaneID, bool bOwned)
{
    // A false result means that nothing was stored, so the window stays the caller's business even
    // when bOwned was passed. The same window cannot be hosted twice, but several windows may
    // share one pane ID.
    if (!StatusBarIsLiveWindow(hWnd))
        return false;
    for (_STATUSBAR_PANE_CTRL_* pCtrl : m_arrPaneCtrls)
        if (pCtrl->m_hWnd == hWnd)
            return false;
    _STATUSBAR_PANE_CTRL_* pCtrl = new _STATUSBAR_PANE_CTRL_;
    pCtrl->m_hWnd = hWnd;
    pCtrl->m_nPaneID = nPaneID;
    pCtrl->m_bOwned = bOwned;
    m_arrPaneCtrls.push_back(pCtrl);
    RepositionPaneControls(true);
    return true;
}

bool CExtStatusControlBar::RemovePaneControl(UINT nPaneID)
{
    for (size_t i = 0; i < m_arrPaneCtrls.size(); ++i) {
        _STATUSBAR_PANE_CTRL_* pCtrl = m_arrPaneCtrls[i];
        if (pCtrl->m_nPaneID != nPaneID)
            continue;
        // The entry leaves the list before its window is hidden or destroyed, since both can send
        // messages that lead back into code walking the list.
        m_arrPaneCtrls.erase(m_arrPaneCtrls.begin() + static_cast<std::ptrdiff_t>(i));
        if (StatusBarIsLiveWindow(pCtrl->m_hWnd)) {
            ::ShowWindow(pCtrl->m_hWnd, SW_HIDE);
            // An owned window is destroyed with its entry; any other is only hidden and still
            // belongs to the caller. The return after the first match leaves further controls of
            // the same pane in place.
            if (pCtrl->m_bOwned)
                ::DestroyWindow(pCtrl->m_hWnd);
        }
        delete pCtrl;
        return true;
    }
    return false;
}

void CExtStatusControlBar::RemoveAllPaneControls()
{
    // The IDs are copied first because RemovePaneControl changes the list. Each entry adds its ID
    // once, so two controls on pane 5 give 5 twice and two calls, which remove both.
    std::vector<UINT> arrIDs;
    for (_STATUSBAR_PANE_CTRL_* pCtrl : m_arrPaneCtrls)
        arrIDs.push_back(pCtrl->m_nPaneID);
    for (UINT nID : arrIDs)
        RemovePaneControl(nID);
}

void CExtStatusControlBar::EnablePaneControls(int nIndex, bool bEnable)
{
    if (m_hWnd == nullptr || nIndex < 0 || nIndex >= m_nCount)
        return;
    // This switches only the hosted windows; the pane's own style, and with it the colour of its
    // text, stays as it is.
    const UINT nID = GetItemID(nIndex);
    for (_STATUSBAR_PANE_CTRL_* pCtrl : m_arrPaneCtrls)
        if (pCtrl->m_nPaneID == nID && StatusBarIsLiveWindow(pCtrl->m_hWnd))
            ::EnableWindow(pCtrl->m_hWnd, bEnable ? TRUE : FALSE);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_hWnd);
}

void CExtStatusControlBar::RepositionPaneControls(bool bRedraw)
{
    if (m_hWnd == nullptr || m_bBusy)
        return;
    if (!m_arrPaneCtrls.empty()) {
        // All moves are collected and applied in one step, so the controls do not shift one after
        // another. The list size is just the expected number of moves; controls without a pane or
        // a live window are passed over.
        HDWP hDwp = ::BeginDeferWindowPos(static_cast<int>(m_arrPaneCtrls.size()));
        const int nEdge = ::GetSystemMetrics(SM_CXEDGE);
        const bool bSeparators = UsesPaneSeparators();
        for (_STATUSBAR_PANE_CTRL_* pCtrl : m_arrPaneCtrls) {
            const int nIndex = CommandToIndex(pCtrl->m_nPaneID);
            if (nIndex < 0 || !StatusBarIsLiveWindow(pCtrl->m_hWnd))
                continue;
            CRect rc = GetPanePaintRect(nIndex);
            // With an edge of 2, a pane at 100 to 200 across and 2 to 20 down gives 102 to 198
            // across. Down it gives 3 to 19 when the pane has no border to spare, and 4 to 18 when
            // it has one.
            if ((GetPaneStyle(nIndex) & SBPS_NOBORDERS) != 0 || bSeparators)
                rc.DeflateRect(nEdge, 1);
            else
                rc.DeflateRect(nEdge, nEdge);
            // DeferWindowPos returns null when it fails and the whole batch is then lost, so the
            // rest is skipped and EndDeferWindowPos is not called.
            if (hDwp != nullptr)
                hDwp = ::DeferWindowPos(hDwp, pCtrl->m_hWnd, nullptr, rc.left, rc.top,
                                        rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (hDwp != nullptr)
            ::EndDeferWindowPos(hDwp);
    }
    if (bRedraw) {
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        ::UpdateWindow(m_hWnd);
    }
}

// ---- colours and geometry ------------------------------------------------------------------

void CExtStatusControlBar::RefreshColors()
{
    CExtPaintManager* pPM = PM();
    if (pPM == nullptr)
        return;
    const COLORREF clrBack = pPM->LookupColor(1000, this);
    // The control is told only about a real change, as setting its background makes it repaint.
    // The message goes directly to the control's own procedure and does not pass through
    // WindowProc again.
    if (clrBack != m_clrBack) {
        m_clrBack = clrBack;
        if (m_hWnd != nullptr)
            CWnd::DefWindowProc(SB_SETBKCOLOR, 0, static_cast<LPARAM>(m_clrBack));
    }
    m_clrText = pPM->LookupColor(18, this);
    m_clrTextDisabled = pPM->LookupColor(1017, this);
}

// Asks the parent whether it can be sized at the moment; a maximized parent cannot. The structure
// is filled with work area and system limits first, as the system does before it sends this
// message, because a parent may change only some of the fields.
bool CExtStatusControlBar::IsParentResizable() const
{
    HWND hParent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    if (hParent == nullptr || ::IsZoomed(hParent))
        return false;
    MINMAXINFO mmi = {};
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    if (::GetMonitorInfoA(::MonitorFromWindow(hParent, MONITOR_DEFAULTTONEAREST), &mi)) {
        mmi.ptMaxSize.x = mi.rcWork.right - mi.rcWork.left;
        mmi.ptMaxSize.y = mi.rcWork.bottom - mi.rcWork.top;
        mmi.ptMaxPosition.x = mi.rcWork.left;
        mmi.ptMaxPosition.y = mi.rcWork.top;
    }
    // The parent may narrow the system's tracking range; a range without room in either
    // direction means the parent cannot be sized.
    mmi.ptMinTrackSize.x = ::GetSystemMetrics(SM_CXMINTRACK);
    mmi.ptMinTrackSize.y = ::GetSystemMetrics(SM_CYMINTRACK);
    mmi.ptMaxTrackSize.x = ::GetSystemMetrics(SM_CXMAXTRACK);
    mmi.ptMaxTrackSize.y = ::GetSystemMetrics(SM_CYMAXTRACK);
    // A parent that handles the message answers 0.
    if (::SendMessageA(hParent, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi)) != 0)
        return false;
    // Room in one direction is enough. Limits of 300x200 to 300x200 give false, and 300x200 to
    // 800x200 give true.
    return mmi.ptMinTrackSize.x < mmi.ptMaxTrackSize.x || mmi.ptMinTrackSize.y < mmi.ptMaxTrackSize.y;
}

CRect CExtStatusControlBar::GetGripperRect() const
{
    // An empty rectangle tells DoPaint that there is no gripper to leave out or to draw. Otherwise
    // the strip covers the full client height: 583 to 600 for a client width of 600 and a scroll
    // bar width of 17.
    if (m_hWnd == nullptr || !IsParentResizable())
        return CRect(0, 0, 0, 0);
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    return CRect(rcClient.right - ::GetSystemMetrics(SM_CXVSCROLL), rcClient.top, rcClient.right,
                 rcClient.bottom);
}

CRect CExtStatusControlBar::GetPanePaintRect(int nIndex) const
{
    CRect rc(0, 0, 0, 0);
    if (m_hWnd == nullptr || nIndex < 0 || nIndex >= m_nCount)
        return rc;
    GetItemRect(nIndex, &rc);
    // Only the last pane needs correcting; the others use the rectangle of the control as it is.
    if (nIndex == m_nCount - 1) {
        const int nEdge = ::GetSystemMetrics(SM_CXEDGE);
        if ((GetPaneStyle(nIndex) & SBPS_STRETCH) != 0) {
            CRect rcClient;
            ::GetClientRect(m_hWnd, &rcClient);
            // A stretching last pane runs to the client edge less the room for the size grip. A
            // client width of 800 with a small icon of 16 and an edge of 2 ends it at 782.
            rc.right = rcClient.right;
            if ((GetStyle() & SBARS_SIZEGRIP) != 0)
                rc.right -= ::GetSystemMetrics(SM_CXSMICON) + nEdge;
        } else {
            // A last pane of fixed width is kept to its text width plus three edges: left 500,
            // text 60 and edge 2 end it at 566.
            rc.right = rc.left + Panes()[nIndex].cxText + 3 * nEdge;
        }
    }
    return rc;
}

int CExtStatusControlBar::HitTestPane(CPoint ptClient) const
{
    if (m_hWnd == nullptr || m_nCount == 0)
        return -1;
    POINT ptScreen = ptClient;
    ::ClientToScreen(m_hWnd, &ptScreen);
    // The point must really belong to the bar or one of its children. Without this test a pane
    // covered by another window would still be reported as hit.
    HWND hUnder = ::WindowFromPoint(ptScreen);
    if (hUnder != m_hWnd && !::IsChild(m_hWnd, hUnder))
        return -1;
    // The painted rectangles are tested, not those of the control, so a hit agrees with what is
    // seen in the last pane too.
    for (int i = 0; i < m_nCount; ++i)
        if (GetPanePaintRect(i).PtInRect(ptClient))
            return i;
    return -1;
}

// ---- tips ----------------------------------------------------------------------------------

CExtPopupMenuTipWnd* CExtStatusControlBar::GetTipWindow()
{
    // Tip style 0 leaves the tips to the standard tool tips.
    if (m_nTipStyle == 0)
        return nullptr;
    return &CExtPopupMenuSite::g_DefPopupMenuSite.GetTipWnd();
}

void CExtStatusControlBar::ShowPaneTip(CExtPopupMenuTipWnd* pTip, const CRect& rcScreen,
                                       LPCTSTR strText)
{
    if (pTip == nullptr || strText == nullptr || *strText == '\0')
        return;
    pTip->SetText(strText);
    pTip->SetTipKind(m_nTipStyle);
    pTip->Show(this, rcScreen);
}

INT_PTR CExtStatusControlBar::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const
{
    // The standard tips and the toolkit's tip window exclude each other: with a tip style set,
    // WM_MOUSEMOVE shows the tips and this method reports no hit. Tips are also held back while a
    // menu is open.
    if (m_nTipStyle != 0 || m_hWnd == nullptr)
        return -1;
    if (CExtToolControlBar::g_bMenuTracking || IsPopupMenuActive())
        return -1;
    const int nIndex = HitTestPane(point);
    if (nIndex < 0)
        return -1;
    const UINT nID = GetItemID(nIndex);
    if (pTI != nullptr) {
        const CRect rc = GetPanePaintRect(nIndex);
        pTI->hwnd = m_hWnd;
        pTI->uId = nID;
        pTI->rect = rc;
        const CString sTip = GetPaneTipText(nIndex);
        if (sTip.IsEmpty()) {
            // Without a tip of its own the pane lets the tool tip ask for the text later through
            // its text callback.
            pTI->lpszText = LPSTR_TEXTCALLBACKA;
        } else {
            // The framework releases this text with free, so it has to come from malloc and must
            // not point into the local string. The extra byte is for the terminating zero.
            pTI->lpszText = static_cast<LPSTR>(::malloc(static_cast<size_t>(sTip.GetLength()) + 1));
            if (pTI->lpszText != nullptr)
                ::lstrcpyA(pTI->lpszText, sTip);
        }
    }
    return static_cast<INT_PTR>(nID);
}

// ---- painting ------------------------------------------------------------------------------

void CExtStatusControlBar::PaintBackground(CDC& dc, const CRect& rc)
{
    CExtPaintManager* pPM = PM();
    // Three ways are tried in turn: the manager's status bar face, its dock bar background and a
    // plain fill. Each of the first two reports whether it painted, and the first success ends the
    // search.
    if (IsThemedPainting() && pPM != nullptr) {
        if (pPM->PaintStatusBarFace(dc, rc, this))
            return;
        if (pPM->PaintDockBarBackground(true, dc, this))
            return;
        dc.FillSolidRect(&rc, m_clrBack);
        return;
    }
    dc.FillSolidRect(&rc, m_clrBack != COLORREF(-1) ? m_clrBack : ::GetSysColor(COLOR_3DFACE));
    // Without themed painting the control prints its own look over the fill.
    CWnd::DefWindowProc(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
}

void CExtStatusControlBar::PaintPaneBackground(CDC& dc, int nIndex, const CRect& rc)
{
    const COLORREF clr = GetPaneBkColor(nIndex);
    // A colour set for this pane takes precedence over anything the paint manager would draw
    // behind it.
    if (clr != COLORREF(-1)) {
        dc.FillSolidRect(&rc, clr);
        return;
    }
    if (CExtPaintManager* pPM = PM())
        pPM->PaintStatusBarPane(dc, nIndex, rc, this);
}

void CExtStatusControlBar::PaintPane(CDC& dc, int nIndex, const CRect& rcPane, UINT nStyle,
                                     HICON hIcon, LPCTSTR strText, UINT nFormat)
{
    CExtPaintManager* pPM = PM();
    const bool bThemed = IsThemedPainting() && pPM != nullptr;
    const bool bDisabled = (nStyle & SBPS_DISABLED) != 0;
    const bool bSeparators = bThemed && UsesPaneSeparators();
    bool bDone = false;
    // The manager may draw icon and text together and report success. Only when it declines, or
    // themed painting is off, does the code below draw them; the border part further down is
    // reached in both cases.
    if (bThemed)
        bDone = pPM->PaintStatusPaneContent(dc, rcPane, nStyle, hIcon, strText, nFormat,
                                            GetPaneTextColor(nIndex, !bDisabled), this);
    if (!bDone) {
        CRect rcText = rcPane;
        if (hIcon != nullptr) {
            ICONINFO ii = {};
            int cxIcon = ::GetSystemMetrics(SM_CXSMICON), cyIcon = ::GetSystemMetrics(SM_CYSMICON);
            // GetIconInfo creates new bitmaps at each call, so both must be deleted here or every
            // paint would use up GDI handles. An icon without a colour bitmap keeps the system's
            // small icon size.
            if (::GetIconInfo(hIcon, &ii)) {
                BITMAP bm = {};
                if (ii.hbmColor != nullptr && ::GetObjectA(ii.hbmColor, sizeof(bm), &bm) != 0) {
                    cxIcon = bm.bmWidth;
                    cyIcon = bm.bmHeight;
                }
                if (ii.hbmColor != nullptr)
                    ::DeleteObject(ii.hbmColor);
                if (ii.hbmMask != nullptr)
                    ::DeleteObject(ii.hbmMask);
            }
            const int x = rcPane.left + 1;
            // The icon is centred vertically and pushes the text to the right. With a pane at left
            // 100, top 2 and height 18, a 16x16 icon goes to 101, 3 and the text area starts at
            // 118, or 120 after the inset below.
            const int y = rcPane.top + (rcPane.Height() - cyIcon) / 2;
            ::DrawIconEx(dc.GetSafeHdc(), x, y, hIcon, cxIcon, cyIcon, 0, nullptr, DI_NORMAL);
            rcText.left = x + cxIcon + 1;
        }
        const bool bEmpty = strText == nullptr || *strText == '\0';
        // Text is drawn when there is some, unless the pane is disabled and the option to hide
        // such texts is on.
        if (!(bDisabled && (IsHideTextOnDisabledPanes() || bEmpty)) && !bEmpty) {
            rcText.DeflateRect(2, 0);
            if (!rcText.IsRectEmpty()) {
                // The colour is looked for in the pane's record, then in the cached bar colours
                // and last in the system colours; -1 at a stage passes the search on to the next.
                COLORREF clr = GetPaneTextColor(nIndex, !bDisabled);
                if (clr == COLORREF(-1))
                    clr = bDisabled ? m_clrTextDisabled : m_clrText;
                if (clr == COLORREF(-1))
                    clr = ::GetSysColor(bDisabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
                // Colour and background mode are put back because all panes share this DC and the
                // next one must not inherit them.
                const COLORREF clrOld = dc.SetTextColor(clr);
                const int nOldMode = dc.SetBkMode(TRANSPARENT);
                RECT rc = rcText;
                DrawPaneText(dc.GetSafeHdc(), strText, rc, nFormat);
                dc.SetBkMode(nOldMode);
                dc.SetTextColor(clrOld);
            }
        }
    }
    if (bSeparators)
        return;
    // The first pane follows the option for its outer rectangle and ignores SBPS_NOBORDERS; the
    // other panes follow that style. With separators this point is not reached and no pane has a
    // border.
    const bool bBorder = nIndex == 0 ? IsOuterRectangleOnFirstPane()
                                     : (nStyle & SBPS_NOBORDERS) == 0;
    if (bBorder && pPM != nullptr) {
        PAINTSTATUSPANEDATA data(this, 2, 0, rcPane);
        pPM->PaintControlBarBorders(dc, data);
    }
    // Both sides get the background colour, so this draws a plain frame one pixel inside the pane
    // edge and not a raised or sunken one.
    if (!bThemed && ::IsAppThemed()) {
        CRect rc = rcPane;
        rc.DeflateRect(1, 1);
        dc.Draw3dRect(&rc, m_clrBack, m_clrBack);
    }
}

void CExtStatusControlBar::PaintPaneSeparator(CDC& dc, int nIndex, const CRect& rcPrev,
                                              const CRect& rc)
{
    CExtPaintManager* pPM = PM();
    if (pPM == nullptr)
        return;
    if (pPM->PaintStatusPaneSeparator(dc, nIndex, rcPrev, rc.left, this))
        return;
    CRect rcSep(rcPrev.right, rc.top, rc.left, rc.bottom);
    rcSep.DeflateRect(0, 1);
    // A gap too narrow for a separator is widened to two pixels around its middle. Panes that meet
    // at 100 give 99 to 101, so the line covers one pixel of each.
    if (rcSep.Width() < 2) {
        const int xMid = (rcPrev.right + rc.left) / 2;
        rcSep.left = xMid - 1;
        rcSep.right = xMid + 1;
    }
    pPM->PaintSeparator(dc, rcSep, true, true, this);
}

void CExtStatusControlBar::PaintGripper(CDC& dc, const CRect& rc)
{
    if (!IsThemedPainting())
        dc.FillSolidRect(&rc, m_clrBack != COLORREF(-1) ? m_clrBack : ::GetSysColor(COLOR_3DFACE));
    // The filled strip remains even if the grip is not drawn, which happens when the parent has no
    // sizing border.
    if (!IsGripperVisible())
        return;
    if (CExtPaintManager* pPM = PM()) {
        CRect rcGrip = rc;
        rcGrip.OffsetRect(-1, -1);
        pPM->PaintResizingGripper(dc, rcGrip, this);
    }
}

void CExtStatusControlBar::DoPaint(CDC* pDC)
{
    if (pDC == nullptr || m_hWnd == nullptr)
        return;
    RefreshColors();
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    // Hosted controls are cut out of the target DC, so the bar's painting cannot cover them.
    ExcludeChildWindowsFromClip(pDC->GetSafeHdc(), m_hWnd);
    const CRect rcGripper = GetGripperRect();
    {
        // Pane texts are painted from the pane records; handing them to the control here
        // would invalidate the bar again and paint without end.
        CExtMemoryDC dc(pDC, &rcClient);
        PaintBackground(dc, rcClient);
        // The panes must not draw into the gripper strip, which is painted separately at the end.
        // This is set before SaveDC, so it is still in force after RestoreDC.
        if (!rcGripper.IsRectEmpty())
            dc.ExcludeClipRect(&rcGripper);
        // The saved state brings back the original font, colours and modes after the pane loop. A
        // manager's font therefore never stays selected in the DC.
        const int nSaved = dc.SaveDC();
        CExtPaintManager* pPM = PM();
        if (IsThemedPainting() && pPM != nullptr) {
            HFONT hFont = pPM->GetTextFont(0);
            if (hFont != nullptr)
                ::SelectObject(dc.GetSafeHdc(), hFont);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(m_clrText);
        } else {
            HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
            if (hFont != nullptr)
                ::SelectObject(dc.GetSafeHdc(), hFont);
        }
        const bool bSeparators = IsThemedPainting() && UsesPaneSeparators();
        CRect rcPrev(0, 0, 0, 0);
        for (int i = 0; i < m_nCount; ++i) {
            const CRect rcPane = GetPanePaintRect(i);
            HICON hIcon = nullptr;
            // The icon is asked from the control's own procedure, since the pane records hold
            // none.
            if (!IsPaneIconsDisabled())
                hIcon = reinterpret_cast<HICON>(CWnd::DefWindowProc(SB_GETICON, i, 0));
            const CString sText = GetPaneText(i);
            const UINT nStyle = GetPaneStyle(i);
            PaintPaneBackground(dc, i, rcPane);
            PaintPane(dc, i, rcPane, nStyle, hIcon, sText, GetPaneTextFormat(i));
            // A separator needs the pane before it, so the first pane has none. It is drawn after
            // the content of pane i and so lies on top where the two overlap.
            if (bSeparators && i > 0)
                PaintPaneSeparator(dc, i, rcPrev, rcPane);
            rcPrev = rcPane;
        }
        dc.RestoreDC(nSaved);
        // RestoreDC returns to a state in which the gripper strip is still excluded, so the
        // clipping has to be removed first or nothing of the gripper would appear.
        if (!rcGripper.IsRectEmpty()) {
            ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
            PaintGripper(dc, rcGripper);
        }
    }
}

void CExtStatusControlBar::PaintNcBorders(CDC& dc)
{
    CRect rcWindow, rcClient;
    ExtBars::WindowAndClientAtOrigin(m_hWnd, rcWindow, rcClient);
    // The client area is excluded so that the border painting cannot touch it. The exclusion stays
    // in the DC, and a caller that goes on drawing has to save and restore the DC around this
    // call.
    dc.ExcludeClipRect(&rcClient);
    if (CExtPaintManager* pPM = PM()) {
        PAINTSTATUSPANEDATA data(this, 1, GetBarStyle(), rcWindow);
        pPM->PaintControlBarBorders(dc, data);
    }
}

void CExtStatusControlBar::DrawBorders(CDC* pDC, CRect& rect)
{
    if (pDC == nullptr)
        return;
    if (CExtPaintManager* pPM = PM()) {
        PAINTSTATUSPANEDATA data(this, 1, GetBarStyle(), rect);
        pPM->PaintControlBarBorders(*pDC, data);
    }
}

// ---- messages ------------------------------------------------------------------------------

LRESULT CExtStatusControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_CREATE: {
        const LRESULT lResult = CStatusBar::WindowProc(nMsg, wParam, lParam);
        // A failed creation is passed on at once, because the setup below needs a working window.
        if (lResult == -1)
            return lResult;
        EnableToolTips(TRUE);
        ::SetWindowLongA(m_hWnd, GWL_STYLE, ::GetWindowLongA(m_hWnd, GWL_STYLE) | WS_CLIPCHILDREN);
        ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS);
        // The minimum height is 19 units, scaled for the display resolution when a paint manager
        // is present.
        int nMinHeight = 19;
        if (CExtPaintManager* pPM = PM())
            nMinHeight = pPM->ScaleForDpi(19, 1);
        CWnd::DefWindowProc(SB_SETMINHEIGHT, static_cast<WPARAM>(nMinHeight), 0);
        RefreshColors();
        return lResult;
    }
    case WM_PAINT:
        if (!IsThemedPainting())
            break;
        {
            PAINTSTRUCT ps;
            HDC hDC = ::BeginPaint(m_hWnd, &ps);
            // BeginPaint and EndPaint run even when nothing is drawn during a rebuild. They mark
            // the window as valid; without them the system would send WM_PAINT again and again.
            if (!m_bBusy && hDC != nullptr) {
                CDC* pDC = CDC::FromHandle(hDC);
                DoPaint(pDC);
            }
            ::EndPaint(m_hWnd, &ps);
        }
        return 0;
    case WM_ERASEBKGND:
        // DoPaint covers the whole client area, so a separate erase would only cause flicker.
        if (IsThemedPainting())
            return TRUE;
        break;
    case WM_NCPAINT:
        if (!IsThemedPainting())
            break;
        {
            HDC hDC = ::GetWindowDC(m_hWnd);
            if (hDC != nullptr) {
                CDC* pDC = CDC::FromHandle(hDC);
                PaintNcBorders(*pDC);
                ::ReleaseDC(m_hWnd, hDC);
            }
        }
        return 0;
    case WM_PRINT:
    case WM_PRINTCLIENT:
        if (!IsThemedPainting())
            break;
        {
            HDC hDC = reinterpret_cast<HDC>(wParam);
            CDC* pDC = CDC::FromHandle(hDC);
            bool bShifted = false;
            POINT ptOld = {0, 0};
            if (nMsg == WM_PRINT && (lParam & PRF_NONCLIENT) != 0) {
                // The state is saved around the border painting, as its clipping would otherwise
                // keep the client drawing below out of this DC.
                const int nSaved = pDC->SaveDC();
                PaintNcBorders(*pDC);
                pDC->RestoreDC(nSaved);
                // The caller's DC starts at the window corner, while DoPaint draws in client
                // coordinates. If the client area begins at 1, 2 within the window, the origin
                // moves by that much, and it is put back once client and children are printed.
                CRect rcWindow, rcClient;
                ::GetWindowRect(m_hWnd, &rcWindow);
                ::GetClientRect(m_hWnd, &rcClient);
                ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rcClient.left));
                ::OffsetViewportOrgEx(hDC, rcClient.left - rcWindow.left, rcClient.top - rcWindow.top, &ptOld);
                bShifted = true;
            }
            if ((lParam & (PRF_CLIENT | PRF_ERASEBKGND)) != 0 || nMsg == WM_PRINTCLIENT)
                DoPaint(pDC);
            if ((lParam & PRF_CHILDREN) != 0)
                PrintChildWindowsTo(m_hWnd, WM_PRINT, hDC, static_cast<DWORD>(lParam), true);
            if (bShifted)
                ::SetViewportOrgEx(hDC, ptOld.x, ptOld.y, nullptr);
        }
        return 1;
    case WM_NCHITTEST: {
        if (IsGripperVisible() && IsParentResizable()) {
            // The casts to short keep the sign: on a monitor to the left of the primary one, a low
            // word of 0xFFF6 means -10 and not 65526.
            POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            ::ScreenToClient(m_hWnd, &pt);
            CRect rcClient;
            ::GetClientRect(m_hWnd, &rcClient);
            const CRect rcCorner(rcClient.right - ::GetSystemMetrics(SM_CXVSCROLL),
                                 rcClient.bottom - ::GetSystemMetrics(SM_CYHSCROLL),
                                 rcClient.right, rcClient.bottom);
            if (rcCorner.PtInRect(pt)) {
                // A mirrored window has its client coordinates mirrored as well, so the right
                // corner computed here lies on the left of the screen and must size the parent
                // from there.
                const bool bRtl = (::GetWindowLongA(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
                return bRtl ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
            }
        }
        LRESULT lResult = CStatusBar::WindowProc(nMsg, wParam, lParam);
        // Without a visible gripper the codes for borders and sizing corners become plain client
        // hits. The codes for nowhere, transparent and error keep their special meaning and pass
        // unchanged.
        if (!IsGripperVisible() && lResult != HTCLIENT && lResult != HTNOWHERE
            && lResult != HTTRANSPARENT && lResult != HTERROR)
            lResult = HTCLIENT;
        return lResult;
    }
    case WM_SIZE: {
        const LRESULT lResult = CStatusBar::WindowProc(nMsg, wParam, lParam);
        // The base class goes first, because the controls are placed by pane rectangles that have
        // to match the new width.
        RepositionPaneControls(true);
        return lResult;
    }
    case WM_SIZEPARENT: {
        const LRESULT lResult = CStatusBar::WindowProc(nMsg, wParam, lParam);
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return lResult;
    }
    case WM_MOUSEMOVE: {
        const LRESULT lResult = CStatusBar::WindowProc(nMsg, wParam, lParam);
        if (IsPopupMenuActive())
            return lResult;
        CExtPopupMenuTipWnd* pTip = GetTipWindow();
        // Without a tip style there is no toolkit tip, and OnToolHitTest serves the standard ones
        // instead.
        if (pTip == nullptr)
            return lResult;
        const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        const int nIndex = HitTestPane(pt);
        if (nIndex >= 0) {
            const CString sTip = GetPaneTipText(nIndex);
            if (!sTip.IsEmpty()) {
                // The tip is placed by the whole pane, so both corners are converted from client
                // to screen coordinates.
                CRect rc = GetPanePaintRect(nIndex);
                ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rc.left));
                ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&rc.right));
                ShowPaneTip(pTip, rc, sTip);
            }
        }
        return lResult;
    }
    case WM_CANCELMODE:
        CExtPopupMenuSite::CloseActiveMenu();
        CWnd::CancelToolTips();
        break;
    case WM_CONTEXTMENU: {
        // While the bars are customized the bar offers no menu of its own.
        if (ExtIsCustomizingWindow(m_hWnd))
            return 0;
        CFrameWnd* pFrame = GetParentFrame();
        // A bar inside a floating mini frame belongs to the frame above it, whose list of bars the
        // menu shows.
        if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CExtMiniDockFrameWnd)))
            pFrame = pFrame->GetParentFrame();
        if (pFrame != nullptr && pFrame->IsInPrintPreview())
            return 0;
        if (pFrame == nullptr)
            break;
        // The frame's list of bars, at the cursor.
        CWnd* pOwner = GetOwner();
        if (pOwner == nullptr)
            pOwner = GetParent();
        if (pOwner == nullptr)
            return 0;
        CExtPopupMenuWnd* pPopup = FindCmdTargetUpChain(m_hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this);
        if (pPopup == nullptr)
            return 0;
        // The order matters: the menu must exist before it is filled, and it is counted only once
        // filled. If any step fails or no item was added, the menu object is deleted here because
        // it will not be shown.
        if (!pPopup->CreatePopupMenu(pOwner->GetSafeHwnd())
            || !CExtControlBar::TrackBarContextMenu(pFrame, pPopup, 3, this, WM_CONTEXTMENU, nullptr)
            || pPopup->ItemGetCount() == 0) {
            delete pPopup;
            return 0;
        }
        // The owner gets the focus before the menu opens.
        pOwner->SetFocus();
        CPoint pt;
        ::GetCursorPos(&pt);
        // A menu that could not be opened is disposed of here; once tracking has started, this
        // code no longer touches it.
        if (!pPopup->TrackPopupMenu(0x800, pt.x, pt.y))
            ExtDeleteUntrackedMenu(pPopup);
        return 0;
    }
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
    case WM_DISPLAYCHANGE: {
        // The base class handles the message first and the shared paint manager holder is informed
        // next, so the colours read below are those after the change.
        const LRESULT lResult = CStatusBar::WindowProc(nMsg, wParam, lParam);
        if (nMsg == WM_SETTINGCHANGE)
            g_PaintManagerHolder.OnSettingChange(this, static_cast<UINT>(wParam),
                                                 reinterpret_cast<LPCTSTR>(lParam));
        else if (nMsg == WM_SYSCOLORCHANGE)
            g_PaintManagerHolder.OnSysColorChange(this);
        else if (nMsg == WM_THEMECHANGED)
            g_PaintManagerHolder.OnThemeChanged(this, wParam, lParam);
        else
            g_PaintManagerHolder.OnDisplayChange(this, static_cast<UINT>(wParam), LOWORD(lParam),
                                                 HIWORD(lParam));
        // The other two messages do not refresh the colours here; DoPaint reads them again at each
        // paint anyway.
        if (nMsg == WM_SETTINGCHANGE || nMsg == WM_SYSCOLORCHANGE)
            RefreshColors();
        return lResult;
    }
    default:
        break;
    }
    return CStatusBar::WindowProc(nMsg, wParam, lParam);
}

void CExtStatusControlBar::PostNcDestroy()
{
    // The entries are freed before the base class call, since a framework bar may delete itself
    // there. Child windows are destroyed before their parent gets this far, so for them only the
    // entries remain to be freed.
    RemoveAllPaneControls();
    CStatusBar::PostNcDestroy();
}
