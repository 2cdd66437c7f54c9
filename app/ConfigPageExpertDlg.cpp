/*
 * Edits the configuration words field by field and moves them between document, EEPROM and chip
 * registers. A changed field goes into m_Cfg1 or m_Cfg2, is encoded over the document's current
 * word and written to two hex edits, whose change notices store it through OnHexChange and decode
 * it back into the field controls. That circle ends because OnHexChange returns when the value
 * equals the document's. UpdatePage has to supply the document first. EEPROM reads for the page
 * run on a worker thread that hands over its result in two globals and a posted message.
 */
#include "ConfigPageExpertDlg.h"

#include <framework/dlgdata.h>

#include "EngineApp.h"
#include "TelvDoc.h"
#include "TelvMessages.h"
#include "TelvModell.h"

#include <cstring>

namespace
{
// m_wndCombo is bound in this order, and UpdatePage takes the filter combo by its position 2, so
// an entry put before IDC_EXP_FILTER would break that.
const int kComboIds[CConfigPageExpertDlg::FIELD_COMBOS] = {
    IDC_EXP_GAIN, IDC_EXP_TRGSLP, IDC_EXP_FILTER, IDC_EXP_MODE, IDC_EXP_ZSIGNAL, IDC_EXP_TPP,
    IDC_EXP_IRATE, IDC_EXP_EOFF, IDC_EXP_EGAIN, IDC_EXP_EABZ, IDC_EXP_EFAST, IDC_EXP_EADC,
    IDC_EXP_EVLOW, IDC_EXP_OFFSCTL, IDC_EXP_GAINCTL, IDC_EXP_VT};
const int kCheckIds[CConfigPageExpertDlg::FIELD_CHECKS] = {IDC_EXP_LPF,   IDC_EXP_LEDMODE, IDC_EXP_HLD,
                                                           IDC_EXP_PHBER, IDC_EXP_DISCTL,  IDC_EXP_ASYNC};
// The field labels in the order of their tips.
const int kLabelIds[CConfigPageExpertDlg::FIELD_LABELS] = {
    IDC_EXP_GAIN_LABEL,    IDC_EXP_TRGSLP_LABEL,  IDC_EXP_FILTER_LABEL, IDC_EXP_MODE_LABEL,
    IDC_EXP_ZSIGNAL_LABEL, IDC_EXP_IRATE_LABEL,   IDC_EXP_TPP_LABEL,    IDC_EXP_LPF_LABEL,
    IDC_EXP_EOFF_LABEL,    IDC_EXP_EGAIN_LABEL,   IDC_EXP_EFAST_LABEL,  IDC_EXP_EABZ_LABEL,
    IDC_EXP_EADC_LABEL,    IDC_EXP_EVLOW_LABEL,   IDC_EXP_LEDMODE_LABEL, IDC_EXP_HLD_LABEL,
    IDC_EXP_PHBER_LABEL,   IDC_EXP_PHASE_LABEL,   IDC_EXP_OFFSCTL_LABEL, IDC_EXP_GAINCTL_LABEL,
    IDC_EXP_DISCTL_LABEL,  IDC_EXP_ASYNC_LABEL,   IDC_EXP_SYNC_LABEL,   IDC_EXP_VT_LABEL,
    IDC_EXP_TIMER_LABEL};
// The error fields' combos: EVLOW, EADC, EFAST, EABZ, EGAIN, EOFF (bits 16 + k and 24 + k).
const int kErrorComboIds[6] = {IDC_EXP_EVLOW, IDC_EXP_EADC, IDC_EXP_EFAST, IDC_EXP_EABZ, IDC_EXP_EGAIN, IDC_EXP_EOFF};

// What the read worker leaves for the page: the image bytes and the read's status.
unsigned char g_ConfigReadBuffer[TELV_EEPROM_IMAGE_SIZE];
// Written by the worker before it posts its message and read by the page after that message
// arrives. This needs no lock as long as one read runs at a time.
volatile unsigned long g_ConfigReadStatus = 0;

// Runs on the worker thread, so it gets the window handle instead of the page object and touches
// no control. Status and bytes must be in place before the post, since the page may handle the
// message at once.
UINT AFX_CDECL EepromReadWorker(LPVOID param)
{
    const HWND hPage = static_cast<HWND>(param);
    g_ConfigReadStatus = ReadEeprom(TELV_EEPROM_IMAGE_SIZE, g_ConfigReadBuffer);
    ::PostMessageA(hPage, WM_USER_READ_CONFIG_DATA_FINISHED, 0, 0);
    return 0;
}

inline unsigned long Bit(unsigned long v, int n)
{
    return (v >> n) & 1u;
}

// Replaces one field and keeps the other bits. The field is masked before the shift, so a value
// that is too large cannot spill into its neighbour: Put(0xFF, 4, 3, 5) clears bits 4 and 5, cuts
// 5 to 1 and gives 0xDF.
inline unsigned long Put(unsigned long v, int shift, unsigned long mask, unsigned long field)
{
    return (v & ~(mask << shift)) | ((field & mask) << shift);
}
} // namespace

// Turns the CFG1 word into list indices and check states. 0x00012042 gives nIrate 2, nZsignal 1,
// nMode 1, nTrgslp 1 and nError[0] 1; the rest are 0.
void CCfg1Fields::Decode(unsigned long v, int chipType)
{
    nIrate = static_cast<int>(v & 15u);
    // Values 13 to 15 are shown as index 2, and the next Encode writes 2 in their place, even if
    // another field was changed.
    if (nIrate >= 13)
        nIrate = 2;
    // Bit 5 wins over bit 4: 10 and 11 give index 0, 01 gives 2 and 00 gives 1. Encode writes
    // index 0 as 10, so 11 does not survive a round trip.
    nZsignal = Bit(v, 5) ? 0 : (Bit(v, 4) ? 2 : 1);
    nMode = static_cast<int>((v >> 6) & 3u);
    nTpp = static_cast<int>((v >> 8) & 7u);
    // Chip type 2 has two filter bits, with bit 11 as the upper half of the index: bit 11 alone
    // gives 2 and both give 3, matching the order in which UpdatePage fills the list.
    nFilter = chipType == 2 ? static_cast<int>(Bit(v, 11) * 2 + Bit(v, 12)) : static_cast<int>(Bit(v, 12));
    nTrgslp = static_cast<int>(Bit(v, 13));
    nGain = static_cast<int>((v >> 14) & 3u);
    // Each error field pairs bit 16 + k with bit 24 + k. For k = 5, bit 21 alone gives 1, bits 21
    // and 29 give 2, and bit 29 without bit 21 counts as 0.
    for (int k = 0; k < 6; ++k)
        nError[k] = !Bit(v, 16 + k) ? 0 : (Bit(v, 24 + k) ? 2 : 1);
    bHld = static_cast<int>(Bit(v, 22));
    bLedMode = static_cast<int>(Bit(v, 23));
    bLpf = static_cast<int>(Bit(v, 30));
}

// Puts the fields over v, the word the document holds now, so bits that belong to no field, such
// as bit 31, keep their value.
unsigned long CCfg1Fields::Encode(unsigned long v, int chipType) const
{
    v = Put(v, 0, 15u, static_cast<unsigned long>(nIrate));
    v = Put(v, 4, 3u, nZsignal == 0 ? 2u : (nZsignal == 2 ? 1u : 0u));
    v = Put(v, 6, 3u, static_cast<unsigned long>(nMode));
    v = Put(v, 8, 7u, static_cast<unsigned long>(nTpp));
    if (chipType == 2)
    {
        v = Put(v, 12, 1u, (nFilter == 1 || nFilter == 3) ? 1u : 0u);
        v = Put(v, 11, 1u, (nFilter == 2 || nFilter == 3) ? 1u : 0u);
    }
    else
    {
        v = Put(v, 12, 1u, nFilter == 1 ? 1u : 0u);
    }
    v = Put(v, 13, 1u, static_cast<unsigned long>(nTrgslp));
    // For chip type 2 the page hides GAIN and LPF, so bits 14, 15 and 30 stay as the document has
    // them.
    if (chipType != 2)
        v = Put(v, 14, 3u, static_cast<unsigned long>(nGain));
    for (int k = 0; k < 6; ++k)
    {
        // Index 0 clears both bits, so an upper bit that stood alone is dropped here.
        v = Put(v, 16 + k, 1u, nError[k] == 1 || nError[k] == 2 ? 1u : 0u);
        v = Put(v, 24 + k, 1u, nError[k] == 2 ? 1u : 0u);
    }
    v = Put(v, 22, 1u, bHld ? 1u : 0u);
    v = Put(v, 23, 1u, bLedMode ? 1u : 0u);
    if (chipType != 2)
        v = Put(v, 30, 1u, bLpf ? 1u : 0u);
    return v;
}

// Splits the CFG2 word, whose layout does not depend on the chip type. Bits 21 to 23 and 31 belong
// to no field, and Encode carries them over unchanged.
void CCfg2Fields::Decode(unsigned long v)
{
    nTimer = static_cast<int>(v & 0xFFu);
    nVt = static_cast<int>((v >> 8) & 3u);
    nSync = static_cast<int>((v >> 10) & 31u);
    bAsync = static_cast<int>(Bit(v, 15));
    bDisctl = static_cast<int>(Bit(v, 16));
    nGainCtl = static_cast<int>((v >> 17) & 3u);
    nOffsCtl = static_cast<int>((v >> 19) & 3u);
    // The phase is a six-bit two's complement number: 44 stands for 44 - 64 = -20, while 20 stays
    // 20.
    const int raw = static_cast<int>((v >> 24) & 63u);
    nPhase = raw >= 32 ? raw - 64 : raw;
    bPhber = static_cast<int>(Bit(v, 30));
}

unsigned long CCfg2Fields::Encode(unsigned long v) const
{
    v = Put(v, 0, 0xFFu, static_cast<unsigned long>(nTimer));
    v = Put(v, 8, 3u, static_cast<unsigned long>(nVt));
    v = Put(v, 10, 31u, static_cast<unsigned long>(nSync));
    v = Put(v, 15, 1u, bAsync ? 1u : 0u);
    v = Put(v, 16, 1u, bDisctl ? 1u : 0u);
    v = Put(v, 17, 3u, static_cast<unsigned long>(nGainCtl));
    v = Put(v, 19, 3u, static_cast<unsigned long>(nOffsCtl));
    // Converting a negative phase to unsigned and keeping six bits restores its two's complement
    // form: -20 becomes 44.
    v = Put(v, 24, 63u, static_cast<unsigned long>(nPhase) & 63u);
    v = Put(v, 30, 1u, bPhber ? 1u : 0u);
    return v;
}

// Entry 0 is the ID byte and entry i + 1 is config word i, so the entries after the first must
// follow the CFG_WORD_ indices. OnHexChange, WriteWord and the read handler rely on that offset.
const int CConfigPageExpertDlg::s_HexEditIds[HEX_EDITS] = {
    IDC_EXP_EEP_ID,     IDC_EXP_CFG1_L,     IDC_EXP_CFG1_H,     IDC_EXP_CFG2_L,     IDC_EXP_CFG2_H,
    IDC_EXP_CNTRLG_COS, IDC_EXP_CNTRLG_SIN, IDC_EXP_CNTRLO_COS, IDC_EXP_CNTRLO_SIN, IDC_EXP_PHASE_RSV};

// The ranges rely on the numeric order of the control ids: a field whose id lies outside them gets
// no call. Combos and check boxes share one handler per word, which picks the control by its id.
BEGIN_MESSAGE_MAP(CConfigPageExpertDlg, CConfigPage)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_EXP_EEP_ID, IDC_EXP_CNTRLO_SIN, &CConfigPageExpertDlg::OnHexChange)
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_EXP_LPF, IDC_EXP_TPP, &CConfigPageExpertDlg::OnCfg1Field)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_EXP_LPF, IDC_EXP_HLD, &CConfigPageExpertDlg::OnCfg1Field)
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_EXP_TIMER, IDC_EXP_PHASE, &CConfigPageExpertDlg::OnCfg2Field)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_EXP_TIMER, IDC_EXP_PHASE, &CConfigPageExpertDlg::OnCfg2Field)
    ON_CONTROL_RANGE(EN_CHANGE, IDC_EXP_TIMER, IDC_EXP_PHASE, &CConfigPageExpertDlg::OnCfg2Field)
    ON_NOTIFY(UDN_DELTAPOS, IDC_EXP_PHASE_SPIN, &CConfigPageExpertDlg::OnPhaseSpin)
    ON_BN_CLICKED(IDC_EXP_HEX_INPUT, &CConfigPageExpertDlg::OnHexInput)
    ON_BN_CLICKED(IDC_PAGE_PROGRAM, &CConfigPageExpertDlg::OnProgram)
    ON_BN_CLICKED(IDC_PAGE_VERIFY, &CConfigPageExpertDlg::OnVerify)
    ON_BN_CLICKED(IDC_PAGE_READ, &CConfigPageExpertDlg::OnRead)
    ON_BN_CLICKED(IDC_PAGE_WRITE, &CConfigPageExpertDlg::OnWrite)
    ON_REGISTERED_MESSAGE(WM_USER_READ_CONFIG_DATA_FINISHED, &CConfigPageExpertDlg::OnReadConfigDataFinished)
END_MESSAGE_MAP()

CConfigPageExpertDlg::CConfigPageExpertDlg(CWnd* pOwner)
    : CConfigPage(IDD_CONFIG_EXPERT, pOwner), m_pReadThread(nullptr), m_bShowReadMessages(0)
{
    // The field handlers encode a whole struct after setting one member, so the others need
    // defined values even before the first Decode.
    std::memset(&m_Cfg1, 0, sizeof(m_Cfg1));
    std::memset(&m_Cfg2, 0, sizeof(m_Cfg2));
}

CConfigPageExpertDlg::~CConfigPageExpertDlg() {}

void CConfigPageExpertDlg::DoDataExchange(CDataExchange* pDX)
{
    CConfigPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EXP_HEADER, m_wndHeader);
    for (int i = 0; i < HEX_EDITS; ++i)
        DDX_Control(pDX, s_HexEditIds[i], m_wndHex[i]);
    DDX_Control(pDX, IDC_EXP_PHASE_RSV_LABEL, m_wndPhaseRsvLabel);
    DDX_Control(pDX, IDC_EXP_HEX_INPUT, m_wndHexInput);
    DDX_Control(pDX, IDC_EXP_GROUP_CFG1L, m_wndGroup[0]);
    DDX_Control(pDX, IDC_EXP_GROUP_CFG1H, m_wndGroup[1]);
    DDX_Control(pDX, IDC_EXP_GROUP_CFG2, m_wndGroup[2]);
    for (int i = 0; i < FIELD_COMBOS; ++i)
        DDX_Control(pDX, kComboIds[i], m_wndCombo[i]);
    for (int i = 0; i < FIELD_CHECKS; ++i)
        DDX_Control(pDX, kCheckIds[i], m_wndCheck[i]);
    for (int i = 0; i < FIELD_LABELS; ++i)
        DDX_Control(pDX, kLabelIds[i], m_wndLabel[i]);
    DDX_Control(pDX, IDC_EXP_PHASE, m_wndPhase);
    DDX_Control(pDX, IDC_EXP_SYNC, m_wndSync);
    DDX_Control(pDX, IDC_EXP_TIMER, m_wndTimer);
    DDX_Control(pDX, IDC_EXP_PHASE_SPIN, m_wndPhaseSpin);
    DDX_Control(pDX, IDC_EXP_PHASE_TEXT, m_wndPhaseText);
    BindChipButtons(pDX, m_wndButton);
}

// Sets up what depends on neither chip type nor document. The base call comes first because it
// runs DoDataExchange, which attaches the control members used below.
BOOL CConfigPageExpertDlg::OnInitDialog()
{
    CConfigPage::OnInitDialog();
    for (CExtGroupBox& group : m_wndGroup)
        group.SetStyle(TELV_GROUPBOX_CAPTION_BAR);
    m_wndHexInput.SetCheck(BST_UNCHECKED);

    for (int i = 0; i < HEX_EDITS; ++i)
    {
        CEditReplace& edit = m_wndHex[i];
        edit.SetMode(CEditReplace::kHex, false);
        edit.m_nMin = 0;
        // The ID is one byte, so two hex digits; the config words have 16 bits and four digits.
        edit.m_nMax = i == 0 ? 0xFF : 0xFFFF;
        edit.SetLimitText(i == 0 ? 2 : 4);
        edit.SetValue(edit.GetValue(), false);
    }
    m_wndPhase.SetMode(CEditReplace::kDecimal, true);
    m_wndPhase.m_nMin = -20;
    m_wndPhase.m_nMax = 20;
    m_wndPhase.SetLimitText(3);
    // SYNC has five bits and TIMER eight, hence the upper limits 31 and 255.
    m_wndSync.SetMode(CEditReplace::kDecimal, true);
    m_wndSync.m_nMin = 0;
    m_wndSync.m_nMax = 31;
    m_wndSync.SetLimitText(2);
    m_wndTimer.SetMode(CEditReplace::kDecimal, true);
    m_wndTimer.m_nMin = 0;
    m_wndTimer.m_nMax = 255;
    m_wndTimer.SetLimitText(3);

    m_wndPhaseSpin.SetRange32(-20, 20);
    // Steps by 1 at first, by 10 after one second of holding and by 100 after six; OnPhaseSpin
    // clamps the result.
    UDACCEL accel[3] = {{0, 1}, {1, 10}, {6, 100}};
    m_wndPhaseSpin.SendMessage(UDM_SETACCEL, 3, reinterpret_cast<LPARAM>(accel));

    // Needs kLabelIds in the order of the tip string ids: label 3, MODE, takes 4016 + 3 = 4019.
    for (int i = 0; i < FIELD_LABELS; ++i)
        m_wndLabel[i].SetTooltipTextById(static_cast<UINT>(IDS_TIP_GAIN + i));
    UpdateControlStates();
    return TRUE;
}

// Joins the two 16-bit halves: 0x0001 in CFG1_H and 0x2042 in CFG1_L give 0x00012042. Without a
// document the word is 0, which the field controls can still show.
unsigned long CConfigPageExpertDlg::DocCfg1() const
{
    return m_pDoc ? (static_cast<unsigned long>(m_pDoc->m_wConfig[CFG_WORD_CFG1_H]) << 16) |
                        m_pDoc->m_wConfig[CFG_WORD_CFG1_L]
                  : 0;
}

unsigned long CConfigPageExpertDlg::DocCfg2() const
{
    return m_pDoc ? (static_cast<unsigned long>(m_pDoc->m_wConfig[CFG_WORD_CFG2_H]) << 16) |
                        m_pDoc->m_wConfig[CFG_WORD_CFG2_L]
                  : 0;
}

// CB_SETCURSEL sends no CBN_SELCHANGE, so filling the combos does not call the field handlers.
void CConfigPageExpertDlg::SelectCombo(int id, int index)
{
    ::SendDlgItemMessageA(m_hWnd, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int CConfigPageExpertDlg::ComboSel(int id) const
{
    return static_cast<int>(::SendDlgItemMessageA(m_hWnd, id, CB_GETCURSEL, 0, 0));
}

// CB_GETCURSEL returns -1 when nothing is selected. The field then keeps its value, since Encode
// would turn -1 into all ones in a field such as nMode.
bool CConfigPageExpertDlg::TakeSelection(int id, int& field) const
{
    const int sel = ComboSel(id);
    if (sel < 0)
        return false;
    field = sel;
    return true;
}

void CConfigPageExpertDlg::SetCheck(int id, int check)
{
    ::SendDlgItemMessageA(m_hWnd, id, BM_SETCHECK, check ? BST_CHECKED : BST_UNCHECKED, 0);
}

int CConfigPageExpertDlg::GetCheck(int id) const
{
    return ::SendDlgItemMessageA(m_hWnd, id, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

// Shows pDoc, which may be null, and adapts the page to chip type and maker mode. Before the
// window exists only the pointer is kept, so a later call has to fill the controls.
void CConfigPageExpertDlg::UpdatePage(CTelvDoc* pDoc)
{
    m_pDoc = pDoc;
    if (!m_hWnd)
        return;
    const bool maker = theApp.m_bMakerMode != 0;
    const int chip = theApp.m_nChipType;

    CRect frame;
    if (CWnd* pFrame = GetDlgItem(IDC_EXP_FRAME))
    {
        pFrame->GetWindowRect(&frame);
        ScreenToClient(&frame);
        // SWP_NOMOVE makes only the size count: the width stays, and the height is 20 pixels more
        // in maker mode.
        pFrame->SetWindowPos(nullptr, 0, 0, frame.Width(), maker ? 248 : 228,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The list is rebuilt because its length depends on the chip type. ResetContent also drops the
    // selection, which TransferCfg1(true) below sets again, so that call must come after the
    // strings are in.
    CExtComboBox& filter = m_wndCombo[2];
    filter.ResetContent();
    filter.AddString("NONE");
    filter.AddString("HYSTERESIS");
    const bool phaseRow = chip == 2 || maker;
    if (chip == 2)
    {
        m_wndPhaseRsvLabel.SetWindowText("PHASE:");
        filter.AddString("GLITCH");
        filter.AddString("BOTH");
    }
    else
    {
        m_wndPhaseRsvLabel.SetWindowText("RSV:");
    }
    ShowDlgItem(this, IDC_EXP_PHASE_RSV_LABEL, phaseRow);
    ShowDlgItem(this, IDC_EXP_PHASE_RSV_0X, phaseRow);
    ShowDlgItem(this, IDC_EXP_PHASE_RSV, phaseRow);
    ShowDlgItem(this, IDC_EXP_LPF_LABEL, chip != 2);
    ShowDlgItem(this, IDC_EXP_LPF, chip != 2);
    ShowDlgItem(this, IDC_EXP_GAIN_LABEL, chip != 2);
    ShowDlgItem(this, IDC_EXP_GAIN, chip != 2);

    if (m_pDoc)
    {
        // These values equal the document's, so the change notices they cause end in OnHexChange
        // without marking the document modified.
        m_wndHex[0].SetValue(m_pDoc->m_byEepId, true);
        for (int i = 0; i < TELV_CONFIG_WORDS; ++i)
            m_wndHex[i + 1].SetValue(m_pDoc->m_wConfig[i], true);
    }
    ShowDlgItem(this, IDC_PAGE_WRITE, maker);
    TransferCfg1(true);
    TransferCfg2(true);
    UpdateControlStates();
}

// Relies on the index of the upper half being that of the lower half plus one.
void CConfigPageExpertDlg::WriteWord(int lowIndex, unsigned long word)
{
    // Both halves are known before either edit tells the document about its change.
    m_wndHex[1 + lowIndex].SetValue(word & 0xFFFFu, true);
    // The first SetValue can run OnHexChange, which decodes a new lower and an old upper half over
    // the field struct. The upper half therefore has to come from the argument, and this second
    // write brings the fields into line again.
    m_wndHex[2 + lowIndex].SetValue((word >> 16) & 0xFFFFu, true);
}

// With true, decodes the document's word into m_Cfg1 and the controls. With false, encodes m_Cfg1
// into the hex edits and leaves it to OnHexChange to store the word.
void CConfigPageExpertDlg::TransferCfg1(bool toControls)
{
    const int chip = theApp.m_nChipType;
    if (toControls)
    {
        m_Cfg1.Decode(DocCfg1(), chip);
        SelectCombo(IDC_EXP_IRATE, m_Cfg1.nIrate);
        SelectCombo(IDC_EXP_ZSIGNAL, m_Cfg1.nZsignal);
        SelectCombo(IDC_EXP_MODE, m_Cfg1.nMode);
        SelectCombo(IDC_EXP_TPP, m_Cfg1.nTpp);
        SelectCombo(IDC_EXP_FILTER, m_Cfg1.nFilter);
        SelectCombo(IDC_EXP_TRGSLP, m_Cfg1.nTrgslp);
        SelectCombo(IDC_EXP_GAIN, m_Cfg1.nGain);
        for (int k = 0; k < 6; ++k)
            SelectCombo(kErrorComboIds[k], m_Cfg1.nError[k]);
        SetCheck(IDC_EXP_HLD, m_Cfg1.bHld);
        SetCheck(IDC_EXP_LEDMODE, m_Cfg1.bLedMode);
        SetCheck(IDC_EXP_LPF, m_Cfg1.bLpf);
        return;
    }
    WriteWord(CFG_WORD_CFG1_L, m_Cfg1.Encode(DocCfg1(), chip));
}

void CConfigPageExpertDlg::TransferCfg2(bool toControls)
{
    if (toControls)
    {
        m_Cfg2.Decode(DocCfg2());
        // The numeric edits below can send change notices while they are filled, and OnCfg2Field
        // then writes to m_Cfg2. The copy keeps the decoded values for the controls still to come.
        const CCfg2Fields fields = m_Cfg2;
        SelectCombo(IDC_EXP_VT, fields.nVt);
        SelectCombo(IDC_EXP_GAINCTL, fields.nGainCtl);
        SelectCombo(IDC_EXP_OFFSCTL, fields.nOffsCtl);
        SetCheck(IDC_EXP_ASYNC, fields.bAsync);
        SetCheck(IDC_EXP_DISCTL, fields.bDisctl);
        SetCheck(IDC_EXP_PHBER, fields.bPhber);
        m_wndTimer.SetValue(static_cast<unsigned long>(fields.nTimer), true);
        m_wndSync.SetValue(static_cast<unsigned long>(fields.nSync), true);
        m_wndPhase.SetValue(fields.nPhase, true);
    }
    else
    {
        WriteWord(CFG_WORD_CFG2_L, m_Cfg2.Encode(DocCfg2()));
    }
    // Needed in both directions, because the text depends on nPhase and bPhber.
    RefreshPhaseText();
}

void CConfigPageExpertDlg::RefreshPhaseText()
{
    CString name, text;
    name.LoadString(IDS_PHASE_CORRECTION);
    // One phase step is 0.25 degrees, or 0.5 with PHBER set, so -20 reads as -5.00 or -10.00.
    text.Format("%s = %.2f\xB0", static_cast<LPCSTR>(name), m_Cfg2.nPhase * (m_Cfg2.bPhber ? 0.5 : 0.25));
    text = LocalizeDecimalPoint(text);
    CString shown;
    m_wndPhaseText.GetWindowText(shown);
    if (shown != text)
        m_wndPhaseText.SetWindowText(text);
}

// The chip buttons need an open adapter. The hex edits take typing only while the box is checked,
// but WriteWord can still fill them, since the read-only state stops the user and not the program.
void CConfigPageExpertDlg::UpdateControlStates()
{
    const bool open = IsAdapterOpen();
    for (CExtButton& button : m_wndButton)
        if (button.m_hWnd)
            button.EnableWindow(open);
    const BOOL readOnly = m_wndHexInput.GetCheck() != BST_CHECKED;
    for (CEditReplace& edit : m_wndHex)
        if (edit.m_hWnd)
            edit.SetReadOnly(readOnly);
}

// Stores a changed hex edit in the document. A new half of CFG1 or CFG2 is also decoded into the
// field controls: 0x0042 in the lower CFG1 half selects index 2 for IRATE and index 1 for MODE.
void CConfigPageExpertDlg::OnHexChange(UINT nId)
{
    if (!m_pDoc)
        return;
    int index = -1;
    for (int i = 0; i < HEX_EDITS; ++i)
        if (s_HexEditIds[i] == static_cast<int>(nId))
            index = i;
    if (index < 0)
        return;
    const unsigned long value = m_wndHex[index].GetValue();
    if (index == 0)
    {
        if (value == m_pDoc->m_byEepId)
            return;
        m_pDoc->m_byEepId = static_cast<unsigned char>(value);
        m_pDoc->SetModifiedFlag(TRUE);
        return;
    }
    const int word = index - 1;
    // Ends the circle from field to hex edit and back; without this test a transfer would keep
    // calling itself.
    if (value == m_pDoc->m_wConfig[word])
        return;
    m_pDoc->m_wConfig[word] = static_cast<unsigned short>(value);
    m_pDoc->SetModifiedFlag(TRUE);
    if (word == CFG_WORD_CFG1_L || word == CFG_WORD_CFG1_H)
        TransferCfg1(true);
    else if (word == CFG_WORD_CFG2_L || word == CFG_WORD_CFG2_H)
        TransferCfg2(true);
}

// Takes the one changed control into m_Cfg1 and then encodes the whole word. A combo without a
// selection changes nothing, while a check box click always leads to a transfer.
void CConfigPageExpertDlg::OnCfg1Field(UINT nId)
{
    const int id = static_cast<int>(nId);
    const auto sel = [&](int& field) { return TakeSelection(id, field); };
    bool changed = false;
    switch (id)
    {
    case IDC_EXP_IRATE: changed = sel(m_Cfg1.nIrate); break;
    case IDC_EXP_ZSIGNAL: changed = sel(m_Cfg1.nZsignal); break;
    case IDC_EXP_MODE: changed = sel(m_Cfg1.nMode); break;
    case IDC_EXP_TPP: changed = sel(m_Cfg1.nTpp); break;
    case IDC_EXP_FILTER: changed = sel(m_Cfg1.nFilter); break;
    case IDC_EXP_TRGSLP: changed = sel(m_Cfg1.nTrgslp); break;
    case IDC_EXP_GAIN: changed = sel(m_Cfg1.nGain); break;
    case IDC_EXP_HLD: m_Cfg1.bHld = GetCheck(id); changed = true; break;
    case IDC_EXP_LEDMODE: m_Cfg1.bLedMode = GetCheck(id); changed = true; break;
    case IDC_EXP_LPF: m_Cfg1.bLpf = GetCheck(id); changed = true; break;
    default:
        // The position in kErrorComboIds is the bit offset k, so its order must match Decode and
        // Encode.
        for (int k = 0; k < 6; ++k)
            if (kErrorComboIds[k] == id)
                changed = sel(m_Cfg1.nError[k]);
        break;
    }
    if (changed)
        TransferCfg1(false);
}

void CConfigPageExpertDlg::OnCfg2Field(UINT nId)
{
    const int id = static_cast<int>(nId);
    const auto sel = [&](int& field) { return TakeSelection(id, field); };
    bool changed = false;
    switch (id)
    {
    case IDC_EXP_VT: changed = sel(m_Cfg2.nVt); break;
    case IDC_EXP_GAINCTL: changed = sel(m_Cfg2.nGainCtl); break;
    case IDC_EXP_OFFSCTL: changed = sel(m_Cfg2.nOffsCtl); break;
    case IDC_EXP_ASYNC: m_Cfg2.bAsync = GetCheck(id); changed = true; break;
    case IDC_EXP_DISCTL: m_Cfg2.bDisctl = GetCheck(id); changed = true; break;
    case IDC_EXP_PHBER: m_Cfg2.bPhber = GetCheck(id); changed = true; break;
    case IDC_EXP_TIMER: m_Cfg2.nTimer = static_cast<int>(m_wndTimer.GetValue()); changed = true; break;
    case IDC_EXP_SYNC: m_Cfg2.nSync = static_cast<int>(m_wndSync.GetValue()); changed = true; break;
    case IDC_EXP_PHASE: m_Cfg2.nPhase = static_cast<int>(m_wndPhase.GetValue()); changed = true; break;
    default: break;
    }
    // Edits also report changes when the program sets their text, possibly before there is a
    // document; m_Cfg2 then takes the value but no word is written out.
    if (changed && m_pDoc)
        TransferCfg2(false);
}

// UDN_DELTAPOS arrives before the spin control moves, so the new phase is the edit's value plus
// iDelta and does not use the spin position. With 15 in the edit and a step of 10, 25 is clamped
// to 20.
void CConfigPageExpertDlg::OnPhaseSpin(NMHDR* pNMHDR, LRESULT* pResult)
{
    const NMUPDOWN* ud = reinterpret_cast<const NMUPDOWN*>(pNMHDR);
    long v = m_wndPhase.GetValue() + ud->iDelta;
    v = v < -20 ? -20 : (v > 20 ? 20 : v);
    m_Cfg2.nPhase = static_cast<int>(v);
    m_wndPhase.SetValue(v, false);
    TransferCfg2(false);
    // Zero lets the spin control go on with its own move.
    if (pResult)
        *pResult = 0;
}

void CConfigPageExpertDlg::OnHexInput()
{
    UpdateControlStates();
}

// Writes the document's words to five 32-bit registers at 12 to 28. The COS word fills the lower
// half and the SIN word the upper: 0x1234 and 0x5678 give 0x56781234. The callers must have
// checked m_pDoc, which is used here without a test.
void CConfigPageExpertDlg::WriteRegisters()
{
    const unsigned short* w = m_pDoc->m_wConfig;
    AdapterWriteRegister32(12, DocCfg1());
    AdapterWriteRegister32(16, DocCfg2());
    AdapterWriteRegister32(20, static_cast<unsigned long>(w[CFG_WORD_CNTRLG_COS]) |
                                   (static_cast<unsigned long>(w[CFG_WORD_CNTRLG_SIN]) << 16));
    AdapterWriteRegister32(24, static_cast<unsigned long>(w[CFG_WORD_CNTRLO_COS]) |
                                   (static_cast<unsigned long>(w[CFG_WORD_CNTRLO_SIN]) << 16));
    AdapterWriteRegister32(28, w[CFG_WORD_PHASE_RSV]);
}

void CConfigPageExpertDlg::OnProgram()
{
    if (!m_pDoc)
        return;
    unsigned char image[TELV_EEPROM_IMAGE_SIZE];
    std::memcpy(image, m_pDoc->m_wConfig, sizeof(image));
    // The ID byte goes to address 0 first, and if that fails the image is not tried. Either
    // failure skips the registers, but an ID byte already written stays in the EEPROM.
    if (WriteEeprom(0, 1, &m_pDoc->m_byEepId) != 0 ||
        WriteEeprom(TELV_EEPROM_IMAGE_ADDRESS, TELV_EEPROM_IMAGE_SIZE, image) != 0)
    {
        PageMessage(IDS_EEPROM_WRITE_ERROR, MB_OK | MB_ICONERROR);
        return;
    }
    WriteRegisters();
    PageMessage(IDS_EEPROM_PROGRAMMED, MB_OK | MB_ICONINFORMATION);
}

void CConfigPageExpertDlg::OnVerify()
{
    if (!m_pDoc)
        return;
    unsigned char eeprom[TELV_EEPROM_IMAGE_SIZE];
    if (ReadEeprom(TELV_EEPROM_IMAGE_SIZE, eeprom) != 0)
    {
        PageMessage(IDS_EEPROM_READ_ERROR, MB_OK | MB_ICONERROR);
        return;
    }
    // Compares the bytes with the document's words as they lie in memory, the same form OnProgram
    // writes. The ID byte takes no part.
    if (std::memcmp(eeprom, m_pDoc->m_wConfig, sizeof(eeprom)) == 0)
        PageMessage(IDS_EEPROM_VERIFIED, MB_OK | MB_ICONINFORMATION);
    else
        PageMessage(IDS_EEPROM_DIFFERENT, MB_OK | MB_ICONEXCLAMATION);
}

void CConfigPageExpertDlg::OnRead()
{
    StartEepromRead(true);
}

// Starts a read whose result arrives in OnReadConfigDataFinished. The message flag is set even if
// a read is already running, so the latest call decides whether that read reports its outcome.
void CConfigPageExpertDlg::StartEepromRead(bool showMessages)
{
    m_bShowReadMessages = showMessages ? 1 : 0;
    // m_pReadThread serves only as a busy mark: one worker at a time may fill the shared buffer.
    // If the thread cannot be started it stays null, and a later call can try again.
    if (m_pReadThread || !m_hWnd)
        return;
    m_pReadThread = AfxBeginThread(EepromReadWorker, m_hWnd);
}

// Runs on the page's own thread, so it may touch the controls. The busy mark is cleared first,
// also for a failed read, or no further read could start; after a failure the hex edits keep their
// values.
LRESULT CConfigPageExpertDlg::OnReadConfigDataFinished(WPARAM, LPARAM)
{
    m_pReadThread = nullptr;
    if (g_ConfigReadStatus != 0)
    {
        if (m_bShowReadMessages)
            PageMessage(IDS_EEPROM_READ_ERROR, MB_OK | MB_ICONERROR);
        return 0;
    }
    unsigned short words[TELV_CONFIG_WORDS];
    std::memcpy(words, g_ConfigReadBuffer, sizeof(words));
    // The document is not written here: the edits' change notices take the words there through
    // OnHexChange, which marks it modified only for values that differ.
    for (int i = 0; i < TELV_CONFIG_WORDS; ++i)
        m_wndHex[i + 1].SetValue(words[i], true);
    if (m_bShowReadMessages)
        PageMessage(IDS_EEPROM_READ, MB_OK | MB_ICONINFORMATION);
    return 0;
}

// Changes the chip registers only; the EEPROM keeps its contents.
void CConfigPageExpertDlg::OnWrite()
{
    if (m_pDoc)
        WriteRegisters();
}
