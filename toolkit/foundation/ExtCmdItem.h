// Command items: one per command that a menu, toolbar button, ribbon node or
// customisation list shows, with its texts, icon index, state flags and usage counter.
#pragma once

#include <framework/framework.h>
#include <framework/cmdtarget.h>
#include <framework/wnd.h>

// Declares a command record and the adapter that lets framework update handlers change it. One
// 32-bit word holds most of the state, partly as independent bits and partly as groups in which
// setting one member clears the others. The id range tests decide which commands are treated as
// basic, enabled without a handler or delivered as system commands. An item points back to its
// profile for the shared usage total, the rarity threshold and the icon, so its answers depend on
// that link as well as on its own fields.
class CExtCmdProfile;
class CExtPaintManager;

// Framework system command ranges that the items treat specially.
inline bool ExtCmdIsSysCommand(UINT nCmdID) { return nCmdID >= 0xF000 && nCmdID <= 0xF1EF; }
inline bool ExtCmdIsRecentFileCommand(UINT nCmdID) { return nCmdID >= 0xE110 && nCmdID <= 0xE11F; }
inline bool ExtCmdIsOleVerbCommand(UINT nCmdID) { return nCmdID >= 0xE210 && nCmdID <= 0xE21F; }
inline bool ExtCmdIsWindowListCommand(UINT nCmdID) { return nCmdID >= 0xFF00 && nCmdID <= 0xFF09; }
// The union of the four ranges. Such commands are basic and cannot be forced rare, so their usage
// is never counted. The ranges include both ends: 0xE11F is a recent-file command, 0xE120 is not.
inline bool ExtCmdIsFrameworkCommand(UINT nCmdID)
{
    return ExtCmdIsSysCommand(nCmdID) || ExtCmdIsRecentFileCommand(nCmdID)
        || ExtCmdIsOleVerbCommand(nCmdID) || ExtCmdIsWindowListCommand(nCmdID);
}
// Valid command ids are non-zero and below 0x80000000.
inline bool ExtCmdIsValidID(UINT nCmdID) { return nCmdID != 0 && (nCmdID & 0x80000000u) == 0; }

#define EXT_CMD_STATE_DISABLED        0x00000001u
#define EXT_CMD_STATE_CHECK           0x00000002u
#define EXT_CMD_STATE_RADIO           0x00000004u
#define EXT_CMD_STATE_INDETERMINATE   0x00000008u
// The three bits above combined: 0x2 | 0x4 | 0x8 = 0xE. A new member of the group must be added
// here too, or SetGroup will not clear it.
#define EXT_CMD_STATE_CHECK_GROUP     0x0000000Eu
#define EXT_CMD_STATE_BASIC           0x00000010u
#define EXT_CMD_STATE_FORCE_RARELY    0x00000020u
// StateSetFlag40 and StateIsFlag40 work on this same bit.
#define EXT_CMD_STATE_NO_USAGE_RECORD 0x00000040u
// Combines 0x10000000, 0x1000 and 0x400, the bits used by Flag400, Flag1400 and Flag10000400. The
// setters of those three clear all of it first.
#define EXT_CMD_STATE_GROUP_1400      0x10001400u

// A copyable record with public fields, so code can change them without passing through the
// setters. Writing m_dwStateFlags directly bypasses the group clearing that keeps check, radio and
// indeterminate apart.
class CExtCmdItem
{
public:
    // The default id fails ExtCmdIsValidID, so an item made without an id is only a blank to be
    // filled by assignment.
    explicit CExtCmdItem(UINT nCmdID = 0xFFFFFFFFu);
    CExtCmdItem(const CExtCmdItem& other);
    // Assignment goes through the virtual method, so a derived class can extend what is copied;
    // self-assignment is caught there.
    CExtCmdItem& operator=(const CExtCmdItem& other) { AssignFromOther(other); return *this; }

    virtual void AssignFromOther(const CExtCmdItem& other);
    virtual void OverwriteFromOther(const CExtCmdItem& other);
    virtual void AnalyzeGlobalUsageOverflow();
    virtual ~CExtCmdItem();
    virtual void TipsClean();
    virtual bool TipsLoad();
    virtual void FillMissingFromOther(const CExtCmdItem& other);

    virtual void StateSetBasic(bool bOn = true);
    virtual bool StateIsBasic() const;
    virtual bool StateIsRarelyUsed() const;
    virtual void StateForceRarely(bool bOn = true);
    virtual bool StateIsForceRarely() const;
    virtual void StateEnable(bool bOn = true);
    virtual bool StateIsEnable() const;
    virtual void StateSetCheck(bool bOn = true);
    virtual bool StateGetCheck() const;
    virtual void StateSetRadio(bool bOn = true);
    virtual bool StateGetRadio() const;
    virtual void StateSetIndeterminate(bool bOn = true);
    virtual bool StateGetIndeterminate() const;

// Declares one virtual setter and getter per name. Each name listed below needs a matching
// definition in the source file, where the bit values are given.
#define EXT_CMD_FLAG_PAIR(name) \
    virtual void StateSet##name(bool bOn = true); \
    virtual bool StateIs##name() const;
    EXT_CMD_FLAG_PAIR(Flag40)
    EXT_CMD_FLAG_PAIR(Flag80)
    EXT_CMD_FLAG_PAIR(Flag100)
    EXT_CMD_FLAG_PAIR(Flag200)
    EXT_CMD_FLAG_PAIR(Flag400)
    EXT_CMD_FLAG_PAIR(Flag800)
    EXT_CMD_FLAG_PAIR(Flag1400)
    EXT_CMD_FLAG_PAIR(Flag10000400)
    EXT_CMD_FLAG_PAIR(Flag2000)
    EXT_CMD_FLAG_PAIR(Flag4000)
    EXT_CMD_FLAG_PAIR(Flag20000000)
    EXT_CMD_FLAG_PAIR(Flag40000000)
    EXT_CMD_FLAG_PAIR(Flag80000000)
    EXT_CMD_FLAG_PAIR(Flag8000)
    EXT_CMD_FLAG_PAIR(Flag10000)
    EXT_CMD_FLAG_PAIR(Flag20000)
    EXT_CMD_FLAG_PAIR(Flag40000)
    EXT_CMD_FLAG_PAIR(Flag80000)
    EXT_CMD_FLAG_PAIR(Flag100000)
    EXT_CMD_FLAG_PAIR(Flag200000)
    EXT_CMD_FLAG_PAIR(ExFlag1)
#undef EXT_CMD_FLAG_PAIR

    virtual bool DoUpdateCmdUI(CCmdTarget* pCmdTarget, UINT nIndex = 0);
    virtual bool DeliverToOwner(CWnd* pWnd, bool bSend = false);
    virtual bool DeliverToWindow(CWnd* pWnd, bool bSend = false);
    virtual bool Deliver(HWND hWndCmdTarget, bool bSend = false);
    virtual UINT GetUsageTickCount() const;
    virtual UINT GetUsagePercent() const;
    virtual void IncrementUsageCount();
    virtual void ResetUsageStatistics();
    virtual UINT GetProfileTickCount() const;
    virtual UINT GetProfileRarelyPercent() const;
    virtual void SetProfileRarelyPercent(UINT nRarelyPercent);
    virtual void OnGlobalPaintManagerChanged();
    virtual void OnSysColorChange(CExtPaintManager* pPM);
    virtual void OnSettingChange(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection);
    virtual void OnDisplayChange(CExtPaintManager* pPM, INT nDepthBPP, INT nResX, INT nResY);
    virtual void OnThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam);
    virtual CString GetNameText() const;
    virtual CString GetDisplayText() const;
    virtual CString GetDescriptionText() const;
    virtual bool IsUsageRecordSaved() const;

    // A plain pointer that the item never deletes; it may be null, and the profile must outlive
    // its use here.
    CExtCmdProfile* m_pProfile;
    UINT m_nCmdID;
    // Negative means no icon index; OverwriteFromOther and FillMissingFromOther rely on that sign.
    int m_nIconIdx;
    UINT m_dwStateFlags;
    UINT m_dwExStateFlags;
    CString m_sMenuText;
    CString m_sToolbarText;
    CString m_sTipTool;
    CString m_sTipStatus;
    CString m_sAccelText;
    // These four values are set by the constructor and copied by AssignFromOther; the two merging
    // methods leave them alone.
    int m_nLParamA;
    int m_nLParamB;
    int m_nLParamC;
    int m_nLParamD;
    // Moves in step with the profile's total, and is halved with it when that total nears its
    // limit.
    UINT m_nUsageTickCount;

private:
    void SetGroup(UINT dwGroup, UINT dwBits, bool bOn);
    void SetBits(UINT dwBits, bool bOn);
    // All the bits asked for must be set, not just one: with only 0x400 stored, a test for 0x1400
    // fails.
    bool HasBits(UINT dwBits) const { return (m_dwStateFlags & dwBits) == dwBits; }
};

// Connects an item to the framework's command-UI update: the application's ordinary update
// handlers set the item's enabled, checked, radio and text state.
class CExtCmdItemUI : public CCmdUI
{
public:
    CExtCmdItemUI(CExtCmdItem* pCmdItem, UINT nIndexMax = 0);
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetRadio(BOOL bOn = TRUE) override;
    void SetText(LPCTSTR lpszText) override;

    // Not owned, and may be null, in which case the setters change no item. The item must live as
    // long as this object is in use.
    CExtCmdItem* m_pCmdItem;
};
