// CStaticPlus: a static control that draws a picture (scaled to fit, keeping its aspect
// ratio) and its text, optionally over the current paint manager's background.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include "ExtPaintManagerHolder.h"
#include "GdiPlusBitmap.h"

// Text style bits of the control (beside the static styles).
enum
{
    STATICPLUS_PATH_ELLIPSIS = 0x8000,
    STATICPLUS_END_ELLIPSIS = 0x4000
};

class CStaticPlus : public CStatic, public CExtPmBridgeImpl
{
    DECLARE_DYNCREATE(CStaticPlus)
public:
    CStaticPlus();
    ~CStaticPlus() override;

    // The picture becomes a copy of the bitmap (null: no change); then Refresh.
    void SetPicture(Gdiplus::Bitmap* pBitmap);
    // Drops the cached picture and repaints the control and its place in the parent.
    void Refresh();
    // Draws the picture of the current state into a surface of the client size.
    void RenderPicture(Gdiplus::Graphics& graphics);

    HWND GetBridgeHwnd() override { return m_hWnd; }

    BOOL m_bThemedBackground;
    BOOL m_bFit;
    CGdiPlusBitmapResource m_Picture;
    CGdiPlusBitmapResource m_PictureDisabled;
    Gdiplus::CachedBitmap* m_pCachedBitmap;
    CString m_strText;
    COLORREF m_clrText;

protected:
    void PreSubclassWindow() override;
    bool BuildCache(Gdiplus::Graphics& target);
    void DropCache();
    afx_msg void OnPaint();
    afx_msg void OnSysColorChange();
    DECLARE_MESSAGE_MAP()
};
