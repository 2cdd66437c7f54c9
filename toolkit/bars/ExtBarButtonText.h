// The text a bar button shows beside its icon where the place always shows both (a ribbon's
// medium and large buttons): the node's text without its display style's icon rule.
#pragma once

#include <framework/framework.h>

class CExtBarButton;

CString ExtBarButtonTextEvenWithIcon(CExtBarButton* pButton);
