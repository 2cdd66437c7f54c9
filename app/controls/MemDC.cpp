/*
 * Collects drawing off screen and delivers it in one copy. Both constructors go through Construct,
 * which selects a bitmap of the rectangle's size into a memory context; the destructor copies it
 * out, so the target must outlive the object. When printing, or when no memory context can be
 * made, the object borrows the target's handles and drawing goes straight there.
 */
#include "MemDC.h"

CMemDC::CMemDC(CDC* pDC, const CRect& rect) { Construct(pDC, rect); }

CMemDC::CMemDC(CDC* pDC)
{
    CRect rect;
    if (pDC)
        ::GetClipBox(pDC->GetSafeHdc(), &rect);
    Construct(pDC, rect);
}

void CMemDC::Construct(CDC* pDC, const CRect& rect)
{
    m_hOldFont = nullptr;
    m_hOldBitmap = nullptr;
    m_pDC = pDC;
    m_rect = rect;
    m_bMemDC = pDC && !pDC->IsPrinting();
    if (!pDC)
        return;
    if (!m_bMemDC) {
        // Printing: draw straight into the target with its handles.
        m_bPrinting = pDC->m_bPrinting;
        m_hDC = pDC->m_hDC;
        m_hAttribDC = pDC->m_hAttribDC;
        return;
    }
    HDC hTarget = pDC->GetSafeHdc();
    HDC hMem = ::CreateCompatibleDC(hTarget);
    if (!hMem) {
        m_bMemDC = FALSE;
        m_hDC = pDC->m_hDC;
        m_hAttribDC = pDC->m_hAttribDC;
        m_pDC = nullptr;
        return;
    }
    Attach(hMem);
    // Made from the target, since a new memory context holds only a 1 x 1 monochrome bitmap.
    m_bitmap.Attach(::CreateCompatibleBitmap(hTarget, m_rect.Width() > 0 ? m_rect.Width() : 1,
                                             m_rect.Height() > 0 ? m_rect.Height() : 1));
    m_hOldBitmap = ::SelectObject(hMem, m_bitmap.GetSafeHandle());
    ::SetWindowOrgEx(hMem, m_rect.left, m_rect.top, nullptr);
    // The origin set above maps the rectangle's corner to pixel (0, 0): with left = 30, drawing at
    // x = 30 lands in bitmap column 0.
    m_hOldFont = ::SelectObject(hMem, ::GetCurrentObject(hTarget, OBJ_FONT));
}

CMemDC::~CMemDC()
{
    if (m_bMemDC) {
        if (m_pDC && m_hDC) {
            ::BitBlt(m_pDC->GetSafeHdc(), m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(),
                     m_hDC, m_rect.left, m_rect.top, SRCCOPY);
            if (m_hOldFont)
                ::SelectObject(m_hDC, m_hOldFont);
            if (m_hOldBitmap)
                ::SelectObject(m_hDC, m_hOldBitmap);
        }
        // A bitmap that is still selected into a context cannot be deleted, hence the old one goes
        // back first.
        m_bitmap.DeleteObject();
        if (m_hDC)
            DeleteDC();
    } else {
        // Borrowed handles: let go without deleting them.
        m_hDC = nullptr;
        m_hAttribDC = nullptr;
    }
}
