/*
 * Gives the docking tests a real frame window and text views of its docking state. Creating the
 * frame calls back into OnCreateClient, so the client pane exists before docking is enabled and
 * the first layout runs. AddBar makes a bar a dockable child; placing it at a side is a separate
 * step for the caller. The dumps read the frame's bar list and the dock arrays without changing
 * them.
 */
#include "bars_harness.h"

bool CDockTestFrame::CreateFrame(int cx, int cy, bool bEnableDocking, bool bShow)
{
    // The rectangle is the outer window: 640 x 480 spans (10, 10) to (650, 490), and caption and
    // borders come off the client area.
    if (!Create(nullptr, "Andocken", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(10, 10, 10 + cx, 10 + cy)))
        return false;
    if (bEnableDocking && !CExtControlBar::FrameEnableDocking(this, CBRS_ALIGN_ANY, true))
        return false;
    if (bShow)
        ::ShowWindow(m_hWnd, SW_SHOWNA);
    LayoutNow();
    return true;
}

BOOL CDockTestFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext*)
{
    // The pane id makes RecalcLayout give this window the space the bars leave, so it can start
    // empty.
    return m_wndClient.Create(AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_WINDOW + 1)), "Inhalt",
                              WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST);
}

bool CDockTestFrame::AddBar(CExtControlBar& bar, LPCTSTR strName, UINT nID, DWORD dwStyle)
{
    if (!bar.Create(strName, this, nID, dwStyle))
        return false;
    bar.EnableDocking(CBRS_ALIGN_ANY);
    return true;
}

CDockBar* CDockTestFrame::DockBar(UINT nDockBarID)
{
    // Null when no bar has this id or the bar found is not a dock bar.
    return DYNAMIC_DOWNCAST(CDockBar, GetControlBar(nDockBarID));
}

CExtDockBar* CDockTestFrame::ExtDockBar(UINT nDockBarID, UINT nCircle)
{
    return CExtDockBar::FindCircleDockBar(this, nCircle, nDockBarID, false);
}

void CDockTestFrame::LayoutNow()
{
    RecalcLayout();
}

std::string DumpBarArray(const CDockBar* pDockBar)
{
    if (pDockBar == nullptr)
        return "(none)";
    std::string s = "[";
    for (int i = 0; i < pDockBar->m_arrBars.GetSize(); ++i) {
        if (i > 0)
            s += ", ";
        void* p = pDockBar->m_arrBars[i];
        // Null is tested before the place holder check, so a row end cannot come out as "#0".
        if (p == nullptr) {
            s += "0";
        } else if (FwIsPlaceHolder(p)) {
            // A place holder is a bar id stored in the pointer itself, printed in decimal: 0x7100
            // gives "#28928". It must not be dereferenced.
            s += "#" + std::to_string(static_cast<unsigned>(reinterpret_cast<UINT_PTR>(p)));
        } else {
            CControlBar* pBar = static_cast<CControlBar*>(p);
            char text[64] = "?";
            if (pBar->GetSafeHwnd() != nullptr)
                ::GetWindowTextA(pBar->GetSafeHwnd(), text, sizeof(text));
            s += text;
        }
    }
    return s + "]";
}

std::string DumpFrameDockBars(CFrameWnd* pFrame)
{
    std::string s;
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        // GetNext has already moved pos on, so the continue below cannot stall the loop.
        CControlBar* pBar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
        CDockBar* pDock = DYNAMIC_DOWNCAST(CDockBar, pBar);
        if (pDock == nullptr || pDock->GetSafeHwnd() == nullptr)
            continue;
        if (!s.empty())
            s += "; ";
        const CExtDockBar* pExt = DYNAMIC_DOWNCAST(CExtDockBar, pDock);
        s += std::to_string(::GetDlgCtrlID(pDock->GetSafeHwnd())) + "/"
            + (pExt != nullptr ? std::to_string(pExt->GetCircleNo()) : std::string("mfc")) + " "
            + DumpBarArray(pDock);
    }
    return s;
}

CRect RectIn(HWND hWnd, HWND hParent)
{
    // The count of 2 maps the rectangle as two corner points.
    CRect r;
    ::GetWindowRect(hWnd, &r);
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<LPPOINT>(&r), 2);
    return r;
}
