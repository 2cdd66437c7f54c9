// The records a ribbon hands the paint manager for its caption title and for the command
// buttons at the foot of its file menu.
#pragma once

#include <framework/framework.h>

// The caption title as plain text (CExtPaintManager::PaintRibbonFileMenu): "Document - App"
// is drawn with the document part and the separator in one colour and the application
// part in the other.
class CExtPmRibbonCaptionTextData : public CObject
{
public:
    CExtPmRibbonCaptionTextData(CDC* pDC, bool bActive, LPCTSTR strCaption, const RECT& rc,
                                LPCTSTR strSeparator, CWnd* pBar, LPARAM lParam = 0)
        : m_pDC(pDC), m_bActive(bActive), m_strCaption(strCaption), m_rcCaption(rc),
          m_strSeparator(strSeparator), m_pBar(pBar), m_lParam(lParam)
    {
    }
    CDC* m_pDC;
    // The frame is active.
    bool m_bActive;
    // Nothing is drawn for a null or empty caption.
    LPCTSTR m_strCaption;
    RECT m_rcCaption;
    // The text between document and application name; null when the caption has none.
    LPCTSTR m_strSeparator;
    // The ribbon bar window (its layout direction and client area).
    CWnd* m_pBar;
    LPARAM m_lParam;
};

// One command button at the foot of the file menu (CExtPaintManager::PaintRibbonFileMenuItem):
// painted into m_pDC at m_rcButton, or only measured when m_pDC is null.
class CExtPmRibbonFileMenuButtonData : public CObject
{
public:
    // The window that owns the button.
    CWnd* m_pWnd = nullptr;
    CDC* m_pDC = nullptr;
    // The measured width (set when measuring).
    int m_nWidth = 0;
    RECT m_rcButton = { 0, 0, 0, 0 };
    // Bit 0 hover, bit 1 pressed; bit 2 is set by the paint manager: answered.
    BYTE m_nFlags = 0;
};

// The face of a ribbon file button (pRecord, answering CExtPmBarButtonQuery and
// CExtPmRibbonFileButtonStateQuery) by its state: the skin's row (0 normal, 1 hot or while its
// popup is tracked, 2 pressed) and the icon's paint state (disabled for a disabled button).
void ExtRibbonFileButtonFaceState(CObject* pRecord, int& nRow, int& nIconState);
