// CExtGridBaseWnd: the edit commands (their keys, the framework's command identifiers and what
// the base window does with them), starting an in-place editor and selecting on a press.
#include "CExtGridBaseWnd.h"

#include "CExtContentExpandWnd.h"
#include "CExtGridInplaceEdit.h"

#include <algorithm>

namespace
{
bool GridSelectIsDown(int nVirtKey) { return (::GetKeyState(nVirtKey) & 0x8000) != 0; }

// Closes the content pop-up before a key or a click is handled. The pop-up does not end itself
// on cancel mode (that only lets go of its mouse capture), so it is deactivated as well.
void GridSelectPopupClose(CExtContentExpandWnd& wnd)
{
    if (wnd.GetSafeHwnd() == nullptr)
        return;
    wnd.SendMessage(WM_CANCELMODE);
    wnd.Deactivate();
}

// The framework's command identifiers and the command bits they run.
struct GridSelectCommandId
{
    UINT nID;
    DWORD dwCommand;
};
const GridSelectCommandId g_arrGridCommandIds[] = {
    {ID_EDIT_COPY, 0x1},       {ID_EDIT_CUT, 0x2},      {ID_EDIT_PASTE, 0x4},        {ID_EDIT_UNDO, 0x8},
    {ID_EDIT_REDO, 0x10},      {ID_EDIT_FIND, 0x20},    {ID_EDIT_REPLACE, 0x40},     {ID_EDIT_SELECT_ALL, 0x100},
    {ID_EDIT_CLEAR, 0x200},
};

// The shortcut keys: a Ctrl combination is Ctrl down and Shift up, a Shift combination Shift
// down and Ctrl up, a plain key neither.
enum GridSelectKeyClass
{
    GSK_PLAIN,
    GSK_CTRL,
    GSK_SHIFT
};
struct GridSelectShortcut
{
    UINT nVirtKey;
    GridSelectKeyClass eClass;
    DWORD dwCommand;
};
const GridSelectShortcut g_arrGridShortcuts[] = {
    {'C', GSK_CTRL, 0x1},      {VK_INSERT, GSK_CTRL, 0x1}, {'X', GSK_CTRL, 0x2},   {VK_DELETE, GSK_SHIFT, 0x2},
    {'V', GSK_CTRL, 0x4},      {VK_INSERT, GSK_SHIFT, 0x4}, {'Z', GSK_CTRL, 0x8},  {'Y', GSK_CTRL, 0x10},
    {'F', GSK_CTRL, 0x20},     {'H', GSK_CTRL, 0x40},      {'G', GSK_CTRL, 0x80},  {'A', GSK_CTRL, 0x100},
    {VK_DELETE, GSK_PLAIN, 0x200}, {'R', GSK_CTRL, 0x400},
};
} // namespace

bool CExtGridBaseWnd::OnEditCommand(DWORD dwCommand, CCmdUI* pCmdUI, bool)
{
    const LONG nColumns = ColumnCountGet(), nRows = RowCountGet();
    switch (dwCommand)
    {
    case 0x100:
    {
        const bool bEnabled = GetScrollMode(true) != 3 && GetScrollMode(false) != 3 && nColumns > 0 && nRows > 0;
        if (pCmdUI != nullptr)
        {
            pCmdUI->Enable(bEnabled ? TRUE : FALSE);
            return true;
        }
        if (!bEnabled)
            return false;
        if (m_hWnd != nullptr)
            SendMessage(WM_CANCELMODE);
        SelectionAreaAdd(CRect(0, 0, nColumns - 1, nRows - 1), true, false, true);
        return true;
    }
    case 0x400:
        if (pCmdUI != nullptr)
        {
            pCmdUI->Enable(TRUE);
            return true;
        }
        if (m_hWnd != nullptr)
        {
            SendMessage(WM_CANCELMODE);
            // The layout anew at the present scroll positions.
            SetScrollItemPos(-1, -1, true);
        }
        return true;
    case 0x800:
    case 0x1000:
    case 0x2000:
    case 0x4000:
    {
        const bool bColumn = dwCommand == 0x800 || dwCommand == 0x1000;
        const LONG nStep = (dwCommand == 0x800 || dwCommand == 0x2000) ? 1 : -1;
        const LONG nAlong = bColumn ? nColumns : nRows, nAcross = bColumn ? nRows : nColumns;
        const POINT ptFocus = FocusGet();
        // Nothing to move between, or nowhere to move from: the command-UI object is left as it is.
        if (nAlong < 2 || nAcross < 1 || ptFocus.x < 0 || ptFocus.y < 0)
            return true;
        POINT ptTarget = ptFocus;
        LONG& nTarget = bColumn ? ptTarget.x : ptTarget.y;
        nTarget = std::max<LONG>(0, std::min<LONG>(nAlong - 1, nTarget + nStep));
        const bool bEnabled = ptTarget.x != ptFocus.x || ptTarget.y != ptFocus.y;
        if (pCmdUI != nullptr)
        {
            pCmdUI->Enable(bEnabled ? TRUE : FALSE);
            return true;
        }
        if (!bEnabled || m_hWnd == nullptr)
            return true;
        const bool bEditing =
            dynamic_cast<CExtGridInplaceEdit*>(CWnd::FromHandlePermanent(::GetFocus())) != nullptr;
        SendMessage(WM_CANCELMODE);
        FocusSet(ptTarget, true, true, true, true);
        if (bEditing && (EditCommandMaskGet() & 0x80000000) == 0)
            EditCell(-1, -1, 0, 0, true, nullptr);
        return true;
    }
    case 0x1:
    case 0x2:
    case 0x4:
    case 0x8:
    case 0x10:
    case 0x20:
    case 0x40:
    case 0x80:
    case 0x200:
    case 0x8000:
    case 0x10000:
        // The grid over a data provider performs the clipboard commands.
        if (pCmdUI != nullptr)
        {
            pCmdUI->Enable(FALSE);
            return true;
        }
        return false;
    default:
        if (pCmdUI != nullptr)
            pCmdUI->Enable(FALSE);
        return true;
    }
}

BOOL CExtGridBaseWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    DWORD dwCommand = 0;
    for (const GridSelectCommandId& id : g_arrGridCommandIds)
        if (id.nID == nID)
            dwCommand = id.dwCommand;
    if (dwCommand == 0 || (EditCommandMaskGet() & dwCommand) == 0)
        return CExtScrollItemWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (nCode == (int)CN_UPDATE_COMMAND_UI)
        return OnEditCommand(dwCommand, static_cast<CCmdUI*>(pExtra), true) ? TRUE : FALSE;
    // A caller that only asks who handles the command learns it is this window.
    if (nCode == CN_COMMAND && pExtra == nullptr && pHandlerInfo == nullptr)
        return OnEditCommand(dwCommand, nullptr, true) ? TRUE : FALSE;
    return TRUE;
}

bool CExtGridBaseWnd::OnKeyEvent(bool bKeyDown, UINT nVirtKey, UINT, UINT)
{
    GridSelectPopupClose(m_wndContentExpand);
    const DWORD dwMask = EditCommandMaskGet();
    if (dwMask == 0 || GridSelectIsDown(VK_MENU))
        return false;
    const bool bCtrl = GridSelectIsDown(VK_CONTROL), bShift = GridSelectIsDown(VK_SHIFT);
    const GridSelectKeyClass eClass = (bCtrl && !bShift) ? GSK_CTRL : (bShift && !bCtrl) ? GSK_SHIFT : GSK_PLAIN;
    if (bCtrl && bShift)
        return false;
    DWORD dwCommand = 0;
    for (const GridSelectShortcut& k : g_arrGridShortcuts)
        if (k.nVirtKey == nVirtKey && k.eClass == eClass && (dwMask & k.dwCommand) != 0)
        {
            dwCommand = k.dwCommand;
            break;
        }
    if (dwCommand == 0)
        return false;
    return bKeyDown ? OnEditCommand(dwCommand, nullptr, true) : true;
}

bool CExtGridBaseWnd::OnSysKeyEvent(bool, UINT, UINT, UINT)
{
    GridSelectPopupClose(m_wndContentExpand);
    return false;
}

bool CExtGridBaseWnd::OnEditKey(UINT) { return false; }

bool CExtGridBaseWnd::OnMouseClickEvent(UINT, INT nEvent, UINT, POINT)
{
    if (nEvent >= 1 && nEvent <= 3)
        GridSelectPopupClose(m_wndContentExpand);
    return false;
}

bool CExtGridBaseWnd::InplaceActivate(LONG, LONG, LONG, LONG, INT, INT, const RECT&, const RECT&, const RECT&, bool,
                                      LPCSTR, HWND)
{
    return false;
}

bool CExtGridBaseWnd::EditCell(LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, bool bReplaceActive,
                               LPCSTR lpszInitialText)
{
    // A corner cell is never edited.
    if (m_hWnd == nullptr || (nColType != 0 && nRowType != 0))
        return false;
    const POINT ptFocus = FocusGet();
    if (nColNo < 0)
        nColNo = ptFocus.x;
    if (nRowNo < 0)
        nRowNo = ptFocus.y;
    if (nColNo < 0 || nRowNo < 0)
        return false;
    // The cell comes into view first (an outer column or row is always in view).
    if ((nColType == 0 && !EnsureVisibleColumn(nColNo, true)) || (nRowType == 0 && !EnsureVisibleRow(nRowNo, true)))
        return false;
    RECT rcWhole = {}, rcCell = {};
    LONG nVisibleColNo = 0, nVisibleRowNo = 0;
    if (!CellRectGet(nColNo, nRowNo, nColType, nRowType, rcWhole, rcCell, &nVisibleColNo, &nVisibleRowNo))
        return false;
    const RECT rcEmpty = {0, 0, 0, 0};
    return InplaceActivate(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcWhole, rcCell, rcEmpty,
                           bReplaceActive, lpszInitialText, m_hWnd);
}

bool CExtGridBaseWnd::OnPressSelect(const CExtGridHitTestRecord& ht)
{
    if (!IsPressSelectEnabled() || !ht.IsInnerCell() || GridSelectIsDown(VK_SHIFT) || GridSelectIsDown(VK_MENU))
        return false;
    const DWORD dwStyle = GetScrollItemStyle();
    if ((dwStyle & GBS_SELECTION_MASK) == 0)
        return false;
    m_htPressAnchor = ht;
    const POINT ptCell = {ht.m_nColNo, ht.m_nRowNo};
    FocusSet(ptCell, false, false, false, false);
    if (m_hWnd != nullptr)
        Refresh();
    if (IsCellSelected(ptCell.x, ptCell.y))
        return true;
    const bool bCtrl = GridSelectIsDown(VK_CONTROL);
    const bool bAdd = bCtrl && (dwStyle & (0x800 | 0x8000)) != 0;
    SelectCellByKind(ptCell, !bAdd, false, true);
    return bCtrl ? false : SelectionAreaCountGet() > 0;
}

void CExtGridBaseWnd::OnPressRelease(const CExtGridHitTestRecord&) {}
