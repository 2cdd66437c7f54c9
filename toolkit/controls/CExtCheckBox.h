// CExtCheckBox: the toolkit's themed check box.
#pragma once

#include "CExtButton.h"

// The themed check box: a glyph and a caption drawn through the paint manager.
class CExtCheckBox : public CExtButton
{
    DECLARE_DYNCREATE(CExtCheckBox)
public:
    CExtCheckBox();

    void OnClick(bool bKeyboard, bool bDropDownPart) override;
    void PaintButton(CDC& dc, bool bNoBackground, bool bMenuArea) override;
    int GetCaptionAlign() override;
    // Called after the paint manager drew the control, with its glyph rectangle and the
    // state code (3 x look + check: looks normal, pressed, hot, disabled); paints nothing
    // here and answers false.
    virtual bool PaintGlyphExtra(CDC& dc, const RECT& rcGlyph, int nStateCode);

    // The paint state code of the current state.
    int ComputeStateCode();

protected:
    // Draws the glyph through the check-box (false) or radio (true) operation.
    void PaintCheckOrRadio(CDC& dc, bool bNoBackground, bool bRadio);
};
