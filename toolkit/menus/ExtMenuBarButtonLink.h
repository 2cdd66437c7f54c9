// The tool-bar button whose drop-down menu is open, as the popup-menu site sees it: the
// bars' library answers for it (the menus know no bars).
#pragma once

// Forgets the remembered tool-bar button; with bKeepUnderCursor it stays remembered while the
// cursor is over that very button of its bar. Null until the bars' library sets it.
extern void (*g_pfnForgetMenuBarButton)(bool bKeepUnderCursor);
