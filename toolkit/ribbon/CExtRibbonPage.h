// CExtRibbonPage: one page of ribbon groups and buttons. So far the class record by which painting and
// layout recognise it, where its quick access toolbar stands, the page's answers about the
// rows above its groups and the area of the groups' content; the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtMenuControlBar.h"
#include "ExtPaintRibbonBarQuery.h"
#include "ExtPaintRibbonPaintQuery.h"

class CExtRibbonPage : public CExtMenuControlBar,
                       public CExtPmRibbonPageQuery,
                       public CExtPmRibbonPagePaintQuery
{
    DECLARE_DYNCREATE(CExtRibbonPage)
public:
    CExtRibbonPage();
    ~CExtRibbonPage() override;

    // Whether the bar's frame draws the caption on glass shared with the bar (a page: never).
    virtual bool IsFrameGlass();
    // Whether the quick access toolbar stands above the ribbon (else in a band below it).
    // Changing it with bRelayout lays the bar out again.
    virtual bool IsQuickAccessAbove() const;
    virtual void SetQuickAccessAbove(bool bAbove, bool bRelayout = true);
    // The height of the quick access band below the ribbon and how its buttons are lined up
    // in it (1 from the right, any other value from the left; any value but 0 keeps the row
    // 2 pixels off both ends), as the current look answers.
    virtual int GetQuickAccessBelowHeight();
    virtual int GetQuickAccessBelowAlignment();
    // The band's height while the quick access toolbar stands below the ribbon, else 0.
    int GetQuickAccessBandHeight();
    // The quick access band below the ribbon: the bottom strip of the client area, as high as
    // GetQuickAccessBandHeight; empty while the toolbar stands above the ribbon.
    CRect CalcQuickAccessBandRect();
    // Whether the bar draws into its frame's caption (a page: never).
    virtual bool IsCaptionMode();
    // A hook for the bar's own adjustment of its tab row; the page leaves it.
    virtual void OnTabRowRect(RECT& rcTabRow);
    // The height of the row of tabs (a page has none).
    virtual int GetTabRowHeight();
    // The height of the caption band the bar covers in its frame's caption, with the frame's
    // top border (a page: 0 and 0).
    virtual int GetCaptionHeight(int& nBorder);
    // Where the groups show their content (client coordinates): the client rectangle less the
    // look's page margins, as high as a group of the look without its caption line at the
    // bottom. Empty without a window.
    virtual CRect GetGroupContentRect();

    // The page flags: bit 0 the page is hosted in a ribbon popup (a collapsed group or the
    // minimised ribbon opened as a popup); bit 1 the hosted page shows a whole tab page (the
    // minimised ribbon's popup) and keeps its group captions. A page of the ribbon itself has
    // neither.
    BYTE GetPageFlags() const { return m_nPageFlags; }
    void SetPageFlags(BYTE nFlags) { m_nPageFlags = nFlags; }
    BYTE PmGetRibbonPageState() const override { return m_nPageFlags; }
    // What the painting of the page's background reads: the face of the font the page gives
    // its buttons, and the right edge of its last visible top-level button.
    CString PmGetPageFontFace() const override;
    bool PmGetLastButtonRight(int& nRight) const override;

protected:
    // The page's painting: the tool bar's above the quick access band; in the band the bar's
    // background, then the look's band, then the buttons standing in it.
    void PaintClientArea(CDC& dc) override;
    // The size of the bar's rows, with the quick access band below them (lying bars only).
    CSize CalcSize(bool bVertical) override;

    // Bit 0: the groups are shown (clear: the ribbon is minimized); bit 1: the quick access
    // toolbar stands above the ribbon.
    BYTE m_nRibbonFlags = 0x03;
    BYTE m_nPageFlags = 0x00;
};
