/*
 * Gives rich-content styles their defaults, a fixed order for comparing them, member-by-member
 * copying, state matching and GDI fonts. A CExtRichStyleDescription is a font description plus the
 * plain values of its base CExtRichStyleValues. Both constructors run SetDefaults first, and the
 * copying one then runs Assign, which hands the font to CExtRichFontDescription and the rest to
 * AssignValues. Compare goes through the same data group by group and stops at the first
 * difference. A new value field therefore needs a line in SetDefaults or SetSharedDefaults, one in
 * AssignValues and, if it is to count as a difference, one in Compare.
 */
#include "ExtRichStyleDescription.h"
#include "ExtRichContentLayout.h"

#include "ExtRichValues.h"

#include <cstdint>
#include <cstring>
#include <mbstring.h>

// ---------------------------------------------------------------------------------------
// States
// ---------------------------------------------------------------------------------------

void state_info_t::ResetAbilities()
{
    // The three abilities are set after Empty, so that the clearing cannot undo them. 2 is the
    // value that Matches reads as "required" in a style and as "present" in an item.
    Empty();
    m_nDisabled = 2;
    m_nHover = 2;
    m_nPressed = 2;
}

// Copies zero entries too, so whatever this object held before is replaced; MergeNonZero is the
// variant that keeps old entries.
void state_info_t::Assign(const state_info_t& other)
{
    for (int i = 0; i < __ENTRY_COUNT; ++i)
        Entry(i) = other.Entry(i);
}

// Zero is the unset value of an entry, so a single non-zero one, whatever its value, ends the
// search.
bool state_info_t::IsEmpty() const
{
    for (int i = 0; i < __ENTRY_COUNT; ++i)
        if (Entry(i) != 0)
            return false;
    return true;
}

// Lays other over this object: its non-zero entries win and its zeros leave the present value
// alone. With entries {2, 0} here and {0, 1} in other the result is {2, 1}. A merge can therefore
// change an entry that is set but cannot bring it back to zero.
void state_info_t::MergeNonZero(const state_info_t& other)
{
    for (int i = 0; i < __ENTRY_COUNT; ++i)
        if (other.Entry(i) != 0)
            Entry(i) = other.Entry(i);
}

// Tells whether an item in itemState satisfies the states this object asks for. Each tested entry
// that is 2 here must also be 2 in the item, and at least one such entry must exist. An object
// that asks for none of the tested states, and has none of the fields checked first, therefore
// matches nothing.
bool state_info_t::Matches(const state_info_t& itemState) const
{
    // A pseudo-element or a structural requirement matches whatever the item is.
    if (m_nAfter != 0 || m_nBefore != 0 || m_nFirstChild != 0 || m_nFirstLetter != 0
        || m_nFirstLine != 0 || m_nReserved != 0)
        return true;
    // These are indexes into Entry, so they depend on the order in which state_info_t numbers its
    // entries; reordering or inserting entries there means correcting this list. Entry 11 is not
    // tested.
    static const int s_arrStateMatchEntries[] = { 5, 6, 7, 8, 9, 10, 12, 13 };
    bool bAny = false;
    for (int i : s_arrStateMatchEntries) {
        // One required state missing from the item decides the result, even after others were
        // found. If entries 5 and 6 are both 2 here and the item has 2 only in entry 5, bAny is
        // set at 5 and the method still returns false at 6. Values other than 2 on this side ask
        // for nothing.
        if (Entry(i) == 2 && itemState.Entry(i) != 2)
            return false;
        if (Entry(i) == 2 && itemState.Entry(i) == 2)
            bAny = true;
    }
    return bAny;
}

// ---------------------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------------------

CExtRichFontDescription::CExtRichFontDescription() : m_nLineHeight(-1), m_dLineHeightFactor(1.0)
{
    // The whole record is cleared because Compare reads nearly all of its fields, and an empty
    // face name is what tells GetTurnedLogFont that there is no font yet.
    std::memset(&m_lf, 0, sizeof(m_lf));
    m_lf.lfCharSet = DEFAULT_CHARSET;
}

CExtRichFontDescription::~CExtRichFontDescription() = default;

// Returns -1, 0 or 1. The test is exact, without a tolerance, and a NaN on either side gives 0
// because both comparisons fail.
static int RichStyleCompareDoubles(double d1, double d2)
{
    return d1 < d2 ? -1 : d1 > d2 ? 1 : 0;
}

// Orders by face name, then sizes, angles and weight, line height, the three style flags, and last
// the character set and quality fields. Once n is non-zero the later steps are skipped, so the
// first difference decides.
int CExtRichFontDescription::Compare(const CExtRichFontDescription& other) const
{
    // The face names may fill all 32 bytes without a terminator.
    unsigned char szFace1[LF_FACESIZE + 1] = {};
    unsigned char szFace2[LF_FACESIZE + 1] = {};
    std::memcpy(szFace1, m_lf.lfFaceName, LF_FACESIZE);
    std::memcpy(szFace2, other.m_lf.lfFaceName, LF_FACESIZE);
    // _mbsncmp counts characters, not bytes, so with double-byte characters the limit of
    // LF_FACESIZE would not stop it at the end of the name; the zero in the extra last byte of
    // each buffer does.
    int n = _mbsncmp(szFace1, szFace2, LF_FACESIZE);
    // The runtime promises only the sign of its result, so it is reduced to -1, 0 or 1.
    n = n < 0 ? -1 : n > 0 ? 1 : 0;
    const int arr1[] = { static_cast<int>(m_lf.lfHeight), static_cast<int>(m_lf.lfWidth),
                         static_cast<int>(m_lf.lfEscapement), static_cast<int>(m_lf.lfOrientation),
                         static_cast<int>(m_lf.lfWeight) };
    const int arr2[] = { static_cast<int>(other.m_lf.lfHeight), static_cast<int>(other.m_lf.lfWidth),
                         static_cast<int>(other.m_lf.lfEscapement),
                         static_cast<int>(other.m_lf.lfOrientation),
                         static_cast<int>(other.m_lf.lfWeight) };
    for (size_t i = 0; n == 0 && i < sizeof(arr1) / sizeof(arr1[0]); ++i)
        n = CompareInts(arr1[i], arr2[i]);
    if (n == 0)
        n = CompareInts(m_nLineHeight, other.m_nLineHeight);
    if (n == 0)
        n = RichStyleCompareDoubles(m_dLineHeightFactor, other.m_dLineHeightFactor);
    if (n == 0)
        n = ComparePresence(m_lf.lfItalic, other.m_lf.lfItalic);
    if (n == 0)
        n = ComparePresence(m_lf.lfUnderline, other.m_lf.lfUnderline);
    if (n == 0)
        n = ComparePresence(m_lf.lfStrikeOut, other.m_lf.lfStrikeOut);
    const int arrRest1[] = { m_lf.lfCharSet, m_lf.lfOutPrecision, m_lf.lfClipPrecision,
                             m_lf.lfQuality, m_lf.lfPitchAndFamily };
    const int arrRest2[] = { other.m_lf.lfCharSet, other.m_lf.lfOutPrecision,
                             other.m_lf.lfClipPrecision, other.m_lf.lfQuality,
                             other.m_lf.lfPitchAndFamily };
    for (size_t i = 0; n == 0 && i < sizeof(arrRest1) / sizeof(arrRest1[0]); ++i)
        n = CompareInts(arrRest1[i], arrRest2[i]);
    return n;
}

void CExtRichFontDescription::Assign(const CExtRichFontDescription& other)
{
    if (&other == this)
        return;
    m_lf = other.m_lf;
    m_nLineHeight = other.m_nLineHeight;
    m_dLineHeightFactor = other.m_dLineHeightFactor;
}

void CExtRichFontDescription::SetFromFont(CFont* pFont)
{
    // A null pFont takes the same path as a null handle and leaves a cleared record.
    SetFromHandle(pFont != nullptr ? static_cast<HFONT>(pFont->GetSafeHandle()) : nullptr);
}

// Replaces the font record only; the line height and its factor keep their values. With a null
// handle the face name stays empty, and CreateFont then returns null.
void CExtRichFontDescription::SetFromHandle(HFONT hFont)
{
    std::memset(&m_lf, 0, sizeof(m_lf));
    if (hFont != nullptr)
        CRichFontPassScope::GetFontRecord(hFont, m_lf);
    // Set after the record is read, so the character set of the source font is dropped on purpose
    // of this order: moved above the read, the line could be overwritten by it.
    m_lf.lfCharSet = DEFAULT_CHARSET;
}

// Fills lf with a copy of the record, turned by nAngle degrees and underlined on request. Without
// a face name it returns false and leaves lf unwritten, so callers must check the result before
// using lf. m_lf itself is not changed.
bool CExtRichFontDescription::GetTurnedLogFont(int nAngle, bool bUnderline, LOGFONTA& lf) const
{
    if (m_lf.lfFaceName[0] == '\0')
        return false;
    lf = m_lf;
    // Clears what follows the name, so that records with equal names also hold equal bytes there.
    // strnlen stops at LF_FACESIZE, and for a name that fills the whole array the length to clear
    // is zero.
    const size_t nFace = strnlen(lf.lfFaceName, LF_FACESIZE);
    std::memset(lf.lfFaceName + nFace, 0, LF_FACESIZE - nFace);
    // Unturned text keeps the escapement already in the record. bUnderline can only add an
    // underline; false does not remove one the font has.
    if (nAngle == 0) {
        if (bUnderline && lf.lfUnderline == 0)
            lf.lfUnderline = 1;
        return true;
    }
    // The engine turns clockwise, GDI counter-clockwise.
    const int nGdiAngle = nAngle == 90 ? 270 : nAngle == 270 ? 90 : nAngle;
    // GDI takes the escapement in tenths of a degree: 90 becomes 270 and then 2700, while 180 is
    // the same in both directions and gives 1800. Only 90 and 270 are converted; other angles pass
    // through as they are. lfOrientation keeps its copied value.
    lf.lfEscapement = nGdiAngle * 10;
    if (bUnderline)
        lf.lfUnderline = 1;
    return true;
}

// The caller owns the returned font and must release it with DeleteObject. Null means either that
// no face name is set or that GDI could not create the font.
HFONT CExtRichFontDescription::CreateFont(int nAngle, bool bUnderline) const
{
    LOGFONTA lf;
    if (!GetTurnedLogFont(nAngle, bUnderline, lf))
        return nullptr;
    return ::CreateFontIndirectA(&lf);
}

// ---------------------------------------------------------------------------------------
// Styles
// ---------------------------------------------------------------------------------------

CExtRichStyleValues::CQuoutes::CQuoutes() = default;

// 10 is the block size of the list, the number of nodes it allocates at a time; the list itself
// starts empty.
CExtRichStyleValues::CExtRichStyleValues() : m_listQuotes(10)
{
}

CExtRichStyleValues::~CExtRichStyleValues() = default;

// Sets the part of the defaults that SetDefaults does not assign itself. It is not a full reset:
// sizes, colours, rectangles and strings are left to the caller.
void CExtRichStyleValues::SetSharedDefaults()
{
    m_nBackgroundRepeat = 3;
    m_nBackgroundAttachment = 0;
    m_nBackgroundPosition = 0;
    m_nBackgroundPositionMode = 0;
    m_nBackgroundColorMode = 0;
    m_nOutlineStyle = 0;
    m_nListStylePosition = 1;
    m_nDisplay = 2;
    m_nDock = 0;
    m_nVisibility = 0;
    m_nPosition = 3;
    m_nOverflow = 0;
    m_nScrollBarH = 0;
    m_nScrollBarV = 0;
    m_nFloat = 2;
    m_nCursor = 1;
    m_nClip = 1;
    m_nZIndexMode = 0;
    m_nBorderCollapse = 1;
    m_nCaptionSide = 0;
    m_nEmptyCells = 1;
    m_nTableLayout = 0;
    m_bNoShade = 0;
    m_nListNavigation = 0;
    m_nDrawMethod = -1;
    m_nBackgroundDrawMethod = -1;
    m_nFocusEnsureVisibility = 0;
    m_nDelayedDraw = 0;
    m_nScrollBarType = 0;
}

static void RichStyleSetRect(RECT& rc, int n)
{
    rc.left = rc.top = rc.right = rc.bottom = n;
}

// The four limit percentages are copied and set through integer moves: a double assigned
// through the floating-point unit costs about twenty integer moves where x86 code is
// emulated, and every style made or assigned carries four. The bits stay the same.
static void RichStyleCopyDouble(double& dTo, const double& dFrom)
{
    // Going through memcpy keeps this within the aliasing rules, which reading the double through
    // an integer pointer would break.
    std::uint64_t nBits;
    std::memcpy(&nBits, &dFrom, sizeof(nBits));
    std::memcpy(&dTo, &nBits, sizeof(nBits));
}

static void RichStyleSetUnsetPercent(double& d)
{
    // The bit pattern is copied whole, so a double of another size would be left partly written or
    // overrun.
    static_assert(sizeof(double) == sizeof(std::uint64_t), "a double is 8 bytes");
    // In IEEE format this is the sign bit, the exponent field 0x3FF, which stands for 2 to the
    // power 0, and an empty fraction. Percentages below zero do not occur as limits, so -1 can
    // mark "not set".
    const std::uint64_t nMinusOne = 0xBFF0000000000000ULL;     // -1.0
    std::memcpy(&d, &nMinusOne, sizeof(nMinusOne));
}

CExtRichStyleDescription::CExtRichStyleDescription()
{
    SetDefaults();
}

// The base is built by its default constructor, not copied, and AssignValues then fills its list
// entry by entry. SetDefaults runs first so that the fields have defined values before Assign
// overwrites them.
CExtRichStyleDescription::CExtRichStyleDescription(const CExtRichStyleDescription& other)
    : CExtRichStyleValues()
{
    SetDefaults();
    Assign(other);
}

CExtRichStyleDescription::~CExtRichStyleDescription() = default;

// Writes the value fields only; m_font and m_listQuotes are not touched here. Where -1 cannot be a
// real value it marks "not set", as for explicit sizes, limits and border styles.
void CExtRichStyleDescription::SetDefaults()
{
    m_nTextAlign = 0;
    m_nVerticalAlign = 5;
    m_nWhiteSpace = 0;
    SetSharedDefaults();
    m_nListStyleType = 2;
    m_ptBackgroundPosition.x = m_ptBackgroundPosition.y = 0;
    m_nTextIndent = 0;
    RichStyleSetRect(m_rcPadding, 0);
    RichStyleSetRect(m_rcBorder, 0);
    RichStyleSetRect(m_rcMargin, 0);
    RichStyleSetRect(m_rcCellPadding, 0);
    RichStyleSetRect(m_rcClip, 0);
    RichStyleSetRect(m_rcSlice, 0);
    RichStyleSetRect(m_rcBackgroundSlice, 0);
    RichStyleSetRect(m_rcBackgroundExtend, 0);
    m_sizeCellSpacing.cx = m_sizeCellSpacing.cy = 0;
    m_sizeExplicit.cx = m_sizeExplicit.cy = -1;
    m_sizePercent.cx = m_sizePercent.cy = -1;
    // A span counts cells, so its neutral value is 1, not 0 or -1.
    m_sizeSpan.cx = m_sizeSpan.cy = 1;
    // -1 becomes 0xFFFFFFFF, which no plain RGB colour reaches, since those leave the high byte
    // zero. Black, which is 0, thus stays distinct from "none".
    m_clrText = static_cast<COLORREF>(-1);
    m_clrBackground = static_cast<COLORREF>(-1);
    for (int i = 0; i < 4; ++i) {
        m_arrBorderColor[i] = 0;
        m_arrBorderStyle[i] = -1;
    }
    m_nListStart = 1;
    m_nTransparency = 255;
    m_nBackgroundTransparency = 255;
    m_strBackgroundImage.Empty();
    m_strListStyleImage.Empty();
    m_strCursorImage.Empty();
    m_strContent.Empty();
    // Spacing, offsets and the z-index can be negative in CSS, so -1 would be ambiguous; they use
    // a marker of their own.
    m_nWordSpacing = __EXT_RICH_UNSET_OFFSET;
    m_nLetterSpacing = __EXT_RICH_UNSET_OFFSET;
    m_nTextTransform = -1;
    m_nOutlineWidth = 0;
    m_clrOutline = static_cast<COLORREF>(-1);
    m_nMaxHeight = m_nMaxWidth = m_nMinHeight = m_nMinWidth = -1;
    m_nMarkerMinWidth = 0;
    RichStyleSetUnsetPercent(m_dMaxHeightPercent);
    RichStyleSetUnsetPercent(m_dMaxWidthPercent);
    RichStyleSetUnsetPercent(m_dMinHeightPercent);
    RichStyleSetUnsetPercent(m_dMinWidthPercent);
    RichStyleSetRect(m_rcOffset, __EXT_RICH_UNSET_OFFSET);
    RichStyleSetRect(m_rcOffsetPercent, __EXT_RICH_UNSET_OFFSET);
    m_nZIndex = __EXT_RICH_UNSET_OFFSET;
    m_sizeBorderSpacing.cx = m_sizeBorderSpacing.cy = 0;
    m_strContentBefore.Empty();
    m_strContentAfter.Empty();
    m_stateAbilities.ResetAbilities();
    m_nFocusOnMakeSelected = 0;
    m_nFocusOnMakeUnselectedSibling = 0;
    m_nFocusOffMakeUnselected = 0;
    m_nFocusOffMakeUnselectedSibling = 0;
}

void CExtRichStyleDescription::Reset()
{
    SetDefaults();
}

// The object is built on the first call and shared by all callers for the rest of the run, so the
// reference stays valid and must not be deleted. Being const, it has to be copied before it can be
// changed.
const CExtRichStyleDescription& CExtRichStyleDescription::GetDefault()
{
    static const CExtRichStyleDescription s_styleRichDefault;
    return s_styleRichDefault;
}

HFONT CExtRichStyleDescription::CreateFont(int nAngle, bool bUnderline) const
{
    return m_font.CreateFont(nAngle, bUnderline);
}

// The casts serve _mbscmp, which takes unsigned bytes; they also need a CString that holds char.
// Case counts, and the result is reduced to -1, 0 or 1.
static int RichStyleCompareStrings(const CString& str1, const CString& str2)
{
    const int n = _mbscmp(reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(str1)),
                          reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(str2)));
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

// Returns 0 only if each compared group is equal; otherwise the sign of the first difference. The
// order of the groups and of the fields within them defines the sort order, so moving a field
// changes how styles sort though not which ones are equal. m_stateAbilities takes no part.
int CExtRichStyleDescription::Compare(const CExtRichStyleDescription& other) const
{
    int n = m_font.Compare(other.m_font);
    if (n != 0)
        return n;
    // The integers in their order of comparison, this side and the other.
    const CExtRichStyleDescription* arrSides[2] = { this, &other };
    // One lambda lists the fields for both sides, so the two arrays cannot get out of step. It
    // returns the number of integers written, 35 here.
    auto ints = [](const CExtRichStyleDescription& s, int* p) {
        const int arr[] = {
            s.m_nTextAlign, s.m_nVerticalAlign, s.m_nTextTransform, s.m_nWhiteSpace,
            s.m_nBackgroundRepeat, s.m_nBackgroundAttachment, s.m_nBackgroundPositionMode,
            s.m_nBackgroundColorMode, s.m_nBackgroundPosition, s.m_nOutlineStyle,
            s.m_nListStylePosition, s.m_nListStyleType, s.m_nDisplay, s.m_nDock, s.m_nVisibility,
            s.m_nPosition, s.m_nOverflow, s.m_nScrollBarH, s.m_nScrollBarV, s.m_nFloat,
            s.m_nCursor, s.m_nClip, s.m_nZIndexMode, s.m_nBorderCollapse, s.m_nCaptionSide,
            s.m_nEmptyCells, s.m_nTableLayout, s.m_bNoShade, s.m_nListNavigation,
            s.m_nFocusEnsureVisibility, s.m_nDelayedDraw, s.m_nScrollBarType, s.m_nDrawMethod,
            s.m_nBackgroundDrawMethod, s.m_nTextIndent,
        };
        std::memcpy(p, arr, sizeof(arr));
        return static_cast<int>(sizeof(arr) / sizeof(arr[0]));
    };
    // Both buffers serve twice, for these integers and for the lengths further down. The lambdas
    // copy without checking the room, so neither list may grow beyond 64 entries.
    int arr1[64], arr2[64];
    const int nInts = ints(*arrSides[0], arr1);
    ints(*arrSides[1], arr2);
    for (int i = 0; i < nInts; ++i)
        if ((n = CompareInts(arr1[i], arr2[i])) != 0)
            return n;
    // The arrays for the two sides are paired by index, here and in the groups below: a field
    // added to one must be added to the other at the same place.
    const RECT* arrRc1[] = { &m_rcPadding, &m_rcBorder, &m_rcMargin, &m_rcCellPadding, &m_rcClip,
                             &m_rcSlice, &m_rcBackgroundSlice, &m_rcBackgroundExtend, &m_rcOffset,
                             &m_rcOffsetPercent };
    const RECT* arrRc2[] = { &other.m_rcPadding, &other.m_rcBorder, &other.m_rcMargin,
                             &other.m_rcCellPadding, &other.m_rcClip, &other.m_rcSlice,
                             &other.m_rcBackgroundSlice, &other.m_rcBackgroundExtend,
                             &other.m_rcOffset, &other.m_rcOffsetPercent };
    for (size_t i = 0; i < sizeof(arrRc1) / sizeof(arrRc1[0]); ++i)
        if ((n = CompareRects(*arrRc1[i], *arrRc2[i])) != 0)
            return n;
    const SIZE* arrSz1[] = { &m_sizeCellSpacing, &m_sizeExplicit, &m_sizePercent, &m_sizeSpan };
    const SIZE* arrSz2[] = { &other.m_sizeCellSpacing, &other.m_sizeExplicit,
                             &other.m_sizePercent, &other.m_sizeSpan };
    for (size_t i = 0; i < sizeof(arrSz1) / sizeof(arrSz1[0]); ++i)
        if ((n = ComparePoints(arrSz1[i]->cx, arrSz1[i]->cy, arrSz2[i]->cx, arrSz2[i]->cy)) != 0)
            return n;
    if ((n = CompareQuoteLists(m_listQuotes, other.m_listQuotes)) != 0)
        return n;
    if ((n = ComparePoints(m_ptBackgroundPosition.x, m_ptBackgroundPosition.y,
                           other.m_ptBackgroundPosition.x, other.m_ptBackgroundPosition.y)) != 0)
        return n;
    // Colours compare as the unsigned values they are ("none", -1, above every colour).
    const COLORREF arrClr1[] = { m_clrText, m_clrBackground, m_arrBorderColor[0], m_arrBorderColor[1],
                                 m_arrBorderColor[2], m_arrBorderColor[3], m_clrOutline };
    const COLORREF arrClr2[] = { other.m_clrText, other.m_clrBackground, other.m_arrBorderColor[0],
                                 other.m_arrBorderColor[1], other.m_arrBorderColor[2],
                                 other.m_arrBorderColor[3], other.m_clrOutline };
    // CompareInts would take "none" for -1 and put it below black. Unsigned, "none" is 4294967295
    // against 16777215 for white, so it sorts last. The 7 must follow the length of the arrays.
    for (int i = 0; i < 7; ++i)
        if (arrClr1[i] != arrClr2[i])
            return arrClr1[i] < arrClr2[i] ? -1 : 1;
    const int arrRest1[] = { m_arrBorderStyle[0], m_arrBorderStyle[1], m_arrBorderStyle[2],
                             m_arrBorderStyle[3], m_nListStart, m_nTransparency,
                             m_nBackgroundTransparency };
    const int arrRest2[] = { other.m_arrBorderStyle[0], other.m_arrBorderStyle[1],
                             other.m_arrBorderStyle[2], other.m_arrBorderStyle[3],
                             other.m_nListStart, other.m_nTransparency,
                             other.m_nBackgroundTransparency };
    for (int i = 0; i < 7; ++i)
        if ((n = CompareInts(arrRest1[i], arrRest2[i])) != 0)
            return n;
    const CString* arrStr1[] = { &m_strBackgroundImage, &m_strListStyleImage, &m_strCursorImage,
                                 &m_strContent, &m_strContentBefore, &m_strContentAfter };
    const CString* arrStr2[] = { &other.m_strBackgroundImage, &other.m_strListStyleImage,
                                 &other.m_strCursorImage, &other.m_strContent,
                                 &other.m_strContentBefore, &other.m_strContentAfter };
    for (size_t i = 0; i < sizeof(arrStr1) / sizeof(arrStr1[0]); ++i)
        if ((n = RichStyleCompareStrings(*arrStr1[i], *arrStr2[i])) != 0)
            return n;
    auto lengths = [](const CExtRichStyleDescription& s, int* p) {
        const int arr[] = {
            s.m_nWordSpacing, s.m_nLetterSpacing, s.m_nZIndex, s.m_nOutlineWidth, s.m_nMaxHeight,
            s.m_nMaxWidth, s.m_nMinHeight, s.m_nMinWidth, s.m_nMarkerMinWidth,
            static_cast<int>(s.m_sizeBorderSpacing.cx), static_cast<int>(s.m_sizeBorderSpacing.cy),
        };
        std::memcpy(p, arr, sizeof(arr));
        return static_cast<int>(sizeof(arr) / sizeof(arr[0]));
    };
    // The first integers have all been compared by now, so their buffers can be overwritten. This
    // list has 11 entries.
    const int nLengths = lengths(*this, arr1);
    lengths(other, arr2);
    for (int i = 0; i < nLengths; ++i)
        if ((n = CompareInts(arr1[i], arr2[i])) != 0)
            return n;
    const double arrD1[] = { m_dMaxHeightPercent, m_dMaxWidthPercent, m_dMinHeightPercent,
                             m_dMinWidthPercent };
    const double arrD2[] = { other.m_dMaxHeightPercent, other.m_dMaxWidthPercent,
                             other.m_dMinHeightPercent, other.m_dMinWidthPercent };
    for (int i = 0; i < 4; ++i)
        if ((n = RichStyleCompareDoubles(arrD1[i], arrD2[i])) != 0)
            return n;
    const int arrF1[] = { m_nFocusOnMakeSelected, m_nFocusOnMakeUnselectedSibling,
                          m_nFocusOffMakeUnselected, m_nFocusOffMakeUnselectedSibling };
    const int arrF2[] = { other.m_nFocusOnMakeSelected, other.m_nFocusOnMakeUnselectedSibling,
                          other.m_nFocusOffMakeUnselected, other.m_nFocusOffMakeUnselectedSibling };
    for (int i = 0; i < 4; ++i)
        if ((n = CompareInts(arrF1[i], arrF2[i])) != 0)
            return n;
    return 0;
}

// Copies the font as well as the values; AssignValues alone leaves the font of the target as it
// was.
void CExtRichStyleDescription::Assign(const CExtRichStyleDescription& other)
{
    if (&other == this)
        return;
    m_font.Assign(other.m_font);
    AssignValues(other);
}

// Belongs to the base class, so it can copy between any two sets of values without a font being
// involved.
void CExtRichStyleValues::AssignValues(const CExtRichStyleValues& other)
{
    // More than a shortcut: on self-assignment the RemoveAll below would empty the very list that
    // is about to be copied.
    if (&other == this)
        return;
    m_nTextAlign = other.m_nTextAlign;
    m_nVerticalAlign = other.m_nVerticalAlign;
    m_nWhiteSpace = other.m_nWhiteSpace;
    m_nBackgroundRepeat = other.m_nBackgroundRepeat;
    m_nBackgroundAttachment = other.m_nBackgroundAttachment;
    m_nBackgroundPosition = other.m_nBackgroundPosition;
    m_nBackgroundPositionMode = other.m_nBackgroundPositionMode;
    m_nBackgroundColorMode = other.m_nBackgroundColorMode;
    m_nOutlineStyle = other.m_nOutlineStyle;
    m_nListStylePosition = other.m_nListStylePosition;
    m_nListStyleType = other.m_nListStyleType;
    m_nDisplay = other.m_nDisplay;
    m_nDock = other.m_nDock;
    m_nVisibility = other.m_nVisibility;
    m_nPosition = other.m_nPosition;
    m_nOverflow = other.m_nOverflow;
    m_nScrollBarH = other.m_nScrollBarH;
    m_nScrollBarV = other.m_nScrollBarV;
    m_nFloat = other.m_nFloat;
    m_nCursor = other.m_nCursor;
    m_nClip = other.m_nClip;
    m_nZIndexMode = other.m_nZIndexMode;
    m_nBorderCollapse = other.m_nBorderCollapse;
    m_nCaptionSide = other.m_nCaptionSide;
    m_nEmptyCells = other.m_nEmptyCells;
    m_nTableLayout = other.m_nTableLayout;
    m_bNoShade = other.m_bNoShade;
    m_nListNavigation = other.m_nListNavigation;
    m_nDrawMethod = other.m_nDrawMethod;
    m_nBackgroundDrawMethod = other.m_nBackgroundDrawMethod;
    m_nFocusEnsureVisibility = other.m_nFocusEnsureVisibility;
    m_nDelayedDraw = other.m_nDelayedDraw;
    m_nScrollBarType = other.m_nScrollBarType;
    m_ptBackgroundPosition = other.m_ptBackgroundPosition;
    m_nTextIndent = other.m_nTextIndent;
    m_rcPadding = other.m_rcPadding;
    m_rcBorder = other.m_rcBorder;
    m_rcMargin = other.m_rcMargin;
    m_rcCellPadding = other.m_rcCellPadding;
    m_rcClip = other.m_rcClip;
    m_rcSlice = other.m_rcSlice;
    m_rcBackgroundSlice = other.m_rcBackgroundSlice;
    m_rcBackgroundExtend = other.m_rcBackgroundExtend;
    m_sizeCellSpacing = other.m_sizeCellSpacing;
    m_sizeExplicit = other.m_sizeExplicit;
    m_sizePercent = other.m_sizePercent;
    m_sizeSpan = other.m_sizeSpan;
    m_clrText = other.m_clrText;
    m_clrBackground = other.m_clrBackground;
    // Element by element: written as a loop, the compiler turned it into two calls of the
    // runtime's memmove for every style assigned.
    m_arrBorderColor[0] = other.m_arrBorderColor[0];
    m_arrBorderColor[1] = other.m_arrBorderColor[1];
    m_arrBorderColor[2] = other.m_arrBorderColor[2];
    m_arrBorderColor[3] = other.m_arrBorderColor[3];
    m_arrBorderStyle[0] = other.m_arrBorderStyle[0];
    m_arrBorderStyle[1] = other.m_arrBorderStyle[1];
    m_arrBorderStyle[2] = other.m_arrBorderStyle[2];
    m_arrBorderStyle[3] = other.m_arrBorderStyle[3];
    m_nListStart = other.m_nListStart;
    m_nTransparency = other.m_nTransparency;
    m_nBackgroundTransparency = other.m_nBackgroundTransparency;
    // Mostly empty on both sides: nothing to copy then, not even a call.
    auto assignText = [](CString& strTarget, const CString& strSource) {
        if (!strTarget.IsEmpty() || !strSource.IsEmpty())
            strTarget = strSource;
    };
    assignText(m_strBackgroundImage, other.m_strBackgroundImage);
    assignText(m_strListStyleImage, other.m_strListStyleImage);
    assignText(m_strCursorImage, other.m_strCursorImage);
    assignText(m_strContent, other.m_strContent);
    m_nWordSpacing = other.m_nWordSpacing;
    m_nLetterSpacing = other.m_nLetterSpacing;
    m_nTextTransform = other.m_nTextTransform;
    m_nOutlineWidth = other.m_nOutlineWidth;
    m_clrOutline = other.m_clrOutline;
    m_nMaxHeight = other.m_nMaxHeight;
    m_nMaxWidth = other.m_nMaxWidth;
    m_nMinHeight = other.m_nMinHeight;
    m_nMinWidth = other.m_nMinWidth;
    m_nMarkerMinWidth = other.m_nMarkerMinWidth;
    RichStyleCopyDouble(m_dMaxHeightPercent, other.m_dMaxHeightPercent);
    RichStyleCopyDouble(m_dMaxWidthPercent, other.m_dMaxWidthPercent);
    RichStyleCopyDouble(m_dMinHeightPercent, other.m_dMinHeightPercent);
    RichStyleCopyDouble(m_dMinWidthPercent, other.m_dMinWidthPercent);
    m_rcOffset = other.m_rcOffset;
    m_rcOffsetPercent = other.m_rcOffsetPercent;
    // The old entries go first, since AddTail would otherwise append to them. GetNext returns the
    // entry at pos and moves pos on, leaving it null after the last one; an empty source skips the
    // loop and leaves the target empty.
    m_listQuotes.RemoveAll();
    for (POSITION pos = other.m_listQuotes.GetHeadPosition(); pos != nullptr;)
        m_listQuotes.AddTail(other.m_listQuotes.GetNext(pos));
    m_nZIndex = other.m_nZIndex;
    m_sizeBorderSpacing = other.m_sizeBorderSpacing;
    m_strContentBefore = other.m_strContentBefore;
    m_strContentAfter = other.m_strContentAfter;
    // Takes over zeros as well, so abilities that ResetAbilities switched on in the target are
    // lost if the source does not have them.
    m_stateAbilities.Assign(other.m_stateAbilities);
    m_nFocusOnMakeSelected = other.m_nFocusOnMakeSelected;
    m_nFocusOnMakeUnselectedSibling = other.m_nFocusOnMakeUnselectedSibling;
    m_nFocusOffMakeUnselected = other.m_nFocusOffMakeUnselected;
    m_nFocusOffMakeUnselectedSibling = other.m_nFocusOffMakeUnselectedSibling;
}
