// Shared by the rich document tests: a text form of an item tree and of an item list.
#pragma once

#include "ExtRichContentLayout.h"

#include <string>
#include <vector>

// One item as text: a word as itself, a blank run as "_", an element (and the items of the
// head kinds) by its tag name with its children in brackets; a parse status other than 0
// follows as "!N".
inline std::string RichDocDumpItem(const CExtRichContentItem* p)
{
    std::string s;
    switch (p->m_nKind) {
    case CExtRichContentItem::__RCI_ROOT:
        s = "root";
        break;
    case CExtRichContentItem::__RCI_TEXT:
        s = static_cast<const char*>(p->m_strText);
        break;
    case CExtRichContentItem::__RCI_SPACE:
        s = "_";
        break;
    default:
        s = static_cast<const char*>(p->m_strText);
        break;
    }
    if (p->m_nParseStatus != 0)
        s += "!" + std::to_string(p->m_nParseStatus);
    if (!p->m_listChildren.IsEmpty()) {
        s += "[";
        bool bFirst = true;
        for (POSITION pos = p->m_listChildren.GetHeadPosition(); pos != nullptr;) {
            if (!bFirst)
                s += ", ";
            bFirst = false;
            s += RichDocDumpItem(p->m_listChildren.GetNext(pos));
        }
        s += "]";
    }
    return s;
}

// The tree from the root, or "no root".
inline std::string RichDocDumpTree(const CExtRichContentLayout& layout)
{
    return layout.GetRoot() != nullptr ? RichDocDumpItem(layout.GetRoot()) : std::string("no root");
}

// The layout's item list, one item each without children: "a|_|b!1".
inline std::string RichDocDumpList(const CExtRichContentLayout& layout)
{
    std::string s;
    for (POSITION pos = layout.m_listItems.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentItem* p = layout.m_listItems.GetNext(pos);
        if (!s.empty())
            s += "|";
        s += p->m_nKind == CExtRichContentItem::__RCI_SPACE ? std::string("_")
             : p->m_nKind == CExtRichContentItem::__RCI_ROOT ? std::string("root")
                                                              : std::string(p->m_strText);
        if (p->m_nParseStatus != 0)
            s += "!" + std::to_string(p->m_nParseStatus);
    }
    return s;
}

// Texts of a list of items (attributes: "name=value"; value items: the value).
inline std::vector<std::string> RichDocTexts(const CExtRichContentItem::ItemList& list)
{
    std::vector<std::string> v;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentItem* p = list.GetNext(pos);
        if (p->m_nKind == CExtRichContentItem::__RCI_ATTRIBUTE)
            v.push_back(std::string(p->m_strText) + "=" + std::string(p->m_strValue));
        else
            v.push_back(std::string(p->m_strValue));
    }
    return v;
}

// The deepest item below the root (the root is 0), walked without recursion.
inline int RichDocDepth(const CExtRichContentLayout& layout)
{
    int nMax = 0;
    for (const CExtRichContentItem* p = layout.GetRoot(); p != nullptr; p = p->GetNextInDocument()) {
        int n = 0;
        for (const CExtRichContentItem* q = p; q->m_pParent != nullptr; q = q->m_pParent)
            ++n;
        if (n > nMax)
            nMax = n;
    }
    return nMax;
}
