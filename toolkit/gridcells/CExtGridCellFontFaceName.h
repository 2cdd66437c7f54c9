// CExtGridCellFontFaceName: a combo cell filled with the face names of the installed fonts. Its
// drop-down list draws each name in its own face beside a glyph that tells raster fonts from the
// others (a symbol font's name stands first in the window's font), and the cell shows a sample
// "abcdefgh" of the chosen face where its icon goes. An item's value keeps the face's pitch and
// family, output precision and character set: (charset * 2^16 + precision * 2^8 + pitch) * 2.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellComboBox.h"

class CExtGridCellFontFaceName : public CExtGridCellComboBox
{
    DECLARE_SERIAL(CExtGridCellFontFaceName)
public:
    explicit CExtGridCellFontFaceName(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellFontFaceName() override;

    // The item value of a face.
    static DWORD FontFaceValue(BYTE nPitchAndFamily, BYTE nOutPrecision, BYTE nCharSet)
    {
        return (((DWORD)nCharSet << 16) | ((DWORD)nOutPrecision << 8) | nPitchAndFamily) << 1;
    }
    // The longest name a face can have (the platform's face field keeps its terminating zero).
    enum { FACE_NAME_MAX = LF_FACESIZE - 1 };

    // Empties the cell and adds the faces of the character set the screen has.
    virtual void FontsEnumerate(BYTE nCharSet);
    // A face not yet held (letter case aside) and not a vertical "@" variant becomes an item.
    // Always 1: the enumeration goes on.
    virtual int OnEnumFontFace(const LOGFONTA& lf, const TEXTMETRICA& tm, DWORD dwFontType);
    // The raster glyph for an item whose output precision is OUT_STRING_PRECIS, else the other
    // one; null for a bad index.
    virtual const CExtCmdIcon* FontTypeIconGet(INT nIndex) const;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The window's font in the item's face at 13/8 of its height; null for a name longer than a
    // face can have or when the window's font cannot be read.
    HFONT ItemFontCreate(CExtGridBaseWnd& wnd, INT nIndex) const override;
    CSize IconSizeGet() const override;
    // The sample of the chosen face, a black cross without a value, in a black frame.
    void PaintIcon(const CExtCmdIcon* pIcon, const RECT& rcIcon, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                   LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                   const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                   DWORD dwHelperPaintFlags) const override;
    CSize OnPopupListBoxQueryItemExtraSpace(CExtGridCellPopupTrack& track, LONG nItemNo) override;
    bool OnPopupListBoxItemDraw(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track,
                                LPDRAWITEMSTRUCT pDIS) override;

    // The two glyphs all font-face cells share: raster fonts and the others.
    static CExtCmdIcon& FontTypeGlyph(bool bRaster);

private:
    static int CALLBACK EnumFaceProc(const LOGFONTA* pLF, const TEXTMETRICA* pTM, DWORD dwFontType, LPARAM lParam);
};
