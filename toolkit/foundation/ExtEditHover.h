// Hover tracking of themed edits: the frame of an edit looks different while the mouse is
// over it. CExtEditHoverT<TBase> carries the hover bit, the window procedure that tracks it
// with timer 1, and the frame painters; the themed edit classes derive from it.
#pragma once

#include <framework/framework.h>
#include <framework/gdi.h>
#include <framework/wnd.h>

#include "ExtMemoryDC.h"
#include "ExtPaintData.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtToolkitEntries.h"

// The enabled state that the frame painters show: the window's own; but a control whose
// parent is an ActiveX control shown in a designer (ambient user mode off) is enabled.
bool ExtIsWindowEffectivelyEnabled(HWND hWnd);

#define EXT_EDIT_HOVER_TIMER_ID 1

template <class TBase>
class CExtEditHoverT : public TBase
{
public:
    CExtEditHoverT() = default;

    bool IsHovered() const { return (m_nHoverFlags & 0x01) != 0; }

    virtual bool OnQueryWindowEnabledState() const
    {
        return ExtIsWindowEffectivelyEnabled(this->m_hWnd);
    }

    // Paints the frame into the window DC (non-client area).
    virtual void PaintNcFrame(CDC& dc)
    {
        RECT rc;
        ::GetWindowRect(this->m_hWnd, &rc);
        ::OffsetRect(&rc, -rc.left, -rc.top);
        PaintControlFrameAt(rc, dc.GetSafeHdc());
    }

    virtual void RedrawNcFrame()
    {
        if (this->m_hWnd != nullptr && ::IsWindow(this->m_hWnd))
            ::RedrawWindow(this->m_hWnd, nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW
                               | RDW_ERASENOW | RDW_FRAME);
    }

    virtual void PaintControlFrameAt(const RECT& rc, HDC hDC)
    {
        HWND hWnd = this->m_hWnd;
        if (hWnd == nullptr)
            return;
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
        if (pPM == nullptr)
            return;
        const bool bOwnDC = hDC == nullptr;
        if (bOwnDC)
            hDC = ::GetWindowDC(hWnd);
        if (hDC == nullptr)
            return;
        // While a popup menu is open the menu holds the keyboard: the edit shows no focus.
        EXT_TOOLKIT_ENTRIES& entries = ExtToolkitEntries();
        const bool bMenuOpen =
            entries.m_pfnIsPopupMenuActive != nullptr && entries.m_pfnIsPopupMenuActive();
        const bool bFocused = ::GetFocus() == hWnd && !bMenuOpen;
        const bool bReadOnly = (::GetWindowLongA(hWnd, GWL_STYLE) & ES_READONLY) != 0;
        PAINTCONTROLFRAMEDATA data(this, rc, IsHovered(), false, OnQueryWindowEnabledState(),
                                   bFocused, bReadOnly);
        pPM->PaintControlFrame(*CDC::FromHandle(hDC), data);
        if (bOwnDC)
            ::ReleaseDC(hWnd, hDC);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        HWND hWnd = this->m_hWnd;
        switch (message) {
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            const LRESULT r = TBase::WindowProc(message, wParam, lParam);
            RedrawNcFrame();
            return r;
        }
        case WM_SETCURSOR:
            if (HIWORD(lParam) == WM_MOUSEMOVE) {
                const DWORD dwPos = ::GetMessagePos();
                const POINT pt = {static_cast<short>(LOWORD(dwPos)), static_cast<short>(HIWORD(dwPos))};
                RECT rc;
                ::GetWindowRect(hWnd, &rc);
                if (::PtInRect(&rc, pt)) {
                    ::SetTimer(hWnd, EXT_EDIT_HOVER_TIMER_ID, 100, nullptr);
                    ::SendMessageA(hWnd, WM_TIMER, EXT_EDIT_HOVER_TIMER_ID, 0);
                }
            }
            break;
        case WM_NCPAINT: {
            HDC hDC = ::GetWindowDC(hWnd);
            if (hDC != nullptr) {
                PaintNcFrame(*CDC::FromHandle(hDC));
                ::ReleaseDC(hWnd, hDC);
            }
            return 0;
        }
        case WM_TIMER:
            if (wParam == EXT_EDIT_HOVER_TIMER_ID) {
                POINT pt;
                if (::IsWindowVisible(hWnd) && ::GetCursorPos(&pt)) {
                    const BYTE nOld = m_nHoverFlags;
                    RECT rc;
                    ::GetWindowRect(hWnd, &rc);
                    if (::PtInRect(&rc, pt)) {
                        if (::WindowFromPoint(pt) == hWnd)
                            m_nHoverFlags |= 0x01;
                    } else {
                        ::KillTimer(hWnd, EXT_EDIT_HOVER_TIMER_ID);
                        m_nHoverFlags &= ~0x01;
                    }
                    if (nOld != m_nHoverFlags)
                        RedrawNcFrame();
                }
                return 0;
            }
            break;
        case WM_PRINT:
        case WM_PRINTCLIENT: {
            const LPARAM nFlags = (lParam & ~(PRF_CHECKVISIBLE | PRF_NONCLIENT)) | PRF_CLIENT | PRF_ERASEBKGND;
            TBase::WindowProc(message, wParam, nFlags);
            HDC hDC = reinterpret_cast<HDC>(wParam);
            if (hDC == nullptr)
                return 1;
            if (lParam & PRF_NONCLIENT)
                PaintNcFrame(*CDC::FromHandle(hDC));
            if (lParam & PRF_CHILDREN) {
                // The children are collected off-screen over what is already printed and
                // copied back in one piece.
                RECT rcWnd;
                ::GetWindowRect(hWnd, &rcWnd);
                ::OffsetRect(&rcWnd, -rcWnd.left, -rcWnd.top);
                CExtMemoryDC dc(CDC::FromHandle(hDC), &rcWnd,
                                CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_SURFACE);
                PrintChildWindowsTo(hWnd, message, dc.GetSafeHdc(), static_cast<DWORD>(lParam),
                                    true);
            }
            return 1;
        }
        default:
            break;
        }
        return TBase::WindowProc(message, wParam, lParam);
    }

    BYTE m_nHoverFlags = 0;
};
