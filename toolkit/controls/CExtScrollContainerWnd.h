// CExtScrollContainerWnd: a scrollable frame for one ordinary child window that is larger
// than the visible area; it scrolls by moving the child. Built so far over the window's own
// scroll bars; the themed bar controls and the corner label come with the basic controls.
#pragma once

#include "CExtScrollWnd.h"

class CExtScrollContainerWnd : public CExtScrollWnd
{
    DECLARE_DYNCREATE(CExtScrollContainerWnd)
public:
    CExtScrollContainerWnd();
    ~CExtScrollContainerWnd() override;

    // Creates the container (false when the object already has a window).
    virtual bool Create(CWnd* pParentWnd, const RECT& rc, UINT nDlgCtrlID);
    // The scrolled child: the first child window, or null.
    virtual CWnd* GetChildWnd() const;
    SIZE GetTotalSize() const override;
    SIZE GetPageSize(int nDirection) const override;
    SIZE GetLineSize(int nDirection) const override;
    bool ScrollBy(int dx, int dy, bool bDoScroll = true) override;
    void RecalcScrollLayout() override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Places the child at the negative scroll position, at least as large as the client.
    void PlaceChild();

    SIZE m_sizeContent;
    // 0x08: the focus received by the container goes to the child.
    BYTE m_nContainerFlags;
};
