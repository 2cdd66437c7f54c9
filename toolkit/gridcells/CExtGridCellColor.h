// CExtGridCellColor: a cell whose value is a colour (an RGB colour with an alpha byte, a system
// colour or none), shown as a framed swatch before its text in one of nine text forms
// (numbers, hexadecimal, names, alpha, HLS, CMY) and read back from them. Its drop-down button
// (and F4) opens the popup colour menu, whose pick becomes the value; its ellipsis button and the
// menu's custom entry open the colour dialog, reached through OnColorDialogRun, which tests
// replace.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtGridCellColor : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellColor)
public:
    // Kinds of the value.
    enum : BYTE
    {
        KIND_RGB = 0,
        KIND_SYSTEM = 1,
        KIND_NONE = 2,
    };

    explicit CExtGridCellColor(CExtGridDataProvider* pDataProvider = nullptr, COLORREF clr = 0, INT nSwatchWidth = 20,
                               INT nSwatchHeight = 13, bool bRandomEntry = false, bool bCustomEntry = true,
                               bool bDefaultEntry = false);
    ~CExtGridCellColor() override;

    // Options: bit 0 the random entry, bit 1 the custom entry, bit 2 the default entry.
    DWORD OptionsGet() const { return m_nOptions; }
    void OptionsSet(DWORD dwOptions) { m_nOptions = (BYTE)(dwOptions & 0x7); }
    CString m_strRandomCaption = "Random Color";
    CString m_strCustomCaption;
    CString m_strDefaultCaption;
    COLORREF m_clrDefault = COLORREF(-1);
    BYTE KindGet() const { return m_nKind; }

    virtual INT TextModeGet() const;
    virtual INT TextModeSet(INT nMode);
    virtual void ColorReset();
    virtual bool IsSysColor() const;
    virtual DWORD ColorValueGetRaw() const;
    virtual COLORREF ColorValueGet() const;
    // The first name of a colour (the whole value, alpha included), or null.
    virtual LPCSTR ColorNameGet(DWORD dwColor) const;
    // The colour of a lower-case name, -1 when there is none.
    virtual DWORD ColorFromName(LPCSTR lpszName) const;
    virtual void SysColorSet(INT nIndex);
    virtual void ColorValueSet(COLORREF clr, bool bSetAlpha);
    virtual void RandomColorSet(INT nRedMin, INT nRedMax, INT nGreenMin, INT nGreenMax, INT nBlueMin, INT nBlueMax);
    virtual bool ColorParse(LPCSTR lpszText, COLORREF& clr) const;
    virtual void ColorFormat(CString& strText, COLORREF clr) const;
    // The locale's list separator, ";" when it gives none.
    virtual void ListSeparatorGet(CString& strSeparator) const;
    // Runs the colour dialog started from clrInit; true with the chosen colour on OK.
    virtual bool OnColorDialogRun(CWnd* pWndParent, COLORREF clrInit, COLORREF& clrChosen);

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The CExtGridCellEx part, the value (most significant byte first) and its kind, the swatch
    // size, the options, the three captions, the default colour, the text mode.
    void Serialize(CArchive& ar) override;
    bool IsEmpty() const override;
    void Empty() override;
    void Assign(const CExtGridCell& other) override;
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    void TextGet(CString& strText) const override;
    void TextSet(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false) override;
    void VariantGet(VARIANT* pVariant) const override;
    CSize IconSizeGet() const override;
    // The swatch: the colour (alpha not drawn), or the grid's colour 15 without a value, framed
    // in black.
    void PaintIcon(const CExtCmdIcon* pIcon, const RECT& rcIcon, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                   LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                   const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                   DWORD dwHelperPaintFlags) const override;
    // 1 on every side, 2 more on the left with a swatch.
    CRect QueryContentMargins(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                              LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                              DWORD dwHelperPaintFlags) const override;
    HRESULT CheckTextInput(LPCSTR lpszText) const override;
    void OnButtonClick(CExtGridBaseWnd& wnd, INT nButtonType, const RECT& rcCellExtra, const RECT& rcCell,
                       LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                       INT nRowType) override;
    bool OnInplaceControlPreTranslateMessage(MSG* pMsg, HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                             LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                             INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                             const RECT& rcEditor) override;
    // The drop-down's request (kind 1): the popup colour menu below the cell's right edge, with
    // the random, custom and default entries of the options; a pick sets the colour (the alpha
    // byte stays) and tells the grid. Other requests go to the base.
    bool TrackPopupListBox(CExtGridCellPopupTrack& track) override;

protected:
    // OnColorDialogRun with the toolkit's resource module current around it.
    bool ColorDialogWithToolkitResources(CWnd* pWndParent, COLORREF clrInit, COLORREF& clrChosen);
    // The list of numbers of a text without blanks, cut at the separator.
    bool ParseNumberList(const CString& strText, const CString& strSep, COLORREF& clr) const;

    BYTE m_nOptions = 0;
    DWORD m_dwValue = 0;
    BYTE m_nKind = KIND_NONE;
    INT m_nTextMode = 2;
    INT m_nSwatchWidth = 20, m_nSwatchHeight = 13;
};
