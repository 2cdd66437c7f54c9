// Dock markers: the descriptions of the small images shown while a control bar is
// dragged (edge markers, the compass, the tab marker), built by the paint manager before
// the marker windows exist. A marker owns its images, its region and its children until
// the marker windows take them over.
#pragma once

#include <framework/framework.h>
#include <framework/gdi.h>
#include <framework/wnd.h>

#include <vector>

#include "ExtBitmap.h"

class CExtPaintManager;
class DockMarkerBase;

// Marker kinds.
enum
{
    __EDMK_EMPTY = -1,
    __EDMK_TOP = 0,
    __EDMK_BOTTOM = 1,
    __EDMK_LEFT = 2,
    __EDMK_RIGHT = 3,
    __EDMK_COMPASS = 4,
    __EDMK_EDGES = 5,            // the four edge markers
    __EDMK_COMPASS_GROUP = 6,    // compass with the four markers around it
    __EDMK_COMPASS_TAB_GROUP = 7, // the same plus the tab marker
    __EDMK_TAB = 8,
};

// Marker styles as callers ask for them.
enum
{
    __EDMS_CLASSIC = 1,
    __EDMS_2008XP = 2,
    __EDMS_2008VISTA = 3,
    __EDMS_AUTO = 4,
    __EDMS_2010 = 5,
};

// What a marker window receives when it is made from a marker (the window class belongs
// to the docking code; it registers its factory below).
struct DOCKMARKERWINDOWDATA
{
    CObject* m_pBar;             // the bar being dragged or the window made before
    CWnd* m_pParent;
    int m_nKind;
    CExtBitmap* m_pNormal;
    CExtBitmap* m_pHover;
    HRGN m_hRegion;
    RECT m_rcScreen;
    CExtBitmap* m_pGroupFrame;
    int m_nLayoutA, m_nLayoutB;
    bool m_bOuterEdge;
};
// Makes a marker window; returns null when it could not.
typedef CWnd* (*PFN_EXT_CREATE_DOCK_MARKER_WND)(const DOCKMARKERWINDOWDATA& data);
extern PFN_EXT_CREATE_DOCK_MARKER_WND g_pfnExtCreateDockMarkerWnd;

// The facts the style correction depends on.
struct DOCKMARKERSTYLEFACTS
{
    int m_nBitsPerPixel;
    bool m_bWin2000OrLater;
    bool m_bVistaOrLater;
    bool m_bComposition;
    bool m_bOffice2007Or2010Family; // Office 2007 family or Studio 2010 paint manager
};

class DockMarkerBase : public CObject
{
public:
    DockMarkerBase(CExtPaintManager* pPM, int nStyle, int nKind = __EDMK_EMPTY,
                   const RECT* prcArea = nullptr);

    virtual void DestroyChildren();
    virtual void DetachResources();
    ~DockMarkerBase() override;
    virtual bool IsEmpty() const;
    virtual void Reset();
    virtual bool LoadImages(const RECT& rcArea, int nKind, COLORREF clrKey, UINT nNormalId,
                            UINT nHoverId, LPCSTR strNormalType = RT_BITMAP,
                            LPCSTR strHoverType = RT_BITMAP, HINSTANCE hNormalModule = nullptr,
                            HINSTANCE hHoverModule = nullptr);
    virtual bool SetImages(const RECT& rcArea, int nKind, COLORREF clrKey,
                           const CExtBitmap& bmpNormal, const CExtBitmap& bmpHover);
    virtual bool Create(bool bInner, int nKind, const RECT& rcArea);
    virtual bool CreateWindows(CWnd* pParent, std::vector<CWnd*>& arrWindows, CObject* pBar);
    virtual void Position(int nKind, const RECT& rcArea, DockMarkerBase* pCompass);

    // The style after the correction by colour depth, system and theme.
    static int CorrectStyle(int nStyle, const DOCKMARKERSTYLEFACTS& facts);
    // The facts of this screen and system for a paint manager.
    static DOCKMARKERSTYLEFACTS QueryStyleFacts(CExtPaintManager* pPM);
    // The base body of CExtPaintManager::CreateDockMarker: the class for a style (styles
    // 2, 3 and 5 by themselves, any other by the paint manager's dock-marker look).
    static DockMarkerBase* CreateForStyle(CExtPaintManager* pPM, int nStyle);
    // A new marker through the paint manager's CreateDockMarker, or through the body
    // above when the paint manager offers none.
    static DockMarkerBase* CreateThrough(CExtPaintManager* pPM, int nStyle);

    int GetKind() const { return m_nKind; }
    int GetStyle() const { return m_nStyle; }
    SIZE GetImageSize() const { return SIZE{m_nWidth, m_nHeight}; }
    const RECT& GetRect() const { return m_rcScreen; }
    bool IsOuterEdge() const { return (m_nFlags & 1) != 0; }
    void SetOuterEdge(bool bOuter) { m_nFlags = bOuter ? (m_nFlags | 1) : (m_nFlags & ~1); }
    int GetChildCount() const { return static_cast<int>(m_arrChildren.size()); }
    DockMarkerBase* GetChild(int i) const { return m_arrChildren[i]; }
    HRGN GetRegion() const { return m_hRegion; }

    CExtBitmap m_bmpNormal;
    CExtBitmap m_bmpHover;
    CExtBitmap m_bmpGroupFrame;
    int m_nLayoutA, m_nLayoutB;

protected:
    struct Ctor {};
    DockMarkerBase(CExtPaintManager* pPM, int nStyle, Ctor);
    // Image ids of a kind for this class (the outer-edge set when outer), its key colour.
    virtual void GetImageIds(int nKind, bool bOuter, UINT& nNormalId, UINT& nHoverId) const;
    virtual COLORREF GetKeyColor() const;
    // Where a marker around a compass moves from the compass square.
    virtual SIZE GetCompassOffset(int nKind) const;
    // The group frame of an outer edge marker (later looks).
    void PositionGroupFrame(int nKind, bool bRecentre, UINT nFrameId);
    void PositionBase(int nKind, const RECT& rcArea);
    bool CreateGroup(bool bInner, int nKind, const RECT& rcArea);

    int m_nKind;
    HRGN m_hRegion;
    int m_nWidth, m_nHeight;
    std::vector<DockMarkerBase*> m_arrChildren;
    RECT m_rcScreen;
    BYTE m_nFlags;
    CExtPaintManager* m_pPM;
    int m_nStyle;
};

class DockMarkerBeta2 : public DockMarkerBase
{
public:
    DockMarkerBeta2(CExtPaintManager* pPM, int nStyle, int nKind = __EDMK_EMPTY,
                    const RECT* prcArea = nullptr);
    void Position(int nKind, const RECT& rcArea, DockMarkerBase* pCompass) override;

protected:
    void GetImageIds(int nKind, bool bOuter, UINT& nNormalId, UINT& nHoverId) const override;
    SIZE GetCompassOffset(int nKind) const override;
};

class DockMarker2008XP : public DockMarkerBase
{
public:
    DockMarker2008XP(CExtPaintManager* pPM, int nStyle, int nKind = __EDMK_EMPTY,
                     const RECT* prcArea = nullptr);
    void Position(int nKind, const RECT& rcArea, DockMarkerBase* pCompass) override;

protected:
    void GetImageIds(int nKind, bool bOuter, UINT& nNormalId, UINT& nHoverId) const override;
    COLORREF GetKeyColor() const override;
    SIZE GetCompassOffset(int nKind) const override;
};

class DockMarker2008Vista : public DockMarker2008XP
{
public:
    DockMarker2008Vista(CExtPaintManager* pPM, int nStyle, int nKind = __EDMK_EMPTY,
                        const RECT* prcArea = nullptr);

protected:
    void GetImageIds(int nKind, bool bOuter, UINT& nNormalId, UINT& nHoverId) const override;
    SIZE GetCompassOffset(int nKind) const override;
};

class DockMarker2010 : public DockMarker2008XP
{
public:
    DockMarker2010(CExtPaintManager* pPM, int nStyle, int nKind = __EDMK_EMPTY,
                   const RECT* prcArea = nullptr);

protected:
    void GetImageIds(int nKind, bool bOuter, UINT& nNormalId, UINT& nHoverId) const override;
    SIZE GetCompassOffset(int nKind) const override;
};

// The body of CExtPaintManager::CreateDockMarkerWindows: destroys the windows in the list,
// builds a marker of the kind and makes its windows.
bool ExtCreateDockMarkerWindows(CExtPaintManager* pPM, CWnd* pParent, int nKind,
                                const RECT& rcArea, std::vector<CWnd*>& arrWindows, int nStyle,
                                CObject* pBar);

// Colour adjustment of a marker's images by theme family (AdjustDockMarkerBitmaps).
void ExtAdjustDockMarkerBitmaps(CExtPaintManager* pPM, int nKind, CExtBitmap& bmpNormal,
                                COLORREF clrNormalKey, CExtBitmap& bmpHover,
                                COLORREF clrHoverKey, int nBitsPerPixel);

// The docking highlight. The fill and border chosen for a paint manager (fill -1, border
// -1 ask for the defaults).
void ExtDockHighlightColors(CExtPaintManager* pPM, COLORREF& clrFill, COLORREF& clrBorder,
                            int nBorderWidth, int nBitsPerPixel);
// Walks the painted pixels bottom row first: f(x, y, bBorder). y counts from the top.
// Returns nothing; used by both highlight forms.
template <typename F>
void ExtWalkDockHighlight(int nWidth, int nHeight, bool bUseAreas, bool bReverse,
                          const RECT* pArea1, const RECT* pArea2, int nBorderWidth, F f);
// Pixels of a 32-bit bottom-up layered-window bitmap: painted pixels premultiplied at
// half opacity, all others zero.
void ExtBuildDockHighlightBits(DWORD* pBits, int nWidth, int nHeight, bool bUseAreas,
                               bool bReverse, const RECT* pArea1, const RECT* pArea2,
                               COLORREF clrFill, COLORREF clrBorder, int nBorderWidth);
bool ExtPaintDockHighlightWindow(CExtPaintManager* pPM, HWND hWnd, int nWidth, int nHeight,
                                 bool bUseAreas, bool bReverse, const RECT* pArea1,
                                 const RECT* pArea2, COLORREF clrFill, COLORREF clrBorder,
                                 int nBorderWidth);
// The same geometry written into a caller's pixel array (top-down rows of 0x00RRGGBB):
// painted pixels averaged with the chosen colour and lightened; on palette screens a
// checkerboard of the paint manager's colour 16.
void ExtPaintDockHighlightPixels(CExtPaintManager* pPM, DWORD* pPixels, int nWidth,
                                 int nHeight, bool bUseAreas, bool bReverse,
                                 const RECT* pArea1, const RECT* pArea2, COLORREF clrFill,
                                 COLORREF clrBorder, int nBorderWidth, int nBitsPerPixel);

// Hover decorations of the Beta2 markers; bMarkerMode1 is the bar's docking-marker mode
// test, nHoverSub the sub-marker the compass window reports as hovered.
void ExtPaintDockMarkerHover(CExtPaintManager* pPM, CDC& dc, const RECT& rc, int nKind,
                             bool bHover, bool bOuterEdge, int nHoverSub);

template <typename F>
void ExtWalkDockHighlight(int nWidth, int nHeight, bool bUseAreas, bool bReverse,
                          const RECT* pArea1, const RECT* pArea2, int nBorderWidth, F f)
{
    RECT rcMain = {0, 0, nWidth, nHeight};
    if (bUseAreas && pArea1 != nullptr)
        rcMain = *pArea1;
    const RECT rcEmpty = {0, 0, 0, 0};
    const RECT& r2 = (bUseAreas && pArea2 != nullptr) ? *pArea2 : rcEmpty;
    const int d = nBorderWidth;
    for (int y = nHeight - 1; y >= 0; --y)
    {
        for (int x = 0; x < nWidth; ++x)
        {
            const POINT pt = {x, y};
            const bool bIn1 = !bUseAreas || ::PtInRect(&rcMain, pt);
            const bool bIn2 = bUseAreas && ::PtInRect(&r2, pt);
            if (!bIn1 && !bIn2)
                continue;
            bool bBorder = false;
            if (d >= 1)
            {
                if (bIn2 && (x < r2.left + d || x >= r2.right - d ||
                             (!bReverse && y >= r2.bottom - d) || (bReverse && y <= r2.top + d)))
                    bBorder = true;
                if (bIn1 && (x < rcMain.left + d || x >= rcMain.right - d ||
                             (!bReverse && y < rcMain.top + d) || (bReverse && y > rcMain.bottom - d)))
                    bBorder = true;
                if (bIn1 && ((!bReverse && y >= rcMain.bottom - d) || (bReverse && y <= rcMain.top + d)) &&
                    (!bUseAreas || x < r2.left + d || x >= r2.right - d))
                    bBorder = true;
            }
            f(x, y, bBorder);
        }
    }
}
