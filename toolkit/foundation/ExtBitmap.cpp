// CExtBitmap surface: the pixel block, pixel access, alpha premultiplication, the cache
// variant, and the system entry points the bitmap code uses.
#include "ExtBitmap.h"
#include "ExtPaintManagerHolder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// ---------------------------------------------------------------------------------------
// Pixel block

namespace {

// The prefix holds four channel masks and a flags word in its first 20 bytes. Its size is a
// multiple of 16, so the header behind it stays 16-aligned.
const UINT kPrefixBytes = 32;

// Colour table plus header, rounded up to 16 (the pixels start 16-aligned).
UINT HeaderAreaBytes(UINT tableLength)
{
    // 256 colours give 40 + 1024 = 1064, rounded up to 1072; with no colour table the 40 bytes
    // become 48.
    return (40u + 4u * tableLength + 15u) & ~15u;
}

// Block pointers handed around point at the header, so the prefix is reached by stepping back.
// Passing a pointer that ExtDibAllocate did not make would read foreign memory.
DWORD* PrefixOf(const BITMAPINFOHEADER* pBlock)
{
    return reinterpret_cast<DWORD*>(reinterpret_cast<BYTE*>(const_cast<BITMAPINFOHEADER*>(pBlock)) - kPrefixBytes);
}

} // namespace

// Depths outside the list fall back to 8 instead of failing; 15, for instance, becomes 8.
int ExtDibNormalizeBitCount(int bpp)
{
    switch (bpp) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return bpp;
    default:
        return 8;
    }
}

// Bytes per row, rounded up to whole bytes and then to a multiple of 4: 5 pixels at 24 bits need
// 15 bytes and take 16. The sum is done in 64 bits, and a result too large for UINT gives 0.
UINT ExtDibStride(int width, int bpp)
{
    if (width <= 0 || bpp <= 0)
        return 0;
    ULONGLONG bytes = ((ULONGLONG)width * (ULONGLONG)bpp + 7u) / 8u;
    bytes = (bytes + 3u) & ~ULONGLONG(3);
    if (bytes > 0xFFFFFFFFull)
        return 0;
    return (UINT)bytes;
}

// Depths up to 8 bits are indexed and get a full table, such as 16 entries for 4 bits; deeper
// formats have none.
UINT ExtDibColorTableLengthForBitCount(int bpp)
{
    return (bpp >= 1 && bpp <= 8) ? (1u << bpp) : 0u;
}

// Counts prefix, header area and rows, but not the alignment padding that ExtDibAllocate adds. A
// 10 by 10 image at 32 bits takes 32 + 48 + 10 * 40 = 480 bytes.
ULONGLONG ExtDibBlockSizeFor(int width, int height, int bpp)
{
    if (width <= 0 || height <= 0)
        return 0;
    ULONGLONG stride = ((ULONGLONG)width * (ULONGLONG)bpp + 7u) / 8u;
    stride = (stride + 3u) & ~ULONGLONG(3);
    return kPrefixBytes + HeaderAreaBytes(ExtDibColorTableLengthForBitCount(bpp)) +
           (ULONGLONG)height * stride;
}

// Returns a zeroed pixel block owned by the caller, or null for a bad size, a block over the limit
// or lack of memory. The result points into the middle of the allocation, so it must be released
// with ExtDibFree and never with free.
LPBITMAPINFOHEADER ExtDibAllocate(int width, int height, int bpp, DWORD redMask, DWORD greenMask,
                                  DWORD blueMask, DWORD alphaMask, DWORD flags)
{
    if (width <= 0 || height <= 0 || width > __EXT_DIB_MAX_SIDE || height > __EXT_DIB_MAX_SIDE)
        return nullptr;
    bpp = ExtDibNormalizeBitCount(bpp);
    // The size is worked out after the depth is normalised, so it fits the format really stored.
    const ULONGLONG total = ExtDibBlockSizeFor(width, height, bpp);
    if (total == 0 || total > __EXT_DIB_MAX_BLOCK_BYTES)
        return nullptr;
    // Room for the alignment and the stored raw address in front of the block.
    const size_t rawSize = (size_t)total + 16 + sizeof(void*);
    BYTE* raw = static_cast<BYTE*>(std::calloc(1, rawSize));
    if (raw == nullptr)
        return nullptr;
    // Space for a pointer is reserved before rounding up, so the slot just below the aligned
    // address lies inside the allocation. With 8-byte pointers, raw address 0x1000 gives block
    // 0x1010 and slot 0x1008.
    uintptr_t aligned = ((uintptr_t)raw + sizeof(void*) + 15u) & ~uintptr_t(15);
    reinterpret_cast<void**>(aligned)[-1] = raw;
    BYTE* block = reinterpret_cast<BYTE*>(aligned);
    DWORD* prefix = reinterpret_cast<DWORD*>(block);
    prefix[0] = redMask;
    prefix[1] = greenMask;
    prefix[2] = blueMask;
    prefix[3] = alphaMask;
    prefix[4] = flags;
    LPBITMAPINFOHEADER hdr = reinterpret_cast<LPBITMAPINFOHEADER>(block + kPrefixBytes);
    const UINT table = ExtDibColorTableLengthForBitCount(bpp);
    hdr->biSize = sizeof(BITMAPINFOHEADER);
    hdr->biWidth = width;
    // A positive height means bottom-up storage: stored row 0 is the lowest line of the picture.
    hdr->biHeight = height;
    hdr->biPlanes = 1;
    hdr->biBitCount = (WORD)bpp;
    hdr->biCompression = BI_RGB;
    hdr->biSizeImage = 0;
    hdr->biXPelsPerMeter = 0;
    hdr->biYPelsPerMeter = 0;
    hdr->biClrUsed = table;
    hdr->biClrImportant = table;
    return hdr;
}

// Steps back over the prefix, then frees the raw address that ExtDibAllocate stored just below it.
void ExtDibFree(LPBITMAPINFOHEADER pBlock)
{
    if (pBlock == nullptr)
        return;
    BYTE* block = reinterpret_cast<BYTE*>(pBlock) - kPrefixBytes;
    std::free(reinterpret_cast<void**>(block)[-1]);
}

ULONGLONG ExtDibBlockSize(const BITMAPINFOHEADER* pBlock)
{
    if (pBlock == nullptr)
        return 0;
    return ExtDibBlockSizeFor(pBlock->biWidth, pBlock->biHeight, pBlock->biBitCount);
}

UINT ExtDibStrideOf(const BITMAPINFOHEADER* pBlock)
{
    return pBlock ? ExtDibStride(pBlock->biWidth, pBlock->biBitCount) : 0;
}

UINT ExtDibColorTableLength(const BITMAPINFOHEADER* pBlock)
{
    return pBlock ? ExtDibColorTableLengthForBitCount(pBlock->biBitCount) : 0;
}

// The table begins right after the 40-byte header. The pointer is not checked, so it must not be
// null.
RGBQUAD* ExtDibColorTable(LPBITMAPINFOHEADER pBlock)
{
    return reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(pBlock) + 40);
}

// The pixel start depends on the colour table length, so the bit count in the header must not be
// changed once the block is filled.
BYTE* ExtDibBits(LPBITMAPINFOHEADER pBlock)
{
    return reinterpret_cast<BYTE*>(pBlock) + HeaderAreaBytes(ExtDibColorTableLength(pBlock));
}

const BYTE* ExtDibBits(const BITMAPINFOHEADER* pBlock)
{
    return ExtDibBits(const_cast<LPBITMAPINFOHEADER>(pBlock));
}

// Rows count from the bottom of the picture, and the index is not range-checked. It is widened
// before multiplying so that large images do not overflow.
BYTE* ExtDibRow(LPBITMAPINFOHEADER pBlock, int storedRow)
{
    return ExtDibBits(pBlock) + (size_t)storedRow * ExtDibStrideOf(pBlock);
}

const BYTE* ExtDibRow(const BITMAPINFOHEADER* pBlock, int storedRow)
{
    return ExtDibRow(const_cast<LPBITMAPINFOHEADER>(pBlock), storedRow);
}

// Indexes 0 to 3 stand for red, green, blue and alpha; a null block or another index reads as 0.
DWORD ExtDibGetMask(const BITMAPINFOHEADER* pBlock, int index)
{
    return (pBlock && index >= 0 && index < 4) ? PrefixOf(pBlock)[index] : 0;
}

void ExtDibSetMask(LPBITMAPINFOHEADER pBlock, int index, DWORD value)
{
    if (pBlock && index >= 0 && index < 4)
        PrefixOf(pBlock)[index] = value;
}

DWORD ExtDibGetFlags(const BITMAPINFOHEADER* pBlock)
{
    return pBlock ? PrefixOf(pBlock)[4] : 0;
}

void ExtDibSetFlags(LPBITMAPINFOHEADER pBlock, DWORD flags)
{
    if (pBlock)
        PrefixOf(pBlock)[4] = flags;
}

bool ExtDibIsPremultiplied(const BITMAPINFOHEADER* pBlock)
{
    return (ExtDibGetFlags(pBlock) & __EXT_DIB_FLAG_PREMULTIPLIED) != 0;
}

// Changes the mark alone; the pixels must be converted separately, as MakeStraightAlpha does.
void ExtDibSetPremultiplied(LPBITMAPINFOHEADER pBlock, bool premultiplied)
{
    if (pBlock == nullptr)
        return;
    DWORD f = ExtDibGetFlags(pBlock);
    ExtDibSetFlags(pBlock, premultiplied ? (f | __EXT_DIB_FLAG_PREMULTIPLIED)
                                         : (f & ~DWORD(__EXT_DIB_FLAG_PREMULTIPLIED)));
}

LPBITMAPINFOHEADER ExtDibClone(const BITMAPINFOHEADER* pBlock)
{
    if (pBlock == nullptr)
        return nullptr;
    LPBITMAPINFOHEADER copy =
        ExtDibAllocate(pBlock->biWidth, pBlock->biHeight, pBlock->biBitCount,
                       ExtDibGetMask(pBlock, 0), ExtDibGetMask(pBlock, 1), ExtDibGetMask(pBlock, 2),
                       ExtDibGetMask(pBlock, 3), ExtDibGetFlags(pBlock));
    if (copy == nullptr)
        return nullptr;
    // One copy takes header, colour table and pixels together. The prefix is left out of the
    // length because ExtDibAllocate has already filled it with the source's masks and flags.
    std::memcpy(copy, pBlock, (size_t)(ExtDibBlockSize(pBlock) - kPrefixBytes));
    return copy;
}

// ---------------------------------------------------------------------------------------
// System entry points and facts: those of the paint-manager holder.

PFN_EXT_ALPHA_BLEND ExtBitmapGetAlphaBlend()
{
    return reinterpret_cast<PFN_EXT_ALPHA_BLEND>(g_PaintManagerHolder.m_pfnAlphaBlend);
}

bool ExtBitmapIsNtFamily()
{
    return g_PaintManagerHolder.IsOsFlag1(0x20);
}

bool ExtBitmapIsWin9xOrBefore2000()
{
    return !ExtBitmapIsNtFamily() || !g_PaintManagerHolder.IsWin2000OrLater();
}

bool ExtBitmapIsNt4()
{
    return g_PaintManagerHolder.IsOsFlag1(0x40);
}

// A scale of zero or less is replaced by 1.0, so callers can multiply or divide by the result.
double ExtBitmapDpiScaleFactor()
{
    const double scale = g_PaintManagerHolder.m_lfDpiScale;
    return scale > 0.0 ? scale : 1.0;
}

// ---------------------------------------------------------------------------------------
// CExtBitmap: object, copying, surface

CExtBitmap::CExtBitmap() : m_pBlock(nullptr)
{
}

// The block pointer is nulled first because the assignment frees the old block. A failed copy is
// not reported here; the new object is then simply empty.
CExtBitmap::CExtBitmap(const CExtBitmap& other) : m_pBlock(nullptr)
{
    AssignFromBitmap(other, false);
}

CExtBitmap& CExtBitmap::operator=(const CExtBitmap& other)
{
    if (this != &other)
        AssignFromBitmap(other, false);
    return *this;
}

CExtBitmap::~CExtBitmap()
{
    ExtDibFree(m_pBlock);
    m_pBlock = nullptr;
}

// Takes ownership of the block and frees the previous one. Attaching the block already held must
// not free it, hence the comparison.
void CExtBitmap::AttachBlock(LPBITMAPINFOHEADER pBlock)
{
    if (m_pBlock != pBlock)
        ExtDibFree(m_pBlock);
    m_pBlock = pBlock;
}

// The old content is dropped before the copy is made, so a failed copy leaves this bitmap empty
// rather than unchanged. Copying an empty bitmap counts as success.
bool CExtBitmap::AssignFromBitmap(const CExtBitmap& other, bool bThrowOnError)
{
    // Without this check, Empty would free the very block that is about to be copied.
    if (this == &other)
        return true;
    Empty();
    if (other.IsEmpty())
        return true;
    LPBITMAPINFOHEADER copy = ExtDibClone(other.m_pBlock);
    if (copy == nullptr) {
        if (bThrowOnError)
            AfxThrowUserException();
        return false;
    }
    m_pBlock = copy;
    OnLoad();
    return true;
}

void CExtBitmap::Empty()
{
    ExtDibFree(m_pBlock);
    m_pBlock = nullptr;
    OnContentChanged();
}

bool CExtBitmap::IsEmpty() const
{
    return m_pBlock == nullptr;
}

bool CExtBitmap::CanPremultiplyInPlace() const
{
    static const bool s_bInPlace = true;
    return s_bInPlace;
}

// Converts the colour bytes of 32-bit images in place and leaves the premultiplied flag to the
// caller. Division truncates, so a round trip can lose a little: 200 at alpha 128 becomes 100, and
// going back gives 199.
void CExtBitmap::PremultiplyAlpha(bool bForward)
{
    if (m_pBlock == nullptr || m_pBlock->biBitCount != 32)
        return;
    const int w = m_pBlock->biWidth, h = m_pBlock->biHeight;
    for (int row = 0; row < h; ++row) {
        BYTE* p = ExtDibRow(m_pBlock, row);
        for (int x = 0; x < w; ++x, p += 4) {
            const UINT a = p[3];
            if (bForward) {
                // Alpha 0 turns the colour to 0, and the way back cannot recover it; that is why
                // the reverse branch skips such pixels.
                for (int c = 0; c < 3; ++c)
                    p[c] = (BYTE)(p[c] * a / 255u);
            } else if (a != 0) {
                // The limit matters when a colour exceeds its alpha: 200 at alpha 100 would give
                // 510 and is held at 255.
                for (int c = 0; c < 3; ++c)
                    p[c] = (BYTE)std::min(255u, p[c] * 255u / a);
            }
        }
    }
    OnContentChanged();
}

bool CExtBitmap::IsPremultiplied() const
{
    return ExtDibIsPremultiplied(m_pBlock);
}

void CExtBitmap::SetPremultipliedFlag(bool bPremultiplied)
{
    ExtDibSetPremultiplied(m_pBlock, bPremultiplied);
}

// Clearing the flag after the conversion makes a second call do nothing; otherwise the colours
// would be divided by alpha again.
void CExtBitmap::MakeStraightAlpha()
{
    if (IsPremultiplied()) {
        PremultiplyAlpha(false);
        SetPremultipliedFlag(false);
    }
}

namespace {

// Tells 5-6-5 from 5-5-5 pixels by the stored masks; the pixel methods treat a 16-bit block with
// any other masks as 5-5-5.
bool Is565(const BITMAPINFOHEADER* pBlock)
{
    return ExtDibGetMask(pBlock, 0) == 0xF800 && ExtDibGetMask(pBlock, 1) == 0x07E0 &&
           ExtDibGetMask(pBlock, 2) == 0x001F;
}

} // namespace

// Reads one pixel with straight colour, whatever the storage. Coordinates count from the top left;
// false comes back for an empty bitmap, a point outside it or an indexed depth.
bool CExtBitmap::GetPixel(int x, int y, RGBQUAD* pPixel) const
{
    if (m_pBlock == nullptr || pPixel == nullptr)
        return false;
    if (x < 0 || y < 0 || x >= m_pBlock->biWidth || y >= m_pBlock->biHeight)
        return false;
    // Rows are stored bottom-up, so in an image 10 high, y = 0 is stored row 9.
    const BYTE* row = ExtDibRow(m_pBlock, m_pBlock->biHeight - 1 - y);
    switch (m_pBlock->biBitCount) {
    case 15:
    case 16: {
        // Scaling by 255/31 or 255/63 stretches each channel to the full range: 31 becomes 255 and
        // 16 becomes 131.
        const WORD v = *reinterpret_cast<const WORD*>(row + 2 * x);
        if (Is565(m_pBlock)) {
            pPixel->rgbRed = (BYTE)((v >> 11) * 255 / 31);
            pPixel->rgbGreen = (BYTE)(((v >> 5) & 63) * 255 / 63);
        } else {
            pPixel->rgbRed = (BYTE)(((v >> 10) & 31) * 255 / 31);
            pPixel->rgbGreen = (BYTE)(((v >> 5) & 31) * 255 / 31);
        }
        pPixel->rgbBlue = (BYTE)((v & 31) * 255 / 31);
        pPixel->rgbReserved = 255;
        return true;
    }
    case 24: {
        const BYTE* p = row + 3 * x;
        pPixel->rgbBlue = p[0];
        pPixel->rgbGreen = p[1];
        pPixel->rgbRed = p[2];
        pPixel->rgbReserved = 255;
        return true;
    }
    case 32: {
        const BYTE* p = row + 4 * x;
        pPixel->rgbBlue = p[0];
        pPixel->rgbGreen = p[1];
        pPixel->rgbRed = p[2];
        pPixel->rgbReserved = p[3];
        const UINT a = p[3];
        // Premultiplied colours are divided back by alpha for the caller, while the stored bytes
        // stay as they are. At alpha 0 there is nothing to divide by, so they are returned
        // unchanged.
        if (IsPremultiplied() && a != 0) {
            pPixel->rgbBlue = (BYTE)std::min(255u, p[0] * 255u / a);
            pPixel->rgbGreen = (BYTE)std::min(255u, p[1] * 255u / a);
            pPixel->rgbRed = (BYTE)std::min(255u, p[2] * 255u / a);
        }
        return true;
    }
    default:
        return false;
    }
}

bool CExtBitmap::SetPixel(int x, int y, const RGBQUAD* pPixel, bool bRed, bool bGreen,
                          bool bBlue, bool bAlpha)
{
    if (m_pBlock == nullptr || pPixel == nullptr)
        return false;
    if (x < 0 || y < 0 || x >= m_pBlock->biWidth || y >= m_pBlock->biHeight)
        return false;
    BYTE* row = ExtDibRow(m_pBlock, m_pBlock->biHeight - 1 - y);
    switch (m_pBlock->biBitCount) {
    case 15:
    case 16: {
        WORD v;
        const UINT r = bRed ? pPixel->rgbRed : 0, g = bGreen ? pPixel->rgbGreen : 0,
                   b = bBlue ? pPixel->rgbBlue : 0;
        // Channels lose their low bits to fit. In 5-6-5, red 255, green 128 and blue 0 pack to 31
        // << 11 plus 32 << 5, which is 0xFC00.
        if (Is565(m_pBlock))
            v = (WORD)(((r / 8) << 11) | ((g / 4) << 5) | (b >> 3));
        else
            v = (WORD)(((r / 8) << 10) | ((g / 8) << 5) | (b >> 3));
        *reinterpret_cast<WORD*>(row + 2 * x) = v;
        break;
    }
    case 24: {
        BYTE* p = row + 3 * x;
        if (bBlue)
            p[0] = pPixel->rgbBlue;
        if (bGreen)
            p[1] = pPixel->rgbGreen;
        if (bRed)
            p[2] = pPixel->rgbRed;
        break;
    }
    case 32: {
        BYTE* p = row + 4 * x;
        if (bBlue)
            p[0] = pPixel->rgbBlue;
        if (bGreen)
            p[1] = pPixel->rgbGreen;
        if (bRed)
            p[2] = pPixel->rgbRed;
        if (bAlpha) {
            p[3] = pPixel->rgbReserved;
            if (IsPremultiplied()) {
                const UINT a = p[3];
                for (int c = 0; c < 3; ++c)
                    p[c] = (BYTE)(p[c] * a / 255u);
            }
        }
        break;
    }
    default:
        return false;
    }
    // Reached only after a write, so a refused call leaves data derived from the pixels alone.
    OnContentChanged();
    return true;
}

void CExtBitmap::OnLoad()
{
    OnContentChanged();
}

// Empty here; CExtBitmapCache overrides it to drop its cached handle. Code that changes pixels
// must call it, or that handle would show the old picture.
void CExtBitmap::OnContentChanged()
{
}

SIZE CExtBitmap::GetSize() const
{
    SIZE s{0, 0};
    if (m_pBlock) {
        s.cx = m_pBlock->biWidth;
        s.cy = m_pBlock->biHeight;
    }
    return s;
}

int CExtBitmap::GetBitsPerPixel() const
{
    return m_pBlock ? m_pBlock->biBitCount : 0;
}

DWORD CExtBitmap::GetAlphaMask() const
{
    return ExtDibGetMask(m_pBlock, 3);
}

DWORD CExtBitmap::GetDibFlags() const
{
    return ExtDibGetFlags(m_pBlock);
}

void CExtBitmap::SetDibFlags(DWORD dwFlags)
{
    ExtDibSetFlags(m_pBlock, dwFlags);
}

// COLORREF(-1) signals failure and cannot clash with a real colour, since RGB leaves the top byte
// 0. On failure the alpha output is not written.
COLORREF CExtBitmap::GetPixelColor(int x, int y, BYTE* pAlpha) const
{
    RGBQUAD q{};
    if (!GetPixel(x, y, &q))
        return COLORREF(-1);
    if (pAlpha)
        *pAlpha = q.rgbReserved;
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// A colour of COLORREF(-1) or a negative alpha means that part is not to be written; with neither
// given the call returns false. Alpha above 255 is cut to 255.
bool CExtBitmap::SetPixelColor(int x, int y, COLORREF clr, int nAlpha)
{
    const bool bColour = clr != COLORREF(-1);
    const bool bAlpha = nAlpha >= 0;
    if (!bColour && !bAlpha)
        return false;
    RGBQUAD q{};
    if (bColour) {
        q.rgbRed = GetRValue(clr);
        q.rgbGreen = GetGValue(clr);
        q.rgbBlue = GetBValue(clr);
    }
    q.rgbReserved = (BYTE)std::min(nAlpha < 0 ? 0 : nAlpha, 255);
    return SetPixel(x, y, &q, bColour, bColour, bColour, bAlpha);
}

// Clips an area to the bitmap, with null meaning all of it. In a 100 by 50 bitmap, (-10, 10, 200,
// 80) becomes (0, 10, 100, 50). False means nothing is left, and rc may then hold an inverted
// rectangle.
bool CExtBitmap::ClampArea(const RECT* pArea, RECT& rc) const
{
    if (m_pBlock == nullptr)
        return false;
    const SIZE s = GetSize();
    if (pArea == nullptr) {
        rc = RECT{0, 0, s.cx, s.cy};
    } else {
        rc.left = std::max(pArea->left, 0L);
        rc.top = std::max(pArea->top, 0L);
        rc.right = std::min(pArea->right, s.cx);
        rc.bottom = std::min(pArea->bottom, s.cy);
    }
    return rc.left < rc.right && rc.top < rc.bottom;
}

// ---------------------------------------------------------------------------------------
// CExtBitmapCache

CExtBitmapCache::CExtBitmapCache() : m_hCached(nullptr)
{
}

CExtBitmapCache::CExtBitmapCache(const CExtBitmap& other) : CExtBitmap(), m_hCached(nullptr)
{
    CExtBitmap::AssignFromBitmap(other, false);
}

// The other object's cached handle is not taken over: both destructors would delete it. It starts
// as null before the body runs, because the assignment reaches the Empty override, which tests it.
CExtBitmapCache::CExtBitmapCache(const CExtBitmapCache& other) : CExtBitmap(), m_hCached(nullptr)
{
    CExtBitmap::AssignFromBitmap(other, false);
}

CExtBitmapCache& CExtBitmapCache::operator=(const CExtBitmap& other)
{
    if (this != &other)
        AssignFromBitmap(other, false);
    return *this;
}

CExtBitmapCache& CExtBitmapCache::operator=(const CExtBitmapCache& other)
{
    if (this != &other)
        AssignFromBitmap(other, false);
    return *this;
}

// The handle must be released here, as the base destructor frees just the pixel block and can no
// longer reach this class's overrides.
CExtBitmapCache::~CExtBitmapCache()
{
    if (m_hCached != nullptr)
        ::DeleteObject(m_hCached);
    m_hCached = nullptr;
}

// The base method calls the virtual Empty once more, which does no harm because block and handle
// are null by then.
bool CExtBitmapCache::AssignFromBitmap(const CExtBitmap& other, bool bThrowOnError)
{
    if (this == &other)
        return true;
    Empty();
    return CExtBitmap::AssignFromBitmap(other, bThrowOnError);
}

// The handle is nulled before the base call, which comes back through OnContentChanged and would
// otherwise delete it twice.
void CExtBitmapCache::Empty()
{
    if (m_hCached != nullptr) {
        ::DeleteObject(m_hCached);
        m_hCached = nullptr;
    }
    CExtBitmap::Empty();
}

bool CExtBitmapCache::IsEmpty() const
{
    return CExtBitmap::IsEmpty();
}

// A cached handle is valid only for the pixels it was made from, so any reported change discards
// it. Repeated pixel writes then cost no more than a null test each.
void CExtBitmapCache::OnContentChanged()
{
    if (m_hCached != nullptr) {
        ::DeleteObject(m_hCached);
        m_hCached = nullptr;
    }
    CExtBitmap::OnContentChanged();
}
