// CExtScrollContainerWnd: a ready-made scrollable frame for one ordinary child window larger
// than the visible area (a form, a panel, a picture). It owns two toolkit scroll bars and a
// label that fills the corner between them, and scrolls by moving the child window.
#pragma once

#include "CExtLabel.h"
#include "CExtScrollBar.h"
#include "CExtScrollWnd.h"

class CExtScrollContainerWnd : public CExtScrollWnd
{
    DECLARE_DYNCREATE(CExtScrollContainerWnd)
public:
    enum : BYTE
    {
        ESCF_AUTO_DELETE = 0x01,
        ESCF_CHILD_PRETRANSLATE = 0x02,
        ESCF_CHILD_CMDMSG = 0x04,
        ESCF_FOCUS_TO_CHILD = 0x08,
        ESCF_CHILD_ENABLE = 0x10,
    };

    CExtScrollContainerWnd();
    ~CExtScrollContainerWnd() override;

    SIZE GetTotalSize() const override;
    SIZE GetPageSize(int nDirection) const override;
    SIZE GetLineSize(int nDirection) const override;
    RECT RepositionBars(RECT& rcLeft, bool bDoLayout, const RECT* pArea = nullptr) override;
    bool ScrollBy(int dx, int dy, bool bDoScroll = true) override;
    void PaintContent(CDC& dc) override;
    void PaintBackground(CDC& dc, const RECT& rc) override;
    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Creates the container (false when the object already has a window).
    virtual bool Create(CWnd* pParentWnd, const RECT& rc, UINT nDlgCtrlID);
    // The scrolled child: the first child window that is neither a bar nor the corner label.
    virtual CWnd* GetChildWnd() const;

    int m_nContentWidth;
    int m_nContentHeight;
    CExtScrollBar m_wndScrollBarH;
    CExtScrollBar m_wndScrollBarV;
    CExtLabel m_wndCorner;
    COLORREF m_clrBackground;
    BYTE m_nContainerFlags;
    UINT m_nScrollRedrawFlags;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
