// CExtRibbonBar: the ribbon a frame shows at its top instead of a menu bar and tool bars. So far
// the class record by which the tool bar and its buttons recognise it, the frame it shares its
// caption with, its file button and the answers the themes read to paint and place them; the
// rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtRibbonPage.h"
#include "ExtPaintRibbonBarQuery.h"

#include <utility>
#include <vector>

class CExtNcFrameImpl;
class CExtRibbonButtonFile;

class CExtRibbonBar : public CExtRibbonPage, public CExtPmRibbonBarQuery, public CExtPmRibbonCaptionQuery
{
    DECLARE_DYNCREATE(CExtRibbonBar)
public:
    CExtRibbonBar();
    ~CExtRibbonBar() override;

    // Whether the bar draws into its frame's caption.
    virtual bool NcBridgeIsActive() { return IsCaptionMode(); }

    // The bar's options: bit 0 the file button shows its caption; bit 1 a command already on
    // the quick access toolbar is not added again; bit 2 the ribbon options dialog keeps its
    // minimize box. Bits 1 and 2 are set at construction.
    BYTE GetBarOptions() const { return m_nBarOptions; }
    void SetBarOptions(BYTE nOptions) { m_nBarOptions = nOptions; }

    // The skinned frame whose non-client area the bar joins: found when the bar's window is
    // subclassed, forgotten when it is destroyed (null when the frame is not skinned by the
    // toolkit).
    CExtNcFrameImpl* GetNcFrameImpl() const { return m_pNcFrameImpl; }
    void FindNcFrameImpl();

    // The file button: made for the bar and put at position 0 by CreateFileButton (false when
    // the bar refuses it, which then forgets it).
    CExtRibbonButtonFile* GetFileButton() const { return m_pFileButton; }
    virtual bool CreateFileButton();

    // Places the file button in the frame's caption through the paint manager; false when
    // there is no file button, the bar is not in its frame's caption or the paint manager
    // leaves the button to the bar. The quick access buttons then follow in the caption
    // (LayoutQuickAccessInCaption).
    virtual bool LayoutCaptionQuickAccess(CDC& dc);
    // Lines the quick access buttons that are not hidden up in the caption band the bar
    // covers, while the toolbar stands above the ribbon and the bar draws into its frame's
    // caption: from the look's left edge rightward in their order, each centred up and down
    // below the look's top offset and adjusted by the look; the toolbar's rectangle ends the
    // look's trailing space after the last button. Otherwise (also when the look gives no left
    // edge) the toolbar has no rectangle in the caption.
    virtual void LayoutQuickAccessInCaption(CDC& dc);
    // The quick access toolbar's rectangle in the caption (empty: not there).
    CRect GetQuickAccessCaptionRect() const { return m_rcQuickAccessCaption; }

    // The row the quick access buttons are lined up in: the band, 2 pixels shorter at each end
    // when the look's alignment is not 0.
    CRect CalcQuickAccessRowRect();
    // Whether a button belongs to the quick access toolbar: its command stands in the quick
    // access collection, or it is the toolbar's expand button.
    virtual bool IsQuickAccessButton(CExtBarButton* pButton);
    // Lines the quick access buttons that are not hidden up in their row below the ribbon,
    // each centred up and down: from the right edge leftward (their order kept) when the
    // look's alignment is 1, else from the left edge. Nothing while the toolbar stands above.
    virtual void LayoutQuickAccessBelow(CDC& dc);

    bool IsFrameGlass() override;
    bool IsCaptionMode() override;
    int GetTabRowHeight() override;
    int GetCaptionHeight(int& nBorder) override;

    void DoRecalcLayout() override;
    bool RemoveButton(int nIndex, bool bRelayout = true) override;
    void RemoveAllButtons() override;

    // What the themes read of the bar.
    bool PmHasNcFrameImpl() const override { return m_pNcFrameImpl != nullptr; }
    BYTE PmGetRibbonOptions() const override { return m_nBarOptions; }
    HFONT PmGetButtonFont(CObject* pButton) override;
    RECT PmGetTabRowRect() override { return CalcTabRowRect(); }
    bool PmIsCaptionMode() override { return IsCaptionMode(); }
    int PmGetFirstVisibleButtonHeight() const override;
    // What the caption painting and the file button's layout read of the bar.
    bool PmIsFrameGlass() override { return IsFrameGlass(); }
    int PmGetTabRowHeight() override { return GetTabRowHeight(); }
    int PmGetCaptionHeight(int& nBorder) override { return GetCaptionHeight(nBorder); }
    bool PmGetFrameIcon(CExtCmdIcon& icon, RECT& rcIcon) override;
    bool PmIsQuickAccessAbove() override { return IsQuickAccessAbove(); }
    // What the caption bar, the file button's layout and the quick access bar's customise
    // button read of the bar and its frame (CExtRibbonBarCaption.cpp).
    bool PmIsFrameSkinnedByRibbon() override;
    bool PmIsCaptionIntegrationOn() override;
    int PmGetCaptionAreaOffset(int& nExtra) override;
    bool PmIsFrameActive() override;
    bool PmGetFrameHitTestRect(int nHitTest, RECT& rc) override;
    bool PmIsCaptionBarShown() override;
    RECT PmGetFileButtonRect() override;
    // The quick access toolbar's rectangle the looks read: its row in the caption while the bar
    // lined it up there (empty below the ribbon, outside the caption, and where the look keeps
    // the toolbar to itself).
    RECT PmGetQuickAccessRect() override { return m_rcQuickAccessCaption; }

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    // The row of tabs in the client area: below the caption band the bar covers (twice that
    // band and the frame's border when the bar paints the caption itself).
    CRect CalcTabRowRect();

    BYTE m_nBarOptions = 0x06;
    CExtNcFrameImpl* m_pNcFrameImpl = nullptr;
    CExtRibbonButtonFile* m_pFileButton = nullptr;
    CRect m_rcQuickAccessCaption = CRect(0, 0, 0, 0);

private:
    // The quick access buttons that take a place in a row, with their sizes: the look sizes
    // the expand button, the others measure as small ribbon buttons.
    std::vector<std::pair<CExtBarButton*, CSize>> MeasureQuickAccessRow(CDC& dc);
};
