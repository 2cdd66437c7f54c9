// Small drawing routines shared by the paint manager's element painters. Each one
// restores what it selects into the DC and deletes what it creates.
#pragma once

#include <framework/framework.h>
#include <framework/gdi.h>

namespace extpaint {

// A solid fill through the DC's background colour, which is put back.
void FillSolid(HDC hDC, const RECT& rc, COLORREF clr);
// A 1-pixel frame in one colour.
void FrameSolid(HDC hDC, const RECT& rc, COLORREF clr);
// A one-pixel outline with rounded corners (corner ellipse cx x cy); the inside stays as it is.
void RoundFrame(HDC hDC, const RECT& rc, COLORREF clr, int cx, int cy);
// Linear gradient in at most nSteps bands: horizontal from clrFrom at the left to clrTo at
// the right, vertical from clrFrom at the top to clrTo at the bottom.
void FillGradient(HDC hDC, const RECT& rc, COLORREF clrFrom, COLORREF clrTo, bool bVertical,
                  int nSteps = 256);
// Two gradients split at nNum / nDen of the length: first to second, second to third.
void FillTwoPartGradient(HDC hDC, const RECT& rc, COLORREF clr1, COLORREF clr2,
                         COLORREF clr3, bool bVertical, int nNum, int nDen);
// The 7 x 7 check mark with its top-left at (x, y).
void DrawCheckMark(HDC hDC, int x, int y, COLORREF clr);
// 6 x 6 round and square marks with their top-left at (x, y).
void DrawRoundMark(HDC hDC, int x, int y, COLORREF clr);
void DrawSquareMark(HDC hDC, int x, int y, COLORREF clr);
// Single-line text at 0 or 270 degrees (running downwards) in rc: DT_VCENTER centres it
// across the line, DT_RIGHT moves it to the far end, DT_END_ELLIPSIS shortens it.
void DrawTextAngle(HDC hDC, LPCSTR strText, const RECT& rc, UINT nFlags, int nAngle);
// A 1-pixel line from (x1, y1) to (x2, y2), end point excluded, as a fill.
void LineSolid(HDC hDC, int x1, int y1, int x2, int y2, COLORREF clr);
// Screen colour depth in bits per pixel.
int ScreenBits();
// Splits rc into the leading strip nWidth wide (at the right end when bFromRight) and the
// rest.
void SplitLeading(const RECT& rc, int nWidth, bool bFromRight, RECT& rcLead, RECT& rcRest);

// The size of an icon's image: its colour bitmap, or half the height of its mask for a
// monochrome icon; 0 x 0 without an icon.
SIZE IconSize(HICON hIcon);

// A bar button that the push-button painters hand to the ribbon-button painter: one that
// paints as a ribbon button, or one on a ribbon page that keeps no look of its own (the
// window-command buttons of MDI children excepted).
bool IsRibbonPaintedButton(const CObject* pHelperSrc);

} // namespace extpaint
