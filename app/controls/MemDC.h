// CMemDC: a back buffer over a rectangle of a target device context. The caller draws
// in the target's coordinates; the destructor copies the rectangle to the target. A
// printing target is drawn into directly.
#pragma once

#include <framework/framework.h>
#include <framework/gdi.h>

class CMemDC : public CDC
{
public:
    CMemDC(CDC* pDC, const CRect& rect);
    // Over the target's clip box.
    explicit CMemDC(CDC* pDC);
    ~CMemDC() override;
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    CMemDC* operator->() { return this; }
    bool IsMemory() const { return m_bMemDC; }
    const CRect& GetRect() const { return m_rect; }

private:
    void Construct(CDC* pDC, const CRect& rect);

    CBitmap m_bitmap;
    HGDIOBJ m_hOldFont;
    HGDIOBJ m_hOldBitmap;
    CDC* m_pDC;
    CRect m_rect;
    BOOL m_bMemDC;
};
