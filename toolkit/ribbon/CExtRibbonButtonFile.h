// CExtRibbonButtonFile: the ribbon's file button left of the tabs. So far the class record by
// which painting and layout recognise it, its caption and its measuring (the ribbon bar may
// place it in its frame's caption); the rest comes with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtRibbonButtonGallery.h"
#include "ExtPaintRibbonBarQuery.h"

class CExtRibbonButtonFile : public CExtRibbonButtonGallery,
                             public CExtPmRibbonFileButtonQuery,
                             public CExtPmRibbonFileButtonStateQuery
{
    DECLARE_DYNCREATE(CExtRibbonButtonFile)
public:
    explicit CExtRibbonButtonFile(CExtToolControlBar* pBar = nullptr);
    ~CExtRibbonButtonFile() override;
    // The file button is placed by the look, not at a ribbon level: it answers the middle
    // kind, so its caption stays one line with the arrow at its end.
    int PmGetRibbonLayoutKind() const override { return 1; }

    // Whether the ribbon bar placed the button in its frame's caption at the last measure;
    // the bar's tab row then leaves the button where the paint manager put it.
    bool IsInCaption() const { return (m_nFileFlags & 0x01) != 0; }
    // Where the paint manager put the button at the last measure.
    CRect GetCaptionRect() const { return m_rcCaption; }

    bool IsSeparator() const override { return false; }
    // "File", from the toolkit's string table when it holds it.
    CString GetText() override;
    // In the frame's caption: the size the paint manager gave; otherwise the caption's size
    // and room around it (16 across, 8 down).
    CSize CalculateLayout(CDC& dc, CSize sizeDefault, bool bHorz) override;

    CString PmGetFileButtonText() override { return GetText(); }
    void PmSetFileButtonLayout(const SIZE& size, const RECT& rc) override;
    bool PmIsFileButtonEnabled() override { return !IsDisabled(); }
    bool PmIsFileButtonHover() override { return IsHover(); }
    bool PmIsFileButtonPushed() override { return IsPressedOrChecked(); }
    CExtCmdIcon* PmGetFileButtonIcon() override { return GetIconPtr(); }

protected:
    BYTE m_nFileFlags = 0;
    CRect m_rcCaption;
};
