// CExtScrollItemWnd: a scroll window whose positions count items (rows and columns) instead
// of pixels, on each axis on its own, and which paints its content as a matrix of items
// through overridable hooks. The grid family builds on it.
#pragma once

#include <framework/framework.h>
#include "CExtScrollWnd.h"

class CExtScrollItemWnd : public CExtScrollWnd
{
    DECLARE_DYNCREATE(CExtScrollItemWnd)
public:
    // Scroll-item style: bits 0-1 horizontal, 2-3 vertical scroll mode.
    enum : DWORD
    {
        ESIS_MODE_NONE = 0,
        ESIS_MODE_PIXELS = 1,
        ESIS_MODE_ITEMS = 2,
        ESIS_MODE_UNBOUNDED = 3,
        ESIS_H_NO_LIVE_TRACK = 0x10,
        ESIS_V_NO_LIVE_TRACK = 0x20,
        ESIS_H_DISABLE_UNNEEDED = 0x40,
        ESIS_V_DISABLE_UNNEEDED = 0x80,
        ESIS_COLUMNS_FIRST = 0x100,
    };

    // The last published scroll state.
    struct SCROLLSTATE
    {
        int m_nPosH = 0, m_nLimitH = 0, m_nPageH = 0;
        int m_nPosV = 0, m_nLimitV = 0, m_nPageV = 0;
        BYTE m_nFlags = 0;   // 0x01 h at start, 0x02 h at end, 0x04 v at start, 0x08 v at end
        SCROLLSTATE() = default;
        SCROLLSTATE(int nPosH, int nLimitH, int nPageH, int nPosV, int nLimitV, int nPageV, bool bHStart,
                    bool bHEnd, bool bVStart, bool bVEnd);
        void AssignH(const SCROLLSTATE& other);
        void AssignV(const SCROLLSTATE& other);
        void ResetH();
        void ResetV();
        bool ValuesEqual(const SCROLLSTATE& other) const;
        bool Compare(const SCROLLSTATE& other, bool bH, bool bV, BYTE nFlagMask) const;
    };

    static LPCSTR GetClassName() { return "ZidiZAZ-ScrollItemWindow"; }
    static bool RegisterScrollItemWndClass();

    CExtScrollItemWnd();
    ~CExtScrollItemWnd() override;

    // Scroll mode of an axis (0 none, 1 pixels, 2 items, 3 unbounded items).
    int GetScrollMode(bool bHorz) const { return static_cast<int>((m_dwScrollItemStyle >> (bHorz ? 0 : 2)) & 3); }

    SIZE GetTotalSize() const override;
    SIZE GetPageSize(int nDirection) const override;
    SIZE GetLineSize(int nDirection) const override;
    bool IsScrollBarAutoHide(bool bHorz) const override;
    bool IsLiveThumbTracking(bool bHorz) const override;
    POINT GetPaintScrollOffset() const override;
    bool CalcBarsNeeded(int cxClient, int cyClient, SIZE& sizeNeeded, SIZE& sizeRange, POINT& ptMove,
                        bool bSizesInclusive) override;
    bool DoScrollCode(UINT nCode, int nPos, bool bDoScroll) override;
    bool ScrollBy(int dx, int dy, bool bDoScroll = true) override;
    void RecalcScrollLayout() override;
    void PaintContent(CDC& dc) override;

    virtual DWORD GetScrollItemStyle() const;
    virtual DWORD ModifyScrollItemStyle(DWORD dwAdd, DWORD dwRemove, bool bUpdate = true);
    virtual DWORD GetScrollItemStyleEx() const;
    virtual DWORD ModifyScrollItemStyleEx(DWORD dwAdd, DWORD dwRemove, bool bUpdate = true);
    virtual bool Create(CWnd* pParentWnd, const RECT& rc, UINT nDlgCtrlID, DWORD dwScrollItemStyle,
                        DWORD dwWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
                                              | WS_HSCROLL | WS_VSCROLL,
                        CCreateContext* pReserved = nullptr);
    virtual bool UpdateScrollLayout();
    virtual bool SetScrollItemPos(int nPosH, int nPosV, bool bApply);
    virtual SIZE GetItemExtent() const;
    virtual SIZE GetPageInItems() const;
    virtual bool IsScrollStartReached(bool bHorz) const;
    virtual bool IsScrollEndReached(bool bHorz) const;
    virtual RECT GetVisibleRangeOffset() const;
    virtual RECT CalcVisibleRange() const;
    virtual int GetItemWidth(int nColumn, int& nLeadInset, int& nTrailInset) const;
    virtual int GetItemHeight(int nRow, int& nLeadInset, int& nTrailInset) const;
    virtual bool OnPrePaintColumn(CDC& dc, int nColumnInView, int nColumn, const RECT& rcStrip,
                                  const RECT& rcVisibleRange, bool bFocused);
    virtual bool OnPrePaintRow(CDC& dc, int nRowInView, int nRow, const RECT& rcStrip,
                               const RECT& rcVisibleRange, bool bFocused);
    virtual bool PaintCell(CDC& dc, int nColumn, int nRow, const RECT& rcStrip, const RECT& rcCell,
                           const RECT& rcVisibleRange, bool& bStop, bool bFocused);
    virtual void PaintRow(CDC& dc, const RECT& rcStrip, const RECT& rcArea, int nRowInView, int nRow,
                          const RECT& rcVisibleRange, bool& bStop, bool bFocused);
    virtual void PaintColumn(CDC& dc, const RECT& rcStrip, const RECT& rcArea, int nColumnInView,
                             int nColumn, const RECT& rcVisibleRange, bool& bStop, bool bFocused);
    virtual void PaintItemsBackground(CDC& dc, bool bFocused);
    virtual void PaintItems(CDC& dc, bool bFocused);
    virtual bool HasFocusWithin() const;
    virtual void PaintFocusRect(CDC& dc, const RECT& rc);
    virtual COLORREF GetLineColor() const;
    virtual COLORREF GetReservedColor() const;
    virtual COLORREF GetColor(int nIndex) const;
    // One of the paint manager's mixed brushes by kind (1, 2, -1, -2, -3, any other): the
    // brush of the look's colours while extended style bit 31 is set, of the system colours
    // otherwise; null without a paint manager.
    HBRUSH GetPmBrush(int nKind) const;
    virtual HFONT GetFont() const;
    virtual bool OnScrollStateChanging(const SCROLLSTATE& stateNew, const SCROLLSTATE& stateOld);
    virtual bool UpdateScrollState(int nPosH, int nOldH, int nLimitH, int nPageH, int nPosV, int nOldV,
                                   int nLimitV, int nPageV, bool bHStart, bool bHEnd, bool bVStart,
                                   bool bVEnd);

    const SCROLLSTATE& GetScrollState() const { return m_scrollState; }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;
    void PostNcDestroy() override;

    // Changes one of the two style words (nothing when both masks are 0).
    DWORD ModifyStyleWord(DWORD& dwStyle, DWORD dwAdd, DWORD dwRemove, bool bUpdate);

    BYTE m_nCreationFlags;
    DWORD m_dwScrollItemStyle;
    DWORD m_dwScrollItemStyleEx;
    SCROLLSTATE m_scrollState;
};
