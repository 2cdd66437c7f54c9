#include "CExtScrollContainerWnd.h"

#include "ExtToolkitEntries.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtScrollContainerWnd, CExtScrollWnd)

CExtScrollContainerWnd::CExtScrollContainerWnd() : m_sizeContent{0, 0}, m_nContainerFlags(0x08) {}

CExtScrollContainerWnd::~CExtScrollContainerWnd() = default;

bool CExtScrollContainerWnd::Create(CWnd* pParentWnd, const RECT& rc, UINT nDlgCtrlID)
{
    if (m_hWnd != nullptr)
        return false;
    return CWnd::Create(nullptr, nullptr,
                        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL,
                        rc, pParentWnd, nDlgCtrlID) != FALSE;
}

BOOL CExtScrollContainerWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CExtScrollWnd::PreCreateWindow(cs))
        return FALSE;
    cs.dwExStyle &= ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE);
    cs.dwExStyle |= WS_EX_CONTROLPARENT;
    cs.style &= ~WS_BORDER;
    cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return TRUE;
}

CWnd* CExtScrollContainerWnd::GetChildWnd() const
{
    HWND h = m_hWnd != nullptr ? ::GetWindow(m_hWnd, GW_CHILD) : nullptr;
    return h != nullptr ? CWnd::FromHandle(h) : nullptr;
}

SIZE CExtScrollContainerWnd::GetTotalSize() const { return m_sizeContent; }
SIZE CExtScrollContainerWnd::GetPageSize(int) const { return SIZE{100, 100}; }
SIZE CExtScrollContainerWnd::GetLineSize(int) const { return SIZE{1, 1}; }

void CExtScrollContainerWnd::PlaceChild()
{
    CWnd* pChild = GetChildWnd();
    if (pChild == nullptr || m_sizeContent.cx <= 0 || m_sizeContent.cy <= 0)
        return;
    RECT rc;
    QueryClientRect(rc);
    const POINT pos = GetScrollPosPt();
    ::SetWindowPos(pChild->GetSafeHwnd(), HWND_BOTTOM, -pos.x, -pos.y,
                   std::max(static_cast<int>(m_sizeContent.cx), static_cast<int>(rc.right - rc.left)),
                   std::max(static_cast<int>(m_sizeContent.cy), static_cast<int>(rc.bottom - rc.top)),
                   SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOCOPYBITS | SWP_SHOWWINDOW);
}

void CExtScrollContainerWnd::RecalcScrollLayout()
{
    CWnd* pChild = GetChildWnd();
    if (pChild == nullptr) {
        m_sizeContent = SIZE{0, 0};
    } else if (m_sizeContent.cx == 0 && m_sizeContent.cy == 0) {
        RECT rc;
        ::GetWindowRect(pChild->GetSafeHwnd(), &rc);
        m_sizeContent = SIZE{rc.right - rc.left, rc.bottom - rc.top};
    }
    CExtScrollWnd::RecalcScrollLayout();
    PlaceChild();
}

bool CExtScrollContainerWnd::ScrollBy(int dx, int dy, bool bDoScroll)
{
    CExtScrollWnd::ScrollBy(dx, dy, bDoScroll);
    PlaceChild();
    if (m_hWnd != nullptr)
        ::RedrawWindow(m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW);
    return true;
}

LRESULT CExtScrollContainerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETFOCUS) {
        const LRESULT r = CExtScrollWnd::WindowProc(message, wParam, lParam);
        CWnd* pChild = GetChildWnd();
        if ((m_nContainerFlags & 0x08) != 0 && pChild != nullptr)
            pChild->SetFocus();
        return r;
    }
    return CExtScrollWnd::WindowProc(message, wParam, lParam);
}

namespace {

// Scrolls a rectangle of the container's client coordinates into view, then updates the
// container's scroll state.
void ScrollContainerEnsureVisible(CWnd* pWnd, const RECT& rc)
{
    CExtScrollContainerWnd* pContainer = DYNAMIC_DOWNCAST(CExtScrollContainerWnd, pWnd);
    if (pContainer == nullptr || pContainer->GetSafeHwnd() == nullptr)
        return;
    RECT rcClient;
    pContainer->QueryClientRect(rcClient);
    const POINT ptTL = {rc.left, rc.top}, ptBR = {rc.right, rc.bottom};
    if (::PtInRect(&rcClient, ptTL) && ::PtInRect(&rcClient, ptBR))
        return;
    // The far corner first, so that the near corner wins when both do not fit; the near
    // corner has moved with the content meanwhile.
    const POINT before = pContainer->GetScrollPosPt();
    pContainer->EnsureVisible(ptBR.x - 1, ptBR.y - 1);
    const POINT after = pContainer->GetScrollPosPt();
    pContainer->EnsureVisible(ptTL.x - (after.x - before.x), ptTL.y - (after.y - before.y));
    pContainer->RecalcScrollLayout();
}

struct CScrollContainerEntriesRegistration
{
    CScrollContainerEntriesRegistration()
    {
        EXT_TOOLKIT_ENTRIES& e = ExtToolkitEntries();
        e.m_pScrollContainerClass = RUNTIME_CLASS(CExtScrollContainerWnd);
        e.m_pfnScrollContainerEnsureVisible = &ScrollContainerEnsureVisible;
    }
};
CScrollContainerEntriesRegistration s_scrollContainerEntries FW_REGISTRATION_ATTR;

} // namespace
