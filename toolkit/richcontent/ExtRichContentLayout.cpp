#include "ExtRichContentLayout.h"

#include "CExtRichDocObjectContainer.h"
#include "CExtRichDocObjectLayoutKeeper.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManagerHolder.h"
#include "ExtRichPropertyTable.h"
#include "ExtRichValues.h"
#include "ExtUxTheme.h"

#include <algorithm>
#include <memory>
#include <new>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

// The fonts and extents a pass keeps (CRichFontPassScope, below).
namespace {
struct RichKeptFont
{
    LOGFONTA lf;
    HFONT hFont;
    HDC hMetricsDC;             // the DC the metrics were read on; null: not read yet
    TEXTMETRICA tm;
    bool bBorrowed;             // the caller's font, found selected in a DC: not ours to delete
};
// Whether a pass runs, and its fonts (made on the first text state). The list stands in a
// fixed table: one pass runs at a time, and a label would otherwise pay for a heap list on
// every drawing call.
bool g_bRichFontPass = false;
RichKeptFont g_arrRichKeptFonts[CRichFontPassScope::__RCL_MAX_KEPT_FONTS];
int g_nRichKeptFonts = 0;
// The DC and the kept font the innermost text state selected into it (null: its own font, or
// none), and the extents of short texts measured in kept fonts: a document's words repeat.
HDC g_hRichKeptSelectedDC = nullptr;
HFONT g_hRichKeptSelected = nullptr;
// The font the pass's last outermost text state left selected in its DC, and how many text
// states are open. The passes of one drawing call (styles, layout, painting) each open their
// outermost state on the same DC with the same font: the DC is asked which font it holds once
// per call instead of once per pass. Only our own states select fonts into the DC while a pass
// runs, and each puts back what it found.
HDC g_hRichPassSelectedDC = nullptr;
HFONT g_hRichPassSelected = nullptr;
int g_nRichOpenTextStates = 0;
// The innermost open text state of a pass. A state inside it for the same text state of a style
// (font record, colours), angle and underline on the same DC finds everything it would set in
// place already (a paragraph painted in its document's state, its runs in the paragraph's): it
// changes nothing and gives nothing back.
const CTextStateScope* g_pRichInnermostState = nullptr;
std::unordered_map<std::string, SIZE>* g_pRichKeptExtents = nullptr;
// The first extents a pass keeps stand in a small table searched in turn, the rest in the map:
// a label's few words then cost no key strings and no map nodes.
struct RichFirstExtent
{
    HDC hDC;
    HFONT hFont;
    int nLength;
    SIZE size;
    char arrText[CRichFontPassScope::__RCL_MAX_KEPT_EXTENT_TEXT];
};
enum { __RCL_FIRST_EXTENTS = 16 };
RichFirstExtent g_arrRichFirstExtents[__RCL_FIRST_EXTENTS];
int g_nRichFirstExtents = 0;
// The last font record read in the pass (CRichFontPassScope::GetFontRecord).
HFONT g_hRichRecordFont = nullptr;
LOGFONTA g_lfRichRecord;
int g_nRichRecordBytes = 0;
// The metrics of fonts read on display devices, kept from one drawing call to the next: a
// label is drawn in the same font call after call, and reading the metrics cost it more than
// any other call into the system but drawing and measuring its text. On a display device
// without a scaling mapping or world transform the metrics follow from the font's record
// alone, whichever DC they are read on. A few records are kept, the oldest replaced first.
// They are never cleared: a record sizes its font in pixels, so a change of the system's
// settings or of the display leaves what it maps to as it was; only fonts installed or
// removed while the program runs (WM_FONTCHANGE) could, and no part of the toolkit reacts to
// that message. The central handlers of setting and display changes belong to the paint
// library, which knows nothing of this one.
struct RichDisplayMetrics
{
    LOGFONTA lf;
    TEXTMETRICA tm;
};
enum { __RCL_DISPLAY_METRICS = 8 };
RichDisplayMetrics g_arrRichDisplayMetrics[__RCL_DISPLAY_METRICS];
int g_nRichDisplayMetrics = 0;
int g_nRichDisplayMetricsNext = 0;

// The key of a text measured on a DC in a font.
// Whether the text has a kept extent to be found or kept in the pass at all.
bool RichKeepsExtent(HDC hDC, int nLength)
{
    return g_bRichFontPass && hDC != nullptr && hDC == g_hRichKeptSelectedDC && g_hRichKeptSelected != nullptr
           && nLength <= CRichFontPassScope::__RCL_MAX_KEPT_EXTENT_TEXT;
}

// The text's entry in the small table of first extents, in the kept font selected now; null
// when it has none.
const RichFirstExtent* RichFindFirstExtent(HDC hDC, LPCSTR strText, int nLength)
{
    for (int i = 0; i < g_nRichFirstExtents; ++i) {
        const RichFirstExtent& e = g_arrRichFirstExtents[i];
        if (e.nLength == nLength && e.hDC == hDC && e.hFont == g_hRichKeptSelected
            && std::memcmp(e.arrText, strText, static_cast<size_t>(nLength)) == 0)
            return &e;
    }
    return nullptr;
}

bool RichKeptExtentKey(HDC hDC, LPCSTR strText, int nLength, std::string& strKey)
{
    if (!g_bRichFontPass || hDC == nullptr || hDC != g_hRichKeptSelectedDC || g_hRichKeptSelected == nullptr
        || nLength > CRichFontPassScope::__RCL_MAX_KEPT_EXTENT_TEXT)
        return false;
    const void* arrHandles[2] = { hDC, g_hRichKeptSelected };
    strKey.assign(reinterpret_cast<const char*>(arrHandles), sizeof(arrHandles));
    strKey.append(strText, static_cast<size_t>(nLength));
    return true;
}
} // namespace

// ---------------------------------------------------------------------------------------
// Item storage
// ---------------------------------------------------------------------------------------

namespace {
// Each item is preceded by the pool it came from (null: the heap).
union RichItemHeader
{
    CExtRichItemPool* pPool;
    double lfAlign;
};
const size_t g_nRichItemHeader = sizeof(RichItemHeader);
// Slots per block: the first blocks are small (most documents are a few words), later ones
// larger, up to this many.
const size_t g_nRichPoolFirstSlots = 32;
const size_t g_nRichPoolMaxSlots = 4096;
} // namespace

CExtRichItemPool::CExtRichItemPool(size_t nSlotSize)
    : m_nSlotSize((nSlotSize + g_nRichItemHeader - 1) / g_nRichItemHeader * g_nRichItemHeader),
      m_pFree(nullptr), m_pNext(nullptr), m_pEnd(nullptr), m_nLive(0), m_bReleased(false)
{
}

CExtRichItemPool::~CExtRichItemPool()
{
    for (void* pBlock : m_arrBlocks)
        ::free(pBlock);
}

void* CExtRichItemPool::Allocate(size_t nSize)
{
    if (nSize + g_nRichItemHeader > m_nSlotSize || m_bReleased)
        return nullptr;
    Slot* pSlot = m_pFree;
    if (pSlot != nullptr) {
        m_pFree = pSlot->pNext;
    } else {
        if (m_pNext == m_pEnd) {
            // Slots of a new block are handed out in order, each touched first by its item.
            const size_t nShift = std::min<size_t>(m_arrBlocks.size(), 7);
            const size_t nSlots = std::min(g_nRichPoolFirstSlots << nShift, g_nRichPoolMaxSlots);
            m_arrBlocks.reserve(m_arrBlocks.size() + 1);
            BYTE* pBlock = static_cast<BYTE*>(::malloc(nSlots * m_nSlotSize));
            if (pBlock == nullptr)
                AfxThrowMemoryException();
            m_arrBlocks.push_back(pBlock);
            m_pNext = pBlock;
            m_pEnd = pBlock + nSlots * m_nSlotSize;
        }
        pSlot = reinterpret_cast<Slot*>(m_pNext);
        m_pNext += m_nSlotSize;
    }
    ++m_nLive;
    return pSlot;
}

void* CExtRichItemPool::AllocateSpan(size_t nSize)
{
    const size_t nSlots = (nSize + m_nSlotSize - 1) / m_nSlotSize;
    if (m_bReleased || nSlots == 0 || nSlots > 4 || static_cast<size_t>(m_pEnd - m_pNext) < nSlots * m_nSlotSize)
        return nullptr;
    void* p = m_pNext;
    m_pNext += nSlots * m_nSlotSize;
    m_nLive += nSlots;
    return p;
}

void CExtRichItemPool::FreeSpan(void* p, size_t nSize)
{
    const size_t nSlots = (nSize + m_nSlotSize - 1) / m_nSlotSize;
    // The last slot is given back last: it may take the pool with it.
    for (size_t i = 0; i < nSlots; ++i)
        Free(static_cast<BYTE*>(p) + i * m_nSlotSize);
}

void CExtRichItemPool::Free(void* p)
{
    Slot* pSlot = static_cast<Slot*>(p);
    pSlot->pNext = m_pFree;
    m_pFree = pSlot;
    --m_nLive;
    if (m_bReleased && m_nLive == 0)
        delete this;
}

void CExtRichItemPool::Release()
{
    m_bReleased = true;
    if (m_nLive == 0)
        delete this;
}

void* CExtRichContentItem::operator new(size_t nSize)
{
    return operator new(nSize, static_cast<CExtRichContentLayout*>(nullptr));
}

void* CExtRichContentItem::operator new(size_t nSize, CExtRichContentLayout* pLayout)
{
    CExtRichItemPool* pPool = pLayout != nullptr ? pLayout->GetItemPool() : nullptr;
    void* p = pPool != nullptr ? pPool->Allocate(nSize) : nullptr;
    if (p == nullptr) {
        pPool = nullptr;
        p = ::malloc(nSize + g_nRichItemHeader);
        if (p == nullptr)
            AfxThrowMemoryException();  // as the framework's strings and collections do
    }
    static_cast<RichItemHeader*>(p)->pPool = pPool;
    return static_cast<BYTE*>(p) + g_nRichItemHeader;
}

void CExtRichContentItem::operator delete(void* p)
{
    if (p == nullptr)
        return;
    RichItemHeader* pHeader = reinterpret_cast<RichItemHeader*>(static_cast<BYTE*>(p) - g_nRichItemHeader);
    if (pHeader->pPool != nullptr)
        pHeader->pPool->Free(pHeader);
    else
        ::free(pHeader);
}

void CExtRichContentItem::operator delete(void* p, CExtRichContentLayout*)
{
    operator delete(p);
}

// An element's computed style: in the slots of its layout's items where they are free (a
// label's two styles then cost no heap blocks), on the heap otherwise. Preceded by the pool it
// came from, as an item.
static CExtRichStyleDescription* RichNewStyle(CExtRichContentLayout* pLayout)
{
    const size_t nSize = sizeof(CExtRichStyleDescription) + g_nRichItemHeader;
    CExtRichItemPool* pPool = pLayout != nullptr ? pLayout->GetItemPool() : nullptr;
    void* p = pPool != nullptr ? pPool->AllocateSpan(nSize) : nullptr;
    if (p == nullptr) {
        pPool = nullptr;
        p = ::malloc(nSize);
        if (p == nullptr)
            AfxThrowMemoryException();
    }
    static_cast<RichItemHeader*>(p)->pPool = pPool;
    return new (static_cast<BYTE*>(p) + g_nRichItemHeader) CExtRichStyleDescription;
}

static void RichDeleteStyle(CExtRichStyleDescription* pStyle)
{
    if (pStyle == nullptr)
        return;
    pStyle->~CExtRichStyleDescription();
    RichItemHeader* pHeader = reinterpret_cast<RichItemHeader*>(reinterpret_cast<BYTE*>(pStyle) - g_nRichItemHeader);
    if (pHeader->pPool != nullptr)
        pHeader->pPool->FreeSpan(pHeader, sizeof(CExtRichStyleDescription) + g_nRichItemHeader);
    else
        ::free(pHeader);
}

// ---------------------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------------------

CExtRichContentItem::CExtRichContentItem(int nKind, LPCSTR strText)
    : m_pParent(nullptr), m_pPrev(nullptr), m_pNext(nullptr), m_hWnd(nullptr), m_nKind(nKind),
      m_nParseStatus(__RCI_PARSE_OK), m_strText(strText != nullptr ? strText : ""),
      m_nChildIndex(-1), m_nTagFlags(0),
      m_nItemFlags(0), m_bRuleMerged(false), m_bRuleNeedsParent(false), m_bStyleValid(false),
      m_nCacheFlags(0), m_bCacheFlags2(false), m_nTextFlags(0), m_nScrollTrackingFlags(0),
      m_pTableLayout(nullptr), m_pLayout(nullptr), m_pRulesUnderParents(nullptr),
      m_pOwnRule(nullptr), m_pStyle(nullptr), m_pClassNames(nullptr),
      m_bLinePrefix(false), m_bHanging(false), m_bHoldsLine(false), m_rcLogical(0, 0, 0, 0),
      m_rc(0, 0, 0, 0), m_pRare(nullptr), m_bDisplayIsText(false), m_nItemClass(0)
{
    m_rcItem.left = m_rcItem.top = m_rcItem.right = m_rcItem.bottom = 0;
    m_sizeMeasured.cx = m_sizeMeasured.cy = 0;
    m_sizeMinContent.cx = m_sizeMinContent.cy = 0;
    m_nAscent = 0;
    m_nExternalLeading = 0;
    m_sizeMin.cx = m_sizeMin.cy = -1;
}

CExtRichContentItem::CExtRichContentItem(CExtRichContentLayout* pLayout, int nKind,
                                         CExtRichContentItem* pParent,
                                         CExtRichContentItem* pPrev,
                                         CExtRichContentItem* pNext)
    : CExtRichContentItem(nKind, nullptr)
{
    m_pLayout = pLayout;
    m_pParent = pParent;
    m_pPrev = pPrev;
    m_pNext = pNext;
    if (pPrev == nullptr && pNext == nullptr && pParent != nullptr) {
        const bool bAttribute = nKind >= __RCI_ATTRIBUTE && nKind <= __RCI_DECLARATION;
        const ItemList& list = bAttribute ? pParent->m_listAttributes : pParent->m_listChildren;
        if (!list.IsEmpty())
            m_pPrev = list.GetTail();
    }
    if (m_pPrev != nullptr)
        m_pPrev->m_pNext = this;
    if (m_pNext != nullptr)
        m_pNext->m_pPrev = this;
}

bool CExtRichContentItem::IsElement() const
{
    return m_nKind == __RCI_ELEMENT || m_nKind == __RCI_ROOT;
}

bool CExtRichContentItem::IsRoot() const
{
    return m_nKind == __RCI_ROOT;
}

CString CExtRichContentItem::GetTagName() const
{
    if (!IsElement())
        return CString();
    CString str = m_strText;
    str.MakeLower();
    return str;
}

CExtRichContentItem* CExtRichContentItem::GetNextInDocument() const
{
    if (!m_listChildren.IsEmpty())
        return m_listChildren.GetHead();
    for (const CExtRichContentItem* p = this; p != nullptr; p = p->m_pParent)
        if (p->m_pNext != nullptr)
            return p->m_pNext;
    return nullptr;
}

CExtRichContentItem* CExtRichContentItem::GetPreviousInDocument() const
{
    auto lastDescendant = [](CExtRichContentItem* p) {
        while (!p->m_listChildren.IsEmpty())
            p = p->m_listChildren.GetTail();
        return p;
    };
    if (m_pPrev != nullptr)
        return lastDescendant(m_pPrev);
    if (m_pParent != nullptr)
        return m_pParent;
    return lastDescendant(const_cast<CExtRichContentItem*>(this));
}

// ---------------------------------------------------------------------------------------
// Computed state
// ---------------------------------------------------------------------------------------

void CExtRichContentItem::ResetComputedState(bool bRecursive, bool bResetStyle, bool bResetRule)
{
    if (!bResetStyle && !bResetRule)
        return;
    if (IsElement()) {
        if (bResetStyle) {
            m_bStyleValid = false;
            if (m_pStyle != nullptr)
                m_pStyle->Assign(CExtRichStyleDescription::GetDefault());
        }
        if (bResetRule) {
            m_bRuleMerged = false;
            if (m_pOwnRule != nullptr)
                m_pOwnRule->Reset();
        }
    }
    if (!bRecursive)
        return;
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;)
        m_listChildren.GetNext(pos)->ResetComputedState(true, bResetStyle, bResetRule);
}

CExtRichStyleRule* CExtRichContentItem::GetOwnRule()
{
    if (m_pOwnRule == nullptr)
        m_pOwnRule = new CExtRichStyleRule;
    return m_pOwnRule;
}

CExtRichStyleDescription* CExtRichContentItem::GetStyle()
{
    if (!IsElement() && m_pParent != nullptr)
        return m_pParent->GetStyle();
    if (m_pStyle == nullptr)
        m_pStyle = RichNewStyle(m_pLayout);
    return m_pStyle;
}

// An absolutely or fixed positioned element (runs have no position of their own: the style
// they answer is their element's).
static bool RichItemIsPositioned(CExtRichContentItem* pItem)
{
    if (!pItem->IsElementItem())
        return false;
    const int nPosition = pItem->StyleOf()->m_nPosition;
    return nPosition == 0 || nPosition == 1;
}

void CExtRichContentItem::GetScrolledRect(RECT* pRect)
{
    if (pRect == nullptr)
        return;
    *pRect = m_rcItem;
    if (RichItemIsPositioned(this))
        return;
    for (CExtRichContentItem* pAncestor = m_pParent; pAncestor != nullptr;
         pAncestor = pAncestor->m_pParent) {
        ::OffsetRect(pRect, -pAncestor->Rare().m_ptScroll.x, -pAncestor->Rare().m_ptScroll.y);
        if (RichItemIsPositioned(pAncestor))
            break;
    }
}

bool CExtRichContentItem::IsVisibleThroughAncestors(bool bDisplayOnly, bool bPartial)
{
    if (bDisplayOnly) {
        for (CExtRichContentItem* p = m_pParent; p != nullptr; p = p->m_pParent)
            if (p->IsElementItem() && !p->IsShown(false))
                return false;
        return true;
    }
    RECT rcC;
    GetScrolledRect(&rcC);
    --rcC.right;
    --rcC.bottom;
    auto corners = [](const RECT& rc, POINT* pt) {
        pt[0] = { rc.left, rc.top };
        pt[1] = { rc.right, rc.top };
        pt[2] = { rc.left, rc.bottom };
        pt[3] = { rc.right, rc.bottom };
    };
    POINT arrKept[4];
    corners(rcC, arrKept);
    for (CExtRichContentItem* pAncestor = m_pParent; pAncestor != nullptr;
         pAncestor = pAncestor->m_pParent) {
        if (!pAncestor->IsElementItem())
            continue;
        if (!pAncestor->IsShown(false))
            return false;
        RECT rcR;
        pAncestor->GetScrolledRect(&rcR);
        const bool bParent = pAncestor == m_pParent;
        const bool bStopAtFirst = bPartial || !bParent;
        POINT arrC[4];
        corners(rcC, arrC);
        int n = 0;
        for (int i = 0; i < 4; ++i)
            if (::PtInRect(&rcR, arrC[i])) {
                ++n;
                if (bStopAtFirst)
                    break;
            }
        if (!bPartial && bParent && n < 4)
            return false;
        if (n == 0) {
            POINT arrR[4];
            corners(rcR, arrR);
            for (int i = 0; i < 4; ++i)
                if (::PtInRect(&rcC, arrR[i])) {
                    n = 1;
                    break;
                }
            if (n == 0)
                return false;
        }
        if (!bPartial && !bParent)
            for (int i = 0; i < 4; ++i)
                if (!::PtInRect(&rcR, arrKept[i]))
                    return false;
        rcC = rcR;
        --rcC.right;
        --rcC.bottom;
    }
    return true;
}

bool CExtRichContentItem::IsDisplayed(bool bCheckAncestors)
{
    if (m_nKind > __RCI_ELEMENT)
        return false;
    if (StyleOf()->m_nDisplay == 0)
        return false;
    return bCheckAncestors ? IsVisibleThroughAncestors(true, true) : true;
}

bool CExtRichContentItem::IsShown(bool bCheckAncestors)
{
    if (!IsDisplayedItem() || StyleOf()->m_nVisibility != 0)
        return false;
    return bCheckAncestors ? IsVisibleThroughAncestors(false, true) : true;
}

bool CExtRichContentItem::CanBeHovered(bool bCheckAncestors, bool bGeometric)
{
    if (!IsShown(false))
        return false;
    if (IsElementItem() && StyleOf()->m_stateAbilities.m_nHover != 2)
        return false;
    return bCheckAncestors ? IsVisibleThroughAncestors(false, bGeometric) : true;
}

bool CExtRichContentItem::CanBeFocused(bool bCheckAncestors)
{
    if (!IsElementItem() || !IsShown(false) || StyleOf()->m_stateAbilities.m_nFocus != 2)
        return false;
    return bCheckAncestors ? IsVisibleThroughAncestors(true, true) : true;
}

namespace {
// Two parent styles that give a holder's declarations the same values: every value the
// comparison orders, and the abilities it leaves out.
bool RichSameParentStyle(const CExtRichStyleDescription& a, const CExtRichStyleDescription& b)
{
    if (a.Compare(b) != 0)
        return false;
    for (int i = 0; i < state_info_t::__ENTRY_COUNT; ++i)
        if (a.m_stateAbilities.Entry(i) != b.m_stateAbilities.Entry(i))
            return false;
    return true;
}
} // namespace

struct CExtRichContentItem::CRulesUnderParents
{
    struct Entry
    {
        CExtRichStyleDescription styleParent;
        CExtRichStyleRule rule;
    };
    enum { __MAX_ENTRIES = 4 };
    std::vector<std::unique_ptr<Entry>> arrEntries;     // the latest first

    // The rule collected under an equal parent style, moved to the front; null when none.
    const CExtRichStyleRule* Find(const CExtRichStyleDescription& styleParent)
    {
        for (size_t i = 0; i < arrEntries.size(); ++i) {
            if (!RichSameParentStyle(arrEntries[i]->styleParent, styleParent))
                continue;
            std::rotate(arrEntries.begin(), arrEntries.begin() + static_cast<std::ptrdiff_t>(i),
                        arrEntries.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return &arrEntries.front()->rule;
        }
        return nullptr;
    }
    void Add(const CExtRichStyleDescription& styleParent, const CExtRichStyleRule& rule)
    {
        std::unique_ptr<Entry> pEntry;
        if (arrEntries.size() >= __MAX_ENTRIES) {
            pEntry = std::move(arrEntries.back());  // the oldest one's storage serves again
            arrEntries.pop_back();
        } else {
            pEntry.reset(new Entry);
        }
        pEntry->styleParent.Assign(styleParent);
        pEntry->rule.Assign(rule);
        arrEntries.insert(arrEntries.begin(), std::move(pEntry));
    }
};

// Here, where the kept rules' type is complete: deleted before it, they were freed without
// their destructor, and every rule and style they held was lost.
CExtRichContentItem::~CExtRichContentItem()
{
    delete m_pClassNames;
    while (!m_listAttributes.IsEmpty())
        delete m_listAttributes.RemoveHead();
    delete m_pTableLayout;
    delete m_pOwnRule;
    delete m_pRulesUnderParents;
    RichDeleteStyle(m_pStyle);
    // Children and variants belong to the layout.
    m_listChildren.RemoveAll();
    delete m_pRare;
}

CExtRichContentItem::CRareState::CRareState()
    : m_nListNumber(-1), m_nMarkerWidth(-1), m_nScrollTrackingPart(-1)
{
    m_ptScroll.x = m_ptScroll.y = 0;
    m_sizeScrollRange.cx = m_sizeScrollRange.cy = 0;
    m_sizeCellSpan.cx = m_sizeCellSpan.cy = 1;
}

const CExtRichContentItem::CRareState& CExtRichContentItem::RareDefaults()
{
    static const CRareState s_defaults;
    return s_defaults;
}

CExtRichContentItem::CRareState& CExtRichContentItem::RareForWrite()
{
    if (m_pRare == nullptr)
        m_pRare = new CRareState;
    return *m_pRare;
}

void CExtRichContentItem::SetScrollOffset(const POINT& pt)
{
    if (m_pRare != nullptr || pt.x != 0 || pt.y != 0)
        RareForWrite().m_ptScroll = pt;
}

void CExtRichContentItem::SetScrollRange(const SIZE& size)
{
    if (m_pRare != nullptr || size.cx != 0 || size.cy != 0)
        RareForWrite().m_sizeScrollRange = size;
}

void CExtRichContentItem::SetCellSpan(const SIZE& size)
{
    if (m_pRare != nullptr || size.cx != 1 || size.cy != 1)
        RareForWrite().m_sizeCellSpan = size;
}

void CExtRichContentItem::SetMarkerWidth(int nWidth)
{
    if (m_pRare != nullptr || nWidth != -1)
        RareForWrite().m_nMarkerWidth = nWidth;
}

void CExtRichContentItem::ClearDockedLists()
{
    if (m_pRare != nullptr) {
        m_pRare->m_listDockedEdge.RemoveAll();
        m_pRare->m_listDockedFill.RemoveAll();
    }
}

const CExtRichStyleRule* CExtRichContentItem::FindKeptRule(
    const CExtRichStyleDescription* pParentStyle) const
{
    if (m_nKind != __RCI_RULE_HOLDER || !m_bRuleMerged || m_pOwnRule == nullptr)
        return nullptr;
    if (!m_bRuleNeedsParent)
        return m_pOwnRule;
    if (pParentStyle != nullptr && m_pRulesUnderParents != nullptr)
        return m_pRulesUnderParents->Find(*pParentStyle);
    return nullptr;
}

void CExtRichContentItem::MergeRules(CExtRichStyleRule& rule,
                                     const CExtRichStyleDescription* pParentStyle)
{
    rule.Reset();
    // An element without attributes takes its declarations from the style sheets alone:
    // they are looked up again each time instead of being kept in a rule of its own (a
    // document of a megabyte has a hundred thousand such elements, each rule 672 bytes).
    // A rule somebody gave the element (the plain engine's) is still replayed.
    if (m_nKind != __RCI_RULE_HOLDER && m_pOwnRule == nullptr && m_listAttributes.IsEmpty()) {
        ApplyAttributesAndStyle(rule, pParentStyle);
        m_bRuleMerged = true;
        return;
    }
    // A rule holder whose declarations read the parent's style (em, %, inherit, line
    // heights) is collected again under a parent style it was not collected under lately:
    // one collected for the first element's parent would give every other element that
    // parent's sizes. Siblings and cousins under equal parents share it.
    const bool bPerParent = m_nKind == __RCI_RULE_HOLDER && m_bRuleNeedsParent;
    if (m_bRuleMerged && !bPerParent) {
        rule.Assign(*GetOwnRule());
        return;
    }
    if (m_bRuleMerged && pParentStyle != nullptr && m_pRulesUnderParents != nullptr)
        if (const CExtRichStyleRule* pKept = m_pRulesUnderParents->Find(*pParentStyle)) {
            rule.Assign(*pKept);
            return;
        }
    if (!m_bRuleMerged && m_pRulesUnderParents != nullptr)
        m_pRulesUnderParents->arrEntries.clear();
    ApplyAttributesAndStyle(rule, pParentStyle);
    if (!m_bRuleMerged && m_nKind == __RCI_RULE_HOLDER)
        m_bRuleNeedsParent = RichItemReadsParentStyle(this);
    m_bRuleMerged = true;
    GetOwnRule()->Assign(rule);
    if (m_nKind == __RCI_RULE_HOLDER && m_bRuleNeedsParent && pParentStyle != nullptr) {
        if (m_pRulesUnderParents == nullptr)
            m_pRulesUnderParents = new CRulesUnderParents;
        m_pRulesUnderParents->Add(*pParentStyle, rule);
    }
}

namespace {
// Longer than every name of the property table: a longer name names no property.
enum { __RICH_PROPERTY_NAME_BUFFER = 64 };

// The name in lower case in the buffer; false when it is too long to name a property.
bool RichLowerPropertyName(const CString& strName, char (&buf)[__RICH_PROPERTY_NAME_BUFFER])
{
    const int nLength = strName.GetLength();
    if (nLength >= __RICH_PROPERTY_NAME_BUFFER)
        return false;
    std::memcpy(buf, static_cast<LPCSTR>(strName), static_cast<size_t>(nLength) + 1);
    RichLowerBuffer(buf, static_cast<size_t>(nLength));
    return true;
}
} // namespace

void CExtRichContentItem::ApplyAttributesAndStyle(CExtRichStyleRule& rule,
                                                  const CExtRichStyleDescription* pParentStyle)
{
    ApplyHtmlAttributes(rule, pParentStyle);
    ApplyStyleAttribute(rule, pParentStyle);
}

void CExtRichContentItem::ApplyHtmlAttributes(CExtRichStyleRule& rule,
                                              const CExtRichStyleDescription* pParentStyle)
{
    if (m_pLayout == nullptr)
        return;
    if (m_nKind != __RCI_RULE_HOLDER) {
        const CExtRichContentLayout::LayoutList& list = m_pLayout->m_listLinkedLayouts;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
            list.GetNext(pos)->ApplyRulesForSelector(this, nullptr, rule, pParentStyle);
    }
    for (POSITION pos = m_listAttributes.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* pAttr = m_listAttributes.GetNext(pos);
        char strName[__RICH_PROPERTY_NAME_BUFFER];
        if (!RichLowerPropertyName(pAttr->m_strText, strName))
            continue;
        // A holder after the first of a sheet's selector list reads the first one's value.
        if (RichPropertyParser pfn = RichFindAttributeParser(strName))
            pfn(this, const_cast<CExtRichContentItem*>(RichSharedDeclarations(pAttr)), rule, pParentStyle);
    }
}

void CExtRichContentItem::ApplyStyleAttribute(CExtRichStyleRule& rule,
                                              const CExtRichStyleDescription* pParentStyle)
{
    // No attributes, no "style" attribute (the walk's callback would cost a heap block).
    if (m_pLayout == nullptr || m_listAttributes.IsEmpty())
        return;
    RichForEachDeclaration(this, [&](CExtRichContentItem* pDecl) {
        char strName[__RICH_PROPERTY_NAME_BUFFER];
        if (RichLowerPropertyName(pDecl->m_strText, strName))
            if (RichPropertyParser pfn = RichFindPropertyParser(strName))
                pfn(this, pDecl, rule, pParentStyle);
        return true;
    });
}

CExtRichContentItem* CExtRichContentItem::NewDetachedItem(int nKind, ItemList& listTarget)
{
    CExtRichContentItem* pItem = new (m_pLayout) CExtRichContentItem(m_pLayout, nKind);
    listTarget.AddTail(pItem);
    return pItem;
}

// ---------------------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------------------

CExtRichContentLayout::CExtRichContentLayout(LPCSTR strText, int nFormat, int nAngle)
    : m_nDrawTextFlags(0), m_nRichFlags(0), m_hWndTheme(nullptr),
      m_strThemeClassList(nullptr), m_dwThemeOpenFlags(0),
      m_nThemePartID(0), m_nThemeStateID(0), m_pThemeTextOptions(nullptr),
      m_pDisabledTextData(nullptr), m_bDrawingCall(false), m_nDefaultLineHeight(0),
      m_pDocObjects(nullptr),
      m_mapWindowIds(17, 10), m_strTabText("    "),
      m_nLayoutFlags(__RCL_TRIM_LAST_LEADING | __RCL_SMOOTH_STRETCH), m_nLayoutRuns(0), m_nDocFormat(0),
      m_nAngle(nAngle), m_rcLayout(0, 0, 0, 0), m_pRoot(nullptr),
      m_pItemPool(new CExtRichItemPool(sizeof(CExtRichContentItem) + g_nRichItemHeader))
{
    if (strText != nullptr)
        ParseText(strText, nFormat, 0, 0, true);
}

CExtRichContentLayout::~CExtRichContentLayout()
{
    Clear(true);
    m_mapRules.RemoveAll();
    m_mapWindowIds.RemoveAll();
    m_listLinkedLayouts.RemoveAll();
    m_mapEmbeddedWindows.RemoveAll();
    m_pItemPool->Release();
}

void CExtRichContentLayout::SetUpDrawingCall(UINT nDrawTextFlags, UINT nRichFlags, HWND hWndTheme,
                                             LPCWSTR strThemeClassList, DWORD dwThemeOpenFlags, int nThemePartID,
                                             int nThemeStateID, const DTTOPTS* pThemeTextOptions,
                                             const DRAWSTATETEXTDATA* pDisabledTextData)
{
    m_bDrawingCall = true;
    m_nDrawTextFlags = nDrawTextFlags;
    m_nRichFlags = nRichFlags;
    m_hWndTheme = hWndTheme;
    if (strThemeClassList != nullptr && *strThemeClassList != L'\0')
        m_strThemeClassList = strThemeClassList;
    m_dwThemeOpenFlags = dwThemeOpenFlags;
    m_nThemePartID = nThemePartID;
    m_nThemeStateID = nThemeStateID;
    m_pThemeTextOptions = pThemeTextOptions;
    m_pDisabledTextData = pDisabledTextData;
}

void CExtRichContentLayout::Clear(bool bFreeDocObjects)
{
    ClearLinkedLayouts();
    m_listPaintRelative.RemoveAll();
    m_listPaintPositioned.RemoveAll();
    m_listPaintWork.RemoveAll();
    m_listPaintWork2.RemoveAll();
    m_listHeadItems.RemoveAll();
    while (!m_listItems.IsEmpty())
        delete m_listItems.RemoveHead();
    POSITION pos = m_mapRules.GetStartPosition();
    while (pos != nullptr) {
        CString strSelector;
        void* pHolder = nullptr;
        m_mapRules.GetNextAssoc(pos, strSelector, pHolder);
        delete static_cast<CExtRichContentItem*>(pHolder);
    }
    m_mapRules.RemoveAll();
    ForgetVariantMerges();
    if (bFreeDocObjects) {
        delete m_pDocObjects;
        m_pDocObjects = nullptr;
    }
    // The items are gone; the windows stay registered for the next document's ids.
    m_mapUiIdSrc.RemoveAll();
    m_mapUiIdDst.RemoveAll();
    m_mapIds.RemoveAll();
    m_mapNames.RemoveAll();
    m_pRoot = nullptr;
}

void CExtRichContentLayout::ClearLinkedLayouts()
{
    m_listLinkedLayouts.RemoveAll();
}

bool CExtRichContentLayout::IsEmpty() const
{
    return m_listItems.IsEmpty() && m_mapRules.IsEmpty();
}

void CExtRichContentLayout::AppendChild(CExtRichContentItem* pParent, CExtRichContentItem* pChild)
{
    pChild->m_pParent = pParent;
    pChild->m_pNext = nullptr;
    pChild->m_pPrev = pParent->m_listChildren.IsEmpty() ? nullptr : pParent->m_listChildren.GetTail();
    if (pChild->m_pPrev != nullptr)
        pChild->m_pPrev->m_pNext = pChild;
    pParent->m_listChildren.AddTail(pChild);
}

void CExtRichContentLayout::SyncChildList(CExtRichContentItem* pParent)
{
    pParent->m_listChildren.RemoveAll();
    for (CExtRichContentItem* p : pParent->m_arrChildren)
        AppendChild(pParent, p);
}

CExtRichContentItem* CExtRichContentLayout::AddItem(CExtRichContentItem* pParent, int nKind,
                                                    LPCSTR strText)
{
    CExtRichContentItem* pItem = new (this) CExtRichContentItem(this, nKind);
    pItem->m_strText = strText != nullptr ? strText : "";
    m_listItems.AddTail(pItem);
    if (pParent != nullptr) {
        AppendChild(pParent, pItem);
        if (pParent->m_arrChildren.empty())
            pParent->m_arrChildren.reserve(4);    // a label's few runs in one block
        pParent->m_arrChildren.push_back(pItem);
    }
    return pItem;
}

CExtRichContentItem* CExtRichContentLayout::GetParagraph() const
{
    if (m_pRoot == nullptr || m_pRoot->m_arrChildren.empty())
        return nullptr;
    return m_pRoot->m_arrChildren.front();
}

bool CExtRichContentLayout::ParseText(LPCSTR strText, int nFormat, UINT nDrawTextFlags,
                                      UINT nRichFlags, bool bClear)
{
    if (nFormat == __EXT_RICH_TEXT_DETECT) {
        if (g_pfnDetectRichTextFormat == nullptr)
            return false;
        nFormat = g_pfnDetectRichTextFormat(
            strText, strText != nullptr ? static_cast<int>(std::strlen(strText)) : 0);
    }
    switch (nFormat) {
    case __EXT_RICH_TEXT_HTML:
        return ParseHtml(strText, bClear);
    case __EXT_RICH_TEXT_CSS:
        return ParseStyleSheetText(strText, bClear);
    case __EXT_RICH_TEXT_PLAIN:
        return ParsePlainText(strText, nDrawTextFlags, nRichFlags, bClear);
    default:
        return false;
    }
}

bool CExtRichContentLayout::ParseStyleSheetText(LPCSTR strText, bool bClear)
{
    Clear(bClear);
    m_nDocFormat = __EXT_RICH_TEXT_CSS;
    if (strText != nullptr && *strText != '\0')
        ParseStyleSheet(strText);
    return true;
}

bool CExtRichContentLayout::IsStyleSheetObject(LPCSTR strName) const
{
    const CExtRichDocObjectBase* pObject = FindDocObject(strName);
    if (pObject == nullptr || !pObject->IsLayoutKeeper())
        return false;
    return static_cast<const CExtRichDocObjectLayoutKeeper*>(pObject)->GetLayout()->GetDocFormat()
           == __EXT_RICH_TEXT_CSS;
}

bool CExtRichContentLayout::ParsePlainText(LPCSTR strText, UINT nDrawTextFlags,
                                           UINT nRichFlags, bool bClear)
{
    Clear(bClear);
    m_nDocFormat = __EXT_RICH_TEXT_PLAIN;
    if (strText == nullptr || *strText == '\0')
        return true;
    const bool bSingleLine = (nDrawTextFlags & DT_SINGLELINE) != 0;
    const bool bNoPrefix = (nDrawTextFlags & DT_NOPREFIX) != 0;
    const bool bFlagPrefix = !bNoPrefix && (nDrawTextFlags & DT_HIDEPREFIX) == 0;
    const bool bExpandTabs = (nDrawTextFlags & DT_EXPANDTABS) != 0;
    m_pRoot = AddItem(nullptr, CExtRichContentItem::__RCI_ROOT, "");
    m_pRoot->m_bRuleMerged = true;
    CExtRichContentItem* pPara = AddItem(m_pRoot, CExtRichContentItem::__RCI_ELEMENT, "p");
    CExtRichStyleRule* pParaRule = pPara->GetOwnRule();
    pParaRule->m_nDisplay = 1;         // block
    pParaRule->m_nWhiteSpace = 2;      // pre
    pPara->m_bRuleMerged = true;

    CExtRichContentItem* pLastMnemonic = nullptr;
    CString strToken;
    bool bTokenSpaces = false;
    auto addRun = [&](int nKind, LPCSTR s) {
        CExtRichContentItem* pRun = AddItem(pPara, nKind, s);
        pRun->m_sizeMin.cy = m_nDefaultLineHeight;
        pRun->m_bRuleMerged = true;
        pRun->m_bStyleValid = true;
        return pRun;
    };
    // Wrapped text can break between any two blanks: each blank is a run of its own.
    const bool bWrapText = (nDrawTextFlags & DT_WORDBREAK) != 0 && !bSingleLine;
    auto flush = [&]() {
        if (bTokenSpaces && bWrapText)
            for (int i = 0; i < strToken.GetLength(); ++i)
                addRun(CExtRichContentItem::__RCI_SPACE, " ");
        else if (!strToken.IsEmpty())
            addRun(bTokenSpaces ? CExtRichContentItem::__RCI_SPACE
                                : CExtRichContentItem::__RCI_TEXT, strToken);
        strToken.Empty();
        bTokenSpaces = false;
    };
    auto addBreak = [&]() {
        CExtRichContentItem* pBr = AddItem(pPara, CExtRichContentItem::__RCI_ELEMENT, "br");
        pBr->GetOwnRule()->m_nDisplay = 1;
        pBr->m_bRuleMerged = true;
        pBr->m_bStyleValid = true;
        pBr->m_sizeMin.cy = 0;
        // An empty line keeps the height of a line.
        CExtRichContentItem* pPrev = nullptr;
        for (int i = static_cast<int>(pPara->m_arrChildren.size()) - 2; i >= 0; --i)
            if (pPara->m_arrChildren[i]->m_nKind != CExtRichContentItem::__RCI_SPACE) {
                pPrev = pPara->m_arrChildren[i];
                break;
            }
        if (pPrev == nullptr || pPrev->IsLineBreak())
            pBr->GetOwnRule()->m_sizeExplicit.cy = m_nDefaultLineHeight;
    };
    for (const char* p = strText; *p != '\0'; ++p) {
        const char ch = *p;
        if (ch == '\r')
            continue;
        if (ch == ' ') {
            if (!bTokenSpaces)
                flush();
            bTokenSpaces = true;
            strToken += ch;
            continue;
        }
        if (ch == '\t' || ch == '\n') {
            flush();
            if (ch == '\t')
                addRun(bExpandTabs ? CExtRichContentItem::__RCI_SPACE
                                   : CExtRichContentItem::__RCI_TEXT, "\t");
            else if (bSingleLine)
                addRun(CExtRichContentItem::__RCI_TEXT, "\n");
            else
                addBreak();
            continue;
        }
        if (ch == '&' && !bNoPrefix) {
            if (p[1] == '&') {
                if (bTokenSpaces)
                    flush();
                strToken += '&';
                ++p;
                continue;
            }
            if (p[1] != '\0') {
                // Whatever follows is the mnemonic character, a blank or a line feed too
                // (taken literally: no line break).
                flush();
                ++p;
                char buf[2] = { *p, 0 };
                CExtRichContentItem* pRun = addRun(CExtRichContentItem::__RCI_TEXT, buf);
                if (bFlagPrefix) {
                    if (pLastMnemonic != nullptr)
                        pLastMnemonic->SetTextFlag(CExtRichContentItem::__RCI_TEXT_PREFIX, false);
                    pRun->SetTextFlag(CExtRichContentItem::__RCI_TEXT_PREFIX, true);
                    pRun->m_bLinePrefix = true;
                    pLastMnemonic = pRun;
                }
                continue;
            }
            continue;    // a lone "&" at the end
        }
        if (bTokenSpaces)
            flush();
        strToken += ch;
        // A hyphen inside a word ends a run: wrapped text may break after it.
        if (bWrapText && ch == '-' && strToken.GetLength() > 1 && ::IsCharAlphaA(p[1]))
            flush();
    }
    flush();
    if (!bSingleLine && !pPara->m_arrChildren.empty()
        && pPara->m_arrChildren.back()->IsLineBreak())
        addRun(CExtRichContentItem::__RCI_SPACE, "");

    // Single characters for rebuilding a shortened or modified text.
    const bool bEllipsis = (nDrawTextFlags & (DT_PATH_ELLIPSIS | DT_END_ELLIPSIS
                                              | DT_WORD_ELLIPSIS)) != 0;
    const bool bModify = (nDrawTextFlags & DT_MODIFYSTRING) != 0
                         && (nDrawTextFlags & (DT_NOCLIP | DT_CALCRECT)) == 0;
    if (bEllipsis || bModify) {
        std::vector<CExtRichContentItem*> arrOld;
        arrOld.swap(pPara->m_arrChildren);
        pPara->m_listChildren.RemoveAll();     // rebuilt below, in the runs' new order
        for (CExtRichContentItem* pOld : arrOld) {
            const int nLen = pOld->m_strText.GetLength();
            const bool bSplit = pOld->m_nKind != CExtRichContentItem::__RCI_ELEMENT
                                && (nLen > 1 || (nLen == 1 && pOld->HasMnemonicPrefix()
                                                 && !bEllipsis));
            if (!bSplit) {
                pPara->m_arrChildren.push_back(pOld);
                continue;
            }
            if (nLen == 1) {    // a mnemonic character written back with its prefix
                CExtRichContentItem* pAmp = addRun(pOld->m_nKind, "&");
                (void)pAmp;
                CExtRichContentItem* pChar = addRun(pOld->m_nKind, pOld->m_strText);
                pChar->SetTextFlag(CExtRichContentItem::__RCI_TEXT_PREFIX, false);
            } else {
                for (int i = 0; i < nLen; ++i) {
                    char buf[2] = { pOld->m_strText[i], 0 };
                    CExtRichContentItem* pChar = addRun(pOld->m_nKind, buf);
                    pChar->SetTextFlag(CExtRichContentItem::__RCI_TEXT_PREFIX,
                                       pOld->HasMnemonicPrefix());
                }
            }
            m_listItems.RemoveAt(m_listItems.Find(pOld));
            delete pOld;
        }
        SyncChildList(pPara);
    }
    if ((nDrawTextFlags & DT_PREFIXONLY) != 0)
        for (CExtRichContentItem* pRun : pPara->m_arrChildren)
            pRun->SetTextFlag(CExtRichContentItem::__RCI_TEXT_PREFIX_ONLY, true);

    // The alignment of the flags as style values of the document: along the lines 0 left, 1
    // centre, 2 right; across (a single line only) 0 top, 1 middle, 2 bottom.
    const int nTextAlign = (nDrawTextFlags & DT_CENTER) != 0 ? 1 : (nDrawTextFlags & DT_RIGHT) != 0 ? 2 : 0;
    int nVerticalAlign = 0;
    if (bSingleLine || (nRichFlags & RDT_FIT_HEIGHT) != 0) {
        if ((nDrawTextFlags & DT_VCENTER) != 0)
            nVerticalAlign = 1;
        else if ((nDrawTextFlags & DT_BOTTOM) != 0)
            nVerticalAlign = 2;
    }
    if (nTextAlign != 0)
        pParaRule->m_nTextAlign = nTextAlign;
    if (nVerticalAlign != 0) {
        CExtRichStyleRule* pRootRule = m_pRoot->GetOwnRule();
        pRootRule->m_nVerticalAlign = nVerticalAlign == 1 ? 2 : 3;   // middle, bottom
        pRootRule->m_sizePercent.cy = 100;
        pParaRule->m_sizePercent.cy = 100;
    }
    if (bWrapText)
        pParaRule->m_nWhiteSpace = 4;  // pre-wrap
    return true;
}

bool CExtRichContentLayout::IsThemedText() const
{
    return m_nAngle == 0 && m_strThemeClassList != nullptr && *m_strThemeClassList != L'\0'
           && g_PaintManagerHolder.IsWinXPOrLater();
}

HTHEME CExtRichContentLayout::OpenTextTheme(bool& bOpened) const
{
    bOpened = false;
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (ux.GetThemeHandle() != nullptr)
        return ux.GetThemeHandle();
    HWND hWnd = m_hWndTheme != nullptr ? m_hWndTheme : ::GetDesktopWindow();
    HTHEME hTheme = nullptr;
    if (g_PaintManagerHolder.IsWinVistaOrLater())
        hTheme = ux.OpenThemeDataEx(hWnd, m_strThemeClassList, m_dwThemeOpenFlags);
    if (hTheme == nullptr)
        hTheme = ux.OpenThemeData(hWnd, m_strThemeClassList);
    bOpened = hTheme != nullptr;
    return hTheme;
}

void CExtRichContentLayout::MeasureText(SIZE* pSize, HDC hDC, LPCSTR strText, int nLength) const
{
    if (pSize == nullptr)
        return;
    pSize->cx = pSize->cy = 0;
    if (hDC == nullptr || strText == nullptr)
        return;
    if (nLength < 0)
        nLength = static_cast<int>(std::strlen(strText));
    if (nLength == 0)
        return;
    if (IsThemedText()) {
        bool bOpened = false;
        if (OpenTextTheme(bOpened) != nullptr) {
            CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
            std::string strCopy(strText, static_cast<size_t>(nLength));
            RECT rcExtent = { 0, 0, 0, 0 };
            const HRESULT hr = ux.GetThemeTextExtent(hDC, m_nThemePartID, m_nThemeStateID,
                                                     strCopy.c_str(), nLength,
                                                     DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT,
                                                     nullptr, &rcExtent);
            if (bOpened)
                ux.CloseThemeData();
            // The wrapper answers S_FALSE when the system has no such entry.
            if (hr == S_OK) {
                pSize->cx = rcExtent.right - rcExtent.left;
                pSize->cy = rcExtent.bottom - rcExtent.top;
                return;
            }
        }
    }
    if (CRichFontPassScope::FindExtent(hDC, strText, nLength, *pSize))
        return;
    ::GetTextExtentPoint32A(hDC, strText, nLength, pSize);
    CRichFontPassScope::KeepExtent(hDC, strText, nLength, *pSize);
}

void CExtRichContentLayout::LayoutPass(CDC* pDC, const RECT* pRect)
{
    if (pDC == nullptr || pRect == nullptr)
        return;
    m_rcLayout = *pRect;
    CRichFontPassScope fonts;
    LayoutDocument(pDC, *pRect);
}

void CExtRichContentLayout::Paint(CDC* pDC, const RECT* pRect, const POINT* pScroll)
{
    if (m_pRoot != nullptr && pDC != nullptr)
        m_pRoot->PaintDocument(pDC, pRect, pScroll);
}

HRESULT CExtRichContentLayout::DrawThemeTextExOffscreen(HDC hDC, LPCSTR strText, int nLength,
                                                        DWORD dwFlags, RECT& rc,
                                                        const DTTOPTS& options) const
{
    // Glowing and composited text needs an alpha channel under it, which a screen DC or a
    // 24-bit bitmap has not: the text goes into a top-down 32-bit copy of the rectangle with
    // the target's text state, and the copy goes back when the memory DC ends.
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    CExtMemoryDC dcMem(CDC::FromHandle(hDC), &rc,
                       CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_SURFACE
                           | CExtMemoryDC::MDCOPT_DIB | CExtMemoryDC::MDCOPT_DIB_NEGATIVE_HEIGHT);
    HDC hMem = dcMem.GetSafeHdc();
    if (hMem == nullptr || !dcMem.IsOffscreen()) {
        dcMem.FlushToTarget(false);
        return ux.DrawThemeTextEx(hDC, m_nThemePartID, m_nThemeStateID, strText, nLength,
                                  dwFlags, &rc, &options);
    }
    ::SetBkMode(hMem, ::GetBkMode(hDC));
    ::SetBkColor(hMem, ::GetBkColor(hDC));
    ::SetTextColor(hMem, ::GetTextColor(hDC));
    HGDIOBJ hOldFont = ::SelectObject(hMem, GetDCFontHandle(hDC));
    const HRESULT hr = ux.DrawThemeTextEx(hMem, m_nThemePartID, m_nThemeStateID, strText,
                                          nLength, dwFlags, &rc, &options);
    ::SelectObject(hMem, hOldFont);
    return hr;
}

void CExtRichContentLayout::DrawRunAt(HDC hDC, LPCSTR strText, int nLength, const CRect& rcDevice,
                                       int nAngle, int nAscent, bool bUnderlineOnly,
                                       int nUnderlineFrom, int nUnderlineLength)
{
    if (hDC == nullptr || strText == nullptr || nLength <= 0)
        return;
    // The mnemonic's underline as DrawText draws it: one pixel high, a pixel below the
    // ascent, one pixel shorter than the character; read from the text's own start and top.
    auto underline = [&](int dx, int dy, COLORREF clr) {
        if (nUnderlineFrom < 0 || nUnderlineLength <= 1)
            return;
        const int a = nAscent + 1, u0 = nUnderlineFrom, u1 = nUnderlineFrom + nUnderlineLength - 1;
        const CRect& D = rcDevice;
        CRect rcLine;
        switch (nAngle) {
        case 90:
            rcLine.SetRect(D.left + a, D.bottom - u1, D.left + a + 1, D.bottom - u0);
            break;
        case 180:
            rcLine.SetRect(D.right - u1, D.bottom - a - 1, D.right - u0, D.bottom - a);
            break;
        case 270:
            rcLine.SetRect(D.right - a - 1, D.top + u0, D.right - a, D.top + u1);
            break;
        default:
            rcLine.SetRect(D.left + u0, D.top + a, D.left + u1, D.top + a + 1);
            break;
        }
        rcLine.OffsetRect(dx, dy);
        const COLORREF clrBk = ::SetBkColor(hDC, clr);
        ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rcLine, nullptr, 0, nullptr);
        ::SetBkColor(hDC, clrBk);
    };

    // Themed text, upright only; turned text is drawn plainly with a turned font.
    if (nAngle == 0 && IsThemedText() && !bUnderlineOnly) {
        CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
        bool bOpened = false;
        if (OpenTextTheme(bOpened) != nullptr) {
            RECT rc = rcDevice;
            const DWORD dwFlags = DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP | DT_NOCLIP;
            HRESULT hr;
            if (m_pThemeTextOptions != nullptr
                && ux.m_arrEntries[CExtUxTheme::UXT_DrawThemeTextEx] != nullptr) {
                // The options as the caller gave them, sized for this system's record, and
                // in the DC's text colour unless they name a colour of their own.
                DTTOPTS options = *m_pThemeTextOptions;
                options.dwSize = sizeof(DTTOPTS);
                if ((options.dwFlags & DTT_TEXTCOLOR) == 0) {
                    options.dwFlags |= DTT_TEXTCOLOR;
                    options.crText = ::GetTextColor(hDC);
                }
                hr = DrawThemeTextExOffscreen(hDC, strText, nLength, dwFlags, rc, options);
            } else {
                hr = ux.DrawThemeText(hDC, m_nThemePartID, m_nThemeStateID, strText, nLength,
                                      dwFlags, 0, &rc);
            }
            if (bOpened)
                ux.CloseThemeData();
            if (hr == S_OK) {
                underline(0, 0, ::GetTextColor(hDC));
                return;
            }
        }
    }

    // The DC's font, turned for rotated text.
    HFONT hTurned = nullptr;
    HGDIOBJ hOldFont = nullptr;
    const HFONT hKeptBefore = g_hRichKeptSelected;
    POINT ptOrigin = { rcDevice.left, rcDevice.top };
    if (nAngle != 0) {
        // A font the document passes selected for the text is turned already.
        LOGFONTA lf = {};
        HFONT hCurrent = static_cast<HFONT>(::GetCurrentObject(hDC, OBJ_FONT));
        if (hCurrent != nullptr && ::GetObjectA(hCurrent, sizeof(lf), &lf) == sizeof(lf)
            && (lf.lfEscapement != nAngle * 10 || lf.lfOrientation != nAngle * 10)) {
            lf.lfEscapement = lf.lfOrientation = nAngle * 10;
            hTurned = ::CreateFontIndirectA(&lf);
            if (hTurned != nullptr) {
                hOldFont = ::SelectObject(hDC, hTurned);
                if (hDC == g_hRichKeptSelectedDC)
                    g_hRichKeptSelected = nullptr;
            }
        }
        if (nAngle == 90)
            ptOrigin = { rcDevice.left, rcDevice.bottom };
        else if (nAngle == 180)
            ptOrigin = { rcDevice.right, rcDevice.bottom };
        else
            ptOrigin = { rcDevice.right, rcDevice.top };
    }
    const UINT nOldAlign = ::SetTextAlign(hDC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    auto textOut = [&](int dx, int dy) {
        if (!bUnderlineOnly)
            ::ExtTextOutA(hDC, ptOrigin.x + dx, ptOrigin.y + dy, 0, nullptr, strText, nLength,
                          nullptr);
    };
    if (m_pDisabledTextData != nullptr) {
        const DRAWSTATETEXTDATA& d = *m_pDisabledTextData;
        const COLORREF clrHighlight = d.m_clrHighlight != COLORREF(-1)
            ? d.m_clrHighlight : ::GetSysColor(COLOR_BTNHIGHLIGHT);
        const COLORREF clrShadow = d.m_clrShadow != COLORREF(-1)
            ? d.m_clrShadow : ::GetSysColor(COLOR_BTNSHADOW);
        const COLORREF clrOld = ::GetTextColor(hDC);
        const POINT arrOffsets[2] = { d.m_ptHighlightOffset, d.m_ptShadowOffset };
        const COLORREF arrColors[2] = { clrHighlight, clrShadow };
        for (int n = 0; n < 2; ++n) {
            ::SetTextColor(hDC, arrColors[n]);
            if (nAngle == 0 && !bUnderlineOnly) {
                ::DrawStateA(hDC, d.m_hbrFore, d.m_pfnDrawStateProc,
                             reinterpret_cast<LPARAM>(strText), static_cast<WPARAM>(nLength),
                             ptOrigin.x + arrOffsets[n].x, ptOrigin.y + arrOffsets[n].y,
                             rcDevice.Width(), rcDevice.Height(), DST_TEXT | d.m_nDrawStateFlags);
            } else {
                textOut(arrOffsets[n].x, arrOffsets[n].y);
            }
            underline(arrOffsets[n].x, arrOffsets[n].y, arrColors[n]);
        }
        ::SetTextColor(hDC, clrOld);
    } else {
        textOut(0, 0);
        underline(0, 0, ::GetTextColor(hDC));
    }
    ::SetTextAlign(hDC, nOldAlign);
    if (hOldFont != nullptr) {
        ::SelectObject(hDC, hOldFont);
        g_hRichKeptSelected = hKeptBefore;
    }
    if (hTurned != nullptr) {
        if (hTurned == g_hRichRecordFont)
            g_hRichRecordFont = nullptr;    // its handle may come back for another font
        ::DeleteObject(hTurned);
    }
}

bool CExtRichContentLayout::DrawText(HDC hDC, int x, int y, LPCSTR strText, int nLength)
{
    if (hDC == nullptr || strText == nullptr)
        return false;
    if (nLength < 0)
        nLength = static_cast<int>(std::strlen(strText));
    if (nLength == 0)
        return false;
    const int nOldBkMode = ::SetBkMode(hDC, m_bOpaqueRuns ? OPAQUE : TRANSPARENT);
    bool bDrawn = false;
    if (IsThemedText()) {
        SIZE size = { 0, 0 };
        MeasureText(&size, hDC, strText, nLength);
        CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
        bool bOpened = false;
        if (OpenTextTheme(bOpened) != nullptr) {
            const std::string strCopy(strText, static_cast<size_t>(nLength));
            RECT rc = { x, y, x + size.cx, y + size.cy };
            HRESULT hr;
            if (m_pThemeTextOptions != nullptr
                && ux.m_arrEntries[CExtUxTheme::UXT_DrawThemeTextEx] != nullptr) {
                DTTOPTS options = *m_pThemeTextOptions;
                options.dwSize = sizeof(DTTOPTS);
                if ((options.dwFlags & DTT_TEXTCOLOR) == 0) {
                    options.dwFlags |= DTT_TEXTCOLOR;
                    options.crText = ::GetTextColor(hDC);
                }
                hr = DrawThemeTextExOffscreen(hDC, strCopy.c_str(), nLength,
                                              DT_SINGLELINE | DT_NOPREFIX, rc, options);
            } else {
                hr = ux.DrawThemeText(hDC, m_nThemePartID, m_nThemeStateID, strCopy.c_str(),
                                      nLength, DT_SINGLELINE | DT_NOPREFIX, 0, &rc);
            }
            if (bOpened)
                ux.CloseThemeData();
            bDrawn = hr == S_OK;
        }
    }
    if (!bDrawn && m_pDisabledTextData != nullptr) {
        const DRAWSTATETEXTDATA& d = *m_pDisabledTextData;
        if (m_nAngle == 0) {
            SIZE size = { 0, 0 };
            MeasureText(&size, hDC, strText, nLength);
            bDrawn = ::DrawStateA(hDC, d.m_hbrFore, d.m_pfnDrawStateProc,
                                  reinterpret_cast<LPARAM>(strText), static_cast<WPARAM>(nLength),
                                  x, y, size.cx, size.cy, DST_TEXT | d.m_nDrawStateFlags) != FALSE;
        } else {
            // DrawState cannot turn text: the two passes of the effect by hand.
            const COLORREF clrOld = ::GetTextColor(hDC);
            ::SetTextColor(hDC, d.m_clrHighlight != COLORREF(-1) ? d.m_clrHighlight
                                                                  : ::GetSysColor(COLOR_BTNHIGHLIGHT));
            const BOOL b1 = ::TextOutA(hDC, x + d.m_ptHighlightOffset.x,
                                       y + d.m_ptHighlightOffset.y, strText, nLength);
            ::SetTextColor(hDC, d.m_clrShadow != COLORREF(-1) ? d.m_clrShadow
                                                               : ::GetSysColor(COLOR_BTNSHADOW));
            const BOOL b2 = ::TextOutA(hDC, x + d.m_ptShadowOffset.x, y + d.m_ptShadowOffset.y,
                                       strText, nLength);
            ::SetTextColor(hDC, clrOld);
            bDrawn = b1 != FALSE || b2 != FALSE;
        }
    } else if (!bDrawn) {
        bDrawn = ::TextOutA(hDC, x, y, strText, nLength) != FALSE;
    }
    ::SetBkMode(hDC, nOldBkMode);
    return bDrawn;
}

// ---------------------------------------------------------------------------------------
// Text state and relative offsets
// ---------------------------------------------------------------------------------------


bool CRichFontPassScope::FindExtent(HDC hDC, LPCSTR strText, int nLength, SIZE& size)
{
    if (nLength < 0 || !RichKeepsExtent(hDC, nLength))
        return false;
    if (const RichFirstExtent* pFirst = RichFindFirstExtent(hDC, strText, nLength)) {
        size = pFirst->size;
        return true;
    }
    std::string strKey;
    if (g_pRichKeptExtents == nullptr || !RichKeptExtentKey(hDC, strText, nLength, strKey))
        return false;
    const auto it = g_pRichKeptExtents->find(strKey);
    if (it == g_pRichKeptExtents->end())
        return false;
    size = it->second;
    return true;
}

void CRichFontPassScope::KeepExtent(HDC hDC, LPCSTR strText, int nLength, const SIZE& size)
{
    if (nLength < 0 || !RichKeepsExtent(hDC, nLength) || RichFindFirstExtent(hDC, strText, nLength) != nullptr)
        return;
    if (g_nRichFirstExtents < __RCL_FIRST_EXTENTS) {
        RichFirstExtent& e = g_arrRichFirstExtents[g_nRichFirstExtents++];
        e.hDC = hDC;
        e.hFont = g_hRichKeptSelected;
        e.nLength = nLength;
        e.size = size;
        std::memcpy(e.arrText, strText, static_cast<size_t>(nLength));
        return;
    }
    std::string strKey;
    if (!RichKeptExtentKey(hDC, strText, nLength, strKey))
        return;
    if (g_pRichKeptExtents == nullptr)
        g_pRichKeptExtents = new std::unordered_map<std::string, SIZE>;
    if (g_pRichKeptExtents->size() < __RCL_MAX_KEPT_EXTENTS)
        g_pRichKeptExtents->emplace(std::move(strKey), size);
}

void CRichFontPassScope::KeepRunExtents(HDC hDC, const LPCSTR* arrTexts, const int* arrLengths, int nRuns)
{
    if (!g_bRichFontPass || hDC == nullptr || hDC != g_hRichKeptSelectedDC || g_hRichKeptSelected == nullptr
        || nRuns < 2)
        return;
    if (g_pRichKeptExtents != nullptr && g_pRichKeptExtents->size() + static_cast<size_t>(nRuns) > __RCL_MAX_KEPT_EXTENTS)
        return;
    // Partial extents are device widths turned into logical ones value by value: under a
    // scaling mapping or a world transform a run's difference could round otherwise.
    if (::GetMapMode(hDC) != MM_TEXT || ::GetGraphicsMode(hDC) != GM_COMPATIBLE)
        return;
    enum { __RCL_JOINED = 256 };
    char arrJoined[__RCL_JOINED];
    int arrEnd[__RCL_JOINED];
    int arrStart[__RCL_JOINED];
    int arrRun[__RCL_JOINED];
    int nJoined = 0, nTaken = 0;
    std::string strKey;
    for (int i = 0; i < nRuns && nTaken < __RCL_JOINED; ++i) {
        const int nLength = arrLengths[i];
        if (nLength <= 0 || nLength > __RCL_MAX_KEPT_EXTENT_TEXT || nJoined + nLength > __RCL_JOINED)
            continue;
        if (!RichKeepsExtent(hDC, nLength))
            return;
        if (RichFindFirstExtent(hDC, arrTexts[i], nLength) != nullptr)
            continue;
        if (g_pRichKeptExtents != nullptr) {
            RichKeptExtentKey(hDC, arrTexts[i], nLength, strKey);
            if (g_pRichKeptExtents->count(strKey) != 0)
                continue;
        }
        // A text twice in the batch is measured once.
        bool bTwice = false;
        for (int j = 0; j < nTaken && !bTwice; ++j)
            bTwice = arrLengths[arrRun[j]] == nLength
                     && std::memcmp(arrTexts[arrRun[j]], arrTexts[i], static_cast<size_t>(nLength)) == 0;
        if (bTwice)
            continue;
        std::memcpy(arrJoined + nJoined, arrTexts[i], static_cast<size_t>(nLength));
        arrStart[nTaken] = nJoined;
        arrRun[nTaken++] = i;
        nJoined += nLength;
    }
    if (nTaken < 2)
        return;
    SIZE sizeAll = { 0, 0 };
    if (!::GetTextExtentExPointA(hDC, arrJoined, nJoined, 0, nullptr, arrEnd, &sizeAll))
        return;
    for (int k = 0; k < nTaken; ++k) {
        const int nStart = arrStart[k];
        const int nLength = arrLengths[arrRun[k]];
        const SIZE size = { arrEnd[nStart + nLength - 1] - (nStart > 0 ? arrEnd[nStart - 1] : 0), sizeAll.cy };
        KeepExtent(hDC, arrTexts[arrRun[k]], nLength, size);
    }
}

CRichFontPassScope::CRichFontPassScope() : m_bOwner(!g_bRichFontPass)
{
    g_bRichFontPass = true;
    if (m_bOwner) {
        g_hRichPassSelectedDC = nullptr;
        g_hRichPassSelected = nullptr;
    }
}

CRichFontPassScope::~CRichFontPassScope()
{
    if (!m_bOwner)
        return;
    g_bRichFontPass = false;
    g_hRichRecordFont = nullptr;
    g_hRichPassSelectedDC = nullptr;
    g_hRichPassSelected = nullptr;
    delete g_pRichKeptExtents;
    g_pRichKeptExtents = nullptr;
    g_nRichFirstExtents = 0;
    // Every text state of the pass has put its DC's font back by now.
    for (int i = 0; i < g_nRichKeptFonts; ++i)
        if (!g_arrRichKeptFonts[i].bBorrowed)
            ::DeleteObject(g_arrRichKeptFonts[i].hFont);
    g_nRichKeptFonts = 0;
}

bool CRichFontPassScope::s_bKeepFonts = true;

HFONT CRichFontPassScope::FindOrCreate(const LOGFONTA& lf)
{
    if (!g_bRichFontPass || !s_bKeepFonts)
        return nullptr;
    for (int i = 0; i < g_nRichKeptFonts; ++i)
        if (std::memcmp(&g_arrRichKeptFonts[i].lf, &lf, sizeof(lf)) == 0)
            return g_arrRichKeptFonts[i].hFont;
    if (g_nRichKeptFonts >= __RCL_MAX_KEPT_FONTS)
        return nullptr;
    HFONT hFont = ::CreateFontIndirectA(&lf);
    if (hFont != nullptr)
        g_arrRichKeptFonts[g_nRichKeptFonts++] = RichKeptFont{ lf, hFont, nullptr, {}, false };
    return hFont;
}

// A document styled from the DC's font (every plain text, and HTML without font rules) asks
// for that very font: the pass keeps the caller's font for it instead of making a copy, which
// would be made, realised and deleted on every drawing call. Looked at once per font record
// of a pass, before a font is made for it. Answers the font it found selected in the DC, or null
// when it did not ask.
static HFONT RichBorrowSelectedFont(HDC hDC, const LOGFONTA& lf)
{
    if (!g_bRichFontPass || !CRichFontPassScope::s_bKeepFonts || hDC == nullptr)
        return nullptr;
    if (g_nRichKeptFonts >= CRichFontPassScope::__RCL_MAX_KEPT_FONTS)
        return nullptr;
    for (int i = 0; i < g_nRichKeptFonts; ++i)
        if (std::memcmp(&g_arrRichKeptFonts[i].lf, &lf, sizeof(lf)) == 0)
            return nullptr;
    // Outside any text state the pass may know the DC's font already (the last outermost
    // state left it, or the layout looked at it for the document's style).
    HFONT hSelected = g_nRichOpenTextStates == 0 && g_hRichPassSelectedDC == hDC ? g_hRichPassSelected : nullptr;
    if (hSelected == nullptr)
        hSelected = static_cast<HFONT>(::GetCurrentObject(hDC, OBJ_FONT));
    if (hSelected == nullptr)
        return nullptr;
    // The record a style description makes of it (CExtRichFontDescription::SetFromHandle and
    // GetTurnedLogFont at angle 0).
    LOGFONTA lfSelected;
    std::memset(&lfSelected, 0, sizeof(lfSelected));
    if (CRichFontPassScope::GetFontRecord(hSelected, lfSelected) != sizeof(lfSelected))
        return hSelected;
    lfSelected.lfCharSet = DEFAULT_CHARSET;
    const size_t nFace = strnlen(lfSelected.lfFaceName, LF_FACESIZE);
    std::memset(lfSelected.lfFaceName + nFace, 0, LF_FACESIZE - nFace);
    if (std::memcmp(&lfSelected, &lf, sizeof(lf)) == 0)
        g_arrRichKeptFonts[g_nRichKeptFonts++] = RichKeptFont{ lf, hSelected, nullptr, {}, true };
    return hSelected;
}

int CRichFontPassScope::GetFontRecord(HFONT hFont, LOGFONTA& lf)
{
    if (!g_bRichFontPass || hFont == nullptr)
        return ::GetObjectA(hFont, sizeof(LOGFONTA), &lf);
    if (hFont != g_hRichRecordFont) {
        std::memset(&g_lfRichRecord, 0, sizeof(g_lfRichRecord));
        g_nRichRecordBytes = ::GetObjectA(hFont, sizeof(LOGFONTA), &g_lfRichRecord);
        g_hRichRecordFont = hFont;
    }
    if (g_nRichRecordBytes > 0)
        std::memcpy(&lf, &g_lfRichRecord, static_cast<size_t>(g_nRichRecordBytes));
    return g_nRichRecordBytes;
}

void CRichFontPassScope::NoteSelectedFont(HDC hDC, HFONT hFont)
{
    if (!g_bRichFontPass || g_nRichOpenTextStates != 0 || hDC == nullptr)
        return;
    g_hRichPassSelectedDC = hDC;
    g_hRichPassSelected = hFont;
}

// The record the display metrics of a kept font are kept under: the font's own record (a
// borrowed font's as the system gives it, a made one's as it was made from) with the face
// name's unused bytes cleared. False when the DC is no display device, its mapping scales or
// a world transform may apply, or the record cannot be read.
static bool RichDisplayMetricsRecord(HDC hDC, const RichKeptFont& kept, LOGFONTA& lf)
{
    if (::GetMapMode(hDC) != MM_TEXT || ::GetGraphicsMode(hDC) != GM_COMPATIBLE)
        return false;
    if (kept.bBorrowed) {
        std::memset(&lf, 0, sizeof(lf));
        if (CRichFontPassScope::GetFontRecord(kept.hFont, lf) != sizeof(lf))
            return false;
    } else {
        lf = kept.lf;
    }
    if (::GetDeviceCaps(hDC, TECHNOLOGY) != DT_RASDISPLAY)
        return false;
    const size_t nFace = strnlen(lf.lfFaceName, LF_FACESIZE);
    std::memset(lf.lfFaceName + nFace, 0, LF_FACESIZE - nFace);
    return true;
}

// Reads the kept font's metrics on the DC, from the display metrics kept when it has some.
static void RichReadKeptMetrics(HDC hDC, RichKeptFont& kept)
{
    LOGFONTA lf;
    const bool bDisplay = RichDisplayMetricsRecord(hDC, kept, lf);
    if (bDisplay)
        for (int i = 0; i < g_nRichDisplayMetrics; ++i)
            if (std::memcmp(&g_arrRichDisplayMetrics[i].lf, &lf, sizeof(lf)) == 0) {
                kept.tm = g_arrRichDisplayMetrics[i].tm;
                return;
            }
    if (!::GetTextMetricsA(hDC, &kept.tm) || !bDisplay)
        return;
    RichDisplayMetrics& entry = g_arrRichDisplayMetrics[g_nRichDisplayMetricsNext];
    entry.lf = lf;
    entry.tm = kept.tm;
    g_nRichDisplayMetricsNext = (g_nRichDisplayMetricsNext + 1) % __RCL_DISPLAY_METRICS;
    if (g_nRichDisplayMetrics < __RCL_DISPLAY_METRICS)
        ++g_nRichDisplayMetrics;
}

void CRichFontPassScope::GetTextMetrics(HDC hDC, HFONT hFont, TEXTMETRICA& tm)
{
    for (int i = 0; i < g_nRichKeptFonts; ++i) {
        RichKeptFont& kept = g_arrRichKeptFonts[i];
        if (kept.hFont != hFont)
            continue;
        if (kept.hMetricsDC != hDC) {
            RichReadKeptMetrics(hDC, kept);
            kept.hMetricsDC = hDC;
        }
        tm = kept.tm;
        return;
    }
    ::GetTextMetricsA(hDC, &tm);
}

// Whether two styles set the same text state: the same font record, text colour and background
// (an element's style and its parent's, as a plain paragraph's and its document's).
static bool RichSameTextState(const CExtRichStyleDescription& a, const CExtRichStyleDescription& b)
{
    return &a == &b
           || (a.m_clrText == b.m_clrText && a.m_nBackgroundColorMode == b.m_nBackgroundColorMode
               && a.m_clrBackground == b.m_clrBackground
               && std::memcmp(&a.m_font.m_lf, &b.m_font.m_lf, sizeof(LOGFONTA)) == 0);
}

CTextStateScope::CTextStateScope(CDC* pDC, const CExtRichStyleDescription& style, int nAngle,
                                 bool bUnderline)
    : m_pDC(pDC), m_hOldFont(nullptr), m_hFont(nullptr), m_bOwnFont(true), m_bFontInPlace(false),
      m_bSameAsInner(false), m_bUnderline(bUnderline), m_hDC(nullptr), m_pStyle(nullptr), m_pOuterState(nullptr),
      m_hOuterKeptDC(g_hRichKeptSelectedDC), m_hOuterKeptFont(g_hRichKeptSelected),
      m_clrOldText(COLORREF(-1)), m_clrOldBackground(COLORREF(-1)), m_nOldBkMode(-1),
      m_nAngle(nAngle)
{
    std::memset(&m_tm, 0, sizeof(m_tm));
    HDC hDC = pDC != nullptr ? pDC->GetSafeHdc() : nullptr;
    if (hDC == nullptr)
        return;
    const CTextStateScope* pInner = g_pRichInnermostState;
    if (pInner != nullptr && g_bRichFontPass && pInner->m_nAngle == nAngle
        && pInner->m_bUnderline == bUnderline && pInner->m_hDC == hDC && pInner->m_hFont != nullptr
        && !pInner->m_bOwnFont && RichSameTextState(*pInner->m_pStyle, style)) {
        m_bSameAsInner = true;
        m_hFont = pInner->m_hFont;
        m_bOwnFont = false;
        m_bFontInPlace = true;
        m_tm = pInner->m_tm;
        return;
    }
    m_hDC = hDC;
    m_pStyle = &style;
    m_pOuterState = pInner;
    g_pRichInnermostState = this;
    LOGFONTA lf;
    HFONT hSeenSelected = nullptr;
    if (style.m_font.GetTurnedLogFont(nAngle, bUnderline, lf)) {
        hSeenSelected = RichBorrowSelectedFont(hDC, lf);
        m_hFont = CRichFontPassScope::FindOrCreate(lf);
        m_bOwnFont = m_hFont == nullptr;
        if (m_bOwnFont)
            m_hFont = ::CreateFontIndirectA(&lf);
    }
    // A state inside another of the same font finds the font selected already (most items of a
    // document share their parent's font): selecting it again and back cost each item two
    // font selections, the largest part of laying out and painting short texts.
    // The innermost state around this one tells which kept font it left selected, without
    // asking the DC; so does the look at the DC's font that has just borrowed it.
    // An outermost state learns it from the one before it in the pass.
    const bool bKeptSelected = m_hFont != nullptr && !m_bOwnFont
                               && ((m_hOuterKeptDC == hDC && m_hOuterKeptFont == m_hFont)
                                   || (g_nRichOpenTextStates == 0 && g_bRichFontPass
                                       && g_hRichPassSelectedDC == hDC && g_hRichPassSelected == m_hFont)
                                   || (hSeenSelected != nullptr ? hSeenSelected
                                                                : static_cast<HFONT>(::GetCurrentObject(hDC, OBJ_FONT)))
                                          == m_hFont);
    m_bFontInPlace = bKeptSelected;
    if (bKeptSelected)
        m_hOldFont = nullptr;
    else if (m_hFont != nullptr)
        m_hOldFont = ::SelectObject(hDC, m_hFont);
    if (m_hFont != nullptr && !m_bOwnFont)
        CRichFontPassScope::GetTextMetrics(hDC, m_hFont, m_tm);
    else
        ::GetTextMetricsA(hDC, &m_tm);
    if (m_hFont != nullptr) {
        g_hRichKeptSelectedDC = hDC;
        g_hRichKeptSelected = m_bOwnFont ? nullptr : m_hFont;
    }
    ++g_nRichOpenTextStates;
    m_nOldBkMode = ::GetBkMode(hDC);
    if (style.m_nBackgroundColorMode == 1 && style.m_clrBackground != COLORREF(-1)
        && style.m_clrBackground != COLORREF(-2)) {
        m_clrOldBackground = ::SetBkColor(hDC, style.m_clrBackground);
        if (m_nOldBkMode != OPAQUE)
            ::SetBkMode(hDC, OPAQUE);
        else
            m_nOldBkMode = -1;
    } else if (m_nOldBkMode != TRANSPARENT) {
        ::SetBkMode(hDC, TRANSPARENT);
    } else {
        m_nOldBkMode = -1;
    }
    if (style.m_clrText != COLORREF(-1) && ::GetTextColor(hDC) != style.m_clrText)
        m_clrOldText = ::SetTextColor(hDC, style.m_clrText);
}

CTextStateScope::~CTextStateScope()
{
    HDC hDC = m_pDC != nullptr ? m_pDC->GetSafeHdc() : nullptr;
    if (hDC == nullptr || m_bSameAsInner)
        return;
    if (g_pRichInnermostState == this)
        g_pRichInnermostState = m_pOuterState;
    if (m_nOldBkMode != -1)
        ::SetBkMode(hDC, m_nOldBkMode);
    if (m_clrOldText != COLORREF(-1))
        ::SetTextColor(hDC, m_clrOldText);
    if (m_clrOldBackground != COLORREF(-1))
        ::SetBkColor(hDC, m_clrOldBackground);
    --g_nRichOpenTextStates;
    if (m_hFont != nullptr) {
        if (m_hOldFont != nullptr)
            ::SelectObject(hDC, m_hOldFont);
        if (m_bOwnFont) {
            if (m_hFont == g_hRichRecordFont)
                g_hRichRecordFont = nullptr;    // its handle may come back for another font
            ::DeleteObject(m_hFont);
        }
        g_hRichKeptSelectedDC = m_hOuterKeptDC;
        g_hRichKeptSelected = m_hOuterKeptFont;
        // What the DC holds now: the font found there, or this kept one left in place (a
        // selection that failed leaves it unknown).
        if (g_nRichOpenTextStates == 0 && g_bRichFontPass) {
            g_hRichPassSelectedDC = hDC;
            g_hRichPassSelected = m_hOldFont != nullptr ? static_cast<HFONT>(m_hOldFont)
                                                        : (m_bFontInPlace ? m_hFont : nullptr);
        }
    }
}

CRelativeOffsetScope::CRelativeOffsetScope(CDC* pDC, const CExtRichContentItem* pItem,
                                           const CExtRichStyleDescription& style)
    : m_pDC(pDC), m_dx(0), m_dy(0)
{
    if (pItem == nullptr || !pItem->IsElementItem() || style.m_nPosition != 2)
        return;
    const CExtRichContentItem* pParent = pItem->m_pParent;
    const RECT& rcOffset = style.m_rcOffset;
    const RECT& rcPercent = style.m_rcOffsetPercent;
    if (pParent == nullptr || !(pParent->IsElementItem() || pParent->IsRoot())) {
        m_dx = rcOffset.left;
        m_dy = rcOffset.top;
    } else {
        const RECT& rcP = pParent->m_rcItem;
        m_dx = rcPercent.left != __EXT_RICH_UNSET_OFFSET
                   ? ::MulDiv(rcP.right - rcP.left, rcPercent.left, 100) + rcP.left
                   : rcOffset.left;
        m_dy = rcPercent.top != __EXT_RICH_UNSET_OFFSET
                   ? ::MulDiv(rcP.bottom - rcP.top, rcPercent.top, 100) + rcP.top
                   : rcOffset.top;
    }
    if (m_dx == __EXT_RICH_UNSET_OFFSET)
        m_dx = 0;
    if (m_dy == __EXT_RICH_UNSET_OFFSET)
        m_dy = 0;
    if ((m_dx != 0 || m_dy != 0) && m_pDC != nullptr && m_pDC->GetSafeHdc() != nullptr)
        ::OffsetViewportOrgEx(m_pDC->GetSafeHdc(), m_dx, m_dy, nullptr);
}

CRelativeOffsetScope::~CRelativeOffsetScope()
{
    if ((m_dx != 0 || m_dy != 0) && m_pDC != nullptr && m_pDC->GetSafeHdc() != nullptr)
        ::OffsetViewportOrgEx(m_pDC->GetSafeHdc(), -m_dx, -m_dy, nullptr);
}
