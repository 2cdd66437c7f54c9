// CExtContentExpandWnd: a borderless topmost pop-up that an owner window places over a
// rectangle of its own client area for a short time. In item mode (flag 0x40) the owner
// paints the item into it when asked with g_nMsgPaintItemContent; in marker mode it shows
// only a shape (end marks, dots) used as a drop-position marker. Mouse messages chosen by the
// flags go back to the owner.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

class CExtContentExpandWnd : public CWnd
{
    DECLARE_DYNCREATE(CExtContentExpandWnd)
public:
    // The record whose address goes with g_nMsgPaintItemContent in wParam.
    struct PAINT_ITEM_CONTENT_DATA
    {
        CDC* m_pDC;
        RECT m_rcItem;
    };

    CExtContentExpandWnd();
    ~CExtContentExpandWnd() override;

    // Shows the pop-up over rcItem (owner's client coordinates); false when the window cannot
    // be made. The drop-target arguments are kept for callers that redirect drops; this
    // window accepts none of its own.
    virtual bool Activate(const RECT& rcItem, CWnd* pWndOwner, DWORD dwFlags = 0x4F,
                          void* pDropTarget = nullptr, CWnd* pWndDropRedirect = nullptr);
    // Hides and destroys the pop-up; harmless when it is not shown.
    virtual void Deactivate();

    bool IsActivated() const { return (m_dwState & 1) != 0; }
    DWORD GetFlags() const { return m_dwFlags; }
    // The pop-up's rectangle on the screen and the item's place in it.
    const RECT& GetWindowScreenRect() const { return m_rcWnd; }
    const RECT& GetItemRect() const { return m_rcItem; }

    static UINT g_nMsgPaintItemContent;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildRegions();
    void ResetState();
    void DoPaint();
    static void AddDot(HRGN& hRgn, int x, int y);

    HFONT m_hFont;
    DWORD m_dwState;
    RECT m_rcWnd;
    RECT m_rcItem;
    CWnd* m_pWndOwner;
    DWORD m_dwFlags;
    HRGN m_hRgnShape;
    HRGN m_hRgnWnd;
    HRGN m_hRgnItem;
    HBRUSH m_hBrushShape;
};
