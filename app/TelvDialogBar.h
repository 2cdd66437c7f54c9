// The dialog bar: interface kind and COM port, four chip commands, the measurement
// period and START/STOPP.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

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
    CComboBox m_cbInterface;
    CComboBox m_cbComPort;
    CEditReplace m_edInterval;
    CButton m_btnStartStop;
    HICON m_hIconStart;
    HICON m_hIconStop;

    afx_msg void OnInterfaceChanged();
    afx_msg void OnComPortChanged();
    afx_msg void OnIntervalChanged();
    afx_msg void OnChipCommand(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    void InitControls();
};
