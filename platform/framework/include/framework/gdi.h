// Drawing: points, sizes and rectangles, GDI object wrappers and device contexts.
// Wrappers own their handle unless it was attached from elsewhere and detached again;
// FromHandle returns a temporary wrapper that lives until the thread's next idle time.
#pragma once
#include <framework/fwdefs.h>
#include <framework/object.h>
#include <framework/fwstring.h>

// Gives Win32 drawing an object layer: value types built on SIZE, POINT and RECT, wrappers that
// hold one GDI handle each, and device contexts that draw with them. The inline create methods
// call the Win32 function and hand the result to Attach, whose return value tells the caller
// whether it worked. A context carries two handles: drawing goes to m_hDC, while mapping, colour
// and most text queries read m_hAttribDC. Selecting passes an object's raw handle to GDI and
// yields the former object, which callers keep and select again before the new one is destroyed.
class CWnd;

// Wrappers answer null for a null object pointer (pWnd->GetSafeHwnd() and the like). The
// pointer passes through an empty asm statement so the compiler neither warns about nor
// removes the test.
inline bool FwNonNullThis(const void* p)
{
    // The "+r" constraint names p as both read and written, so the compiler must treat its value
    // as unknown from here on. The statement emits no instruction and the pointer keeps its value.
    asm("" : "+r"(p));
    return p != nullptr;
}

// ---------------------------------------------------------------------------------------
// CSize, CPoint, CRect
class CSize : public tagSIZE {
public:
    // Starts at 0,0, whereas a plain local SIZE would hold indeterminate values.
    CSize() { cx = cy = 0; }
    CSize(int x, int y) { cx = x; cy = y; }
    CSize(SIZE s) { cx = s.cx; cy = s.cy; }
    CSize(POINT p) { cx = p.x; cy = p.y; }
    // Splits a packed pair as messages carry it. The cast to short restores the sign: 0xFFFE0005
    // gives cx = 5 and cy = -2, where the bare HIWORD would give 65534. Being explicit, it keeps a
    // stray integer from turning into a size.
    explicit CSize(DWORD dw) { cx = (short)LOWORD(dw); cy = (short)HIWORD(dw); }
    bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
    bool operator!=(SIZE s) const { return !(*this == s); }
    void operator+=(SIZE s) { cx += s.cx; cy += s.cy; }
    void operator-=(SIZE s) { cx -= s.cx; cy -= s.cy; }
    void SetSize(int x, int y) { cx = x; cy = y; }
    CSize operator+(SIZE s) const { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(SIZE s) const { return CSize(cx - s.cx, cy - s.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
};

class CPoint : public tagPOINT {
public:
    CPoint() { x = y = 0; }
    CPoint(int ix, int iy) { x = ix; y = iy; }
    CPoint(POINT p) { x = p.x; y = p.y; }
    CPoint(SIZE s) { x = s.cx; y = s.cy; }
    // Coordinates in a message can be negative, for instance on a monitor left of the primary one,
    // so both halves are sign-extended: 0x0064FFF6 gives x = -10, y = 100.
    explicit CPoint(DWORD dw) { x = (short)LOWORD(dw); y = (short)HIWORD(dw); }
    void Offset(int dx, int dy) { x += dx; y += dy; }
    void Offset(POINT p) { x += p.x; y += p.y; }
    void Offset(SIZE s) { x += s.cx; y += s.cy; }
    void SetPoint(int ix, int iy) { x = ix; y = iy; }
    bool operator==(POINT p) const { return x == p.x && y == p.y; }
    bool operator!=(POINT p) const { return !(*this == p); }
    void operator+=(SIZE s) { x += s.cx; y += s.cy; }
    void operator-=(SIZE s) { x -= s.cx; y -= s.cy; }
    void operator+=(POINT p) { x += p.x; y += p.y; }
    void operator-=(POINT p) { x -= p.x; y -= p.y; }
    CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
    CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
    // The difference of two points is a distance, so the result is a CSize: (10,20) - (3,5) gives
    // cx = 7, cy = 15. Subtracting a SIZE instead moves the point and yields a CPoint.
    CSize operator-(POINT p) const { return CSize(x - p.x, y - p.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
};

class CRect : public tagRECT {
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& r) { CopyRect(&r); }
    // A null pointer is accepted and gives an empty rectangle, because CopyRect handles that case.
    CRect(LPCRECT r) { CopyRect(r); }
    // The right and bottom edges lie just outside the area: point (10,20) with size (30,40) gives
    // right = 40 and bottom = 60.
    CRect(POINT p, SIZE s) { left = p.x; top = p.y; right = p.x + s.cx; bottom = p.y + s.cy; }
    CRect(POINT tl, POINT br) { left = tl.x; top = tl.y; right = br.x; bottom = br.y; }

    // Turns negative when the edges are reversed: left = 10 and right = 4 give -6. Call
    // NormalizeRect first where the sign matters.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // Views left and top in place as a point, so writing through the reference changes the
    // rectangle. This relies on the two fields being adjacent and on CPoint adding no data members
    // or virtual methods to tagPOINT.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division drops the fraction towards zero: edges 0 and 5 give 2, edges -5 and 0 give
    // -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // Lets a CRect be passed straight to Win32 functions that take a rectangle pointer; the callee
    // then writes into this object.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // Empty means that the width or height is zero or negative, whereas IsRectNull wants all four
    // fields to be zero. (5,5,5,9) is empty but not null.
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // The left and top edges count as inside, the right and bottom ones do not: (0,0,10,10)
    // contains (0,0) but not (10,10). A rectangle with reversed edges contains no point, so
    // normalize it first.
    BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRect(POINT tl, POINT br) { SetRect(tl.x, tl.y, br.x, br.y); }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(LPCRECT r) { if (r) { left = r->left; top = r->top; right = r->right; bottom = r->bottom; } else SetRectEmpty(); }
    BOOL EqualRect(LPCRECT r) const { return ::EqualRect(this, r); }

    // Each side moves outwards by the given amount, so the width grows by 2x and the height by 2y:
    // (10,10,20,20) inflated by 3,2 becomes (7,8,23,22).
    void InflateRect(int x, int y) { left -= x; top -= y; right += x; bottom += y; }
    void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    // The fields of r are taken as four separate amounts, one for each side, and not as
    // coordinates.
    void InflateRect(LPCRECT r) { left -= r->left; top -= r->top; right += r->right; bottom += r->bottom; }
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    // Nothing stops the sides from crossing: a width of 10 deflated by 6 ends up as -2.
    void DeflateRect(int x, int y) { InflateRect(-x, -y); }
    void DeflateRect(SIZE s) { InflateRect(-s.cx, -s.cy); }
    void DeflateRect(LPCRECT r) { left += r->left; top += r->top; right -= r->right; bottom -= r->bottom; }
    void DeflateRect(int l, int t, int r, int b) { left += l; top += t; right -= r; bottom -= b; }
    void OffsetRect(int x, int y) { left += x; right += x; top += y; bottom += y; }
    void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // bottom has to be set first, since Height() still needs the old top. With top = 10 and bottom
    // = 30, MoveToY(50) gives bottom = 70, then top = 50; in the reverse order Height() would
    // yield -20 and bottom would stay at 30.
    void MoveToY(int y) { bottom = Height() + y; top = y; }
    void MoveToX(int x) { right = Width() + x; left = x; }
    void MoveToXY(int x, int y) { MoveToX(x); MoveToY(y); }
    void MoveToXY(POINT p) { MoveToXY(p.x, p.y); }
    void NormalizeRect()
    {
        // Swaps reversed edges, as arise when a rectangle is dragged out upwards or to the left.
        // The hit test and the Win32 set operations expect left <= right and top <= bottom.
        if (left > right) { int t = left; left = right; right = t; }
        if (top > bottom) { int t = top; top = bottom; bottom = t; }
    }
    // Returns zero and leaves this rectangle empty when a and b do not overlap.
    BOOL IntersectRect(LPCRECT a, LPCRECT b) { return ::IntersectRect(this, a, b); }
    // Yields the smallest rectangle around both. An empty operand is ignored, and the result is
    // zero when both are empty.
    BOOL UnionRect(LPCRECT a, LPCRECT b) { return ::UnionRect(this, a, b); }
    // The result has to be a rectangle again, so b is only cut away where it spans a completely in
    // one direction. (0,0,100,100) minus (60,0,100,100) gives (0,0,60,100), while minus
    // (60,60,100,100) it stays as it was.
    BOOL SubtractRect(LPCRECT a, LPCRECT b) { return ::SubtractRect(this, a, b); }

    CRect& operator=(const RECT& r) { CopyRect(&r); return *this; }
    bool operator==(const RECT& r) const { return ::EqualRect(this, &r) != 0; }
    bool operator!=(const RECT& r) const { return !(*this == r); }
    void operator+=(POINT p) { OffsetRect(p); }
    void operator+=(SIZE s) { OffsetRect(s); }
    // The operand's type decides the meaning of += and -=: a point or size moves the rectangle, a
    // rectangle pointer grows or shrinks it side by side. (10,10,20,20) += {1,2,3,4} gives
    // (9,8,23,24).
    void operator+=(LPCRECT r) { InflateRect(r); }
    void operator-=(POINT p) { OffsetRect(-p.x, -p.y); }
    void operator-=(SIZE s) { OffsetRect(-s.cx, -s.cy); }
    void operator-=(LPCRECT r) { DeflateRect(r); }
    // This object serves as both source and destination, which the Win32 function permits. Without
    // an overlap it becomes empty.
    void operator&=(const RECT& r) { ::IntersectRect(this, this, &r); }
    void operator|=(const RECT& r) { ::UnionRect(this, this, &r); }
    CRect operator+(POINT p) const { CRect r(*this); r.OffsetRect(p); return r; }
    CRect operator-(POINT p) const { CRect r(*this); r.OffsetRect(-p.x, -p.y); return r; }
    CRect operator+(SIZE s) const { CRect r(*this); r.OffsetRect(s); return r; }
    CRect operator-(SIZE s) const { CRect r(*this); r.OffsetRect(-s.cx, -s.cy); return r; }
    CRect operator+(LPCRECT o) const { CRect r(*this); r.InflateRect(o); return r; }
    CRect operator-(LPCRECT o) const { CRect r(*this); r.DeflateRect(o); return r; }
    CRect operator&(const RECT& o) const { CRect r; ::IntersectRect(&r, this, &o); return r; }
    CRect operator|(const RECT& o) const { CRect r; ::UnionRect(&r, this, &o); return r; }
    CRect MulDiv(int mul, int div) const
    {
        // Each edge is rounded to the nearest integer on its own, so rectangles that share an edge
        // still share it after scaling, but the width can differ from a scaled width. At 1/2,
        // edges 1 and 4 become 1 and 2, a width of 1, while the width 3 alone would scale to 2. A
        // zero div makes every edge -1.
        return CRect(::MulDiv(left, mul, div), ::MulDiv(top, mul, div),
                     ::MulDiv(right, mul, div), ::MulDiv(bottom, mul, div));
    }
};

// ---------------------------------------------------------------------------------------
// GDI objects
class CGdiObject : public CObject {
    DECLARE_DYNCREATE(CGdiObject)
public:
    // Null stands for "no object". The field is public, so code that writes it directly bypasses
    // Attach and Detach and takes over their duty of keeping ownership straight.
    HGDIOBJ m_hObject = nullptr;

    CGdiObject() {}
    ~CGdiObject() override;
    operator HGDIOBJ() const { return GetSafeHandle(); }
    // Safe on a null object pointer, as drawing code customarily relies on.
    HGDIOBJ GetSafeHandle() const { return FwNonNullThis(this) ? m_hObject : nullptr; }

    static CGdiObject* PASCAL FromHandle(HGDIOBJ h);
    static void PASCAL DeleteTempMap();
    // The create methods of the derived classes pass their result here unchecked, so h is null
    // when the Win32 call failed; the value returned is what their callers test.
    BOOL Attach(HGDIOBJ h);
    HGDIOBJ Detach();
    // GDI objects must not be deleted while selected into a device context. Select the former
    // object back first.
    BOOL DeleteObject();
    // Stores the handle directly instead of going through Attach, so the wrapper should hold no
    // object yet. Stock objects belong to the system and need no deletion.
    BOOL CreateStockObject(int index) { return (m_hObject = ::GetStockObject(index)) != nullptr; }
    // Returns the number of bytes stored, or zero on failure. The ANSI variant is called by name
    // so that a font fills a LOGFONTA, the structure that GetLogFont passes.
    int GetObject(int count, LPVOID buf) const { return ::GetObjectA(m_hObject, count, buf); }
    UINT GetObjectType() const { return (UINT)::GetObjectType(m_hObject); }
    BOOL UnrealizeObject() { return ::UnrealizeObject(m_hObject); }
    // Compares handles and not contents: two red pens created separately are unequal.
    bool operator==(const CGdiObject& o) const { return m_hObject == o.m_hObject; }
    bool operator!=(const CGdiObject& o) const { return m_hObject != o.m_hObject; }

private:
    // Copying is ruled out because two wrappers would then own one handle and both would delete
    // it.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() {}
    // A constructor cannot report failure and drops the result here; check GetSafeHandle()
    // afterwards where it matters.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    CPen(int style, int width, const LOGBRUSH* lb, int nStyles = 0, const DWORD* styles = nullptr)
    { CreatePen(style, width, lb, nStyles, styles); }
    // The cast performs no check at run time, so h must really be a pen. The same holds for
    // FromHandle in the sibling classes.
    static CPen* PASCAL FromHandle(HPEN h) { return static_cast<CPen*>(CGdiObject::FromHandle(h)); }
    operator HPEN() const { return (HPEN)GetSafeHandle(); }
    // The leading :: is essential, as the plain name would find the member overloads instead.
    // Width 0 gives a line one pixel wide under any mapping, and dashed styles need a width of at
    // most 1 here, otherwise the line comes out solid.
    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
    // The extended form, for wide patterned lines and custom dashes. styles holds nStyles
    // alternating dash and gap lengths and applies to PS_USERSTYLE only; otherwise leave the
    // defaults 0 and null.
    BOOL CreatePen(int style, int width, const LOGBRUSH* lb, int nStyles = 0, const DWORD* styles = nullptr)
    { return Attach(::ExtCreatePen(style, width, lb, nStyles, styles)); }
    BOOL CreatePenIndirect(LPLOGPEN lp) { return Attach(::CreatePenIndirect(lp)); }
    int GetLogPen(LOGPEN* lp) { return GetObject(sizeof(LOGPEN), lp); }
};

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() {}
    // Explicit because a COLORREF is an ordinary integer, and any number could otherwise become a
    // brush unnoticed.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    // Both arguments are integers, so swapping hatch and colour still compiles.
    CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
    explicit CBrush(class CBitmap* bmp);
    static CBrush* PASCAL FromHandle(HBRUSH h) { return static_cast<CBrush*>(CGdiObject::FromHandle(h)); }
    operator HBRUSH() const { return (HBRUSH)GetSafeHandle(); }
    BOOL CreateSolidBrush(COLORREF c) { return Attach(::CreateSolidBrush(c)); }
    BOOL CreateHatchBrush(int i, COLORREF c) { return Attach(::CreateHatchBrush(i, c)); }
    BOOL CreateBrushIndirect(const LOGBRUSH* lb) { return Attach(::CreateBrushIndirect(lb)); }
    BOOL CreatePatternBrush(class CBitmap* bmp);
    // The handle is the system's shared brush for that colour index, not a new object as from
    // CreateSolidBrush.
    BOOL CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); }
    int GetLogBrush(LOGBRUSH* lb) { return GetObject(sizeof(LOGBRUSH), lb); }
};

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    static CFont* PASCAL FromHandle(HFONT h) { return static_cast<CFont*>(CGdiObject::FromHandle(h)); }
    operator HFONT() const { return (HFONT)GetSafeHandle(); }
    // The font mapper picks the closest match when the face is not installed, so success does not
    // prove that the wanted face was found.
    BOOL CreateFontIndirect(const LOGFONTA* lf) { return Attach(::CreateFontIndirectA(lf)); }
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                    BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face)
    {
        // A negative height asks for that character height, a positive one for the cell height
        // including internal leading, and 0 for a default. Escapement and orientation count tenths
        // of a degree, so 900 makes text run upwards.
        return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline,
                                    strikeOut, charSet, outPrecision, clipPrecision, quality,
                                    pitchAndFamily, face));
    }
    // Size in tenths of a point; the height is converted with the given DC (the screen when null).
    BOOL CreatePointFont(int pointSize10, LPCSTR face, class CDC* dc = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONTA* lf, class CDC* dc = nullptr);
    int GetLogFont(LOGFONTA* lf) { return GetObject(sizeof(LOGFONTA), lf); }
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    static CBitmap* PASCAL FromHandle(HBITMAP h) { return static_cast<CBitmap*>(CGdiObject::FromHandle(h)); }
    operator HBITMAP() const { return (HBITMAP)GetSafeHandle(); }
    BOOL LoadBitmap(LPCSTR name);
    // Packs the number into a pointer value and uses the name overload, so both forms share one
    // loading path. Only the low 16 bits survive.
    BOOL LoadBitmap(UINT id) { return LoadBitmap(MAKEINTRESOURCEA(id)); }
    // The null instance selects the bitmaps predefined by the system rather than the program's own
    // resources.
    BOOL LoadOEMBitmap(UINT id) { return Attach(::LoadBitmapA(nullptr, MAKEINTRESOURCEA(id))); }
    BOOL LoadMappedBitmap(UINT id, UINT flags = 0, LPCOLORMAP map = nullptr, int nMap = 0);
    // Rows in bits are padded to whole 16-bit words: 10 pixels at 1 bit each take 2 bytes per row,
    // 17 pixels take 4. With null bits the contents start undefined.
    BOOL CreateBitmap(int w, int h, UINT planes, UINT bpp, const void* bits)
    { return Attach(::CreateBitmap(w, h, planes, bpp, bits)); }
    BOOL CreateBitmapIndirect(LPBITMAP bm) { return Attach(::CreateBitmapIndirect(bm)); }
    BOOL CreateCompatibleBitmap(class CDC* dc, int w, int h);
    // Makes an ordinary compatible bitmap, so the contents are not subject to being discarded.
    BOOL CreateDiscardableBitmap(class CDC* dc, int w, int h) { return CreateCompatibleBitmap(dc, w, h); }
    int GetBitmap(BITMAP* bm) { return GetObject(sizeof(BITMAP), bm); }
    DWORD SetBitmapBits(DWORD n, const void* bits) { return (DWORD)::SetBitmapBits((HBITMAP)m_hObject, n, bits); }
    DWORD GetBitmapBits(DWORD n, LPVOID bits) const { return (DWORD)::GetBitmapBits((HBITMAP)m_hObject, n, bits); }
    // Stores a size in tenths of a millimetre as a note on the bitmap and returns the former one;
    // the pixels and the pixel size do not change. The zeroed s makes a failed call return 0,0.
    CSize SetBitmapDimension(int w, int h)
    { SIZE s{}; ::SetBitmapDimensionEx((HBITMAP)m_hObject, w, h, &s); return s; }
    CSize GetBitmapDimension() const { SIZE s{}; ::GetBitmapDimensionEx((HBITMAP)m_hObject, &s); return s; }
};

class CPalette : public CGdiObject {
    DECLARE_DYNAMIC(CPalette)
public:
    static CPalette* PASCAL FromHandle(HPALETTE h) { return static_cast<CPalette*>(CGdiObject::FromHandle(h)); }
    operator HPALETTE() const { return (HPALETTE)GetSafeHandle(); }
    BOOL CreatePalette(LPLOGPALETTE lp) { return Attach(::CreatePalette(lp)); }
    BOOL CreateHalftonePalette(class CDC* dc);
    // For a palette GDI stores just a 16-bit entry count, hence the WORD. n starts at 0 so that a
    // failed query reports no entries.
    int GetEntryCount() { WORD n = 0; GetObject(sizeof(WORD), &n); return n; }
    UINT GetPaletteEntries(UINT start, UINT n, LPPALETTEENTRY e) const
    { return ::GetPaletteEntries((HPALETTE)m_hObject, start, n, e); }
    UINT SetPaletteEntries(UINT start, UINT n, LPPALETTEENTRY e)
    { return ::SetPaletteEntries((HPALETTE)m_hObject, start, n, e); }
    UINT GetNearestPaletteIndex(COLORREF c) const { return ::GetNearestPaletteIndex((HPALETTE)m_hObject, c); }
    BOOL ResizePalette(UINT n) { return ::ResizePalette((HPALETTE)m_hObject, n); }
    // Affects only entries created with the PC_RESERVED flag; the others keep their colours.
    void AnimatePalette(UINT start, UINT n, LPPALETTEENTRY e) { ::AnimatePalette((HPALETTE)m_hObject, start, n, e); }
};

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    static CRgn* PASCAL FromHandle(HRGN h) { return static_cast<CRgn*>(CGdiObject::FromHandle(h)); }
    operator HRGN() const { return (HRGN)GetSafeHandle(); }
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(LPCRECT r) { return Attach(::CreateRectRgnIndirect(r)); }
    BOOL CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
    BOOL CreateEllipticRgnIndirect(LPCRECT r) { return Attach(::CreateEllipticRgnIndirect(r)); }
    // mode is ALTERNATE or WINDING and decides which parts of a self-crossing outline belong to
    // the region.
    BOOL CreatePolygonRgn(const POINT* pts, int n, int mode) { return Attach(::CreatePolygonRgn(pts, n, mode)); }
    BOOL CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int n, int mode)
    { return Attach(::CreatePolyPolygonRgn(pts, counts, n, mode)); }
    BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h)
    { return Attach(::CreateRoundRectRgn(l, t, r, b, w, h)); }
    BOOL CreateFromData(const XFORM* x, int n, const RGNDATA* d) { return Attach(::ExtCreateRegion(x, n, d)); }
    // Reshapes the region already held, so one of the create methods must have succeeded before.
    // The handle stays the same.
    void SetRectRgn(int l, int t, int r, int b) { ::SetRectRgn((HRGN)m_hObject, l, t, r, b); }
    void SetRectRgn(LPCRECT r) { ::SetRectRgn((HRGN)m_hObject, r->left, r->top, r->right, r->bottom); }
    // Writes the result into this region, which must already exist; an empty CreateRectRgn(0, 0,
    // 0, 0) is enough. It may also be one of the operands. The value returned tells an empty,
    // simple or complex result from an error.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode)
    { return ::CombineRgn((HRGN)m_hObject, (HRGN)a->GetSafeHandle(), (HRGN)b->GetSafeHandle(), mode); }
    // Like CombineRgn this needs an existing region to copy into; it does not create one.
    int CopyRgn(const CRgn* src) { return ::CombineRgn((HRGN)m_hObject, (HRGN)src->GetSafeHandle(), nullptr, RGN_COPY); }
    BOOL EqualRgn(const CRgn* o) const { return ::EqualRgn((HRGN)m_hObject, (HRGN)o->GetSafeHandle()); }
    int OffsetRgn(int x, int y) { return ::OffsetRgn((HRGN)m_hObject, x, y); }
    int OffsetRgn(POINT p) { return OffsetRgn(p.x, p.y); }
    int GetRgnBox(LPRECT r) const { return ::GetRgnBox((HRGN)m_hObject, r); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion((HRGN)m_hObject, x, y); }
    BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    BOOL RectInRegion(LPCRECT r) const { return ::RectInRegion((HRGN)m_hObject, r); }
    // The arguments are in a different order from the Win32 call, which takes the size first. A
    // null d returns the number of bytes needed, so call twice: once to size the buffer, once to
    // fill it.
    int GetRegionData(LPRGNDATA d, int n) const { return (int)::GetRegionData((HRGN)m_hObject, n, d); }
};

// ---------------------------------------------------------------------------------------
// Device contexts
class CDC : public CObject {
    DECLARE_DYNCREATE(CDC)
public:
    HDC m_hDC = nullptr;        // output
    HDC m_hAttribDC = nullptr;  // attribute queries (the same handle unless set apart)
    BOOL m_bPrinting = FALSE;

    CDC() {}
    ~CDC() override;
    operator HDC() const { return GetSafeHdc(); }
    HDC GetSafeHdc() const { return FwNonNullThis(this) ? m_hDC : nullptr; }
    static CDC* PASCAL FromHandle(HDC h);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HDC h);
    HDC Detach();
    // Only stores the handle and does not release the former one. Separate handles let output go
    // to one device, such as a metafile being recorded, while metrics come from another.
    virtual void SetAttribDC(HDC h) { m_hAttribDC = h; }
    virtual void SetOutputDC(HDC h) { m_hDC = h; }
    // Forgets the handle without closing it; whoever supplied it still has to release it.
    virtual void ReleaseAttribDC() { m_hAttribDC = nullptr; }
    virtual void ReleaseOutputDC() { m_hDC = nullptr; }
    BOOL IsPrinting() const { return m_bPrinting; }
    CWnd* GetWindow() const;

    // init must point to the ANSI DEVMODEA, or be null for the driver's defaults; the void pointer
    // lets the compiler accept anything.
    BOOL CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init)
    { return Attach(::CreateDCA(driver, device, output, (const DEVMODEA*)init)); }
    // An information context answers queries about a device but cannot be drawn on.
    BOOL CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init)
    { return Attach(::CreateICA(driver, device, output, (const DEVMODEA*)init)); }
    // A null dc gives a context compatible with the screen. A new memory context holds a 1 by 1
    // monochrome bitmap, so select a real bitmap before drawing.
    BOOL CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc->GetSafeHdc())); }
    BOOL DeleteDC();
    // Returns the number of the saved state, or zero on failure. Pass it to RestoreDC, which also
    // discards the states saved after it: after saves 1 and 2, RestoreDC(1) undoes both.
    // RestoreDC(-1) goes back one step.
    virtual int SaveDC() { return ::SaveDC(m_hDC); }
    virtual BOOL RestoreDC(int n) { return ::RestoreDC(m_hDC, n); }
    int GetDeviceCaps(int i) const { return ::GetDeviceCaps(m_hAttribDC, i); }
    CPoint GetBrushOrg() const { POINT p{}; ::GetBrushOrgEx(m_hDC, &p); return p; }
    // The origin decides where pattern and hatch brushes start, so adjoining areas painted
    // separately need matching origins. Returns the former origin for restoring.
    CPoint SetBrushOrg(int x, int y) { POINT p{}; ::SetBrushOrgEx(m_hDC, x, y, &p); return p; }
    CPoint SetBrushOrg(POINT pt) { return SetBrushOrg(pt.x, pt.y); }
    DWORD GetLayout() const { return ::GetLayout(m_hDC); }
    DWORD SetLayout(DWORD l) { return ::SetLayout(m_hDC, l); }

    // Selection
    CGdiObject* SelectStockObject(int index);
    // GDI returns the former object of the same kind, which is why the cast to CPen holds. Select
    // it back before p is destroyed; if it is a temporary wrapper, do not keep the pointer beyond
    // the current message.
    CPen* SelectObject(CPen* p) { return static_cast<CPen*>(SelectGdiObject(p->GetSafeHandle())); }
    CBrush* SelectObject(CBrush* b) { return static_cast<CBrush*>(SelectGdiObject(b->GetSafeHandle())); }
    virtual CFont* SelectObject(CFont* f) { return static_cast<CFont*>(SelectGdiObject(f->GetSafeHandle())); }
    CBitmap* SelectObject(CBitmap* b) { return static_cast<CBitmap*>(SelectGdiObject(b->GetSafeHandle())); }
    // For a region GDI returns a code for its complexity and not a former object, hence the int.
    // The region is copied as the clipping area, so r may be deleted afterwards.
    int SelectObject(CRgn* r) { return (int)(INT_PTR)::SelectObject(m_hDC, r->GetSafeHandle()); }
    // Not for regions, since their result is a code and not a handle; use the CRgn overload.
    CGdiObject* SelectObject(CGdiObject* o) { return SelectGdiObject(o->GetSafeHandle()); }
    HGDIOBJ SelectObject(HGDIOBJ h);
    // Palettes need this call of their own, as SelectObject does not accept them. Follow it with
    // RealizePalette so that the colours take effect.
    CPalette* SelectPalette(CPalette* p, BOOL bForceBackground)
    { return CPalette::FromHandle(::SelectPalette(m_hDC, (HPALETTE)p->GetSafeHandle(), bForceBackground)); }
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }
    CPen* GetCurrentPen() const { return CPen::FromHandle((HPEN)::GetCurrentObject(m_hDC, OBJ_PEN)); }
    CBrush* GetCurrentBrush() const { return CBrush::FromHandle((HBRUSH)::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
    CFont* GetCurrentFont() const { return CFont::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT)); }
    CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle((HBITMAP)::GetCurrentObject(m_hDC, OBJ_BITMAP)); }
    CPalette* GetCurrentPalette() const { return CPalette::FromHandle((HPALETTE)::GetCurrentObject(m_hDC, OBJ_PAL)); }

    // Attributes
    COLORREF GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
    int GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
    int GetPolyFillMode() const { return ::GetPolyFillMode(m_hAttribDC); }
    int GetROP2() const { return ::GetROP2(m_hAttribDC); }
    int GetStretchBltMode() const { return ::GetStretchBltMode(m_hAttribDC); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
    virtual COLORREF SetBkColor(COLORREF c);
    int SetBkMode(int m);
    int SetPolyFillMode(int m);
    int SetROP2(int m);
    int SetStretchBltMode(int m);
    virtual COLORREF SetTextColor(COLORREF c);
    COLORREF GetNearestColor(COLORREF c) const { return ::GetNearestColor(m_hAttribDC, c); }

    // Mapping
    int GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
    virtual int SetMapMode(int m);
    CPoint GetViewportOrg() const { POINT p{}; ::GetViewportOrgEx(m_hAttribDC, &p); return p; }
    virtual CPoint SetViewportOrg(int x, int y);
    // Forwards to the virtual form, so an override in a derived class sees calls made either way.
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    virtual CPoint OffsetViewportOrg(int dx, int dy);
    CSize GetViewportExt() const { SIZE s{}; ::GetViewportExtEx(m_hAttribDC, &s); return s; }
    virtual CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    CPoint GetWindowOrg() const { POINT p{}; ::GetWindowOrgEx(m_hAttribDC, &p); return p; }
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint OffsetWindowOrg(int dx, int dy);
    CSize GetWindowExt() const { SIZE s{}; ::GetWindowExtEx(m_hAttribDC, &s); return s; }
    virtual CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    // Converts n points in place, using the mapping mode, origins and extents of the attribute
    // handle.
    void DPtoLP(LPPOINT p, int n = 1) const { ::DPtoLP(m_hAttribDC, p, n); }
    // Treats the rectangle as two consecutive points, its corners. Where the mapping has y growing
    // upwards, the result can have top > bottom; normalize it before using it in tests.
    void DPtoLP(LPRECT r) const { ::DPtoLP(m_hAttribDC, (LPPOINT)r, 2); }
    void DPtoLP(LPSIZE s) const;
    void LPtoDP(LPPOINT p, int n = 1) const { ::LPtoDP(m_hAttribDC, p, n); }
    void LPtoDP(LPRECT r) const { ::LPtoDP(m_hAttribDC, (LPPOINT)r, 2); }
    void LPtoDP(LPSIZE s) const;

    // Clipping
    virtual int GetClipBox(LPRECT r) const { return ::GetClipBox(m_hDC, r); }
    virtual BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL PtVisible(POINT p) const { return PtVisible(p.x, p.y); }
    virtual BOOL RectVisible(LPCRECT r) const { return ::RectVisible(m_hDC, r); }
    int SelectClipRgn(CRgn* r);
    int SelectClipRgn(CRgn* r, int mode);
    int ExcludeClipRect(int l, int t, int r, int b);
    int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
    int ExcludeUpdateRgn(CWnd* wnd);
    int IntersectClipRect(int l, int t, int r, int b);
    int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int OffsetClipRgn(int x, int y);
    // r must already hold a region, which GDI overwrites with a copy. Returns 1 when there is a
    // clipping region, 0 when there is none and -1 on error, so test for 1 and not merely for
    // nonzero.
    int GetClipRgn(CRgn* r) const { return ::GetClipRgn(m_hDC, (HRGN)r->GetSafeHandle()); }

    // Lines and shapes
    CPoint GetCurrentPosition() const { POINT p{}; ::GetCurrentPositionEx(m_hAttribDC, &p); return p; }
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    // The first four values bound the ellipse; the last four are a start and an end point. These
    // need not lie on the curve, because the lines from the centre through them mark where the arc
    // begins and ends.
    BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
    { return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4); }
    BOOL Arc(LPCRECT r, POINT s, POINT e) { return ::Arc(m_hDC, r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y); }
    BOOL Polyline(const POINT* pts, int n) { return ::Polyline(m_hDC, pts, n); }
    // The count must be one more than a multiple of three, as each curve takes two control points
    // and an end point: 4 points make one curve, 7 make two.
    BOOL PolyBezier(const POINT* pts, int n) { return ::PolyBezier(m_hDC, pts, n); }
    BOOL PolyPolyline(const POINT* pts, const DWORD* counts, int n) { return ::PolyPolyline(m_hDC, pts, counts, n); }
    // The right and bottom edges stay unpainted: (0,0,10,10) fills pixels 0 to 9 in each
    // direction.
    void FillRect(LPCRECT r, CBrush* b) { ::FillRect(m_hDC, r, (HBRUSH)b->GetSafeHandle()); }
    void FrameRect(LPCRECT r, CBrush* b) { ::FrameRect(m_hDC, r, (HBRUSH)b->GetSafeHandle()); }
    // Inverting the same area twice brings back the original pixels.
    void InvertRect(LPCRECT r) { ::InvertRect(m_hDC, r); }
    BOOL DrawIcon(int x, int y, HICON h) { return ::DrawIcon(m_hDC, x, y, h); }
    BOOL DrawIcon(POINT p, HICON h) { return ::DrawIcon(m_hDC, p.x, p.y, h); }
    // DST_BITMAP is added here, so flags needs just the state, such as DSS_DISABLED. hBrush
    // matters for DSS_MONO only.
    BOOL DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT flags, HBRUSH hBrush = nullptr)
    { return ::DrawStateA(m_hDC, hBrush, nullptr, (LPARAM)hBitmap, 0, pt.x, pt.y, size.cx, size.cy, flags | DST_BITMAP); }
    BOOL DrawState(CPoint pt, CSize size, HICON hIcon, UINT flags, HBRUSH hBrush = nullptr)
    { return ::DrawStateA(m_hDC, hBrush, nullptr, (LPARAM)hIcon, 0, pt.x, pt.y, size.cx, size.cy, flags | DST_ICON); }
    BOOL DrawState(CPoint pt, CSize size, LPCSTR text, UINT flags, BOOL bPrefix = TRUE, int len = 0, HBRUSH hBrush = nullptr)
    {
        // A len of 0 means that text is null-terminated and gets measured by Windows. With the
        // prefix type an ampersand underlines the next character; pass bPrefix = FALSE for text
        // that may contain literal ampersands.
        return ::DrawStateA(m_hDC, hBrush, nullptr, (LPARAM)text, (WPARAM)len, pt.x, pt.y, size.cx, size.cy,
                            flags | (bPrefix ? DST_PREFIXTEXT : DST_TEXT));
    }
    BOOL Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
    { return ::Chord(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4); }
    // Drawn by XOR, so a second call with the same rectangle erases it. Keep the calls paired.
    void DrawFocusRect(LPCRECT r) { ::DrawFocusRect(m_hDC, r); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
    BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
    { return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4); }
    // The last point is joined to the first automatically. For crossing outlines the mode from
    // SetPolyFillMode decides what is filled.
    BOOL Polygon(const POINT* pts, int n) { return ::Polygon(m_hDC, pts, n); }
    BOOL PolyPolygon(const POINT* pts, const INT* counts, int n) { return ::PolyPolygon(m_hDC, pts, counts, n); }
    // Outlines with the current pen and fills with the current brush; select the stock NULL_BRUSH
    // to get the outline alone.
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
    // p holds the full width and height of the corner ellipse, so the corner radius is half of
    // each.
    BOOL RoundRect(LPCRECT r, POINT p) { return ::RoundRect(m_hDC, r->left, r->top, r->right, r->bottom, p.x, p.y); }
    BOOL FillRgn(CRgn* r, CBrush* b) { return ::FillRgn(m_hDC, (HRGN)r->GetSafeHandle(), (HBRUSH)b->GetSafeHandle()); }
    BOOL FrameRgn(CRgn* r, CBrush* b, int w, int h)
    { return ::FrameRgn(m_hDC, (HRGN)r->GetSafeHandle(), (HBRUSH)b->GetSafeHandle(), w, h); }
    BOOL InvertRgn(CRgn* r) { return ::InvertRgn(m_hDC, (HRGN)r->GetSafeHandle()); }
    BOOL PaintRgn(CRgn* r) { return ::PaintRgn(m_hDC, (HRGN)r->GetSafeHandle()); }

    // The solid fill that keeps the brush untouched (through the background colour).
    void FillSolidRect(LPCRECT r, COLORREF c);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF c);
    // A raised or sunken frame: top and left in one colour, bottom and right in the other.
    void Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    // The tracking rectangle of dragging: the new frame drawn, the last one erased, both
    // with the halftone brush (or the given brushes) and PATINVERT.
    void DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast,
                      CBrush* pBrush = nullptr, CBrush* pBrushLast = nullptr);
    // A process-wide brush of alternating pixels (50 % grey pattern); do not delete it.
    static CBrush* PASCAL GetHalftoneBrush();
    // r is not const because BF_ADJUST in flags shrinks it to the area inside the edge.
    BOOL DrawEdge(LPRECT r, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, r, edge, flags); }
    BOOL DrawFrameControl(LPRECT r, UINT type, UINT state) { return ::DrawFrameControl(m_hDC, r, type, state); }

    // Bitmaps
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
    // A null src passes a null handle, which suits only raster operations that use no source.
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop)
    { return ::BitBlt(m_hDC, x, y, w, h, src->GetSafeHdc(), xs, ys, rop); }
    // Extents of opposite sign in source and destination mirror the image. Quality when shrinking
    // depends on the stretch mode of the destination.
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop)
    { return ::StretchBlt(m_hDC, x, y, w, h, src->GetSafeHdc(), xs, ys, ws, hs, rop); }
    // mask must be monochrome. rop packs two operations, built with MAKEROP4: the foreground one
    // applies where the mask bit is 1, the background one where it is 0.
    BOOL MaskBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, CBitmap& mask, int xm, int ym, DWORD rop)
    { return ::MaskBlt(m_hDC, x, y, w, h, src->GetSafeHdc(), xs, ys, (HBITMAP)mask.m_hObject, xm, ym, rop); }
    BOOL TransparentBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, UINT clr)
    { return ::TransparentBlt(m_hDC, x, y, w, h, src->GetSafeHdc(), xs, ys, ws, hs, clr); }
    // With AC_SRC_ALPHA the source colours must already be multiplied by their alpha: pure red at
    // alpha 128 is stored as red 128, not 255.
    BOOL AlphaBlend(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, BLENDFUNCTION bf)
    { return ::AlphaBlend(m_hDC, x, y, w, h, src->GetSafeHdc(), xs, ys, ws, hs, bf); }
    // mode decides what mesh points to, an array of GRADIENT_RECT or of GRADIENT_TRIANGLE. nm
    // counts these elements, not bytes.
    BOOL GradientFill(TRIVERTEX* v, ULONG nv, void* mesh, ULONG nm, DWORD mode)
    { return ::GradientFill(m_hDC, v, nv, mesh, nm, mode); }
    // Returns CLR_INVALID for a point outside the clipping region, so compare before using the
    // result as a colour.
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT p) const { return ::GetPixel(m_hDC, p.x, p.y); }
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
    COLORREF SetPixel(POINT p, COLORREF c) { return ::SetPixel(m_hDC, p.x, p.y, c); }
    // Reports just success and not the colour actually set, which spares GDI work compared with
    // SetPixel.
    BOOL SetPixelV(int x, int y, COLORREF c) { return ::SetPixelV(m_hDC, x, y, c); }
    BOOL SetPixelV(POINT p, COLORREF c) { return ::SetPixelV(m_hDC, p.x, p.y, c); }
    // Here c is the border at which filling stops. ExtFloodFill can also do the reverse: with
    // FLOODFILLSURFACE it spreads for as long as the pixels have colour c.
    BOOL FloodFill(int x, int y, COLORREF c) { return ::FloodFill(m_hDC, x, y, c); }
    BOOL ExtFloodFill(int x, int y, COLORREF c, UINT type) { return ::ExtFloodFill(m_hDC, x, y, c, type); }

    // Text
    virtual BOOL TextOut(int x, int y, LPCSTR s, int n) { return ::TextOutA(m_hDC, x, y, s, n); }
    // Goes through the virtual overload, so a derived context that replaces it handles both forms.
    BOOL TextOut(int x, int y, const CString& s) { return TextOut(x, y, (LPCSTR)s, s.GetLength()); }
    virtual BOOL ExtTextOut(int x, int y, UINT opts, LPCRECT r, LPCSTR s, UINT n, LPINT dx)
    { return ::ExtTextOutA(m_hDC, x, y, opts, r, s, n, dx); }
    // Calls Win32 directly, so an override of the virtual ExtTextOut is not involved in this form.
    BOOL ExtTextOut(int x, int y, UINT opts, LPCRECT r, const CString& s, LPINT dx)
    { return ::ExtTextOutA(m_hDC, x, y, opts, r, s, (UINT)s.GetLength(), dx); }
    // With DT_CALCRECT nothing is drawn and r is resized to fit the text instead. n = -1 means a
    // null-terminated string. Returns the text height.
    virtual int DrawText(LPCSTR s, int n, LPRECT r, UINT fmt) { return ::DrawTextA(m_hDC, s, n, r, fmt); }
    int DrawText(const CString& s, LPRECT r, UINT fmt) { return DrawText((LPCSTR)s, s.GetLength(), r, fmt); }
    // s is writable because DT_MODIFYSTRING stores the shortened text back; the buffer then needs
    // room for four characters beyond the text.
    int DrawTextEx(LPSTR s, int n, LPRECT r, UINT fmt, LPDRAWTEXTPARAMS p)
    { return ::DrawTextExA(m_hDC, s, n, r, fmt, p); }
    int DrawTextEx(const CString& s, LPRECT r, UINT fmt, LPDRAWTEXTPARAMS p);
    // Measures with the font selected in the attribute handle, whereas GetOutputTextExtent uses
    // the output handle; the results differ when the two have different fonts. A failed call gives
    // 0,0.
    CSize GetTextExtent(LPCSTR s, int n) const { SIZE sz{}; ::GetTextExtentPoint32A(m_hAttribDC, s, n, &sz); return sz; }
    CSize GetTextExtent(const CString& s) const { return GetTextExtent((LPCSTR)s, s.GetLength()); }
    CSize GetOutputTextExtent(LPCSTR s, int n) const { SIZE sz{}; ::GetTextExtentPoint32A(m_hDC, s, n, &sz); return sz; }
    CSize GetOutputTextExtent(const CString& s) const { return GetOutputTextExtent((LPCSTR)s, s.GetLength()); }
    // Win32 packs the height into the high word and the width into the low one, which the DWORD
    // constructor splits: 0x00100050 becomes cx = 80, cy = 16.
    CSize GetTabbedTextExtent(LPCSTR s, int n, int nTabs, LPINT tabs) const
    { return CSize(::GetTabbedTextExtentA(m_hAttribDC, s, n, nTabs, tabs)); }
    BOOL GetTextMetrics(LPTEXTMETRICA tm) const { return ::GetTextMetricsA(m_hAttribDC, tm); }
    BOOL GetOutputTextMetrics(LPTEXTMETRICA tm) const { return ::GetTextMetricsA(m_hDC, tm); }
    int GetTextFace(int n, LPSTR face) const { return ::GetTextFaceA(m_hAttribDC, n, face); }
    int GetTextFace(CString& face) const;
    UINT GetTextAlign() const { return ::GetTextAlign(m_hAttribDC); }
    UINT SetTextAlign(UINT f);
    int GetTextCharacterExtra() const { return ::GetTextCharacterExtra(m_hAttribDC); }
    int SetTextCharacterExtra(int n);
    // buf needs last - first + 1 entries, as both ends are included: 'A' to 'Z' takes 26.
    BOOL GetCharWidth(UINT first, UINT last, LPINT buf) const { return ::GetCharWidthA(m_hAttribDC, first, last, buf); }
    // With a null fn, data is taken as a pointer to the text; n = 0 then has its length
    // calculated.
    BOOL GrayString(CBrush* b, GRAYSTRINGPROC fn, LPARAM data, int n, int x, int y, int w, int h)
    { return ::GrayStringA(m_hDC, (HBRUSH)b->GetSafeHandle(), fn, data, n, x, y, w, h); }

    // Scrolling and printing
    BOOL ScrollDC(int dx, int dy, LPCRECT scroll, LPCRECT clip, CRgn* update, LPRECT rcUpdate)
    { return ::ScrollDC(m_hDC, dx, dy, scroll, clip, (HRGN)update->GetSafeHandle(), rcUpdate); }
    int StartDoc(LPDOCINFOA di) { return ::StartDocA(m_hDC, di); }
    // Zeroing leaves lpszOutput null, so output goes to the device and not to a file. cbSize must
    // be set before the call.
    int StartDoc(LPCSTR name) { DOCINFOA di{}; di.cbSize = sizeof di; di.lpszDocName = name; return StartDoc(&di); }
    // Pages go between StartDoc and EndDoc, each enclosed in StartPage and EndPage. A result of
    // zero or less is an error.
    int StartPage() { return ::StartPage(m_hDC); }
    int EndPage() { return ::EndPage(m_hDC); }
    int EndDoc() { return ::EndDoc(m_hDC); }
    // Ends the job and drops what it can of the output; do not call EndDoc afterwards.
    int AbortDoc() { return ::AbortDoc(m_hDC); }
    int Escape(int esc, int nIn, LPCSTR in, LPVOID out) { return ::Escape(m_hDC, esc, nIn, in, out); }
    // Scales the picture to fit r. The metafile remains the caller's to delete.
    BOOL PlayMetaFile(HENHMETAFILE h, LPCRECT r) { return ::PlayEnhMetaFile(m_hDC, h, r); }

protected:
    // The common path of the SelectObject overloads that take a wrapper pointer, except the one
    // for regions; they cast its result back to their own type.
    CGdiObject* SelectGdiObject(HGDIOBJ h);

private:
    // A copy would share the handles, and both objects would release them on destruction.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
};

// A device context for WM_PAINT: BeginPaint in the constructor, EndPaint in the destructor.
class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    // After BeginPaint, rcPaint holds the area that needs repainting, which lets a handler skip
    // the rest. EndPaint needs the same structure, so leave it unchanged.
    PAINTSTRUCT m_ps{};
protected:
    // Kept because EndPaint has to name the window that BeginPaint was given.
    HWND m_hWnd = nullptr;
};

// The client area (GetDC/ReleaseDC); a null window means the screen.
class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    // Window contexts are meant to be held briefly, so create the object locally and let its scope
    // end the use.
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;
protected:
    // ReleaseDC needs the window together with the context; null goes with the screen.
    HWND m_hWnd = nullptr;
};

// The whole window including its frame (GetWindowDC/ReleaseDC).
class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    // The origin is the corner of the whole window, so client coordinates must be shifted by the
    // frame and caption before use here.
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;
protected:
    HWND m_hWnd = nullptr;
};

// An enhanced metafile recorder. Close hands back the metafile, which the caller deletes.
class CMetaFileDC : public CDC {
    DECLARE_DYNAMIC(CMetaFileDC)
public:
    CMetaFileDC() {}
    ~CMetaFileDC() override;
    // In an enhanced metafile bounds is in hundredths of a millimetre, not pixels, so 10 mm is
    // 1000.
    BOOL CreateEnhanced(CDC* refDC, LPCSTR fileName, LPCRECT bounds, LPCSTR description);
    // Ends the recording, so finish all drawing first. The handle returned can be played with
    // CDC::PlayMetaFile.
    HENHMETAFILE CloseEnhanced();
};
