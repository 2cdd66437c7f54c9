#include "CExtGridCellUpDownRectPart.h"

#include "ExtCmdIcon.h"
#include "ExtStartup.h"

#include <mutex>

IMPLEMENT_SERIAL(CExtGridCellUpDownRectPart, CExtGridCellUpDown, VERSIONABLE_SCHEMA | 1)

namespace
{
// The four side icons: 16 by 16, a dotted square and an arrow pointing at the side; magenta is
// transparent.
struct RectPartIcons
{
    CExtCmdIcon icons[4];
    RectPartIcons()
    {
        for (int nSide = 0; nSide < 4; ++nSide)
            Make(nSide, icons[nSide]);
    }
    static void Make(int nSide, CExtCmdIcon& icon)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
        bmi.bmiHeader.biWidth = 16;
        bmi.bmiHeader.biHeight = -16;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 24;
        void* pBits = nullptr;
        HBITMAP hBmp = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        if (hBmp == nullptr)
            return;
        HDC hDC = ::CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hDC, hBmp);
        const RECT rcAll = {0, 0, 16, 16};
        HBRUSH hMagenta = ::CreateSolidBrush(RGB(255, 0, 255));
        ::FillRect(hDC, &rcAll, hMagenta);
        ::DeleteObject(hMagenta);
        // The dotted square.
        for (int i = 2; i <= 13; i += 2)
        {
            ::SetPixel(hDC, i, 2, RGB(0, 0, 0));
            ::SetPixel(hDC, i, 13, RGB(0, 0, 0));
            ::SetPixel(hDC, 2, i, RGB(0, 0, 0));
            ::SetPixel(hDC, 13, i, RGB(0, 0, 0));
        }
        // The edited side drawn solid, an arrow from the middle pointing at it.
        HPEN hPen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 160));
        HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
        const POINT side[4][2] = {{{2, 2}, {2, 14}}, {{2, 2}, {14, 2}}, {{13, 2}, {13, 14}}, {{2, 13}, {14, 13}}};
        ::MoveToEx(hDC, side[nSide][0].x, side[nSide][0].y, nullptr);
        ::LineTo(hDC, side[nSide][1].x, side[nSide][1].y);
        const POINT from[4] = {{10, 8}, {8, 10}, {5, 8}, {8, 5}};
        const POINT to[4] = {{4, 8}, {8, 4}, {11, 8}, {8, 11}};
        ::MoveToEx(hDC, from[nSide].x, from[nSide].y, nullptr);
        ::LineTo(hDC, to[nSide].x, to[nSide].y);
        const int dx = to[nSide].x > from[nSide].x ? -1 : (to[nSide].x < from[nSide].x ? 1 : 0);
        const int dy = to[nSide].y > from[nSide].y ? -1 : (to[nSide].y < from[nSide].y ? 1 : 0);
        for (int k = 1; k <= 2; ++k)
        {
            ::SetPixel(hDC, to[nSide].x + dx * k + dy * k, to[nSide].y + dy * k + dx * k, RGB(0, 0, 160));
            ::SetPixel(hDC, to[nSide].x + dx * k - dy * k, to[nSide].y + dy * k - dx * k, RGB(0, 0, 160));
        }
        ::SelectObject(hDC, hOldPen);
        ::DeleteObject(hPen);
        ::SelectObject(hDC, hOld);
        ::DeleteDC(hDC);
        icon.AssignFromHBITMAP(hBmp, RGB(255, 0, 255));
        ::DeleteObject(hBmp);
    }
};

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
