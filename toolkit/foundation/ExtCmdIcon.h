// Command icons: the image of a command as buttons, menu items, ribbon nodes and cells show
// it. A main bitmap plus disabled, hot and pressed images; an image whose flag bit is clear
// was derived and may be rebuilt at any time, one whose bit is set was supplied by the owner.
#pragma once

#include <framework/framework.h>

#include <vector>

#include "ExtBitmap.h"

// Declares the image type that command owners fill and painting code reads. After an assignment,
// PaintAt asks GetStateBitmap for the image of the wanted state and blends it into the target.
// Bitmaps and flags are public, so code that stores a state image directly must also set its flag
// bit, or the next EmptyGeneratedStates drops it. Across the methods, -1 asks for a default colour
// or size.
class CExtPaintManager;

// Holds its four bitmaps by value. State images are expected to have the size of the main one,
// since GetSize reports only that and painting uses it as the source area for every state.
class CExtCmdIcon
{
public:
    enum e_paint_type_t {
        __PAINT_NORMAL = 0,
        __PAINT_DISABLED = 1,
        __PAINT_HOVER = 2,
        __PAINT_PRESSED = 3,
        // PaintAt draws nothing for this state.
        __PAINT_INVISIBLE = 4,
    };
    // Flag bits: the state image was supplied by the owner.
    enum {
        // The values are single bits and combine: 0x3 marks the disabled and hover images as
        // supplied.
        __EXT_ICON_PERSISTENT_BITMAP_DISABLED = 0x1,
        __EXT_ICON_PERSISTENT_BITMAP_HOVER = 0x2,
        __EXT_ICON_PERSISTENT_BITMAP_PRESSED = 0x4,
    };

    CExtCmdIcon();
    CExtCmdIcon(const CExtCmdIcon& other);
    CExtCmdIcon& operator=(const CExtCmdIcon& other);

    virtual ~CExtCmdIcon();
    virtual void AssignFromCmdIcon(const CExtCmdIcon& other);
    // By default the call destroys hIcon, so a caller that shares the handle must pass true for
    // bKeepHandle.
    virtual void AssignFromHICON(HICON hIcon, bool bKeepHandle = false, bool bNoAlphaProbe = false,
                                 bool bScaleForDpi = false);
    virtual void AssignFromHBITMAP(HBITMAP hBitmap, COLORREF clrTransparent = COLORREF(-1),
                                   const RECT* pArea = nullptr, bool bKeepHandle = false);
    virtual bool IsEmpty() const;
    virtual void Empty();
    virtual void SerializeIcon(CArchive& ar);
    virtual SIZE GetSize() const;
    // Forwards to EmptyGeneratedStates, so an override of that method takes effect here too.
    virtual void ClearGeneratedStates();
    virtual void EmptyGeneratedStates();
    // One assignment can raise this more than once, so an override must bear repeated calls.
    virtual void OnChanged();
    virtual bool GenerateDisabled(CExtPaintManager* pPM);
    virtual void OnSysColorChange(CExtPaintManager* pPM);
    virtual void OnSettingChange(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection);
    virtual void OnDisplayChange(CExtPaintManager* pPM, INT nDepthBPP, INT nResX, INT nResY);
    virtual void OnThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam);
    virtual bool ScaleToSize(const SIZE& size);
    virtual bool AssignScaledCopy(const CExtCmdIcon& other, const SIZE& size);
    virtual bool CreateCheckMarkIcon(CExtPaintManager* pPM, COLORREF clrMark = COLORREF(-1),
                                     COLORREF clrBk = COLORREF(-1), int cx = 16, int cy = 16);
    virtual bool CreateIndeterminateIcon(CExtPaintManager* pPM, COLORREF clrMark = COLORREF(-1),
                                         COLORREF clrBk = COLORREF(-1), int cx = 16, int cy = 16);
    virtual bool CreateRadioIcon(CExtPaintManager* pPM, COLORREF clrMark = COLORREF(-1),
                                 COLORREF clrBk = COLORREF(-1), int cx = 16, int cy = 16);
    virtual bool CreateEmptyIcon(CExtPaintManager* pPM, COLORREF clrFill = COLORREF(-1),
                                 int cx = 16, int cy = 16);
    virtual HICON CreateHICON(bool bReplaceSysColors = false,
                              COLORREF clrTransparent = COLORREF(-1));
    // Not const, because it may build the missing image. The result refers to a member of this
    // icon and must not outlive it.
    virtual CExtBitmap& GetStateBitmap(int nState, CExtPaintManager* pPM);
    virtual void PaintAt(CExtPaintManager* pPM, HDC hDC, int x, int y, int cx = -1, int cy = -1,
                         int nState = __PAINT_NORMAL, BYTE nAlpha = 0xFF);
    virtual void PaintEmbossed(CExtPaintManager* pPM, HDC hDC, COLORREF clr, int x, int y,
                               int cx = -1, int cy = -1, BYTE nAlpha = 0xFF);
    virtual void PaintMonochrome(CExtPaintManager* pPM, HDC hDC, COLORREF clr, int x, int y,
                                 int cx = -1, int cy = -1, BYTE nAlpha = 0xFF);
    virtual void PaintColorized(CExtPaintManager* pPM, HDC hDC, COLORREF clr, int x, int y,
                                int cx = -1, int cy = -1, BYTE nAlpha = 0xFF);
    virtual bool CreateBitmapHandleOverFreeColor(HBITMAP* phBitmap, COLORREF* pclrTransparent,
                                                 std::vector<COLORREF>* pColors = nullptr,
                                                 void** ppBits = nullptr);

    // The sides are differences, so 10 to 30 gives 20. An empty rectangle draws nothing, and an
    // inverted one gives a negative side, which PaintAt takes as the icon's own size.
    void PaintToRect(CExtPaintManager* pPM, HDC hDC, const RECT& rc, int nState = __PAINT_NORMAL,
                     BYTE nAlpha = 0xFF)
    {
        PaintAt(pPM, hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, nState, nAlpha);
    }

    CExtBitmap m_bmpNormal;
    CExtBitmap m_bmpDisabled;
    CExtBitmap m_bmpHover;
    CExtBitmap m_bmpPressed;
    // Decides which state images are copied, written to an archive and kept when the derived ones
    // are dropped.
    DWORD m_dwFlags;

private:
    // The three public mark methods differ only in the nKind they pass: 0 for check, 1 for
    // indeterminate, 2 for radio.
    bool CreateMarkIcon(CExtPaintManager* pPM, int nKind, COLORREF clrMark, COLORREF clrBk,
                        int cx, int cy);
    bool PrepareSpecialPaint(int& cx, int& cy) const;
};
