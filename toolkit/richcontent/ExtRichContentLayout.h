// A rich document for one drawing call: the root, one paragraph and its runs (words,
// blanks, tabs, mnemonic characters) and line breaks; laid out in a rectangle at 0, 90, 180
// or 270 degrees and painted run by run (themed text, the disabled effect, or TextOut with
// the DC's font, turned for rotated text). Plain text is parsed here; the HTML parser, the
// style system and the block layout grow on these classes.
#pragma once

#include "ExtRichDrawText.h"

#include <string>
#include <vector>

class CExtRichContentLayout;

class CExtRichContentItem
{
public:
    enum e_kind_t
    {
        __RCI_ROOT = -1,
        __RCI_TEXT = 0,    // a word run
        __RCI_SPACE = 1,   // blanks (and tabs when they are expanded)
        __RCI_ELEMENT = 2, // "p" or "br"
    };

    CExtRichContentItem(int nKind, LPCSTR strText);

    bool IsTextRun() const { return m_nKind == __RCI_TEXT; }
    bool IsLineBreak() const { return m_nKind == __RCI_ELEMENT && m_strText == "br"; }

    int m_nKind;
    CString m_strText;          // the run's characters, or the element's tag name
    bool m_bMnemonicPrefix;     // the character after the text's last prefix "&"
    bool m_bLinePrefix;         // a character after a prefix "&": underlined when it is
                                // the last such character on its line
    bool m_bPrefixOnly;         // only the underline is drawn
    bool m_bBlockDisplay;       // line-break elements
    int m_nMinHeight;
    int m_nHeight;              // own rule height, -1 when not set
    CRect m_rcLogical;          // along the line (x) and across the lines (y), from the
                                // rectangle's reading start
    CRect m_rc;                 // on the device context
    bool m_bHanging;            // blanks dropped where a line was wrapped: not painted, no
                                // extent
    bool m_bHoldsLine;          // a dropped blank on a wrapped line with nothing on it: the
                                // line still counts
    CExtRichContentItem* m_pParent;
    std::vector<CExtRichContentItem*> m_arrChildren;
};

class CExtRichContentLayout
{
public:
    CExtRichContentLayout(LPCSTR strText, int nFormat, int nAngle);
    virtual ~CExtRichContentLayout();

    void Clear(bool bClear = true);
    bool ParseText(LPCSTR strText, int nFormat, UINT nDrawTextFlags, UINT nRichFlags,
                   bool bClear);
    virtual bool ParsePlainText(LPCSTR strText, UINT nDrawTextFlags, UINT nRichFlags,
                                bool bClear);

    CExtRichContentItem* GetRoot() const { return m_pRoot; }
    CExtRichContentItem* GetParagraph() const;
    int GetAngle() const { return m_nAngle; }

    // Lays the paragraph out in a rectangle of the DC; items get logical and DC rectangles.
    void LayoutPass(CDC& dc, const CRect& rcLayout);
    // Moves every item by a logical offset (along, across).
    void OffsetLogical(int dx, int dy);
    // Paints the laid-out runs.
    void Paint(CDC& dc, const CRect& rcLayout);

    // Extent of a text on the DC: cx along the line, cy across. Themed text (upright, with
    // a theme class list) is measured by the theme.
    CSize MeasureText(HDC hDC, LPCSTR strText, int nLength) const;
    // Upright text with a theme class list on a system with visual styles.
    bool IsThemedText() const;
    // The theme for themed text: the one the toolkit's wrapper holds (left open), else one
    // opened here (bOpened; the caller closes it).
    HTHEME OpenTextTheme(bool& bOpened) const;
    // One run on the DC at a rectangle (unturned extents cx, cy).
    void DrawText(HDC hDC, LPCSTR strText, int nLength, const CRect& rcRun,
                  bool bUnderlineOnly, int nUnderlineFrom, int nUnderlineLength);

    // DrawThemeTextEx through a 32-bit memory DC over the rectangle.
    HRESULT DrawThemeTextExOffscreen(HDC hDC, LPCSTR strText, int nLength, DWORD dwFlags,
                                     RECT& rc, const DTTOPTS& options) const;

    CRect LogicalToDevice(const CRect& rcLogical) const;
    CRect DeviceToLogical(const CRect& rcDevice) const;

    // Drawing parameters.
    UINT m_nDrawTextFlags;
    UINT m_nRichFlags;
    HWND m_hWndTheme;
    std::wstring m_strThemeClassList;
    DWORD m_dwThemeOpenFlags;
    int m_nThemePartID;
    int m_nThemeStateID;
    const DTTOPTS* m_pThemeTextOptions;
    const DRAWSTATETEXTDATA* m_pDisabledTextData;
    bool m_bCreatedByDrawCall;
    int m_nDefaultLineHeight;

    // The paragraph's layout values (from the DrawText flags).
    int m_nTextAlign;       // 0 left, 1 centre, 2 right
    bool m_bWrap;           // pre-wrap: lines break at blanks
    int m_nVerticalAlign;   // 0 top, 1 middle, 2 bottom (single line only)

protected:
    CExtRichContentItem* AddItem(CExtRichContentItem* pParent, int nKind, LPCSTR strText);
    void LayoutLines(CDC& dc);

    int m_nFormat;
    int m_nAngle;
    CRect m_rcLayout;
    CExtRichContentItem* m_pRoot;
    std::vector<CExtRichContentItem*> m_arrItems;   // every item, owned
    TEXTMETRICA m_tm;                               // of the DC's font, from the layout pass
    bool m_bHaveMetrics;
};
