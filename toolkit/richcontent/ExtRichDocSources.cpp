// Where a document finds named images and style sheets: its own container, then the
// process-wide one; and the style sheets whose rules apply to it.
#include "ExtRichContentLayout.h"

#include "CExtRichDocObjectContainerGlobal.h"
#include "CExtRichDocObjectImage.h"
#include "CExtRichDocObjectLayoutKeeper.h"
#include "ExtBitmap.h"

// Resolves names to objects held in two containers, the document's own and a process-wide one, and
// builds the list of style sheets linked to the layout. The document's container is created on the
// first call here; the lookups read the pointer directly and accept null, so a document without
// objects of its own never allocates one. LinkStyleSheets rebuilds the list in a fixed order,
// while the other linking methods append to it. The list receives pointers to layouts that keepers
// in the containers hand out, so an entry is good only while that layout exists.
CExtRichDocObjectContainer* CExtRichContentLayout::GetDocObjects()
{
    if (m_pDocObjects == nullptr)
        m_pDocObjects = new CExtRichDocObjectContainer("$-object-container-local-$");
    return m_pDocObjects;
}

CExtRichDocObjectContainer* CExtRichContentLayout::GetGlobalDocObjects() const
{
    return &CExtRichDocObjectContainerGlobal::GetInstance();
}

CExtRichDocObjectBase* CExtRichContentLayout::FindDocObject(LPCSTR strName) const
{
    // The document's own object hides a global one of the same name, whatever the kind of either.
    if (m_pDocObjects != nullptr)
        if (CExtRichDocObjectBase* pObject = m_pDocObjects->FindObject(strName))
            return pObject;
    return GetGlobalDocObjects()->FindObject(strName);
}

// Null means no usable image, so callers need a single test. The name is resolved before the kind
// is checked: a local style sheet called "logo" makes this return null even if the global
// container has an image "logo".
CExtBitmap* CExtRichContentLayout::GetImage(LPCSTR strName) const
{
    CExtRichDocObjectBase* pObject = FindDocObject(strName);
    if (pObject == nullptr || !pObject->IsImage())
        return nullptr;
    CExtRichDocObjectImage* pImage = DYNAMIC_DOWNCAST(CExtRichDocObjectImage, pObject);
    if (pImage == nullptr)
        return nullptr;
    CExtBitmap* pBitmap = pImage->GetBitmap();
    // A bitmap object that exists but has no content is reported like a missing one.
    return pBitmap->IsEmpty() ? nullptr : pBitmap;
}

void CExtRichContentLayout::LinkStyleSheets()
{
    // The steps below append, so without clearing first a second call would list the same sheets
    // twice. The resulting order is default sheet, linked sheets in head order, then the document
    // itself.
    ClearLinkedLayouts();
    UseDefaultStyleSheet();
    LinkStyleSheet(true, true);
    LinkSelf();
}

// An attribute of a link element, lower-cased and trimmed of blanks and quotes; false when
// the element has none of that name.
static bool RichSourcesLinkAttribute(CExtRichContentItem* pItem, LPCSTR strName, CString& strValue)
{
    const CExtRichContentItem* pAttr = pItem->FindAttribute(strName);
    if (pAttr == nullptr)
        return false;
    // The output is written only when the attribute exists, and it may end up empty, so callers
    // that need a value must test for that. A quoted "Main.CSS" comes out as main.css, and that is
    // the name later looked up.
    strValue = pAttr->m_strValue;
    strValue.MakeLower();
    strValue.Trim(" \t\r\n'\"");
    return true;
}

int CExtRichContentLayout::LinkStyleSheet(bool bGlobal, bool bLocal)
{
    if (!bGlobal && !bLocal)
        return 0;
    // Counts the style sheet links whose name was not found: three such links with one missing
    // give 1. Links skipped for another type or rel, or for an empty href, are not counted.
    int nUnresolved = 0;
    for (POSITION pos = m_listHeadItems.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* pItem = m_listHeadItems.GetNext(pos);
        if (pItem->m_nKind != CExtRichContentItem::__RCI_LINK || pItem->IsClosingTag())
            continue;
        CString strType, strRel, strHref;
        if (!RichSourcesLinkAttribute(pItem, "type", strType) || strType != "text/css"
            || !RichSourcesLinkAttribute(pItem, "rel", strRel) || strRel != "stylesheet"
            || !RichSourcesLinkAttribute(pItem, "href", strHref) || strHref.IsEmpty())
            continue;
        if (!UseStyleSheetObject(strHref, bGlobal, bLocal)) {
            // The item keeps the mark, so the failing link can be told apart after the count is
            // returned.
            pItem->m_nParseStatus = CExtRichContentItem::__RCI_PARSE_UNKNOWN_SHEET;
            ++nUnresolved;
        }
    }
    return nUnresolved;
}

// The layout of a keeper holding a style sheet under the name in the container, or null.
static CExtRichContentLayout* RichSourcesSheetIn(CExtRichDocObjectContainer* pContainer, LPCSTR strName)
{
    if (pContainer == nullptr)
        return nullptr;
    CExtRichDocObjectBase* pObject = pContainer->FindObject(strName);
    // The class test must come before the static_cast, because a container can hold images and
    // other objects under the same kind of name.
    if (pObject == nullptr || !pObject->IsKindOf(RUNTIME_CLASS(CExtRichDocObjectLayoutKeeper)))
        return nullptr;
    CExtRichContentLayout* pLayout = static_cast<CExtRichDocObjectLayoutKeeper*>(pObject)->GetLayout();
    return pLayout->GetDocFormat() == __EXT_RICH_TEXT_CSS ? pLayout : nullptr;
}

bool CExtRichContentLayout::UseStyleSheetObject(LPCSTR strName, bool bGlobal, bool bLocal)
{
    if ((!bGlobal && !bLocal) || strName == nullptr)
        return false;
    CExtRichContentLayout* pSheet = nullptr;
    // Here the global container goes first, the reverse of FindDocObject. A global object that is
    // not a style sheet yields null, so the local container still gets its turn.
    if (bGlobal)
        pSheet = RichSourcesSheetIn(GetGlobalDocObjects(), strName);
    if (pSheet == nullptr && bLocal)
        pSheet = RichSourcesSheetIn(m_pDocObjects, strName);
    if (pSheet == nullptr)
        return false;
    // An empty sheet counts as found but is not listed, so its link is not marked as unresolved.
    if (!pSheet->IsEmpty())
        m_listLinkedLayouts.AddTail(pSheet);
    return true;
}

void CExtRichContentLayout::LinkSelf()
{
    if (!IsEmpty())
        m_listLinkedLayouts.AddTail(this);
}

void CExtRichContentLayout::UseDefaultStyleSheet()
{
    // The result is ignored: if no default sheet is registered, linking carries on without one.
    UseStyleSheetObject("$-default-css-$", true, false);
}

bool CExtRichContentLayout::LinkGlobalSheets(bool bLocal, bool bGlobal, bool bOwn)
{
    if (!bLocal && !bGlobal && !bOwn)
        return false;
    // Global sheets are appended before local ones, whatever the parameter order suggests. Nothing
    // is cleared first, so repeated calls add the same layouts again.
    CExtRichDocObjectContainer* arrContainers[2] = { bGlobal ? GetGlobalDocObjects() : nullptr,
                                                     bLocal ? m_pDocObjects : nullptr };
    for (CExtRichDocObjectContainer* pContainer : arrContainers) {
        if (pContainer == nullptr)
            continue;
        POSITION pos = pContainer->GetStartPosition();
        while (pos != nullptr) {
            // GetNextObject moves pos forward, so the continue below cannot stall the loop.
            CExtRichDocObjectBase* pObject = pContainer->GetNextObject(pos);
            if (!pObject->IsKindOf(RUNTIME_CLASS(CExtRichDocObjectLayoutKeeper)))
                continue;
            CExtRichContentLayout* pLayout = static_cast<CExtRichDocObjectLayoutKeeper*>(pObject)->GetLayout();
            if (pLayout->GetDocFormat() == __EXT_RICH_TEXT_CSS && !pLayout->IsEmpty())
                m_listLinkedLayouts.AddTail(pLayout);
        }
    }
    if (bOwn) {
        LinkSelf();
        return true;
    }
    return bGlobal;
}
