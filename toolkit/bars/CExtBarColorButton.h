// CExtBarColorButton: a tool-bar button that holds a colour. Its icon is a swatch of the
// selected colour (or the letter A over it, or a picture with a colour bar), its drop-down
// opens the colour menu, and a click on its main part reports the selected colour to the
// owner window with CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally (wParam the
// colour, lParam the caller's cookie); no WM_COMMAND is sent. A customize site, when the
// bar has one, may answer the colour, text and icon queries in place of the button.
#pragma once

#include <framework/framework.h>
#include "CExtBarButton.h"

class CExtPopupColorMenuWnd;

class CExtBarColorButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtBarColorButton)
public:
    // Icon styles: 0 swatch, 1 framed swatch, 2 the letter A in the colour, 3 and 4 a
    // toolkit picture with a colour bar under it.
    enum e_icon_style_t { ICON_SWATCH = 0, ICON_FRAMED_SWATCH = 1, ICON_LETTER = 2,
                          ICON_PICTURE_A = 3, ICON_PICTURE_B = 4 };

    explicit CExtBarColorButton(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, UINT nStyle = 0,
                                COLORREF clrDefault = 0, COLORREF clrSelected = 0,
                                LPARAM lParamCookie = 0, bool bDefaultColorBtnVisible = true,
                                bool bCustomColorBtnVisible = true,
                                LPCTSTR strBtnTextDefaultColor = nullptr,
                                LPCTSTR strBtnTextColorDialog = nullptr, int nIconStyle = ICON_SWATCH);
    ~CExtBarColorButton() override;

    virtual void SyncIcon();
    virtual COLORREF GetColor(bool bSelected = true);
    virtual void SetColor(COLORREF clr, bool bSelected = true);
    virtual LPARAM GetLParamCookie();
    virtual void SetLParamCookie(LPARAM lParamCookie);
    virtual bool IsDefaultColorBtnVisible();
    virtual void SetDefaultColorBtnVisible(bool bVisible);
    virtual bool IsCustomColorBtnVisible();
    virtual void SetCustomColorBtnVisible(bool bVisible);
    virtual CString GetBtnTextDefaultColor();
    virtual void SetBtnTextDefaultColor(LPCTSTR strText);
    virtual CString GetBtnTextColorDialog();
    virtual void SetBtnTextColorDialog(LPCTSTR strText);
    virtual void OnGenerateIcon(CExtCmdIcon& icon);
    int GetIconStyle() const { return m_nIconStyle; }
    void SetIconStyle(int nStyle) { m_nIconStyle = nStyle; SyncIcon(); }

    // ---- base operations ----
    // On a ribbon page the button is measured as a ribbon button of no particular level.
    CSize CalculateLayout(CDC& dc, CSize sizeDefault, bool bHorz) override;
    bool IsAbleToTrackMenu(bool bCustomizeMode) override { return !bCustomizeMode; }
    bool CanStartMenuWhenDisabled() override { return false; }
    UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bForceNoAnimation) override;
    void OnDeliverCmd() override;
    bool PutToPopupMenu(CExtPopupMenuWnd* pPopup) override;
    int OnHelpHitTest(CPoint point) override { (void)point; return static_cast<int>(GetCmdID(true)); }
    bool CanStartCustomizeDrag() override { return GetCmdNode(false) != nullptr; }
    int OnCustomizeDragOver(CPoint point, CExtCustomizeCmdTreeNode* pNode, bool bDragging) override
    {
        (void)bDragging;
        return CExtBarButton::OnCustomizeDragOver(point, pNode, false);
    }

protected:
    // Fills a colour menu from the button: cookie, entries, both colours, entry texts.
    void PrepareColorMenu(CExtPopupColorMenuWnd* pPopup);

public:
    COLORREF m_clrDefault;
    COLORREF m_clrSelected;
    LPARAM m_lParamCookie;
    BYTE m_nColorFlags;   // bit 0 default-colour entry, bit 1 custom-colour entry
    CString m_sBtnTextDefaultColor;
    CString m_sBtnTextColorDialog;
    int m_nIconStyle;
};
