// Small helpers the basic controls share: text through the toolkit's text engine, the
// popup-menu test, the font of a control.
#pragma once

#include <framework/framework.h>
#include <framework/gdi.h>
#include <framework/wnd.h>
#include <framework/controls.h>

#include "CExtPopupMenuTipWnd.h"

#include <functional>

class CExtComboBoxBase;
class CExtPaintManager;

namespace extctl {

// Draws (or with DT_CALCRECT measures) a text in the DC's font through the toolkit's
// text-drawing entry, so a text that begins with "<html" is laid out as rich text.
int DrawTextAuto(HDC hDC, LPCSTR strText, int nLength, RECT* pRect, UINT nFlags);
// The popup menus' tip window that the controls share for their tips (made on first use).
CExtPopupMenuTipWnd* SharedTipWnd();
// Shows a text in the shared tip window (pTipWnd, as a control's GetTipWnd gave it) for a
// control at a screen rectangle, in a tip kind (the control's tip style); nothing for an
// empty text or another window.
void ShowSharedTipText(CWnd* pTipWnd, CWnd* pOwner, const RECT& rcScreen, const CString& strText,
                       int nKind);
// True while a toolkit popup menu is open in the thread.
bool IsPopupMenuOpen();
// WM_GETFONT of the window, then of its parent, then the stock DEFAULT_GUI_FONT, then
// SYSTEM_FONT.
HFONT ControlFont(HWND hWnd);
// A new font (the caller deletes it) from the LOGFONT of hFont with the weight raised to at
// least nMinWeight and the given style bits (1 italic, 2 underline, 4 strike-out) set.
HFONT CreateFontCopy(HFONT hFont, int nMinWeight, BYTE nStyleBits = 0);
// The caption font of a button for one paint: the theme's own when the paint manager
// supplies one (CExtPaintManager::AdjustControlFont), else a copy of the button's font as
// CreateFontCopy makes it. The caller deletes it after painting.
HFONT CreateButtonPaintFont(CExtPaintManager* pPM, CWnd* pButton, HFONT hFont, int nMinWeight,
                            BYTE nStyleBits = 0);
// The control background by the inherited-background rule: with the theme asking for it
// and no own colour the parent's dock-bar background, else the own colour or colour 1000.
void PaintBackground(CExtPaintManager* pPM, CWnd* pWnd, CDC& dc, const RECT& rc,
                     COLORREF clrOwn);

// The tip a tool bar shows for a control that sits on it: false when the window's parent is
// no tool bar. Otherwise the bar is asked for the point (converted to its coordinates, the
// tool's rectangle and window set to the bar's for the question and put back after), bHit
// tells whether it answered a tool, and strText holds its text (the bar's copy is freed).
bool ToolBarTipText(HWND hWnd, POINT pt, TOOLINFOA* pTI, CString& strText, bool& bHit);

// The tool-hit test of a control with its own tooltip (GetToolTipCtrl, SetTooltipText,
// ActivateTooltip): on a tool bar the bar's tip for the point becomes the control's own tip,
// unless that one is showing. False when the control is not on a tool bar (the caller asks
// its base class then); the caller answers -1 otherwise.
template <class TControl>
bool TakeToolBarTip(const TControl* pControl, POINT pt, TOOLINFOA* pTI)
{
    CString strText;
    bool bHit = false;
    if (!ToolBarTipText(pControl->m_hWnd, pt, pTI, strText, bHit))
        return false;
    TControl* pThis = const_cast<TControl*>(pControl);
    CToolTipCtrl& tip = pThis->GetToolTipCtrl();
    if (bHit && !(tip.GetSafeHwnd() != nullptr && tip.IsWindowVisible())) {
        pThis->SetTooltipText(strText, true);
        pThis->ActivateTooltip(true);
    }
    return true;
}

// Creates the control's tooltip (deactivated) when it has none, gives it one tool (id 1)
// over the client area, sets the tool's text and the maximum width: none, or nMaxWidth for
// a text with a carriage return. False when the tooltip cannot be created.
bool SetToolTipText(CToolTipCtrl& tip, CWnd* pOwner, const CString& strText, int nMaxWidth);

// A window class with DefWindowProc, the arrow cursor and no brush, registered once in
// the module instance; false when it cannot be registered.
bool RegisterPlainClass(LPCSTR strClassName, UINT nClassStyle);

// The modal tracking loops of the scroll bar and the inner bars share these rules.
// Messages that end tracking (a release, a key, the capture gone, the application
// deactivated).
bool IsTrackingEndMessage(UINT nMessage);
// The primary button down (the right one with swapped buttons), middle and secondary up,
// and no popup menu open unless the window lies inside it.
bool AreTrackingButtonsDown(HWND hWnd);
// One tick of the repeat timers: 401 (first step, at once) arms the 400 ms delay 402,
// which arms the 100 ms repeat 403 after the waiting paint messages were handled.
void AdvanceRepeatTimer(HWND hWnd, UINT_PTR nTimerId);
// Paint messages waiting anywhere in the thread are handled now.
void FlushPendingPaints();
// The WM_PAINT of a combo's owner-drawn list in one off-screen pass: with the combo alive
// (pCombo not null) the background in its window colour, its font, and the items from the
// top one down to the bottom of the client area, each handed to drawItem (false stops).
void PaintOwnerDrawnList(HWND hWnd, CExtComboBoxBase* pCombo, int nCount,
                         const std::function<bool(DRAWITEMSTRUCT&)>& drawItem);

// What a press-and-track loop does besides the common rules. Only canGoOn is required.
struct TrackingSteps
{
    // Asked before every message; false ends tracking (the capture went, the range is gone).
    std::function<bool()> canGoOn;
    // A tick of the repeat timer (401-403) of the window; false ends tracking. Null when
    // nothing repeats.
    std::function<bool()> repeat;
    // A dragged thumb: a move (at its screen point) is taken here and not passed on; false
    // ends tracking. Null when nothing is dragged.
    std::function<bool(POINT ptScreen)> drag;
    // With a drag: whenever the queue stays quiet the cursor is looked at too (a move merged
    // into one already taken leaves no message behind).
    bool bDragWhenQuiet = false;
    // A move passed on to the window is first shown here; false ends tracking.
    std::function<bool()> hover;
    // Messages dropped unseen (true) instead of being dispatched.
    std::function<bool(const MSG&)> swallow;
};
// Runs the loop of a press on hWnd until a tracking-end message, a release of the buttons,
// a step that asks to stop, or the end of the window.
void RunTrackingLoop(HWND hWnd, const TrackingSteps& steps);

// Counts the nesting of a layout for the lifetime of the object.
class LayoutDepthGuard
{
public:
    explicit LayoutDepthGuard(int& nDepth) : m_nDepth(nDepth) { ++m_nDepth; }
    ~LayoutDepthGuard() { --m_nDepth; }
    LayoutDepthGuard(const LayoutDepthGuard&) = delete;
    LayoutDepthGuard& operator=(const LayoutDepthGuard&) = delete;

private:
    int& m_nDepth;
};

} // namespace extctl
