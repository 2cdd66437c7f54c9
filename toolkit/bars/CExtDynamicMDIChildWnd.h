// CExtDynamicMDIChildWnd: the MDI child frame in which a dynamic control bar shows its
// content window as a document. The frame borrows the content while it lives and gives it
// back to the bar before it is destroyed, so closing the document never loses the content.
#pragma once

#include <framework/framework.h>
#include <framework/frame.h>

class CExtDynamicControlBar;

class CExtDynamicMDIChildWnd : public CMDIChildWnd
{
    DECLARE_DYNAMIC(CExtDynamicMDIChildWnd)
public:
    explicit CExtDynamicMDIChildWnd(CExtDynamicControlBar* pBar = nullptr);
    ~CExtDynamicMDIChildWnd() override;

    CExtDynamicControlBar* GetBar() const { return m_pBar; }
    // Takes the bar's content window into the frame's client area.
    bool AttachContent(HWND hWndContent);
    // Hands the content window back to the bar (hidden); nothing when it is not here.
    void ReturnContent();
    HWND GetContent() const { return m_hWndContent; }

    HICON m_hIcon = nullptr;
    // A document menu and accelerator table loaded for this frame; freed with it.
    HMENU m_hMenuOwned = nullptr;
    HACCEL m_hAccelOwned = nullptr;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void FitContent();

    CExtDynamicControlBar* m_pBar;
    HWND m_hWndContent = nullptr;
    LONG m_nContentId = 0;
};
