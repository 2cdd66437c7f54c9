// Cell-layer templates: each takes its base cell as the template argument, adds one group of
// fields and overrides that group's operations (declared with empty defaults by CExtGridCell),
// and extends Assign, Clone, CompareEx and Serialize.
//   CExtGCCT  tip text           CExtGCC  ten background and ten text colours
//   CExtGCF   font attributes    CExtGCJ  merged span (columns, rows)
//   CExtGCE   extents and extra spaces (header cells, the tree grid's row node)
//   CExtGCP   the sizing weight (a double's bits)
// Value cells stand on CExtGCJ<CExtGCF<CExtGCC<CExtGCCT<CExtGridCell>>>> (CExtGridCellEx),
// header cells on CExtGCJ<CExtGCF<CExtGCC<CExtGCP<CExtGCE<CExtGridCellStringDM>>>>>.
#pragma once

#include <framework/framework.h>

#include "CExtGridCell.h"

#include <mbstring.h>

// Font attribute markers in the stored form: 1 unset, 0 set (a value follows).
BYTE ExtGridCellReadMarker(CArchive& ar);

// Builds cells by stacking optional groups of data: each template derives from its argument, keeps
// its own fields and calls the same method of TBase for the layers below. Assign and Serialize run
// TBase first, so the archive holds the innermost data first, and both the order of nesting and
// the order of fields are part of the stored form. The source of an Assign is a plain CExtGridCell
// asked through its virtual methods, so it need not be built from the same layers. Colours and
// font attributes take part in CompareEx, while tip text, merged span, extents and sizing weight
// do not.
template <class TBase>
class CExtGCCT : public TBase
{
public:
    explicit CExtGCCT(CExtGridDataProvider* pDataProvider = nullptr) : TBase(pDataProvider) {}

    LPCSTR TipTextGet() const override { return m_strTipText; }
    void TipTextSet(LPCSTR lpszTipText) override { m_strTipText = (lpszTipText != nullptr) ? lpszTipText : ""; }

    // The tip is fetched through the virtual getter, so the source may be a cell without this
    // layer; a null answer becomes an empty tip in TipTextSet.
    void Assign(const CExtGridCell& other) override
    {
        TBase::Assign(other);
        TipTextSet(other.TipTextGet());
    }
    // The tip is left out on purpose of the ordering: two cells that differ only in tip text
    // compare equal.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override
    {
        return TBase::CompareEx(other, dwStyleMask, dwStyleExMask);
    }
    void Serialize(CArchive& ar) override
    {
        TBase::Serialize(ar);
        if (ar.IsStoring())
            ar << m_strTipText;
        else
        {
            CString str;
            ar >> str;
            // The tip is a C text: it ends at a stored zero, as every copy of it would.
            TipTextSet(static_cast<LPCSTR>(str));
        }
    }
    // The argument has the static type of this layer, so CloneLayerT is instantiated for the layer
    // itself. Each layer repeats this override for that reason; an inherited one would pass the
    // type of the layer below.
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override
    {
        return CExtGridCell::CloneLayerT(*this, pMalloc);
    }

protected:
    CString m_strTipText;
};

// Holds ten background and ten text colours, indexed 0 to 9. The value -1 cast to COLORREF stands
// both for a slot never given a colour and for a rejected index, so a caller cannot tell these two
// apart from the result.
template <class TBase>
class CExtGCC : public TBase
{
public:
    explicit CExtGCC(CExtGridDataProvider* pDataProvider = nullptr) : TBase(pDataProvider)
    {
        // The slots need a defined value before anything sets them, because ColorSet reads the old
        // colour to return it.
        for (INT i = 0; i < 10; ++i)
            m_arrBkColors[i] = m_arrTextColors[i] = (COLORREF)-1;
        // The qualified name binds the call at compile time to the version seen by this layer, so
        // no virtual dispatch is involved during construction.
        CExtGCC::ResetColors(true, true);
    }

    COLORREF TextColorSet(INT nIndex, COLORREF clr) override { return ColorSet(m_arrTextColors, nIndex, clr); }
    COLORREF TextColorGet(INT nIndex) const override
    {
        // The cast to UINT lets one comparison reject both ends: -1 becomes 4294967295, which is
        // above 9 just as 10 is.
        return ((UINT)nIndex > 9) ? (COLORREF)-1 : m_arrTextColors[nIndex];
    }
    COLORREF BkColorSet(INT nIndex, COLORREF clr) override { return ColorSet(m_arrBkColors, nIndex, clr); }
    COLORREF BkColorGet(INT nIndex) const override
    {
        return ((UINT)nIndex > 9) ? (COLORREF)-1 : m_arrBkColors[nIndex];
    }

    void Assign(const CExtGridCell& other) override
    {
        TBase::Assign(other);
        this->AssignColors(other, true, true);
    }
    // Colours only break ties: the layers below decide first, and their nonzero result is returned
    // unchanged.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override
    {
        const int n = TBase::CompareEx(other, dwStyleMask, dwStyleExMask);
        if (n != 0)
            return n;
        return this->CompareColors(other, true, true);
    }
    void Serialize(CArchive& ar) override
    {
        TBase::Serialize(ar);
        this->SerializeColors(ar, true, true);
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override
    {
        return CExtGridCell::CloneLayerT(*this, pMalloc);
    }

protected:
    // Shared by both colour setters. It returns the colour that was replaced, so a caller can
    // restore it later; an index outside 0 to 9 changes nothing and returns -1.
    static COLORREF ColorSet(COLORREF* pColors, INT nIndex, COLORREF clr)
    {
        if ((UINT)nIndex > 9)
            return (COLORREF)-1;
        const COLORREF clrOld = pColors[nIndex];
        pColors[nIndex] = clr;
        return clrOld;
    }

    COLORREF m_arrBkColors[10];
    COLORREF m_arrTextColors[10];
};

// Keeps font attributes that may each be set or unset. Height, width and weight need a separate
// flag because any LONG, negative heights included, can be a real value. The five SHORT slots need
// none, since their real values are 0 to 255 and a negative number can mean unset.
template <class TBase>
class CExtGCF : public TBase
{
public:
    explicit CExtGCF(CExtGridDataProvider* pDataProvider = nullptr) : TBase(pDataProvider) { FontResetAll(); }

    void FontHeightSet(LONG nValue) override { LongSet(0, nValue); }
    bool FontHeightGet(LONG& nValue) const override { return LongGet(0, nValue); }
    void FontHeightReset() override { LongReset(0); }
    void FontWidthSet(LONG nValue) override { LongSet(1, nValue); }
    bool FontWidthGet(LONG& nValue) const override { return LongGet(1, nValue); }
    void FontWidthReset() override { LongReset(1); }
    void FontWeightSet(LONG nValue) override { LongSet(2, nValue); }
    bool FontWeightGet(LONG& nValue) const override { return LongGet(2, nValue); }
    void FontWeightReset() override { LongReset(2); }
    void FontItalicSet(bool bValue) override { m_arrShorts[0] = bValue ? 1 : 0; }
    bool FontItalicGet(bool& bValue) const override { return BoolGet(0, bValue); }
    void FontItalicReset() override { m_arrShorts[0] = -1; }
    void FontUnderlineSet(bool bValue) override { m_arrShorts[1] = bValue ? 1 : 0; }
    bool FontUnderlineGet(bool& bValue) const override { return BoolGet(1, bValue); }
    void FontUnderlineReset() override { m_arrShorts[1] = -1; }
    void FontStrikeOutSet(bool bValue) override { m_arrShorts[2] = bValue ? 1 : 0; }
    bool FontStrikeOutGet(bool& bValue) const override { return BoolGet(2, bValue); }
    void FontStrikeOutReset() override { m_arrShorts[2] = -1; }
    // The byte is widened to SHORT without sign, so 255 is stored as 255 and cannot be mistaken
    // for the unset mark -1.
    void FontCharSetSet(BYTE nValue) override { m_arrShorts[3] = (SHORT)nValue; }
    bool FontCharSetGet(BYTE& nValue) const override { return ByteGet(3, nValue); }
    void FontCharSetReset() override { m_arrShorts[3] = -1; }
    void FontQualitySet(BYTE nValue) override { m_arrShorts[4] = (SHORT)nValue; }
    bool FontQualityGet(BYTE& nValue) const override { return ByteGet(4, nValue); }
    void FontQualityReset() override { m_arrShorts[4] = -1; }
    void FontFaceNameSet(LPCSTR lpszFaceName) override
    {
        m_strFaceName = (lpszFaceName != nullptr) ? lpszFaceName : "";
        // The flag is set even for an empty or null name, so a name set to empty text stays
        // different from a name that was reset.
        m_bFaceNameSet = true;
    }
    bool FontFaceNameGet(CString& strFaceName) const override
    {
        if (!m_bFaceNameSet)
            return false;
        strFaceName = m_strFaceName;
        return true;
    }
    void FontFaceNameReset() override
    {
        m_strFaceName.Empty();
        m_bFaceNameSet = false;
    }

    // The cell's font: the base font with every set attribute written over it (the character
    // set is the layer's or DEFAULT_CHARSET, never the base font's); the caller deletes it.
    HFONT QueryFont(CWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                    INT nRowType, DWORD dwAreaFlags, bool& bMustDelete, DWORD dwHelperPaintFlags = 0) const override
    {
        HFONT hFont = TBase::QueryFont(wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                       dwAreaFlags, bMustDelete, dwHelperPaintFlags);
        // With nothing set, the base font goes back as it is, and bMustDelete keeps what the base
        // call put there.
        if (!FontAnySet())
            return hFont;
        // The structure starts zeroed, so if no source font is found the attributes that are not
        // set stay 0, which leaves their choice to the font mapper.
        LOGFONTA lf;
        ::memset(&lf, 0, sizeof lf);
        // The window's font serves only as a pattern when the base gives no font. It is kept apart
        // from hFont because it belongs to the window and must not be deleted here.
        HFONT hSource = hFont;
        if (hSource == nullptr && wnd.GetSafeHwnd() != nullptr)
            hSource = (HFONT)::SendMessageA(wnd.GetSafeHwnd(), WM_GETFONT, 0, 0);
        if (hSource != nullptr)
            ::GetObjectA(hSource, sizeof lf, &lf);
        // The base font is released only after GetObjectA has copied its description, and only if
        // the base call handed over its ownership. From here on, lf alone carries the base
        // attributes.
        if (hFont != nullptr && bMustDelete)
            ::DeleteObject(hFont);
        if (m_arrLongSet[0])
            lf.lfHeight = m_arrLongs[0];
        if (m_arrLongSet[1])
            lf.lfWidth = m_arrLongs[1];
        if (m_arrLongSet[2])
            lf.lfWeight = m_arrLongs[2];
        if (m_arrShorts[0] >= 0)
            lf.lfItalic = m_arrShorts[0] != 0 ? 1 : 0;
        if (m_arrShorts[1] >= 0)
            lf.lfUnderline = m_arrShorts[1] != 0 ? 1 : 0;
        if (m_arrShorts[2] >= 0)
            lf.lfStrikeOut = m_arrShorts[2] != 0 ? 1 : 0;
        lf.lfCharSet = m_arrShorts[3] >= 0 ? (BYTE)m_arrShorts[3] : (BYTE)DEFAULT_CHARSET;
        if (m_arrShorts[4] >= 0)
            lf.lfQuality = (BYTE)m_arrShorts[4];
        // At most LF_FACESIZE - 1 characters are copied, that is 31, and the name is always
        // terminated; a longer name is cut.
        if (m_bFaceNameSet)
            ::lstrcpynA(lf.lfFaceName, m_strFaceName, LF_FACESIZE);
        // The result is a new font whatever the base returned, so ownership passes to the caller
        // even where the base font was a shared one.
        bMustDelete = true;
        return ::CreateFontIndirectA(&lf);
    }

    void Assign(const CExtGridCell& other) override
    {
        TBase::Assign(other);
        // The reset comes before the copying because the calls below only set what the source has
        // set. Without it, an attribute the source leaves unset would keep this cell's earlier
        // value.
        FontResetAll();
        LONG n = 0;
        bool b = false;
        BYTE nByte = 0;
        CString str;
        if (other.FontHeightGet(n))
            FontHeightSet(n);
        if (other.FontWidthGet(n))
            FontWidthSet(n);
        if (other.FontWeightGet(n))
            FontWeightSet(n);
        if (other.FontItalicGet(b))
            FontItalicSet(b);
        if (other.FontUnderlineGet(b))
            FontUnderlineSet(b);
        if (other.FontStrikeOutGet(b))
            FontStrikeOutSet(b);
        if (other.FontCharSetGet(nByte))
            FontCharSetSet(nByte);
        if (other.FontQualityGet(nByte))
            FontQualitySet(nByte);
        if (other.FontFaceNameGet(str))
            FontFaceNameSet(str);
    }

    // The font first, attribute by attribute, then the layers below (value, colours).
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override
    {
        // An unset number is ordered as 0, not as the -1 filler kept in the slot. With the own
        // height unset and the other at -12, 0 is compared with -12 and the result is 1; an unset
        // height and a height set to 0 compare equal.
        LONG a = 0, b = 0;
        const bool bA = FontHeightGet(a), bB = other.FontHeightGet(b);
        int n = OrderLong(bA ? a : 0, bB ? b : 0);
        if (n == 0)
        {
            a = b = 0;
            const bool bA2 = FontWidthGet(a), bB2 = other.FontWidthGet(b);
            n = OrderLong(bA2 ? a : 0, bB2 ? b : 0);
        }
        if (n == 0)
        {
            a = b = 0;
            const bool bA3 = FontWeightGet(a), bB3 = other.FontWeightGet(b);
            n = OrderLong(bA3 ? a : 0, bB3 ? b : 0);
        }
        if (n == 0)
            n = OrderBool(&CExtGridCell::FontItalicGet, other);
        if (n == 0)
            n = OrderBool(&CExtGridCell::FontUnderlineGet, other);
        if (n == 0)
            n = OrderBool(&CExtGridCell::FontStrikeOutGet, other);
        if (n == 0)
            n = OrderByte(&CExtGridCell::FontCharSetGet, other);
        if (n == 0)
            n = OrderByte(&CExtGridCell::FontQualityGet, other);
        if (n == 0)
        {
            // A getter that returns false leaves its string empty, so an unset name and an empty
            // one compare equal.
            CString strA, strB;
            FontFaceNameGet(strA);
            other.FontFaceNameGet(strB);
            // The comparison is case-sensitive and goes by multibyte characters rather than single
            // bytes. Its result is reduced to -1, 0 or 1, like the other steps.
            const int c = ::_mbscmp((const unsigned char*)(LPCSTR)strA, (const unsigned char*)(LPCSTR)strB);
            n = c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        if (n != 0)
            return n;
        return TBase::CompareEx(other, dwStyleMask, dwStyleExMask);
    }

    // The numbers are stored with a marker byte each and a value only if set, the five SHORT slots
    // always, then the name with its marker. With only a weight of 700 set this gives the markers
    // 1, 1, 0, the LONG 700, five times -1 and the marker 1, which is 18 bytes.
    void Serialize(CArchive& ar) override
    {
        TBase::Serialize(ar);
        if (ar.IsStoring())
        {
            for (int i = 0; i < 3; ++i)
            {
                ar << (BYTE)(m_arrLongSet[i] ? 0 : 1);
                if (m_arrLongSet[i])
                    ar << m_arrLongs[i];
            }
            for (int i = 0; i < 5; ++i)
                ar << m_arrShorts[i];
            ar << (BYTE)(m_bFaceNameSet ? 0 : 1);
            if (m_bFaceNameSet)
                ar << m_strFaceName;
            return;
        }
        // Loading may hit a cell already in use. A marker of 1 brings no value, so the old
        // attributes must be cleared first or they would survive the load.
        FontResetAll();
        for (int i = 0; i < 3; ++i)
        {
            if (ExtGridCellReadMarker(ar) == 0)
            {
                LONG n = 0;
                ar >> n;
                LongSet(i, n);
            }
        }
        for (int i = 0; i < 5; ++i)
        {
            // The value is read into a local and checked before the slot changes. A 2 is refused
            // for italic, underline and strike-out, while 200 is accepted for character set and
            // quality.
            SHORT n = -1;
            ar >> n;
            // Booleans are 0 or 1, the two byte attributes a byte; any negative is unset.
            if (n > (i < 3 ? 1 : 255))
                CExtGridCell::ThrowBadIndex(ar);
            m_arrShorts[i] = n < 0 ? (SHORT)-1 : n;
        }
        if (ExtGridCellReadMarker(ar) == 0)
        {
            CString str;
            ar >> str;
            // A C text: it ends at a stored zero, as every copy of it would.
            FontFaceNameSet(static_cast<LPCSTR>(str));
        }
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override
    {
        return CExtGridCell::CloneLayerT(*this, pMalloc);
    }

protected:
    void FontResetAll()
    {
        for (int i = 0; i < 3; ++i)
            LongReset(i);
        for (int i = 0; i < 5; ++i)
            m_arrShorts[i] = -1;
        m_strFaceName.Empty();
        m_bFaceNameSet = false;
    }
    // Decides whether QueryFont has to build a font at all. An attribute set to a zero value, such
    // as italic set to false, counts as set, because it must override the base font.
    bool FontAnySet() const
    {
        for (int i = 0; i < 3; ++i)
            if (m_arrLongSet[i])
                return true;
        for (int i = 0; i < 5; ++i)
            if (m_arrShorts[i] >= 0)
                return true;
        return m_bFaceNameSet;
    }
    void LongSet(int i, LONG n)
    {
        m_arrLongs[i] = n;
        m_arrLongSet[i] = true;
    }
    bool LongGet(int i, LONG& n) const
    {
        if (!m_arrLongSet[i])
            return false;
        n = m_arrLongs[i];
        return true;
    }
    // The flag alone decides that the number is unset; the -1 is only a defined filler and is not
    // returned by LongGet.
    void LongReset(int i)
    {
        m_arrLongs[i] = -1;
        m_arrLongSet[i] = false;
    }
    // The output is written only on success, so on false the caller's variable keeps its value.
    // LongGet and ByteGet follow the same rule.
    bool BoolGet(int i, bool& b) const
    {
        if (m_arrShorts[i] < 0)
            return false;
        b = m_arrShorts[i] != 0;
        return true;
    }
    bool ByteGet(int i, BYTE& n) const
    {
        if (m_arrShorts[i] < 0)
            return false;
        n = (BYTE)m_arrShorts[i];
        return true;
    }
    static int OrderLong(LONG a, LONG b) { return a < b ? -1 : (a > b ? 1 : 0); }
    // A call through a pointer to a virtual member still dispatches virtually, so each cell
    // answers with its own override. Unset counts as false: an unset italic equals one set to
    // false, and both sort before true.
    int OrderBool(bool (CExtGridCell::*pfnGet)(bool&) const, const CExtGridCell& other) const
    {
        bool a = false, b = false;
        if (!(this->*pfnGet)(a))
            a = false;
        if (!(other.*pfnGet)(b))
            b = false;
        return a == b ? 0 : (a ? 1 : -1);
    }
    // Unset counts as 0 here, so an unset character set compares equal to ANSI_CHARSET, whose
    // value is 0, although QueryFont uses DEFAULT_CHARSET for the unset one.
    int OrderByte(bool (CExtGridCell::*pfnGet)(BYTE&) const, const CExtGridCell& other) const
    {
        BYTE a = 0, b = 0;
        if (!(this->*pfnGet)(a))
            a = 0;
        if (!(other.*pfnGet)(b))
            b = 0;
        return a == b ? 0 : (a < b ? -1 : 1);
    }

    // Height, width, weight, each with its set flag; italic, underline, strike-out, character
    // set and quality (negative: unset); the face name with its set flag.
    LONG m_arrLongs[3];
    bool m_arrLongSet[3];
    SHORT m_arrShorts[5];
    CString m_strFaceName;
    bool m_bFaceNameSet;
};

// Adds the merged span, with columns in cx and rows in cy. The field is reached through JoinSet
// and JoinGet, and the copying and storing go through the JoinAssign and JoinSerialize helpers of
// the cells below.
template <class TBase>
class CExtGCJ : public TBase
{
public:
    explicit CExtGCJ(CExtGridDataProvider* pDataProvider = nullptr) : TBase(pDataProvider), m_sizeJoin(0, 0)
    {
        // The span already holds (0, 0) from the initializer list, so a JoinSet made during the
        // reset has a defined old value to return.
        CExtGCJ::JoinReset();
    }

    // Stores the span as given and returns the one it replaced.
    CSize JoinSet(CSize sizeJoin) override
    {
        const CSize sizeOld = m_sizeJoin;
        m_sizeJoin = sizeJoin;
        return sizeOld;
    }
    CSize JoinGet() const override { return m_sizeJoin; }

    void Assign(const CExtGridCell& other) override
    {
        TBase::Assign(other);
        this->JoinAssign(other);
    }
    // Passes straight on to the base: the merged span does not affect the order, so cells that
    // differ only in span compare equal.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override
    {
        return TBase::CompareEx(other, dwStyleMask, dwStyleExMask);
    }
    void Serialize(CArchive& ar) override
    {
        TBase::Serialize(ar);
        this->JoinSerialize(ar);
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override
    {
        return CExtGridCell::CloneLayerT(*this, pMalloc);
    }

protected:
    CSize m_sizeJoin;
};

// Adds a current, a minimum and a maximum extent and the extra space before and after. The current
// extent starts one pixel above the height of a horizontal scroll bar, for example 18 where the
// system reports 17. The layer does not force the current extent between the other two.
template <class TBase>
class CExtGCE : public TBase
{
public:
    explicit CExtGCE(CExtGridDataProvider* pDataProvider = nullptr)
        : TBase(pDataProvider), m_nExtentCurrent(::GetSystemMetrics(SM_CYHSCROLL) + 1), m_nExtentMin(0),
          m_nExtentMax(0x7FFF), m_nExtraSpaceAfter(0), m_nExtraSpaceBefore(0)
    {
    }

    // One entry both reads and writes, chosen by bGet. The sign of nType selects the field:
    // negative is the minimum, 0 the current, positive the maximum. The result true says that the
    // cell has extents, so a call with a null pValue can ask just that without touching a field.
    bool ExtentAccess(INT* pValue, bool bGet, INT nType) override
    {
        INT& nField = nType < 0 ? m_nExtentMin : (nType > 0 ? m_nExtentMax : m_nExtentCurrent);
        if (pValue != nullptr)
        {
            if (bGet)
                *pValue = nField;
            else
                nField = *pValue;
        }
        return true;
    }
    // Works like ExtentAccess: a null pValue changes nothing, and true says that the cell has
    // extra spaces.
    bool ExtraSpaceAccess(INT* pValue, bool bGet, bool bAfter) override
    {
        INT& nField = bAfter ? m_nExtraSpaceAfter : m_nExtraSpaceBefore;
        if (pValue != nullptr)
        {
            if (bGet)
                *pValue = nField;
            else
                nField = *pValue;
        }
        return true;
    }
    INT ExtraSpaceGet(bool bAfter) const { return bAfter ? m_nExtraSpaceAfter : m_nExtraSpaceBefore; }
    void ExtraSpaceSet(INT nSpace, bool bAfter) { (bAfter ? m_nExtraSpaceAfter : m_nExtraSpaceBefore) = nSpace; }

    // All three extents when the source has all three, else the own ones; then each extra
    // space the source answers.
    void Assign(const CExtGridCell& other) override
    {
        TBase::Assign(other);
        // The access methods are not const because they can also write. The cast is used for
        // reading only, as each call on the source passes true for bGet.
        CExtGridCell& source = const_cast<CExtGridCell&>(other);
        INT nMin = 0, nCurrent = 0, nMax = 0;
        // The three answers are collected in locals and taken over together, so a source that
        // refuses one of them cannot leave a mix of old and new extents.
        if (source.ExtentAccess(&nMin, true, -1) && source.ExtentAccess(&nCurrent, true, 0) &&
            source.ExtentAccess(&nMax, true, 1))
        {
            m_nExtentMin = nMin;
            m_nExtentCurrent = nCurrent;
            m_nExtentMax = nMax;
        }
        INT nSpace = 0;
        if (source.ExtraSpaceAccess(&nSpace, true, true))
            m_nExtraSpaceAfter = nSpace;
        if (source.ExtraSpaceAccess(&nSpace, true, false))
            m_nExtraSpaceBefore = nSpace;
    }
    // The fields are written as five LONG values, 20 bytes, in the order current, minimum,
    // maximum, space after, space before. The indexes used when loading repeat that order, so both
    // branches must change together.
    void Serialize(CArchive& ar) override
    {
        TBase::Serialize(ar);
        if (ar.IsStoring())
            ar << (LONG)m_nExtentCurrent << (LONG)m_nExtentMin << (LONG)m_nExtentMax << (LONG)m_nExtraSpaceAfter
               << (LONG)m_nExtraSpaceBefore;
        else
        {
            LONG n[5] = {0, 0, 0, 0, 0};
            for (LONG& v : n)
                ar >> v;
            m_nExtentCurrent = n[0];
            m_nExtentMin = n[1];
            m_nExtentMax = n[2];
            m_nExtraSpaceAfter = n[3];
            m_nExtraSpaceBefore = n[4];
        }
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override
    {
        return CExtGridCell::CloneLayerT(*this, pMalloc);
    }

protected:
    INT m_nExtentCurrent;
    INT m_nExtentMin;
    INT m_nExtentMax;
    INT m_nExtraSpaceAfter;
    INT m_nExtraSpaceBefore;
};

// Carries the sizing weight as the 64 bits of a double. The initial bits have the exponent field
// 0x3FE, which is 1022, and a zero fraction; 1022 - 1023 = -1 gives 2 to the power -1, so the
// weight starts at 0.5.
template <class TBase>
class CExtGCP : public TBase
{
public:
    explicit CExtGCP(CExtGridDataProvider* pDataProvider = nullptr)
        : TBase(pDataProvider), m_nParameter(0x3FE0000000000000LL)
    {
    }

    // Reads or writes the raw bits by bGet. True tells the caller that the cell has a weight, also
    // when pValue is null.
    bool ParameterAccess(LONGLONG* pValue, bool bGet) override
    {
        if (pValue != nullptr)
        {
            if (bGet)
                *pValue = m_nParameter;
            else
                m_nParameter = *pValue;
        }
        return true;
    }

    void Assign(const CExtGridCell& other) override
    {
        TBase::Assign(other);
        LONGLONG n = 0;
        // The own weight is kept when the source returns false, that is, when it has no weight to
        // give.
        if (const_cast<CExtGridCell&>(other).ParameterAccess(&n, true))
            m_nParameter = n;
    }
    void Serialize(CArchive& ar) override
    {
        TBase::Serialize(ar);
        if (ar.IsStoring())
            ar << m_nParameter;
        else
            ar >> m_nParameter;
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override
    {
        return CExtGridCell::CloneLayerT(*this, pMalloc);
    }

protected:
    // A user of the weight must reinterpret these bits as a double; a numeric conversion of the
    // integer would give a huge, meaningless number. Copying and storing the integer keep the bits
    // exact.
    LONGLONG m_nParameter;
};
