// CDialogTemplate: dialog templates in memory, classic (DLGTEMPLATE) and extended
// (DLGTEMPLATEEX), with their font.
#include <framework/dialog.h>
#include <cstring>
#include <vector>

namespace {
// Layout of a template header, found by walking it within cbMax bytes.
struct Header {
    bool ex = false;
    DWORD style = 0;
    UINT cdit = 0;
    // Byte offset of the style DWORD, 0 in a classic template and 12 in an extended one; SetFont
    // patches the copied style through it.
    UINT styleOffset = 0;
    UINT fontOffset = 0;  // where the font block starts (or would start)
    UINT headerEnd = 0;   // end of the header (font included), before alignment
    bool hasFont = false;
    WORD pointSize = 0;
    // Weight, italic and charset keep these defaults when the template has no font block; SetFont
    // then writes them into an extended template.
    WORD weight = FW_NORMAL;
    BYTE italic = 0;
    BYTE charset = DEFAULT_CHARSET;
    UINT faceOffset = 0;
};

// Moves off past one variable field: a lone 0x0000 word is empty, 0xFFFF is followed by a one-word
// ordinal, anything else is a UTF-16 string up to its zero. On false the field runs past cbMax and
// off may already have moved, so callers must give up.
bool SkipSzOrOrd(const BYTE* base, UINT& off, UINT cbMax)
{
    if (off + 2 > cbMax)
        return false;
    WORD w;
    memcpy(&w, base + off, 2);
    if (w == 0x0000) {
        off += 2;
        return true;
    }
    if (w == 0xFFFF) {
        off += 4;
        return off <= cbMax;
    }
    for (;;) {
        if (off + 2 > cbMax)
            return false;
        memcpy(&w, base + off, 2);
        off += 2;
        if (w == 0)
            return true;
    }
}

UINT Align4(UINT off)
{
    // Rounds up to a multiple of 4: 50 gives 53 & ~3 = 52, while 52 stays 52.
    return (off + 3) & ~3u;
}

// Checks its reads against cbMax. The fixed part takes 18 bytes, or 26 when extended; menu, class
// and title follow as variable fields, then the font block if DS_SETFONT is set. On false, h may
// be half filled and must not be used.
bool ParseHeader(const BYTE* p, UINT cbMax, Header& h)
{
    if (!p || cbMax < 18)
        return false;
    WORD w[2];
    memcpy(w, p, 4);
    h.ex = w[0] == 1 && w[1] == 0xFFFF;
    UINT off;
    if (h.ex) {
        if (cbMax < 26)
            return false;
        h.styleOffset = 12;
        memcpy(&h.style, p + 12, 4);
        WORD n;
        memcpy(&n, p + 16, 2);
        h.cdit = n;
        off = 26;
    } else {
        h.styleOffset = 0;
        memcpy(&h.style, p, 4);
        WORD n;
        memcpy(&n, p + 8, 2);
        h.cdit = n;
        off = 18;
    }
    if (!SkipSzOrOrd(p, off, cbMax) || !SkipSzOrOrd(p, off, cbMax) || !SkipSzOrOrd(p, off, cbMax))
        return false;
    // Taken before the DS_SETFONT test, so without a font it marks where SetFont inserts one.
    h.fontOffset = off;
    h.hasFont = (h.style & DS_SETFONT) != 0;
    if (h.hasFont) {
        if (off + 2 > cbMax)
            return false;
        memcpy(&h.pointSize, p + off, 2);
        off += 2;
        if (h.ex) {
            if (off + 4 > cbMax)
                return false;
            memcpy(&h.weight, p + off, 2);
            h.italic = p[off + 2];
            h.charset = p[off + 3];
            off += 4;
        }
        h.faceOffset = off;
        if (!SkipSzOrOrd(p, off, cbMax))
            return false;
    }
    h.headerEnd = off;
    return true;
}

// Walks the header and its cdit items and returns the end offset, or 0 if anything runs past
// cbMax. Callers use the 0 to reject a template, so this validates as well as measures.
UINT TemplateSize(const BYTE* p, UINT cbMax)
{
    Header h;
    if (!ParseHeader(p, cbMax, h))
        return 0;
    UINT off = h.headerEnd;
    for (UINT i = 0; i < h.cdit; i++) {
        // Items start on DWORD boundaries counted from the template start. With headerEnd 50, a
        // classic item starts at 52 and its class field at 70.
        off = Align4(off) + (h.ex ? 24u : 18u);
        if (off > cbMax || !SkipSzOrOrd(p, off, cbMax) || !SkipSzOrOrd(p, off, cbMax) || off + 2 > cbMax)
            return 0;
        WORD extra;
        memcpy(&extra, p + off, 2);
        off += 2 + extra;
        if (off > cbMax)
            return 0;
    }
    return off;
}

CString FaceAt(const BYTE* p, UINT off, UINT cbMax)
{
    std::vector<WCHAR> face;
    for (; off + 2 <= cbMax; off += 2) {
        WCHAR c;
        memcpy(&c, p + off, 2);
        if (!c)
            break;
        face.push_back(c);
    }
    face.push_back(0);
    char buf[LF_FACESIZE * 2] = "";
    ::WideCharToMultiByte(CP_ACP, 0, face.data(), -1, buf, sizeof buf, nullptr, nullptr);
    return CString(buf);
}
}  // namespace

CDialogTemplate::CDialogTemplate(const DLGTEMPLATE* pTemplate)
{
    if (pTemplate) {
        UINT cb = GetTemplateSize(pTemplate);
        if (cb)
            SetTemplate(pTemplate, cb);
    }
}

// Takes over the handle without copying, but only if its contents parse; the destructor then frees
// it. A rejected handle remains the caller's.
CDialogTemplate::CDialogTemplate(HGLOBAL hTemplate)
{
    if (!hTemplate)
        return;
    auto* p = static_cast<const DLGTEMPLATE*>(::GlobalLock(hTemplate));
    UINT cb = (UINT)::GlobalSize(hTemplate);
    if (p && TemplateSize(reinterpret_cast<const BYTE*>(p), cb)) {
        m_hTemplate = hTemplate;
        m_dwTemplateSize = TemplateSize(reinterpret_cast<const BYTE*>(p), cb);
    }
    ::GlobalUnlock(hTemplate);
}

CDialogTemplate::~CDialogTemplate()
{
    if (m_hTemplate)
        ::GlobalFree(m_hTemplate);
}

UINT AFX_CDECL CDialogTemplate::GetTemplateSize(const DLGTEMPLATE* pTemplate, UINT cbMax)
{
    return TemplateSize(reinterpret_cast<const BYTE*>(pTemplate), cbMax);
}

BOOL AFX_CDECL CDialogTemplate::HasFont(const DLGTEMPLATE* pTemplate)
{
    Header h;
    // A bare pointer brings no size, so the walk is bounded at 64 KB.
    return ParseHeader(reinterpret_cast<const BYTE*>(pTemplate), 0x10000, h) && h.hasFont;
}

BOOL CDialogTemplate::Load(LPCTSTR lpDialogTemplateID)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpDialogTemplateID, RT_DIALOG);
    HRSRC hRes = ::FindResourceA(hInst, lpDialogTemplateID, RT_DIALOG);
    if (!hRes)
        return FALSE;
    HGLOBAL hRsrc = ::LoadResource(hInst, hRes);
    if (!hRsrc)
        return FALSE;
    auto* p = static_cast<const DLGTEMPLATE*>(::LockResource(hRsrc));
    UINT cb = TemplateSize(reinterpret_cast<const BYTE*>(p), ::SizeofResource(hInst, hRes));
    return cb ? SetTemplate(p, cb) : FALSE;
}

// Validation, allocation and copying come before the old block is freed, so a failure leaves the
// current template in place, and pTemplate may point into the current block.
BOOL CDialogTemplate::SetTemplate(const DLGTEMPLATE* pTemplate, UINT cb)
{
    if (!pTemplate || cb == 0 || TemplateSize(reinterpret_cast<const BYTE*>(pTemplate), cb) == 0)
        return FALSE;
    HGLOBAL h = ::GlobalAlloc(GPTR, cb);
    if (!h)
        return FALSE;
    memcpy(h, pTemplate, cb);  // GPTR: the handle is the pointer
    if (m_hTemplate)
        ::GlobalFree(m_hTemplate);
    m_hTemplate = h;
    m_dwTemplateSize = cb;
    // HasFont reads m_hTemplate and m_dwTemplateSize, so both must be set first.
    m_bSystemFont = !HasFont();
    return TRUE;
}

// The caller must free the returned block; with the member null, the destructor leaves it alone.
HGLOBAL CDialogTemplate::Detach()
{
    HGLOBAL h = m_hTemplate;
    m_hTemplate = nullptr;
    m_dwTemplateSize = 0;
    return h;
}

BOOL CDialogTemplate::HasFont() const
{
    if (!m_hTemplate)
        return FALSE;
    Header h;
    auto* p = static_cast<const BYTE*>(::GlobalLock(m_hTemplate));
    BOOL ok = ParseHeader(p, m_dwTemplateSize, h) && h.hasFont;
    ::GlobalUnlock(m_hTemplate);
    return ok;
}

BOOL AFX_CDECL CDialogTemplate::GetFont(const DLGTEMPLATE* pTemplate, CString& strFaceName, WORD& nFontSize)
{
    Header h;
    auto* p = reinterpret_cast<const BYTE*>(pTemplate);
    if (!ParseHeader(p, 0x10000, h) || !h.hasFont)
        return FALSE;
    nFontSize = h.pointSize;
    strFaceName = FaceAt(p, h.faceOffset, h.headerEnd);
    return TRUE;
}

BOOL CDialogTemplate::GetFont(CString& strFaceName, WORD& nFontSize) const
{
    if (!m_hTemplate)
        return FALSE;
    auto* p = static_cast<const BYTE*>(::GlobalLock(m_hTemplate));
    Header h;
    BOOL ok = ParseHeader(p, m_dwTemplateSize, h) && h.hasFont;
    if (ok) {
        nFontSize = h.pointSize;
        strFaceName = FaceAt(p, h.faceOffset, h.headerEnd);
    }
    ::GlobalUnlock(m_hTemplate);
    return ok;
}

// Rebuilds the template in out: header up to the font block, new font block, padding, then the old
// items unchanged. An existing font is replaced, a missing one added; an extended template keeps
// its weight, italic and charset.
BOOL CDialogTemplate::SetFont(LPCTSTR lpFaceName, WORD nFontSize)
{
    if (!m_hTemplate || !lpFaceName)
        return FALSE;
    auto* p = static_cast<const BYTE*>(::GlobalLock(m_hTemplate));
    Header h;
    if (!ParseHeader(p, m_dwTemplateSize, h)) {
        ::GlobalUnlock(m_hTemplate);
        return FALSE;
    }
    WCHAR face[LF_FACESIZE] = {};
    ::MultiByteToWideChar(CP_ACP, 0, lpFaceName, -1, face, LF_FACESIZE - 1);
    std::vector<BYTE> out(p, p + h.fontOffset);
    DWORD style = h.style | DS_SETFONT;
    memcpy(out.data() + h.styleOffset, &style, 4);
    auto put = [&out](const void* d, size_t n) {
        const BYTE* b = static_cast<const BYTE*>(d);
        out.insert(out.end(), b, b + n);
    };
    put(&nFontSize, 2);
    if (h.ex) {
        put(&h.weight, 2);
        put(&h.italic, 1);
        put(&h.charset, 1);
    }
    put(face, (wcslen(face) + 1) * sizeof(WCHAR));
    // Items move from one aligned offset to another, which keeps their DWORD alignment: if the old
    // header ends at 50 and the new one at 58, the bytes from 52 on go to 60.
    const UINT oldItems = Align4(h.headerEnd);
    while (out.size() % 4)
        out.push_back(0);
    // A template without items may end before the aligned offset; then there is nothing to copy.
    if (oldItems < m_dwTemplateSize)
        out.insert(out.end(), p + oldItems, p + m_dwTemplateSize);
    ::GlobalUnlock(m_hTemplate);
    // All bytes are in out by now. The old block is freed only once the new one exists, so a
    // failed allocation changes nothing.
    HGLOBAL hNew = ::GlobalAlloc(GPTR, out.size());
    if (!hNew)
        return FALSE;
    memcpy(hNew, out.data(), out.size());
    ::GlobalFree(m_hTemplate);
    m_hTemplate = hNew;
    m_dwTemplateSize = (DWORD)out.size();
    m_bSystemFont = FALSE;
    return TRUE;
}

void CDialogTemplate::GetSizeInDialogUnits(SIZE* pSize) const
{
    pSize->cx = pSize->cy = 0;
    if (!m_hTemplate)
        return;
    auto* p = static_cast<const BYTE*>(::GlobalLock(m_hTemplate));
    short cx, cy;
    const bool ex = IsDialogEx(reinterpret_cast<const DLGTEMPLATE*>(p));
    memcpy(&cx, p + (ex ? 22 : 14), 2);
    memcpy(&cy, p + (ex ? 24 : 16), 2);
    pSize->cx = cx;
    pSize->cy = cy;
    ::GlobalUnlock(m_hTemplate);
}

void CDialogTemplate::GetSizeInPixels(SIZE* pSize) const
{
    GetSizeInDialogUnits(pSize);
    CString face;
    WORD size = 0;
    int baseX, baseY;
    if (GetFont(face, size)) {
        HDC hdc = ::GetDC(nullptr);
        LOGFONTA lf{};
        // A negative height asks for character height instead of cell height; 8 points at 96 dpi
        // give -11.
        lf.lfHeight = -::MulDiv(size, ::GetDeviceCaps(hdc, LOGPIXELSY), 72);
        lf.lfCharSet = DEFAULT_CHARSET;
        lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
        HFONT hFont = ::CreateFontIndirectA(&lf);
        HGDIOBJ old = ::SelectObject(hdc, hFont);
        TEXTMETRICA tm{};
        ::GetTextMetricsA(hdc, &tm);
        SIZE ext{};
        ::GetTextExtentPoint32A(hdc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &ext);
        ::SelectObject(hdc, old);
        ::DeleteObject(hFont);
        ::ReleaseDC(nullptr, hdc);
        // Average letter width, rounded: an extent of 312 gives 312 / 26 = 12, then (12 + 1) / 2 =
        // 6.
        baseX = (ext.cx / 26 + 1) / 2;
        baseY = tm.tmHeight;
    } else {
        LONG units = ::GetDialogBaseUnits();
        baseX = LOWORD(units);
        baseY = HIWORD(units);
    }
    // A horizontal unit is a quarter of the base width, a vertical one an eighth of the base
    // height. With a base of 6 by 13, 200 by 100 units become 300 by 163 pixels, as MulDiv rounds.
    pSize->cx = ::MulDiv(pSize->cx, baseX, 4);
    pSize->cy = ::MulDiv(pSize->cy, baseY, 8);
}
