#include "CExtComboBox.h"

IMPLEMENT_DYNCREATE(CExtComboBoxBase, CComboBox)
IMPLEMENT_DYNCREATE(CExtComboBox, CExtComboBoxBase)

CExtComboBoxBase::CExtComboBoxBase() = default;
CExtComboBoxBase::~CExtComboBoxBase() = default;

CExtComboBox::CExtComboBox() = default;
CExtComboBox::~CExtComboBox() = default;
