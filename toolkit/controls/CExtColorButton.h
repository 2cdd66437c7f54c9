// CExtColorButton: a push button that holds a colour, shows it as a swatch beside its
// caption and opens the toolkit's colour popup under itself. While the mouse moves over the
// palette the swatch previews the colour under it; a choice, the default-colour button or
// the custom-colour dialog sets it. Every change reaches the parent with the colour popup's
// registered messages (wParam the colour, lParam the notification value), so a parent
// handles the button exactly like the popup itself.
#pragma once

#include "CExtButton.h"

class CExtColorButton : public CExtButton
{
    DECLARE_DYNCREATE(CExtColorButton)
public:
    CExtColorButton();
    ~CExtColorButton() override;

    void OnClick(bool bKeyboard, bool bDropDownPart) override;
    bool TrackButtonMenu(bool bKeyboard) override;
    bool HasMenu() const override { return true; }
    void PaintButton(CDC& dc, bool bNoBackground, bool bMenuArea) override;
    // The focus only with a caption and no open popup, the frame when flat only without an
    // open popup, the caption's derived alignment that of alignment 0, always a drop-down
    // arrow, and right to left only inside the button's menu.
    void AdjustPaintRecord(PAINTPUSHBUTTONDATA& data, bool bMenuArea) override;
    // A check-box type keeps the swatch face: checked only shows in the record.
    bool PaintsCheckStateFace() const override { return false; }
    // The swatch: the colour (or, with live preview, the previewed one) as an icon of the
    // small-icon size; a fully transparent 16 x 16 image (DPI-scaled) for colour -1.
    virtual void BuildColorIcon(CExtCmdIcon& icon);

    CString m_sBtnTextColorDefault;   // empty: the popup's own "Default Color"
    CString m_sBtnTextColorCustom;    // empty: the popup's own "Custom Color ..."
    bool m_bEnableBtnColorDefault;
    bool m_bEnableBtnColorCustom;
    bool m_bUseStdColorDlg;           // the system's colour dialog instead of the toolkit's
    bool m_bEnableLivePreview;
    COLORREF m_clrDefault;
    COLORREF m_clrSelected;           // -1: none
    COLORREF m_clrPreview;            // -1: no preview (only while the popup is open)
    LPARAM m_lParamCookie;            // lParam of every colour notification

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Runs the custom-colour dialog with the colour preset; true with the chosen colour when
    // it ended with OK.
    virtual bool RunCustomColorDialog(COLORREF& clr);
    LRESULT NotifyParent(UINT nMsg, WPARAM wParam, LPARAM lParam);
};
