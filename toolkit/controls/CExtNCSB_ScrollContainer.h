// CExtNCSB_ScrollContainer: the small window that lets toolkit scroll bars stand in for a
// standard control's own bars. By its kind it adopts the control (the host the other
// containers live in), is the empty corner box, or hosts one toolkit scroll bar whose scroll
// messages it passes on to the control as if they came from the control's own bar. It lives
// as long as its window and deletes itself (and its bar) afterwards.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

class CExtScrollBar;

class CExtNCSB_ScrollContainer : public CWnd
{
    DECLARE_DYNAMIC(CExtNCSB_ScrollContainer)
public:
    enum e_kind_t
    {
        KIND_HOST = 0,
        KIND_FILLER = 1,
        KIND_HORZ_BAR = 2,
        KIND_VERT_BAR = 3,
    };

    CExtNCSB_ScrollContainer(HWND hWndTarget, int nKind);
    ~CExtNCSB_ScrollContainer() override;

    virtual CExtScrollBar* CreateScrollBar(bool bChildMode);
    // False leaves the object to the caller (it has no window then).
    virtual bool Create(CWnd* pParentWnd);

    // The target when it still names a window, else null.
    HWND GetTarget() const;
    int GetKind() const { return m_nKind; }
    CExtScrollBar* GetScrollBar() const { return m_pScrollBar; }

    static LPCSTR GetClassName() { return "ZidiZAZ-NCSB_ScrollContainer"; }
    static bool RegisterContainerClass();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    HWND m_hWndTarget;
    int m_nKind;
    CExtScrollBar* m_pScrollBar;
    bool m_bAutoDelete = true;
};
