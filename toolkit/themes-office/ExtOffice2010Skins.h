// The skin bitmaps of the Office 2010 family: id, size, bit depth and what they are, as
// the skin loader cuts its cells from them. The artwork generator draws them from
// resources/art/office2010_skins.py with exactly these sizes and depths.
#pragma once

#include <framework/framework.h>

struct EXT_OFFICE2010_SKIN_ENTRY
{
    UINT m_nId;
    int m_cx, m_cy;
    int m_nBitsPerPixel;
    const char* m_strName;
};

extern const EXT_OFFICE2010_SKIN_ENTRY g_arrExtOffice2010Skins[];
extern const int g_nExtOffice2010Skins;

// The manifest entry of an id, or null when the family does not know it.
const EXT_OFFICE2010_SKIN_ENTRY* ExtOffice2010SkinEntry(UINT nId);
