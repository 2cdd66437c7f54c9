// CExtComboBoxBase and CExtComboBox: the toolkit's themed combo boxes over the system combo
// box; the rest of the classes is built with the basic controls.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

class CExtComboBoxBase : public CComboBox
{
    DECLARE_DYNCREATE(CExtComboBoxBase)
public:
    CExtComboBoxBase();
    ~CExtComboBoxBase() override;
};

class CExtComboBox : public CExtComboBoxBase
{
    DECLARE_DYNCREATE(CExtComboBox)
public:
    CExtComboBox();
    ~CExtComboBox() override;
};
