// CExtBarContentExpandButton: the tool bar's chevron, always its last button. It lists the
// buttons for which the last layout found no place and opens them in a popup menu.
#pragma once

#include <framework/framework.h>
#include "CExtBarButton.h"

#include <vector>

class CExtBarContentExpandButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtBarContentExpandButton)
public:
    explicit CExtBarContentExpandButton(CExtToolControlBar* pBar = nullptr);
    ~CExtBarContentExpandButton() override;

    CSize CalculateLayout(CDC& dc, CSize sizeDefault, bool bHorz) override;
    void Paint(CDC& dc, bool bPaintParents = false, bool bPaintChildren = true,
               bool bChildArg = false) override;
    UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bForceNoAnimation) override;
    void OnClick(CPoint point, bool bDown) override;
    void OnHover(CPoint point, bool bEnter, bool& bSuppressTips) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) override;
    UINT GetTrackPopupFlags() override;
    bool PutToPopupMenu(CExtPopupMenuWnd* pPopup) override { (void)pPopup; return false; }

    // The tip text: the toolkit's string 30045, else "Where are buttons?".
    static CString GetTipText();

    const std::vector<CExtBarButton*>& GetButtons() const { return m_arrHiddenButtons; }
    int GetHiddenCount() const { return static_cast<int>(m_arrHiddenButtons.size()); }

    bool m_bNothingHidden = true;
    std::vector<CExtBarButton*> m_arrHiddenButtons;   // not owned
};
