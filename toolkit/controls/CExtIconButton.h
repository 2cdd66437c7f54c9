// CExtIconButton: a flat image button. It shows only its icon, centred, in the image of its
// state (disabled, pressed, hot or normal), over the control's background; no face, frame or
// caption. Input, tooltips, cursor, click and menu are CExtButton's.
#pragma once

#include "CExtButton.h"

class CExtIconButton : public CExtButton
{
    DECLARE_DYNCREATE(CExtIconButton)
public:
    CExtIconButton();
    ~CExtIconButton() override;

    void PaintButton(CDC& dc, bool bNoBackground, bool bMenuArea) override;
};
