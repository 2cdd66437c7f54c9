/*
 * Builds the pictures that mark docking targets and paints the translucent highlight of a docking
 * area. A marker is either one picture with its region and screen rectangle, or a group that owns
 * child markers. Create clears the marker, takes resource ids from its class, loads and places the
 * pictures and has the paint manager recolour them; CreateWindows then passes them to the window
 * factory and leaves the marker without them. The style is corrected against screen and system
 * before it selects a marker class. The highlight functions work apart from the markers and share
 * one walk over the area.
 */
#include "ExtDockMarker.h"

#include "ExtColor.h"
#include "ExtPaintFunctions.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintShared.h"

#include <ExtPaintManager.h>

#include <algorithm>

// While this is null, CreateWindows can make no window and reports failure for a marker with a
// picture of its own.
PFN_EXT_CREATE_DOCK_MARKER_WND g_pfnExtCreateDockMarkerWnd = nullptr;

namespace {

// Key colours mark the pixels that don't belong to a marker's shape; they go into region building
// and recolouring.
const COLORREF kGreenKey = RGB(0, 255, 0);
const COLORREF kMagentaKey = RGB(255, 0, 255);

// The colour depth the paint code works with (a test may override it).
int ScreenBitsPerPixel()
{
    return GetScreenColorDepth();
}

void OffsetRectBy(RECT& rc, SIZE sz)
{
    ::OffsetRect(&rc, sz.cx, sz.cy);
}

} // namespace

// ---- construction -------------------------------------------------------------------

DockMarkerBase::DockMarkerBase(CExtPaintManager* pPM, int nStyle, Ctor)
    : m_nLayoutA(0), m_nLayoutB(0), m_nKind(__EDMK_EMPTY), m_hRegion(nullptr), m_nWidth(0),
      m_nHeight(0), m_rcScreen{0, 0, 0, 0}, m_nFlags(0), m_pPM(pPM), m_nStyle(nStyle)
{
    // The style is settled once, here. Children are created with m_nStyle, so CreateForStyle
    // receives a resolved style from a group.
    m_nStyle = CorrectStyle(nStyle, QueryStyleFacts(pPM));
}

DockMarkerBase::DockMarkerBase(CExtPaintManager* pPM, int nStyle, int nKind,
                               const RECT* prcArea)
    : DockMarkerBase(pPM, nStyle, Ctor{})
{
    if (nKind != __EDMK_EMPTY)
    {
        const RECT rc = prcArea != nullptr ? *prcArea : RECT{0, 0, 0, 0};
        // During this constructor virtual calls reach the base versions, so the pictures come from
        // the base class's table. Derived classes therefore construct through the Ctor overload
        // and call Create in their own bodies.
        Create(false, nKind, rc);
    }
}

DockMarkerBeta2::DockMarkerBeta2(CExtPaintManager* pPM, int nStyle, int nKind,
                                 const RECT* prcArea)
    : DockMarkerBase(pPM, nStyle, Ctor{})
{
    if (nKind != __EDMK_EMPTY)
        Create(false, nKind, prcArea != nullptr ? *prcArea : RECT{0, 0, 0, 0});
}

DockMarker2008XP::DockMarker2008XP(CExtPaintManager* pPM, int nStyle, int nKind,
                                   const RECT* prcArea)
    : DockMarkerBase(pPM, nStyle, Ctor{})
{
    if (nKind != __EDMK_EMPTY)
        Create(false, nKind, prcArea != nullptr ? *prcArea : RECT{0, 0, 0, 0});
}

DockMarker2008Vista::DockMarker2008Vista(CExtPaintManager* pPM, int nStyle, int nKind,
                                         const RECT* prcArea)
    : DockMarker2008XP(pPM, nStyle)
{
    // DockMarker2008XP is constructed without a kind, and Create runs here, where virtual calls
    // already reach this class's image ids.
    if (nKind != __EDMK_EMPTY)
        Create(false, nKind, prcArea != nullptr ? *prcArea : RECT{0, 0, 0, 0});
}

DockMarker2010::DockMarker2010(CExtPaintManager* pPM, int nStyle, int nKind,
                               const RECT* prcArea)
    : DockMarker2008XP(pPM, nStyle)
{
    if (nKind != __EDMK_EMPTY)
        Create(false, nKind, prcArea != nullptr ? *prcArea : RECT{0, 0, 0, 0});
}

DockMarkerBase::~DockMarkerBase()
{
    Reset();
}

// The steps build on each other: automatic is resolved first, the XP look then falls back to
// classic if the system or colour depth doesn't suffice, and the Office or Studio 2010 family
// overrides the result last. On a composited Vista desktop with 32 bits, automatic gives
// __EDMS_2008VISTA, or __EDMS_2010 under such a paint manager.
int DockMarkerBase::CorrectStyle(int nStyle, const DOCKMARKERSTYLEFACTS& facts)
{
    if (nStyle == __EDMS_AUTO)
        nStyle = (facts.m_bVistaOrLater && facts.m_bComposition) ? __EDMS_2008VISTA
                                                                   : __EDMS_2008XP;
    if (nStyle == __EDMS_2008XP && !(facts.m_bWin2000OrLater && facts.m_nBitsPerPixel > 23))
        nStyle = __EDMS_CLASSIC;
    if (facts.m_nBitsPerPixel >= 24 && facts.m_bOffice2007Or2010Family)
        nStyle = __EDMS_2010;
    return nStyle;
}

// Gathers what CorrectStyle depends on, so that the decision itself works on plain values and
// makes no system calls.
DOCKMARKERSTYLEFACTS DockMarkerBase::QueryStyleFacts(CExtPaintManager* pPM)
{
    DOCKMARKERSTYLEFACTS facts;
    facts.m_nBitsPerPixel = ScreenBitsPerPixel();
    facts.m_bWin2000OrLater = g_PaintManagerHolder.IsWin2000OrLater();
    facts.m_bVistaOrLater = g_PaintManagerHolder.IsWinVistaOrLater();
    facts.m_bComposition = g_PaintManagerHolder.m_DWM.IsCompositionEnabled();
    facts.m_bOffice2007Or2010Family =
        ExtIsKindOfClassName(pPM, "CExtPaintManagerOffice2007_Impl") ||
        ExtIsKindOfClassName(pPM, "CExtPaintManagerStudio2010");
    return facts;
}

// The three later styles map straight to a class. Other styles go by the paint manager's look: 1
// gives the base class, 2 and 3 give DockMarkerBeta2, and anything else throws. Without a paint
// manager look 3 is assumed. The caller owns the result.
DockMarkerBase* DockMarkerBase::CreateForStyle(CExtPaintManager* pPM, int nStyle)
{
    switch (nStyle)
    {
    case __EDMS_2008XP:
        return new DockMarker2008XP(pPM, nStyle);
    case __EDMS_2008VISTA:
        return new DockMarker2008Vista(pPM, nStyle);
    case __EDMS_2010:
        return new DockMarker2010(pPM, nStyle);
    default:
        break;
    }
    const int nLook = pPM != nullptr ? pPM->m_nDockingMarkerStyle : 3;
    if (nLook == 1)
        return new DockMarkerBase(pPM, nStyle);
    if (nLook == 2 || nLook == 3)
        return new DockMarkerBeta2(pPM, nStyle);
    AfxThrowNotSupportedException();
}

// Lets the paint manager supply its own marker first. An object that isn't a DockMarkerBase is
// deleted and the built-in choice is used, as it is for a null result. The caller owns what comes
// back.
DockMarkerBase* DockMarkerBase::CreateThrough(CExtPaintManager* pPM, int nStyle)
{
    if (pPM != nullptr)
    {
        CObject* pObject = pPM->CreateDockMarker(nStyle);
        if (DockMarkerBase* pMarker = dynamic_cast<DockMarkerBase*>(pObject))
            return pMarker;
        delete pObject;
    }
    return CreateForStyle(pPM, nStyle);
}

// ---- resources ----------------------------------------------------------------------

void DockMarkerBase::DestroyChildren()
{
    // The group owns its children, and deleting one runs its Reset, so nested markers go with it.
    for (DockMarkerBase* p : m_arrChildren)
        delete p;
    m_arrChildren.clear();
}

// Drops the region handle without deleting it, unlike Reset, because the region has been passed
// on. It must run before Reset in that case, or Reset would delete a region that a window uses.
void DockMarkerBase::DetachResources()
{
    m_bmpNormal.Empty();
    m_bmpHover.Empty();
    m_hRegion = nullptr;
}

bool DockMarkerBase::IsEmpty() const
{
    return m_nKind == __EDMK_EMPTY;
}

// Returns the marker to the empty kind and frees region and children. It is safe to repeat, as the
// handle is nulled and the child list cleared.
void DockMarkerBase::Reset()
{
    m_bmpNormal.Empty();
    m_bmpHover.Empty();
    if (m_hRegion != nullptr)
        ::DeleteObject(m_hRegion);
    m_hRegion = nullptr;
    m_nKind = __EDMK_EMPTY;
    m_nWidth = m_nHeight = 0;
    ::SetRectEmpty(&m_rcScreen);
    DestroyChildren();
}

bool DockMarkerBase::LoadImages(const RECT& rcArea, int nKind, COLORREF clrKey, UINT nNormalId,
                                UINT nHoverId, LPCSTR strNormalType, LPCSTR strHoverType,
                                HINSTANCE hNormalModule, HINSTANCE hHoverModule)
{
    CExtBitmap bmpNormal, bmpHover;
    if (!bmpNormal.LoadFromResource(MAKEINTRESOURCEA(nNormalId), strNormalType, hNormalModule))
        return false;
    // Hover id 0 means that there is no separate hover picture, so the normal one is loaded a
    // second time. Recolouring can then still make the two differ.
    if (nHoverId == 0)
    {
        nHoverId = nNormalId;
        strHoverType = strNormalType;
        hHoverModule = hNormalModule;
    }
    if (!bmpHover.LoadFromResource(MAKEINTRESOURCEA(nHoverId), strHoverType, hHoverModule))
        return false;
    return SetImages(rcArea, nKind, clrKey, bmpNormal, bmpHover);
}

// Takes over two pictures of equal size. The checks and the region come first and the members
// change afterwards, so a false return leaves the marker as it was.
bool DockMarkerBase::SetImages(const RECT& rcArea, int nKind, COLORREF clrKey,
                               const CExtBitmap& bmpNormal, const CExtBitmap& bmpHover)
{
    const SIZE szNormal = bmpNormal.GetSize();
    const SIZE szHover = bmpHover.GetSize();
    if (bmpNormal.IsEmpty() || szNormal.cx != szHover.cx || szNormal.cy != szHover.cy)
        return false;
    HRGN hRegion = bmpNormal.CreateRegionFromColorRange(false, clrKey);
    if (hRegion == nullptr)
        return false;
    m_nWidth = szNormal.cx;
    m_nHeight = szNormal.cy;
    m_bmpNormal.AssignFromBitmap(bmpNormal);
    m_bmpHover.AssignFromBitmap(bmpHover);
    if (m_hRegion != nullptr)
        ::DeleteObject(m_hRegion);
    m_hRegion = hRegion;
    m_nKind = nKind;
    // Needs the size set above. For an outer edge it may also load a frame and replace the region
    // just stored, so it can't move ahead of those assignments.
    Position(nKind, rcArea, nullptr);
    // The holder's current paint manager recolours the pictures, and the marker's own one is the
    // fallback. At least one of them must exist, since the call goes through the pointer.
    CExtPaintManager* pCurrent = g_PaintManagerHolder.m_pPaintManager;
    if (pCurrent == nullptr)
        pCurrent = m_pPM;
    pCurrent->AdjustDockMarkerBitmaps(nKind, m_bmpNormal, clrKey, m_bmpHover, clrKey);
    return true;
}

// ---- image ids per class ------------------------------------------------------------

void DockMarkerBase::GetImageIds(int nKind, bool, UINT& nNormalId, UINT& nHoverId) const
{
    // Indexed by kind. An entry of 0 means no picture, which makes Create return false before it
    // loads anything.
    static const UINT ids[9] = {30347, 30343, 30344, 30345, 30348, 0, 0, 0, 30346};
    nNormalId = (nKind >= 0 && nKind <= 8) ? ids[nKind] : 0;
    nHoverId = 0;
}

COLORREF DockMarkerBase::GetKeyColor() const
{
    return kGreenKey;
}

void DockMarkerBeta2::GetImageIds(int nKind, bool, UINT& nNormalId, UINT& nHoverId) const
{
    // Same layout as the base class's table; hover id 0 again reuses the normal picture.
    static const UINT ids[9] = {30392, 30393, 30390, 30391, 30394, 0, 0, 0, 30395};
    nNormalId = (nKind >= 0 && nKind <= 8) ? ids[nKind] : 0;
    nHoverId = 0;
}

namespace {

// Normal/hover pairs: top, bottom, left, right (outer set, then the other), compass, tab.
struct LaterIds
{
    // The first index is the edge kind, the second picks normal or hover. The outer set serves
    // markers at the rim of the area, the inner set those around a compass.
    UINT outer[4][2];
    UINT inner[4][2];
    UINT compass[2];
    UINT tab[2];
};

const LaterIds kIds2008XP = {
    {{30637, 30633}, {30634, 30630}, {30635, 30631}, {30636, 30632}},
    {{30645, 30641}, {30642, 30638}, {30643, 30639}, {30644, 30640}},
    {30648, 30649}, {30646, 30647}};
const LaterIds kIds2008Vista = {
    {{30657, 30653}, {30654, 30650}, {30655, 30651}, {30656, 30652}},
    {{30665, 30661}, {30662, 30658}, {30663, 30659}, {30664, 30660}},
    {30668, 30669}, {30666, 30667}};
const LaterIds kIds2010 = {
    {{30797, 30793}, {30794, 30790}, {30795, 30791}, {30796, 30792}},
    {{30805, 30801}, {30802, 30798}, {30803, 30799}, {30804, 30800}},
    {30808, 30809}, {30806, 30807}};

// The outer flag matters for the four edges alone; compass and tab have one pair. Other kinds
// leave both ids at 0, which Create treats as failure.
void PickLaterIds(const LaterIds& ids, int nKind, bool bOuter, UINT& nNormalId, UINT& nHoverId)
{
    nNormalId = nHoverId = 0;
    if (nKind >= 0 && nKind <= 3)
    {
        const UINT* pair = bOuter ? ids.outer[nKind] : ids.inner[nKind];
        nNormalId = pair[0];
        nHoverId = pair[1];
    }
    else if (nKind == __EDMK_COMPASS)
    {
        nNormalId = ids.compass[0];
        nHoverId = ids.compass[1];
    }
    else if (nKind == __EDMK_TAB)
    {
        nNormalId = ids.tab[0];
        nHoverId = ids.tab[1];
    }
}

} // namespace

void DockMarker2008XP::GetImageIds(int nKind, bool bOuter, UINT& nNormalId, UINT& nHoverId) const
{
    PickLaterIds(kIds2008XP, nKind, bOuter, nNormalId, nHoverId);
}

void DockMarker2008Vista::GetImageIds(int nKind, bool bOuter, UINT& nNormalId,
                                      UINT& nHoverId) const
{
    PickLaterIds(kIds2008Vista, nKind, bOuter, nNormalId, nHoverId);
}

void DockMarker2010::GetImageIds(int nKind, bool bOuter, UINT& nNormalId, UINT& nHoverId) const
{
    PickLaterIds(kIds2010, nKind, bOuter, nNormalId, nHoverId);
}

COLORREF DockMarker2008XP::GetKeyColor() const
{
    return kMagentaKey;
}

// ---- creation -----------------------------------------------------------------------

bool DockMarkerBase::Create(bool bInner, int nKind, const RECT& rcArea)
{
    // Clearing first means that a failed load leaves an empty marker and not the previous one.
    Reset();
    switch (nKind)
    {
    case __EDMK_TOP:
    case __EDMK_BOTTOM:
    case __EDMK_LEFT:
    case __EDMK_RIGHT:
    case __EDMK_COMPASS:
    case __EDMK_TAB:
    {
        UINT nNormalId = 0, nHoverId = 0;
        // The outer flag is read at this point, so SetOuterEdge has to be called before Create to
        // have an effect on the pictures.
        GetImageIds(nKind, IsOuterEdge(), nNormalId, nHoverId);
        if (nNormalId == 0)
            return false;
        return LoadImages(rcArea, nKind, GetKeyColor(), nNormalId, nHoverId);
    }
    case __EDMK_EDGES:
    case __EDMK_COMPASS_GROUP:
    case __EDMK_COMPASS_TAB_GROUP:
        return CreateGroup(bInner, nKind, rcArea);
    case __EDMK_EMPTY:
        // Creating the empty kind just clears the marker and counts as success.
        return true;
    default:
        return false;
    }
}

// Larger groups are built from smaller ones on the same marker: the compass group first creates
// the four edges as its children, and the tab group first creates the compass group. The final
// child order is compass, tab, then edges. New markers stay in arrMade until they become children,
// so that the handlers below can find the ones that still need deleting.
bool DockMarkerBase::CreateGroup(bool bInner, int nKind, const RECT& rcArea)
{
    std::vector<DockMarkerBase*> arrMade;
    try
    {
        if (nKind == __EDMK_EDGES)
        {
            for (int i = 0; i < 4; ++i)
            {
                DockMarkerBase* p = CreateThrough(m_pPM, m_nStyle);
                arrMade.push_back(p);
                // Must come before Create, which reads the flag both to choose the pictures and to
                // decide about the frame.
                p->SetOuterEdge(!bInner);
            }
            for (int i = 0; i < 4; ++i)
            {
                // Here i is also the kind: 0 to 3 are the four edges in the order of the picture
                // tables. If one fails, the four are deleted and none becomes a child.
                if (!arrMade[i]->Create(bInner, i, rcArea))
                {
                    for (DockMarkerBase* p : arrMade)
                        delete p;
                    return false;
                }
            }
            m_nKind = __EDMK_EDGES;
            m_arrChildren.insert(m_arrChildren.end(), arrMade.begin(), arrMade.end());
            return true;
        }
        if (nKind == __EDMK_COMPASS_GROUP)
        {
            // This call resets the marker, so it has to come before the compass is made and
            // inserted.
            if (!Create(true, __EDMK_EDGES, rcArea))
                return false;
            DockMarkerBase* pCompass = CreateThrough(m_pPM, m_nStyle);
            arrMade.push_back(pCompass);
            if (!pCompass->Create(true, __EDMK_COMPASS, rcArea))
            {
                delete pCompass;
                Reset();
                return false;
            }
            const SIZE sz = pCompass->GetImageSize();
            RECT rcSquare;
            // The square is the compass plus 12 pixels, centred in the area. In an area of 800 by
            // 600 with an 88 by 88 compass, left is (800 - 88 - 12) / 2 = 350 and right 450, top
            // is 250 and bottom 350.
            rcSquare.left = rcArea.left + (rcArea.right - rcArea.left - sz.cx - 12) / 2;
            rcSquare.top = rcArea.top + (rcArea.bottom - rcArea.top - sz.cy - 12) / 2;
            rcSquare.right = rcSquare.left + sz.cx + 12;
            rcSquare.bottom = rcSquare.top + sz.cy + 12;
            for (DockMarkerBase* p : m_arrChildren)
            {
                p->SetOuterEdge(false);
                // The edges were first placed against the whole area; now they are placed against
                // the square. Passing the compass switches on the class's offset.
                p->Position(p->GetKind(), rcSquare, pCompass);
            }
            m_nKind = __EDMK_COMPASS_GROUP;
            m_arrChildren.insert(m_arrChildren.begin(), pCompass);
            return true;
        }
        // The compass group plus the tab marker.
        if (!Create(true, __EDMK_COMPASS_GROUP, rcArea))
            return false;
        DockMarkerBase* pTab = CreateThrough(m_pPM, m_nStyle);
        arrMade.push_back(pTab);
        if (!pTab->Create(true, __EDMK_TAB, rcArea))
        {
            delete pTab;
            Reset();
            return false;
        }
        m_nKind = __EDMK_COMPASS_TAB_GROUP;
        // Position 1 keeps the compass at the front and puts the tab right after it.
        m_arrChildren.insert(m_arrChildren.begin() + 1, pTab);
        return true;
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (...)
    {
    }
    // Whatever was made in this call and not yet a child goes; a half group is dropped.
    for (DockMarkerBase* p : arrMade)
        if (std::find(m_arrChildren.begin(), m_arrChildren.end(), p) == m_arrChildren.end())
            delete p;
    // Reset has to follow the loop. It deletes the children and empties the list, so the search
    // above would no longer recognise them and they would be deleted twice.
    Reset();
    return false;
}

// ---- positions ----------------------------------------------------------------------

void DockMarkerBase::PositionBase(int nKind, const RECT& rcArea)
{
    RECT rc = rcArea;
    switch (nKind)
    {
    case __EDMK_TOP:
        rc.bottom = rc.top + m_nHeight;
        break;
    case __EDMK_BOTTOM:
        rc.top = rc.bottom - m_nHeight;
        break;
    case __EDMK_LEFT:
        rc.right = rc.left + m_nWidth;
        break;
    case __EDMK_RIGHT:
        rc.left = rc.right - m_nWidth;
        break;
    default:
        break;
    }
    if (nKind == __EDMK_TOP || nKind == __EDMK_BOTTOM || nKind == __EDMK_COMPASS ||
        nKind == __EDMK_TAB)
    {
        rc.left += (rc.right - rc.left - m_nWidth) / 2;
        rc.right = rc.left + m_nWidth;
    }
    if (nKind == __EDMK_LEFT || nKind == __EDMK_RIGHT || nKind == __EDMK_COMPASS ||
        nKind == __EDMK_TAB)
    {
        rc.top += (rc.bottom - rc.top - m_nHeight) / 2;
        rc.bottom = rc.top + m_nHeight;
    }
    m_rcScreen = rc;
}

SIZE DockMarkerBase::GetCompassOffset(int) const
{
    return SIZE{0, 0};
}

void DockMarkerBase::Position(int nKind, const RECT& rcArea, DockMarkerBase* pCompass)
{
    PositionBase(nKind, rcArea);
    // The compass pointer serves as a flag here; nothing is read from the compass itself.
    if (pCompass != nullptr)
        OffsetRectBy(m_rcScreen, GetCompassOffset(nKind));
}

// Gives an outer edge marker its frame picture, whose size and region replace those of the
// marker's own picture. The frame is anchored at the docking edge and pushed inwards by the paint
// manager's margins. Because a loaded frame ends the function at once, a second call doesn't apply
// the margins again.
void DockMarkerBase::PositionGroupFrame(int nKind, bool bRecentre, UINT nFrameId)
{
    if (!IsOuterEdge() || nKind < __EDMK_TOP || nKind > __EDMK_RIGHT || !m_bmpGroupFrame.IsEmpty())
        return;
    if (!m_bmpGroupFrame.LoadFromResource(MAKEINTRESOURCEA(nFrameId)))
        return;
    // The old size is kept because the recentring below needs the difference between picture and
    // frame.
    const SIZE szOld = {m_nWidth, m_nHeight};
    const SIZE sz = m_bmpGroupFrame.GetSize();
    m_nWidth = sz.cx;
    m_nHeight = sz.cy;
    RECT rc = m_rcScreen;
    switch (nKind)
    {
    case __EDMK_TOP:
        rc.right = rc.left + sz.cx;
        rc.bottom = rc.top + sz.cy;
        break;
    // A bottom marker grows upwards from its fixed lower side, as a right one grows leftwards; top
    // and left keep their upper left corner.
    case __EDMK_BOTTOM:
        rc.right = rc.left + sz.cx;
        rc.top = rc.bottom - sz.cy;
        break;
    case __EDMK_LEFT:
        rc.right = rc.left + sz.cx;
        rc.bottom = rc.top + sz.cy;
        break;
    default:
        rc.left = rc.right - sz.cx;
        rc.bottom = rc.top + sz.cy;
        break;
    }
    RECT rcMargins = {0, 0, 0, 0};
    if (m_pPM != nullptr)
        m_pPM->GetDockMarkerMargins(rcMargins);
    switch (nKind)
    {
    case __EDMK_TOP: ::OffsetRect(&rc, 0, rcMargins.top); break;
    case __EDMK_BOTTOM: ::OffsetRect(&rc, 0, -rcMargins.bottom); break;
    case __EDMK_LEFT: ::OffsetRect(&rc, rcMargins.left, 0); break;
    default: ::OffsetRect(&rc, -rcMargins.right, 0); break;
    }
    // The region made for the small picture no longer fits the enlarged rectangle, so it is
    // released and rebuilt from the frame.
    if (m_hRegion != nullptr)
        ::DeleteObject(m_hRegion);
    m_hRegion = m_bmpGroupFrame.CreateRegionFromColorRange(false, GetKeyColor());
    if (bRecentre)
    {
        const bool bHorizontalEdge = nKind == __EDMK_TOP || nKind == __EDMK_BOTTOM;
        // The rectangle grew to one side, so half the growth is taken back to keep the centre.
        // With a picture 29 wide and a frame 37 wide at the top, the shift is 4, m_nLayoutA
        // becomes 5 and m_nLayoutB 4. CreateWindows passes both values on to the window.
        const int nShift = bHorizontalEdge ? (sz.cx - szOld.cx) / 2 : (sz.cy - szOld.cy) / 2;
        if (bHorizontalEdge)
            ::OffsetRect(&rc, -nShift, 0);
        else
            ::OffsetRect(&rc, 0, -nShift);
        switch (nKind)
        {
        case __EDMK_TOP: m_nLayoutA = nShift + 1; m_nLayoutB = 4; break;
        case __EDMK_BOTTOM: m_nLayoutA = nShift + 1; m_nLayoutB = 3; break;
        case __EDMK_LEFT: m_nLayoutA = 4; m_nLayoutB = nShift + 1; break;
        default: m_nLayoutA = 3; m_nLayoutB = nShift + 1; break;
        }
    }
    m_rcScreen = rc;
}

void DockMarkerBeta2::Position(int nKind, const RECT& rcArea, DockMarkerBase* pCompass)
{
    PositionBase(nKind, rcArea);
    // Frame ids in kind order: top, bottom, left, right. These frames differ from the marker
    // pictures, so recentring is asked for.
    static const UINT frames[4] = {30398, 30399, 30396, 30397};
    if (nKind >= __EDMK_TOP && nKind <= __EDMK_RIGHT)
        PositionGroupFrame(nKind, true, frames[nKind]);
    if (pCompass != nullptr)
        OffsetRectBy(m_rcScreen, GetCompassOffset(nKind));
}

void DockMarker2008XP::Position(int nKind, const RECT& rcArea, DockMarkerBase* pCompass)
{
    PositionBase(nKind, rcArea);
    UINT nNormalId = 0, nHoverId = 0;
    // The flag is true because a frame is used for outer edges only. The frame has the same id as
    // the outer normal picture, so there is no growth to recentre.
    GetImageIds(nKind, true, nNormalId, nHoverId);
    if (nKind >= __EDMK_TOP && nKind <= __EDMK_RIGHT)
        PositionGroupFrame(nKind, false, nNormalId);
    if (pCompass != nullptr)
        OffsetRectBy(m_rcScreen, GetCompassOffset(nKind));
}

// Moves the markers from the square around the compass towards its middle: the top one goes 10
// down, the bottom one 8 up, with 1 pixel sideways to line them up.
SIZE DockMarkerBeta2::GetCompassOffset(int nKind) const
{
    switch (nKind)
    {
    case __EDMK_TOP: return SIZE{1, 10};
    case __EDMK_BOTTOM: return SIZE{1, -8};
    case __EDMK_LEFT: return SIZE{10, 1};
    case __EDMK_RIGHT: return SIZE{-8, 1};
    case __EDMK_TAB: return SIZE{1, 1};
    default: return SIZE{0, 0};
    }
}

namespace {
// A positive d moves an edge marker outwards, away from the compass, and a negative one moves it
// inwards.
SIZE EdgeOffset(int nKind, int d)
{
    switch (nKind)
    {
    case __EDMK_TOP: return SIZE{0, -d};
    case __EDMK_BOTTOM: return SIZE{0, d};
    case __EDMK_LEFT: return SIZE{-d, 0};
    case __EDMK_RIGHT: return SIZE{d, 0};
    default: return SIZE{0, 0};
    }
}
} // namespace

SIZE DockMarker2008XP::GetCompassOffset(int nKind) const
{
    // With a square that starts at y = 250, the top marker ends up at 250 - 18 = 232.
    return EdgeOffset(nKind, 18);
}

SIZE DockMarker2008Vista::GetCompassOffset(int nKind) const
{
    return EdgeOffset(nKind, 9);
}

SIZE DockMarker2010::GetCompassOffset(int nKind) const
{
    // The negative distance pulls the edges inwards: the top marker moves 10 pixels down.
    return EdgeOffset(nKind, -10);
}

// ---- windows ------------------------------------------------------------------------

bool DockMarkerBase::CreateWindows(CWnd* pParent, std::vector<CWnd*>& arrWindows, CObject* pBar)
{
    // One failure makes the result false, but the remaining windows are still created. arrWindows
    // can therefore hold windows even when false is returned.
    bool bResult = true;
    CWnd* pMade = nullptr;
    // Remembered now, because the pictures are emptied further down and the child loop still needs
    // the answer.
    const bool bOwnImage = !m_bmpNormal.IsEmpty();
    if (bOwnImage)
    {
        DOCKMARKERWINDOWDATA data;
        data.m_pBar = pBar;
        data.m_pParent = pParent;
        data.m_nKind = m_nKind;
        // These pointers lead to members that are emptied after the call, so the factory has to
        // take what it needs while it runs.
        data.m_pNormal = &m_bmpNormal;
        data.m_pHover = &m_bmpHover;
        data.m_hRegion = m_hRegion;
        data.m_rcScreen = m_rcScreen;
        data.m_pGroupFrame = &m_bmpGroupFrame;
        data.m_nLayoutA = m_nLayoutA;
        data.m_nLayoutB = m_nLayoutB;
        data.m_bOuterEdge = IsOuterEdge();
        pMade = g_pfnExtCreateDockMarkerWnd != nullptr ? g_pfnExtCreateDockMarkerWnd(data)
                                                       : nullptr;
        // The window owns the images and the region now (or they are gone with it).
        std::vector<DockMarkerBase*> arrChildren;
        // Reset deletes the children, so they are moved out of its reach and put back afterwards.
        arrChildren.swap(m_arrChildren);
        DetachResources();
        Reset();
        m_arrChildren.swap(arrChildren);
        if (pMade != nullptr)
            arrWindows.push_back(pMade);
        else
            bResult = false;
    }
    for (size_t i = 0; i < m_arrChildren.size(); ++i)
    {
        // Chooses the bar object for a child. A pure group passes on its own bar, and a marker
        // with a window passes that window. If that window could not be made, the first child gets
        // null and later ones get the window created last.
        CObject* pChildBar;
        if (!bOwnImage)
            pChildBar = pBar;
        else if (pMade != nullptr)
            pChildBar = pMade;
        else
            pChildBar = (i == 0 || arrWindows.empty()) ? nullptr : arrWindows.back();
        if (!m_arrChildren[i]->CreateWindows(pParent, arrWindows, pChildBar))
            bResult = false;
    }
    return bResult;
}

// Replaces the windows of an earlier call: live ones are destroyed and the list is emptied, even
// if nothing new can be created. The local marker is of the base class; for group kinds its
// children come from CreateThrough and so take the class that fits the style. It can go out of
// scope here because CreateWindows has passed on the pictures.
bool ExtCreateDockMarkerWindows(CExtPaintManager* pPM, CWnd* pParent, int nKind,
                                const RECT& rcArea, std::vector<CWnd*>& arrWindows, int nStyle,
                                CObject* pBar)
{
    for (CWnd* pWnd : arrWindows)
    {
        if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
            pWnd->DestroyWindow();
    }
    arrWindows.clear();
    DockMarkerBase marker(pPM, nStyle);
    if (!marker.Create(false, nKind, rcArea))
        return false;
    return marker.CreateWindows(pParent, arrWindows, pBar);
}

// ---- colours ------------------------------------------------------------------------

void ExtAdjustDockMarkerBitmaps(CExtPaintManager* pPM, int nKind, CExtBitmap& bmpNormal,
                                COLORREF clrNormalKey, CExtBitmap& bmpHover,
                                COLORREF clrHoverKey, int nBitsPerPixel)
{
    if (pPM == nullptr)
        return;
    // The general rule leaves the compass and markers without the 2008 look alone. Above 8 bits
    // just the hover picture changes; at lower depths both do, so that they stay distinguishable
    // with few colours.
    auto baseRule = [&]() {
        if (!pPM->IsDockMarkerStyle2008(nKind) || nKind == __EDMK_COMPASS)
            return;
        if (nBitsPerPixel > 8)
        {
            bmpHover.AdjustHLSInColorRange(clrHoverKey, 0, 0.0, 0.35, 0.0);
        }
        else
        {
            bmpHover.AdjustHLSInColorRange(clrHoverKey, 0, 0.0, 0.3, -1.0);
            bmpNormal.AdjustHLSInColorRange(clrNormalKey, 0, 0.0, -0.15, -1.0);
        }
    };
    const bool bHighContrast = pPM->IsHighContrastMode();
    // Applies to the 2008 look with an active Luna scheme, more than 8 bits and no high contrast.
    // The hover picture gets the general change first, and schemes 2 and 3 then tint both pictures
    // alike. If a condition fails, the general rule takes over.
    auto office2003Rule = [&]() {
        const int nScheme = pPM->GetLunaColorScheme();
        if (!bHighContrast && pPM->IsDockMarkerStyle2008(nKind) && nScheme != 0 &&
            nBitsPerPixel > 8)
        {
            if (nKind == __EDMK_COMPASS)
                return;
            bmpHover.AdjustHLSInColorRange(clrHoverKey, 0, 0.0, 0.35, 0.0);
            if (nScheme == 2)
            {
                bmpNormal.AdjustHLSInColorRange(clrNormalKey, 0, 0.6, 0.0, -0.45);
                bmpHover.AdjustHLSInColorRange(clrHoverKey, 0, 0.6, 0.0, -0.45);
            }
            else if (nScheme == 3)
            {
                bmpNormal.AdjustHLSInColorRange(clrNormalKey, 0, 0.0, 0.0, -0.85);
                bmpHover.AdjustHLSInColorRange(clrHoverKey, 0, 0.0, 0.0, -0.85);
            }
            return;
        }
        if (pPM->IsDockMarkerStyle2008(nKind))
            baseRule();
    };
    // The tests run from the most specific paint manager to the most general, since one object can
    // match several class names. A Studio 2008 manager on a screen of 24 bits or more keeps the
    // pictures as loaded; otherwise it goes on to the tests below.
    if (ExtIsKindOfClassName(pPM, "CExtPaintManagerStudio2008"))
    {
        if (g_PaintManagerHolder.IsWin2000OrLater() && nBitsPerPixel > 23 && !bHighContrast)
            return;
    }
    if (ExtIsKindOfClassName(pPM, "CExtPaintManagerStudio2005"))
    {
        if (bHighContrast)
        {
            if (pPM->IsDockMarkerStyle2008(nKind))
                baseRule();
        }
        else if (pPM->IsDockMarkerStyle2008(nKind))
            office2003Rule();
        return;
    }
    if (ExtIsKindOfClassName(pPM, "CExtPaintManagerOffice2003"))
    {
        office2003Rule();
        return;
    }
    if (ExtIsKindOfClassName(pPM, "CExtPaintManagerXP"))
    {
        if (pPM->IsDockMarkerStyle2008(nKind))
            baseRule();
        return;
    }
    baseRule();
}

// ---- the docking highlight ----------------------------------------------------------

void ExtDockHighlightColors(CExtPaintManager* pPM, COLORREF& clrFill, COLORREF& clrBorder,
                            int nBorderWidth, int nBitsPerPixel)
{
    // COLORREF(-1) means that the caller gave no colour. A fill comes from the caller, else from
    // the Office 2003 scheme, else from the system highlight colour.
    if (clrFill == COLORREF(-1) && pPM != nullptr && nBitsPerPixel > 8 &&
        !pPM->IsHighContrastMode() && ExtIsKindOfClassName(pPM, "CExtPaintManagerOffice2003"))
    {
        switch (pPM->GetLunaColorScheme())
        {
        case 1: case 4: case 5: case 6: clrFill = RGB(0, 0, 128); break;
        case 2: clrFill = RGB(170, 187, 131); break;
        case 3: clrFill = RGB(96, 96, 144); break;
        default: break;
        }
    }
    if (clrFill == COLORREF(-1))
        clrFill = ::GetSysColor(COLOR_HIGHLIGHT);
    // Looks 2 and 3 override even a fill given by the caller. A missing paint manager counts as
    // look 0 here, whereas CreateForStyle assumes 3.
    const int nLook = pPM != nullptr ? pPM->m_nDockingMarkerStyle : 0;
    if (nLook == 2 || nLook == 3)
        clrFill = RGB(0, 64, 196);
    // Without a border width the border colour stays unset, as no system colour is needed for it.
    if (clrBorder == COLORREF(-1) && nBorderWidth > 0)
        clrBorder = ::GetSysColor(COLOR_ACTIVEBORDER);
}

// Fills a buffer of nWidth times nHeight pixels for a layered window. Pixels that the walk doesn't
// visit stay 0 and thus fully transparent.
void ExtBuildDockHighlightBits(DWORD* pBits, int nWidth, int nHeight, bool bUseAreas,
                               bool bReverse, const RECT* pArea1, const RECT* pArea2,
                               COLORREF clrFill, COLORREF clrBorder, int nBorderWidth)
{
    std::fill(pBits, pBits + size_t(nWidth) * size_t(nHeight), DWORD(0));
    // Alpha is 128, about one half, and the channels are halved to match, as premultiplied alpha
    // requires. RGB(0, 64, 196) becomes 0x80002062.
    auto premultipliedHalf = [](COLORREF clr) -> DWORD {
        return (DWORD(128) << 24) | (DWORD(GetRValue(clr) >> 1) << 16) |
               (DWORD(GetGValue(clr) >> 1) << 8) | DWORD(GetBValue(clr) >> 1);
    };
    const DWORD dwFill = premultipliedHalf(clrFill);
    const DWORD dwBorder = premultipliedHalf(clrBorder);
    ExtWalkDockHighlight(nWidth, nHeight, bUseAreas, bReverse, pArea1, pArea2, nBorderWidth,
                         [&](int x, int y, bool bBorder) {
                             // Bottom-up rows: the last stored row is the top one.
                             pBits[size_t(nHeight - 1 - y) * nWidth + x] =
                                 bBorder ? dwBorder : dwFill;
                         });
}

// Draws the highlight into a temporary 32-bit bitmap and gives it to the layered window. It
// returns false for a null window, an empty size, a failed bitmap or a missing update function.
// The window must have the layered style for the update to work.
bool ExtPaintDockHighlightWindow(CExtPaintManager* pPM, HWND hWnd, int nWidth, int nHeight,
                                 bool bUseAreas, bool bReverse, const RECT* pArea1,
                                 const RECT* pArea2, COLORREF clrFill, COLORREF clrBorder,
                                 int nBorderWidth)
{
    if (hWnd == nullptr || nWidth <= 0 || nHeight <= 0)
        return false;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = nWidth;
    // A positive height makes the bitmap bottom-up, which is the row order that
    // ExtBuildDockHighlightBits writes.
    bmi.bmiHeader.biHeight = nHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    void* pvBits = nullptr;
    HBITMAP hDib = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    bool bResult = false;
    if (hDib != nullptr && hMem != nullptr)
    {
        HGDIOBJ hOld = ::SelectObject(hMem, hDib);
        // Depth 32 is passed because the bitmap has it, whatever the screen uses.
        ExtDockHighlightColors(pPM, clrFill, clrBorder, nBorderWidth, 32);
        ExtBuildDockHighlightBits(static_cast<DWORD*>(pvBits), nWidth, nHeight, bUseAreas,
                                  bReverse, pArea1, pArea2, clrFill, clrBorder, nBorderWidth);
        typedef BOOL(WINAPI * PFN_ULW)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF,
                                       BLENDFUNCTION*, DWORD);
        PFN_ULW pfn = reinterpret_cast<PFN_ULW>(g_PaintManagerHolder.m_pfnUpdateLayeredWindow);
        if (pfn != nullptr)
        {
            RECT rcWnd;
            ::GetWindowRect(hWnd, &rcWnd);
            // The window's present corner is passed as the target, so the update changes the
            // content and size but not the position.
            POINT ptDst = {rcWnd.left, rcWnd.top};
            POINT ptSrc = {0, 0};
            SIZE sz = {nWidth, nHeight};
            // Constant alpha 255 adds no further fading; AC_SRC_ALPHA makes the bitmap's own alpha
            // count.
            BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            bResult = pfn(hWnd, hScreen, &ptDst, &sz, hMem, &ptSrc, 0, &bf, ULW_ALPHA) != FALSE;
        }
        ::SelectObject(hMem, hOld);
    }
    // The bitmap was selected out of the memory DC above, since GDI doesn't delete one that is
    // still selected.
    if (hDib != nullptr)
        ::DeleteObject(hDib);
    if (hMem != nullptr)
        ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    return bResult;
}

// Paints the same highlight straight into a buffer that already holds the background, with
// top-down rows and pixels laid out as 0x00RRGGBB.
void ExtPaintDockHighlightPixels(CExtPaintManager* pPM, DWORD* pPixels, int nWidth,
                                 int nHeight, bool bUseAreas, bool bReverse,
                                 const RECT* pArea1, const RECT* pArea2, COLORREF clrFill,
                                 COLORREF clrBorder, int nBorderWidth, int nBitsPerPixel)
{
    if (pPixels == nullptr || nWidth <= 0 || nHeight <= 0)
        return;
    // With 256 colours or fewer a blend can't be shown well, so every second pixel is set in a
    // checkerboard and the others let the background through. Fill and border look the same in
    // this case.
    if (nBitsPerPixel < 9)
    {
        const COLORREF clr = pPM != nullptr ? pPM->LookupColor(COLOR_BTNSHADOW)
                                            : ::GetSysColor(COLOR_BTNSHADOW);
        const DWORD dw = (DWORD(GetRValue(clr)) << 16) | (DWORD(GetGValue(clr)) << 8) |
                         GetBValue(clr);
        ExtWalkDockHighlight(nWidth, nHeight, bUseAreas, bReverse, pArea1, pArea2,
                             nBorderWidth, [&](int x, int y, bool) {
                                 if (((x + y) & 1) == 0)
                                     pPixels[size_t(y) * nWidth + x] = dw;
                             });
        return;
    }
    ExtDockHighlightColors(pPM, clrFill, clrBorder, nBorderWidth, nBitsPerPixel);
    ExtWalkDockHighlight(
        nWidth, nHeight, bUseAreas, bReverse, pArea1, pArea2, nBorderWidth,
        [&](int x, int y, bool bBorder) {
            DWORD& px = pPixels[size_t(y) * nWidth + x];
            const COLORREF clr = bBorder ? clrBorder : clrFill;
            // Averages background and highlight, then moves the lightness a tenth of the way to
            // white. A black pixel under a grey of 200 gives 100, and the lift makes it 115.
            const int r = std::min(255, (int((px >> 16) & 0xFF) + GetRValue(clr)) / 2);
            const int g = std::min(255, (int((px >> 8) & 0xFF) + GetGValue(clr)) / 2);
            const int b = std::min(255, (int(px & 0xFF) + GetBValue(clr)) / 2);
            const COLORREF clrOut = ColorAdjustHLS(RGB(r, g, b), 0.0, 0.1, 0.0);
            px = (DWORD(GetRValue(clrOut)) << 16) | (DWORD(GetGValue(clrOut)) << 8) |
                 GetBValue(clrOut);
        });
}

// ---- hover decorations --------------------------------------------------------------

void ExtPaintDockMarkerHover(CExtPaintManager* pPM, CDC& dc, const RECT& rc, int nKind,
                             bool bHover, bool bOuterEdge, int nHoverSub)
{
    // Looks other than 2 and 3 get no drawn decoration.
    if (pPM == nullptr || (pPM->m_nDockingMarkerStyle != 2 && pPM->m_nDockingMarkerStyle != 3))
        return;
    // The nearest colour that the device can show, so that lines don't come out dithered on a
    // palette display.
    const COLORREF clr = dc.GetNearestColor(RGB(0, 96, 196));
    auto fill = [&](int x, int y, int w, int h) {
        RECT r = {rc.left + x, rc.top + y, rc.left + x + w, rc.top + y + h};
        HBRUSH hBrush = ::CreateSolidBrush(clr);
        ::FillRect(dc.GetSafeHdc(), &r, hBrush);
        ::DeleteObject(hBrush);
    };
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // An outer marker gets a line on three sides. The side opposite its docking edge stays open: a
    // top marker has no bottom line, a left marker no right line.
    if (bHover && bOuterEdge && nKind >= __EDMK_TOP && nKind <= __EDMK_RIGHT)
    {
        if (nKind != __EDMK_BOTTOM)
            fill(0, 0, w, 1);
        if (nKind != __EDMK_TOP)
            fill(0, h - 1, w, 1);
        if (nKind != __EDMK_RIGHT)
            fill(0, 0, 1, h);
        if (nKind != __EDMK_LEFT)
            fill(w - 1, 0, 1, h);
        return;
    }
    if (nKind != __EDMK_COMPASS)
        return;
    switch (nHoverSub)
    {
    case __EDMK_TOP:
        // The offsets are fixed for a compass 88 pixels square, with arms 29 wide that start at
        // 29. The top arm gets its upper line from x = 29 to 57 and two sides 23 high, and stays
        // open towards the centre.
        fill(29, 0, 29, 1); fill(29, 0, 1, 23); fill(57, 0, 1, 23);
        break;
    case __EDMK_BOTTOM:
        fill(29, 87, 29, 1); fill(29, 64, 1, 24); fill(57, 64, 1, 24);
        break;
    case __EDMK_LEFT:
        fill(0, 29, 23, 1); fill(0, 57, 23, 1); fill(0, 29, 1, 29);
        break;
    case __EDMK_RIGHT:
        fill(64, 29, 24, 1); fill(64, 57, 24, 1); fill(87, 29, 1, 29);
        break;
    case __EDMK_TAB:
    {
        HPEN hPen = ::CreatePen(PS_SOLID, 1, clr);
        HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hPen);
        // Four diagonals that join the corners of neighbouring arms around the centre. LineTo
        // leaves out its end point, so the first line runs from 23, 28 to 28, 23.
        const POINT lines[4][2] = {{{23, 28}, {29, 22}}, {{58, 23}, {64, 29}},
                                   {{58, 63}, {64, 57}}, {{23, 58}, {29, 64}}};
        for (const auto& l : lines)
        {
            ::MoveToEx(dc.GetSafeHdc(), rc.left + l[0].x, rc.top + l[0].y, nullptr);
            ::LineTo(dc.GetSafeHdc(), rc.left + l[1].x, rc.top + l[1].y);
        }
        ::SelectObject(dc.GetSafeHdc(), hOld);
        ::DeleteObject(hPen);
        break;
    }
    default:
        break;
    }
}
