/*
 * Paints, measures, compares, copies and stores the bitmap of a grid cell without holding one
 * itself. These paths ask the virtual BitmapGet for it, and copying and loading write to it only
 * when IsBitmapOwner agrees. Painting gives up early on a hidden picture, may re-enter itself once
 * on an off-screen DC, and then branches on m_nImageMode. A derived class supplies the bitmap by
 * overriding the two virtuals; as they stand here, the cell has none and draws nothing.
 */
#include "CExtGridCellPictureBase.h"

#include "ExtBitmap.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManagerHolder.h"
#include "ExtStartup.h"

#include <olectl.h>

IMPLEMENT_SERIAL(CExtGridCellPictureBase, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

namespace
{
bool PictureBitmapPresent(const CExtBitmap* pBitmap) { return pBitmap != nullptr && !pBitmap->IsEmpty(); }

// Sets the stretch mode for scaled pictures and puts the old one back at the end.
class PictureStretchScope
{
public:
    explicit PictureStretchScope(HDC hDC) : m_hDC(hDC)
    {
        // HALFTONE averages source pixels when a picture shrinks, where COLORONCOLOR just drops
        // lines.
        m_nOld = ::SetStretchBltMode(hDC, g_PaintManagerHolder.IsWinVistaOrLater() ? HALFTONE : COLORONCOLOR);
    }
    ~PictureStretchScope()
    {
        // SetStretchBltMode answers 0 on failure, and then there is no old mode to restore.
        if (m_nOld != 0)
            ::SetStretchBltMode(m_hDC, m_nOld);
    }

private:
    HDC m_hDC;
    int m_nOld;
};
} // namespace

CExtGridCellPictureBase::CExtGridCellPictureBase(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider)
{
    ModifyStyle(0x80000000, 0);
}

CExtGridCellPictureBase::~CExtGridCellPictureBase() = default;

CExtGridCell* CExtGridCellPictureBase::Clone(IMalloc* pMalloc) const
{
    return PictureCloneKeepsMode(CloneCellT(*this, pMalloc));
}

CExtGridCellPictureBase* CExtGridCellPictureBase::PictureCloneKeepsMode(CExtGridCellPictureBase* pClone) const
{
    if (pClone != nullptr)
        pClone->m_nImageMode = m_nImageMode;
    return pClone;
}

bool CExtGridCellPictureBase::IsBitmapOwner() const { return false; }

CExtBitmap* CExtGridCellPictureBase::BitmapGet() const { return nullptr; }

// Stays false even without a bitmap, so a missing one has to be tested for separately, as
// PictureHidden does.
bool CExtGridCellPictureBase::IsEmpty() const { return false; }

bool CExtGridCellPictureBase::PictureHidden() const
{
    return IsValueSuppressed() || IsUndefined() || IsEmpty() || !PictureBitmapPresent(BitmapGet());
}

void CExtGridCellPictureBase::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellEx::Assign(other);
    // A cell showing a bitmap it does not own stops after the base part; going on would empty and
    // overwrite that bitmap for its owner too.
    if (!IsBitmapOwner())
        return;
    CExtBitmap* pOwn = BitmapGet();
    const auto* p = dynamic_cast<const CExtGridCellPictureBase*>(&other);
    // Set before the null check below, so an owner takes the mode even while it has no bitmap
    // object.
    m_nImageMode = p != nullptr ? p->m_nImageMode : 0;
    if (pOwn == nullptr)
        return;
    // Emptied first, so a source that is no picture cell or has no bitmap object leaves no old
    // picture behind.
    pOwn->Empty();
    const CExtBitmap* pOther = p != nullptr ? p->BitmapGet() : nullptr;
    if (pOther != nullptr && pOther != pOwn)
        *pOwn = *pOther;
}

int CExtGridCellPictureBase::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (const auto* p = dynamic_cast<const CExtGridCellPictureBase*>(&other))
    {
        const CExtBitmap* b1 = BitmapGet();
        const CExtBitmap* b2 = p->BitmapGet();
        const bool bHas1 = PictureBitmapPresent(b1), bHas2 = PictureBitmapPresent(b2);
        if (bHas1 && !bHas2)
            return 1;
        if (!bHas1 && bHas2)
            return -1;
        if (bHas1 && bHas2)
        {
            const SIZE s1 = b1->GetSize(), s2 = b2->GetSize();
            // Widened before multiplying, since the square of a side above 46340 overflows 32
            // bits. The diagonal is not the area: 10x50 gives 2600 and ranks above 30x40 with
            // 2500.
            const LONGLONG d1 = (LONGLONG)s1.cx * s1.cx + (LONGLONG)s1.cy * s1.cy;
            const LONGLONG d2 = (LONGLONG)s2.cx * s2.cx + (LONGLONG)s2.cy * s2.cy;
            if (d1 < d2)
                return -1;
            if (d1 > d2)
                return 1;
        }
    }
    // Reached when the other cell is no picture cell, when neither has a bitmap, or when the
    // diagonals tie, as for 30x40 and 40x30.
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

// The variant is cleared before the bitmap is looked at, so the early returns after that hand back
// an empty variant instead of the caller's old value.
void CExtGridCellPictureBase::VariantGet(VARIANT* pVariant) const
{
    if (pVariant == nullptr)
        return;
    ::VariantClear(pVariant);
    const CExtBitmap* pBitmap = BitmapGet();
    if (!PictureBitmapPresent(pBitmap))
        return;
    HBITMAP hBitmap = pBitmap->CreateBitmapHandle();
    if (hBitmap == nullptr)
        return;
    PICTDESC pd = {};
    pd.cbSizeofstruct = sizeof pd;
    pd.picType = PICTYPE_BITMAP;
    pd.bmp.hbitmap = hBitmap;
    IDispatch* pDispatch = nullptr;
    // TRUE makes the picture object the owner of the handle, which it deletes when released. Only
    // when no picture came back does the handle have to be deleted here.
    if (FAILED(::OleCreatePictureIndirect(&pd, IID_IPictureDisp, TRUE, (void**)&pDispatch)) || pDispatch == nullptr)
    {
        ::DeleteObject(hBitmap);
        return;
    }
    // The reference from the creation moves into the variant without an AddRef; the caller's
    // VariantClear releases it.
    pVariant->vt = VT_DISPATCH;
    pVariant->pdispVal = pDispatch;
}

// Scales both sides by one factor, so proportions hold: the smaller ratio fits, the larger fills.
// A 200x50 bitmap in a 100x50 rectangle has ratios 0.5 and 1. Fit gives 100x25 at the top left
// corner; fill gives 200x50 moved left by 50, so equal parts stick out on both sides.
CRect CExtGridCellPictureBase::PictureScaledRect(const RECT& rc, SIZE sz, bool bFill)
{
    const int nWidth = rc.right - rc.left, nHeight = rc.bottom - rc.top;
    // Guards the divisions below; an empty rectangle at the corner is the answer for a bitmap
    // without size.
    if (sz.cx <= 0 || sz.cy <= 0)
        return CRect(rc.left, rc.top, rc.left, rc.top);
    const double fx = (double)nWidth / sz.cx, fy = (double)nHeight / sz.cy;
    const double f = bFill ? (fx > fy ? fx : fy) : (fx < fy ? fx : fy);
    const int cx = (int)(sz.cx * f), cy = (int)(sz.cy * f);
    CRect rcDst(rc.left, rc.top, rc.left + cx, rc.top + cy);
    // Fill centres the overshoot; fit moves only by an overshoot that rounding made.
    const int dx = (bFill || cx > nWidth) ? -((cx - nWidth) / 2) : 0;
    const int dy = (bFill || cy > nHeight) ? -((cy - nHeight) / 2) : 0;
    rcDst.OffsetRect(dx, dy);
    return rcDst;
}

void CExtGridCellPictureBase::PaintText(const RECT& rcCellText, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                                        LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                        const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                                        DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    // Past this test BitmapGet is known to give a non-empty bitmap, which is why the code below
    // uses the pointer unchecked.
    if (!dc.RectVisible(&rcCellText) || PictureHidden())
        return;
    if ((dwHelperPaintFlags & 0x1C00) != 0)
    {
        // Printing and the other plain passes draw the same picture off-screen over the whole
        // cell, on the target's background colour, and copy it over in one go.
        CExtMemoryDC dcOffscreen(&dc, &rcCellExtra,
                                 CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_BACKGROUND);
        CDC& dcDraw = dcOffscreen.GetSafeHdc() != nullptr ? static_cast<CDC&>(dcOffscreen) : dc;
        // The three bits are masked out for the inner call; with them still set it would recurse
        // without end. If the off-screen DC could not be made, the same call draws straight on the
        // target.
        PaintText(rcCellText, wnd, dcDraw, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                  rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags & ~(DWORD)0x1C00);
        return;
    }
    CExtBitmap* pBitmap = BitmapGet();
    const SIZE sz = pBitmap->GetSize();
    const CRect rcSrc(0, 0, sz.cx, sz.cy);
    const CRect R(rcCellText);
    HDC hDC = dc.GetSafeHdc();
    switch (m_nImageMode)
    {
    case 0:
    {
        // Starts at the top left corner and is then moved by the alignment bits: 2 right and 3
        // centred in the low pair, 0x20 bottom and 0x30 centred in the other. With R from 10 to
        // 110 and a width of 40, centring moves D by (110 - 50) / 2 = 30, to 40 up to 80.
        CRect D(R.left, R.top, R.left + sz.cx, R.top + sz.cy);
        const DWORD dwStyle = GetStyle();
        if ((dwStyle & 3) == 2)
            D.OffsetRect(R.right - D.right, 0);
        else if ((dwStyle & 3) == 3)
            D.OffsetRect(((R.right - D.right) - R.left + D.left) / 2, 0);
        if ((dwStyle & 0x30) == 0x20)
            D.OffsetRect(0, R.bottom - D.bottom);
        else if ((dwStyle & 0x30) == 0x30)
            D.OffsetRect(0, ((R.bottom - D.bottom) - R.top + D.top) / 2);
        D.IntersectRect(&D, &R);
        if (D.IsRectEmpty() || !dc.RectVisible(&D))
            return;
        PictureStretchScope stretch(hDC);
        pBitmap->AlphaBlendArea(hDC, D, rcSrc, 0xFF);
        return;
    }
    case 1:
    case 2:
    {
        const CRect rcMargins(0, 0, 0, 0);
        CRect rcDst(R);
        // Stretching goes 2 pixels beyond the text rectangle on the left and right, but not above
        // or below.
        if (m_nImageMode == 2)
            rcDst.InflateRect(2, 0);
        pBitmap->AlphaBlendSkinnedWhole(hDC, rcDst, rcMargins,
                                        m_nImageMode == 1 ? CExtBitmap::__EDM_TILE : CExtBitmap::__EDM_STRETCH,
                                        true, true, 0xFF);
        return;
    }
    case 3:
    case 4:
    {
        const CRect rcDst = PictureScaledRect(R, sz, m_nImageMode == 4);
        // Drawn off-screen over what R shows already; only R goes back, so a filling picture
        // is cut there.
        CExtMemoryDC dcOffscreen(&dc, &R, CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_SURFACE);
        const HDC hDrawDC = dcOffscreen.GetSafeHdc() != nullptr ? dcOffscreen.GetSafeHdc() : hDC;
        // Declared after the off-screen DC, so it is destroyed first and restores the mode while
        // that DC still exists.
        PictureStretchScope stretch(hDrawDC);
        pBitmap->AlphaBlendArea(hDrawDC, rcDst, rcSrc, 0xFF);
        return;
    }
    // The setter and loading accept any number as the mode; one outside 0 to 4 draws nothing.
    default: return;
    }
}

CSize CExtGridCellPictureBase::MeasureTextSize(CExtGridBaseWnd&, CDC&, LONG, LONG, LONG, LONG, INT, INT, const RECT&,
                                               const RECT&, const RECT&, DWORD) const
{
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
        return CSize(0, 0);
    const CExtBitmap* pBitmap = BitmapGet();
    // Only the natural and tiled modes have a size of their own; the others adapt to the cell and
    // report 0x0.
    if ((m_nImageMode == 0 || m_nImageMode == 1) && PictureBitmapPresent(pBitmap))
        return pBitmap->GetSize();
    return CSize(0, 0);
}

CSize CExtGridCellPictureBase::MeasureCellSize(CExtGridBaseWnd*, CDC&, LONG, LONG, LONG, LONG, INT, INT, DWORD) const
{
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
        return CSize(0, 0);
    const CExtBitmap* pBitmap = BitmapGet();
    CSize sz = PictureBitmapPresent(pBitmap) ? CSize(pBitmap->GetSize()) : CSize(0, 0);
    // Unlike MeasureTextSize this ignores the mode. A 16x16 bitmap asks for 20x20, and a cell
    // without one still asks for 4x4.
    return CSize(sz.cx + 4, sz.cy + 4);
}

HWND CExtGridCellPictureBase::OnInplaceControlCreate(CWnd*, CExtGridBaseWnd&, LONG, LONG, LONG, LONG, INT, INT,
                                                     const RECT&, const RECT&, const RECT&)
{
    return nullptr;
}

void CExtGridCellPictureBase::Serialize(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    CExtBitmap* pBitmap = BitmapGet();
    if (ar.IsStoring())
    {
        const bool bWithBitmap = IsBitmapOwner() && PictureBitmapPresent(pBitmap);
        ar << m_nImageMode << (DWORD)(bWithBitmap ? 1 : 0);
        if (bWithBitmap)
            pBitmap->SerializeBitmap(ar);
        return;
    }
    // A referenced bitmap belongs to someone else: loading neither empties nor fills it.
    const bool bOwn = IsBitmapOwner() && pBitmap != nullptr;
    // Emptied before the flag is read, so an archive without a bitmap leaves the cell without one.
    if (bOwn)
        pBitmap->Empty();
    DWORD dwFlag = 0;
    ar >> m_nImageMode >> dwFlag;
    if ((dwFlag & 1) == 0)
        return;
    if (bOwn)
    {
        pBitmap->SerializeBitmap(ar);
        return;
    }
    // The archive holds a bitmap this cell may not take. It is still read, into a temporary,
    // because otherwise the next read would start in the middle of its data.
    CExtBitmap bmpDropped;
    bmpDropped.SerializeBitmap(ar);
}
