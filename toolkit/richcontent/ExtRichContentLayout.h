// A rich document: a layout object that owns a tree of content items (the root, elements,
// words, blanks, attributes and declarations), parses HTML and plain text into it, reads
// colour and length values, and measures and draws runs of text. The plain engine's document
// is the root, one paragraph and its runs (words, blanks, tabs, mnemonic characters) and line
// breaks; it is laid out in a rectangle at 0, 90, 180 or 270 degrees and painted run by run
// (themed text, the disabled effect, or TextOut with the DC's font, turned for rotated text).
#pragma once

#include "CExtHashMapT.h"
#include "ExtArray.h"
#include "ExtRichContentEvents.h"
#include "ExtRichDrawText.h"
#include "ExtRichStyleDescription.h"
#include "ExtRichStyleRule.h"

#include <string>
#include <typeinfo>
#include <vector>

class CExtBitmap;
class CExtRichContentItem;
class CExtRichContentLayout;
struct PAINTSCROLLBARDATA;
class CExtRichDocObjectBase;
class CExtRichDocObjectContainer;

// One row of a table's grid.
class CExtRichTableRow
{
public:
    // One entry per grid column; null where a span covers the position or no cell stands.
    CExtArray<CExtRichContentItem*> m_arrCells;
    // The row element (or the row group whose loose cells make up the row).
    CExtRichContentItem* m_pRowElement = nullptr;
    int m_nHeight = 0;
    int m_nMinHeight = 0;   // the largest minimum height of its cells
};

// The column and row grid of a table element: measurement builds it from the table's rows
// and cells, layout fits the columns into the table's width and places the cells. Indices
// outside the grid raise the framework's invalid-argument error, except where told.
class CExtRichTableLayout
{
public:
    virtual ~CExtRichTableLayout();

    // Empties everything, then the given number of rows of null cells and the column arrays
    // (0.0 and 0) for that many columns.
    void SetGridSize(int nColumns, int nRows);
    void RemoveAll();
    // The row object, made (with the rows before it) when missing.
    CExtRichTableRow* GetRow(int nRow);
    // (columns, rows).
    SIZE GetGridSize() const;
    int SumColumnWidths() const;
    int SumColumnMinWidths() const;
    // (colspan, rowspan) at a position: (1, 1) but at the origin of a span.
    SIZE GetSpanSize(int nColumn, int nRow) const;
    // Stores at least (1, 1); positions outside the grid are ignored.
    void SetSpanSize(int nColumn, int nRow, SIZE size);
    // 0 for a (1, 1) position, 1 for the origin of a larger span.
    int GetSpanState(int nColumn, int nRow) const;
    void ResetSpanSizes();
    // The rectangle of a range of columns and rows from the grid's corner (indices clamped to
    // the grid): the column widths and row heights, or the minimum widths and heights. A
    // range that ends before it begins is empty.
    RECT GetCellRangeRect(int nFirstColumn, int nFirstRow, int nLastColumn, int nLastRow,
                          bool bUseWidths) const;

    CExtArray<CExtRichTableRow*> m_arrRows;     // owned
    CExtArray<double> m_arrColumnPercents;      // 0.0 to 1.0; 0.0 without a percentage
    CExtArray<int> m_arrColumnWidths;
    CExtArray<int> m_arrColumnMinWidths;
    std::vector<SIZE> m_arrSpanSizes;           // column + row * columns
    // What measurement found, for every layout to start from: the preferred widths, the
    // percentages and the table's measured size.
    std::vector<int> m_arrMeasuredWidths;
    std::vector<double> m_arrMeasuredPercents;
    SIZE m_sizeMeasured = { 0, 0 };
    bool m_bMeasuredKept = false;   // m_sizeMeasured holds the measured size of the last measurement
    // Per cell of one position: its height as measured alone, the height it is first laid out
    // at in every layout (a layout of the same cell at the same size is then reused).
    std::vector<int> m_arrNaturalHeights;       // column + row * columns
    int m_nColumns = 0;
    // The grid would hold more positions than a table may have: the table is laid out as
    // block content.
    bool m_bBlockContent = false;
    // Grids of more positions than this are not built.
    enum { __RTL_MAX_POSITIONS = 4000000 };
};

// The storage of a layout's items: equal slots carved from blocks, given back to a free list
// when an item dies and handed to the next one. A document of a megabyte has hundreds of
// thousands of items; one heap call each made loading and freeing it slow. The blocks go
// back to the heap when the layout and the last of its items are gone.
class CExtRichItemPool
{
public:
    explicit CExtRichItemPool(size_t nSlotSize);
    // A slot of the pool's size, or null for any other size (the caller takes the heap).
    void* Allocate(size_t nSize);
    void Free(void* p);
    // A block of nSize bytes over slots that follow one another in the newest block (an
    // element's computed style, larger than an item), or null when they are not free there
    // (the caller takes the heap). Each slot counts as live until FreeSpan gives it back.
    void* AllocateSpan(size_t nSize);
    void FreeSpan(void* p, size_t nSize);
    // The layout is gone: the pool goes now, or with its last item.
    void Release();
    size_t GetLiveCount() const { return m_nLive; }
    size_t GetBlockCount() const { return m_arrBlocks.size(); }

private:
    ~CExtRichItemPool();
    CExtRichItemPool(const CExtRichItemPool&) = delete;
    CExtRichItemPool& operator=(const CExtRichItemPool&) = delete;

    struct Slot
    {
        Slot* pNext;
    };
    size_t m_nSlotSize;
    Slot* m_pFree;          // slots given back
    BYTE* m_pNext;          // the newest block's slots not handed out yet
    BYTE* m_pEnd;
    std::vector<void*> m_arrBlocks;
    size_t m_nLive;
    bool m_bReleased;
};

// What a host asks the document about a point: the point (document coordinates) and, after
// the test, one entry per item hit, from the deepest item to the outermost.
class CExtRichContentHitTestInfo
{
public:
    // Area codes of an entry: which part of the item's box the point lies in.
    enum
    {
        __RHT_VSB_BUTTON1 = 0x1,        // vertical bar: button 1, button 2, page before,
        __RHT_VSB_BUTTON2 = 0x2,        // page after, thumb
        __RHT_VSB_PAGE_BEFORE = 0x3,
        __RHT_VSB_PAGE_AFTER = 0x4,
        __RHT_VSB_THUMB = 0x5,
        __RHT_VSB_MASK = 0xF,
        __RHT_HSB_BUTTON1 = 0x10,       // horizontal bar, the same parts
        __RHT_HSB_BUTTON2 = 0x20,
        __RHT_HSB_PAGE_BEFORE = 0x30,
        __RHT_HSB_PAGE_AFTER = 0x40,
        __RHT_HSB_THUMB = 0x50,
        __RHT_HSB_MASK = 0xF0,
        __RHT_PADDING_RIGHT = 0x100,
        __RHT_PADDING_TOP = 0x200,
        __RHT_PADDING_BOTTOM = 0x300,
        __RHT_BORDER_RIGHT = 0x400,
        __RHT_BORDER_TOP = 0x800,
        __RHT_BORDER_BOTTOM = 0xC00,
        __RHT_OUTER_RIGHT = 0x1000,     // outer spacing: cell padding and margins
        __RHT_OUTER_TOP = 0x2000,
        __RHT_OUTER_BOTTOM = 0x3000,
        __RHT_SB_CORNER = 0x4000,
        __RHT_CONTENT = 0x8000,
        __RHT_HSB_OTHER = 0x10000,      // horizontal bar: disabled, or on no part
        __RHT_VSB_OTHER = 0x20000,
        __RHT_OUTER_LEFT = 0x40000,     // the left strips (the other sides' two-bit fields
        __RHT_BORDER_LEFT = 0x80000,    // have no value left for them)
        __RHT_PADDING_LEFT = 0x100000,
    };
    struct ht_item_t
    {
        ht_item_t();
        CExtRichContentItem* m_pItem;
        DWORD m_dwAreaCode;
        RECT m_rcTop, m_rcBottom, m_rcLeft, m_rcRight;
        RECT m_rcScrollBar;
    };
    typedef CList<ht_item_t, const ht_item_t&> HitList;

    explicit CExtRichContentHitTestInfo(POINT pt) : m_ptHitTest(pt) {}
    // The deepest item hit, null when none.
    CExtRichContentItem* GetDeepestItem() const
    {
        return m_listHits.IsEmpty() ? nullptr : m_listHits.GetHead().m_pItem;
    }

    POINT m_ptHitTest;
    HitList m_listHits;
};

class CExtRichContentItem
{
public:
    enum e_kind_t
    {
        __RCI_ROOT = -1,
        __RCI_TEXT = 0,             // a word run
        __RCI_SPACE = 1,            // blanks (and tabs when they are expanded)
        __RCI_ELEMENT = 2,          // a tag: "p", "br", ...
        __RCI_ATTRIBUTE = 3,        // name in m_strText, value in m_strValue
        __RCI_STYLE_ATTRIBUTE = 4,  // a "style" attribute whose value was split
        __RCI_DECLARATION = 5,      // a declaration of a style attribute, or one of its values
        __RCI_RULE_HOLDER = 6,      // the declarations of one selector
        __RCI_TITLE = 7,            // "title", "style", "script", "meta" and "link" elements:
        __RCI_STYLE = 8,            // kept in the tree and in the head-item list, never shown
        __RCI_SCRIPT = 9,
        __RCI_META = 10,
        __RCI_LINK = 11,
    };
    // m_nTagFlags
    enum
    {
        __RCI_TAG_CLOSING = 0x01,   // a closing tag
        __RCI_TAG_NO_END = 0x02,    // no end tag: an empty element or one written "/>"
        __RCI_TAG_MEASURED = 0x04,  // made by measurement
    };
    // m_nItemFlags
    enum
    {
        __RCI_ITEM_LAID_OUT = 0x01,         // an atomic inline box laid out; a word start
        __RCI_ITEM_BEFORE = 0x02,           // ":before" content
        __RCI_ITEM_AFTER = 0x04,            // ":after" content
        __RCI_ITEM_MARKER = 0x08,           // an inside list marker
        __RCI_ITEM_STYLE_COMMENT = 0x10,    // a "style" element whose content followed "<!--"
    };
    // m_nTextFlags
    enum
    {
        __RCI_TEXT_PREFIX = 0x01,           // after a mnemonic "&": drawn underlined
        __RCI_TEXT_PREFIX_ONLY = 0x02,      // only the prefix underline is drawn
    };
    // m_nParseStatus
    enum
    {
        __RCI_PARSE_OK = 0,
        __RCI_PARSE_UNMATCHED_CLOSE = 1,    // a closing tag that closed nothing; not in the tree
        __RCI_PARSE_BAD_TAG = 2,            // a tag the tag parser refused; parsing stopped
        __RCI_PARSE_LEFT_OPEN = 3,          // open at the end of the text (the root too)
        __RCI_PARSE_EMPTY_NAME = 4,         // "=" (or ":") with no name before it
        __RCI_PARSE_BAD_TEXT = 5,           // a text run the splitter refused; parsing stopped
        __RCI_PARSE_UNKNOWN_SHEET = 6,      // a link to a style sheet that is not registered
    };
    typedef CTypedPtrList<CPtrList, CExtRichContentItem*> ItemList;

    // A run of the plain engine, placed by the layout.
    CExtRichContentItem(int nKind, LPCSTR strText);
    // An item of a layout. With a parent and no siblings it follows the parent's last child
    // (the last attribute for kinds 3 to 5); the creator adds it to the lists.
    CExtRichContentItem(CExtRichContentLayout* pLayout, int nKind,
                        CExtRichContentItem* pParent = nullptr,
                        CExtRichContentItem* pPrev = nullptr,
                        CExtRichContentItem* pNext = nullptr);
    // Deletes the attribute items; the children belong to the layout.
    virtual ~CExtRichContentItem();

    // Items of a layout live in its pool (new (pLayout) CExtRichContentItem(pLayout, ...));
    // any other item, and one of a size the pool does not keep, on the heap. Either kind is
    // given back with delete.
    static void* operator new(size_t nSize);
    static void* operator new(size_t nSize, CExtRichContentLayout* pLayout);
    static void operator delete(void* p);
    static void operator delete(void* p, CExtRichContentLayout* pLayout);

    // Elements and the root.
    virtual bool IsElement() const;
    // Marks the computed style out of date (back to the engine's default) and the own rule
    // uncollected; with bRecursive for the whole subtree.
    virtual void ResetComputedState(bool bRecursive, bool bResetStyle, bool bResetRule);
    // The rule of the element's own declarations, made on first request.
    virtual CExtRichStyleRule* GetOwnRule();
    // The computed style, made on first request; items that are no element answer their
    // parent's.
    virtual CExtRichStyleDescription* GetStyle();
    // What GetStyle answers, for the passes, which ask it many times for each item: an item of
    // this class itself whose style (or whose element's) is made already reads it in place,
    // without the two virtual calls. An item of a derived class, which may answer otherwise,
    // is asked through GetStyle, and so is every item whose style is still to be made.
    CExtRichStyleDescription* StyleOf()
    {
        if (IsOfItemClass()) {
            if (m_nKind == __RCI_ELEMENT || m_nKind == __RCI_ROOT) {
                if (m_pStyle != nullptr)
                    return m_pStyle;
            } else if (m_pParent != nullptr && m_pParent->IsOfItemClass()
                       && (m_pParent->m_nKind == __RCI_ELEMENT || m_pParent->m_nKind == __RCI_ROOT)
                       && m_pParent->m_pStyle != nullptr) {
                return m_pParent->m_pStyle;
            }
        }
        return GetStyle();
    }
    // IsElement and IsDisplayed(false) as the passes ask them, in place for an item of this
    // class itself, through the virtual calls for any other.
    bool IsElementItem() const
    {
        if (!IsOfItemClass())
            return IsElement();
        return m_nKind == __RCI_ELEMENT || m_nKind == __RCI_ROOT;
    }
    bool IsDisplayedItem()
    {
        if (!IsOfItemClass())
            return IsDisplayed(false);
        return m_nKind <= __RCI_ELEMENT && StyleOf()->m_nDisplay != 0;
    }
    // Every ancestor displayed (bDisplayOnly) or, besides, the item inside the rectangles of
    // the ancestors that clip their content; bPartial: a partly visible item counts.
    virtual bool IsVisibleThroughAncestors(bool bDisplayOnly, bool bPartial);
    // Display not "none" (elements and runs only).
    virtual bool IsDisplayed(bool bCheckAncestors);
    // Displayed and visible.
    virtual bool IsShown(bool bCheckAncestors);
    virtual bool CanBeHovered(bool bCheckAncestors, bool bGeometric);
    virtual bool CanBeFocused(bool bCheckAncestors);
    // The next item in document order (children first), null after the last one.
    virtual CExtRichContentItem* GetNextInDocument() const;
    // The previous item in document order; the root answers the document's last item.
    virtual CExtRichContentItem* GetPreviousInDocument() const;
    // Whether a linked style sheet has a pseudo-class variant for this element and state.
    virtual bool IsStateSensitive(const state_info_t& state);
    // The item's rectangle moved by the scroll positions of its ancestors, up to the first
    // absolutely or fixed positioned one.
    virtual void GetScrolledRect(RECT* pRect);
    // The four identifying texts: a setter unregisters the old text from the layout's
    // index, stores the new one (empty for null) and registers it.
    virtual bool SetUiIdSrc(LPCSTR strText);
    virtual CString GetUiIdSrc() const;
    virtual bool SetUiIdDst(LPCSTR strText);
    virtual CString GetUiIdDst() const;
    virtual bool SetId(LPCSTR strText);
    virtual CString GetId() const;
    virtual bool SetName(LPCSTR strText);
    virtual CString GetName() const;
    // Elements: the tag name in lower case; others: empty.
    virtual CString GetTagName() const;
    // An element of the tag (a name in lower case), the case of its own name aside; no copy
    // of the name is made (the passes ask each element this many times).
    bool IsTag(LPCSTR strLowerName) const
    {
        if (!IsElementItem())
            return false;
        // Most questions are answered by the first letter, without the run time's comparison
        // (a call into the system library for each element a pass asks about).
        const unsigned char c = static_cast<unsigned char>(static_cast<LPCSTR>(m_strText)[0]);
        const unsigned char cLower = c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
        if (c < 0x80 && cLower != static_cast<unsigned char>(*strLowerName))
            return false;
        return m_strText.CompareNoCase(strLowerName) == 0;
    }
    // The element's declarations into the rule: collected once, then replayed from the own
    // rule.
    virtual void MergeRules(CExtRichStyleRule& rule, const CExtRichStyleDescription* pParentStyle);
    // The rule a rule holder keeps from its last collection under such a parent style, read in
    // place; nullptr when MergeRules would collect it afresh.
    const CExtRichStyleRule* FindKeptRule(const CExtRichStyleDescription* pParentStyle) const;
    virtual void ApplyAttributesAndStyle(CExtRichStyleRule& rule,
                                         const CExtRichStyleDescription* pParentStyle);
    // The tag rules of the linked style sheets, then the presentation attributes.
    virtual void ApplyHtmlAttributes(CExtRichStyleRule& rule,
                                     const CExtRichStyleDescription* pParentStyle);
    // The declarations of the "style" attributes.
    virtual void ApplyStyleAttribute(CExtRichStyleRule& rule,
                                     const CExtRichStyleDescription* pParentStyle);
    // The tag text into the tag name and attribute items; false for "=" without a name.
    virtual bool ParseTagAttributes();
    // A "style" attribute into declaration items; false for ":" without a name.
    virtual bool ParseStyleAttribute();
    // Value items of a declaration: "content", "font-family" and every other property.
    virtual bool ParseContentValue(ItemList& listTarget, LPCSTR strValue);
    virtual bool ParseFontFamilyValue(ItemList& listTarget, LPCSTR strValue);
    virtual bool ParseValueList(ItemList& listTarget, LPCSTR strValue);
    // A text run into word, blank (and, inside "pre", line-break) items of the layout; false
    // when memory ran out on the way (the items made until then stay in the layout's list).
    virtual bool SplitTextRun(bool bLineFeedToBr);
    // The same for a text that is not kept in an item: the parser's runs.
    static bool SplitText(CExtRichContentLayout* pLayout, LPCSTR strText, size_t nLength,
                          bool bLineFeedToBr);
    static void SplitTextInto(CExtRichContentLayout* pLayout, LPCSTR strText, size_t nLength,
                              bool bLineFeedToBr);
    virtual bool IsRoot() const;

    // A free style text ("color: blue") over the element's computed style; the result
    // stays until a forced update.
    virtual void ApplyStyleText(LPCSTR strStyleText);
    // The value appliers of the property parsers: each takes a copy of the value text and
    // answers whether it took the value; nothing is written for a refused one. Side flags
    // are left, right, top, bottom.
    virtual bool ApplyBorderStyle(CExtRichStyleRule& rule, LPCSTR strValue, bool bLeft,
                                  bool bRight, bool bTop, bool bBottom);
    virtual bool ApplyBorderColor(CExtRichStyleRule& rule, LPCSTR strValue, bool bLeft,
                                  bool bRight, bool bTop, bool bBottom);
    virtual bool ApplyBorderWidth(CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent,
                                  LPCSTR strValue, bool bLeft, bool bRight, bool bTop,
                                  bool bBottom);
    virtual bool ApplyMargin(CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent,
                             LPCSTR strValue, bool bLeft, bool bRight, bool bTop, bool bBottom);
    virtual bool ApplyPadding(CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent,
                              LPCSTR strValue, bool bLeft, bool bRight, bool bTop, bool bBottom);
    virtual bool ApplyFontFamily(CExtRichStyleRule& rule, LPCSTR strValue);
    virtual bool ApplyFontStyle(CExtRichStyleRule& rule, LPCSTR strValue);
    virtual bool ApplyFontSize(CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent,
                               LPCSTR strValue);
    virtual bool ApplyFontWeight(CExtRichStyleRule& rule, LPCSTR strValue);
    virtual bool ApplyLineHeight(CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent,
                                 LPCSTR strValue);
    virtual bool ApplyOutlineColor(CExtRichStyleRule& rule,
                                   const CExtRichStyleDescription* pParent, LPCSTR strValue);
    virtual bool ApplyOutlineStyle(CExtRichStyleRule& rule,
                                   const CExtRichStyleDescription* pParent, LPCSTR strValue);
    virtual bool ApplyOutlineWidth(CExtRichStyleRule& rule,
                                   const CExtRichStyleDescription* pParent, LPCSTR strValue);
    virtual bool ApplyListStyleImage(CExtRichStyleRule& rule,
                                     const CExtRichStyleDescription* pParent, LPCSTR strValue);
    virtual bool ApplyListStylePosition(CExtRichStyleRule& rule,
                                        const CExtRichStyleDescription* pParent, LPCSTR strValue);
    virtual bool ApplyListStyleType(CExtRichStyleRule& rule,
                                    const CExtRichStyleDescription* pParent, LPCSTR strValue);
    // nSide: 0 left, 1 top, 2 right, 3 bottom.
    virtual void ApplyOffset(CExtRichStyleRule& rule, const CExtRichStyleDescription* pParent,
                             LPCSTR strValue, int nSide);
    virtual bool ApplyBackgroundColor(CExtRichStyleRule& rule,
                                      const CExtRichStyleDescription* pParent, LPCSTR strValue);
    virtual bool ApplyBackgroundImage(CExtRichStyleRule& rule,
                                      const CExtRichStyleDescription* pParent, LPCSTR strValue);
    virtual bool ApplyBackgroundRepeat(CExtRichStyleRule& rule, LPCSTR strValue);
    virtual bool ApplyBackgroundAttachment(CExtRichStyleRule& rule, LPCSTR strValue);
    // nCount: the position values of the declaration; nIndex: this one's, from 1.
    virtual bool ApplyBackgroundPosition(CExtRichStyleRule& rule,
                                         const CExtRichStyleDescription* pParent,
                                         LPCSTR strValue, int nCount, int nIndex);
    // Generated-content text: quotes, "none" and attr() references resolved.
    virtual CString ExpandContent(LPCSTR strContent);
    // Attributes by name without regard to case (null when there is none); declarations and
    // rule holders search from their last attribute back.
    virtual CExtRichContentItem* FindAttribute(LPCSTR strName);
    virtual CExtRichContentItem* FindFirstAttribute(POSITION& pos, LPCSTR strName);
    virtual CExtRichContentItem* FindNextAttribute(POSITION& pos, LPCSTR strName);
    // Children by their text (bDisplayText: by the display text).
    virtual CExtRichContentItem* FindChild(LPCSTR strName, bool bDisplayText);
    virtual CExtRichContentItem* FindFirstChild(POSITION& pos, LPCSTR strName, bool bDisplayText);
    virtual CExtRichContentItem* FindNextChild(POSITION& pos, LPCSTR strName, bool bDisplayText);
    // The image named by the element's "src" attribute.
    virtual CExtBitmap* GetImage();

    // Elements that never have an end tag ("br", "hr", "meta", "link", comments, the
    // doctype and conditional comments).
    virtual bool IsSpecialTag();
    // Layout of a document. Inline-level: inline elements, undisplayed ones and the kinds
    // above elements; not runs or the root.
    virtual bool IsInlineLevel();
    // The root, blocks, list items, run-ins, captions, cells and docked elements.
    virtual bool IsBlockContainer();
    virtual bool IsNowrapInline();
    // Neither inline-level nor a block container: words, blanks, and elements of the table
    // display classes and the like.
    virtual bool IsNeitherInlineNorBlock();
    // The items of this element's inline flow: words, blanks, atomic boxes and block-level
    // children, inline elements flattened away (bNested: this item as one of them).
    virtual void CollectFlowItems(ItemList& listTarget, bool bNested);
    // The whole pass on the root: generated content, measurement, the root's layout and then
    // each absolutely or fixed positioned element's, and the rotation of the rectangles.
    virtual void LayoutInRect(CDC* pDC, const RECT& rcTarget);
    // Measured and minimum sizes, ascent and external leading of the subtree.
    virtual void Measure(CDC* pDC, const RECT& rcAvailable);
    // Computed styles, ":before" and ":after" content, list numbers and markers, the docking
    // lists and the layout's lists of positioned items, over the subtree.
    virtual void Prepare(CDC* pDC, const CExtRichStyleDescription* pParentStyle,
                         const RECT& rcTarget);
    // The subtree's rectangles into the layout's angle.
    virtual void RotateLayoutRects(CDC* pDC);
    // Lays the element out in an available rectangle; pPassRoot: the positioned element whose
    // own pass this is (null in the normal pass); bRelayout: again, with scroll bars reserved.
    virtual void Layout(CDC* pDC, const RECT& rcAvailable, CExtRichContentItem* pPassRoot,
                        bool bRelayout);
    // Shares the free space of a line between its words (the items pFirst up to pEnd, null:
    // to the end of the flow).
    virtual void JustifyLine(CDC* pDC, const RECT& rcLineBox, int nUsedWidth,
                             CExtRichContentItem* pFirst, CExtRichContentItem* pEnd,
                             ItemList& listFlow, bool bFirstLine,
                             const CExtRichStyleDescription& style);
    // The union of the table cells, rows and row groups among the children.
    virtual void UnionTablePartRects();
    // Vertical alignment of images on one line; the new line height, or 0.
    virtual int AlignLineImages(CExtRichContentItem* pFirst, CExtRichContentItem* pEnd,
                                ItemList& listFlow, int nLineHeight);
    // Moves the item (bMoveSelf) and its relative and static children with their subtrees;
    // a float moves only when forced.
    virtual void OffsetSubtree(POINT ptDelta, bool bMoveSelf, bool bMoveChildren, bool bForce);
    // An inline element's temporary rectangle: the union of its children's.
    virtual void ComputeInlineBounds();
    virtual void ClearInlineBounds();
    // How far "sub" moves the item down and "super" up (negative).
    virtual int GetScriptShift();
    // The rectangle in which a list marker of a size is drawn: at the line's start, or at
    // the item's end (nPosition 1), for the angle.
    virtual void CalcMarkerRect(RECT* pRect, int nAngle, int nPosition, const RECT& rcLine,
                                const RECT& rcOther, SIZE sizeMarker, int nBaseline,
                                int nGapInner, int nGapOuter);

    // ---- Notifications: each hands its event with this item to the layout's listeners and
    // answers whether one took it. The state-change request's mask has bit i set for each
    // non-zero entry i of the state record.
    virtual bool OnStateChangeRequest(LPARAM lParam, DWORD dwStateMask, DWORD dwStateValue,
                                      bool bRecursive);
    virtual bool OnItemEvent2(LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4, LPARAM l5, LPARAM l6);
    virtual bool OnSelectionChanged(LPARAM lParam, bool bSelected);
    // Also enables or disables the embedded window (a dead one is forgotten).
    virtual bool OnDisabledChanged(LPARAM lParam, bool bDisabled);
    // The focus rules of the computed style first (selection, siblings, scrolling into view).
    virtual bool OnFocusGained(LPARAM l1, LPARAM l2);
    virtual bool OnFocusLost(LPARAM l1, LPARAM l2);
    // Scrolls the item when no listener takes the wheel; nWheelDelta is the raw delta (120 a
    // notch).
    virtual bool OnMouseWheel(LPARAM lParam, short nWheelDelta, int x, int y, LPARAM lParam2,
                              HWND hWndInvalidate);
    virtual bool OnItemEvent8(LPARAM l1, LPARAM l2, LPARAM l3);
    virtual bool OnItemEvent9(LPARAM l1, LPARAM l2, LPARAM l3);
    virtual bool OnItemEvent10(LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4, LPARAM l5, LPARAM l6);
    virtual bool OnItemEvent11(LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4, LPARAM l5, LPARAM l6);
    virtual bool OnItemEvent12(LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4, LPARAM l5);
    virtual bool OnItemEvent13(LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4, LPARAM l5);
    virtual int QueryScrollBarType();

    // ---- Interactive states (2 on, 0 off). ApplyStates: true at once for an all-zero mask,
    // else SetStates; SetStates gives every masked entry the value (children too with
    // bRecursive) and answers the value.
    virtual bool ApplyStates(const state_info_t& mask, int nValue, bool bRecursive);
    virtual int SetStates(const state_info_t& mask, int nValue, bool bRecursive);

    // ---- Hit testing. pRoot: the item where the test started (positioned elements are
    // tested only from themselves).
    virtual bool HitTestItem(CExtRichContentHitTestInfo& info, CExtRichContentItem* pRoot);
    virtual bool HitTestChildren(CExtRichContentHitTestInfo& info, CExtRichContentItem* pRoot);
    virtual void HitTestArea(POINT pt, CExtRichContentHitTestInfo::ht_item_t& entry,
                             CExtRichContentItem* pRoot);

    // ---- Overflow and scrolling.
    virtual int GetWheelScrollStep(bool bHorz);
    // Invalidates the live window when the offset changed.
    virtual void SetScrollPosition(int x, int y, HWND hWnd);
    // 1 hidden, 2 visible.
    virtual int GetHorizontalScrollBarMode();
    virtual int GetVerticalScrollBarMode();
    // 2 classic, 3 pop-over light, 4 pop-over full, 5 none.
    virtual int GetScrollBarKind();
    // The room a classic bar takes from the content (0 for other kinds).
    virtual int GetHorizontalScrollBarHeight();
    virtual int GetVerticalScrollBarWidth();
    // The bar's geometry and scroll data into the record (bClamp: the offsets pulled into
    // range).
    virtual void CalcScrollBarData(bool bHorz, const RECT& rcBar, PAINTSCROLLBARDATA& data,
                                   bool bClamp);
    virtual void ClampScrollPos(PAINTSCROLLBARDATA& data);
    // Scrolls this element (and its ancestors) so that the rectangle, in window terms, shows.
    virtual void EnsureVisible(const RECT& rc, bool bHorz, bool bVert, bool bFromEndH,
                               bool bFromEndV, bool bAlwaysPropagate);
    void EnsureItemVisible(bool bHorz, bool bVert, bool bFromEndH, bool bFromEndV,
                           bool bAlwaysPropagate);
    virtual void PaintScrollBar(CDC* pDC, bool bHorz, const RECT& rcBar, const RECT* prcClip,
                                const POINT* pptOffset, CExtRichContentItem* pStop);
    virtual void PaintScrollBarCorner(CDC* pDC, const RECT& rcCorner, const RECT* prcClip,
                                      const POINT* pptOffset, CExtRichContentItem* pStop);
    virtual void PaintScrollBars(CDC* pDC, const RECT* prcClip, const POINT* pptOffset,
                                 CExtRichContentItem* pStop);
    virtual void PaintPopOverScrollBars(CDC* pDC, const RECT& rcPadding, int nType, bool bHorz,
                                        bool bVert);
    // The padding box of the item's rectangle (cell padding, margins unless positioned out
    // of the flow, borders taken off).
    RECT GetPaddingBox();

    // Painting of a laid-out document: the document pass, an item's borders, the item with
    // its background, children and own content, and its children in painting order.
    virtual void PaintDocument(CDC* pDC, const RECT* prcClip, const POINT* pptOffset);
    virtual void PaintBorders(CDC* pDC, const CExtRichStyleDescription& style, const RECT* prcClip,
                              const POINT* pptOffset, CExtRichContentItem* pStop);
    virtual void PaintItem(CDC* pDC, const RECT* prcClip, const POINT* pptOffset,
                           CExtRichContentItem* pStop, bool bInScrolledPass);
    // Paints the first run and the runs after it that stand beside it on its line with one text
    // call; false (nothing painted) when no run joins it. pos moves past the runs painted.
    bool PaintJoinedRuns(CDC* pDC, CExtRichContentItem* pFirst, POSITION& pos);
    // A plain text's runs of one line put out with one call of DrawRunAt, as DrawText puts a
    // line out (themed, disabled or with mnemonic underlines).
    void PaintPlainLine(HDC hDC, CExtRichContentItem* const* arrGroup, int nGroup, POSITION posAfter,
                        LPCSTR strText, int nLength, int nAscent);
    virtual void PaintChildren(CDC* pDC, const RECT* prcClip, const POINT* pptOffset,
                               CExtRichContentItem* pStop, bool bInScrolledPass);
    // Queues the embedded window's move to the content box (shown or hidden with the item).
    virtual HDWP DeferEmbeddedWindowPos(HDWP hdwp, POINT ptOffset);
    // The rectangle becomes the union of the shown children's (bShallow false: theirs first
    // made the union of their children's).
    void UnionChildRects(bool bShallow);
    // The display value layout goes by: runs are inline, the kinds above elements none, and
    // an absolutely or fixed positioned element a block (or a table).
    int GetDisplayClass();
    // "position" of an element; every other item is static (3).
    int GetPositionKind();
    // The table's grid, made on first request; owned by the item.
    CExtRichTableLayout* GetTableLayout();
    // A spanning cell of a table as measurement records it: its grid column and row, its
    // colspan and rowspan, the cell. Records order by column, then row.
    struct span_info_t
    {
        int nColumn;
        int nRow;
        int nColspan;
        int nRowspan;
        CExtRichContentItem* pCell;
        bool operator<(const span_info_t& other) const
        {
            return nColumn != other.nColumn ? nColumn < other.nColumn : nRow < other.nRow;
        }
    };
    // The spanning cells of a table while it is measured; sorted ascending.
    class span_info_array_t : public CExtArray<span_info_t>
    {
    public:
        span_info_array_t() : CExtArray<span_info_t>(false, true) {}
        // One record per position (x column, y row), with the size (cx colspan, cy rowspan)
        // and the cell at the same index; a list shorter than the positions raises the
        // framework's invalid-argument error.
        void Build(const CArray<POINT, const POINT&>& arrPositions, const CArray<SIZE, const SIZE&>& arrSizes,
                   const CArray<CExtRichContentItem*, CExtRichContentItem* const&>& arrCells);
    };
    // One layout of the element (Layout reuses a layout for the same size within a pass).
    void LayoutElement(CDC* pDC, const RECT& rcAvailable, CExtRichContentItem* pPassRoot,
                       bool bRelayout);

    // The computed style of the element under the parent's (bForce: collected again from the
    // own rule; bRecursive: the children too).
    CExtRichStyleDescription* UpdateComputedStyle(CDC* pDC, const CExtRichStyleDescription* pParent,
                                                  bool bForce, bool bRecursive);

    bool IsTextRun() const { return m_nKind == __RCI_TEXT; }
    bool HasMnemonicPrefix() const { return (m_nTextFlags & __RCI_TEXT_PREFIX) != 0; }
    bool IsPrefixOnly() const { return (m_nTextFlags & __RCI_TEXT_PREFIX_ONLY) != 0; }
    void SetTextFlag(BYTE nFlag, bool bOn)
    {
        m_nTextFlags = static_cast<BYTE>(bOn ? (m_nTextFlags | nFlag) : (m_nTextFlags & ~nFlag));
    }
    bool IsLineBreak() const { return m_nKind == __RCI_ELEMENT && m_strText == "br"; }
    // The text as measurement left it for layout and painting (a blank run normalised, a run
    // split at its line feeds its first piece; empty before): most runs show their text as it
    // is, and for them no copy of it is kept.
    const CString& GetDisplayText() const { return m_bDisplayIsText ? m_strText : m_strDisplayText; }
    void SetDisplayText(const CString& str)
    {
        m_strDisplayText = str;
        m_bDisplayIsText = false;
    }
    // The display text is the item's text itself, as long as that stays as it is.
    void SetDisplayTextToText()
    {
        m_strDisplayText.Empty();
        m_bDisplayIsText = true;
    }
    // The own rule makes the item a block (the plain engine's line breaks).
    bool IsBlockByOwnRule() const { return m_pOwnRule != nullptr && m_pOwnRule->m_nDisplay == 1; }
    bool IsClosingTag() const { return (m_nTagFlags & __RCI_TAG_CLOSING) != 0; }

    CExtRichContentItem* m_pParent;
    CExtRichContentItem* m_pPrev;
    CExtRichContentItem* m_pNext;
    HWND m_hWnd;
    int m_nKind;
    int m_nParseStatus;
    CString m_strText;          // the run's characters, the tag (then its name), the attribute
                                // name
    CString m_strValue;         // attributes: the value
    ItemList m_listChildren;    // in document order; owned by the layout
    ItemList m_listAttributes;  // kinds 3 to 5; owned by this item
    RECT m_rcItem;              // after layout, in document coordinates
    SIZE m_sizeMeasured;
    SIZE m_sizeMinContent;
    int m_nAscent;
    int m_nExternalLeading;
    int m_nChildIndex;
    // The item's byte-sized flags side by side (a document holds an item per word and blank).
    BYTE m_nTagFlags;
    BYTE m_nItemFlags;
    bool m_bRuleMerged;         // the own rule holds the collected declarations
    bool m_bRuleNeedsParent;    // rule holders: declarations that read the parent's style
                                // (em, %, inherit, line heights): collected for each parent style
    bool m_bStyleValid;         // the computed style is up to date
    BYTE m_nCacheFlags;
    bool m_bCacheFlags2;
    BYTE m_nTextFlags;
    BYTE m_nScrollTrackingFlags;
    CExtRichTableLayout* m_pTableLayout;    // owned
    CExtRichContentLayout* m_pLayout;
    // Such a holder's rules as collected under the last few parent styles, the latest first
    // (elements under alternating parents, the items of "ul" and "ol" lists, find theirs).
    struct CRulesUnderParents;
    CRulesUnderParents* m_pRulesUnderParents;       // owned
    CExtRichStyleRule* m_pOwnRule;          // owned, made on first request
    CExtRichStyleDescription* m_pStyle;     // owned, made on first request
    CStringList* m_pClassNames;             // owned
    SIZE m_sizeMin;             // -1: none

    // What few items have, kept apart and made on the first write (a document holds an item
    // per word and per blank, and these made each of them 188 bytes larger).
    struct CRareState
    {
        ItemList m_listVariants;    // rule holders: their pseudo-class variants
        ItemList m_listDockedEdge;  // "ui-dock" children docked at an edge
        ItemList m_listDockedFill;  // "ui-dock" children with no dock, fill or pre-fill
        state_info_t m_states;      // the live interactive and structural states
        POINT m_ptScroll;
        SIZE m_sizeScrollRange;
        SIZE m_sizeCellSpan;        // a table cell's effective colspan and rowspan
        int m_nListNumber;          // list items: the number, -1 before numbering
        int m_nMarkerWidth;         // list items: the outside marker's width, -1: none
        int m_nScrollTrackingPart;
        CString m_strId;
        CString m_strName;
        CString m_strUiIdSrc;
        CString m_strUiIdDst;
        CRareState();
    };
    // The item's record, or one of defaults when it has none (read only).
    const CRareState& Rare() const { return m_pRare != nullptr ? *m_pRare : RareDefaults(); }
    // The item's record, made when it has none.
    CRareState& RareForWrite();
    // Setters that make no record for a default value.
    void SetScrollOffset(const POINT& pt);
    void SetScrollRange(const SIZE& size);
    void SetCellSpan(const SIZE& size);
    void SetMarkerWidth(int nWidth);
    // Empties both dock lists (nothing is made).
    void ClearDockedLists();

    // The plain engine's run state.
    bool m_bLinePrefix;         // a character after a prefix "&": underlined when it is
                                // the last such character on its line
    bool m_bHanging;            // blanks dropped where a line was wrapped: not painted, no
                                // extent
    bool m_bHoldsLine;          // a dropped blank on a wrapped line with nothing on it: the
                                // line still counts
    CRect m_rcLogical;          // along the line (x) and across the lines (y), from the
                                // rectangle's reading start
    CRect m_rc;                 // on the device context
    std::vector<CExtRichContentItem*> m_arrChildren;    // the plain engine's runs in line
                                                        // order (the child list's items)

protected:
    void PaintScrolled(CDC* pDC, const RECT* prcClip, const POINT* pptOffset,
                       CExtRichContentItem* pStop);
    void PaintBackgroundImage(CDC* pDC, const CExtRichStyleDescription& style);
    void PaintOwnContent(CDC* pDC, const CExtRichStyleDescription& style, const RECT* prcClip);
    void PaintListMarker(CDC* pDC, const CExtRichStyleDescription& style, const RECT* prcClip);

private:
    static const CRareState& RareDefaults();
    CRareState* m_pRare;        // owned; null: every value its default
    CString m_strDisplayText;   // read through GetDisplayText
    bool m_bDisplayIsText;      // the display text is m_strText
    // Whether the item is of this class itself (1) or of a derived one (2); 0 until asked.
    // A pass asks only once the item is made: while it is made, it is of this class still.
    mutable BYTE m_nItemClass;
    bool IsOfItemClass() const
    {
        if (m_nItemClass == 0)
            m_nItemClass = typeid(*this) == typeid(CExtRichContentItem) ? 1 : 2;
        return m_nItemClass == 1;
    }

protected:
    // A new item of this item's layout, with no parent and no siblings, at the tail of a list.
    CExtRichContentItem* NewDetachedItem(int nKind, ItemList& listTarget);
};

// A value item's text without leading and trailing spaces and with single spaces inside.
void NormalizeValueBlanks(CString& strValue);

class CExtRichContentLayout : public CExtRichContentEventsBroadcast
{
public:
    typedef CExtRichContentItem::ItemList ItemList;
    typedef CTypedPtrList<CPtrList, CExtRichContentLayout*> LayoutList;

    // m_nLayoutFlags
    enum
    {
        __RCL_NO_LEADING = 0x01,
        __RCL_TRIM_LAST_LEADING = 0x02,
        __RCL_SMOOTH_STRETCH = 0x04,    // images stretched in HALFTONE mode where the
                                        // system has it
    };

    CExtRichContentLayout(LPCSTR strText, int nFormat, int nAngle);
    virtual ~CExtRichContentLayout();

    // The size of a text on the DC: themed (upright text with a theme class list) or by
    // GetTextExtentPoint32; (0, 0) without a DC, a text or a length.
    virtual void MeasureText(SIZE* pSize, HDC hDC, LPCSTR strText, int nLength) const;
    // A text at (x, y): themed, with the disabled effect, or by TextOut; false when there
    // is nothing to draw or nothing was drawn.
    virtual bool DrawText(HDC hDC, int x, int y, LPCSTR strText, int nLength);

    // The rule holder of a style-sheet selector ("p", ".warn", "a:hover"), made when
    // missing; a selector with pseudo-classes gets a new variant under its base holder.
    // Null for an empty selector, one beginning with ":" or naming no known state.
    virtual CExtRichContentItem* GetRuleHolder(LPCSTR strSelector);
    virtual CExtRichContentItem* FindRuleHolder(LPCSTR strKey) const;
    // This sheet's declarations for the key (null: the item's tag name) and its variants
    // that match the item's states, merged into the rule.
    virtual void ApplyRulesForSelector(CExtRichContentItem* pItem, LPCSTR strKey,
                                       CExtRichStyleRule& rule,
                                       const CExtRichStyleDescription* pParentStyle);
    // A variant of this sheet for the item's tag name or classes that matches the state.
    virtual bool HasStateStyle(CExtRichContentItem* pItem, const state_info_t& state);

    // Indexes of the elements' identifying texts (ids, "uiidsrc" and "uiiddst" lower-cased,
    // names as written) and the embedded windows by lower-case name.
    virtual void UnregisterUiIdSrc(LPCSTR strName);
    virtual bool RegisterUiIdSrc(LPCSTR strName, CExtRichContentItem* pItem);
    virtual CExtRichContentItem* FindUiIdSrc(LPCSTR strName) const;
    virtual void UnregisterUiIdDst(LPCSTR strName);
    virtual bool RegisterUiIdDst(LPCSTR strName, CExtRichContentItem* pItem);
    virtual CExtRichContentItem* FindUiIdDst(LPCSTR strName) const;
    // Moves every registered window over its element's content box (shown or hidden with it).
    virtual void RepositionEmbeddedWindows(POINT ptOffset);
    virtual void SetEmbeddedWindow(LPCSTR strName, HWND hWnd);
    virtual CString GetEmbeddedWindowId(HWND hWnd) const;
    // Null when the name has no window or the window is gone.
    virtual HWND GetEmbeddedWindow(LPCSTR strName) const;
    virtual void UnregisterId(LPCSTR strName);
    // Also binds the element to the live window registered under the same name.
    virtual bool RegisterId(LPCSTR strName, CExtRichContentItem* pItem);
    virtual CExtRichContentItem* FindId(LPCSTR strName) const;
    virtual void UnregisterName(LPCSTR strName);
    virtual bool RegisterName(LPCSTR strName, CExtRichContentItem* pItem);
    virtual CExtRichContentItem* FindName(LPCSTR strName) const;

    // Deletes every item and rule holder and empties the indexes (the embedded windows
    // stay registered); a parse always starts here.
    virtual void Clear(bool bFreeDocObjects = true);
    // No item and no rule holder.
    virtual bool IsEmpty() const;
    virtual void ClearLinkedLayouts();
    // The document objects: the layout's own container (made on first request), the
    // process-wide one, and a name looked up in both (the local one first).
    virtual CExtRichDocObjectContainer* GetDocObjects();
    virtual CExtRichDocObjectContainer* GetGlobalDocObjects() const;
    virtual CExtRichDocObjectBase* FindDocObject(LPCSTR strName) const;
    // The bitmap of a named image object; null when there is none or it is empty.
    virtual CExtBitmap* GetImage(LPCSTR strName) const;
    // The style sheets whose rules apply: the default sheet, the linked ones, then the
    // document itself.
    virtual void LinkStyleSheets();
    // The "link" elements' sheets; answers how many named no registered sheet.
    virtual int LinkStyleSheet(bool bGlobal, bool bLocal);
    virtual bool UseStyleSheetObject(LPCSTR strName, bool bGlobal, bool bLocal);
    virtual void LinkSelf();
    virtual void UseDefaultStyleSheet();
    virtual bool LinkGlobalSheets(bool bLocal, bool bGlobal, bool bOwn);
    // Every element's computed style from the DC's font down the tree.
    virtual void ComputeStyles(CDC* pDC, bool bForce, bool bRecursive);

    // By format: 0 asks the format detector, 1 HTML, 2 style sheet, 3 plain text. Any other
    // format (or no detector) answers false and leaves the document as it was.
    virtual bool ParseText(LPCSTR strText, int nFormat, UINT nDrawTextFlags, UINT nRichFlags,
                           bool bClear);
    virtual bool ParseStyleSheetText(LPCSTR strText, bool bClear);
    // True for a clean document; nesting errors leave a whole tree and answer false; a
    // refused tag or text run (status 2 or 5) leaves the flat item list without a root.
    virtual bool ParseHtml(LPCSTR strText, bool bClear);
    // A layout keeper of that name holding a style sheet, in the local or global objects.
    virtual bool IsStyleSheetObject(LPCSTR strName) const;
    virtual bool ParsePlainText(LPCSTR strText, UINT nDrawTextFlags, UINT nRichFlags,
                                bool bClear);
    // The rule sets of a style text into rule holders; adds to the rules already here.
    virtual void ParseStyleSheet(LPCSTR strText);
    // A length in device pixels: "px", "pt", "cm", "em", "%", "in", "mm", "ex", "pc" or a
    // plain number; text it cannot read (and a negative result) gives nDefault.
    virtual int ParseLength(LPCSTR strText, bool bHorizontal,
                            const CExtRichStyleDescription& styleParent, int nDefault,
                            double* pFraction = nullptr, bool* pbPercent = nullptr,
                            bool* pbPlainNumber = nullptr, bool bAllowNegativePercent = false);
    // A colour: "#rrggbb", rgb(), hsl(), a colour name or a system colour name; anything
    // else gives clrDefault.
    virtual COLORREF ParseColor(LPCSTR strText, COLORREF clrDefault);
    virtual int LengthFromNumber(double lfValue, bool bHorizontal);
    virtual int LengthFromPoints(double lfValue, bool bHorizontal);
    virtual int LengthFromCentimeters(double lfValue, bool bHorizontal);
    virtual int LengthFromEms(double lfValue, const CExtRichStyleDescription& styleParent);
    virtual int LengthFromQem(double lfValue, const CExtRichStyleDescription& styleParent);
    virtual int LengthFromPercent(double lfValue, const CExtRichStyleDescription& styleParent);
    virtual int LengthFromInches(double lfValue, bool bHorizontal);
    virtual int LengthFromMillimeters(double lfValue, bool bHorizontal);
    virtual int LengthFromEx(double lfValue);
    virtual int LengthFromPicas(double lfValue, bool bHorizontal);
    // The byte of a character reference without "&" and ";" ("amp", "#38", "#x26", "x26")
    // in the active ANSI code page; 0 when there is none or the code page cannot write it.
    virtual char DecodeEntity(LPCSTR strName);

    CExtRichContentItem* GetRoot() const { return m_pRoot; }
    CExtRichContentItem* GetParagraph() const;
    int GetAngle() const { return m_nAngle; }
    // The angle the document passes lay the document out at (they turn clockwise).
    void SetAngle(int nAngle) { m_nAngle = nAngle; }
    // The rectangle of the layout pass (a rotated pass turns it for its duration).
    const CRect& GetLayoutRect() const { return m_rcLayout; }
    void SetLayoutRect(const RECT& rc) { m_rcLayout = rc; }
    int GetDocFormat() const { return m_nDocFormat; }
    void SetDocFormat(int nFormat) { m_nDocFormat = nFormat; }

    // Appends an item to the children of another and links it after the last of them.
    static void AppendChild(CExtRichContentItem* pParent, CExtRichContentItem* pChild);

    // Lays the document out in a rectangle of the DC through the document passes, with one set
    // of kept fonts for the pass (LayoutDocument).
    virtual void LayoutPass(CDC* pDC, const RECT* pRect);
    // An HTML document's pass: the paint lists emptied, the style sheets linked, the root laid
    // out and given the union of its displayed children's rectangles.
    void LayoutDocument(CDC* pDC, const RECT& rcTarget);
    // Paints the document from its root (the paint rectangle for markers outside the content,
    // the accumulated scroll offset).
    virtual void Paint(CDC* pDC, const RECT* pRect, const POINT* pScroll);

    // The kind of scroll bars of an item (5 for turned text; default asks the listeners,
    // inherit the parent) and the room classic bars take.
    virtual int GetScrollBarKind(CExtRichContentItem* pItem);
    virtual int GetHorizontalScrollBarHeight(CExtRichContentItem* pItem);
    virtual int GetVerticalScrollBarWidth(CExtRichContentItem* pItem);

    // Extent of a text on the DC: cx along the line, cy across.
    CSize MeasureText(HDC hDC, LPCSTR strText, int nLength) const
    {
        SIZE size = { 0, 0 };
        MeasureText(&size, hDC, strText, nLength);
        return CSize(size.cx, size.cy);
    }
    // Upright text with a theme class list on a system with visual styles.
    bool IsThemedText() const;
    // The theme for themed text: the one the toolkit's wrapper holds (left open), else one
    // opened here (bOpened; the caller closes it).
    HTHEME OpenTextTheme(bool& bOpened) const;
    // One run of text at a rectangle of the DC, the text turned counter-clockwise by nAngle (the
    // engine's own turn), the font's ascent given; nUnderlineFrom and nUnderlineLength along
    // the text from its start (a negative start: no underline).
    void DrawRunAt(HDC hDC, LPCSTR strText, int nLength, const CRect& rcDevice, int nAngle,
                   int nAscent, bool bUnderlineOnly, int nUnderlineFrom, int nUnderlineLength);

    // DrawThemeTextEx through a 32-bit memory DC over the rectangle.
    HRESULT DrawThemeTextExOffscreen(HDC hDC, LPCSTR strText, int nLength, DWORD dwFlags,
                                     RECT& rc, const DTTOPTS& options) const;


    // Drawing parameters. A document made for one drawing call takes the call's flags and
    // theme data in one step.
    void SetUpDrawingCall(UINT nDrawTextFlags, UINT nRichFlags, HWND hWndTheme, LPCWSTR strThemeClassList,
                          DWORD dwThemeOpenFlags, int nThemePartID, int nThemeStateID,
                          const DTTOPTS* pThemeTextOptions, const DRAWSTATETEXTDATA* pDisabledTextData);
    UINT m_nDrawTextFlags;
    UINT m_nRichFlags;
    HWND m_hWndTheme;
    const wchar_t* m_strThemeClassList;     // null: no themed text
    DWORD m_dwThemeOpenFlags;
    int m_nThemePartID;
    int m_nThemeStateID;
    const DTTOPTS* m_pThemeTextOptions;
    const DRAWSTATETEXTDATA* m_pDisabledTextData;
    bool m_bDrawingCall;
    bool m_bSmoothStretch = true;     // images stretched with HALFTONE where the system can
    // Text runs go out in the opaque mode, on the DC's background colour (a plain text drawn on
    // a DC set to draw text opaquely, as DrawText draws it); otherwise transparently.
    bool m_bOpaqueRuns = false;
    int m_nDefaultLineHeight;
    CExtRichDocObjectContainer* m_pDocObjects;  // owned

    // The document.
    ItemList m_listItems;       // every item but attributes, owned; the root first
    ItemList m_listHeadItems;   // kinds 7 to 11, opening and closing, in document order
    ItemList m_listPaintRelative;       // items collected for the painting order
    ItemList m_listPaintPositioned;
    ItemList m_listPaintWork;
    ItemList m_listPaintWork2;
    CMapStringToPtr m_mapRules; // selector -> rule holder (kind 6), owned
    CMapStringToPtr m_mapIds;
    CMapStringToPtr m_mapEmbeddedWindows;   // lower-case name -> HWND
    CMapStringToPtr m_mapNames;
    CMapStringToPtr m_mapUiIdSrc;
    CMapStringToPtr m_mapUiIdDst;
    CExtHashMapT<HWND, HWND, CString, CString> m_mapWindowIds;
    CString m_strTabText;       // replaces a tab in text runs
    // A plain text's tabs expand to stops this many average character widths apart, counted
    // from the line's start, as DrawText expands them.
    int m_nTabStopChars = 8;
    BYTE m_nLayoutFlags;
    // Element layouts the document passes have run (those reused for the same size do not
    // count).
    size_t m_nLayoutRuns;
    // Of those, the layouts of tables in the sizes their placement asks for (a table's second
    // run with a set size not counted).
    size_t m_nTableLayoutRuns = 0;
    // Line walks of the inline flows started over to move a finished line below the floats
    // beside it.
    size_t m_nFlowRestarts = 0;
    // Items the line walks of the inline flows went over, counted each time (a line started
    // over is walked again).
    size_t m_nFlowItemsWalked = 0;
    // Times the passes reached a bound they keep for hostile documents: a box kept its last
    // layout (laid out as often as one box or the pass may), or a flow's walk went past its
    // bound and lines stopped starting over below floats. Ordinary documents stay at 0.
    size_t m_nLayoutBoundsReached = 0;
    LayoutList m_listLinkedLayouts;     // style sheets whose rules this document uses
    // A holder's rule merged with those of its variants that match an element's states is
    // kept per holder and states and merged in one step (off: every element merges each
    // variant again; the styles are the same either way).
    bool m_bReuseVariantMerges = true;

    // Elements nested deeper than this are placed at this depth: the passes over the tree
    // recurse along it.
    enum { __RCL_MAX_DEPTH = 256 };

protected:
    CExtRichContentItem* AddItem(CExtRichContentItem* pParent, int nKind, LPCSTR strText);
    // The plain paragraph's child list (and sibling links) in the order of its runs.
    static void SyncChildList(CExtRichContentItem* pParent);

    int m_nDocFormat;
    int m_nAngle;
    CRect m_rcLayout;
    CExtRichContentItem* m_pRoot;

public:
    // The storage of this layout's items; it outlives the layout while items of it live.
    CExtRichItemPool* GetItemPool() const { return m_pItemPool; }

protected:
    CExtRichItemPool* m_pItemPool;
    struct CVariantMerges;
    CVariantMerges* m_pVariantMerges = nullptr;     // owned; emptied when the sheet changes
    void ForgetVariantMerges();

    friend class CExtRichHtmlParser;
};

// The DC's text state for the output of one item: the style's font (turned for the angle),
// its background and text colours; all put back when the scope ends.
// Before an HTML text of a drawing call is laid out: the line breaks among the top element's
// children become as wide as their font is high and get no height of their own.
void HtmlPrepareLineBreaks(CExtRichContentLayout& layout, CDC& dc, const CRect& R,
                           UINT nDrawTextFlags, UINT nRichFlags);

class CTextStateScope
{
public:
    CTextStateScope(CDC* pDC, const CExtRichStyleDescription& style, int nAngle, bool bUnderline);
    ~CTextStateScope();
    CTextStateScope(const CTextStateScope&) = delete;
    CTextStateScope& operator=(const CTextStateScope&) = delete;

    CDC* m_pDC;
    HGDIOBJ m_hOldFont;
    HFONT m_hFont;
    bool m_bOwnFont;            // false: the font is kept by the running pass
    bool m_bFontInPlace;        // the kept font was found selected already
    bool m_bSameAsInner;        // inside a state of the same style: nothing changed
    bool m_bUnderline;
    HDC m_hDC;
    const CExtRichStyleDescription* m_pStyle;
    const CTextStateScope* m_pOuterState;
    HDC m_hOuterKeptDC;         // the kept font selected before this state, put back after it
    HFONT m_hOuterKeptFont;
    TEXTMETRICA m_tm;
    COLORREF m_clrOldText;      // -1 when unchanged
    COLORREF m_clrOldBackground;
    int m_nOldBkMode;
    int m_nAngle;
};

// While a pass runs (preparing, laying out, painting, a drawing call), the text states of its
// items share their fonts: one font per record, made when first needed and deleted when the
// outermost such scope of the thread ends. A document's items use a handful of fonts; making,
// realising and deleting one for each item and pass was most of a long document's time.
// Passes run on the GUI thread only.
class CRichFontPassScope
{
public:
    CRichFontPassScope();
    ~CRichFontPassScope();
    CRichFontPassScope(const CRichFontPassScope&) = delete;
    CRichFontPassScope& operator=(const CRichFontPassScope&) = delete;

    // The kept font of the record; null outside a pass or when the pass keeps as many fonts
    // as it may (the caller then makes and deletes its own).
    static HFONT FindOrCreate(const LOGFONTA& lf);
    // The metrics of a kept font on the DC, read once per DC and font while the pass runs; on
    // a display device without a scaling mapping they are kept by the font's record from one
    // pass to the next.
    static void GetTextMetrics(HDC hDC, HFONT hFont, TEXTMETRICA& tm);
    // The extent of a short text measured before in the pass on the DC while a text state had
    // selected the same kept font into it; false when unknown.
    static bool FindExtent(HDC hDC, LPCSTR strText, int nLength, SIZE& size);
    static void KeepExtent(HDC hDC, LPCSTR strText, int nLength, const SIZE& size);
    // Measures runs that stand side by side in the font a text state selected into the DC
    // with one extent call, and keeps each run's extent (the growth of the partial extents
    // over the run) for FindExtent. Runs known already, too long ones, and DCs whose mapping
    // could round a run's width differently from a call of its own are left to MeasureText.
    static void KeepRunExtents(HDC hDC, const LPCSTR* arrTexts, const int* arrLengths, int nRuns);
    // The record of a font handle (GetObject), read once per pass for the last handle asked
    // about: a font does not change while it lives, and none a pass uses is deleted during it.
    // Returns the number of bytes GetObject gave (0 for none).
    static int GetFontRecord(HFONT hFont, LOGFONTA& lf);
    // The font the caller has just found selected in the DC, outside any text state of the
    // pass: the pass's first text state on that DC takes it from here instead of asking again.
    static void NoteSelectedFont(HDC hDC, HFONT hFont);
    enum
    {
        __RCL_MAX_KEPT_EXTENT_TEXT = 48,    // longer texts are measured each time
        __RCL_MAX_KEPT_EXTENTS = 16384,
    };
    // How many fonts a pass keeps at most: a hostile document with a font size per element
    // must not use up the process's GDI handles.
    enum { __RCL_MAX_KEPT_FONTS = 64 };
    // Off: every text state makes and deletes its own font (for the tests and the bench).
    static bool s_bKeepFonts;

private:
    bool m_bOwner;
};

// A relatively positioned element painted at its offset: the DC's viewport moves for the
// scope.
class CRelativeOffsetScope
{
public:
    CRelativeOffsetScope(CDC* pDC, const CExtRichContentItem* pItem,
                         const CExtRichStyleDescription& style);
    ~CRelativeOffsetScope();
    CRelativeOffsetScope(const CRelativeOffsetScope&) = delete;
    CRelativeOffsetScope& operator=(const CRelativeOffsetScope&) = delete;

    CDC* m_pDC;
    int m_dx;
    int m_dy;
};
