// CExtRadioButton: the toolkit's themed radio button.
#pragma once

#include "CExtCheckBox.h"

// The themed radio button: the check box's look with a round glyph, and the dialog-group
// behaviour (arrow keys, unchecking the others, the tab stop on the checked button).
class CExtRadioButton : public CExtCheckBox
{
    DECLARE_DYNCREATE(CExtRadioButton)
public:
    CExtRadioButton();

    void OnClick(bool bKeyboard, bool bDropDownPart) override;
    void PaintButton(CDC& dc, bool bNoBackground, bool bMenuArea) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void UncheckOtherRadios();
    bool MoveCheckInGroup(bool bForward);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
