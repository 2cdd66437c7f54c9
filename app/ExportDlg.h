// The export dialog: writes every record the stream ring file holds into one text file,
// converted ("Messdaten") or raw ("Rohdaten"), semicolon-separated (".csv") or
// blank-separated (".dat2"). The work runs in chunks on a 1 ms timer, so the progress bar
// moves and Cancel works during an export.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include "CExtButton.h"
#include "CExtCheckBox.h"
#include "CExtComboBox.h"
#include "CExtLabel.h"
#include "CExtProgressWnd.h"
#include "EngineTypes.h"
#include "ExtNcFrame.h"
#include "ExtResizableDialog.h"
#include "FilenameEdit.h"

enum
{
    IDD_EXPORT = 193,
    IDC_EXPORT_LABEL_TYPE = 1779,
    IDC_EXPORT_TYPE = 1807,
    IDC_EXPORT_LABEL_DIR = 1780,
    IDC_EXPORT_DIR = 1773,
    IDC_EXPORT_BROWSE = 1774,
    IDC_EXPORT_LABEL_FORMAT = 1781,
    IDC_EXPORT_FORMAT = 1775,
    IDC_EXPORT_OVERWRITE = 1777,
    IDC_EXPORT_STATUS = 1778,
    IDC_EXPORT_PROGRESS = 1142,
    IDS_EXPORT_CONVERTED = 231,
    IDS_EXPORT_RAW = 232,
    IDS_EXPORT_BROWSE_TITLE = 288,
    IDS_EXPORT_CANCEL = 289,
    IDS_EXPORT_CLOSE = 290,
    IDS_EXPORT_FILE_NAME = 291,
    IDS_EXPORT_RUNNING = 292,
    IDS_EXPORT_OVERWRITE_QUESTION = 293,
    IDS_EXPORT_DONE = 294,
    IDS_EXPORT_CANCELLED = 295,
    IDS_EXPORT_CREATE_FAILED = 4068,
    IDS_EXPORT_WRITE_FAILED = 4069,
    IDS_EXPORT_NOTHING = 4070
};

// One line of the export file: the running index, then the channels' fields, each
// followed by the separator; CR LF at the end. Converted values use the C locale.
CString BuildExportHeader(char separator);
CString BuildExportLine(unsigned index, int exportType, char separator, const _STRUCT_FPGAVALUES& raw,
                        const _STRUCT_MESSWERTE& converted);

class CExportDlg : public CExtNCW<CExtResizableDialog>
{
public:
    CExportDlg();
    ~CExportDlg() override;

    enum { TIMER_EXPORT = 256 };
    enum { STEP_PREPARE = 0, STEP_OPEN = 1, STEP_RECORDS = 2, STEP_FINISH = 3 };
    enum { RECORDS_PER_TICK = 100 };

    void UpdateControls();
    void ExportStep();
    // The export file's path for the present options.
    CString ExportPath() const;

    CExtLabel m_wndLabelType;
    CExtComboBox m_wndType;
    CExtLabel m_wndLabelDir;
    CFilenameEdit m_wndDir;
    CExtButton m_wndBrowse;
    CExtLabel m_wndLabelFormat;
    CExtComboBox m_wndFormat;
    CExtCheckBox m_wndOverwrite;
    CExtLabel m_wndStatus;
    CExtProgressWnd m_wndProgress;
    CExtButton m_wndOK;
    CExtButton m_wndCancel;

    UINT_PTR m_nTimerId;
    int m_nStep;
    HANDLE m_hFile;
    int m_nRecordIndex;
    // The predecessor of the next record's conversion (valid from the second record on).
    _STRUCT_MESSWERTE m_Previous;
    bool m_bHavePrevious;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void SetStatus(UINT nId);
    void SetCancelText(UINT nId);
    void StopTimer();
    void CloseFile();
    // Ends the running export with an error: status line, message, file closed.
    void FailExport(UINT nId, const CString& path);
    bool WriteText(const CString& text);

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnSelchangeDataType();
    afx_msg void OnSelchangeFormat();
    afx_msg void OnOverwriteClicked();
    afx_msg void OnBrowseDirectory();
    DECLARE_MESSAGE_MAP()
};

// The shell's folder browser with a title and a preselected folder; true and the path
// when the user confirmed a file-system folder.
bool BrowseForFolder(CWnd* pOwner, LPCSTR pszTitle, LPCSTR pszStart, CString& result);
