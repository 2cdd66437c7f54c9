// Bars of the paint tests: the shared paint helpers and a fixed-size dockable tool bar.
#pragma once

#include "PaintTestSupport.h"
#include "CExtToolControlBar.h"

// A tool bar of a fixed size that a frame can dock (created at the top, visible).
class FixedToolBar : public CExtToolControlBar
{
public:
    explicit FixedToolBar(CSize size = CSize(80, 24)) : m_size(size) {}
    BOOL CreateIn(CWnd* pParent, UINT nID)
    {
        m_dwStyle = CBRS_TOP;
        return CWnd::Create(nullptr, "Leiste", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0),
                            pParent, nID);
    }
    CSize CalcFixedLayout(BOOL, BOOL) override { return m_size; }
    CSize CalcDynamicLayout(int, DWORD) override { return m_size; }

private:
    CSize m_size;
};
