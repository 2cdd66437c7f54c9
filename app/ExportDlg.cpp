/*
 * Writes the held records to a text file in small steps driven by a timer, so the dialog stays
 * responsive. OnOK starts the timer, and a tick runs ExportStep once: prepare, open and write the
 * header, write a chunk of records, or finish. A nonzero m_nTimerId means that an export is
 * running, and UpdateControls enables the controls by it. The handlers store the user's choices
 * straight in theApp.m_Options, where ExportStep reads them. BuildExportHeader and BuildExportLine
 * walk the same channel list, which keeps names and values in step.
 */
#include "ExportDlg.h"

#include <framework/dlgdata.h>

#include "EngineApp.h"
#include "TraceProcessor.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <clocale>
#include <cstdio>
#include <cstring>

namespace
{
// A number in the C locale's notation, whatever the user's locale says.
CString FormatWithPoint(const char* format, double value)
{
    char buffer[128];
    std::snprintf(buffer, sizeof(buffer), format, value);
    const lconv* lc = std::localeconv();
    if (lc && lc->decimal_point && lc->decimal_point[0] && lc->decimal_point[0] != '.')
        for (char* p = buffer; *p; ++p)
            if (*p == lc->decimal_point[0])
                *p = '.';
    return CString(buffer);
}

// The raw register field of a channel, chosen by the channel's id; empty without one.
CString RawField(int id, const _STRUCT_FPGAVALUES& raw)
{
    CString text;
    // Offsets are bytes from the start of the record, so a change to the layout of
    // _STRUCT_FPGAVALUES needs the offsets in the switch adapted. memcpy reads the word without
    // regard to alignment or type.
    auto word32 = [&](size_t offset) {
        uint32_t v;
        std::memcpy(&v, reinterpret_cast<const char*>(&raw) + offset, sizeof(v));
        text.Format("0x%08X", static_cast<unsigned>(v));
    };
    // Widened with its sign, so 5 gives 0x0005 but -1 gives 0xFFFFFFFF, eight digits.
    auto word16 = [&](int16_t v) { text.Format("0x%04X", static_cast<unsigned>(static_cast<int32_t>(v))); };
    auto word64 = [&](int64_t v) {
        const uint64_t u = static_cast<uint64_t>(v);
        // Printed in two halves: 4294967298 gives 0x0000000100000002.
        text.Format("0x%08X%08X", static_cast<unsigned>(u >> 32), static_cast<unsigned>(u & 0xFFFFFFFFu));
    };
    switch (id)
    {
    case 0: word16(raw.nSinAdc); break;
    case 1: word32(24); break;
    case 2: word32(28); break;
    case 3: word32(32); break;
    case 4: word32(60); break;
    case 5: word16(raw.nCosAdc); break;
    case 6: word32(36); break;
    case 7: word32(40); break;
    case 8: word32(64); break;
    case 10: word32(48); break;
    case 11: word32(56); break;
    case 12: word64(raw.llCounter); break;
    case 13: word64(raw.llCounter2); break;
    case 14: word32(52); break;
    default: break;
    }
    return text;
}

// The start folder can be selected only once the dialog exists, hence on BFFM_INITIALIZED. TRUE
// tells it that data is a path and not an item list.
int CALLBACK BrowseCallback(HWND hWnd, UINT msg, LPARAM, LPARAM data)
{
    if (msg == BFFM_INITIALIZED && data)
        ::SendMessageA(hWnd, BFFM_SETSELECTIONA, TRUE, data);
    return 0;
}
} // namespace

// Modal, so pszStart needs to live just until the call returns. The result is changed on success
// alone; a cancelled dialog or an item without a file system path gives false. The new dialog
// style needs COM initialised on the calling thread.
bool BrowseForFolder(CWnd* pOwner, LPCSTR pszTitle, LPCSTR pszStart, CString& result)
{
    char display[MAX_PATH] = "";
    BROWSEINFOA bi;
    std::memset(&bi, 0, sizeof(bi));
    bi.hwndOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
    bi.pszDisplayName = display;
    bi.lpszTitle = pszTitle;
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    bi.lpfn = BrowseCallback;
    bi.lParam = reinterpret_cast<LPARAM>(pszStart);
    LPITEMIDLIST pidl = ::SHBrowseForFolderA(&bi);
    if (!pidl)
        return false;
    char path[MAX_PATH] = "";
    const bool ok = ::SHGetPathFromIDListA(pidl, path) != FALSE;
    ::CoTaskMemFree(pidl);
    if (ok)
        result = path;
    return ok;
}

// The last name is followed by a separator too, as in BuildExportLine, so that both have the same
// number of fields for types 0 and 1.
CString BuildExportHeader(char separator)
{
    CString line = "\"TimeStamp\"";
    line += separator;
    for (int i = 0; i < theApp.m_ChannelDefs.GetCount(); ++i)
    {
        const CTelvApp::_STRUCT_WERTE_XY& def = theApp.m_ChannelDefs.GetAt(i);
        line += '"';
        line += def.strName;
        line += '"';
        line += separator;
    }
    line += "\r\n";
    return line;
}

// Each channel gets its separator even when it has no value, so later columns do not shift. Type 0
// writes converted values, type 1 raw registers; another type leaves just the index on the line.
CString BuildExportLine(unsigned index, int exportType, char separator, const _STRUCT_FPGAVALUES& raw,
                        const _STRUCT_MESSWERTE& converted)
{
    CString line;
    line.Format("%u", index);
    line += separator;
    if (exportType == 0 || exportType == 1)
    {
        for (int i = 0; i < theApp.m_ChannelDefs.GetCount(); ++i)
        {
            const CTelvApp::_STRUCT_WERTE_XY& def = theApp.m_ChannelDefs.GetAt(i);
            if (exportType == 0)
            {
                // The value of channel id n is in slot n + 1: id 3 reads dValue[4]. The test keeps
                // the slot between 1 and TELV_VALUE_COUNT - 1.
                if (def.nId >= 0 && def.nId + 1 < TELV_VALUE_COUNT)
                    line += FormatWithPoint(def.strFormat, converted.dValue[def.nId + 1]);
            }
            else
            {
                line += RawField(def.nId, raw);
            }
            line += separator;
        }
    }
    line += "\r\n";
    return line;
}

BEGIN_MESSAGE_MAP(CExportDlg, CExtNCW<CExtResizableDialog>)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_CBN_SELCHANGE(IDC_EXPORT_TYPE, &CExportDlg::OnSelchangeDataType)
    ON_CBN_SELCHANGE(IDC_EXPORT_FORMAT, &CExportDlg::OnSelchangeFormat)
    ON_BN_CLICKED(IDC_EXPORT_OVERWRITE, &CExportDlg::OnOverwriteClicked)
    ON_BN_CLICKED(IDC_EXPORT_BROWSE, &CExportDlg::OnBrowseDirectory)
END_MESSAGE_MAP()

CExportDlg::CExportDlg()
    : CExtNCW<CExtResizableDialog>(static_cast<UINT>(IDD_EXPORT), static_cast<CWnd*>(nullptr)), m_nTimerId(0),
      m_nStep(STEP_PREPARE), m_hFile(INVALID_HANDLE_VALUE), m_nRecordIndex(0), m_bHavePrevious(false)
{
    std::memset(&m_Previous, 0, sizeof(m_Previous));
}

CExportDlg::~CExportDlg()
{
    CloseFile();
}

void CExportDlg::DoDataExchange(CDataExchange* pDX)
{
    CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXPORT_LABEL_TYPE, m_wndLabelType);
    DDX_Control(pDX, IDC_EXPORT_TYPE, m_wndType);
    DDX_Control(pDX, IDC_EXPORT_LABEL_DIR, m_wndLabelDir);
    DDX_Control(pDX, IDC_EXPORT_DIR, m_wndDir);
    DDX_Control(pDX, IDC_EXPORT_BROWSE, m_wndBrowse);
    DDX_Control(pDX, IDC_EXPORT_LABEL_FORMAT, m_wndLabelFormat);
    DDX_Control(pDX, IDC_EXPORT_FORMAT, m_wndFormat);
    DDX_Control(pDX, IDC_EXPORT_OVERWRITE, m_wndOverwrite);
    DDX_Control(pDX, IDC_EXPORT_STATUS, m_wndStatus);
    DDX_Control(pDX, IDC_EXPORT_PROGRESS, m_wndProgress);
    DDX_Control(pDX, IDOK, m_wndOK);
    DDX_Control(pDX, IDCANCEL, m_wndCancel);
}

BOOL CExportDlg::OnInitDialog()
{
    CExtNCW<CExtResizableDialog>::OnInitDialog();
    const _STRUCT_OPTIONS& o = theApp.m_Options;
    m_wndType.SetItemHeight(-1, 15);
    CString text;
    // The list position is stored as nExportType and tested in BuildExportLine: 0 converted, 1
    // raw. The order of the two AddString calls therefore matters.
    text.LoadString(IDS_EXPORT_CONVERTED);
    m_wndType.AddString(text);
    text.LoadString(IDS_EXPORT_RAW);
    m_wndType.AddString(text);
    m_wndType.SetCurSel(o.nExportType);
    if (!o.strExportDirectory.IsEmpty() && ::PathFileExistsA(o.strExportDirectory))
        m_wndDir.SetPath(o.strExportDirectory);
    m_wndFormat.SetItemHeight(-1, 15);
    m_wndFormat.SetCurSel(o.nExportFormat);
    m_wndOverwrite.SetCheck(o.bExportOverwrite ? BST_CHECKED : BST_UNCHECKED);
    m_wndStatus.SetWindowText("");
    SetCancelText(IDS_EXPORT_CLOSE);
    UpdateControls();
    return TRUE;
}

// To be called after m_nTimerId or the folder has changed. The Cancel button is left out, since it
// stops a running export.
void CExportDlg::UpdateControls()
{
    const BOOL idle = m_nTimerId == 0;
    const CString& dir = theApp.m_Options.strExportDirectory;
    m_wndType.EnableWindow(idle);
    m_wndBrowse.EnableWindow(idle);
    m_wndOverwrite.EnableWindow(idle);
    m_wndFormat.EnableWindow(idle);
    m_wndOK.EnableWindow(idle && !dir.IsEmpty() && ::PathFileExistsA(dir));
}

CString CExportDlg::ExportPath() const
{
    CString name;
    name.LoadString(IDS_EXPORT_FILE_NAME);
    return theApp.m_Options.strExportDirectory + name + (theApp.m_Options.nExportFormat == 0 ? ".csv" : ".dat2");
}

void CExportDlg::SetStatus(UINT nId)
{
    CString text;
    if (nId)
        text.LoadString(nId);
    m_wndStatus.SetWindowText(text);
}

void CExportDlg::SetCancelText(UINT nId)
{
    CString text;
    text.LoadString(nId);
    m_wndCancel.SetWindowText(text);
}

void CExportDlg::StopTimer()
{
    if (m_nTimerId)
        KillTimer(m_nTimerId);
    m_nTimerId = 0;
}

// The handle is reset after closing, so OnCancel, OnDestroy and the destructor can each call this
// without closing it twice.
void CExportDlg::CloseFile()
{
    if (m_hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
}

void CExportDlg::OnSelchangeDataType()
{
    theApp.m_Options.nExportType = m_wndType.GetCurSel();
    UpdateControls();
}

void CExportDlg::OnSelchangeFormat()
{
    theApp.m_Options.nExportFormat = m_wndFormat.GetCurSel();
}

void CExportDlg::OnOverwriteClicked()
{
    theApp.m_Options.bExportOverwrite = m_wndOverwrite.GetCheck() == BST_CHECKED ? 1 : 0;
}

void CExportDlg::OnBrowseDirectory()
{
    CString title, path;
    title.LoadString(IDS_EXPORT_BROWSE_TITLE);
    if (!BrowseForFolder(this, title, theApp.m_Options.strExportDirectory, path))
        return;
    theApp.m_Options.strExportDirectory = path;
    m_wndDir.SetPath(path);
    UpdateControls();
}

// Leaves the dialog open, as the base OnOK is not called. The progress range has one step more
// than there are records: with 500 records it ends at 501, and the last step is taken when the
// export finishes.
void CExportDlg::OnOK()
{
    const int total = theApp.m_StreamFile.GetHeldCount();
    m_wndProgress.SetRange32(0, total + 1);
    m_wndProgress.SetStep(1);
    m_wndProgress.SetPos(0);
    SetCancelText(IDS_EXPORT_CANCEL);
    m_nStep = STEP_PREPARE;
    m_nRecordIndex = 0;
    m_nTimerId = SetTimer(TIMER_EXPORT, 1, nullptr);
    UpdateControls();
}

// Ends the dialog when idle, but during an export just stops that. The file stays on disk with the
// lines written so far.
void CExportDlg::OnCancel()
{
    if (m_nTimerId == 0)
    {
        CExtNCW<CExtResizableDialog>::OnCancel();
        return;
    }
    StopTimer();
    CloseFile();
    SetStatus(IDS_EXPORT_CANCELLED);
    SetCancelText(IDS_EXPORT_CLOSE);
    UpdateControls();
}

void CExportDlg::OnDestroy()
{
    StopTimer();
    CloseFile();
    CExtNCW<CExtResizableDialog>::OnDestroy();
}

void CExportDlg::OnTimer(UINT_PTR nIDEvent)
{
    // A WM_TIMER already queued can still arrive after KillTimer; the cleared id keeps it from
    // running a step.
    if (m_nTimerId != 0 && nIDEvent == m_nTimerId)
        ExportStep();
    CExtNCW<CExtResizableDialog>::OnTimer(nIDEvent);
}

bool CExportDlg::WriteText(const CString& text)
{
    DWORD written = 0;
    const DWORD length = static_cast<DWORD>(text.GetLength());
    return ::WriteFile(m_hFile, static_cast<LPCSTR>(text), length, &written, nullptr) && written == length;
}

// The timer has to stop before the message box, whose message loop would otherwise deliver further
// ticks and enter ExportStep again. nId names a format string that takes the path.
void CExportDlg::FailExport(UINT nId, const CString& path)
{
    StopTimer();
    CloseFile();
    CString format, text;
    format.LoadString(nId);
    text.Format(format, static_cast<LPCSTR>(path));
    m_wndStatus.SetWindowText(text);
    SetCancelText(IDS_EXPORT_CLOSE);
    UpdateControls();
    AfxMessageBox(text, MB_OK | MB_ICONERROR);
}

// The options are read anew on each tick, but their controls are disabled while the timer runs, so
// separator and path stay the same through an export.
void CExportDlg::ExportStep()
{
    const char separator = theApp.m_Options.nExportFormat == 0 ? ';' : ' ';
    switch (m_nStep)
    {
    case STEP_PREPARE:
        CloseFile();
        m_nRecordIndex = 0;
        m_bHavePrevious = false;
        m_nStep = STEP_OPEN;
        return;

    case STEP_OPEN:
    {
        const CString path = ExportPath();
        SetStatus(IDS_EXPORT_RUNNING);
        if (::PathFileExistsA(path) && !theApp.m_Options.bExportOverwrite)
        {
            // The question runs a message loop as well, so ticks are held back until it is
            // answered.
            StopTimer();
            CString format, question;
            format.LoadString(IDS_EXPORT_OVERWRITE_QUESTION);
            question.Format(format, ::PathFindFileNameA(path));
            const int answer = AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION);
            if (answer == IDCANCEL)
            {
                EndDialog(IDCANCEL);
                return;
            }
            if (answer != IDYES)
            {
                // Nothing is written, and the status line says so.
                m_wndProgress.SetPos(theApp.m_StreamFile.GetHeldCount() + 1);
                SetStatus(IDS_EXPORT_NOTHING);
                SetCancelText(IDS_EXPORT_CLOSE);
                UpdateControls();
                return;
            }
            m_nTimerId = SetTimer(TIMER_EXPORT, 1, nullptr);
        }
        // CREATE_ALWAYS empties an existing file; the share mode 0 keeps other programs from
        // opening it until it is closed.
        m_hFile = ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_hFile == INVALID_HANDLE_VALUE)
        {
            FailExport(IDS_EXPORT_CREATE_FAILED, path);
            return;
        }
        if (!WriteText(BuildExportHeader(separator)))
        {
            FailExport(IDS_EXPORT_WRITE_FAILED, path);
            return;
        }
        m_nStep = STEP_RECORDS;
        return;
    }

    case STEP_RECORDS:
    {
        const int total = theApp.m_StreamFile.GetHeldCount();
        const int base = theApp.m_StreamFile.GetCount();
        for (int n = 0; n < RECORDS_PER_TICK && m_nRecordIndex < total; ++n)
        {
            _STRUCT_FPGAVALUES raw;
            // A record that cannot be read gets no line, but the index still moves on, so the
            // numbers in the file show a gap.
            if (theApp.m_StreamFile.ReadAt(m_nRecordIndex, &raw, 1, base, 0))
            {
                _STRUCT_MESSWERTE converted;
                std::memset(&converted, 0, sizeof(converted));
                // The conversion gets the last converted record, or null for the first one of an
                // export; the prepare step clears the flag so that nothing carries over from an
                // earlier run.
                ConvertRawRecord(&raw, &converted, m_bHavePrevious ? &m_Previous : nullptr);
                m_Previous = converted;
                m_bHavePrevious = true;
                if (!WriteText(BuildExportLine(static_cast<unsigned>(m_nRecordIndex), theApp.m_Options.nExportType,
                                               separator, raw, converted)))
                {
                    FailExport(IDS_EXPORT_WRITE_FAILED, ExportPath());
                    return;
                }
            }
            ++m_nRecordIndex;
        }
        // One step per record, shown once per chunk.
        m_wndProgress.SetPos(m_nRecordIndex);
        if (m_nRecordIndex >= total)
        {
            // Closed here and not through CloseFile because the result matters: a failed close is
            // reported as a failed write. The handle is reset first, since FailExport calls
            // CloseFile and would close it again.
            const BOOL closed = ::CloseHandle(m_hFile);
            m_hFile = INVALID_HANDLE_VALUE;
            if (!closed)
            {
                FailExport(IDS_EXPORT_WRITE_FAILED, ExportPath());
                return;
            }
            m_nStep = STEP_FINISH;
        }
        return;
    }

    default:
        // Takes the one step left over by the record count and fills the bar.
        m_wndProgress.StepIt();
        SetStatus(IDS_EXPORT_DONE);
        SetCancelText(IDS_EXPORT_CLOSE);
        // Stopped before UpdateControls, which would otherwise see a running timer and leave the
        // controls disabled.
        StopTimer();
        UpdateControls();
        return;
    }
}
