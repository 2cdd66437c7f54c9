/*
 * Sets up one of two states in the constructor, and the destructor has to undo the matching one;
 * m_bMemDC tells them apart. With a memory context of its own the object selects a bitmap, scales
 * logical units to it and copies it back at the end. Otherwise it borrows the target's handles.
 */
#include "MemoryDC.h"

CMemoryDC::CMemoryDC(CDC* pDC, const CRect& rcTarget, const CRect& rcLogical)
    : m_hOldBitmap(nullptr), m_pDC(pDC), m_rect(rcTarget), m_bMemDC(FALSE)
{
    if (!pDC)
        return;
    if (pDC->IsPrinting())
    {
        m_bPrinting = pDC->m_bPrinting;
        m_hDC = pDC->m_hDC;
        m_hAttribDC = pDC->m_hAttribDC;
        return;
    }
    HDC hTarget = pDC->GetSafeHdc();
    HDC hMem = ::CreateCompatibleDC(hTarget);
    if (!hMem)
    {
        // Without a memory context the drawing goes straight to the target.
        m_hDC = pDC->m_hDC;
        m_hAttribDC = pDC->m_hAttribDC;
        m_pDC = nullptr;
        return;
    }
    Attach(hMem);
    m_bMemDC = TRUE;
    // An empty rectangle still gets a bitmap of one pixel, and the extents below stay above zero.
    const int width = m_rect.Width() > 0 ? m_rect.Width() : 1;
    const int height = m_rect.Height() > 0 ? m_rect.Height() : 1;
    m_bitmap.Attach(::CreateCompatibleBitmap(hTarget, width, height));
    m_hOldBitmap = ::SelectObject(hMem, m_bitmap.GetSafeHandle());
    const int logicalWidth = rcLogical.Width() > 0 ? rcLogical.Width() : 1;
    const int logicalHeight = rcLogical.Height() > 0 ? rcLogical.Height() : 1;
    ::SetMapMode(hMem, MM_ISOTROPIC);
    ::SetWindowExtEx(hMem, logicalWidth, logicalHeight, nullptr);
    ::SetWindowOrgEx(hMem, 0, logicalHeight, nullptr);
    ::SetViewportExtEx(hMem, width, height, nullptr);
    ::SetViewportOrgEx(hMem, 0, height, nullptr);
    RECT area{0, 0, logicalWidth, logicalHeight};
    ::FillRect(hMem, &area, ::GetSysColorBrush(COLOR_BTNFACE));
}

CMemoryDC::~CMemoryDC()
{
    if (m_bMemDC)
    {
        // Logical and device units coincide for the copy.
        ::SetWindowExtEx(m_hDC, m_rect.Width(), m_rect.Height(), nullptr);
        ::SetWindowOrgEx(m_hDC, 0, m_rect.Height(), nullptr);
        // The copy comes before the old bitmap is selected back, while the context still holds the
        // drawing.
        if (m_pDC)
            ::BitBlt(m_pDC->GetSafeHdc(), m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, 0, 0,
                     SRCCOPY);
        ::SelectObject(m_hDC, m_hOldBitmap);
        ::DeleteDC(Detach());
    }
    else
    {
        // Borrowed handles belong to the target and are cleared, not deleted.
        m_hDC = nullptr;
        m_hAttribDC = nullptr;
    }
}
