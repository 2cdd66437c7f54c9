// Drawing wrappers: GDI objects, device contexts and their handle maps.
#include "framework/gdi.h"
#include "framework/wnd.h"
#include "uistate.h"
#include <mutex>

// ---------------------------------------------------------------------------------------
// Thread state and the process-wide GDI map
namespace {
// Created on first use by FwGetThreadState. As a raw pointer it is not freed when the thread ends,
// so a thread that used the wrappers has to call FwDeleteThreadState.
thread_local FwThreadState* t_state = nullptr;
// Guards the map in GdiPerm, which all threads share. The DC maps need no lock because they live
// in the per-thread state.
std::mutex g_gdiLock;
std::unordered_map<void*, CObject*>& GdiPerm()
{
    // Allocated on the heap and never destroyed, so a static CGdiObject whose destructor runs at
    // process exit can still remove its entry.
    static auto* m = new std::unordered_map<void*, CObject*>;
    return *m;
}
}  // namespace

FwThreadState* FwGetThreadState()
{
    if (!t_state)
        t_state = new FwThreadState;
    return t_state;
}

void FwDeleteThreadState()
{
    if (!t_state)
        return;
    // The temporary maps go first, while the state still exists. Each DeleteTempMap below reaches
    // the maps through FwGetThreadState, so calling one after the delete would create a new state.
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    delete t_state;
    t_state = nullptr;
}

CObject* FwGdiLookupPermanent(HGDIOBJ h)
{
    // The lock covers the map access only. It does not keep the returned object alive, so the
    // owner must outlive the caller's use of it.
    std::lock_guard<std::mutex> g(g_gdiLock);
    auto it = GdiPerm().find(h);
    return it == GdiPerm().end() ? nullptr : it->second;
}

void FwGdiSetPermanent(HGDIOBJ h, CObject* obj)
{
    std::lock_guard<std::mutex> g(g_gdiLock);
    GdiPerm()[h] = obj;
}

void FwGdiRemovePermanent(HGDIOBJ h, CObject* obj)
{
    std::lock_guard<std::mutex> g(g_gdiLock);
    auto it = GdiPerm().find(h);
    // The entry goes only if it still points to this object. If another wrapper has since
    // registered the same handle value, its entry stays.
    if (it != GdiPerm().end() && it->second == obj)
        GdiPerm().erase(it);
}

// ---------------------------------------------------------------------------------------
// CGdiObject
IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

CGdiObject::~CGdiObject()
{
    // Wrappers own their handle by default. A handle that must outlive the wrapper has to be taken
    // out with Detach first.
    DeleteObject();
}

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ h)
{
    if (!h)
        return nullptr;
    // Permanent wrappers win over temporary ones, so a handle attached on another thread still
    // maps to its one owning object.
    if (CObject* p = FwGdiLookupPermanent(h))
        return static_cast<CGdiObject*>(p);
    FwThreadState* st = FwGetThreadState();
    auto it = st->gdiTemp.temp.find(h);
    if (it != st->gdiTemp.temp.end())
        return static_cast<CGdiObject*>(it->second);
    CGdiObject* obj;
    // The wrapper class follows the kind of handle Windows reports, so run-time class checks on
    // the result work. An unlisted kind gets a plain CGdiObject.
    switch (::GetObjectType(h)) {
    case OBJ_PEN: case OBJ_EXTPEN: obj = new CPen; break;
    case OBJ_BRUSH: obj = new CBrush; break;
    case OBJ_FONT: obj = new CFont; break;
    case OBJ_BITMAP: obj = new CBitmap; break;
    case OBJ_PAL: obj = new CPalette; break;
    case OBJ_REGION: obj = new CRgn; break;
    default: obj = new CGdiObject; break;
    }
    obj->m_hObject = h;
    // The thread state holds this wrapper until DeleteTempMap runs on this thread, so callers must
    // not delete the pointer or keep it beyond that.
    st->gdiTemp.temp[h] = obj;
    return obj;
}

void PASCAL CGdiObject::DeleteTempMap()
{
    FwThreadState* st = FwGetThreadState();
    // The entries move to a local map first, so the thread's map is already empty while the
    // wrappers are being destroyed.
    auto temp = std::move(st->gdiTemp.temp);
    st->gdiTemp.temp.clear();
    for (auto& e : temp) {
        auto* o = static_cast<CGdiObject*>(e.second);
        o->m_hObject = nullptr;  // a temporary wrapper never owns its handle
        delete o;
    }
}

BOOL CGdiObject::Attach(HGDIOBJ h)
{
    // A create call that failed hands in null. The method then returns FALSE and leaves the
    // current object in place, which is how the Create and Load methods report failure.
    if (!h)
        return FALSE;
    // An object already held is destroyed, not just released, before the new handle takes its
    // place.
    if (m_hObject)
        DeleteObject();
    m_hObject = h;
    FwGdiSetPermanent(h, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (h)
        FwGdiRemovePermanent(h, this);
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detach comes first so the map entry is gone before the handle dies. Windows can reuse the
    // value at once, even for another thread, and a late removal would leave a window where
    // lookups find the wrong object.
    HGDIOBJ h = Detach();
    return ::DeleteObject(h);
}

CBrush::CBrush(CBitmap* bmp)
{
    CreatePatternBrush(bmp);
}

BOOL CBrush::CreatePatternBrush(CBitmap* bmp)
{
    return Attach(::CreatePatternBrush((HBITMAP)bmp->GetSafeHandle()));
}

BOOL CFont::CreatePointFont(int pointSize10, LPCSTR face, CDC* dc)
{
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    // The height field carries tenths of a point here, 120 for 12 points, and
    // CreatePointFontIndirect converts it.
    lf.lfHeight = pointSize10;
    lstrcpynA(lf.lfFaceName, face ? face : "", LF_FACESIZE);
    return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTA* lfIn, CDC* dc)
{
    // Works on a copy, so the caller's structure keeps its height in tenths of a point.
    LOGFONTA lf = *lfIn;
    // Measurements come from the attribute DC when there is one. Without a DC the screen is used,
    // and that handle is released further down.
    HDC hdc = dc ? (dc->m_hAttribDC ? dc->m_hAttribDC : dc->m_hDC) : ::GetDC(nullptr);
    // Tenths of a point to device units, then to logical units of the DC.
    POINT pt{0, ::MulDiv(::GetDeviceCaps(hdc, LOGPIXELSY), lf.lfHeight, 720)};
    ::DPtoLP(hdc, &pt, 1);
    // DPtoLP also applies the origin offsets, so the converted zero point is subtracted to leave a
    // pure length. At 96 dpi, 120 gives 96 * 120 / 720 = 16 device units, and in MM_TEXT the
    // result is -16. The minus sign asks GDI for character height instead of cell height, and abs
    // copes with mapping modes whose y axis points up.
    POINT org{0, 0};
    ::DPtoLP(hdc, &org, 1);
    lf.lfHeight = -abs(pt.y - org.y);
    if (!dc)
        ::ReleaseDC(nullptr, hdc);
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(LPCSTR name)
{
    return Attach(::LoadBitmapA(AfxGetResourceHandle(), name));
}

BOOL CBitmap::LoadMappedBitmap(UINT id, UINT flags, LPCOLORMAP map, int nMap)
{
    return Attach(::CreateMappedBitmap(AfxGetResourceHandle(), (INT_PTR)id, flags, map, nMap));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int w, int h)
{
    return Attach(::CreateCompatibleBitmap(dc->GetSafeHdc(), w, h));
}

BOOL CPalette::CreateHalftonePalette(CDC* dc)
{
    return Attach(::CreateHalftonePalette(dc->GetSafeHdc()));
}

// ---------------------------------------------------------------------------------------
// CDC
IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)
IMPLEMENT_DYNAMIC(CMetaFileDC, CDC)

CDC::~CDC()
{
    if (m_hDC)
        DeleteDC();
}

CDC* PASCAL CDC::FromHandle(HDC h)
{
    if (!h)
        return nullptr;
    FwThreadState* st = FwGetThreadState();
    // DC wrappers are looked up per thread, so a CDC attached on one thread is not found from
    // another, which gets a temporary wrapper instead.
    auto it = st->dc.perm.find(h);
    if (it != st->dc.perm.end())
        return static_cast<CDC*>(it->second);
    it = st->dc.temp.find(h);
    if (it != st->dc.temp.end())
        return static_cast<CDC*>(it->second);
    CDC* dc = new CDC;
    dc->m_hDC = dc->m_hAttribDC = h;
    st->dc.temp[h] = dc;
    return dc;
}

void PASCAL CDC::DeleteTempMap()
{
    FwThreadState* st = FwGetThreadState();
    auto temp = std::move(st->dc.temp);
    st->dc.temp.clear();
    for (auto& e : temp) {
        auto* d = static_cast<CDC*>(e.second);
        // Clearing the handles keeps ~CDC from calling DeleteDC on a DC that this wrapper only
        // borrowed.
        d->m_hDC = d->m_hAttribDC = nullptr;
        delete d;
    }
}

BOOL CDC::Attach(HDC h)
{
    if (!h)
        return FALSE;
    m_hDC = h;
    SetAttribDC(h);
    FwGetThreadState()->dc.perm[h] = this;
    return TRUE;
}

HDC CDC::Detach()
{
    // Saved before the release calls below so it can still be returned. Detach must run on the
    // thread that attached the DC, since only that thread's map has the entry.
    HDC h = m_hDC;
    if (h) {
        auto& perm = FwGetThreadState()->dc.perm;
        auto it = perm.find(h);
        if (it != perm.end() && it->second == this)
            perm.erase(it);
    }
    ReleaseAttribDC();
    ReleaseOutputDC();
    return h;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    return ::DeleteDC(Detach());
}

CWnd* CDC::GetWindow() const
{
    return CWnd::FromHandle(::WindowFromDC(m_hDC));
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return SelectGdiObject(::GetStockObject(index));
}

CGdiObject* CDC::SelectGdiObject(HGDIOBJ h)
{
    if (!h || !m_hDC)
        return nullptr;
    // The object goes into both DCs when they differ, so text metrics and other queries match what
    // is drawn. The attribute DC's previous object is then the one returned.
    HGDIOBJ old = ::SelectObject(m_hDC, h);
    if (m_hAttribDC && m_hAttribDC != m_hDC)
        old = ::SelectObject(m_hAttribDC, h);
    // The result may be a temporary wrapper, valid until this thread's temporary map is emptied.
    return CGdiObject::FromHandle(old);
}

HGDIOBJ CDC::SelectObject(HGDIOBJ h)
{
    HGDIOBJ old = nullptr;
    if (m_hDC && m_hDC != m_hAttribDC)
        old = ::SelectObject(m_hDC, h);
    if (m_hAttribDC)
        old = ::SelectObject(m_hAttribDC, h);
    return old;
}

// Setters act on the output DC and, when it is separate, on the attribute DC too.
#define FW_DC_SET(expr_out, expr_attr) \
    if (m_hDC && m_hDC != m_hAttribDC) expr_out; \
    if (m_hAttribDC) expr_attr;

COLORREF CDC::SetBkColor(COLORREF c)
{
    COLORREF old = CLR_INVALID;
    // With one shared handle only the second call runs, so the old value is not overwritten by the
    // new one. With two handles both are set and the attribute DC's old value is returned. With
    // none, the initial value above comes back. The setters below follow the same pattern.
    FW_DC_SET(old = ::SetBkColor(m_hDC, c), old = ::SetBkColor(m_hAttribDC, c))
    return old;
}
int CDC::SetBkMode(int m)
{
    int old = 0;
    FW_DC_SET(old = ::SetBkMode(m_hDC, m), old = ::SetBkMode(m_hAttribDC, m))
    return old;
}
int CDC::SetPolyFillMode(int m)
{
    int old = 0;
    FW_DC_SET(old = ::SetPolyFillMode(m_hDC, m), old = ::SetPolyFillMode(m_hAttribDC, m))
    return old;
}
int CDC::SetROP2(int m)
{
    int old = 0;
    FW_DC_SET(old = ::SetROP2(m_hDC, m), old = ::SetROP2(m_hAttribDC, m))
    return old;
}
int CDC::SetStretchBltMode(int m)
{
    int old = 0;
    FW_DC_SET(old = ::SetStretchBltMode(m_hDC, m), old = ::SetStretchBltMode(m_hAttribDC, m))
    return old;
}
COLORREF CDC::SetTextColor(COLORREF c)
{
    COLORREF old = CLR_INVALID;
    FW_DC_SET(old = ::SetTextColor(m_hDC, c), old = ::SetTextColor(m_hAttribDC, c))
    return old;
}
int CDC::SetMapMode(int m)
{
    int old = 0;
    FW_DC_SET(old = ::SetMapMode(m_hDC, m), old = ::SetMapMode(m_hAttribDC, m))
    return old;
}
CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT p{};
    FW_DC_SET(::SetViewportOrgEx(m_hDC, x, y, &p), ::SetViewportOrgEx(m_hAttribDC, x, y, &p))
    return p;
}
CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    POINT p{};
    FW_DC_SET(::OffsetViewportOrgEx(m_hDC, dx, dy, &p), ::OffsetViewportOrgEx(m_hAttribDC, dx, dy, &p))
    return p;
}
CSize CDC::SetViewportExt(int cx, int cy)
{
    SIZE s{};
    FW_DC_SET(::SetViewportExtEx(m_hDC, cx, cy, &s), ::SetViewportExtEx(m_hAttribDC, cx, cy, &s))
    return s;
}
CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT p{};
    FW_DC_SET(::SetWindowOrgEx(m_hDC, x, y, &p), ::SetWindowOrgEx(m_hAttribDC, x, y, &p))
    return p;
}
CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    POINT p{};
    FW_DC_SET(::OffsetWindowOrgEx(m_hDC, dx, dy, &p), ::OffsetWindowOrgEx(m_hAttribDC, dx, dy, &p))
    return p;
}
CSize CDC::SetWindowExt(int cx, int cy)
{
    SIZE s{};
    FW_DC_SET(::SetWindowExtEx(m_hDC, cx, cy, &s), ::SetWindowExtEx(m_hAttribDC, cx, cy, &s))
    return s;
}
UINT CDC::SetTextAlign(UINT f)
{
    UINT old = 0;
    FW_DC_SET(old = ::SetTextAlign(m_hDC, f), old = ::SetTextAlign(m_hAttribDC, f))
    return old;
}
int CDC::SetTextCharacterExtra(int n)
{
    int old = 0;
    FW_DC_SET(old = ::SetTextCharacterExtra(m_hDC, n), old = ::SetTextCharacterExtra(m_hAttribDC, n))
    return old;
}
CPoint CDC::MoveTo(int x, int y)
{
    POINT p{};
    FW_DC_SET(::MoveToEx(m_hDC, x, y, &p), ::MoveToEx(m_hAttribDC, x, y, &p))
    return p;
}
BOOL CDC::LineTo(int x, int y)
{
    // Only the output DC draws the line. The attribute DC is just moved to the end point, which
    // keeps its current position in step with the output.
    if (m_hAttribDC && m_hAttribDC != m_hDC)
        ::MoveToEx(m_hAttribDC, x, y, nullptr);
    return ::LineTo(m_hDC, x, y);
}
#undef FW_DC_SET

void CDC::DPtoLP(LPSIZE s) const
{
    // A size has no origin, so both corners are converted and subtracted. In MM_TEXT with a
    // viewport origin of 10, a width of 20 gives (20 - 10) - (0 - 10) = 20. The sign is kept, so
    // cy can turn negative when the y axis points up.
    POINT p[2] = {{0, 0}, {s->cx, s->cy}};
    ::DPtoLP(m_hAttribDC, p, 2);
    s->cx = p[1].x - p[0].x;
    s->cy = p[1].y - p[0].y;
}

void CDC::LPtoDP(LPSIZE s) const
{
    POINT p[2] = {{0, 0}, {s->cx, s->cy}};
    ::LPtoDP(m_hAttribDC, p, 2);
    s->cx = p[1].x - p[0].x;
    s->cy = p[1].y - p[0].y;
}

int CDC::SelectClipRgn(CRgn* r)
{
    // ERROR remains the result if neither handle is set. Otherwise the attribute DC's region type
    // wins over the output DC's, as in the other clip methods.
    int ret = ERROR;
    if (m_hDC != m_hAttribDC && m_hDC)
        ret = ::SelectClipRgn(m_hDC, (HRGN)r->GetSafeHandle());
    if (m_hAttribDC)
        ret = ::SelectClipRgn(m_hAttribDC, (HRGN)r->GetSafeHandle());
    return ret;
}

int CDC::SelectClipRgn(CRgn* r, int mode)
{
    int ret = ERROR;
    if (m_hDC != m_hAttribDC && m_hDC)
        ret = ::ExtSelectClipRgn(m_hDC, (HRGN)r->GetSafeHandle(), mode);
    if (m_hAttribDC)
        ret = ::ExtSelectClipRgn(m_hAttribDC, (HRGN)r->GetSafeHandle(), mode);
    return ret;
}

int CDC::ExcludeClipRect(int l, int t, int r, int b)
{
    int ret = ERROR;
    if (m_hDC != m_hAttribDC && m_hDC)
        ret = ::ExcludeClipRect(m_hDC, l, t, r, b);
    if (m_hAttribDC)
        ret = ::ExcludeClipRect(m_hAttribDC, l, t, r, b);
    return ret;
}

int CDC::ExcludeUpdateRgn(CWnd* wnd)
{
    return ::ExcludeUpdateRgn(m_hDC, wnd->GetSafeHwnd());
}

int CDC::IntersectClipRect(int l, int t, int r, int b)
{
    int ret = ERROR;
    if (m_hDC != m_hAttribDC && m_hDC)
        ret = ::IntersectClipRect(m_hDC, l, t, r, b);
    if (m_hAttribDC)
        ret = ::IntersectClipRect(m_hAttribDC, l, t, r, b);
    return ret;
}

int CDC::OffsetClipRgn(int x, int y)
{
    int ret = ERROR;
    if (m_hDC != m_hAttribDC && m_hDC)
        ret = ::OffsetClipRgn(m_hDC, x, y);
    if (m_hAttribDC)
        ret = ::OffsetClipRgn(m_hAttribDC, x, y);
    return ret;
}

void CDC::FillSolidRect(LPCRECT r, COLORREF c)
{
    // Opaque text output with no characters fills the rectangle with the background colour, so no
    // brush has to be created. The previous colour is put back afterwards.
    COLORREF old = ::SetBkColor(m_hDC, c);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c)
{
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, c);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    // A negative width runs the strip back from the far edge. For x = 0, y = 0, cx = 10, cy = 5,
    // the right strip spans 10 to 9 and the bottom strip 5 to 4. The top strip stops at 9 and the
    // left at 4, leaving those corners to the bottom-right colour.
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

int CDC::DrawTextEx(const CString& s, LPRECT r, UINT fmt, LPDRAWTEXTPARAMS p)
{
    CString copy(s);  // DrawTextEx may write into the text with DT_MODIFYSTRING
    int n = copy.GetLength();
    // The extra room is for up to four characters that DT_MODIFYSTRING can add, plus the
    // terminator: 10 characters ask for 15. Changes stay in the copy, so the caller's string never
    // shows them.
    LPSTR buf = copy.GetBuffer(n + 5);
    int ret = ::DrawTextExA(m_hDC, buf, n, r, fmt, p);
    copy.ReleaseBuffer();
    return ret;
}

int CDC::GetTextFace(CString& face) const
{
    // A call without a buffer returns the length needed, terminator included, which sizes the
    // buffer for the second call.
    int n = ::GetTextFaceA(m_hAttribDC, 0, nullptr);
    if (n <= 0) {
        face.Empty();
        return 0;
    }
    int ret = ::GetTextFaceA(m_hAttribDC, n, face.GetBuffer(n));
    face.ReleaseBuffer();
    return ret;
}

CPaintDC::CPaintDC(CWnd* wnd)
{
    m_hWnd = wnd->GetSafeHwnd();
    // The object's lifetime is the paint cycle: m_ps is filled here and must reach EndPaint
    // unchanged.
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    // ~CDC runs next and would call DeleteDC on a handle still held, but a BeginPaint DC ends with
    // EndPaint. The same reason makes the window DC classes below detach before ReleaseDC.
    Detach();
}

CClientDC::CClientDC(CWnd* wnd)
{
    m_hWnd = wnd->GetSafeHwnd();
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* wnd)
{
    m_hWnd = wnd->GetSafeHwnd();
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

CMetaFileDC::~CMetaFileDC()
{
    // Reached with a recording still open, this closes it and discards the resulting metafile
    // handle, since no caller is left to take it.
    HENHMETAFILE h = CloseEnhanced();
    if (h)
        ::DeleteEnhMetaFile(h);
}

BOOL CMetaFileDC::CreateEnhanced(CDC* refDC, LPCSTR fileName, LPCRECT bounds, LPCSTR description)
{
    HDC h = ::CreateEnhMetaFileA(refDC->GetSafeHdc(), fileName, bounds, description);
    if (!h)
        return FALSE;
    // Attach is bypassed because it would make the metafile DC its own attribute DC. Here output
    // is recorded in h while queries go to the reference DC, and the two-handle branches of the
    // setters come into play.
    m_hDC = h;
    m_hAttribDC = refDC ? refDC->GetSafeHdc() : h;
    FwGetThreadState()->dc.perm[h] = this;
    return TRUE;
}

HENHMETAFILE CMetaFileDC::CloseEnhanced()
{
    if (!m_hDC)
        return nullptr;
    HDC h = Detach();
    // Closing ends the DC, so it leaves the thread map first. The caller owns the returned
    // metafile and must delete it.
    return ::CloseEnhMetaFile(h);
}

CBrush* PASCAL CDC::GetHalftoneBrush()
{
    // Built once, on first use, and shared by all threads. Callers must not delete it.
    static CBrush* brush = [] {
        WORD bits[8];
        for (int i = 0; i < 8; i++)
            bits[i] = (WORD)(0x5555 << (i & 1));
        HBITMAP hbm = ::CreateBitmap(8, 8, 1, 1, bits);
        auto* b = new CBrush;
        // Kept out of the per-thread maps: FromHandle answers it from the process map.
        b->Attach(::CreatePatternBrush(hbm));
        ::DeleteObject(hbm);
        return b;
    }();
    return brush;
}

void CDC::DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast, CBrush* pBrush,
                       CBrush* pBrushLast)
{
    // Frame regions: the rectangle less its inside shrunk by the frame size.
    auto frameRgn = [](LPCRECT r, SIZE sz) {
        HRGN outer = ::CreateRectRgnIndirect(r);
        RECT in = *r;
        ::InflateRect(&in, -sz.cx, -sz.cy);
        ::IntersectRect(&in, &in, r);
        // For a 100 by 50 rectangle at the origin and a size of 2, the inner one is 2, 2, 98, 48,
        // and XOR leaves a border 2 thick. A size too large for the rectangle makes the inner one
        // empty, so the whole rectangle is filled. The caller must delete the returned region.
        HRGN inner = ::CreateRectRgnIndirect(&in);
        ::CombineRgn(outer, outer, inner, RGN_XOR);
        ::DeleteObject(inner);
        return outer;
    };
    // A null pBrush replaces both brushes, even if pBrushLast was given.
    if (!pBrush)
        pBrush = pBrushLast = GetHalftoneBrush();
    if (!pBrushLast)
        pBrushLast = pBrush;
    // A null lpRect gives an empty region, so nothing new is drawn and the call just erases the
    // last frame.
    HRGN rgnNew = lpRect ? frameRgn(lpRect, size) : ::CreateRectRgn(0, 0, 0, 0);
    HRGN rgnLast = nullptr;
    HRGN rgnUpdate = nullptr;
    if (lpRectLast) {
        rgnLast = frameRgn(lpRectLast, sizeLast);
        rgnUpdate = ::CreateRectRgn(0, 0, 0, 0);
        // With one brush only the difference changes; the common part stays.
        ::CombineRgn(rgnUpdate, rgnLast, rgnNew, RGN_XOR);
    }
    HGDIOBJ oldBrush;
    RECT box;
    // PATINVERT XORs the brush into the screen, so painting the same frame twice restores it. That
    // requires the caller to pass the rectangle, size and brush of the previous call. With equal
    // brushes one fill of the difference erases the old frame and draws the new one, without
    // flicker where they overlap.
    if (lpRectLast && pBrush == pBrushLast) {
        ::SelectClipRgn(m_hDC, rgnUpdate);
        ::GetClipBox(m_hDC, &box);
        oldBrush = ::SelectObject(m_hDC, pBrush->GetSafeHandle());
        ::PatBlt(m_hDC, box.left, box.top, box.right - box.left, box.bottom - box.top, PATINVERT);
    } else {
        // Different brushes do not cancel out, so the old frame is first erased with its own brush
        // and the new one is then drawn in full.
        if (lpRectLast) {
            ::SelectClipRgn(m_hDC, rgnLast);
            ::GetClipBox(m_hDC, &box);
            oldBrush = ::SelectObject(m_hDC, pBrushLast->GetSafeHandle());
            ::PatBlt(m_hDC, box.left, box.top, box.right - box.left, box.bottom - box.top, PATINVERT);
            ::SelectObject(m_hDC, oldBrush);
        }
        ::SelectClipRgn(m_hDC, rgnNew);
        ::GetClipBox(m_hDC, &box);
        oldBrush = ::SelectObject(m_hDC, pBrush->GetSafeHandle());
        ::PatBlt(m_hDC, box.left, box.top, box.right - box.left, box.bottom - box.top, PATINVERT);
    }
    ::SelectObject(m_hDC, oldBrush);
    ::SelectClipRgn(m_hDC, nullptr);
    ::DeleteObject(rgnNew);
    if (rgnLast)
        ::DeleteObject(rgnLast);
    if (rgnUpdate)
        ::DeleteObject(rgnUpdate);
}
