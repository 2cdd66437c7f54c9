// Drawing help shared by the cells that draw list entries and samples: an off-screen buffer over
// a rectangle of a target DC that is copied to the target in one go when it ends, and solid fills.
#pragma once

#include <framework/framework.h>

#include "CExtGridCell.h"

inline void GridCellFillSolid(HDC hdc, const RECT& rc, COLORREF clr)
{
    HBRUSH hbr = ::CreateSolidBrush(clr);
    ::FillRect(hdc, &rc, hbr);
    ::DeleteObject(hbr);
}

// The dotted focus rectangle of a selected list entry: drawn with white text on black.
inline void GridCellFocusFrameDraw(HDC hdc, const RECT& rc)
{
    ::SetTextColor(hdc, RGB(255, 255, 255));
    ::SetBkColor(hdc, RGB(0, 0, 0));
    ::DrawFocusRect(hdc, &rc);
}

// The buffer takes the target's coordinates: drawing at the rectangle's place lands in it.
class CExtGridCellOffscreen
{
public:
    CExtGridCellOffscreen(HDC hdcTarget, const RECT& rc) : m_hdcTarget(hdcTarget), m_rc(rc)
    {
        const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
        if (hdcTarget == nullptr || cx <= 0 || cy <= 0)
            return;
        m_hdc = ::CreateCompatibleDC(hdcTarget);
        m_hbm = ::CreateCompatibleBitmap(hdcTarget, cx, cy);
        if (m_hdc == nullptr || m_hbm == nullptr)
        {
            Release();
            return;
        }
        m_hOldBitmap = ::SelectObject(m_hdc, m_hbm);
        ::SetViewportOrgEx(m_hdc, -rc.left, -rc.top, nullptr);
    }
    ~CExtGridCellOffscreen()
    {
        if (m_hdc != nullptr && m_hbm != nullptr)
        {
            ::SetViewportOrgEx(m_hdc, 0, 0, nullptr);
            ::BitBlt(m_hdcTarget, m_rc.left, m_rc.top, m_rc.right - m_rc.left, m_rc.bottom - m_rc.top, m_hdc, 0, 0,
                     SRCCOPY);
            ::SelectObject(m_hdc, m_hOldBitmap);
        }
        Release();
    }
    CExtGridCellOffscreen(const CExtGridCellOffscreen&) = delete;
    CExtGridCellOffscreen& operator=(const CExtGridCellOffscreen&) = delete;

    HDC GetDC() const { return m_hdc; }
    bool IsValid() const { return m_hdc != nullptr; }

private:
    void Release()
    {
        if (m_hbm != nullptr)
            ::DeleteObject(m_hbm);
        if (m_hdc != nullptr)
            ::DeleteDC(m_hdc);
        m_hbm = nullptr;
        m_hdc = nullptr;
    }

    HDC m_hdcTarget;
    RECT m_rc;
    HDC m_hdc = nullptr;
    HBITMAP m_hbm = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
};
