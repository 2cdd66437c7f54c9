// Anchoring template CExtWA<TBase>: child controls keep their place relative to the
// client area's edges in percent plus an offset, and the window keeps its first size as
// the minimum tracking size.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

#include <map>
#include <vector>

#include "ExtWndState.h"

// AddAnchor turns a child's present place into percentages and offsets, and ArrangeLayout replays
// them against a new client size. WindowProc drives the layout: the first WM_SIZE that is not a
// minimise records the minimum size and opens the gate (bit 0x01), and later size messages
// rearrange the children.
template <class TBase>
class CExtWA : public TBase
{
public:
    // Percentages and offsets of one anchored child, in the record's order.
    struct RDI_t
    {
        // An edge lies at client size * percent / 100 + offset; offsets are pixels and may be
        // negative.
        int nLeftPercent, nTopPercent, nLeftOffset, nTopOffset;
        int nRightPercent, nBottomPercent, nRightOffset, nBottomOffset;
    };

    CExtWA() { Construct(); }
    CExtWA(UINT nIDTemplate, CWnd* pParentWnd) : TBase(nIDTemplate, pParentWnd) { Construct(); }
    CExtWA(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : TBase(lpszTemplateName, pParentWnd)
    {
        Construct();
    }
    ~CExtWA() override { m_mapAnchors.clear(); }

    // Call this while the child stands where it belongs for the current client size, because the
    // offsets are taken from that place. Anchoring the same child again replaces its record.
    virtual bool AddAnchor(HWND hWnd, int nLeftPercent, int nTopPercent, int nRightPercent,
                           int nBottomPercent)
    {
        if (nLeftPercent == -1 && nTopPercent == -1)
            return false;
        if (hWnd == nullptr || this->m_hWnd == nullptr || ::GetParent(hWnd) != this->m_hWnd)
            return false;
        // With no second corner given, both corners follow the same point, so the child moves but
        // keeps its size.
        if (nRightPercent == -1 && nBottomPercent == -1) {
            nRightPercent = nLeftPercent;
            nBottomPercent = nTopPercent;
        }
        RECT rcClient;
        ::GetClientRect(this->m_hWnd, &rcClient);
        const int w = rcClient.right - rcClient.left;
        const int h = rcClient.bottom - rcClient.top;
        RECT rc;
        ::GetWindowRect(hWnd, &rc);
        ::MapWindowPoints(nullptr, this->m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        RDI_t rdi;
        rdi.nLeftPercent = nLeftPercent;
        rdi.nTopPercent = nTopPercent;
        rdi.nRightPercent = nRightPercent;
        rdi.nBottomPercent = nBottomPercent;
        // For example, a left edge at 310 in a client area 400 wide, anchored at 100 percent,
        // gives offset -90; at width 600 the edge goes to 510.
        rdi.nLeftOffset = rc.left - nLeftPercent * w / 100;
        rdi.nTopOffset = rc.top - nTopPercent * h / 100;
        rdi.nRightOffset = rc.right - nRightPercent * w / 100;
        rdi.nBottomOffset = rc.bottom - nBottomPercent * h / 100;
        m_mapAnchors[hWnd] = rdi;
        return true;
    }

    bool AddAnchor(UINT nCtrlID, int nLeftPercent, int nTopPercent, int nRightPercent,
                   int nBottomPercent)
    {
        HWND hWnd = this->m_hWnd != nullptr ? ::GetDlgItem(this->m_hWnd, static_cast<int>(nCtrlID))
                                            : nullptr;
        if (hWnd == nullptr || !::IsWindow(hWnd))
            return false;
        return AddAnchor(hWnd, nLeftPercent, nTopPercent, nRightPercent, nBottomPercent);
    }

    // A negative width or height makes the method measure the client area itself.
    virtual void ArrangeLayout(int cx = -1, int cy = -1)
    {
        HWND hWndSelf = this->m_hWnd;
        if (hWndSelf == nullptr || m_mapAnchors.empty())
            return;
        if (cx < 0 || cy < 0) {
            RECT rcClient;
            ::GetClientRect(hWndSelf, &rcClient);
            cx = rcClient.right - rcClient.left;
            cy = rcClient.bottom - rcClient.top;
        }
        // Dead handles are gathered first and erased after the loop, since erasing the current
        // entry would invalidate the iterator the loop is using.
        std::vector<HWND> dead;
        HDWP hDWP = ::BeginDeferWindowPos(static_cast<int>(m_mapAnchors.size()));
        for (const auto& e : m_mapAnchors) {
            HWND hWnd = e.first;
            if (!::IsWindow(hWnd)) {
                dead.push_back(hWnd);
                continue;
            }
            const RDI_t& r = e.second;
            const int l = ::MulDiv(cx, r.nLeftPercent, 100) + r.nLeftOffset;
            const int t = ::MulDiv(cy, r.nTopPercent, 100) + r.nTopOffset;
            const int rr = ::MulDiv(cx, r.nRightPercent, 100) + r.nRightOffset;
            const int b = ::MulDiv(cy, r.nBottomPercent, 100) + r.nBottomOffset;
            RECT rcOld;
            ::GetWindowRect(hWnd, &rcOld);
            ::MapWindowPoints(nullptr, hWndSelf, reinterpret_cast<POINT*>(&rcOld), 2);
            UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
            if (rcOld.left == l && rcOld.top == t)
                nFlags |= SWP_NOMOVE;
            if (rcOld.right - rcOld.left == rr - l && rcOld.bottom - rcOld.top == b - t)
                nFlags |= SWP_NOSIZE;
            // A child already in place is left out of the batch, which spares it needless window
            // messages.
            if ((nFlags & (SWP_NOMOVE | SWP_NOSIZE)) == (SWP_NOMOVE | SWP_NOSIZE))
                continue;
            ++m_nDeferredCount;
            // DeferWindowPos may return a different handle, so each call must use the latest one.
            // A null handle means the batch has failed and must not be ended.
            if (hDWP != nullptr)
                hDWP = ::DeferWindowPos(hDWP, hWnd, nullptr, l, t, rr - l, b - t, nFlags);
        }
        if (hDWP != nullptr)
            ::EndDeferWindowPos(hDWP);
        for (HWND h : dead)
            m_mapAnchors.erase(h);
    }

    // Each flag bit lets one group of limits replace the values already in the structure; groups
    // without their bit keep what the base class put there. WindowProc itself sets just the
    // minimum size bit, 0x04.
    virtual bool ApplyTrackSizes(MINMAXINFO* pMMI)
    {
        if (pMMI == nullptr)
            return true;
        if (m_nLayoutFlags & 0x04)
            pMMI->ptMinTrackSize = m_ptMinTrackSize;
        if (m_nLayoutFlags & 0x02)
            pMMI->ptMaxTrackSize = m_ptMaxTrackSize;
        if (m_nLayoutFlags & 0x08) {
            pMMI->ptMaxPosition = m_ptMaxPos;
            pMMI->ptMaxSize = m_ptMaxSize;
        }
        return true;
    }

    int GetAnchorCount() const { return static_cast<int>(m_mapAnchors.size()); }
    // On false, rdi is left unchanged.
    bool GetAnchor(HWND hWnd, RDI_t& rdi) const
    {
        auto it = m_mapAnchors.find(hWnd);
        if (it == m_mapAnchors.end())
            return false;
        rdi = it->second;
        return true;
    }
    POINT GetMinTrackSize() const { return m_ptMinTrackSize; }
    BYTE GetLayoutFlags() const { return m_nLayoutFlags; }
    // How many children the layout passes moved or sized (for watching the deferred batch).
    int GetDeferredCount() const { return m_nDeferredCount; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The handle is kept in a local because the base call may destroy the window, and the
        // checks after it need the old value.
        HWND hWnd = this->m_hWnd;
        switch (message) {
        case WM_GETMINMAXINFO:
            // Until the first size is recorded there is no minimum to apply, so the message ends
            // here without reaching the base class.
            if ((m_nLayoutFlags & 0x01) == 0)
                return 0;
            TBase::WindowProc(message, wParam, lParam);
            ApplyTrackSizes(reinterpret_cast<MINMAXINFO*>(lParam));
            return 0;
        case WM_SIZE: {
            const LRESULT r = TBase::WindowProc(message, wParam, lParam);
            if (!::IsWindow(hWnd) || wParam == SIZE_MINIMIZED)
                return r;
            if ((m_nLayoutFlags & 0x01) == 0) {
                // The whole window is measured, frame included, because minimum tracking sizes are
                // in window and not client units. A window of 316 by 239 gets exactly that as its
                // minimum, even if its client area is only 300 by 200.
                RECT rcWnd;
                ::GetWindowRect(hWnd, &rcWnd);
                m_ptMinTrackSize.x = rcWnd.right - rcWnd.left;
                m_ptMinTrackSize.y = rcWnd.bottom - rcWnd.top;
                m_nLayoutFlags |= 0x01 | 0x04;
                ArrangeLayout(-1, -1);
            } else if (wParam != SIZE_MAXSHOW && wParam != SIZE_MAXHIDE) {
                // The message carries the new client size, so no measuring is needed. The two
                // excluded codes report that some other window was maximised or restored.
                ArrangeLayout(LOWORD(lParam), HIWORD(lParam));
            }
            return r;
        }
        case WM_WINDOWPOSCHANGED:
            if ((m_nLayoutFlags & 0x01) != 0 && ::IsWindowVisible(hWnd)) {
                bool bMdi = false;
                // The walk starts at this window and climbs through its parents until a class name
                // matches or the chain ends.
                for (HWND h = hWnd; h != nullptr && !bMdi; h = ::GetParent(h))
                    bMdi = ExtWndState::ClassNameContains(h, "mdiclient");
                if (bMdi) {
                    ArrangeLayout(-1, -1);
                    ::RedrawWindow(hWnd, nullptr, nullptr,
                                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW
                                       | RDW_ERASENOW | RDW_FRAME);
                }
            }
            // The default handling of this message is what sends WM_SIZE, so it must still reach
            // the base class.
            return TBase::WindowProc(message, wParam, lParam);
        case WM_DESTROY:
        case WM_NCDESTROY: {
            const LRESULT r = TBase::WindowProc(message, wParam, lParam);
            if (::IsWindow(hWnd) && this->m_hWnd == hWnd)
                m_mapAnchors.clear();
            return r;
        }
        default:
            break;
        }
        return TBase::WindowProc(message, wParam, lParam);
    }

    // Bits: 0x01 first size seen, 0x02 maximum tracking size, 0x04 minimum tracking size, 0x08
    // maximised position and size.
    BYTE m_nLayoutFlags;
    POINT m_ptMinTrackSize;
    POINT m_ptMaxTrackSize;
    POINT m_ptMaxPos;
    POINT m_ptMaxSize;
    // Keyed by child window; the handles are not owned, and entries of destroyed children stay
    // until the next layout pass.
    std::map<HWND, RDI_t> m_mapAnchors;
    int m_nDeferredCount;

private:
    void Construct()
    {
        m_nLayoutFlags = 0;
        m_ptMinTrackSize = POINT{0, 0};
        m_ptMaxTrackSize = POINT{0, 0};
        m_ptMaxPos = POINT{0, 0};
        m_ptMaxSize = POINT{0, 0};
        m_nDeferredCount = 0;
    }
};
