// The saved docking layout of a frame: the site (placement, the framework's bar infos, the
// outer dock bars' items, the records of resizable bars and containers, the auto-hidden
// bars) and its records. Loading reads the whole site before anything is applied.
#pragma once

#include "CExtControlBar.h"
#include "CExtDockBar.h"

#include <memory>
#include <vector>

// Where a bar of an outer dock bar or a floating frame stands.
struct CExtControlBar::OuterItemData_t
{
    DWORD m_nBarID = AFX_IDW_DOCKBAR_FLOAT;   // the bar's own dialog control id
    CPoint m_ptFloatPos{0, 0};
    CSize m_sizeDockedH{200, 200};
    CSize m_sizeDockedV{200, 200};
    CSize m_sizeFloated{200, 200};
    CExtBarRowOrderRecord m_rowOrder;
    DWORD m_dwRowOrderFlags = 1;
    bool m_bHasRowOrder = false;
    BYTE m_nFlags = 0;   // bit 0 floating, bit 1 visible
};

class CExtControlBar::InternalDockStateBar
{
public:
    enum : DWORD {
        kKindMask = 0x00F,
        kKindBar = 1,
        kKindRowContainer = 2,
        kKindTabContainer = 3,
        kVisible = 0x010,
        kFloatingContainer = 0x020,
        kNewRow = 0x040,
        kChild = 0x080,
        kTab = 0x100,
        kSelectedTab = 0x200,
        kAutoHide = 0x400,
    };
    // Nested records deeper than this refuse the stream.
    static const int kMaxDepth = 8;

    InternalDockStateBar() { Clear(); }
    void Clear();
    void Serialize(CArchive& ar, int nDepth);
    void InitFromBar(CExtControlBar* pBar, InternalDockStateBar* pParent);
    void StateSet(CFrameWnd* pFrame, InternalDockStateBar* pParent);
    void PreApply(CFrameWnd* pFrame);
    void PostApply(CFrameWnd* pFrame);
    DWORD GetKind() const { return m_dwRecordFlags & kKindMask; }
    // The bar's sizes, positions and remembered values (both apply passes and the end of
    // the record's own restore).
    void ApplyValues();

    DWORD m_nBarID;
    DWORD m_nDockBarID;
    DWORD m_nCircleNo;
    DWORD m_nMRUWidth;
    DWORD m_dwBarStyle;
    DWORD m_dwRecordFlags;
    DWORD m_dwMRUFloatStyle;
    DWORD m_dwFloatingFrameStyle;
    DWORD m_nSavedExtent;
    CPoint m_ptFloatPos;
    CPoint m_ptMRUFloatPos;
    CRect m_rcMRUDockPos;
    CRect m_rcFloatingFrame;
    CRect m_rcBar;
    CSize m_sizeDockedH;
    CSize m_sizeDockedV;
    CSize m_sizeFloated;
    DWORD m_nUserValue1;
    DWORD m_nUserValue2;
    std::vector<std::unique_ptr<InternalDockStateBar>> m_arrChildren;
    int m_nSelectedChild;
    CExtControlBar* m_pBar;
};

class CExtControlBar::InternalDockStateSite
{
public:
    InternalDockStateSite(CFrameWnd* pFrame, bool bSerializeFixedBars, bool bSerializeResizableBars);
    virtual ~InternalDockStateSite();
    InternalDockStateSite(const InternalDockStateSite&) = delete;
    InternalDockStateSite& operator=(const InternalDockStateSite&) = delete;

    virtual void Serialize(CArchive& ar);
    void Clear();
    void StateGet();
    // Applies the site to the frame; false when it could not finish (the layout from
    // before is put back then).
    bool StateSet(bool bApplyPlacement);

    bool IncludesFixed() const { return (m_nScope & 0x01) != 0; }
    bool IncludesResizable() const { return (m_nScope & 0x02) != 0; }
    // Whether a bar takes part by the site's scope.
    bool IsInScope(CControlBar* pBar) const;

    std::vector<OuterItemData_t> m_arrOuterItems;
    CFrameWnd* m_pFrame;
    WINDOWPLACEMENT m_wp;
    CDockState* m_pDockState;
    BYTE m_nScope;
    std::vector<std::unique_ptr<InternalDockStateBar>> m_arrBarStates;
    std::vector<DWORD> m_arrAutoHiddenIDs;

protected:
    void ApplyOnce(bool bApplyPlacement);
    void ApplyDockState();
    void ParkBars();
};
