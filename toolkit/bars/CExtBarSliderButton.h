// CExtBarSliderButton: a tool-bar button that carries a small scroll bar or slider beside
// its icon and text. It holds a value between 0 and a range; the user changes it with the
// arrow buttons, the page areas or by dragging the thumb (the button runs its own mouse loop
// while a part is held). It opens no menu, hosts no window and delivers no command: the
// program reads and sets the value. Without arrow buttons and page size it is a slider with
// a 6-pixel thumb on a thin groove.
#pragma once

#include <framework/framework.h>
#include "CExtBarButton.h"

class CExtBarSliderButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtBarSliderButton)
public:
    // Part indexes of m_arrPartRects.
    enum e_part_t {
        PART_LABEL = 0,        // icon and text
        PART_SCROLL = 1,       // the whole scroll part
        PART_TRACK = 2,        // the scroll part without the arrow buttons
        PART_PAGE_BACK = 3,    // between the track start and the thumb
        PART_PAGE_FORWARD = 4, // between the thumb and the track end
        PART_LINE_BACK = 5,    // arrow button towards 0
        PART_LINE_FORWARD = 6, // arrow button towards the range
        PART_THUMB = 7,
        PART_COUNT = 8
    };
    // The stepping timer of the tracking loop (on the bar window) and its period.
    static constexpr UINT kTimerStep = 401;
    static constexpr UINT kStepPeriodMs = 50;

    CExtBarSliderButton();
    CExtBarSliderButton(CExtToolControlBar* pBar, UINT nCmdID, UINT nStyle, UINT nScrollTotalRange,
                        UINT nScrollPos, UINT nScrollPageSize, int nScrollButtonExtentH,
                        int nScrollButtonExtentV, int nScrollControlExtentH, int nScrollControlExtentV);
    ~CExtBarSliderButton() override;

    virtual UINT GetScrollTotalRange() const { return m_nScrollTotalRange; }
    virtual UINT SetScrollTotalRange(UINT nValue);
    virtual UINT GetScrollPos() const { return m_nScrollPos; }
    virtual UINT SetScrollPos(UINT nValue);
    virtual UINT GetScrollPageSize() const { return m_nScrollPageSize; }
    virtual UINT SetScrollPageSize(UINT nValue);
    virtual int GetScrollButtonExtentH() const { return m_nScrollButtonExtentH; }
    virtual int SetScrollButtonExtentH(int nValue);
    virtual int GetScrollButtonExtentV() const { return m_nScrollButtonExtentV; }
    virtual int SetScrollButtonExtentV(int nValue);
    virtual int GetScrollControlExtentH() const { return m_nScrollControlExtentH; }
    virtual int SetScrollControlExtentH(int nValue);
    virtual int GetScrollControlExtentV() const { return m_nScrollControlExtentV; }
    virtual int SetScrollControlExtentV(int nValue);
    virtual void RecalcSliderLayout();
    virtual void PaintSliderPart(CDC& dc, int nPart, bool bHorz);

    // The range the position moves in: 0 when the page covers the total range; the total
    // range without arrow buttons, else the total range minus the page.
    UINT GetScrollRange();
    // A part's rectangle in bar client coordinates (empty outside 0..7).
    CRect GetPartRect(int nPart) const;
    int GetTrackStartPart() const { return m_nTrackStartPart; }
    int GetPressedPart() const { return m_nPressedPart; }

    // ---- base operations ----
    CSize CalculateLayout(CDC& dc, CSize sizeDefault, bool bHorz) override;
    void Paint(CDC& dc, bool bPaintParents = false, bool bPaintChildren = true,
               bool bChildArg = false) override;
    void SetRect(const RECT& rc) override;
    void OnClick(CPoint point, bool bDown) override;
    void OnHover(CPoint point, bool bEnter, bool& bSuppressTips) override;
    void OnDeliverCmd() override;
    UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bForceNoAnimation) override;
    bool IsAbleToTrackMenu(bool bCustomizeMode) override { (void)bCustomizeMode; return false; }
    bool CanStartMenuWhenDisabled() override { return false; }
    bool IsTopLevelMenu() const override { return false; }
    bool IsSeparatedDropDown() const override { return false; }
    void SetSeparatedDropDown(bool bSet = true) override { (void)bSet; }
    bool IsAutoChangeID() const override { return false; }
    void SetAutoChangeID(bool bSet = true) override { (void)bSet; }
    void SetMenu(HMENU hMenu, bool bTopLevel, bool bOwn) override { (void)hMenu; (void)bTopLevel; (void)bOwn; }
    HMENU GetMenu() const override { return nullptr; }
    void SetCtrl(CWnd* pWnd, bool bNotOwned = false) override { (void)pWnd; (void)bNotOwned; }

protected:
    // The layout runs horizontally: no rotation, or the bar is not docked at a side.
    bool IsSliderHorizontal();
    // One step of the tracking loop for a stepping part; false when the position stayed.
    bool StepOnce(int nStartPart, UINT nStep);
    // Moves the thumb for a cursor distance from the press point.
    bool DragThumb(CPoint ptPress, CPoint ptCursor, UINT nStartPos);
    void TrackPress(CPoint point);
    // Shows a new position while tracking: the parts follow it and the button repaints.
    void MoveToTrackedPos(UINT nPos);
    // Stores one of the values the parts depend on and lays them out again; the old value.
    template <typename T>
    T StoreLayoutValue(T& rValue, T nValue)
    {
        const T nOld = rValue;
        rValue = nValue;
        RecalcSliderLayout();
        return nOld;
    }

public:
    UINT m_nScrollTotalRange;
    UINT m_nScrollPos;
    UINT m_nScrollPageSize;
    int m_nScrollButtonExtentH;
    int m_nScrollButtonExtentV;
    int m_nScrollControlExtentH;
    int m_nScrollControlExtentV;
    CRect m_arrPartRects[PART_COUNT];
    int m_nTrackStartPart;
    int m_nPressedPart;
};
