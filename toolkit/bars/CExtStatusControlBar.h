// CExtStatusControlBar: the frame's status bar. The framework's status bar (the common status
// control with one part per pane) whose background, panes, separators, borders and size
// gripper are painted through the current paint manager, so the bar follows the theme. Each
// pane may carry an extra record keyed by its command id (text format, tip text, colours); a
// pane can be inserted into a bar that exists, and child windows can be hosted in panes.
#pragma once

#include <framework/framework.h>
#include <framework/bars.h>
#include <framework/collections.h>

#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"

#include <map>
#include <vector>

class CExtPopupMenuTipWnd;

class CExtStatusControlBar : public CStatusBar, public CExtPmBridgeImpl, public CExtPmStatusBarQuery
{
    DECLARE_DYNCREATE(CExtStatusControlBar)
public:
    CExtStatusControlBar();
    ~CExtStatusControlBar() override;

    // A pane as the framework keeps it, carried across a rebuild.
    struct _STATUSBAR_PANE_
    {
        UINT m_nID = 0;
        int m_cxText = 0;
        UINT m_nStyle = 0;
        UINT m_nFlags = 0;
        CString m_strText;
    };
    // The extra record of a pane (by command id); a pane without one has the defaults.
    struct _ED_
    {
        UINT m_nTextFormat = 36;
        CString m_sTipText;
        int m_nKind = 0;
        COLORREF m_clrTextEnabled = COLORREF(-1);
        COLORREF m_clrTextDisabled = COLORREF(-1);
        COLORREF m_clrBack = COLORREF(-1);
    };
    // A child window hosted in a pane.
    struct _STATUSBAR_PANE_CTRL_
    {
        HWND m_hWnd = nullptr;
        UINT m_nPaneID = 0;
        bool m_bOwned = false;
    };

    // ---- panes ----
    bool SetIndicatorsEx(const UINT* lpIDArray, int nIDCount);
    bool AddPane(UINT nID, int nIndex);
    void SetPaneInfoEx(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    void SetPaneWidth(int nIndex, int cxWidth);
    void SetPaneTextFormat(int nIndex, UINT nFormat);
    UINT GetPaneTextFormat(int nIndex) const;
    CString GetPaneTipText(int nIndex) const;
    UINT GetPaneCommandId(int nIndex) const;
    // Writers of the extra record beyond the text format (the program uses none of them).
    void SetPaneTipText(int nIndex, LPCTSTR strTip);
    void SetPaneKind(int nIndex, int nKind);
    void SetPaneColors(int nIndex, COLORREF clrTextEnabled, COLORREF clrTextDisabled,
                       COLORREF clrBack);
    // The extra records, count first, then key and record per entry.
    void SerializePaneRecords(CArchive& ar);

    // ---- options ----
    bool IsThemedPainting() const { return (m_nOptions & 0x02) != 0; }
    void SetThemedPainting(bool bOn);
    bool IsHideTextOnDisabledPanes() const { return (m_nOptions & 0x08) != 0; }
    void SetHideTextOnDisabledPanes(bool bOn);
    bool IsOuterRectangleOnFirstPane() const { return (m_nOptions & 0x01) != 0; }
    void SetOuterRectangleOnFirstPane(bool bOn);
    bool IsPaneIconsDisabled() const { return (m_nOptions & 0x10) != 0; }
    void SetPaneIconsDisabled(bool bOn);
    void SetPaneSeparators(bool bOn);
    BYTE GetOptionFlags() const { return m_nOptions; }
    int GetTipStyle() const { return m_nTipStyle; }
    void SetTipStyle(int nStyle) { m_nTipStyle = nStyle; }
    UINT GetDefaultTextFormat() const { return m_nDefaultTextFormat; }

    // ---- hosted controls ----
    bool AddPaneControl(HWND hWnd, UINT nPaneID, bool bOwned);
    bool RemovePaneControl(UINT nPaneID);
    void EnablePaneControls(int nIndex, bool bEnable);
    void RepositionPaneControls(bool bRedraw = true);
    int GetPaneControlCount() const { return static_cast<int>(m_arrPaneCtrls.size()); }

    void RefreshColors();
    COLORREF GetBackgroundColor() const { return m_clrBack; }

    // ---- virtual operations ----
    virtual int GetPaneKind(int nIndex) const;
    virtual void RemoveAllPaneControls();
    virtual int HitTestPane(CPoint ptClient) const;
    virtual bool UsesPaneSeparators() const;
    virtual CExtPopupMenuTipWnd* GetTipWindow();
    virtual void ShowPaneTip(CExtPopupMenuTipWnd* pTip, const CRect& rcScreen, LPCTSTR strText);
    virtual void PaintBackground(CDC& dc, const CRect& rc);
    virtual void PaintPaneBackground(CDC& dc, int nIndex, const CRect& rc);
    virtual void PaintPane(CDC& dc, int nIndex, const CRect& rc, UINT nStyle, HICON hIcon,
                           LPCTSTR strText, UINT nFormat);
    virtual COLORREF GetPaneTextColor(int nIndex, bool bEnabled) const;
    virtual COLORREF GetPaneBkColor(int nIndex) const;
    virtual bool IsGripperVisible() const;
    virtual void PaintGripper(CDC& dc, const CRect& rc);
    virtual void PaintPaneSeparator(CDC& dc, int nIndex, const CRect& rcPrev, const CRect& rc);

    // The gripper rectangle in client coordinates (empty when the parent cannot be sized).
    CRect GetGripperRect() const;
    // The rectangle of a pane as painted (the last pane reaches the edge or is text-wide).
    CRect GetPanePaintRect(int nIndex) const;

    INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;
    void DoPaint(CDC* pDC) override;
    void DrawBorders(CDC* pDC, CRect& rect) override;

    // Paint-manager bridge and queries.
    HWND GetBridgeHwnd() override { return m_hWnd; }
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override;
    int PmGetPaneCount() const override { return m_nCount; }
    RECT PmGetPaneRect(int nIndex) const override;
    UINT PmGetPaneStyle(int nIndex) const override { return GetPaneStyle(nIndex); }
    int PmGetPaneKind(int nIndex) const override { return GetPaneKind(nIndex); }
    DWORD PmGetStatusOptions() const override { return m_nOptions; }

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    CExtPaintManager* PM() const;
    // True when the parent is not maximised and reports a tracking range it can be sized in.
    bool IsParentResizable() const;
    void PaintNcBorders(CDC& dc);
    const _ED_* FindRecord(int nIndex) const;
    _ED_& RecordFor(int nIndex);

    std::map<UINT, _ED_> m_mapExtraData;
    bool m_bBusy = false;
    int m_nTipStyle = 6;
    BYTE m_nOptions = 0x0A;
    UINT m_nDefaultTextFormat = 36;
    COLORREF m_clrBack = COLORREF(-1);
    COLORREF m_clrText = COLORREF(-1);
    COLORREF m_clrTextDisabled = COLORREF(-1);
    std::vector<_STATUSBAR_PANE_CTRL_*> m_arrPaneCtrls;
};
