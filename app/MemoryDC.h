// A back buffer for a region of a paint: drawing goes into a memory bitmap that is copied
// to the target in one block when the object ends, so the region repaints without
// flicker. A printing target is drawn into directly.
#pragma once

#include <framework/framework.h>
#include <framework/gdi.h>

class CMemoryDC : public CDC
{
public:
    // rcTarget in the target's device coordinates; rcLogical the logical area drawn into
    // (the program passes the same rectangle, so logical (0, 0) lands at the target
    // rectangle's top-left corner). The logical area starts in the button-face colour.
    CMemoryDC(CDC* pDC, const CRect& rcTarget, const CRect& rcLogical);
    ~CMemoryDC() override;
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;

    CBitmap m_bitmap;
    HGDIOBJ m_hOldBitmap;
    CDC* m_pDC;
    CRect m_rect;
    BOOL m_bMemDC;
};
