// CExtBitmap: bitmap streams (.bmp layout) on archives, the archive form, loading from
// memory, files and resources.
//
// The reader takes nothing in a header on trust: the information header may come from
// any file or from the clipboard, where any process can put data. Sizes must be
// positive and bounded, the bit count one of 1, 4, 8, 16, 24, 32 with a compression that
// fits it, all size arithmetic is done in 64 bits, short data fails, and the
// run-length decoders never write outside the block.
#include "ExtBitmap.h"
#include "ExtResourceManager.h"

#include <algorithm>

namespace {

// Largest gap the reader skips between the headers and the pixels (a file header's
// pixel offset beyond what was read).
const ULONGLONG kMaxSkipBytes = 1024 * 1024;

// Skips by reading in chunks of up to 256 bytes, so the archive need not support seeking.
// EnsureRead throws if the data ends early.
void SkipBytes(CArchive& ar, ULONGLONG count)
{
    BYTE scratch[256];
    while (count > 0) {
        const UINT n = (UINT)std::min<ULONGLONG>(count, sizeof(scratch));
        ar.EnsureRead(scratch, n);
        count -= n;
    }
}

// Throws at the end of the data, which is also what ends the decoders' endless loops when a stream
// has no end marker.
BYTE ReadByte(CArchive& ar)
{
    BYTE b = 0;
    ar.EnsureRead(&b, 1);
    return b;
}

// Little-endian, independent of alignment: 36 04 00 00 gives 0x436 = 1078. The casts come before
// the shifts so that a high top byte does not shift into the sign bit of an int.
DWORD ReadDword(const BYTE* p)
{
    return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24);
}

// RLE8: one byte per pixel; positions and rows outside the block store nothing.
void DecodeRle8(CArchive& ar, LPBITMAPINFOHEADER pBlock)
{
    // Positions are 64-bit because runs and jumps keep adding to them without a check; the tests
    // against width and height happen just before pixels are stored.
    const LONGLONG width = pBlock->biWidth, height = pBlock->biHeight;
    LONGLONG row = 0, pos = 0;
    for (;;) {
        const BYTE count = ReadByte(ar);
        if (count != 0) {
            // A run that starts past the last row ends the decoding quietly, keeping what was
            // decoded so far.
            if (row >= height)
                return;
            const BYTE value = ReadByte(ar);
            if (pos < width) {
                BYTE* p = ExtDibRow(pBlock, (int)row);
                // Clips the run at the right edge. With width 10, position 8 and count 5, two
                // pixels are written and the position still moves to 13, so later runs in this row
                // store nothing.
                const LONGLONG n = std::min<LONGLONG>(count, width - pos);
                std::memset(p + pos, value, (size_t)n);
            }
            pos += count;
            continue;
        }
        const BYTE code = ReadByte(ar);
        if (code == 0) {
            ++row;
            pos = 0;
        } else if (code == 1) {
            return;
        } else if (code == 2) {
            // A jump moves right and on by whole rows without writing the pixels in between.
            // Neither value can be negative.
            const BYTE dx = ReadByte(ar);
            const BYTE dy = ReadByte(ar);
            pos += dx;
            row += dy;
        } else {
            if (row >= height)
                return;
            // Codes 3 to 255 announce that many literal bytes, so 256 is enough. An odd count is
            // followed by a padding byte, which must be consumed to stay in step with the stream.
            BYTE data[256];
            ar.EnsureRead(data, code);
            if (code & 1)
                ReadByte(ar);
            BYTE* p = ExtDibRow(pBlock, (int)row);
            for (int i = 0; i < code; ++i) {
                const LONGLONG x = pos + i;
                if (x >= 0 && x < width)
                    p[x] = data[i];
            }
            pos += code;
        }
    }
}

// RLE4: 4-bit pixels, the high nibble of a byte is the left pixel. An encoded run
// alternates between the value's high and low nibbles, starting with the high one.
void DecodeRle4(CArchive& ar, LPBITMAPINFOHEADER pBlock)
{
    const LONGLONG width = pBlock->biWidth, height = pBlock->biHeight;
    LONGLONG row = 0, pos = 0;
    // Stores one nibble and keeps the other pixel in the same byte. It checks the column but not
    // the row, so callers must make sure that row is below height first.
    auto put = [&](LONGLONG x, BYTE nibble) {
        if (x < 0 || x >= width)
            return;
        BYTE* p = ExtDibRow(pBlock, (int)row) + x / 2;
        if ((x & 1) == 0)
            *p = (BYTE)((*p & 0x0F) | (nibble << 4));
        else
            *p = (BYTE)((*p & 0xF0) | (nibble & 0x0F));
    };
    for (;;) {
        const BYTE count = ReadByte(ar);
        if (count != 0) {
            if (row >= height)
                return;
            const BYTE value = ReadByte(ar);
            // Even offsets within the run take the high nibble, whatever the column: value 0x3A
            // with count 5 gives 3, A, 3, A, 3.
            for (int i = 0; i < count; ++i)
                put(pos + i, (i & 1) ? (value & 0x0F) : (value >> 4));
            pos += count;
            continue;
        }
        const BYTE code = ReadByte(ar);
        if (code == 0) {
            ++row;
            pos = 0;
        } else if (code == 1) {
            return;
        } else if (code == 2) {
            const BYTE dx = ReadByte(ar);
            const BYTE dy = ReadByte(ar);
            pos += dx;
            row += dy;
        } else {
            if (row >= height)
                return;
            // Two pixels share a byte, so a code of 255 needs 128 bytes, exactly the size of the
            // buffer.
            const UINT bytes = (code + 1u) / 2u;
            BYTE data[128];
            ar.EnsureRead(data, bytes);
            // The literal bytes are padded to an even number. Codes 5 and 6 take three bytes and
            // one of padding; 7 and 8 take four and none.
            if ((code % 4) == 1 || (code % 4) == 2)
                ReadByte(ar);
            for (int i = 0; i < code; ++i)
                put(pos + i, (i & 1) ? (data[i / 2] & 0x0F) : (data[i / 2] >> 4));
            pos += code;
        }
    }
}

} // namespace

// Returns a new block owned by the caller, or null when the headers describe something
// unsupported. Short data and failed allocations are reported by exception, so callers have to
// handle both ways.
LPBITMAPINFOHEADER ExtDibReadStream(CArchive& ar, bool noFileHeader)
{
    // Counts the bytes read since the start of the image, so that they can be compared with the
    // pixel offset in the file header.
    ULONGLONG consumed = 0;
    DWORD offBits = 0;
    if (!noFileHeader) {
        BYTE fileHeader[14];
        ar.EnsureRead(fileHeader, sizeof(fileHeader));
        offBits = ReadDword(fileHeader + 10);
        consumed += sizeof(fileHeader);
    }
    BYTE raw[124] = {};
    // The first 40 bytes contain biSize, which tells how much more header follows. The buffer
    // holds the largest accepted header of 124 bytes.
    ar.EnsureRead(raw, 40);
    consumed += 40;
    BITMAPINFOHEADER bi;
    std::memcpy(&bi, raw, sizeof(bi));
    // Version 4 and 5 headers carry more fields behind the first 40 bytes (the bit-field
    // masks among them); anything smaller or larger is not a DIB header.
    if (bi.biSize < 40 || bi.biSize > 124)
        return nullptr;
    if (bi.biSize > 40) {
        ar.EnsureRead(raw + 40, bi.biSize - 40);
        consumed += bi.biSize - 40;
    }

    // Geometry: positive and bounded (a negative height, a top-down image, cannot be
    // represented).
    if (bi.biWidth <= 0 || bi.biHeight <= 0 || bi.biWidth > __EXT_DIB_MAX_SIDE ||
        bi.biHeight > __EXT_DIB_MAX_SIDE)
        return nullptr;
    const int bpp = bi.biBitCount;
    const DWORD comp = bi.biCompression;
    switch (bpp) {
    case 1:
        if (comp != BI_RGB)
            return nullptr;
        break;
    case 4:
        if (comp != BI_RGB && comp != BI_RLE4)
            return nullptr;
        break;
    case 8:
        if (comp != BI_RGB && comp != BI_RLE8)
            return nullptr;
        break;
    case 16:
    case 32:
        if (comp != BI_RGB && comp != BI_BITFIELDS)
            return nullptr;
        break;
    case 24:
        if (comp != BI_RGB)
            return nullptr;
        break;
    default:
        return nullptr;
    }
    const ULONGLONG blockBytes = ExtDibBlockSizeFor(bi.biWidth, bi.biHeight, bpp);
    if (blockBytes == 0 || blockBytes > __EXT_DIB_MAX_BLOCK_BYTES)
        return nullptr;
    // Uncompressed pixels must all be there: a short stream that claims a large image is
    // refused as the short read it is, before the block is allocated for it. (Run-length
    // data may legitimately describe a large image in a few bytes.)
    if (comp == BI_RGB || comp == BI_BITFIELDS) {
        // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, which become 16 bytes.
        // Colour table and masks are not counted here; if they use up bytes the pixels need,
        // EnsureRead throws later.
        const ULONGLONG stride = (((ULONGLONG)bi.biWidth * (ULONGLONG)bpp + 31) / 32) * 4;
        if (ar.GetBytesLeft() < stride * (ULONGLONG)bi.biHeight)
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    }

    LPBITMAPINFOHEADER pBlock = nullptr;
    try {
        if (bpp <= 8) {
            const UINT tableMax = ExtDibColorTableLengthForBitCount(bpp);
            // A count of 0, or one larger than the bit count allows, means a full table, 256
            // entries at 8 bits. This also keeps the read below within the block's table.
            UINT used = bi.biClrUsed;
            if (used < 1 || used > tableMax)
                used = tableMax;
            pBlock = ExtDibAllocate(bi.biWidth, bi.biHeight, bpp, 0, 0, 0, 0, 0);
            if (pBlock == nullptr)
                AfxThrowMemoryException();
            pBlock->biXPelsPerMeter = bi.biXPelsPerMeter;
            pBlock->biYPelsPerMeter = bi.biYPelsPerMeter;
            ar.EnsureRead(ExtDibColorTable(pBlock), used * 4u);
            consumed += used * 4u;
        } else {
            DWORD masks[3] = {0, 0, 0};
            DWORD alpha = 0;
            if (comp == BI_BITFIELDS) {
                // Headers of 52 bytes or more carry the masks inside, at offset 40. After a
                // shorter header they follow as 12 separate bytes, which must be counted in
                // consumed or the offset check below would go wrong. Alpha stays 0 in both cases.
                if (bi.biSize >= 52) {
                    masks[0] = ReadDword(raw + 40);
                    masks[1] = ReadDword(raw + 44);
                    masks[2] = ReadDword(raw + 48);
                } else {
                    BYTE m[12];
                    ar.EnsureRead(m, sizeof(m));
                    consumed += sizeof(m);
                    masks[0] = ReadDword(m);
                    masks[1] = ReadDword(m + 4);
                    masks[2] = ReadDword(m + 8);
                }
            } else if (bpp == 16) {
                // Without explicit masks, 16-bit pixels have five bits per channel, with red on
                // top.
                masks[0] = 0x7C00;
                masks[1] = 0x03E0;
                masks[2] = 0x001F;
            } else {
                masks[0] = 0x00FF0000;
                masks[1] = 0x0000FF00;
                masks[2] = 0x000000FF;
                // The fourth byte of an uncompressed 32-bit pixel is taken as alpha; 24-bit pixels
                // have none.
                alpha = bpp == 32 ? 0xFF000000 : 0;
            }
            // An optional colour table of a true-colour image is not needed.
            if (bi.biClrUsed > 256)
                return nullptr;
            if (bi.biClrUsed > 0) {
                SkipBytes(ar, bi.biClrUsed * 4ull);
                consumed += bi.biClrUsed * 4ull;
            }
            pBlock = ExtDibAllocate(bi.biWidth, bi.biHeight, bpp, masks[0], masks[1], masks[2],
                                    alpha, 0);
            if (pBlock == nullptr)
                AfxThrowMemoryException();
            pBlock->biXPelsPerMeter = bi.biXPelsPerMeter;
            pBlock->biYPelsPerMeter = bi.biYPelsPerMeter;
        }
        // The pixels start at the file header's offset: never before what was read, and
        // only a bounded gap is skipped.
        if (!noFileHeader) {
            // The first test also protects the unsigned subtraction in the second from wrapping
            // round. An 8-bit file with a full table has consumed 14 + 40 + 1024 = 1078 bytes
            // here, so a smaller offset would point into the headers.
            if (offBits < consumed || offBits - consumed > kMaxSkipBytes) {
                // A plain return does not pass through the catch block, so the block is released
                // here.
                ExtDibFree(pBlock);
                return nullptr;
            }
            SkipBytes(ar, offBits - consumed);
        }
        if (comp == BI_RLE8)
            DecodeRle8(ar, pBlock);
        else if (comp == BI_RLE4)
            DecodeRle4(ar, pBlock);
        else
            ar.EnsureRead(ExtDibBits(pBlock),
                          (UINT)((ULONGLONG)pBlock->biHeight * ExtDibStrideOf(pBlock)));
    } catch (...) {
        // Any exception from the reads or decoders would otherwise leak the block, since the
        // caller has not received it yet.
        ExtDibFree(pBlock);
        throw;
    }
    return pBlock;
}

// Encodes one row and ends it with the end-of-line pair 0 0. The row 1 2 2 5 5 5 5 becomes 00 03
// 01 02 02 00, then 04 05, then 00 00.
std::vector<BYTE> ExtDibEncodeRle8Row(const BYTE* row, int width)
{
    std::vector<BYTE> out;
    std::vector<BYTE> literal;
    auto flush = [&]() {
        const size_t n = literal.size();
        // Codes 1 and 2 after a zero mean end of bitmap and jump, so one or two literals cannot be
        // written as a literal block. They go out as runs of length 1 instead.
        if (n == 1) {
            out.push_back(1);
            out.push_back(literal[0]);
        } else if (n == 2) {
            out.push_back(1);
            out.push_back(literal[0]);
            out.push_back(1);
            out.push_back(literal[1]);
        } else if (n >= 3) {
            out.push_back(0);
            out.push_back((BYTE)n);
            out.insert(out.end(), literal.begin(), literal.end());
            if (n & 1)
                out.push_back(0);
        }
        literal.clear();
    };
    auto appendLiteral = [&](BYTE b) {
        literal.push_back(b);
        // The length must fit in a byte, and 254 is the largest even value, so a full block needs
        // no padding. It also means that flush sees at most 253 literals.
        if (literal.size() == 254) {
            out.push_back(0);
            out.push_back(254);
            out.insert(out.end(), literal.begin(), literal.end());
            literal.clear();
        }
    };
    int x = 0;
    while (x < width) {
        int end = x + 1;
        while (end < width && row[end] == row[x])
            ++end;
        const int run = end - x;
        // Runs shorter than four join the pending literals, so that they do not break up a literal
        // block. Longer ones flush the literals first to keep the pixel order.
        if (run >= 4) {
            flush();
            int left = run;
            // A count is one byte, so long runs are split: 600 equal pixels become runs of 255,
            // 255 and 90.
            while (left > 0) {
                const int n = std::min(left, 255);
                out.push_back((BYTE)n);
                out.push_back(row[x]);
                left -= n;
            }
        } else {
            for (int i = 0; i < run; ++i)
                appendLiteral(row[x]);
        }
        x = end;
    }
    flush();
    out.push_back(0);
    out.push_back(0);
    return out;
}

// Writes file header, information header, masks or colour table, then the pixels, in the layout
// that ExtDibReadStream reads back. The block must not be null and is not modified.
void ExtDibWriteStream(CArchive& ar, const BITMAPINFOHEADER* pBlock, bool enableRLE8)
{
    const int bpp = pBlock->biBitCount;
    const bool rle = enableRLE8 && bpp == 8;
    const UINT table = ExtDibColorTableLength(pBlock);
    const UINT stride = ExtDibStrideOf(pBlock);
    std::vector<BYTE> encoded;
    // The rows are encoded before anything is written, because the file header in front needs the
    // final size. The closing pair 0 1 marks the end of the bitmap.
    if (rle) {
        for (int row = 0; row < pBlock->biHeight; ++row) {
            std::vector<BYTE> r = ExtDibEncodeRle8Row(ExtDibRow(pBlock, row), pBlock->biWidth);
            encoded.insert(encoded.end(), r.begin(), r.end());
        }
        encoded.push_back(0);
        encoded.push_back(1);
    }
    // The pixels start after 14 + 40 bytes of headers plus either 12 bytes of masks, giving 66, or
    // the colour table: 256 entries give 1078.
    const DWORD offBits = bpp == 16 ? 66u : 54u + 4u * table;
    const ULONGLONG pixelBytes =
        rle ? encoded.size() : (ULONGLONG)pBlock->biHeight * stride;
    BITMAPFILEHEADER fh;
    fh.bfType = 0x4D42;
    fh.bfSize = (DWORD)(offBits + pixelBytes);
    fh.bfReserved1 = 0;
    fh.bfReserved2 = 0;
    fh.bfOffBits = offBits;
    // Written field by field, which puts out 2 + 4 + 2 + 2 + 4 = 14 bytes in file order.
    ar << fh.bfType << fh.bfSize << fh.bfReserved1 << fh.bfReserved2 << fh.bfOffBits;
    // Works on a copy, so that the compression for the stream does not end up in the block in
    // memory.
    BITMAPINFOHEADER bi = *pBlock;
    bi.biCompression = bpp == 16 ? BI_BITFIELDS : (rle ? BI_RLE8 : BI_RGB);
    ar.Write(&bi, sizeof(bi));
    if (bpp == 16) {
        for (int i = 0; i < 3; ++i)
            ar << ExtDibGetMask(pBlock, i);
    } else if (table > 0) {
        ar.Write(ExtDibColorTable(const_cast<LPBITMAPINFOHEADER>(pBlock)), table * 4u);
    }
    if (rle)
        ar.Write(encoded.data(), (UINT)encoded.size());
    else
        ar.Write(ExtDibBits(pBlock), (UINT)pixelBytes);
}

// ---------------------------------------------------------------------------------------
// Loading and saving

namespace {

// Archive and file exceptions are rethrown when asked; any other failure becomes the
// framework's silent user exception when asked, false otherwise.
bool FailLoad(bool bThrowOnError)
{
    if (bThrowOnError)
        AfxThrowUserException();
    return false;
}

// Picks the exceptions that LoadFromArchive passes on unchanged. Others, such as a memory
// exception, are deleted there and replaced by the result of FailLoad.
bool IsArchiveOrFileException(CException* e)
{
    return e->IsKindOf(RUNTIME_CLASS(CArchiveException)) ||
           e->IsKindOf(RUNTIME_CLASS(CFileException));
}

} // namespace

bool CExtBitmap::LoadFromArchive(CArchive& ar, bool bConvert, bool bThrowOnError,
                                 bool bNoFileHeader)
{
    // The old image is dropped before reading, so a failed load leaves the bitmap empty rather
    // than unchanged.
    Empty();
    LPBITMAPINFOHEADER pBlock = nullptr;
    try {
        pBlock = ExtDibReadStream(ar, bNoFileHeader);
    } catch (CException* e) {
        // A bare throw passes on the same exception object, and its final catcher must delete it.
        // When it stops here, Delete is needed because MFC exceptions are thrown by pointer.
        if (bThrowOnError && IsArchiveOrFileException(e))
            throw;
        e->Delete();
        return FailLoad(bThrowOnError);
    }
    if (pBlock == nullptr)
        return FailLoad(bThrowOnError);
    AttachBlock(pBlock);
    // A failed conversion counts as a failed load, so the image just attached is dropped again.
    // OnLoad runs after the conversion and thus sees the final format.
    if (bConvert && !ConvertTo32Bpp(bThrowOnError)) {
        Empty();
        return FailLoad(bThrowOnError);
    }
    OnLoad();
    return true;
}

bool CExtBitmap::LoadFromFile(CFile* pFile, bool bConvert, bool bThrowOnError, bool bNoFileHeader)
{
    Empty();
    if (pFile == nullptr)
        return FailLoad(bThrowOnError);
    CArchive ar(pFile, CArchive::load, 4096);
    bool ok = false;
    try {
        ok = LoadFromArchive(ar, bConvert, bThrowOnError, bNoFileHeader);
    } catch (...) {
        // Abort detaches the archive without throwing, so the original exception gets through. The
        // file still belongs to the caller and is not closed here.
        ar.Abort();
        throw;
    }
    ar.Abort();
    return ok;
}

bool CExtBitmap::LoadFromFile(LPCSTR lpszPath, bool bConvert, bool bThrowOnError)
{
    Empty();
    CFile file;
    // Allocated on the heap because MFC exceptions are thrown by pointer. Throwing it hands it to
    // the catcher; on all other paths it must be deleted here. A null path has no file error to
    // report and goes through FailLoad.
    CFileException* pError = new CFileException;
    if (lpszPath == nullptr ||
        !file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, pError)) {
        if (bThrowOnError && lpszPath != nullptr)
            throw pError;
        pError->Delete();
        return FailLoad(bThrowOnError);
    }
    pError->Delete();
    return LoadFromFile(&file, bConvert, bThrowOnError, false);
}

bool CExtBitmap::LoadFromMemory(const BYTE* pData, size_t nSize, bool bConvert,
                                bool bThrowOnError, bool bNoFileHeader)
{
    Empty();
    // CMemFile takes its length as a UINT, so larger sizes are refused instead of being cut off by
    // the cast.
    if (pData == nullptr || nSize == 0 || nSize > 0xFFFFFFFFu)
        return FailLoad(bThrowOnError);
    // The memory file is attached to the caller's buffer without copying or owning it, so the
    // buffer must stay valid during the call. The cast is acceptable because the archive just
    // loads.
    CMemFile file(const_cast<BYTE*>(pData), (UINT)nSize, 0);
    return LoadFromFile(&file, bConvert, bThrowOnError, bNoFileHeader);
}

bool CExtBitmap::LoadFromResourceHandle(HINSTANCE hInst, HRSRC hRsrc, bool bConvert,
                                        bool bThrowOnError)
{
    Empty();
    if (hRsrc == nullptr)
        return FailLoad(bThrowOnError);
    HGLOBAL hGlobal = ::LoadResource(hInst, hRsrc);
    if (hGlobal == nullptr)
        return FailLoad(bThrowOnError);
    bool ok = false;
    try {
        const BYTE* p = static_cast<const BYTE*>(::LockResource(hGlobal));
        const DWORD size = ::SizeofResource(hInst, hRsrc);
        if (p == nullptr || size == 0) {
            ::FreeResource(hGlobal);
            return FailLoad(bThrowOnError);
        }
        // The resource is copied into a growable memory file, which must be rewound before the
        // archive starts reading.
        CMemFile file(1024);
        file.Write(p, size);
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load, 4096);
        // Bitmap resources are stored without a file header, so the reader expects the information
        // header first.
        ok = LoadFromArchive(ar, bConvert, bThrowOnError, true);
        ar.Abort();
    } catch (...) {
        ::FreeResource(hGlobal);
        throw;
    }
    ::FreeResource(hGlobal);
    return ok;
}

bool CExtBitmap::LoadFromResource(LPCSTR lpszName, LPCSTR lpszType, HINSTANCE hInst,
                                  bool bConvert, bool bThrowOnError)
{
    Empty();
    // The module that holds the resource, as the resource manager finds it (with its
    // language fall-back).
    if (hInst == nullptr)
        hInst = g_ResourceManager->FindResourceHandle(lpszType, lpszName);
    // If no module was found there is nothing to search, and the null handle leads to the ordinary
    // failure path.
    HRSRC hRsrc = hInst ? ::FindResourceA(hInst, lpszName, lpszType) : nullptr;
    if (hRsrc == nullptr)
        return FailLoad(bThrowOnError);
    return LoadFromResourceHandle(hInst, hRsrc, bConvert, bThrowOnError);
}

bool CExtBitmap::LoadBitmapResourceWithTransforms(LPCSTR lpszName, const COLOR_TRANSFORM* pTable)
{
    Empty();
    HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_BITMAP, lpszName);
    if (hInst == nullptr || ::FindResourceA(hInst, lpszName, RT_BITMAP) == nullptr)
        return false;
    // Loaded without conversion and without exceptions; failures come back as false.
    const bool ok = LoadFromResource(lpszName, RT_BITMAP, hInst, false, false);
    if (ok && pTable != nullptr) {
        // Reads three entries, so pTable must point to at least three. They are applied in order,
        // each to the result of the one before, and mode 0 marks an unused entry.
        for (int i = 0; i < 3; ++i) {
            const COLOR_TRANSFORM& t = pTable[i];
            if (t.m_nMode == 0)
                continue;
            // Scales the table's values by 1/255, so that 51 becomes 0.2.
            ApplyColorTransform(t.m_nMode, t.m_nHueCentre / 255.0, t.m_nUnused1 / 255.0,
                                t.m_nUnused2 / 255.0, t.m_lfHueTolerance / 255.0,
                                t.m_lfChannelTolerance / 255.0, t.m_nHueShift / 255.0,
                                t.m_nSaturationShift / 255.0, t.m_nLightnessShift / 255.0,
                                nullptr);
        }
    }
    return ok;
}

bool CExtBitmap::SaveToArchive(CArchive& ar, bool bEnableRLE8, bool bThrowOnError) const
{
    if (IsEmpty())
        return FailLoad(bThrowOnError);
    try {
        // Premultiplied pixels are converted in a temporary copy, because this method is const and
        // the stream is to hold straight colours.
        if (IsPremultiplied()) {
            CExtBitmap straight(*this);
            straight.MakeStraightAlpha();
            ExtDibWriteStream(ar, straight.m_pBlock, bEnableRLE8);
        } else {
            ExtDibWriteStream(ar, m_pBlock, bEnableRLE8);
        }
    } catch (CException* e) {
        if (bThrowOnError)
            throw;
        e->Delete();
        return false;
    }
    return true;
}

bool CExtBitmap::SaveToFile(CFile* pFile, bool bEnableRLE8, bool bThrowOnError) const
{
    if (pFile == nullptr || IsEmpty())
        return FailLoad(bThrowOnError);
    CArchive ar(pFile, CArchive::store, 4096);
    bool ok = false;
    try {
        ok = SaveToArchive(ar, bEnableRLE8, bThrowOnError);
        // Close writes out the buffered data and may throw, so it has to stay inside the try
        // block. After a failure Abort drops the buffer instead.
        if (ok)
            ar.Close();
        else
            ar.Abort();
    } catch (CException* e) {
        ar.Abort();
        if (bThrowOnError)
            throw;
        e->Delete();
        return false;
    }
    return ok;
}

bool CExtBitmap::SaveToFile(LPCSTR lpszPath, bool bEnableRLE8, bool bThrowOnError) const
{
    // Checked before the file is opened, because modeCreate truncates an existing file, and an
    // empty bitmap must not wipe it.
    if (lpszPath == nullptr || IsEmpty())
        return FailLoad(bThrowOnError);
    CFile file;
    CFileException* pError = new CFileException;
    if (!file.Open(lpszPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, pError)) {
        if (bThrowOnError)
            throw pError;
        pError->Delete();
        return false;
    }
    pError->Delete();
    const bool ok = SaveToFile(&file, bEnableRLE8, bThrowOnError);
    file.Close();
    return ok;
}

// The archive form is a DWORD flag, 1 for empty, followed by a complete .bmp stream when it is 0.
// Both branches must keep this order.
void CExtBitmap::SerializeBitmap(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Unlike SaveToArchive, this converts the bitmap itself, so storing can change its alpha
        // form in memory.
        MakeStraightAlpha();
        const DWORD dwEmpty = IsEmpty() ? 1u : 0u;
        ar << dwEmpty;
        if (!IsEmpty())
            ExtDibWriteStream(ar, m_pBlock, true);
        return;
    }
    Empty();
    DWORD dwEmpty = 1;
    ar >> dwEmpty;
    // Just the lowest bit is tested. An empty bitmap has no data after the flag, so nothing more
    // may be read from the archive.
    if ((dwEmpty & 1) != 0)
        return;
    // Expects the file header that ExtDibWriteStream wrote. Read exceptions pass through to the
    // caller, with this bitmap already emptied.
    LPBITMAPINFOHEADER pBlock = ExtDibReadStream(ar, false);
    // A stream that is not an image leaves the enclosing archive unreadable.
    if (pBlock == nullptr)
        AfxThrowArchiveException(CArchiveException::genericException);
    AttachBlock(pBlock);
    OnContentChanged();
}
