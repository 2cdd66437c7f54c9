// Measuring a prepared document: words take their extent in their font, blank runs are
// normalised by "white-space" (and, in the preformatted modes, split into lines), images take
// their bitmap size, inline blocks sum their content, and every element adds its own box and
// applies its limits. The display classes and predicates that layout shares live here too.
#include "ExtRichContentLayout.h"

#include "ExtBitmap.h"
#include "ExtRichLayoutFlow.h"
#include "ExtRichValues.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

// m_nCacheFlags: each predicate's answer and whether it has been worked out.
enum
{
    __RCI_CACHE_INLINE_DONE = 0x01,
    __RCI_CACHE_INLINE = 0x02,
    __RCI_CACHE_BLOCK_DONE = 0x04,
    __RCI_CACHE_BLOCK = 0x08,
    __RCI_CACHE_SPECIAL_DONE = 0x10,
    __RCI_CACHE_SPECIAL = 0x20,
    __RCI_CACHE_NOWRAP_DONE = 0x40,
    __RCI_CACHE_NOWRAP = 0x80,
};

int CExtRichContentItem::GetDisplayClass()
{
    if (m_nKind == __RCI_TEXT || m_nKind == __RCI_SPACE)
        return 2;
    if (m_nKind > __RCI_ELEMENT)
        return 0;
    const CExtRichStyleDescription* pStyle = StyleOf();
    int nDisplay = pStyle->m_nDisplay == 17 ? 2 : pStyle->m_nDisplay;
    if (pStyle->m_nPosition == 0 || pStyle->m_nPosition == 1)
        nDisplay = (nDisplay == 4 || nDisplay == 7) ? 7 : 1;
    return nDisplay;
}

int CExtRichContentItem::GetPositionKind()
{
    return IsElementItem() ? StyleOf()->m_nPosition : 3;
}

bool CExtRichContentItem::IsInlineLevel()
{
    if ((m_nCacheFlags & __RCI_CACHE_INLINE_DONE) == 0) {
        bool b = false;
        if (m_nKind > __RCI_ELEMENT)
            b = true;
        else if (m_nKind == __RCI_ELEMENT) {
            const int nClass = GetDisplayClass();
            b = nClass == 2 || nClass == 0;
        }
        m_nCacheFlags = static_cast<BYTE>((m_nCacheFlags & ~__RCI_CACHE_INLINE)
                                          | __RCI_CACHE_INLINE_DONE | (b ? __RCI_CACHE_INLINE : 0));
    }
    return (m_nCacheFlags & __RCI_CACHE_INLINE) != 0;
}

bool CExtRichContentItem::IsBlockContainer()
{
    if ((m_nCacheFlags & __RCI_CACHE_BLOCK_DONE) == 0) {
        bool b = m_nKind == __RCI_ROOT;
        if (m_nKind == __RCI_ELEMENT) {
            const int nClass = GetDisplayClass();
            b = nClass == 1 || nClass == 5 || nClass == 6 || nClass == 8 || nClass == 9
                || nClass == 16 || RichLayoutIsAtomicBlock(this);
        }
        m_nCacheFlags = static_cast<BYTE>((m_nCacheFlags & ~__RCI_CACHE_BLOCK)
                                          | __RCI_CACHE_BLOCK_DONE | (b ? __RCI_CACHE_BLOCK : 0));
    }
    return (m_nCacheFlags & __RCI_CACHE_BLOCK) != 0;
}

bool CExtRichContentItem::IsNowrapInline()
{
    if ((m_nCacheFlags & __RCI_CACHE_NOWRAP_DONE) == 0) {
        const bool b = IsInlineLevel() && StyleOf()->m_nWhiteSpace == 1;
        m_nCacheFlags = static_cast<BYTE>((m_nCacheFlags & ~__RCI_CACHE_NOWRAP)
                                          | __RCI_CACHE_NOWRAP_DONE | (b ? __RCI_CACHE_NOWRAP : 0));
    }
    return (m_nCacheFlags & __RCI_CACHE_NOWRAP) != 0;
}

bool CExtRichContentItem::IsNeitherInlineNorBlock()
{
    return !IsInlineLevel() && !IsBlockContainer();
}

bool CExtRichContentItem::IsSpecialTag()
{
    if ((m_nCacheFlags & __RCI_CACHE_SPECIAL_DONE) == 0) {
        // The tags that never have an end tag, looked up by their lower-case name.
        static const std::unordered_set<std::string> s_setSpecial = {
            "br", "hr", "meta", "link", "![if", "![endif]", "!--", "!doctype",
        };
        bool b = false;
        if (m_nKind != __RCI_TEXT && m_nKind != __RCI_SPACE && m_nKind != __RCI_ROOT) {
            const CString strTag = GetTagName();
            b = !strTag.IsEmpty() && s_setSpecial.count(static_cast<LPCSTR>(strTag)) != 0;
        }
        m_nCacheFlags = static_cast<BYTE>((m_nCacheFlags & ~__RCI_CACHE_SPECIAL)
                                          | __RCI_CACHE_SPECIAL_DONE | (b ? __RCI_CACHE_SPECIAL : 0));
    }
    return (m_nCacheFlags & __RCI_CACHE_SPECIAL) != 0;
}

// ---------------------------------------------------------------------------------------
// Measurement
// ---------------------------------------------------------------------------------------

// The text font an element has selected for its runs while it measures them: runs of that
// style measure without selecting a font of their own.
struct RichMeasTextFont
{
    const CExtRichStyleDescription* pStyle;
    TEXTMETRICA tm;
};
static const RichMeasTextFont* g_pRichMeasTextFont = nullptr;
// Where the run being measured stands in its parent's children: new siblings go after it.
static POSITION g_posRichMeasChild = nullptr;

static void RichMeasReplaceAll(CString& str, LPCSTR strFrom, LPCSTR strTo)
{
    str.Replace(strFrom, strTo);
}

static void RichMeasCollapseSpaces(CString& str)
{
    while (str.Find("  ") >= 0)
        str.Replace("  ", " ");
}

// A blank run rewritten for its "white-space" mode once, split into lines in the
// preformatted modes: the pieces after the first become new siblings after the run.
// Whether collapsing would leave the blank as it is: none of the characters given and no two
// blanks in a row (a single blank between two words, by far the most usual run).
static bool RichMeasBlankStays(const CString& str, bool bLineFeedsToo)
{
    LPCSTR p = str;
    const int n = str.GetLength();
    for (int i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == '\r' || c == '\t' || (bLineFeedsToo && c == '\n') || (c == ' ' && i > 0 && p[i - 1] == ' '))
            return false;
    }
    return true;
}

// A tab of a plain text (a run of its own, expanded: DT_EXPANDTABS).
static bool RichMeasIsPlainTab(const CExtRichContentItem* pItem)
{
    return pItem->m_nKind == CExtRichContentItem::__RCI_SPACE && pItem->m_pLayout != nullptr
           && pItem->m_pLayout->GetDocFormat() == __EXT_RICH_TEXT_PLAIN && pItem->m_strText == "\t";
}

// How far a plain text's tab reaches: to the next stop after what stands before it on its
// line, the stops a set number of average character widths apart from the line's start. The
// tab before it on the line, measured before it, ends at a stop: only what stands after that
// one counts (a line of many tabs is measured in one walk, not once more for each tab).
static int RichMeasPlainTabWidth(const CExtRichContentItem* pItem, const TEXTMETRICA& tm)
{
    const LONG nStop = std::max(1L, tm.tmAveCharWidth * std::max(1, pItem->m_pLayout->m_nTabStopChars));
    LONG x = 0;
    for (const CExtRichContentItem* p = pItem->m_pPrev; p != nullptr && !p->IsLineBreak() && !RichMeasIsPlainTab(p);
         p = p->m_pPrev)
        x += p->m_sizeMeasured.cx;
    return static_cast<int>(nStop - x % nStop);
}

static void RichMeasNormalizeSpace(CExtRichContentItem* pItem, CDC* pDC, int nWhiteSpace)
{
    CString& str = pItem->m_strText;
    switch (nWhiteSpace) {
    case 0:
    case 1:
        if (RichMeasBlankStays(str, true))
            break;
        str.Remove('\r');
        RichMeasReplaceAll(str, "\t", " ");
        RichMeasReplaceAll(str, "\n", " ");
        RichMeasCollapseSpaces(str);
        break;
    case 3:
        if (RichMeasBlankStays(str, false))
            break;
        str.Remove('\r');
        RichMeasReplaceAll(str, "\t", " ");
        RichMeasCollapseSpaces(str);
        break;
    default:
        // Most blanks hold no tab: no copy of the tab text for them. A plain text's tab stays
        // a tab: it reaches to the next tab stop (RichMeasRun).
        if (str.Find('\t') >= 0 && !RichMeasIsPlainTab(pItem)) {
            const CString strTab = pItem->m_pLayout != nullptr ? pItem->m_pLayout->m_strTabText
                                                                : CString("    ");
            RichMeasReplaceAll(str, "\t", strTab);
        }
        break;
    }
    pItem->m_bCacheFlags2 = true;
    pItem->SetDisplayTextToText();
    if (nWhiteSpace < 2 || str.Find('\n') < 0)
        return;

    // Pieces: the texts between line feeds (empty ones dropped) and each line feed.
    std::vector<CString> arrPieces;
    int nStart = 0;
    const int nLength = str.GetLength();
    for (int i = 0; i <= nLength; ++i) {
        if (i == nLength || str[i] == '\n') {
            if (i > nStart)
                arrPieces.push_back(str.Mid(nStart, i - nStart));
            if (i < nLength)
                arrPieces.push_back(CString("\n"));
            nStart = i + 1;
        }
    }
    size_t nFirstNew = 1;
    if (arrPieces.front() == "\n") {
        pItem->SetDisplayText(CString());
        pItem->m_nKind = CExtRichContentItem::__RCI_TEXT;
        nFirstNew = 0;
    } else {
        pItem->SetDisplayText(arrPieces.front());
    }
    CExtRichContentItem* pParent = pItem->m_pParent;
    CExtRichContentLayout* pLayout = pItem->m_pLayout;
    if (pParent == nullptr || pLayout == nullptr)
        return;
    CExtRichContentItem::ItemList& listSiblings = pParent->m_listChildren;
    POSITION posAfter = g_posRichMeasChild;
    if (posAfter == nullptr || listSiblings.GetAt(posAfter) != pItem)
        posAfter = listSiblings.Find(pItem);
    if (posAfter == nullptr)
        return;
    CExtRichStyleDescription* pParentStyle = pParent->StyleOf();
    CExtRichContentItem* pPrev = pItem;
    for (size_t i = nFirstNew; i < arrPieces.size(); ++i) {
        const bool bBreak = arrPieces[i] == "\n";
        CExtRichContentItem* pNew = new (pLayout) CExtRichContentItem(
            pLayout, bBreak ? CExtRichContentItem::__RCI_ELEMENT : CExtRichContentItem::__RCI_SPACE);
        pLayout->m_listItems.AddTail(pNew);
        pNew->m_nTagFlags |= CExtRichContentItem::__RCI_TAG_MEASURED;
        pNew->m_bCacheFlags2 = true;
        pNew->m_pParent = pParent;
        pNew->m_pPrev = pPrev;
        pNew->m_pNext = pPrev->m_pNext;
        if (pNew->m_pNext != nullptr)
            pNew->m_pNext->m_pPrev = pNew;
        pPrev->m_pNext = pNew;
        posAfter = listSiblings.InsertAfter(posAfter, pNew);
        pPrev = pNew;
        if (bBreak) {
            pNew->m_strText = "br";
            CExtRichStyleDescription* pStyle = pNew->UpdateComputedStyle(pDC, pParentStyle, true, false);
            pStyle->m_strContentBefore.Empty();
            pStyle->m_strContentAfter.Empty();
        } else {
            pNew->m_strText = arrPieces[i];
            pNew->SetDisplayTextToText();
        }
    }
}

// The run's sizes from its font and text.
static void RichMeasRun(CExtRichContentItem* pItem, CDC* pDC)
{
    CExtRichContentLayout* pLayout = pItem->m_pLayout;
    HDC hDC = pDC != nullptr ? pDC->GetSafeHdc() : nullptr;
    const CExtRichStyleDescription* pStyle = pItem->StyleOf();
    const bool bUnderline = pItem->HasMnemonicPrefix();
    // On the stack: a heap block per run and pass added up to megabytes.
    std::optional<CTextStateScope> pScope;
    TEXTMETRICA tm = {};
    if (!bUnderline && g_pRichMeasTextFont != nullptr && g_pRichMeasTextFont->pStyle == pStyle) {
        tm = g_pRichMeasTextFont->tm;
    } else if (hDC != nullptr) {
        pScope.emplace(pDC, *pStyle, pLayout != nullptr ? pLayout->GetAngle() : 0, bUnderline);
        tm = pScope->m_tm;
    }
    auto width = [&](LPCSTR strText, int nLength) {
        if (pLayout == nullptr || hDC == nullptr || nLength <= 0)
            return 0;
        return static_cast<int>(pLayout->MeasureText(hDC, strText, nLength).cx);
    };
    const CString& strText = pItem->GetDisplayText();
    int cx = 0;
    if (pItem->m_nKind == CExtRichContentItem::__RCI_SPACE || pItem->m_bCacheFlags2) {
        if (strText.IsEmpty()) {
            pItem->m_sizeMeasured.cx = pItem->m_sizeMeasured.cy = 0;
            pItem->m_sizeMinContent = pItem->m_sizeMeasured;
            pItem->m_nAscent = pItem->m_nExternalLeading = 0;
            return;
        }
        const int nWhiteSpace = pStyle->m_nWhiteSpace;
        if (nWhiteSpace == 0 || nWhiteSpace == 1 || nWhiteSpace == 3)
            cx = pStyle->m_nWordSpacing > __EXT_RICH_UNSET_OFFSET ? pStyle->m_nWordSpacing
                                                                   : width(" ", 1);
        else if (RichMeasIsPlainTab(pItem))
            cx = RichMeasPlainTabWidth(pItem, tm);
        else
            cx = width(strText, strText.GetLength());
    } else {
        cx = width(strText, strText.GetLength());
        if (pStyle->m_nLetterSpacing > __EXT_RICH_UNSET_OFFSET) {
            int n = strText.GetLength();
            if (pItem->m_pNext != nullptr && pItem->m_pNext->m_nKind == CExtRichContentItem::__RCI_SPACE)
                --n;
            cx += pStyle->m_nLetterSpacing * std::max(0, n);
        }
    }
    pItem->m_sizeMeasured.cx = pItem->m_sizeMinContent.cx = cx;
    pItem->m_sizeMeasured.cy = pItem->m_sizeMinContent.cy = tm.tmHeight;
    pItem->m_nAscent = tm.tmAscent;
    pItem->m_nExternalLeading = tm.tmExternalLeading;
}

// The texts RichMeasRun will ask of the element's runs in the element's own font, measured
// with one extent call before the runs measure themselves: a line of words costs one call
// instead of one per word.
static void RichMeasKeepRunExtents(CExtRichContentItem* pElement, const CExtRichStyleDescription* pStyle,
                                   HDC hDC)
{
    enum { __RCL_RUNS = 32 };
    LPCSTR arrTexts[__RCL_RUNS];
    int arrLengths[__RCL_RUNS];
    int nRuns = 0;
    const int nWhiteSpace = pStyle->m_nWhiteSpace;
    const bool bCollapsed = nWhiteSpace == 0 || nWhiteSpace == 1 || nWhiteSpace == 3;
    bool bBlank = false;
    for (POSITION pos = pElement->m_listChildren.GetHeadPosition(); pos != nullptr && nRuns < __RCL_RUNS;) {
        const CExtRichContentItem* p = pElement->m_listChildren.GetNext(pos);
        if ((p->m_nKind != CExtRichContentItem::__RCI_TEXT && p->m_nKind != CExtRichContentItem::__RCI_SPACE)
            || p->HasMnemonicPrefix() || const_cast<CExtRichContentItem*>(p)->StyleOf() != pStyle)
            continue;
        const CString* pText = nullptr;
        if (p->m_nKind == CExtRichContentItem::__RCI_SPACE && !p->m_bCacheFlags2) {
            // Not normalised yet: collapsed blanks measure one blank; preformatted ones as
            // they stand unless normalising would rewrite them.
            if (bCollapsed) {
                if (!bBlank && pStyle->m_nWordSpacing <= __EXT_RICH_UNSET_OFFSET) {
                    bBlank = true;
                    arrTexts[nRuns] = " ";
                    arrLengths[nRuns++] = 1;
                }
                continue;
            }
            if (p->m_strText.FindOneOf("\t\r\n") >= 0)
                continue;
            pText = &p->m_strText;
        } else if (p->m_nKind == CExtRichContentItem::__RCI_SPACE && bCollapsed) {
            continue;
        } else if (p->m_bCacheFlags2 || !p->GetDisplayText().IsEmpty()) {
            pText = &p->GetDisplayText();
        } else {
            pText = &p->m_strText;
        }
        if (pText->IsEmpty())
            continue;
        arrTexts[nRuns] = *pText;
        arrLengths[nRuns++] = pText->GetLength();
    }
    CRichFontPassScope::KeepRunExtents(hDC, arrTexts, arrLengths, nRuns);
}

// An inline block's content side by side: the words, blanks, block containers, inline blocks
// and inline tables in the normal flow, and those of its plain inline elements (a word in a
// span or in bold type is as wide as the same word outside).
static void RichMeasureInlineBlockContent(CExtRichContentItem* pItem, LONG& cx, LONG& cy)
{
    for (POSITION pos = pItem->m_listChildren.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* pChild = pItem->m_listChildren.GetNext(pos);
        if (!pChild->IsDisplayedItem() || pChild->GetPositionKind() != 3)
            continue;
        const int nChildClass = pChild->GetDisplayClass();
        if (pChild->m_nKind == CExtRichContentItem::__RCI_TEXT || pChild->m_nKind == CExtRichContentItem::__RCI_SPACE
            || pChild->IsBlockContainer() || nChildClass == 3 || nChildClass == 4) {
            cx += pChild->m_sizeMeasured.cx;
            cy = std::max(cy, pChild->m_sizeMeasured.cy);
        } else if (pChild->m_nKind == CExtRichContentItem::__RCI_ELEMENT && nChildClass == 2 && !pChild->IsTag("img")) {
            RichMeasureInlineBlockContent(pChild, cx, cy);
        }
    }
}

void CExtRichContentItem::Measure(CDC* pDC, const RECT& rcAvailable)
{
    if (!IsDisplayedItem())
        return;
    // Every item shows its text (an element its tag name) unless it shows something else
    // already. A run split at its line feeds keeps what the split left it: a run that became
    // an empty word before a break would otherwise show the line feed it was.
    if (GetDisplayText().IsEmpty() && !m_strText.IsEmpty()
        && !(m_bCacheFlags2 && (m_nKind == __RCI_TEXT || m_nKind == __RCI_SPACE)))
        SetDisplayTextToText();
    m_sizeMeasured.cx = m_sizeMeasured.cy = 0;
    m_sizeMinContent.cx = m_sizeMinContent.cy = 0;

    if (m_nKind == __RCI_TEXT || m_nKind == __RCI_SPACE) {
        if (m_nKind == __RCI_SPACE && !m_bCacheFlags2)
            RichMeasNormalizeSpace(this, pDC, StyleOf()->m_nWhiteSpace);
        RichMeasRun(this, pDC);
        return;
    }

    CExtRichStyleDescription* pStyle = StyleOf();
    // One font for the runs of this element.
    std::optional<CTextStateScope> pTextScope;
    RichMeasTextFont font = { pStyle, {} };
    const RichMeasTextFont* pOuterFont = g_pRichMeasTextFont;
    const POSITION posOuter = g_posRichMeasChild;
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentItem* p = m_listChildren.GetNext(pos);
        if (p->m_nKind == __RCI_TEXT || p->m_nKind == __RCI_SPACE) {
            if (pDC != nullptr && pDC->GetSafeHdc() != nullptr) {
                pTextScope.emplace(pDC, *pStyle, m_pLayout != nullptr ? m_pLayout->GetAngle() : 0, false);
                font.tm = pTextScope->m_tm;
            }
            break;
        }
    }

    if (pTextScope.has_value() && m_pLayout != nullptr && !m_pLayout->IsThemedText())
        RichMeasKeepRunExtents(this, pStyle, pDC->GetSafeHdc());

    int nWidestFloat = 0;
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;) {
        const POSITION posChild = pos;
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        g_pRichMeasTextFont = pTextScope.has_value() ? &font : nullptr;
        g_posRichMeasChild = posChild;
        pChild->Measure(pDC, rcAvailable);
        // Lines split off the child follow it: the walk takes them next.
        pos = posChild;
        m_listChildren.GetNext(pos);
        if (!pChild->IsDisplayedItem())
            continue;
        if (pChild->m_nKind == __RCI_ELEMENT && (pChild->StyleOf()->m_nFloat == 0
                                                  || pChild->StyleOf()->m_nFloat == 1)) {
            nWidestFloat = std::max(nWidestFloat, static_cast<int>(pChild->m_sizeMeasured.cx));
            continue;
        }
        if (pChild->GetDisplayClass() == 16)
            continue;
        const SIZE& size = pChild->IsInlineLevel() ? pChild->m_sizeMinContent : pChild->m_sizeMeasured;
        m_sizeMinContent.cx = std::max(m_sizeMinContent.cx, size.cx);
        m_sizeMinContent.cy = std::max(m_sizeMinContent.cy, size.cy);
    }
    g_pRichMeasTextFont = pOuterFont;
    g_posRichMeasChild = posOuter;
    pTextScope.reset();

    const int nClass = GetDisplayClass();
    const int nPosition = GetPositionKind();
    const bool bInFlow = nPosition == 2 || nPosition == 3;
    const bool bImage = m_nKind == __RCI_ELEMENT && IsTag("img");
    const bool bTable = nClass == 4 || nClass == 7;
    if (bImage) {
        if (CExtBitmap* pImage = GetImage()) {
            const SIZE size = pImage->GetSize();
            m_sizeMeasured = m_sizeMinContent = size;
            m_nAscent = size.cy;
        }
    } else if (nClass == 3) {
        LONG cx = 0, cy = 0;
        RichMeasureInlineBlockContent(this, cx, cy);
        LONG cxAvailable = (rcAvailable.right - rcAvailable.left) - pStyle->m_rcPadding.left
                           - pStyle->m_rcPadding.right - pStyle->m_rcBorder.left
                           - pStyle->m_rcBorder.right;
        if (bInFlow)
            cxAvailable -= pStyle->m_rcMargin.left + pStyle->m_rcMargin.right;
        m_sizeMeasured.cx = std::min(cx, std::max(0L, cxAvailable));
        m_sizeMeasured.cy = cy;
    } else if (bTable) {
        RichTableMeasure(this, pDC);
    }

    if (m_sizeMin.cx != -1) {
        m_sizeMinContent.cx = std::max(m_sizeMinContent.cx, m_sizeMin.cx);
        m_sizeMeasured.cx = std::max(m_sizeMeasured.cx, m_sizeMin.cx);
    }
    if (m_sizeMin.cy != -1) {
        m_sizeMinContent.cy = std::max(m_sizeMinContent.cy, m_sizeMin.cy);
        m_sizeMeasured.cy = std::max(m_sizeMeasured.cy, m_sizeMin.cy);
    }

    // The element's own box and limits.
    const SIZE& sizeSet = pStyle->m_sizeExplicit;
    if (sizeSet.cx >= 0) {
        m_sizeMeasured.cx = sizeSet.cx;
        if (bImage)
            m_sizeMinContent.cx = sizeSet.cx;
    }
    if (sizeSet.cy >= 0) {
        if (bTable) {
            m_sizeMeasured.cy = std::max(m_sizeMeasured.cy, sizeSet.cy);
            m_sizeMinContent.cy = std::max(m_sizeMinContent.cy, sizeSet.cy);
        } else {
            m_sizeMeasured.cy = m_sizeMinContent.cy = sizeSet.cy;
            if (bImage)
                m_nAscent = sizeSet.cy;
        }
    }
    m_sizeMeasured.cx = std::max(m_sizeMeasured.cx, static_cast<LONG>(nWidestFloat));
    const RECT& rcPad = pStyle->m_rcPadding;
    const RECT& rcBorder = pStyle->m_rcBorder;
    const RECT& rcCell = pStyle->m_rcCellPadding;
    const RECT& rcMargin = pStyle->m_rcMargin;
    m_sizeMeasured.cx += rcPad.left + rcPad.right + rcBorder.left + rcBorder.right + rcCell.left
                         + rcCell.right;
    m_sizeMeasured.cy += rcPad.top + rcPad.bottom + rcBorder.top + rcBorder.bottom + rcCell.top
                         + rcCell.bottom;
    if (bInFlow) {
        m_sizeMeasured.cx += rcMargin.left + rcMargin.right;
        m_sizeMeasured.cy += rcMargin.top + rcMargin.bottom;
    }
    if (m_pLayout == nullptr || m_pLayout->GetAngle() == 0) {
        if (pStyle->m_nScrollBarH == 2)
            m_sizeMeasured.cy += GetHorizontalScrollBarHeight();
        if (pStyle->m_nScrollBarV == 2)
            m_sizeMeasured.cx += GetVerticalScrollBarWidth();
    }
    if (m_nKind == __RCI_ELEMENT) {
        if (pStyle->m_nMaxHeight != -1)
            m_sizeMeasured.cy = std::min(m_sizeMeasured.cy, static_cast<LONG>(pStyle->m_nMaxHeight));
        if (pStyle->m_nMaxWidth != -1)
            m_sizeMeasured.cx = std::min(m_sizeMeasured.cx, static_cast<LONG>(pStyle->m_nMaxWidth));
        if (pStyle->m_nMinHeight != -1)
            m_sizeMeasured.cy = std::max(m_sizeMeasured.cy, static_cast<LONG>(pStyle->m_nMinHeight));
        if (pStyle->m_nMinWidth != -1)
            m_sizeMeasured.cx = std::max(m_sizeMeasured.cx, static_cast<LONG>(pStyle->m_nMinWidth));
    }
    if (pStyle->m_nMarkerMinWidth != 0)
        m_sizeMeasured.cx = std::max(m_sizeMeasured.cx, static_cast<LONG>(pStyle->m_nMarkerMinWidth));
    if (sizeSet.cx >= 0) {
        m_sizeMinContent.cx = std::max(m_sizeMinContent.cx, sizeSet.cx);
        m_sizeMeasured.cx = std::max(m_sizeMeasured.cx, sizeSet.cx);
    }
    if (sizeSet.cy >= 0) {
        m_sizeMinContent.cy = std::max(m_sizeMinContent.cy, sizeSet.cy);
        m_sizeMeasured.cy = std::max(m_sizeMeasured.cy, sizeSet.cy);
    }
}

// ---------------------------------------------------------------------------------------
// Rotation
// ---------------------------------------------------------------------------------------

void CExtRichContentItem::RotateLayoutRects(CDC* pDC)
{
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
        m_listChildren.GetNext(pos)->RotateLayoutRects(pDC);
    if (m_pLayout == nullptr)
        return;
    const int nAngle = m_pLayout->GetAngle();
    if (nAngle == 0)
        return;
    const CRect& rcL = m_pLayout->GetLayoutRect();
    const LONG L = rcL.left, T = rcL.top, R = rcL.right, B = rcL.bottom;
    RECT& rc = m_rcItem;
    const LONG w = rc.right - rc.left, h = rc.bottom - rc.top;
    const LONG dx = rc.left - L, dy = rc.top - T, dr = R - rc.right, db = B - rc.bottom;
    switch (nAngle) {
    case 90:
        ::SetRect(&rc, R - h - dy, T + dx, R - dy, T + dx + w);
        break;
    case 180:
        ::SetRect(&rc, L + dr, T + db, L + dr + w, T + db + h);
        break;
    case 270:
        ::SetRect(&rc, L + dy, B - w - dx, L + dy + h, B - dx);
        break;
    default:
        break;
    }
}
