// CExtBitmap::Filter (resampling kernels) and the two-pass separable resampler behind
// CExtBitmap::Scale.
#include "ExtBitmap.h"

#include <algorithm>
#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

// Normalised sinc. At zero the quotient would be 0/0, so the limit value 1 is returned directly.
double SincOf(double t)
{
    if (t == 0.0)
        return 1.0;
    return std::sin(kPi * t) / (kPi * t);
}

double GaussianNorm()
{
    static const double s_root = std::sqrt(2.0 * kPi); // thread-safe static initialisation
    return s_root;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Filter

double CExtBitmap::Filter::DefaultWidthOf(int type)
{
    // Default support radius per kernel, in source pixels when enlarging. An unknown type gets 0,
    // which matches Evaluate returning 0 for it.
    switch (type) {
    case Box:
    case Blackman:
    case Hamming:
        return 0.5;
    case Linear:
    case Bilinear:
    case Hermite:
    case Sinc:
    case Quadratic:
        return 1.0;
    case CatmullRom:
    case BSpline:
    case Bicubic:
        return 2.0;
    case Lanczos:
    case Gaussian:
        return 3.0;
    default:
        return 0.0;
    }
}

// Clears the ten parameter slots, copies at most ten supplied values, then derives the bicubic
// coefficients. The width starts at the type's default.
CExtBitmap::Filter::Filter(int type, const double* parameters, int count)
    : m_nType(type), m_lfWidth(DefaultWidthOf(type))
{
    for (double& p : m_arrParams)
        p = 0.0;
    if (parameters != nullptr && count > 0)
        for (int i = 0; i < std::min(count, 10); ++i)
            m_arrParams[i] = parameters[i];
    if (type == Bicubic) {
        // Fewer than two values cannot give both B and C, so both fall back to 1/3, replacing even
        // a single supplied value.
        if (parameters == nullptr || count < 2) {
            m_arrParams[0] = 1.0 / 3.0;
            m_arrParams[1] = 1.0 / 3.0;
        }
        // Slots 0 and 1 hold B and C; slots 2 to 8 are overwritten with the polynomial
        // coefficients that Evaluate reads. With B = C = 1/3 the inner piece is 0.8889 - 2a² +
        // 1.1667a³ and the outer one starts at 1.7778; both give 1/18 at a = 1, so the curve has
        // no jump there.
        const double B = m_arrParams[0], C = m_arrParams[1];
        m_arrParams[2] = (6.0 - 2.0 * B) / 6.0;
        m_arrParams[3] = (-18.0 + 12.0 * B + 6.0 * C) / 6.0;
        m_arrParams[4] = (12.0 - 9.0 * B - 6.0 * C) / 6.0;
        m_arrParams[5] = (8.0 * B + 24.0 * C) / 6.0;
        m_arrParams[6] = (-12.0 * B - 48.0 * C) / 6.0;
        m_arrParams[7] = (6.0 * B + 30.0 * C) / 6.0;
        m_arrParams[8] = (-B - 6.0 * C) / 6.0;
    }
}

CExtBitmap::Filter::~Filter()
{
}

// Kernel weight at offset x from the centre. The weights need not add up to 1 here, because
// BuildContributions divides by their sum.
double CExtBitmap::Filter::Evaluate(double x) const
{
    const double a = std::fabs(x);
    const double w = m_lfWidth;
    switch (m_nType) {
    case Box:
        // Both ends are inclusive, so a sample exactly halfway between two pixels at the default
        // width of 0.5 takes both, and normalising turns that into their average.
        return a <= w ? 1.0 : 0.0;
    case Linear:
        if (x >= -1.0 && x < 0.0)
            return x + 1.0;
        if (x >= 0.0 && x < 1.0)
            return 1.0 - x;
        return 0.0;
    case Bilinear:
        // The peak equals the width rather than 1; normalising removes the difference. At width 1
        // this is the same triangle as Linear.
        return a < w ? w - a : 0.0;
    case Hermite:
        return a < 1.0 ? (2.0 * a - 3.0) * a * a + 1.0 : 0.0;
    case Sinc:
        // The sinc has no cut-off of its own. The range that BuildContributions derives from the
        // width is what limits it.
        return SincOf(x);
    case CatmullRom:
        // The outer pieces go negative: x = 0.5 gives 0.5625 and x = 1.5 gives -0.0625. Results
        // can therefore overshoot the channel range, which is why ResampleLines clamps.
        if (x >= -2.0 && x < -1.0)
            return 0.5 * (((x + 5.0) * x + 8.0) * x + 4.0);
        if (x >= -1.0 && x < 0.0)
            return 0.5 * (2.0 - x * x * (3.0 * x + 5.0));
        if (x >= 0.0 && x < 1.0)
            return 0.5 * (x * x * (3.0 * x - 5.0) + 2.0);
        if (x >= 1.0 && x < 2.0)
            return 0.5 * (((5.0 - x) * x - 8.0) * x + 4.0);
        return 0.0;
    case BSpline:
        // The value is 4/6 at the centre and 1/6 at distance 1, so even a sample that falls
        // exactly on a pixel mixes in its neighbours and softens the image.
        if (a < 1.0)
            return (a * a * (3.0 * a - 6.0) + 4.0) / 6.0;
        if (a < 2.0)
            return (2.0 - a) * (2.0 - a) * (2.0 - a) / 6.0;
        return 0.0;
    case Blackman: {
        if (a > w)
            return 0.0;
        // Maps -w..w to -0.5..0.5, so the window is 1 at the centre and falls to 0.42 - 0.5 + 0.08
        // = 0 at the edges.
        const double t = x / (2.0 * w);
        return 0.42 + 0.5 * std::cos(2.0 * kPi * t) + 0.08 * std::cos(4.0 * kPi * t);
    }
    case Lanczos:
        // The width also stretches the second sinc, so it sets the number of lobes. With a width
        // of 0 the comparison fails first and a / w is not computed.
        return a < w ? SincOf(a) * SincOf(a / w) : 0.0;
    case Quadratic:
        if (x >= -1.5 && x < -0.5)
            return 0.5 * (x + 1.5) * (x + 1.5);
        if (x >= -0.5 && x < 0.5)
            return 0.75 - x * x;
        if (x >= 0.5 && x < 1.5)
            return 0.5 * (x - 1.5) * (x - 1.5);
        return 0.0;
    case Gaussian:
        return a <= w ? std::exp(-x * x / 2.0) / GaussianNorm() : 0.0;
    case Hamming:
        return a <= w ? (0.54 + 0.46 * std::cos(2.0 * kPi * x)) * SincOf(x) : 0.0;
    case Bicubic:
        if (a < 1.0)
            return m_arrParams[2] + a * a * (m_arrParams[3] + m_arrParams[4] * a);
        if (a < 2.0)
            return m_arrParams[5] +
                   a * (m_arrParams[6] + a * (m_arrParams[7] + a * m_arrParams[8]));
        return 0.0;
    default:
        return 0.0;
    }
}

int CExtBitmap::Filter::GetType() const
{
    return m_nType;
}

void CExtBitmap::Filter::SetType(int type)
{
    // Changes the type alone; width and parameters keep their values. Call ResetWidth afterwards
    // to get the default width of the new type.
    m_nType = type;
}

double CExtBitmap::Filter::GetWidth() const
{
    return m_lfWidth;
}

void CExtBitmap::Filter::SetWidth(double width)
{
    m_lfWidth = width;
}

void CExtBitmap::Filter::ResetWidth()
{
    m_lfWidth = DefaultWidthOf(m_nType);
}

// Tells whether the formula in Evaluate depends on the width. For the types that answer false, the
// width still decides how many source pixels BuildContributions visits.
bool CExtBitmap::Filter::IsWidthUsed() const
{
    switch (m_nType) {
    case Linear:
    case Hermite:
    case Sinc:
    case CatmullRom:
    case BSpline:
    case Quadratic:
    case Bicubic:
        return false;
    default:
        return true;
    }
}

int CExtBitmap::Filter::GetParamCount() const
{
    return 10;
}

double CExtBitmap::Filter::GetParam(int i) const
{
    return (i >= 0 && i <= 9) ? m_arrParams[i] : 0.0;
}

int CExtBitmap::Filter::SetParam(int i, double v)
{
    // An index outside 0..9 stores nothing, yet the index is returned either way, so the result
    // does not tell whether the value was kept.
    if (i >= 0 && i < 10)
        m_arrParams[i] = v;
    return i;
}

CString CExtBitmap::Filter::GetName() const
{
    // Indexed directly by the type value, so the order must match the numeric order of the type
    // constants. A value outside the table yields an empty string.
    static const char* const names[] = {"Box",     "Linear",  "Bilinear",  "Hermite", "Sinc",
                                        "Catmull-Rom", "B-Spline", "Blackman", "Lanczos",
                                        "Quadratic",   "Gaussian", "Hamming",  "Bicubic"};
    if (m_nType < 0 || m_nType >= (int)(sizeof(names) / sizeof(names[0])))
        return CString("");
    return CString(names[m_nType]);
}

// ---------------------------------------------------------------------------------------
// Contribution tables and passes

namespace {

// The source pixels left..right that feed one target pixel. The default range is empty, so loops
// over it do nothing.
struct Contribution
{
    int left = 0;
    int right = -1;
    std::vector<double> weights; // weights[i - left]
};

// Builds one entry for each of the n target pixels from a line of m source pixels. Both lengths
// must be positive, since they are used as divisors.
std::vector<Contribution> BuildContributions(int n, int m, const CExtBitmap::Filter& filter)
{
    std::vector<Contribution> table((size_t)n);
    const double scale = (double)n / (double)m;
    double support, f;
    // When shrinking, the kernel is widened so that each source pixel counts. Going from 4 to 2
    // with the box, scale is 0.5 and support 1: target 0 is centred at 0.5 and gives pixels 0 and
    // 1 a weight of 0.5 each.
    if (scale < 1.0) {
        support = filter.GetWidth() / scale;
        f = scale;
    } else {
        support = filter.GetWidth();
        f = 1.0;
    }
    const int window = 2 * (int)std::ceil(support) + 1;
    for (int j = 0; j < n; ++j) {
        Contribution& c = table[(size_t)j];
        // Aligns pixel centres rather than edges. Doubling the size puts targets 0 and 1 at source
        // positions -0.25 and 0.25.
        const double centre = (j + 0.5) / scale - 0.5;
        int left = std::max(0, (int)std::floor(centre - support));
        int right = std::min(m - 1, (int)std::ceil(centre + support));
        // Rounding outwards can give one pixel more than the weight array holds. With support 1
        // and centre 2.25 the range is 1..4, four pixels for a window of 3, so the left one, 1.25
        // away, is dropped. The excess is at most one.
        if (right - left + 1 > window) {
            if (left < m)
                ++left;
            else
                --right;
        }
        c.left = left;
        c.right = right;
        c.weights.assign((size_t)window, 0.0);
        double sum = 0.0;
        for (int i = left; i <= right; ++i) {
            const double w = filter.Evaluate((centre - i) * f) * f;
            c.weights[(size_t)(i - left)] = w;
            sum += w;
        }
        // Dividing by the sum keeps flat areas flat, also at the borders where part of the kernel
        // is cut off. Doubling with Linear, target 0 gets weights 0.75 and 0; they become 1 and 0,
        // and the trailing zero is then trimmed. A sum of zero or less is left alone.
        if (sum > 0.0 && sum != 1.0) {
            for (int i = left; i <= right; ++i)
                c.weights[(size_t)(i - left)] /= sum;
            while (c.right > c.left && c.weights[(size_t)(c.right - c.left)] == 0.0)
                --c.right;
        }
    }
    return table;
}

// One pass along lines. For each of `lines` lines: `length` source samples at
// srcPixel(line, i), written as dstLength samples at dstPixel(line, j).
template <typename SrcAt, typename DstAt>
void ResampleLines(const BITMAPINFOHEADER* pSource, int lines, int srcLength, int dstLength,
                   const CExtBitmap::Filter& filter, bool alphaAware, SrcAt srcAt, DstAt dstAt)
{
    const int bpp = pSource->biBitCount;
    // The table depends on the two lengths alone, so it is built once and shared by all lines.
    const std::vector<Contribution> table = BuildContributions(dstLength, srcLength, filter);
    const bool alpha = alphaAware && bpp == 32 && ExtDibGetMask(pSource, 3) != 0;
    for (int line = 0; line < lines; ++line) {
        for (int j = 0; j < dstLength; ++j) {
            const Contribution& c = table[(size_t)j];
            BYTE* d = dstAt(line, j);
            if (bpp == 16) {
                double v = 0.0;
                for (int i = c.left; i <= c.right; ++i)
                    v += c.weights[(size_t)(i - c.left)] *
                         *reinterpret_cast<const WORD*>(srcAt(line, i));
                const double r = std::max(0.0, std::min(65535.0, std::floor(v + 0.5)));
                *reinterpret_cast<WORD*>(d) = (WORD)r;
                continue;
            }
            const int channels = bpp / 8;
            double acc[4] = {0, 0, 0, 0};
            double accAlpha = 0.0;
            for (int i = c.left; i <= c.right; ++i) {
                const double w = c.weights[(size_t)(i - c.left)];
                const BYTE* s = srcAt(line, i);
                if (alpha) {
                    // Two pixels weighted 0.5, one opaque white and one fully transparent black,
                    // accumulate 32512.5 per colour and 127.5 of alpha. The result is colour 255
                    // with alpha 128, not grey.
                    const double a = s[3];
                    for (int k = 0; k < 3; ++k)
                        acc[k] += w * s[k] * a;
                    accAlpha += w * a;
                } else {
                    for (int k = 0; k < channels; ++k)
                        acc[k] += w * s[k];
                }
            }
            if (alpha) {
                // Colours were weighted by alpha; divide by the accumulated alpha so the
                // result stays straight (transparent pixels do not darken their
                // neighbours).
                for (int k = 0; k < 3; ++k) {
                    // Without any accumulated alpha there is no colour to recover, so it becomes 0
                    // instead of dividing by zero. Negative kernel lobes can also bring the sum
                    // below zero.
                    const double v = accAlpha > 0.0 ? acc[k] / accAlpha : 0.0;
                    // Rounds to nearest and clamps before the cast, because a double outside the
                    // BYTE range must not be converted.
                    d[k] = (BYTE)std::max(0.0, std::min(255.0, std::floor(v + 0.5)));
                }
                d[3] = (BYTE)std::max(0.0, std::min(255.0, std::floor(accAlpha + 0.5)));
            } else {
                for (int k = 0; k < channels; ++k)
                    d[k] = (BYTE)std::max(0.0, std::min(255.0, std::floor(acc[k] + 0.5)));
            }
        }
    }
}

} // namespace

// Changes the width alone: both blocks must have the same height and bit count. With equal widths
// the layouts agree and the pixels are copied in one go. Other bit counts leave the target pixels
// untouched.
void ResampleHorizontal(const BITMAPINFOHEADER* pSource, LPBITMAPINFOHEADER pTarget,
                        const CExtBitmap::Filter& filter, bool bAlphaAware)
{
    const int bpp = pSource->biBitCount;
    const int h = pSource->biHeight;
    if (pTarget->biWidth == pSource->biWidth) {
        std::memcpy(ExtDibBits(pTarget), ExtDibBits(pSource), (size_t)h * ExtDibStrideOf(pSource));
        return;
    }
    if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return;
    const int bytes = bpp / 8;
    ResampleLines(
        pSource, h, pSource->biWidth, pTarget->biWidth, filter, bAlphaAware,
        [&](int line, int i) { return ExtDibRow(pSource, line) + (size_t)i * bytes; },
        [&](int line, int j) { return ExtDibRow(pTarget, line) + (size_t)j * bytes; });
}

// The counterpart of ResampleHorizontal: a line is a column here, and both blocks must share width
// and bit count.
void ResampleVertical(const BITMAPINFOHEADER* pSource, LPBITMAPINFOHEADER pTarget,
                      const CExtBitmap::Filter& filter, bool bAlphaAware)
{
    const int bpp = pSource->biBitCount;
    const int w = pSource->biWidth;
    if (pTarget->biHeight == pSource->biHeight) {
        std::memcpy(ExtDibBits(pTarget), ExtDibBits(pSource),
                    (size_t)pSource->biHeight * ExtDibStrideOf(pSource));
        return;
    }
    if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return;
    const int bytes = bpp / 8;
    const int hs = pSource->biHeight, ht = pTarget->biHeight;
    // Image rows top-down: stored row = height - 1 - image row.
    ResampleLines(
        pSource, w, hs, ht, filter, bAlphaAware,
        [&](int column, int i) { return ExtDibRow(pSource, hs - 1 - i) + (size_t)column * bytes; },
        [&](int column, int j) { return ExtDibRow(pTarget, ht - 1 - j) + (size_t)column * bytes; });
}

// Returns a new block that the caller must free, or null on bad arguments or failed allocation.
// The source is not changed.
LPBITMAPINFOHEADER ResamplePixelBlock(const BITMAPINFOHEADER* pSource, int nWidth, int nHeight,
                                      const CExtBitmap::Filter& filter, bool bAlphaAware)
{
    if (pSource == nullptr || nWidth < 1 || nHeight < 1)
        return nullptr;
    const int bpp = pSource->biBitCount;
    const DWORD m0 = ExtDibGetMask(pSource, 0), m1 = ExtDibGetMask(pSource, 1),
                m2 = ExtDibGetMask(pSource, 2), m3 = ExtDibGetMask(pSource, 3),
                fl = ExtDibGetFlags(pSource);
    LPBITMAPINFOHEADER pTarget = ExtDibAllocate(nWidth, nHeight, bpp, m0, m1, m2, m3, fl);
    if (pTarget == nullptr)
        return nullptr;
    const int sw = pSource->biWidth, sh = pSource->biHeight;
    LPBITMAPINFOHEADER pTemp = nullptr;
    // Runs first the pass that leaves the smaller intermediate image. For 1000x100 to 500x400 the
    // choice is 400000 against 50000 pixels, so the horizontal pass goes first. The products are
    // 64-bit so that large sides cannot overflow.
    if ((LONGLONG)nHeight * sw < (LONGLONG)nWidth * sh) {
        pTemp = ExtDibAllocate(sw, nHeight, bpp, m0, m1, m2, m3, fl);
        if (pTemp == nullptr) {
            ExtDibFree(pTarget);
            return nullptr;
        }
        ResampleVertical(pSource, pTemp, filter, bAlphaAware);
        ResampleHorizontal(pTemp, pTarget, filter, bAlphaAware);
    } else {
        pTemp = ExtDibAllocate(nWidth, sh, bpp, m0, m1, m2, m3, fl);
        if (pTemp == nullptr) {
            ExtDibFree(pTarget);
            return nullptr;
        }
        ResampleHorizontal(pSource, pTemp, filter, bAlphaAware);
        ResampleVertical(pTemp, pTarget, filter, bAlphaAware);
    }
    ExtDibFree(pTemp);
    return pTarget;
}

// Refuses empty bitmaps, sizes below 1 and images under 16 bits per pixel, whose values may be
// palette indices that cannot be averaged. An unchanged size succeeds without touching the pixels
// or their alpha form.
bool CExtBitmap::Scale(int nWidth, int nHeight, const Filter& filter)
{
    if (IsEmpty() || nWidth < 1 || nHeight < 1 || GetBitsPerPixel() < 16)
        return false;
    const SIZE s = GetSize();
    if (s.cx == nWidth && s.cy == nHeight)
        return true;
    // The resampler multiplies colours by alpha itself, so premultiplied input would be weighted
    // twice. If the resampling then fails, the old image stays, in straight form.
    MakeStraightAlpha();
    LPBITMAPINFOHEADER p = ResamplePixelBlock(m_pBlock, nWidth, nHeight, filter, true);
    if (p == nullptr)
        return false;
    Empty();
    m_pBlock = p;
    OnContentChanged();
    return true;
}

bool CExtBitmap::ScaleWithBoxFilter(int nWidth, int nHeight)
{
    Filter box(Filter::Box);
    return Scale(nWidth, nHeight, box);
}
