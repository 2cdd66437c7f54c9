// Command items.
#include "ExtCmdItem.h"

#include "ExtCmdIcon.h"
#include "ExtCmdProfile.h"
#include "ExtResourceManager.h"

// Keeps one command's texts, icon index, state bits and usage counter, and carries the command to
// its target window. Update handlers write through CExtCmdItemUI into the state bits. Deliver
// counts a use and then sends or posts the message, and that count, as a share of the profile's
// total, decides whether the command is rarely used. Items reach the shared total, the threshold
// and their icon through m_pProfile; without a profile both numbers read as 0 and the icon
// notifications do nothing. Framework commands count as basic and stay out of usage counting.
CExtCmdItem::CExtCmdItem(UINT nCmdID)
    : m_pProfile(nullptr)
    , m_nCmdID(nCmdID)
    , m_nIconIdx(-1)
    , m_dwStateFlags(0)
    , m_dwExStateFlags(0)
    , m_nLParamA(0)
    , m_nLParamB(100)
    , m_nLParamC(-2)
    , m_nLParamD(250)
    , m_nUsageTickCount(0)
{
}

// Delegating first gives every field a value before the copy. A virtual call inside a constructor
// runs CExtCmdItem's own version, so a derived override of AssignFromOther takes no part here.
CExtCmdItem::CExtCmdItem(const CExtCmdItem& other) : CExtCmdItem(0xFFFFFFFFu)
{
    AssignFromOther(other);
}

CExtCmdItem::~CExtCmdItem() = default;

// Copies the profile pointer and usage counter too, so the copy reports to the same profile
// although nothing here enters it in m_cmds.
void CExtCmdItem::AssignFromOther(const CExtCmdItem& other)
{
    if (&other == this)
        return;
    m_pProfile = other.m_pProfile;
    m_nCmdID = other.m_nCmdID;
    m_nIconIdx = other.m_nIconIdx;
    m_dwStateFlags = other.m_dwStateFlags;
    m_dwExStateFlags = other.m_dwExStateFlags;
    m_sMenuText = other.m_sMenuText;
    m_sToolbarText = other.m_sToolbarText;
    m_sTipTool = other.m_sTipTool;
    m_sTipStatus = other.m_sTipStatus;
    m_sAccelText = other.m_sAccelText;
    m_nLParamA = other.m_nLParamA;
    m_nLParamB = other.m_nLParamB;
    m_nLParamC = other.m_nLParamC;
    m_nLParamD = other.m_nLParamD;
    m_nUsageTickCount = other.m_nUsageTickCount;
}

// Takes from other just what it really has: an icon index of 0 or more and non-empty texts. Id,
// profile, flags and usage stay as they are. If other has no menu text, "Open" here remains
// "Open".
void CExtCmdItem::OverwriteFromOther(const CExtCmdItem& other)
{
    if (other.m_nIconIdx >= 0)
        m_nIconIdx = other.m_nIconIdx;
    if (!other.m_sMenuText.IsEmpty())
        m_sMenuText = other.m_sMenuText;
    if (!other.m_sToolbarText.IsEmpty())
        m_sToolbarText = other.m_sToolbarText;
    if (!other.m_sTipTool.IsEmpty())
        m_sTipTool = other.m_sTipTool;
    if (!other.m_sTipStatus.IsEmpty())
        m_sTipStatus = other.m_sTipStatus;
    if (!other.m_sAccelText.IsEmpty())
        m_sAccelText = other.m_sAccelText;
}

// Values already present win and other serves only to fill gaps: an icon index of 3 stays 3
// whatever other holds, while -1 is replaced.
void CExtCmdItem::FillMissingFromOther(const CExtCmdItem& other)
{
    if (m_nIconIdx < 0)
        m_nIconIdx = other.m_nIconIdx;
    if (m_sMenuText.IsEmpty())
        m_sMenuText = other.m_sMenuText;
    if (m_sTipTool.IsEmpty())
        m_sTipTool = other.m_sTipTool;
    if (m_sTipStatus.IsEmpty())
        m_sTipStatus = other.m_sTipStatus;
    if (m_sAccelText.IsEmpty())
        m_sAccelText = other.m_sAccelText;
}

// Keeps the shared total from wrapping to 0. At 0xFFFFFFFE it is halved to 0x7FFFFFFF together
// with the counter of each command in the profile, so the percentages stay about the same. The
// shift drops odd ticks: 5 becomes 2, and 1 becomes 0.
void CExtCmdItem::AnalyzeGlobalUsageOverflow()
{
    if (m_pProfile == nullptr || m_pProfile->m_nTotalTickCount < 0xFFFFFFFEu)
        return;
    m_pProfile->m_nTotalTickCount >>= 1;
    for (auto& entry : m_pProfile->m_cmds)
        entry.second->m_nUsageTickCount >>= 1;
}

void CExtCmdItem::TipsClean()
{
    m_sTipTool.Empty();
    m_sTipStatus.Empty();
}

// Splits the string resource whose id equals the command id into two tips. "Open a file\nOpen"
// gives the status text "Open a file" and the tooltip "Open". The old tips go first, so a false
// return leaves both empty.
bool CExtCmdItem::TipsLoad()
{
    TipsClean();
    // The same test as ExtCmdIsValidID; the constructor's default id 0xFFFFFFFF has the top bit
    // set and stops here.
    if (m_nCmdID == 0 || (m_nCmdID & 0x80000000u) != 0)
        return false;
    CString s;
    if (!g_ResourceManager->LoadStringDefault(s, m_nCmdID))
        return false;
    s.Replace('\t', ' ');
    s.Remove('\r');
    // Trimming before the search drops line feeds at either end, so "Save\n" is treated as a text
    // with no tooltip part.
    s.Trim();
    if (s.IsEmpty())
        return false;
    // The last line feed divides the text: "A\nB\nC" gives the status text "A\nB" and the tooltip
    // "C".
    const int nLF = s.ReverseFind('\n');
    if (nLF >= 0) {
        m_sTipTool = s.Mid(nLF + 1);
        m_sTipTool.Trim();
        m_sTipStatus = s.Left(nLF);
        m_sTipStatus.Trim();
    } else {
        m_sTipStatus = s;
    }
    return true;
}

// ---- state flags -------------------------------------------------------------------------------

void CExtCmdItem::SetBits(UINT dwBits, bool bOn)
{
    if (bOn)
        m_dwStateFlags |= dwBits;
    else
        m_dwStateFlags &= ~dwBits;
}

// Clears the whole group before setting the new bits, which makes its members exclude each other.
// From 0x9 (disabled and indeterminate), StateSetRadio(true) clears 0xE, leaving 0x1, then adds
// 0x4 to give 0x5; the disabled bit lies outside the group and survives.
void CExtCmdItem::SetGroup(UINT dwGroup, UINT dwBits, bool bOn)
{
    m_dwStateFlags &= ~dwGroup;
    if (bOn)
        m_dwStateFlags |= dwBits;
}

void CExtCmdItem::StateSetBasic(bool bOn) { SetBits(EXT_CMD_STATE_BASIC, bOn); }

// Framework commands are basic whatever the stored bit says, so StateSetBasic(false) has no
// visible effect on them.
bool CExtCmdItem::StateIsBasic() const
{
    return ExtCmdIsFrameworkCommand(m_nCmdID) || HasBits(EXT_CMD_STATE_BASIC);
}

// Compares whole percentages: 3 uses out of 200 give 1, which is rare under a threshold of 5.
// Without a profile the test is 0 < 0, so the item is not rare. The force-rarely bit is not
// consulted here.
bool CExtCmdItem::StateIsRarelyUsed() const
{
    if (StateIsBasic())
        return false;
    return GetUsagePercent() < GetProfileRarelyPercent();
}

void CExtCmdItem::StateForceRarely(bool bOn) { SetBits(EXT_CMD_STATE_FORCE_RARELY, bOn); }

bool CExtCmdItem::StateIsForceRarely() const
{
    if (ExtCmdIsFrameworkCommand(m_nCmdID))
        return false;
    return HasBits(EXT_CMD_STATE_FORCE_RARELY);
}

// The stored bit means disabled, hence the inversion; an item with no bits set is enabled.
void CExtCmdItem::StateEnable(bool bOn) { SetBits(EXT_CMD_STATE_DISABLED, !bOn); }
bool CExtCmdItem::StateIsEnable() const { return !HasBits(EXT_CMD_STATE_DISABLED); }
// Check, radio and indeterminate share one group, so passing false to any of their setters clears
// all three. StateSetCheck(false) also ends a radio or indeterminate state.
void CExtCmdItem::StateSetCheck(bool bOn) { SetGroup(EXT_CMD_STATE_CHECK_GROUP, EXT_CMD_STATE_CHECK, bOn); }
bool CExtCmdItem::StateGetCheck() const { return HasBits(EXT_CMD_STATE_CHECK); }
void CExtCmdItem::StateSetRadio(bool bOn) { SetGroup(EXT_CMD_STATE_CHECK_GROUP, EXT_CMD_STATE_RADIO, bOn); }
bool CExtCmdItem::StateGetRadio() const { return HasBits(EXT_CMD_STATE_RADIO); }
void CExtCmdItem::StateSetIndeterminate(bool bOn)
{
    SetGroup(EXT_CMD_STATE_CHECK_GROUP, EXT_CMD_STATE_INDETERMINATE, bOn);
}
bool CExtCmdItem::StateGetIndeterminate() const { return HasBits(EXT_CMD_STATE_INDETERMINATE); }

// For flags that stand alone: setting or clearing one leaves the other bits of m_dwStateFlags
// untouched.
#define EXT_CMD_FLAG_SIMPLE(name, bits) \
    void CExtCmdItem::StateSet##name(bool bOn) { SetBits(bits, bOn); } \
    bool CExtCmdItem::StateIs##name() const { return HasBits(bits); }
// For flags that share EXT_CMD_STATE_GROUP_1400: each setter first clears 0x10001400, so the last
// one called decides, and false clears the group. The patterns overlap: after
// StateSetFlag1400(true), StateIsFlag400 is true as well because 0x1400 contains 0x400, while
// StateIsFlag10000400 is false.
#define EXT_CMD_FLAG_GROUPED(name, bits, test) \
    void CExtCmdItem::StateSet##name(bool bOn) { SetGroup(EXT_CMD_STATE_GROUP_1400, bits, bOn); } \
    bool CExtCmdItem::StateIs##name() const { return HasBits(test); }

// This is the bit named EXT_CMD_STATE_NO_USAGE_RECORD in the header; IsUsageRecordSaved returns
// false while it is set.
EXT_CMD_FLAG_SIMPLE(Flag40, 0x40u)
EXT_CMD_FLAG_SIMPLE(Flag80, 0x80u)
EXT_CMD_FLAG_SIMPLE(Flag100, 0x100u)
EXT_CMD_FLAG_SIMPLE(Flag200, 0x200u)
EXT_CMD_FLAG_GROUPED(Flag400, 0x400u, 0x400u)
EXT_CMD_FLAG_SIMPLE(Flag800, 0x800u)
EXT_CMD_FLAG_GROUPED(Flag1400, 0x1400u, 0x1400u)
EXT_CMD_FLAG_GROUPED(Flag10000400, 0x10000400u, 0x10000400u)
EXT_CMD_FLAG_SIMPLE(Flag2000, 0x2000u)
EXT_CMD_FLAG_SIMPLE(Flag4000, 0x4000u)
EXT_CMD_FLAG_SIMPLE(Flag20000000, 0x20000000u)
EXT_CMD_FLAG_SIMPLE(Flag40000000, 0x40000000u)
EXT_CMD_FLAG_SIMPLE(Flag80000000, 0x80000000u)
EXT_CMD_FLAG_SIMPLE(Flag8000, 0x8000u)
EXT_CMD_FLAG_SIMPLE(Flag10000, 0x10000u)
EXT_CMD_FLAG_SIMPLE(Flag20000, 0x20000u)
EXT_CMD_FLAG_SIMPLE(Flag40000, 0x40000u)
EXT_CMD_FLAG_SIMPLE(Flag80000, 0x80000u)
EXT_CMD_FLAG_SIMPLE(Flag100000, 0x100000u)
EXT_CMD_FLAG_SIMPLE(Flag200000, 0x200000u)

#undef EXT_CMD_FLAG_SIMPLE
#undef EXT_CMD_FLAG_GROUPED

void CExtCmdItem::StateSetExFlag1(bool bOn)
{
    // This bit lives in the second flag word; in the first, the value 1 is the disabled bit.
    if (bOn)
        m_dwExStateFlags |= 1u;
    else
        m_dwExStateFlags &= ~1u;
}
bool CExtCmdItem::StateIsExFlag1() const { return (m_dwExStateFlags & 1u) != 0; }

// ---- command UI and delivery -------------------------------------------------------------------

bool CExtCmdItem::DoUpdateCmdUI(CCmdTarget* pCmdTarget, UINT nIndex)
{
    CExtCmdItemUI cmdUI(this);
    // System and window-list commands are enabled without asking the target. For the others, the
    // TRUE passed to DoUpdate disables the item when no handler for its id is found.
    if (ExtCmdIsSysCommand(m_nCmdID) || ExtCmdIsWindowListCommand(m_nCmdID)) {
        cmdUI.Enable(TRUE);
        return true;
    }
    cmdUI.m_nIndex = nIndex;
    return cmdUI.DoUpdate(pCmdTarget, TRUE) ? true : false;
}

bool CExtCmdItem::DeliverToOwner(CWnd* pWnd, bool bSend)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return false;
    // An explicitly set owner has priority over the parent window; if neither exists, nothing is
    // counted or delivered.
    HWND hOwner = pWnd->m_hWndOwner;
    if (hOwner == nullptr)
        hOwner = ::GetParent(pWnd->GetSafeHwnd());
    if (hOwner == nullptr)
        return false;
    return Deliver(hOwner, bSend);
}

bool CExtCmdItem::DeliverToWindow(CWnd* pWnd, bool bSend)
{
    return Deliver(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr, bSend);
}

// Every delivery path ends here. The use is counted before the message goes out, so it counts even
// if posting then fails, and the item is not read again once a sent message returns.
bool CExtCmdItem::Deliver(HWND hWndCmdTarget, bool bSend)
{
    if (hWndCmdTarget == nullptr)
        return false;
    IncrementUsageCount();
    UINT nMsg = WM_COMMAND;
    LPARAM lParam = 0;
    if (ExtCmdIsSysCommand(m_nCmdID)) {
        nMsg = WM_SYSCOMMAND;
        POINT pt = {0, 0};
        ::GetCursorPos(&pt);
        // System commands carry the cursor position in lParam, x in the low word and y in the high
        // word; WM_COMMAND goes out with 0.
        lParam = MAKELPARAM(pt.x, pt.y);
    }
    // The result differs by mode: when sending, true means the target answered with a nonzero
    // value; when posting, it means only that the message was queued.
    if (bSend)
        return ::SendMessageA(hWndCmdTarget, nMsg, m_nCmdID, lParam) != 0;
    return ::PostMessageA(hWndCmdTarget, nMsg, m_nCmdID, lParam) != FALSE;
}

// ---- usage -------------------------------------------------------------------------------------

UINT CExtCmdItem::GetUsageTickCount() const { return m_nUsageTickCount; }

UINT CExtCmdItem::GetUsagePercent() const
{
    const UINT nTotal = GetProfileTickCount();
    // Covers an item without a profile as well as a profile with no uses yet, and avoids dividing
    // by zero.
    if (nTotal == 0)
        return 0;
    return (m_nUsageTickCount * 100u) / nTotal;
}

// Basic and forced-rare commands leave both counters alone, so they do not dilute the percentages
// of the rest. The item and the profile total go up together, and the overflow check follows at
// once so that the total cannot wrap on the next use.
void CExtCmdItem::IncrementUsageCount()
{
    if (StateIsBasic() || StateIsForceRarely())
        return;
    ++m_nUsageTickCount;
    if (m_pProfile != nullptr)
        ++m_pProfile->m_nTotalTickCount;
    AnalyzeGlobalUsageOverflow();
}

void CExtCmdItem::ResetUsageStatistics()
{
    if (StateIsBasic())
        return;
    if (!StateIsForceRarely())
        m_nUsageTickCount = 0;
}

UINT CExtCmdItem::GetProfileTickCount() const
{
    return m_pProfile != nullptr ? m_pProfile->m_nTotalTickCount : 0;
}

UINT CExtCmdItem::GetProfileRarelyPercent() const
{
    return m_pProfile != nullptr ? m_pProfile->m_nRarelyPercent : 0;
}

// The threshold belongs to the profile, so a call on one item changes StateIsRarelyUsed for every
// item sharing it. Values above 100 are stored as 100.
void CExtCmdItem::SetProfileRarelyPercent(UINT nRarelyPercent)
{
    if (m_pProfile != nullptr)
        m_pProfile->m_nRarelyPercent = nRarelyPercent < 100u ? nRarelyPercent : 100u;
}

// ---- system changes reach the command's icon ----------------------------------------------------

namespace {
// The item holds no icon pointer; the profile looks it up by command id at each call. The handlers
// below skip their work when this gives null.
CExtCmdIcon* IconOf(const CExtCmdItem& item)
{
    return item.m_pProfile != nullptr ? item.m_pProfile->CmdGetIcon(item.m_nCmdID) : nullptr;
}
} // namespace

void CExtCmdItem::OnGlobalPaintManagerChanged()
{
    if (CExtCmdIcon* p = IconOf(*this))
        p->ClearGeneratedStates();
}

void CExtCmdItem::OnSysColorChange(CExtPaintManager* pPM)
{
    if (CExtCmdIcon* p = IconOf(*this))
        p->GenerateDisabled(pPM);
}

void CExtCmdItem::OnSettingChange(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection)
{
    if (CExtCmdIcon* p = IconOf(*this))
        p->OnSettingChange(pPM, uFlags, lpszSection);
}

void CExtCmdItem::OnDisplayChange(CExtPaintManager* pPM, INT nDepthBPP, INT nResX, INT nResY)
{
    if (CExtCmdIcon* p = IconOf(*this))
        p->OnDisplayChange(pPM, nDepthBPP, nResX, nResY);
}

void CExtCmdItem::OnThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam)
{
    if (CExtCmdIcon* p = IconOf(*this))
        p->OnThemeChanged(pPM, wParam, lParam);
}

// ---- texts ---------------------------------------------------------------------------------------

CString CExtCmdItem::GetNameText() const { return GetDisplayText(); }

// Picks the first non-empty text in the order menu, tooltip, toolbar. An item with only a toolbar
// text shows that one, and an item with none gives an empty string.
CString CExtCmdItem::GetDisplayText() const
{
    if (!m_sMenuText.IsEmpty())
        return m_sMenuText;
    if (!m_sTipTool.IsEmpty())
        return m_sTipTool;
    if (!m_sToolbarText.IsEmpty())
        return m_sToolbarText;
    return CString();
}

CString CExtCmdItem::GetDescriptionText() const { return m_sTipStatus; }

bool CExtCmdItem::IsUsageRecordSaved() const
{
    // A record is worth keeping only for a command whose use is counted and has happened; a
    // counter of 0 gives false.
    return !StateIsBasic() && !StateIsForceRarely() && !StateIsFlag40()
        && !ExtCmdIsSysCommand(m_nCmdID) && m_nUsageTickCount > 0;
}

// ---- command UI --------------------------------------------------------------------------------

CExtCmdItemUI::CExtCmdItemUI(CExtCmdItem* pCmdItem, UINT nIndexMax) : m_pCmdItem(pCmdItem)
{
    m_nID = pCmdItem != nullptr ? pCmdItem->m_nCmdID : 0;
    m_nIndexMax = nIndexMax;
    m_pOther = nullptr;
}

void CExtCmdItemUI::Enable(BOOL bOn)
{
    // CCmdUI::DoUpdate reads this flag to see whether a handler has settled the enabled state;
    // without it, a command that has no action handler would be disabled again.
    m_bEnableChanged = TRUE;
    if (m_pCmdItem != nullptr)
        m_pCmdItem->StateEnable(bOn != FALSE);
}

void CExtCmdItemUI::SetCheck(int nCheck)
{
    if (m_pCmdItem == nullptr)
        return;
    // 0 and 1 map to unchecked and checked; any other value, such as 2, becomes indeterminate.
    if (nCheck == 0 || nCheck == 1)
        m_pCmdItem->StateSetCheck(nCheck == 1);
    else
        m_pCmdItem->StateSetIndeterminate(true);
}

void CExtCmdItemUI::SetRadio(BOOL bOn)
{
    if (m_pCmdItem != nullptr)
        m_pCmdItem->StateSetRadio(bOn != FALSE);
}

void CExtCmdItemUI::SetText(LPCTSTR lpszText)
{
    // Replaces the menu text only, which GetDisplayText prefers; a null pointer empties it.
    if (m_pCmdItem != nullptr)
        m_pCmdItem->m_sMenuText = lpszText != nullptr ? lpszText : "";
}
