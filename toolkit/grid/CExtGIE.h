// CExtGIE<T>: the layer every in-place editor of a grid cell puts over its control class T (an
// edit, a slider, an address control, a date-time field, ...). It keeps what the grid told it
// at activation (the edited cell, its positions and rectangles, the cell whose editor was open
// before) and gives the editor two things of its own:
// - the edited cell sees every message aimed at the editor before it is translated, until the
//   editing has ended;
// - inside the grid the control sits in a thin non-client ring (3 pixels on the left, 2 on the
//   other sides) painted in the editor's background colour, with a one-pixel dark frame unless
//   the cell's extended style has 0x4. In any other parent window there is no ring.
// The concrete editors derive from an instance and add their keys, their commit and their end.
#pragma once

#include <framework/framework.h>

#include <type_traits>

#include "CExtEdit.h"
#include "CExtGridBaseWnd.h"
#include "CExtGridCell.h"

// What the grid tells an open editor whose cell was deleted while it was editing: the editor
// ends without a word to the cell (no commit, no query), and the grid then destroys it.
class CExtGridInplaceCellLink
{
public:
    virtual void InplaceCellGone() = 0;

protected:
    ~CExtGridInplaceCellLink() = default;
};

template <class T>
class CExtGIE : public T, public CExtGridInplaceCellLink
{
public:
    void InplaceCellGone() override { EditingEndedSet(); }

    // The rectangles are the cell's whole rectangle, its cell rectangle and the control's; the
    // previous column and row name the cell whose editor was active when this one started (-1
    // when none).
    CExtGIE(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo, LONG nVisibleRowNo,
            LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
            const RECT& rcEditor, LONG nPrevColNo = -1, LONG nPrevRowNo = -1)
        : m_pWndParent(pWndParent), m_wndGrid(wndGrid), m_cell(cell), m_nVisibleColNo(nVisibleColNo),
          m_nVisibleRowNo(nVisibleRowNo), m_nColNo(nColNo), m_nRowNo(nRowNo), m_nColType(nColType),
          m_nRowType(nRowType), m_nPrevColNo(nPrevColNo), m_nPrevRowNo(nPrevRowNo), m_rcCellExtra(rcCellExtra),
          m_rcCell(rcCell), m_rcEditor(rcEditor)
    {
        if (IsInGrid())
        {
            m_rcNcMargins = {3, 2, 2, 2};
            ::InflateRect(&m_rcEditor, 1, 1);
        }
        m_rcEditorAtStart = m_rcEditor;
        if (m_rcNcMargins.left < 0)
            m_rcNcMargins.left = 0;
        if (m_rcNcMargins.top < 0)
            m_rcNcMargins.top = 0;
        if (m_rcNcMargins.right < 0)
            m_rcNcMargins.right = 0;
        if (m_rcNcMargins.bottom < 0)
            m_rcNcMargins.bottom = 0;
        m_bFrame = (cell.GetStyleEx() & 0x4) == 0;
    }

    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (IsEditingEnded())
            return FALSE;
        if (m_cell.OnInplaceControlPreTranslateMessage(pMsg, this->m_hWnd, m_wndGrid, m_nVisibleColNo,
                                                       m_nVisibleRowNo, m_nColNo, m_nRowNo, m_nColType, m_nRowType,
                                                       m_rcCellExtra, m_rcCell, m_rcEditor))
            return TRUE;
        return T::PreTranslateMessage(pMsg);
    }

    bool IsEditingEnded() const { return (m_nGieFlags & 0x01) != 0; }
    // Inside the grid: no parent given, or the grid's own window.
    bool IsInGrid() const
    {
        return m_pWndParent == nullptr || m_pWndParent == &m_wndGrid
               || (m_pWndParent->GetSafeHwnd() != nullptr && m_pWndParent->GetSafeHwnd() == m_wndGrid.GetSafeHwnd());
    }
    const RECT& NcMarginsGet() const { return m_rcNcMargins; }
    bool IsFrameDrawn() const { return m_bFrame; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message)
        {
        case WM_NCCALCSIZE:
            if (lParam != 0)
            {
                RECT* pRect = reinterpret_cast<RECT*>(lParam);
                pRect->left += m_rcNcMargins.left;
                pRect->top += m_rcNcMargins.top;
                pRect->right -= m_rcNcMargins.right;
                pRect->bottom -= m_rcNcMargins.bottom;
            }
            return 0;
        case WM_NCPAINT:
            PaintNcRing();
            return 0;
        case WM_CONTEXTMENU:
            OnEditorContextMenu(wParam, lParam);
            return 0;
        default:
            break;
        }
        return T::WindowProc(message, wParam, lParam);
    }

    // The control's own background colour (-1: none; the ring then takes the grid's window
    // colour). Edits answer theirs; other controls override this when they have one.
    virtual COLORREF OnQueryEditorBackColor() const
    {
        if constexpr (std::is_base_of_v<CExtEditBase, T>)
            return T::GetBkColor();
        else
            return COLORREF(-1);
    }

    // An edit shows its own context menu; other controls leave the message to the default
    // window procedure.
    virtual void OnEditorContextMenu(WPARAM wParam, LPARAM lParam)
    {
        if constexpr (std::is_base_of_v<CExtEditBase, T>)
        {
            LRESULT lResult = 0;
            bool bHandled = false;
            this->OnEditContextMenu(CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)), lResult, bHandled);
            (void)wParam;
        }
        else
            ::DefWindowProcA(this->m_hWnd, WM_CONTEXTMENU, wParam, lParam);
    }

    void PaintNcRing()
    {
        const HWND hWnd = this->m_hWnd;
        RECT rcWindow = {}, rcClient = {};
        ::GetWindowRect(hWnd, &rcWindow);
        ::GetClientRect(hWnd, &rcClient);
        ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
        if (::EqualRect(&rcWindow, &rcClient))
            return;
        ::OffsetRect(&rcClient, -rcWindow.left, -rcWindow.top);
        ::OffsetRect(&rcWindow, -rcWindow.left, -rcWindow.top);
        HDC hDC = ::GetWindowDC(hWnd);
        if (hDC == nullptr)
            return;
        ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
        COLORREF clrBack = OnQueryEditorBackColor();
        if (clrBack == COLORREF(-1))
            clrBack = m_wndGrid.GetColor(COLOR_WINDOW);
        HBRUSH hBack = ::CreateSolidBrush(clrBack);
        ::FillRect(hDC, &rcWindow, hBack);
        ::DeleteObject(hBack);
        if (m_bFrame)
        {
            HBRUSH hFrame = ::CreateSolidBrush(m_wndGrid.GetColor(COLOR_3DDKSHADOW));
            ::FrameRect(hDC, &rcWindow, hFrame);
            ::DeleteObject(hFrame);
        }
        ::ReleaseDC(hWnd, hDC);
    }

    void EditingEndedSet() { m_nGieFlags |= 0x01; }

    CWnd* m_pWndParent;
    CExtGridBaseWnd& m_wndGrid;
    CExtGridCell& m_cell;
    LONG m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo;
    INT m_nColType, m_nRowType;
    LONG m_nPrevColNo, m_nPrevRowNo;
    // Bit 0x01: the editing has ended (set once by the editor's end).
    BYTE m_nGieFlags = 0;
    RECT m_rcCellExtra, m_rcCell, m_rcEditor;
    // The control's rectangle when it was made (the smallest an editor growing with its text
    // becomes).
    RECT m_rcEditorAtStart = {0, 0, 0, 0};
    // Left, top, right, bottom of the non-client ring.
    RECT m_rcNcMargins = {0, 0, 0, 0};
    bool m_bFrame = false;
};
