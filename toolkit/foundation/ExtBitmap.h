// CExtBitmap: the toolkit's own device-independent image, and CExtBitmapCache, which
// also keeps a device-dependent copy ready for repeated alpha drawing.
//
// A bitmap owns one heap block (the pixel block): a 32-byte prefix (four colour masks,
// the block flags, zeros), a BITMAPINFOHEADER, an optional colour table and the pixel
// rows, bottom row first. From the header onwards the block is exactly what
// StretchDIBits, CreateDIBitmap and GetDIBits accept, so it is drawn, converted and
// stored without copying. The object keeps a pointer to the header.
#pragma once

#include <framework/framework.h>
#include <vector>

class CBitmap;

// ---------------------------------------------------------------------------------------
// Pixel-block helpers (shared by all bitmap code)

enum
{
    __EXT_DIB_FLAG_PREMULTIPLIED = 0x00000001,
    __EXT_DIB_FLAG_MIRRORED_TARGET = 0x00000002, // system AlphaBlend allowed on RTL DCs
};

// Largest accepted width or height, and largest accepted block, of any bitmap.
#define __EXT_DIB_MAX_SIDE 32768
#define __EXT_DIB_MAX_BLOCK_BYTES (256u * 1024u * 1024u)

// Bit count actually stored for a requested one: 1, 4, 8, 16, 24 and 32 stay, others
// become 8.
int ExtDibNormalizeBitCount(int bpp);
// Bytes per stored row; 0 when width or bit count is not positive.
UINT ExtDibStride(int width, int bpp);
// Colour-table entries for a bit count: 2^bits for 1 to 8 bits, else 0.
UINT ExtDibColorTableLengthForBitCount(int bpp);
// Whole block size for the given geometry (prefix, header, table, rows) in 64 bits.
ULONGLONG ExtDibBlockSizeFor(int width, int height, int bpp);

// Allocates a zero-filled block; null when the geometry is invalid or too large or memory
// fails.
LPBITMAPINFOHEADER ExtDibAllocate(int width, int height, int bpp, DWORD redMask,
                                  DWORD greenMask, DWORD blueMask, DWORD alphaMask,
                                  DWORD flags);
void ExtDibFree(LPBITMAPINFOHEADER pBlock);
ULONGLONG ExtDibBlockSize(const BITMAPINFOHEADER* pBlock);
UINT ExtDibStrideOf(const BITMAPINFOHEADER* pBlock);
UINT ExtDibColorTableLength(const BITMAPINFOHEADER* pBlock);
RGBQUAD* ExtDibColorTable(LPBITMAPINFOHEADER pBlock);
BYTE* ExtDibBits(LPBITMAPINFOHEADER pBlock);
const BYTE* ExtDibBits(const BITMAPINFOHEADER* pBlock);
// Address of stored row storedRow (0 = the bottom row of the image).
BYTE* ExtDibRow(LPBITMAPINFOHEADER pBlock, int storedRow);
const BYTE* ExtDibRow(const BITMAPINFOHEADER* pBlock, int storedRow);
// Masks: 0 red, 1 green, 2 blue, 3 alpha.
DWORD ExtDibGetMask(const BITMAPINFOHEADER* pBlock, int index);
void ExtDibSetMask(LPBITMAPINFOHEADER pBlock, int index, DWORD value);
DWORD ExtDibGetFlags(const BITMAPINFOHEADER* pBlock);
void ExtDibSetFlags(LPBITMAPINFOHEADER pBlock, DWORD flags);
bool ExtDibIsPremultiplied(const BITMAPINFOHEADER* pBlock);
void ExtDibSetPremultiplied(LPBITMAPINFOHEADER pBlock, bool premultiplied);
// A new block with the same geometry, masks, flags, header and content; null on failure.
LPBITMAPINFOHEADER ExtDibClone(const BITMAPINFOHEADER* pBlock);
// A 32-bpp bottom-up DIB section; ppBits (may be null) receives its pixels, null on failure.
HBITMAP ExtCreateDibSection32(HDC hDC, int w, int h, void** ppBits);

// Bitmap streams (.bmp layout). The reader throws the framework's archive or user
// exception on malformed or short input; the writer writes the stream as stored.
LPBITMAPINFOHEADER ExtDibReadStream(CArchive& ar, bool noFileHeader);
void ExtDibWriteStream(CArchive& ar, const BITMAPINFOHEADER* pBlock, bool enableRLE8);
// Encodes one row of 8-bit pixels as RLE8 (ending with the end-of-row code); returns
// the encoded bytes.
std::vector<BYTE> ExtDibEncodeRle8Row(const BYTE* row, int width);

// ---------------------------------------------------------------------------------------
// System entry points and facts that the bitmap code asks the paint-manager holder for
// (g_PaintManagerHolder): its "AlphaBlend" entry of msimg32.dll (null when missing), the
// operating-system flags and the DPI scale factor.
typedef BOOL(WINAPI* PFN_EXT_ALPHA_BLEND)(HDC, int, int, int, int, HDC, int, int, int, int,
                                          BLENDFUNCTION);
PFN_EXT_ALPHA_BLEND ExtBitmapGetAlphaBlend();
bool ExtBitmapIsNtFamily();
bool ExtBitmapIsWin9xOrBefore2000();
bool ExtBitmapIsNt4();
double ExtBitmapDpiScaleFactor();

// ---------------------------------------------------------------------------------------

class CExtBitmap
{
public:
    // Resampling kernel of CExtBitmap::Scale.
    class Filter
    {
    public:
        enum
        {
            Box = 0,
            Linear = 1,
            Bilinear = 2,
            Hermite = 3,
            Sinc = 4,
            CatmullRom = 5,
            BSpline = 6,
            Blackman = 7,
            Lanczos = 8,
            Quadratic = 9,
            Gaussian = 10,
            Hamming = 11,
            Bicubic = 12,
        };
        Filter(int type = Box, const double* parameters = nullptr, int count = 0);
        virtual ~Filter();
        virtual double Evaluate(double x) const;
        virtual int GetType() const;
        virtual void SetType(int type);
        virtual double GetWidth() const;
        virtual void SetWidth(double width);
        virtual void ResetWidth();
        virtual bool IsWidthUsed() const;
        virtual int GetParamCount() const;
        virtual double GetParam(int i) const;
        virtual int SetParam(int i, double v);
        virtual CString GetName() const;

        static double DefaultWidthOf(int type);

    protected:
        int m_nType;
        double m_lfWidth;
        double m_arrParams[10];
    };

    // One entry of the colour-transform table of LoadBitmapResourceWithTransforms.
    struct COLOR_TRANSFORM
    {
        int m_nMode; // 0: entry not applied
        int m_nHueCentre;
        int m_nUnused1;
        int m_nUnused2;
        double m_lfHueTolerance;
        double m_lfChannelTolerance;
        int m_nHueShift;
        int m_nSaturationShift;
        int m_nLightnessShift;
    };

    CExtBitmap();
    CExtBitmap(const CExtBitmap& other);
    CExtBitmap& operator=(const CExtBitmap& other);
    virtual ~CExtBitmap();

    // --- surface -------------------------------------------------------------------
    virtual bool AssignFromHICON(HICON hIcon, bool bNoAlphaProbe = false);
    virtual bool AssignFromBitmap(const CExtBitmap& other, bool bThrowOnError = false);
    virtual void Empty();
    virtual bool IsEmpty() const;
    virtual void SerializeBitmap(CArchive& ar);
    virtual bool CopyToClipboard(HWND hWndOwner = nullptr, bool bStandard = true,
                                 bool bPrivateFormat = true) const;
    virtual bool PasteFromClipboard(HWND hWndOwner = nullptr, bool bStandard = true,
                                    bool bPrivateFormat = true);
    virtual bool CanCopyToClipboard(bool bStandard = true, bool bPrivateFormat = true) const;
    virtual bool CanPasteFromClipboard(HWND hWndOwner = nullptr, bool bStandard = true,
                                       bool bPrivateFormat = true) const;
    virtual UINT GetClipboardFormat() const;
    virtual CString GetClipboardFormatName() const;
    virtual bool Flip(bool bHorizontal, bool bVertical, const RECT* pArea = nullptr);
    virtual HBITMAP LoadScaledIntoStatic(UINT nResourceID, HWND hWndStatic, double lfFactor = 1.0);
    virtual bool Scale(int nWidth, int nHeight, const Filter& filter);
    virtual bool CreateBitmapHandleOverFreeColor(HBITMAP* phBitmap, COLORREF* pclrTransparent,
                                                 std::vector<COLORREF>* pColors = nullptr,
                                                 void** ppBits = nullptr) const;
    virtual HICON CreateHICON(bool bReplaceSysColors = false,
                              COLORREF clrTransparent = COLORREF(-1)) const;
    virtual bool CanPremultiplyInPlace() const;
    virtual void PremultiplyAlpha(bool bForward);
    virtual bool IsPremultiplied() const;
    virtual void SetPremultipliedFlag(bool bPremultiplied);
    virtual int DrawRaw(HDC hDC, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                        DWORD dwRop = SRCCOPY) const;
    virtual int DrawStretched(HDC hDC, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                              int sh, DWORD dwRop = SRCCOPY) const;
    virtual bool DrawSkinnedExtended(HDC hDC, const RECT& rcDst, const RECT& rcSrc,
                                     const RECT& rcMargins, int nExtraDestTop,
                                     int nExtraSrcTop, bool bDrawCentre = true,
                                     bool bHalftone = false, DWORD dwRop = SRCCOPY) const;
    virtual bool DrawSkinned(HDC hDC, const RECT& rcDst, const RECT& rcSrc,
                             const RECT& rcMargins, int nMode, bool bDrawCentre = true,
                             bool bHalftone = false, DWORD dwRop = SRCCOPY) const;
    virtual int AlphaBlendStretched(HDC hDC, int dx, int dy, int dw, int dh, int sx, int sy,
                                    int sw, int sh, BYTE nConstantAlpha = 0xFF);
    virtual bool AlphaBlendSkinned(HDC hDC, const RECT& rcDst, const RECT& rcSrc,
                                   const RECT& rcMargins, int nMode, bool bDrawCentre = true,
                                   bool bHalftone = false, BYTE nConstantAlpha = 0xFF);
    virtual bool GetPixel(int x, int y, RGBQUAD* pPixel) const;
    virtual bool SetPixel(int x, int y, const RGBQUAD* pPixel, bool bRed = true,
                          bool bGreen = true, bool bBlue = true, bool bAlpha = true);
    virtual void OnLoad();
    virtual void OnContentChanged();

    // --- queries ---------------------------------------------------------------------
    SIZE GetSize() const;
    int GetBitsPerPixel() const;
    DWORD GetAlphaMask() const;
    DWORD GetDibFlags() const;
    void SetDibFlags(DWORD dwFlags);
    COLORREF GetPixelColor(int x, int y, BYTE* pAlpha = nullptr) const;
    bool SetPixelColor(int x, int y, COLORREF clr, int nAlpha = -1);
    const BITMAPINFOHEADER* GetBlock() const { return m_pBlock; }

    // --- streams, resources, handles -------------------------------------------------
    bool LoadFromArchive(CArchive& ar, bool bConvert = false, bool bThrowOnError = false,
                         bool bNoFileHeader = false);
    bool LoadFromFile(CFile* pFile, bool bConvert = false, bool bThrowOnError = false,
                      bool bNoFileHeader = false);
    bool LoadFromFile(LPCSTR lpszPath, bool bConvert = false, bool bThrowOnError = false);
    bool LoadFromMemory(const BYTE* pData, size_t nSize, bool bConvert = false,
                        bool bThrowOnError = false, bool bNoFileHeader = false);
    bool LoadFromResourceHandle(HINSTANCE hInst, HRSRC hRsrc, bool bConvert = false,
                                bool bThrowOnError = false);
    bool LoadFromResource(LPCSTR lpszName, LPCSTR lpszType = RT_BITMAP,
                          HINSTANCE hInst = nullptr, bool bConvert = false,
                          bool bThrowOnError = false);
    bool LoadBitmapResourceWithTransforms(LPCSTR lpszName, const COLOR_TRANSFORM* pTable);
    // Writes the bitmap stream (file header, RLE8 for 8 bpp when asked).
    bool SaveToArchive(CArchive& ar, bool bEnableRLE8 = false, bool bThrowOnError = false) const;
    bool SaveToFile(CFile* pFile, bool bEnableRLE8 = false, bool bThrowOnError = false) const;
    bool SaveToFile(LPCSTR lpszPath, bool bEnableRLE8 = false, bool bThrowOnError = false) const;
    bool AssignFromHBITMAP(HBITMAP hBitmap, const RECT* pArea, bool bThrowOnError = false,
                           bool bKeepAlpha = false);
    bool AssignFromHBITMAP(HBITMAP hBitmap, bool bThrowOnError = false, bool bKeepAlpha = false);
    bool AssignArea(const CExtBitmap& source, const RECT* pArea, bool bThrowOnError = false);
    bool CaptureFromDC(HDC hDC, const RECT& rcArea, bool bThrowOnError = false);
    HBITMAP CreateBitmapHandle(bool bDeviceDependent = false) const;
    HBITMAP CreateBitmapHandle(HDC hDC, bool bDeviceDependent = false) const;
    HBITMAP CreateBitmapOverBackground(void** ppBits = nullptr,
                                       COLORREF clrBackground = COLORREF(-1)) const;
    HBITMAP CreateBitmapOverBackground(HDC hDC, void** ppBits = nullptr,
                                       COLORREF clrBackground = COLORREF(-1)) const;
    int GetUsedColors(std::vector<COLORREF>& colors) const;

    // --- conversion, effects, edits ------------------------------------------------
    bool ConvertTo32Bpp(bool bThrowOnError = false);
    void ConvertToGrayscale(COLORREF clrTint = COLORREF(-1), const RECT* pArea = nullptr);
    bool Colorize(COLORREF clrExcluded, COLORREF clrTint, const RECT* pArea = nullptr);
    bool AdjustHLSInColorRange(COLORREF clr, COLORREF clrTolerance, double lfHue,
                               double lfLightness, double lfSaturation,
                               const RECT* pArea = nullptr);
    bool AdjustAlpha(double lfFactor, const RECT* pArea = nullptr);
    void ReplaceColorRange(COLORREF clr, COLORREF clrTolerance, BYTE nAlpha,
                           const RECT* pArea = nullptr);
    void SetAlphaByColors(const RECT* pArea, BYTE nAlpha, COLORREF clrTransparent = COLORREF(-1),
                          COLORREF clrOpaque = COLORREF(-1));
    void SetAlphaByColorsInFrame(const RECT& rcOuter, const RECT& rcMargins, BYTE nAlpha,
                                 COLORREF clrTransparent = COLORREF(-1),
                                 COLORREF clrOpaque = COLORREF(-1));
    bool ApplyColorTransform(int nMode, double lfCentre, double lfUnused1, double lfUnused2,
                             double lfHueTolerance, double lfChannelTolerance,
                             double lfHueShift, double lfSaturationShift,
                             double lfLightnessShift, const RECT* pArea = nullptr);
    void FillArea(COLORREF clr, const RECT* pArea = nullptr, BYTE nAlpha = 0xFF);
    void FillGradientArea(COLORREF clrFrom, COLORREF clrTo, bool bVertical,
                          const RECT* pArea = nullptr, int nSteps = 256, BYTE nAlphaFrom = 0xFF,
                          BYTE nAlphaTo = 0xFF);
    bool CreateFilled(COLORREF clr, SIZE size, BYTE nAlpha = 0xFF, bool bThrowOnError = false);
    bool CreateGradient(COLORREF clrFrom, COLORREF clrTo, bool bVertical, SIZE size,
                        int nSteps = 256, BYTE nAlphaFrom = 0xFF, BYTE nAlphaTo = 0xFF,
                        bool bThrowOnError = false);
    bool FlipHorizontally(const RECT* pArea = nullptr) { return Flip(true, false, pArea); }
    bool FlipVertically(const RECT* pArea = nullptr) { return Flip(false, true, pArea); }
    bool CreateRotatedStrip(const CExtBitmap& source, int nAngle, int nCount, int nCellWidth,
                            int nCellHeight, bool bSourceHorizontal, bool bTargetHorizontal);

    // --- drawing ---------------------------------------------------------------------
    int DrawArea(HDC hDC, const RECT& rcDst, const RECT& rcSrc, DWORD dwRop = SRCCOPY) const;
    int DrawWhole(HDC hDC, const RECT& rcDst, DWORD dwRop = SRCCOPY) const;
    int DrawAt(HDC hDC, int x, int y, int w, int h, DWORD dwRop = SRCCOPY) const;
    int AlphaBlendArea(HDC hDC, const RECT& rcDst, const RECT& rcSrc, BYTE nAlpha = 0xFF);
    int AlphaBlendWhole(HDC hDC, const RECT& rcDst, BYTE nAlpha = 0xFF);
    int AlphaBlendAt(HDC hDC, int x, int y, int w, int h, BYTE nAlpha = 0xFF);
    bool DrawSkinnedWhole(HDC hDC, const RECT& rcDst, const RECT& rcMargins, int nMode,
                          bool bDrawCentre = true, bool bHalftone = false,
                          DWORD dwRop = SRCCOPY) const;
    bool AlphaBlendSkinnedWhole(HDC hDC, const RECT& rcDst, const RECT& rcMargins, int nMode,
                                bool bDrawCentre = true, bool bHalftone = false,
                                BYTE nAlpha = 0xFF);
    bool DrawSkinnedExtendedWhole(HDC hDC, const RECT& rcDst, const RECT& rcMargins,
                                  int nExtraDestTop, int nExtraSrcTop, bool bDrawCentre = true,
                                  bool bHalftone = false, DWORD dwRop = SRCCOPY) const;
    HRGN CreateRegionFromColorRange(bool bMirror, COLORREF clr, COLORREF clrTolerance = 0) const;
    HRGN CreateSkinRegion(bool bMirror, const RECT& rcDst, const RECT& rcSrc,
                          const RECT& rcMargins, BYTE nMinAlpha, BYTE nMaxAlpha) const;
    HRGN CreateSkinRegionWhole(bool bMirror, const RECT& rcDst, const RECT& rcMargins,
                               BYTE nMinAlpha, BYTE nMaxAlpha) const;

    // --- scaling ---------------------------------------------------------------------
    bool ScaleWithBoxFilter(int nWidth, int nHeight);

    // Skin drawing modes.
    enum
    {
        __EDM_NONE = 0,
        __EDM_CENTER = 1,
        __EDM_STRETCH = 2,
        __EDM_TILE_H = 3,
        __EDM_TILE_V = 4,
        __EDM_TILE = 5,
    };

protected:
    // Takes ownership of a block (the old one is freed first), without notifications.
    void AttachBlock(LPBITMAPINFOHEADER pBlock);
    // Straight alpha for operations that work on colours (see the premultiplied state).
    void MakeStraightAlpha();
    // Image area clamped to the bitmap; false when empty after clamping.
    bool ClampArea(const RECT* pArea, RECT& rc) const;
    template <typename F>
    void ForEachPixel(const RECT& rc, F f);
    int OwnAlphaBlend(HDC hDC, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                      BYTE nConstantAlpha) const;
    void DrawTiledPart(HDC hDC, const RECT& rcDst, const RECT& rcSrc, bool bTileX, bool bTileY,
                       bool bAlpha, DWORD dwRop, BYTE nAlpha);
    bool SkinnedImpl(HDC hDC, const RECT& rcDst, const RECT& rcSrc, const RECT& rcMargins,
                     int nMode, bool bDrawCentre, bool bHalftone, bool bAlpha, DWORD dwRop,
                     BYTE nAlpha);

    LPBITMAPINFOHEADER m_pBlock;
};

class CExtBitmapCache : public CExtBitmap
{
public:
    CExtBitmapCache();
    CExtBitmapCache(const CExtBitmap& other);
    CExtBitmapCache(const CExtBitmapCache& other);
    CExtBitmapCache& operator=(const CExtBitmap& other);
    CExtBitmapCache& operator=(const CExtBitmapCache& other);
    ~CExtBitmapCache() override;

    bool AssignFromBitmap(const CExtBitmap& other, bool bThrowOnError = false) override;
    void Empty() override;
    bool IsEmpty() const override;
    int AlphaBlendStretched(HDC hDC, int dx, int dy, int dw, int dh, int sx, int sy, int sw,
                            int sh, BYTE nConstantAlpha = 0xFF) override;
    void OnContentChanged() override;

    HBITMAP GetCachedHandle() const { return m_hCached; }

protected:
    HBITMAP m_hCached;
};

// Resampling: a new block of the given size with the source's bit count, masks and flags.
LPBITMAPINFOHEADER ResamplePixelBlock(const BITMAPINFOHEADER* pSource, int nWidth, int nHeight,
                                      const CExtBitmap::Filter& filter, bool bAlphaAware);
// One pass each; the target must have the source's bit count and the other dimension.
void ResampleHorizontal(const BITMAPINFOHEADER* pSource, LPBITMAPINFOHEADER pTarget,
                        const CExtBitmap::Filter& filter, bool bAlphaAware);
void ResampleVertical(const BITMAPINFOHEADER* pSource, LPBITMAPINFOHEADER pTarget,
                      const CExtBitmap::Filter& filter, bool bAlphaAware);

// GDI handle helpers.
HGLOBAL BitmapToGlobalDib(HBITMAP hBitmap, HPALETTE hPalette = nullptr);
HBITMAP CloneBitmapHandleArea(HBITMAP hBitmap, const RECT* pArea = nullptr, void** ppBits = nullptr);
bool CloneBitmapObject(CBitmap* pTarget, CBitmap* pSource, const RECT* pArea = nullptr,
                       void** ppBits = nullptr);
