#include "CExtGridCellUpDownRectPart.h"

#include "ExtCmdIcon.h"
#include "ExtStartup.h"

#include <mutex>

IMPLEMENT_SERIAL(CExtGridCellUpDownRectPart, CExtGridCellUpDown, VERSIONABLE_SCHEMA | 1)

namespace
{
// The four side icons among the toolkit's bitmaps, left, top, right and bottom in this order:
// 16 by 16, a dotted square and an arrow pointing at the side; magenta shows through.
constexpr UINT kSideIconFirstID = 30594;

struct RectPartIcons
{
    CExtCmdIcon icons[4];
    RectPartIcons()
    {
        for (int nSide = 0; nSide < 4; ++nSide)
        {
            CExtBitmap& bmp = icons[nSide].m_bmpNormal;
            if (bmp.LoadFromResource(MAKEINTRESOURCEA(kSideIconFirstID + nSide), RT_BITMAP, nullptr, true))
                bmp.ReplaceColorRange(RGB(255, 0, 255), RGB(0, 0, 0), 0);
        }
    }
};

// Made on first use by whichever thread asks first, released when the process ends.
RectPartIcons& RectPartIconsGet()
{
    static RectPartIcons* s_pIcons = nullptr;
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        static RectPartIcons s_icons;
        s_pIcons = &s_icons;
    });
    return *s_pIcons;
}
} // namespace

CExtGridCellUpDownRectPart::CExtGridCellUpDownRectPart(CExtGridDataProvider* pDataProvider)
    : CExtGridCellUpDown(pDataProvider), m_nPart(0)
{
    ModifyStyle(0x2, 0);
    AssignInt32(0);
}

CExtGridCellUpDownRectPart::~CExtGridCellUpDownRectPart() = default;

CExtGridCell* CExtGridCellUpDownRectPart::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

CExtCmdIcon* CExtGridCellUpDownRectPart::IconGet() const
{
    if (m_nPart < 1 || m_nPart > 4)
        return nullptr;
    CExtCmdIcon& icon = RectPartIconsGet().icons[m_nPart - 1];
    return icon.IsEmpty() ? nullptr : &icon;
}

void CExtGridCellUpDownRectPart::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellUpDown::Assign(other);
    const auto* pOther = dynamic_cast<const CExtGridCellUpDownRectPart*>(&other);
    m_nPart = pOther != nullptr ? pOther->m_nPart : 0;
}

void CExtGridCellUpDownRectPart::Serialize(CArchive& ar)
{
    CExtGridCellUpDown::Serialize(ar);
    if (ar.IsStoring())
        ar << (BYTE)m_nPart;
    else
    {
        BYTE n = 0;
        ar >> n;
        m_nPart = n;
    }
}
