// The main view: fills the client area and is the adapter's heartbeat: a 1-second timer
// asks for device scans and probes the chip, a 500 ms timer polls the chip's status
// register and animates the status bar's indicator.
#pragma once

#include <framework/framework.h>
#include <framework/view.h>

class CTelvView : public CView
{
    DECLARE_DYNCREATE(CTelvView)
public:
    CTelvView();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    // The 1-second timer's chip detection: probes the chip on the open adapter and, when
    // the answer differs from the known chip, publishes it (status text, device notice).
    // The start runs it once more as soon as its first scan is evaluated.
    void ProbeChip();

    UINT_PTR m_nScanTimer;
    UINT_PTR m_nPollTimer;

    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void OnScanTimer();
    void OnPollTimer();
};
