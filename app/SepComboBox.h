// An owner-drawn drop-down list whose items may show several columns divided by thin
// lines, an image, bold text, their own colour, or be separators: heading rows that the
// keyboard and the mouse skip.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>
#include <framework/collections.h>

class CSepComboBox : public CComboBox
{
    DECLARE_DYNAMIC(CSepComboBox)
public:
    // The record of one item, kept as the item's data and owned by the combo box.
    struct ItemInfo
    {
        CStringArray texts;      // columns 2, 3, ...
        CDWordArray formats;     // DrawText flags of the same columns
        int bSeparator = 0;
        int nImage = -1;
        int bBold = 0;
        COLORREF clrText = 0;
        int nUserValue = 0;
    };

    // The drop-down list, which keeps its selection off separator rows.
    class CListBoxInsideComboBox : public CListBox
    {
    public:
        CListBoxInsideComboBox() : m_pParent(nullptr) {}
        void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
        CSepComboBox* m_pParent;

    protected:
        bool IsSeparatorAt(CPoint point);
        afx_msg void OnMouseMove(UINT nFlags, CPoint point);
        afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
        afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
        DECLARE_MESSAGE_MAP()
    };

    CSepComboBox();
    ~CSepComboBox() override;

    void SetColumnCount(int n);
    ItemInfo* GetItemInfo(int index);
    void SetItemColumnText(int index, LPCSTR text);
    CString GetItemColumnText(int index);
    bool IsSeparator(int index);

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    void DeleteItem(LPDELETEITEMSTRUCT lpDIS) override;

    CImageList* m_pImageList;
    int m_bShowImages;
    CArray<int, int> m_ColumnWidths;
    CString m_strEmptySelection;
    CListBoxInsideComboBox m_wndList;

protected:
    void PreSubclassWindow() override;
    void FreeItemInfos();

    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
