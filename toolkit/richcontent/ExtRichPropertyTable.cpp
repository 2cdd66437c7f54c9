// The property table, its two name maps, the helpers the parsers share and the parsers of
// the HTML presentation attributes.
#include "ExtRichPropertyTable.h"

#include "ExtRichValues.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

// Turns the names of HTML attributes and CSS properties into parser functions and holds the
// helpers those parsers share. The rows form two ranges split at __EXT_RICH_ATTRIBUTE_ROWS, as
// names such as "width", "color" and "border" stand in both with different parsers; a row placed
// on the wrong side of the split is found by the wrong lookup. A lookup gives a parser, which
// takes the text of an attribute or the value list of a declaration, cleans it with the helpers
// and writes the result into a CExtRichStyleRule or, for the identifying attributes, into the
// item. Text that is empty or not recognised mostly leaves the rule as it was, so a value set
// earlier stays in force.
const CssPropertyRow CssPropertyTable[__EXT_RICH_PROPERTY_TABLE_ROWS] = {
    { "class", ParseHtmlClass },
    { "id", ParseHtmlId },
    { "uiidsrc", ParseHtmlUiidsrc },
    { "uiiddst", ParseHtmlUiiddst },
    { "name", ParseHtmlName },
    { "size", ParseHtmlSize },
    { "noshade", ParseHtmlNoshade },
    { "face", ParseHtmlFace },
    { "color", ParseHtmlColor },
    { "bgcolor", ParseHtmlBgcolor },
    { "align", ParseHtmlAlign },
    { "valign", ParseHtmlValign },
    { "border", ParseHtmlBorder },
    { "cellpadding", ParseHtmlCellpadding },
    { "cellspacing", ParseHtmlCellspacing },
    { "width", ParseHtmlWidth },
    { "height", ParseHtmlHeight },
    { "colspan", ParseHtmlColspan },
    { "rowspan", ParseHtmlRowspan },
    { "min-height", ParseHtmlMinHeight },
    { "max-height", ParseHtmlMaxHeight },
    { "min-width", ParseHtmlMinWidth },
    { "max-width", ParseHtmlMaxWidth },
    { "visibility", ParseCssVisibility },
    { "display", ParseCssDisplay },
    { "ui-dock", ParseUiDock },
    { "table-layout", ParseCssTableLayout },
    { "empty-cells", ParseCssEmptyCells },
    { "caption-side", ParseCssCaptionSide },
    { "border-spacing", ParseCssBorderSpacing },
    { "border-collapse", ParseCssBorderCollapse },
    { "z-index", ParseCssZIndex },
    { "quotes", ParseCssQuotes },
    { "counter-increment", ParseCssCounter },
    { "counter-reset", ParseCssCounter },
    { "content", ParseCssContent },
    { "left", ParseCssLeft },
    { "top", ParseCssTop },
    { "right", ParseCssRight },
    { "bottom", ParseCssBottom },
    { "clip", ParseCssClip },
    { "cursor", ParseCssCursor },
    { "float", ParseCssFloat },
    { "overflow", ParseCssOverflow },
    { "ui-sbh", ParseUiSbh },
    { "ui-sbv", ParseUiSbv },
    { "position", ParseCssPosition },
    { "list-style", ParseCssListStyle },
    { "list-style-image", ParseCssListStyleImage },
    { "list-style-position", ParseCssListStylePosition },
    { "list-style-type", ParseCssListStyleType },
    { "width", ParseCssWidth },
    { "height", ParseCssHeight },
    { "max-height", ParseCssMaxHeight },
    { "max-width", ParseCssMaxWidth },
    { "min-height", ParseCssMinHeight },
    { "min-width", ParseCssMinWidth },
    { "outline", ParseCssOutline },
    { "outline-color", ParseCssOutlineColor },
    { "outline-style", ParseCssOutlineStyle },
    { "outline-width", ParseCssOutlineWidth },
    { "background", ParseCssBackground },
    { "background-color", ParseCssBackgroundColor },
    { "background-repeat", ParseCssBackgroundRepeat },
    { "background-attachment", ParseCssBackgroundAttachment },
    { "background-image", ParseCssBackgroundImage },
    { "background-position", ParseCssBackgroundPosition },
    { "white-space", ParseCssWhiteSpace },
    { "font", ParseCssFont },
    { "font-family", ParseCssFontFamily },
    { "font-style", ParseCssFontStyle },
    { "font-size", ParseCssFontSize },
    { "font-weight", ParseCssFontWeight },
    { "border", ParseCssBorder },
    { "padding", ParseCssPadding },
    { "margin", ParseCssMargin },
    { "line-height", ParseCssLineHeight },
    { "text-indent", ParseCssTextIndent },
    { "color", ParseCssColor },
    { "direction", ParseCssDirection },
    { "text-align", ParseCssTextAlign },
    { "vertical-align", ParseCssVerticalAlign },
    { "text-decoration", ParseCssTextDecoration },
    { "text-transform", ParseCssTextTransform },
    { "word-spacing", ParseCssWordSpacing },
    { "letter-spacing", ParseCssLetterSpacing },
    { "margin-left", ParseCssMarginLeft },
    { "margin-right", ParseCssMarginRight },
    { "margin-top", ParseCssMarginTop },
    { "margin-bottom", ParseCssMarginBottom },
    { "padding-left", ParseCssPaddingLeft },
    { "padding-right", ParseCssPaddingRight },
    { "padding-top", ParseCssPaddingTop },
    { "padding-bottom", ParseCssPaddingBottom },
    { "border-color", ParseCssBorderColor },
    { "border-left", ParseCssBorderLeft },
    { "border-style", ParseCssBorderStyle },
    { "border-top", ParseCssBorderTop },
    { "border-right", ParseCssBorderRight },
    { "border-bottom", ParseCssBorderBottom },
    { "border-left-color", ParseCssBorderLeftColor },
    { "border-top-color", ParseCssBorderTopColor },
    { "border-right-color", ParseCssBorderRightColor },
    { "border-bottom-color", ParseCssBorderBottomColor },
    { "border-left-width", ParseCssBorderLeftWidth },
    { "border-top-width", ParseCssBorderTopWidth },
    { "border-right-width", ParseCssBorderRightWidth },
    { "border-bottom-width", ParseCssBorderBottomWidth },
    { "border-width", ParseCssBorderWidth },
    { "border-left-style", ParseCssBorderLeftStyle },
    { "border-top-style", ParseCssBorderTopStyle },
    { "border-right-style", ParseCssBorderRightStyle },
    { "border-bottom-style", ParseCssBorderBottomStyle },
    { "ui-can-be-disable", ParseUiCanBeDisabled },
    { "ui-can-be-disabled", ParseUiCanBeDisabled },
    { "ui-can-be-active", ParseUiCanBeActive },
    { "ui-can-be-focus", ParseUiCanBeFocused },
    { "ui-can-be-focused", ParseUiCanBeFocused },
    { "ui-can-be-selected", ParseUiCanBeSelected },
    { "ui-can-be-selection", ParseUiCanBeSelected },
    { "ui-can-be-hover", ParseUiCanBeHovered },
    { "ui-can-be-hovered", ParseUiCanBeHovered },
    { "ui-can-be-press", ParseUiCanBePressed },
    { "ui-can-be-pressed", ParseUiCanBePressed },
    { "ui-can-be-link", ParseUiCanBeLink },
    { "ui-can-be-visit", ParseUiCanBeVisited },
    { "ui-can-be-visited", ParseUiCanBeVisited },
    { "ui-focus-on-make-selected", ParseUiFocusOnMakeSelected },
    { "ui-focus-on-make-selection", ParseUiFocusOnMakeSelected },
    { "ui-focus-on-make-unselected-sibling", ParseUiFocusOnMakeUnselectedSibling },
    { "ui-focus-on-make-unselection-sibling", ParseUiFocusOnMakeUnselectedSibling },
    { "ui-focus-off-make-unselected", ParseUiFocusOffMakeUnselected },
    { "ui-focus-off-make-unselection", ParseUiFocusOffMakeUnselected },
    { "ui-focus-off-make-unselected-sibling", ParseUiFocusOffMakeUnselectedSibling },
    { "ui-focus-off-make-unselection-sibling", ParseUiFocusOffMakeUnselectedSibling },
    { "ui-list-navigation", ParseUiListNavigation },
    { "ui-draw-method", ParseUiDrawMethod },
    { "ui-background-draw-method", ParseUiBackgroundDrawMethod },
    { "ui-slice", ParseUiSlice },
    { "ui-background-slice", ParseUiBackgroundSlice },
    { "ui-transparency", ParseUiTransparency },
    { "ui-background-transparency", ParseUiBackgroundTransparency },
    { "ui-focus-ensure-visibility", ParseUiFocusEnsureVisibility },
    { "ui-background-extend", ParseUiBackgroundExtend },
    { "ui-delayed-draw", ParseUiDelayedDraw },
    { "ui-sb-type", ParseUiSbType },
};

// A map of one part of the table, filled whenever it is found empty.
static RichPropertyParser RichTableLookup(CMapStringToPtr& map, int nFirst, int nEnd, LPCSTR strName)
{
    // Tested before the map is filled, so a call without a name costs nothing and gives the same
    // answer as an unknown name.
    if (strName == nullptr || *strName == '\0')
        return nullptr;
    // The first lookup of a real name copies the range [nFirst, nEnd) into the map; later ones
    // find it filled. SetAt replaces an existing key, so if a name stood twice within one range,
    // the later row would win.
    if (map.IsEmpty())
        for (int i = nFirst; i < nEnd; ++i)
            map.SetAt(CssPropertyTable[i].m_strName,
                      reinterpret_cast<void*>(CssPropertyTable[i].m_pfnParser));
    // CMapStringToPtr compares keys by case, and the table holds lower-case names: "Width" is not
    // found, "width" is. The caller has to lower the name first.
    void* p = nullptr;
    if (!map.Lookup(strName, p))
        return nullptr;
    // The map can hold only void*, so the function pointer is cast on the way in and back to the
    // same type here. A row whose parser had another signature would have to be caught by the type
    // of CssPropertyRow, not here.
    return reinterpret_cast<RichPropertyParser>(p);
}

// Searches the attribute rows only: "width" gives ParseHtmlWidth, while "margin", which has only a
// property row, gives nullptr.
RichPropertyParser RichFindAttributeParser(LPCSTR strName)
{
    // A static inside the function is built at the first call, so a lookup made while other
    // globals are being constructed still finds a usable map. The 10 is the number of entries MFC
    // allocates at a time, not a limit on the rows.
    static CMapStringToPtr g_mapAttributeParsers(10);
    return RichTableLookup(g_mapAttributeParsers, 0, __EXT_RICH_ATTRIBUTE_ROWS, strName);
}

// The counterpart for style declarations, with its own map because the shared names must not meet
// in one: here "width" gives ParseCssWidth. The range starts where the attribute rows end, so the
// two together cover the table once.
RichPropertyParser RichFindPropertyParser(LPCSTR strName)
{
    static CMapStringToPtr g_mapPropertyParsers(10);
    return RichTableLookup(g_mapPropertyParsers, __EXT_RICH_ATTRIBUTE_ROWS,
                           __EXT_RICH_PROPERTY_TABLE_ROWS, strName);
}

// Whether the declarations of a text may read the parent's style: the text without quotes,
// backslashes and blanks, in lower case, holds a name or value mark of it. Every name and value
// the tokenizer makes of the text is a run of that text (it only takes such characters out),
// so a text without a mark has no declaration that reads the parent.
static bool RichTextMayReadParent(const CString& strText)
{
    // The text is rebuilt without the skipped characters before the search, since a mark may be
    // split by them: 2e\m becomes 2em and is found.
    std::string s;
    s.reserve(static_cast<size_t>(strText.GetLength()));
    for (const char* p = strText; *p != '\0'; ++p)
        if (*p != '"' && *p != '\'' && *p != '\\' && *p != ' ')
            s += *p;
    // &s[0] is handed out as a writable buffer, which is only meaningful when there is at least
    // one character.
    if (!s.empty())
        RichLowerBuffer(&s[0], s.size());
    // Plain substring tests, so "rem", "them" or "font-family" count as marks too. Such a false
    // hit only costs the exact pass in RichItemReadsParentStyle; a missed mark would give a wrong
    // answer, so a new way to read the parent has to be added here as well as there.
    return s.find("em") != std::string::npos || s.find('%') != std::string::npos
           || s.find("inherit") != std::string::npos || s.find("line-height") != std::string::npos
           || s.find("font") != std::string::npos;
}

// Answers in two passes: a cheap scan of the whole style texts that can only rule the parent out,
// then a look at each declaration by name and value. The second pass runs only when the first
// could not decide.
bool RichItemReadsParentStyle(const CExtRichContentItem* pHolder)
{
    // A holder whose declarations are all kept as texts without a mark is decided without
    // splitting them (a sheet's large blocks would be split once more for nothing).
    bool bMayRead = false;
    POSITION posStyle = nullptr;
    CExtRichContentItem* pItem = const_cast<CExtRichContentItem*>(pHolder);
    // A style entry of kind __RCI_STYLE_ATTRIBUTE goes to the exact pass without a scan of its
    // text; for other kinds the text kept by RichSharedDeclarations is scanned. The loop ends at
    // the first entry that may read the parent, and a holder without style entries leaves bMayRead
    // false.
    for (CExtRichContentItem* pStyle = pItem->FindFirstAttribute(posStyle, "style"); pStyle != nullptr && !bMayRead;
         pStyle = pItem->FindNextAttribute(posStyle, "style"))
        bMayRead = pStyle->m_nKind == CExtRichContentItem::__RCI_STYLE_ATTRIBUTE
                   || RichTextMayReadParent(RichSharedDeclarations(pStyle)->m_strValue);
    if (!bMayRead)
        return false;
    // Declared outside the lambda so that their buffers are reused from one declaration to the
    // next instead of being allocated each time.
    std::string strName, strValue;
    // Stopped: a declaration that reads the parent's style was found.
    return !RichForEachDeclaration(const_cast<CExtRichContentItem*>(pHolder), [&](CExtRichContentItem* pDecl) {
        // The name is compared in full, unlike in the scan before: "font-family" passes that scan
        // because of "font", but does not match here and is then judged by its values alone.
        strName.assign(pDecl->m_strText, static_cast<size_t>(pDecl->m_strText.GetLength()));
        if (!strName.empty())
            RichLowerBuffer(&strName[0], strName.size());
        // A unit-less line height is a multiple of the parent's font.
        if (strName == "line-height" || strName == "font")
            return false;
        // The values are the children of the declaration. One that depends on the parent is
        // enough, so for "1px 2EM" the second value, lowered to "2em", ends the search.
        for (POSITION posValue = pDecl->m_listAttributes.GetHeadPosition(); posValue != nullptr;) {
            const CString& strText = pDecl->m_listAttributes.GetNext(posValue)->m_strValue;
            strValue.assign(strText, static_cast<size_t>(strText.GetLength()));
            if (!strValue.empty())
                RichLowerBuffer(&strValue[0], strValue.size());
            // Again a substring test, so a word that merely contains "em" is reported as reading
            // the parent. The error is on the side of depending on the parent too often, not too
            // rarely.
            if (strValue.find("em") != std::string::npos || strValue.find('%') != std::string::npos
                || strValue.find("inherit") != std::string::npos)
                return false;
        }
        // True asks for the next declaration; false, as returned above, stops the walk and becomes
        // the answer "reads the parent" through the negation.
        return true;
    });
}

// ---------------------------------------------------------------------------------------
// Helpers of the parsers
// ---------------------------------------------------------------------------------------

const CExtRichStyleDescription& RichPropParent(const CExtRichStyleDescription* pParent)
{
    // A root item has no parent style. The default style stands in for it, so callers can resolve
    // relative lengths and "inherit" without a null test of their own.
    return pParent != nullptr ? *pParent : CExtRichStyleDescription::GetDefault();
}

// Gives a layout in every case, also for a null item, so the parsers can call ParseColor and
// ParseLength directly. The result is a reference to an object owned elsewhere and must not be
// deleted.
CExtRichContentLayout& RichPropLayout(CExtRichContentItem* pItem)
{
    if (pItem != nullptr && pItem->m_pLayout != nullptr)
        return *pItem->m_pLayout;
    // Items outside a layout convert with an empty one: the converters read no document.
    static CExtRichContentLayout s_layoutRichPropFallback(nullptr, 0, 0);
    // One object serves all items without a layout, so nothing specific to an item may be stored
    // in it.
    return s_layoutRichPropFallback;
}

int RichPropCount(const CExtRichContentItem* pDecl)
{
    return static_cast<int>(pDecl->m_listAttributes.GetCount());
}

// FindIndex walks the list from its head, so reading n values one by one takes about n*n/2 steps;
// RichPropValues is the better choice for longer lists. An index past the end gives an empty
// string, the same as a value that is itself empty.
CString RichPropValue(const CExtRichContentItem* pDecl, int nIndex)
{
    POSITION pos = pDecl->m_listAttributes.FindIndex(nIndex);
    return pos != nullptr ? pDecl->m_listAttributes.GetAt(pos)->m_strValue : CString();
}

// Copies the values in one walk for parsers that go back and forth between them. The array is
// emptied first, so its size afterwards equals RichPropCount.
void RichPropValues(const CExtRichContentItem* pDecl, CStringArray& arrValues)
{
    arrValues.RemoveAll();
    for (POSITION pos = pDecl->m_listAttributes.GetHeadPosition(); pos != nullptr;)
        arrValues.Add(pDecl->m_listAttributes.GetNext(pos)->m_strValue);
}

CString RichPropTrim(LPCSTR strText)
{
    // Made from the trimmed part: one string, not a copy cut down.
    if (strText == nullptr)
        return CString();
    const auto isBlank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    // The kept part is [a, b). For "  12px " a stops at 2 and b at 6, which leaves the 4
    // characters "12px".
    size_t a = 0, b = std::strlen(strText);
    while (a < b && isBlank(strText[a]))
        ++a;
    // The test against a comes first: for a text of blanks alone a has already reached the end, so
    // this loop does not run and the length is 0.
    while (b > a && isBlank(strText[b - 1]))
        --b;
    return CString(strText + a, static_cast<int>(b - a));
}

CString RichPropTrimLower(LPCSTR strText)
{
    CString str = RichPropTrim(strText);
    const int nLength = str.GetLength();
    // An empty string is returned as it is. Otherwise GetBuffer gives a buffer of this string's
    // own, so lowering it does not change another CString that shares the text.
    if (nLength > 0) {
        RichLowerBuffer(str.GetBuffer(nLength), static_cast<size_t>(nLength));
        // The length is known and lowering keeps it, so it is passed instead of being searched for
        // again. Without this call the CString must not be used further.
        str.ReleaseBuffer(nLength);
    }
    return str;
}

// For properties that take exactly one value. With no value or several it returns false and leaves
// strValue alone; with one blank value it also returns false, but strValue has then been emptied,
// so callers should use it only after true.
bool RichPropSingle(const CExtRichContentItem* pDecl, CString& strValue)
{
    if (RichPropCount(pDecl) != 1)
        return false;
    strValue = RichPropTrimLower(pDecl->m_listAttributes.GetHead()->m_strValue);
    return !strValue.IsEmpty();
}

// 2 is yes, 1 is no and 0 is neither, so a caller can tell an unknown word from a clear "no" and
// leave the rule unchanged. The words are compared by case: the value has to be lowered first, or
// "Yes" gives 0.
int RichPropTriState(const CString& strValue)
{
    if (strValue == "yes" || strValue == "true" || strValue == "1")
        return 2;
    if (strValue == "no" || strValue == "not" || strValue == "false" || strValue == "0")
        return 1;
    return 0;
}

int RichPropInt(LPCSTR strText)
{
    if (strText == nullptr)
        return 0;
    // strtoll stops at the first character that is no digit, so "12px" gives 12 and "abc" gives 0.
    // It is read in 64 bits and then cut to the int range: "99999999999" gives INT_MAX, and still
    // larger numbers, which strtoll itself limits, end there too.
    const long long n = std::strtoll(strText, nullptr, 10);
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
}

// Tells which value of a CSS box shorthand belongs to which side. Values are written top, right,
// bottom, left, but the array is ordered left, top, right, bottom, as in a RECT. For "1px 2px 3px"
// the result is {1, 0, 1, 2}: left and right take 2px, top 1px and bottom 3px.
void RichPropBoxSides(int nCount, int arrIndexOfSide[4])
{
    // left, top, right, bottom
    switch (nCount) {
    case 1:
        arrIndexOfSide[0] = arrIndexOfSide[1] = arrIndexOfSide[2] = arrIndexOfSide[3] = 0;
        break;
    case 2:
        arrIndexOfSide[1] = arrIndexOfSide[3] = 0;
        arrIndexOfSide[0] = arrIndexOfSide[2] = 1;
        break;
    case 3:
        arrIndexOfSide[1] = 0;
        arrIndexOfSide[0] = arrIndexOfSide[2] = 1;
        arrIndexOfSide[3] = 2;
        break;
    // Four values, one for each side. Other counts land here as well: with five or more the extra
    // values are ignored, but with none the indexes point at nothing, so the caller has to check
    // for at least one value before using them.
    default:
        arrIndexOfSide[1] = 0;
        arrIndexOfSide[2] = 1;
        arrIndexOfSide[3] = 2;
        arrIndexOfSide[0] = 3;
        break;
    }
}

// ---------------------------------------------------------------------------------------
// Presentation attributes
// ---------------------------------------------------------------------------------------

// The attribute's value trimmed (and lower-cased); false when nothing is left.
static bool RichAttrText(const CExtRichContentItem* pAttr, CString& str, bool bLower)
{
    // A fast way out for attributes without a value. In this case str is not touched, while a
    // value of blanks alone leaves it empty; both return false.
    if (pAttr->m_strValue.IsEmpty())
        return false;
    str = bLower ? RichPropTrimLower(pAttr->m_strValue) : RichPropTrim(pAttr->m_strValue);
    return !str.IsEmpty();
}

double RichAttrPercent(double lfFraction, double lfLow, double lfHigh)
{
    double lf = lfFraction * 100.0;
    // Has to come before the bounds: comparisons with NaN are false, so it would pass through them
    // unchanged and reach the casts of the callers.
    if (std::isnan(lf))
        return lfLow;
    // Infinite fractions are caught here too. The small nudge added afterwards cannot push a whole
    // bound over itself: 100 becomes 100.0000001 and is cut back to 100.
    lf = lf < lfLow ? lfLow : lf > lfHigh ? lfHigh : lf;
    // "57%" reads as 0.57, and 0.57 * 100 is a hair below 57: whole percentages stay whole.
    return std::trunc(lf + (lf < 0 ? -1e-7 : 1e-7));
}

// Records the class names on the item and at once applies the rules of the linked sheets for them.
// For class="a b" on a p element the selectors are "a", "p.a", "b" and "p.b", in that order. Names
// are lowered, so selectors have to be kept in lower case to match. A rule holder is passed over,
// as it is no element to be selected.
void ParseHtmlClass(CExtRichContentItem* pItem, CExtRichContentItem* pAttr, CExtRichStyleRule& rule,
                    const CExtRichStyleDescription* pParent)
{
    CString str;
    if (pItem->m_nKind == CExtRichContentItem::__RCI_RULE_HOLDER || !RichAttrText(pAttr, str, true))
        return;
    const CString strTag = pItem->GetTagName();
    CStringList listNames;
    int nStart = 0;
    // Each piece is entered twice, first bare and then with the tag, so that the more specific
    // selector is applied after the general one.
    for (;;) {
        const int nBlank = str.Find(' ', nStart);
        const CString strPiece = nBlank < 0 ? str.Mid(nStart) : str.Mid(nStart, nBlank - nStart);
        CString strTagged;
        strTagged.Format("%s.%s", static_cast<LPCSTR>(strTag), static_cast<LPCSTR>(strPiece));
        listNames.AddTail(strPiece);
        listNames.AddTail(strTagged);
        if (nBlank < 0)
            break;
        nStart = nBlank + 1;
    }
    // The list is created at the first class attribute and belongs to the item. A further class
    // attribute adds to it rather than replacing it.
    if (pItem->m_pClassNames == nullptr)
        pItem->m_pClassNames = new CStringList;
    // This overload copies the strings of the other list, so the local one may go out of scope. It
    // is done before the test for a layout, so an item outside a layout keeps its class names
    // although no rules are applied.
    pItem->m_pClassNames->AddTail(&listNames);
    if (pItem->m_pLayout == nullptr)
        return;
    // Sheets form the outer loop: a sheet is asked for each of the names before the next sheet has
    // its turn, so the order of the linked sheets outranks the order of the names.
    const CExtRichContentLayout::LayoutList& list = pItem->m_pLayout->m_listLinkedLayouts;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentLayout* pSheet = list.GetNext(pos);
        for (POSITION posName = listNames.GetHeadPosition(); posName != nullptr;)
            pSheet->ApplyRulesForSelector(pItem, listNames.GetNext(posName), rule, pParent);
    }
}

// The identifying attributes: trimmed, case kept; blanks alone give an empty text.
static bool RichAttrIdText(const CExtRichContentItem* pAttr, CString& str)
{
    // The return value tells whether there was a value at all, not whether text is left. That
    // differs from RichAttrText, which refuses blanks.
    if (pAttr->m_strValue.IsEmpty())
        return false;
    str = RichPropTrim(pAttr->m_strValue);
    return true;
}

// This and the next three parsers write to the item and not to the rule. An attribute without a
// value keeps the former text, while a value of blanks alone sets an empty one.
void ParseHtmlId(CExtRichContentItem* pItem, CExtRichContentItem* pAttr, CExtRichStyleRule&,
                 const CExtRichStyleDescription*)
{
    CString str;
    if (RichAttrIdText(pAttr, str))
        pItem->SetId(str);
}

void ParseHtmlUiidsrc(CExtRichContentItem* pItem, CExtRichContentItem* pAttr, CExtRichStyleRule&,
                      const CExtRichStyleDescription*)
{
    CString str;
    if (RichAttrIdText(pAttr, str))
        pItem->SetUiIdSrc(str);
}

void ParseHtmlUiiddst(CExtRichContentItem* pItem, CExtRichContentItem* pAttr, CExtRichStyleRule&,
                      const CExtRichStyleDescription*)
{
    CString str;
    if (RichAttrIdText(pAttr, str))
        pItem->SetUiIdDst(str);
}

void ParseHtmlName(CExtRichContentItem* pItem, CExtRichContentItem* pAttr, CExtRichStyleRule&,
                   const CExtRichStyleDescription*)
{
    CString str;
    if (RichAttrIdText(pAttr, str))
        pItem->SetName(str);
}

// A leading sign makes the size relative, a plain number makes it absolute. The two go to
// different fields, so a relative size does not erase a font size set before.
void ParseHtmlSize(CExtRichContentItem*, CExtRichContentItem* pAttr, CExtRichStyleRule& rule,
                   const CExtRichStyleDescription*)
{
    const CString& str = pAttr->m_strValue;
    if (str.IsEmpty())
        return;
    if (str[0] == '+' || str[0] == '-') {
        // RichPropInt reads the sign along with the digits, so "+2" adds 2 and "-1" takes 1 away.
        // Relative sizes add up in the rule, and RichBoundFactor is applied to each sum.
        rule.m_dFontSizeFactor = RichBoundFactor(rule.m_dFontSizeFactor + RichPropInt(str));
        return;
    }
    // Sizes far beyond 7 give the largest length rather than an overflowed product.
    const int nValue = RichPropInt(str);
    // A number with a blank before its minus does not take the branch above, so negative values
    // can arrive here. INT_MIN is handled apart because its absolute value does not fit an int.
    const int nSize = std::min(nValue == INT_MIN ? INT_MAX : std::abs(nValue), __EXT_RICH_LENGTH_LIMIT);
    // The DC of the whole screen, needed only for its vertical resolution; it is borrowed and has
    // to be given back by ReleaseDC.
    HDC hDC = ::GetDC(nullptr);
    const int nDpi = std::abs(::GetDeviceCaps(hDC, LOGPIXELSY));
    ::ReleaseDC(nullptr, hDC);
    // Size times dpi/72 times 7/3, each step rounded by MulDiv. At 96 dpi "6" gives 8 and then
    // 56/3, rounded to 19.
    rule.m_nFontSize = std::min(::MulDiv(::MulDiv(nSize, nDpi, 72), 7, 3), __EXT_RICH_LENGTH_LIMIT);
}

// The attribute works by being there: any text that is not blank switches the flag on, even "no"
// or "0". Nothing here switches it off.
void ParseHtmlNoshade(CExtRichContentItem*, CExtRichContentItem* pAttr, CExtRichStyleRule& rule,
                      const CExtRichStyleDescription*)
{
    CString str;
    if (RichAttrText(pAttr, str, false))
        rule.m_bNoShade = 1;
}

void ParseHtmlFace(CExtRichContentItem*, CExtRichContentItem* pAttr, CExtRichStyleRule& rule,
                   const CExtRichStyleDescription*)
{
    // LF_FACESIZE counts the closing zero, so at most LF_FACESIZE - 1 characters are accepted.
    CString str;
    // A face name that does not fit a font's face field is refused, never cut into another
    // font's name: the family declared before it stays.
    if (RichAttrText(pAttr, str, true) && str.GetLength() < LF_FACESIZE)
        rule.m_strFontFamily = str;
}

void ParseHtmlColor(CExtRichContentItem* pItem, CExtRichContentItem* pAttr, CExtRichStyleRule& rule,
                    const CExtRichStyleDescription*)
{
    if (pAttr->m_strValue.IsEmpty())
        return;
    // A colour in RGB form has a zero top byte, so -1 cannot be mistaken for one and serves as the
    // mark for a text that is no colour. Black, which is 0, would not do.
    const COLORREF clr = RichPropLayout(pItem).ParseColor(pAttr->m_strValue, static_cast<COLORREF>(-1));
    if (clr != static_cast<COLORREF>(-1))
        rule.m_clrText = clr;
}

void ParseHtmlBgcolor(CExtRichContentItem* pItem, CExtRichContentItem* pAttr, CExtRichStyleRule& rule,
                      const CExtRichStyleDescription*)
{
    if (pAttr->m_strValue.IsEmpty())
        return;
    const COLORREF clr = RichPropLayout(pItem).ParseColor(pAttr->m_strValue, static_cast<COLORREF>(-1));
    if (clr == static_cast<COLORREF>(-1))
        return;
    // The colour and its mode are written together, and only after the text was read; setting the
    // mode alone would bring an undeclared colour into use.
    rule.m_clrBackground = clr;
    rule.m_nBackgroundColorMode = 1;
}

// On an img "left" and "right" say on which side it floats (0 and 1); elsewhere they align the
// text (0 and 2). The other words set the text alignment for an img too. An unknown word changes
// nothing.
void ParseHtmlAlign(CExtRichContentItem* pItem, CExtRichContentItem* pAttr, CExtRichStyleRule& rule,
                    const CExtRichStyleDescription*)
{
    CString str;
    if (!RichAttrText(pAttr, str, true))
        return;
    const bool bImage = pItem->IsTag("img");
    if (str == "left" || str == "char") {
        if (bImage)
            rule.m_nFloat = 0;
        else
            rule.m_nTextAlign = 0;
    } else if (str == "center") {
        rule.m_nTextAlign = 1;
    } else if (str == "right") {
        if (bImage)
            rule.m_nFloat = 1;
        else
            rule.m_nTextAlign = 2;
    } else if (str == "justify") {
        rule.m_nTextAlign = 3;
    } else if (str == "justifywithlastline") {
        rule.m_nTextAlign = 4;
    }
}

// The codes are 0 top, 2 middle, 3 bottom and 5 baseline, and "center" is taken as "middle". The
// gaps are no mistake to close up: whoever reads m_nVerticalAlign has to use the same numbers.
void ParseHtmlValign(CExtRichContentItem*, CExtRichContentItem* pAttr, CExtRichStyleRule& rule,
                     const CExtRichStyleDescription*)
{
    CString str;
    if (!RichAttrText(pAttr, str, true))
        return;
    if (str == "top")
        rule.m_nVerticalAlign = 0;
    else if (str == "middle" || str == "center")
        rule.m_nVerticalAlign = 2;
    else if (str == "bottom")
        rule.m_nVerticalAlign = 3;
    else if (str == "baseline")
        rule.m_nVerticalAlign = 5;
}

// A length attribute on both axes: (horizontal, vertical), default 0.
static bool RichAttrBothAxes(CExtRichContentItem* pItem, CExtRichContentItem* pAttr,
                             const CExtRichStyleDescription* pParent, int& nHorizontal, int& nVertical)
{
    CString str;
    if (!RichAttrText(pAttr, str, true))
        return false;
    CExtRichContentLayout& layout = RichPropLayout(pItem);
    // The same text is measured once for each axis, because ParseLength is told the direction and
    // its result may depend on it. On false the outputs are not touched.
    nHorizontal = layout.ParseLength(str, true, RichPropParent(pParent), 0);
    nVertical = layout.ParseLength(str, false, RichPropParent(pParent), 0);
    return true;
}

// One value serves the four sides: left and right take the horizontal measure, top and bottom the
// vertical one. Without a value the borders declared before stay.
void ParseHtmlBorder(CExtRichContentItem* pItem, CExtRichContentItem* pAttr, CExtRichStyleRule& rule,
                     const CExtRichStyleDescription* pParent)
{
    int nH = 0, nV = 0;
    if (!RichAttrBothAxes(pItem, pAttr, pParent, nH, nV))
        return;
    rule.m_rcBorder.left = rule.m_rcBorder.right = nH;
    rule.m_rcBorder.top = rule.m_rcBorder.bottom = nV;
}

void ParseHtmlCellpadding(CExtRichContentItem* pItem, CExtRichContentItem* pAttr,
                          CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent)
{
    int nH = 0, nV = 0;
    if (!RichAttrBothAxes(pItem, pAttr, pParent, nH, nV))
        return;
    rule.m_rcCellPadding.left = rule.m_rcCellPadding.right = nH;
    rule.m_rcCellPadding.top = rule.m_rcCellPadding.bottom = nV;
}

// Spacing is one distance for each axis, so it goes into a size rather than into four sides as the
// padding does.
void ParseHtmlCellspacing(CExtRichContentItem* pItem, CExtRichContentItem* pAttr,
                          CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent)
{
    int nH = 0, nV = 0;
    if (!RichAttrBothAxes(pItem, pAttr, pParent, nH, nV))
        return;
    rule.m_sizeCellSpacing.cx = nH;
    rule.m_sizeCellSpacing.cy = nV;
}

// Width or height: pixels, or a percentage 0-100 beside them.
static void RichAttrExtent(CExtRichContentItem* pItem, CExtRichContentItem* pAttr, CExtRichStyleRule& rule,
                           const CExtRichStyleDescription* pParent, bool bHorizontal)
{
    CString str;
    if (RichAttrText(pAttr, str, true))
        RichExtentFromText(pItem, rule, str, pParent, bHorizontal);
}

// Shared by the width and height attributes. The text has to arrive trimmed and in lower case, as
// "auto" is compared exactly.
void RichExtentFromText(CExtRichContentItem* pItem, CExtRichStyleRule& rule, const CString& str,
                        const CExtRichStyleDescription* pParent, bool bHorizontal)
{
    // References to the two fields of the chosen axis, so the code below is the same for width and
    // height and writes straight into the rule.
    LONG& nPixels = bHorizontal ? rule.m_sizeExplicit.cx : rule.m_sizeExplicit.cy;
    LONG& nPercent = bHorizontal ? rule.m_sizePercent.cx : rule.m_sizePercent.cy;
    // "auto" is no length: read as a number it would be a width of 0 pixels, and the layout
    // would squeeze the element to nothing. It is the automatic size, in pixels and percent;
    // as that is also what a rule holds when it says nothing of the size, it is declared, so
    // that it goes over the size of an earlier rule and the element's own.
    if (str == "auto") {
        nPixels = -1;
        nPercent = -1;
        rule.Declare(bHorizontal ? CExtRichStyleRule::__DECLARED_WIDTH : CExtRichStyleRule::__DECLARED_HEIGHT);
        return;
    }
    double lfFraction = 1.0;
    bool bPercent = false;
    // The default of -1 is the automatic size again, so a length that falls back to it does not
    // become a width of 0. Unlike the word "auto", it is not declared.
    const int n = RichPropLayout(pItem).ParseLength(str, bHorizontal, RichPropParent(pParent), -1,
                                                    &lfFraction, &bPercent);
    // Only one of the two fields is written: "50%" comes back as the fraction 0.5 and stores 50,
    // leaving the pixels as they were, and a length leaves the percentage.
    if (bPercent)
        nPercent = static_cast<LONG>(RichAttrPercent(lfFraction, 0.0, 100.0));
    else
        nPixels = n;
}

void ParseHtmlWidth(CExtRichContentItem* pItem, CExtRichContentItem* pAttr, CExtRichStyleRule& rule,
                    const CExtRichStyleDescription* pParent)
{
    RichAttrExtent(pItem, pAttr, rule, pParent, true);
}

void ParseHtmlHeight(CExtRichContentItem* pItem, CExtRichContentItem* pAttr, CExtRichStyleRule& rule,
                     const CExtRichStyleDescription* pParent)
{
    RichAttrExtent(pItem, pAttr, rule, pParent, false);
}

static void RichAttrSpan(CExtRichContentItem* pAttr, LONG& nSpan)
{
    CString str;
    if (!RichAttrText(pAttr, str, true))
        return;
    const int n = RichPropInt(str);
    // A cell covers at least itself, so "0", "-3" and text without a number give 1. Only a missing
    // or blank value leaves the span of the rule as it was.
    nSpan = n < 2 ? 1 : n;
}

void ParseHtmlColspan(CExtRichContentItem*, CExtRichContentItem* pAttr, CExtRichStyleRule& rule,
                      const CExtRichStyleDescription*)
{
    RichAttrSpan(pAttr, rule.m_sizeSpan.cx);
}

void ParseHtmlRowspan(CExtRichContentItem*, CExtRichContentItem* pAttr, CExtRichStyleRule& rule,
                      const CExtRichStyleDescription*)
{
    RichAttrSpan(pAttr, rule.m_sizeSpan.cy);
}

// Reads one minimum or maximum and writes either nPixels or lfPercent, never both. Words such as
// "inherit" have to be sorted out before, as RichPropLimitValue does.
void RichPropLimit(CExtRichContentItem* pItem, const CString& str,
                   const CExtRichStyleDescription* pParent, bool bHorizontal, int& nPixels,
                   double& lfPercent)
{
    double lfFraction = 1.0;
    bool bPercent = false, bPlain = false;
    const int n = RichPropLayout(pItem).ParseLength(str, bHorizontal, RichPropParent(pParent), -1,
                                                    &lfFraction, &bPercent, &bPlain);
    if (bPlain) {
        // A plain number is read again from the text and loses its sign: "-20" gives 20. The work
        // is done in 64 bits because the negative of INT_MIN does not fit an int; it is then cut
        // to INT_MAX.
        const long long nValue = RichPropInt(str);
        nPixels = static_cast<int>(std::min<long long>(nValue < 0 ? -nValue : nValue, INT_MAX));
    } else if (bPercent) {
        lfPercent = RichAttrPercent(lfFraction, 0.0, 100.0);
    } else {
        // A negative length, and with it the default of -1, becomes 0. It must not be stored as
        // -1, since that value stands for "no limit".
        nPixels = n < 0 ? 0 : n;
    }
}

// Serves the eight limits through one row of g_arrRichPropLimits, which names the fields, the word
// for "no limit" and the flag to declare. The text is expected trimmed and in lower case.
void RichPropLimitValue(CExtRichContentItem* pItem, CExtRichStyleRule& rule, const CString& str,
                        const CExtRichStyleDescription* pParent, bool bHorizontal,
                        const RichPropLimitField& f)
{
    // The member pointers of the row are used on the rule and on the parent's style alike, which
    // works only as long as both get these fields from the same class.
    const CExtRichStyleDescription& styleParent = RichPropParent(pParent);
    int& nPixels = rule.*f.m_pnPixels;
    double& lfPercent = rule.*f.m_plfPercent;
    // Without a parent this takes the limit of the default style, through RichPropParent.
    if (str == "inherit") {
        nPixels = styleParent.*f.m_pnPixels;
    } else if (f.m_strNoLimit != nullptr && str == f.m_strNoLimit) {
        // A row without such a word has nullptr here and must be tested first; its text then goes
        // on to be read as a length. Where the row has the word but no flag, only the pixels are
        // reset.
        nPixels = -1;
        if (f.m_nDeclared != 0) {
            // No limit at all: neither in pixels nor in percent, over the parent's.
            lfPercent = -1.0;
            rule.Declare(f.m_nDeclared);
        }
    } else {
        RichPropLimit(pItem, str, pParent, bHorizontal, nPixels, lfPercent);
    }
}

// Two groups of four in the same order: min-height, max-height, min-width, max-width. Rows are
// picked by number, 0 to 3 in the attribute parsers below, so a row that is moved or inserted
// silently changes which field a parser writes.
const RichPropLimitField g_arrRichPropLimits[8] = {
    // Attributes: "auto" for no limit.
    { &CExtRichStyleRule::m_nMinHeight, &CExtRichStyleRule::m_dMinHeightPercent, "auto", 0 },
    { &CExtRichStyleRule::m_nMaxHeight, &CExtRichStyleRule::m_dMaxHeightPercent, "auto",
      CExtRichStyleRule::__DECLARED_MAX_HEIGHT },
    { &CExtRichStyleRule::m_nMinWidth, &CExtRichStyleRule::m_dMinWidthPercent, "auto", 0 },
    { &CExtRichStyleRule::m_nMaxWidth, &CExtRichStyleRule::m_dMaxWidthPercent, "auto",
      CExtRichStyleRule::__DECLARED_MAX_WIDTH },
    // Properties: "none" for no limit, and only for the maximums.
    { &CExtRichStyleRule::m_nMinHeight, &CExtRichStyleRule::m_dMinHeightPercent, nullptr, 0 },
    { &CExtRichStyleRule::m_nMaxHeight, &CExtRichStyleRule::m_dMaxHeightPercent, "none",
      CExtRichStyleRule::__DECLARED_MAX_HEIGHT },
    { &CExtRichStyleRule::m_nMinWidth, &CExtRichStyleRule::m_dMinWidthPercent, nullptr, 0 },
    { &CExtRichStyleRule::m_nMaxWidth, &CExtRichStyleRule::m_dMaxWidthPercent, "none",
      CExtRichStyleRule::__DECLARED_MAX_WIDTH },
};

// Attributes measure all four limits on the vertical axis.
static void RichAttrLimit(CExtRichContentItem* pItem, CExtRichContentItem* pAttr,
                          CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent, int nLimit)
{
    // nLimit has to be 0 to 3, the attribute rows; a row from the second group would look for
    // "none" instead of "auto".
    CString str;
    if (RichAttrText(pAttr, str, true))
        RichPropLimitValue(pItem, rule, str, pParent, false, g_arrRichPropLimits[nLimit]);
}

void ParseHtmlMinHeight(CExtRichContentItem* pItem, CExtRichContentItem* pAttr,
                        CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent)
{
    RichAttrLimit(pItem, pAttr, rule, pParent, 0);
}

// Here "auto" does more than for the minimums: its row carries a flag, so the percentage is
// cleared as well and the absence of a limit is declared.
void ParseHtmlMaxHeight(CExtRichContentItem* pItem, CExtRichContentItem* pAttr,
                        CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent)
{
    RichAttrLimit(pItem, pAttr, rule, pParent, 1);
}

void ParseHtmlMinWidth(CExtRichContentItem* pItem, CExtRichContentItem* pAttr,
                       CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent)
{
    RichAttrLimit(pItem, pAttr, rule, pParent, 2);
}

void ParseHtmlMaxWidth(CExtRichContentItem* pItem, CExtRichContentItem* pAttr,
                       CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent)
{
    RichAttrLimit(pItem, pAttr, rule, pParent, 3);
}

// Reads a shorthand of up to three parts whose order is fixed but whose parts may be left out or
// refused. Each stage is a method of the item that tries to apply one value to the rule and
// returns whether it took it.
void RichPropStaged(CExtRichContentItem* pItem, CExtRichContentItem* pDecl, CExtRichStyleRule& rule,
                    const CExtRichStyleDescription* pParent, const RichPropApplier (&arrStages)[3])
{
    // Too many values refuse the whole declaration before a stage is called, rather than applying
    // its first three.
    const int n = RichPropCount(pDecl);
    if (n < 1 || n > 3)
        return;
    int nStage = 0;
    // A stage stays current until it accepts a value; a refused value is dropped and not offered
    // to a later stage. With values x, y, z, if the first stage refuses x and takes y, z goes to
    // the second stage and the third is not called.
    for (int i = 0; i < n && nStage < 3; ++i)
        if ((pItem->*arrStages[nStage])(rule, pParent, RichPropValue(pDecl, i)))
            ++nStage;
}
