// How a tool bar and its buttons repaint on a ribbon bar that draws into its frame's caption:
// what lies at the top edge of such a bar is also painted by the frame's non-client area.
#pragma once

class CControlBar;
class CObject;
class CExtAnimationClient;
class CExtRibbonBar;

// The bar as a ribbon bar whose caption part is active; null for any other bar.
CExtRibbonBar* ExtRibbonBarInCaption(CControlBar* pBar);

// Whether the object is of the named run-time class or derived from it; false while no class of
// that name is linked into the program.
bool ExtIsKindOfName(const CObject* pObject, const char* strClassName);
