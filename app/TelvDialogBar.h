// The dialog bar: interface kind and COM port, four chip commands, the measurement
// period and START/STOPP.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include <CExtButton.h>
#include <CExtComboBox.h>
#include <CExtGroupBox.h>
#include <ExtResizableDialog.h>

#include "EditReplace.h"

// A child dialog of the frame's panel bar "Dialogleiste".
class CTelvDialogBar : public CExtResizableDialog
{
public:
    CTelvDialogBar();
    ~CTelvDialogBar() override;

    BOOL OnInitDialog() override;
    // Selection and enabled states from the present adapter and chip state.
    void UpdateControls();
    void UpdateStartStopCaption();
    // Closes the adapter of the selected interface; the device selection forgets its list,
    // so that the adapter is found and opened again with the present settings.
    static void CloseAdapterAndForget();
    afx_msg void OnStartStop();

    CFont m_fontGroup;
    CFont m_fontButton;
    CExtGroupBox m_grpInterface;
    CExtComboBox m_cbInterface;
    CExtComboBox m_cbComPort;
    CExtGroupBox m_grpCommands;
    CExtButton m_btnResCnt;
    CExtButton m_btnResCtrl;
    CExtButton m_btnClrZ;
    CExtButton m_btnWCfg;
    CExtGroupBox m_grpMeasurement;
    CEditReplace m_edInterval;
    CExtButton m_btnStartStop;

    afx_msg void OnInterfaceChanged();
    afx_msg void OnComPortChanged();
    afx_msg void OnIntervalChanged();
    afx_msg void OnChipCommand(UINT nID);
    DECLARE_MESSAGE_MAP()

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void InitControls();
};
