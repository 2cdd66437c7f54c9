// CExtTabOneNoteWnd: a tab strip whose items are coloured folder tabs with a slanted
// leading edge. Each item carries a light and a dark colour of its own; an item inserted
// without colours takes the next pair of a seven-colour cycle kept per window.
#pragma once

#include <framework/framework.h>
#include "CExtTabWnd.h"

class CExtTabOneNoteWnd : public CExtTabWnd
{
    DECLARE_DYNCREATE(CExtTabOneNoteWnd)
public:
    class TAB_ITEM_INFO_ONENOTE : public TAB_ITEM_INFO
    {
    public:
        TAB_ITEM_INFO_ONENOTE(CExtTabWnd* pWndTab, TAB_ITEM_INFO* pPrev, TAB_ITEM_INFO* pNext, LPCTSTR strText,
                              const CExtCmdIcon* pIcon, DWORD dwStyle, LPARAM lParam, COLORREF clrBkLight,
                              COLORREF clrBkDark)
            : TAB_ITEM_INFO(pWndTab, pPrev, pNext, strText, pIcon, dwStyle, lParam, nullptr),
              m_clrBkLight(clrBkLight), m_clrBkDark(clrBkDark)
        {
        }
        COLORREF m_clrBkLight;
        COLORREF m_clrBkDark;
    };

    // The pair of the colour cycle at an index (taken modulo 7); a negative index gives the
    // paint manager's face colour twice.
    static void GetCycleColors(int nIndex, COLORREF& clrLight, COLORREF& clrDark, CExtPaintManager* pPM = nullptr,
                               CObject* pHelperSrc = nullptr);

    CExtTabOneNoteWnd();
    ~CExtTabOneNoteWnd() override;

    // Either colour -1: both come from the cycle, which moves on by one.
    TAB_ITEM_INFO* InsertItem(LPCTSTR strText, const CExtCmdIcon* pIcon = nullptr, DWORD dwStyle = 0,
                              int nIndex = -1, LPARAM lParam = 0, COLORREF clrBkLight = COLORREF(-1),
                              COLORREF clrBkDark = COLORREF(-1), bool bUpdate = false);
    TAB_ITEM_INFO* InsertItem(LPCTSTR strText, HICON hIcon, bool bKeepIconHandle, DWORD dwStyle = 0,
                              int nIndex = -1, LPARAM lParam = 0, COLORREF clrBkLight = COLORREF(-1),
                              COLORREF clrBkDark = COLORREF(-1), bool bUpdate = false);
    int GetNextColorIndex() const { return m_nNextColorIndex; }

    // The outline, light, dark and text colours of an item in a state: the paint manager's
    // one-note colours, with the item's own light and dark colours unless it is hovered and
    // enabled (or the index names no item). Null pointers are skipped.
    virtual void GetItemColors(int nIndex, bool bSelected, bool bHover, bool bEnabled, COLORREF* pclrOuter,
                               COLORREF* pclrInner, COLORREF* pclrLight, COLORREF* pclrDark,
                               COLORREF* pclrText);

    bool IsOneNoteStyle() const override { return true; }
    bool IsHoverRepaintNeeded() override { return true; }
    void GetItemsAreaMargins(int& nBefore, int& nAfter, int& nAcross) override;
    void MoveItemImpl(int nFrom, int nTo) override;
    void OnItemMeasured(TAB_ITEM_INFO* pItem, CDC* pDC, CSize& size) override;
    void PaintClientArea(CDC& dc, const CRect& rcClient, const CRect& rcItemsArea, const CRect& rcNearBorderArea,
                         int nOrientation, bool bGrouped) override;
    void PaintItemImpl(CDC& dc, const CRect& rcItemsArea, int nIndex, TAB_ITEM_INFO* pItem, bool bTopOrLeft,
                       bool bHorizontal, bool bSelected, bool bCentered, bool bGrouped, bool bInGroupActive,
                       bool bInvertedVerticalText, const CRect& rcItem, CSize sizeText, CFont& font,
                       const CString& sText, CExtCmdIcon* pIcon) override;
    // The same with the text, light and dark colours forced (-1: the item's own).
    void PaintOneNoteItem(CDC& dc, int nIndex, TAB_ITEM_INFO* pItem, bool bSelected, bool bCentered,
                          bool bInvertedVerticalText, const CRect& rcItem, CFont& font, const CString& sText,
                          CExtCmdIcon* pIcon, COLORREF clrForceText = COLORREF(-1),
                          COLORREF clrForceLight = COLORREF(-1), COLORREF clrForceDark = COLORREF(-1));

    // The three outlines of an item (outer, inner highlight, fill) for the strip's
    // orientation; the last item's rounded corner and slant sit 16 pixels further on.
    struct ItemShape {
        POINT m_ptOuter[11];
        POINT m_ptInner[10];
        POINT m_ptFill[13];
    };
    static void BuildItemShape(ItemShape& shape, const CRect& rcItem, int nOrientation, bool bFirst, bool bLast,
                               bool bSlanted, bool bSelected);

protected:
    void PreSubclassWindow() override;
    TAB_ITEM_INFO* CreateItemObject(TAB_ITEM_INFO* pPrev, TAB_ITEM_INFO* pNext, LPCTSTR strText,
                                    const CExtCmdIcon* pIcon, DWORD dwStyle, LPARAM lParam) override;
    bool IsEndItem(const TAB_ITEM_INFO* pItem) const;

    int m_nNextColorIndex = 0;
    // The colours the next created item takes (-1: from the cycle).
    COLORREF m_clrPendingLight = COLORREF(-1);
    COLORREF m_clrPendingDark = COLORREF(-1);
};
