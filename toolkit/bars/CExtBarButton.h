// CExtBarButton: one element of a tool bar. So far the owner-bar link that the paint
// manager follows to reach a window for a button; measuring, painting and input come with
// the tool bar.
#pragma once

#include <framework/framework.h>

#include "ExtPaintManager.h"

class CExtToolControlBar;

class CExtBarButton : public CObject, public CExtPmBarButtonQuery
{
    DECLARE_DYNCREATE(CExtBarButton)
public:
    explicit CExtBarButton(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0,
                           UINT nStyle = 0);
    ~CExtBarButton() override;

    virtual CExtToolControlBar* GetBar();
    virtual void SetBar(CExtToolControlBar* pBar);
    UINT GetCmdID() const { return m_nCmdID; }
    UINT GetStyle() const { return m_nStyle; }

    CWnd* PmGetBar() const override;

protected:
    CExtToolControlBar* m_pBar;            // owner bar, may be null
    UINT m_nCmdID;                         // 0: separator
    UINT m_nStyle;                         // tool-bar button style bits
};
