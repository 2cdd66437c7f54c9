// CExtCustomizeCmdTreeNode: one node of a customize site's command tree. A node describes
// a button or a menu item as the user has arranged it: its basic and effective command ids,
// its tool-bar and menu texts, flag bits (0x4 pop-up, 0x10 begins a group, 0x200 cannot be
// hidden, 0x400 hidden, 0x10000 / 0x20000 the colour entries of a colour button, ...), a
// caller cookie, four sizing values, its own icon, the key tips and screen tips of the
// command and of its drop-down part, and its parent and child nodes. A node owns its
// children, its tips and its icon, and stores all of them in an archive. The accessors are
// inline so that the command bars can read and write the nodes they are handed; the nodes
// themselves are created by the site.
#pragma once

#include <framework/framework.h>

#include "CExtCustomizeCmdKeyTip.h"
#include "CExtCustomizeCmdScreenTip.h"
#include "ExtCmdIcon.h"

#include <vector>

class CExtCustomizeSite;
class CExtPopupMenuWnd;

class CExtCustomizeCmdTreeNode : public CObject
{
    DECLARE_SERIAL(CExtCustomizeCmdTreeNode)
public:
    explicit CExtCustomizeCmdTreeNode(UINT nCmdIdBasic = 0, UINT nCmdIdEffective = 0,
                                      CExtCustomizeCmdTreeNode* pParentNode = nullptr,
                                      DWORD dwFlags = 0, LPCSTR strTextUser = nullptr,
                                      LPCSTR strTextMenu = nullptr);
    ~CExtCustomizeCmdTreeNode() override;

    // The archive form: ids, flags, the tips that are there (behind the extended flags that
    // name them), the texts, cookie and widths, the children (each as an object of its own
    // class) and the icon. A node loaded keeps only new objects: an archive that names an
    // object read before, or nests its nodes deeper than any menu does, is refused with the
    // framework's archive exception.
    void Serialize(CArchive& ar) override;

    // ---- flags ----
    DWORD GetFlags() const { return m_dwFlags; }
    DWORD ModifyFlags(DWORD dwAdd, DWORD dwRemove = 0)
    {
        const DWORD dwOld = m_dwFlags;
        m_dwFlags = (m_dwFlags & ~dwRemove) | dwAdd;
        return dwOld;
    }
    // Extended flags: 0x1, 0x2, 0x8 and 0x10 tell which tips the stored form holds (primary
    // and secondary key tip, primary and secondary screen tip); the other bits are kept as
    // they are for derived nodes.
    DWORD GetFlagsEx() const { return m_dwFlagsEx; }
    DWORD ModifyFlagsEx(DWORD dwAdd, DWORD dwRemove = 0)
    {
        const DWORD dwOld = m_dwFlagsEx;
        m_dwFlagsEx = (m_dwFlagsEx | dwAdd) & ~dwRemove;
        return dwOld;
    }

    // ---- command ids and texts ----
    UINT GetCmdID(bool bEffective = true) const { return bEffective ? m_nCmdIdEffective : m_nCmdIdBasic; }
    void SetCmdID(UINT nCmdID, bool bEffective = true)
    {
        (bEffective ? m_nCmdIdEffective : m_nCmdIdBasic) = nCmdID;
    }
    const CString& GetTextUser() const { return m_sTextUser; }
    const CString& GetTextInMenu() const { return m_sTextMenu; }
    void SetTextUser(LPCSTR strText) { m_sTextUser = strText != nullptr ? strText : ""; }
    void SetTextInMenu(LPCSTR strText) { m_sTextMenu = strText != nullptr ? strText : ""; }
    // The node's own tool-bar text, the two auxiliary texts and a fifth text: kept, copied
    // and stored with the node. A text field's node keeps the field's value in its fifth text.
    const CString& GetTextToolbar() const { return m_sTextToolbar; }
    void SetTextInToolbar(LPCSTR strText) { m_sTextToolbar = strText != nullptr ? strText : ""; }
    const CString& GetTextAux1() const { return m_sTextAux1; }
    void SetTextAux1(LPCSTR strText) { m_sTextAux1 = strText != nullptr ? strText : ""; }
    const CString& GetTextAux2() const { return m_sTextAux2; }
    void SetTextAux2(LPCSTR strText) { m_sTextAux2 = strText != nullptr ? strText : ""; }
    const CString& GetText5() const { return m_sText5; }
    void SetText5(LPCSTR strText) { m_sText5 = strText != nullptr ? strText : ""; }
    // The node's own button image; empty when the command manager's icon is used.
    CExtCmdIcon& GetIcon() { return m_icon; }
    const CExtCmdIcon& GetIcon() const { return m_icon; }

    // ---- cookie, sizing values, key tip ----
    LPARAM GetLParam() const { return m_lParamCookie; }
    void SetLParam(LPARAM lParam) { m_lParamCookie = lParam; }
    // The four sizing values of the command (defaults 0, 100, -2, 250).
    int GetSizingValue(int nIndex) const { return (nIndex >= 0 && nIndex < 4) ? m_arrSizing[nIndex] : 0; }
    void SetSizingValue(int nIndex, int nValue)
    {
        if (nIndex >= 0 && nIndex < 4)
            m_arrSizing[nIndex] = nValue;
    }
    // The key tips of the command (primary) and of its drop-down part (secondary), owned,
    // null when none; set, detached and replaced as the screen tips below.
    CExtCustomizeCmdKeyTip* CmdKeyTipGet(bool bPrimary = true) const
    {
        return bPrimary ? m_pKeyTipPrimary : m_pKeyTipSecondary;
    }
    CExtCustomizeCmdKeyTip* CmdKeyTipDetach(bool bPrimary = true)
    {
        return DetachSlot(bPrimary ? m_pKeyTipPrimary : m_pKeyTipSecondary);
    }
    void CmdKeyTipSet(CExtCustomizeCmdKeyTip* pTip, bool bClone, bool bPrimary = true)
    {
        SetSlot(bPrimary ? m_pKeyTipPrimary : m_pKeyTipSecondary, pTip, bClone);
    }
    // The screen tips of the command (primary) and of its drop-down part (secondary), owned,
    // null when none. Setting the tip held changes nothing; otherwise the held one goes and
    // the given one (or its copy) is kept; null clears the slot.
    CExtCustomizeCmdScreenTip* CmdScreenTipGet(bool bPrimary = true) const
    {
        return bPrimary ? m_pScreenTipPrimary : m_pScreenTipSecondary;
    }
    CExtCustomizeCmdScreenTip* CmdScreenTipDetach(bool bPrimary = true)
    {
        return DetachSlot(bPrimary ? m_pScreenTipPrimary : m_pScreenTipSecondary);
    }
    void CmdScreenTipSet(CExtCustomizeCmdScreenTip* pTip, bool bClone, bool bPrimary = true)
    {
        SetSlot(bPrimary ? m_pScreenTipPrimary : m_pScreenTipSecondary, pTip, bClone);
    }
    // The tip to show: for the drop-down part of a node that takes it from a child (flag
    // 0x80), the secondary tip of the child whose basic id is this node's effective id;
    // else the tip asked for, and the secondary one in place of a missing primary one.
    CExtCustomizeCmdScreenTip* CmdScreenTipFindForDisplaying(bool bPrimary = true) const
    {
        if (!bPrimary && (m_dwFlags & 0x80) != 0 && m_nCmdIdBasic != m_nCmdIdEffective) {
            for (CExtCustomizeCmdTreeNode* pChild : m_arrChildren) {
                if (pChild->GetCmdID(false) != m_nCmdIdEffective)
                    continue;
                if (pChild->m_pScreenTipSecondary != nullptr)
                    return pChild->m_pScreenTipSecondary;
                break;
            }
        }
        CExtCustomizeCmdScreenTip* pTip = CmdScreenTipGet(bPrimary);
        if (pTip == nullptr && bPrimary)
            pTip = m_pScreenTipSecondary;
        return pTip;
    }

    // ---- tree ----
    CExtCustomizeCmdTreeNode* GetParentNode() const { return m_pParentNode; }
    int GetNodeCount() const { return static_cast<int>(m_arrChildren.size()); }
    CExtCustomizeCmdTreeNode* ElementAt(int nPos) const
    {
        return (nPos >= 0 && nPos < GetNodeCount()) ? m_arrChildren[static_cast<size_t>(nPos)] : nullptr;
    }
    // The position of a child, -1 when it is not one.
    int GetChildIndex(const CExtCustomizeCmdTreeNode* pNode) const
    {
        for (size_t i = 0; i < m_arrChildren.size(); ++i)
            if (m_arrChildren[i] == pNode)
                return static_cast<int>(i);
        return -1;
    }
    // The position of this node in its parent, -1 without parent.
    int GetOwnIndex() const { return m_pParentNode != nullptr ? m_pParentNode->GetChildIndex(this) : -1; }
    // Takes a node as child at a position (-1 or beyond the end: at the end); the node
    // leaves its former parent, and this node gains flag 0x4. Returns the position.
    int InsertNode(CExtCustomizeSite* pSite, CExtCustomizeCmdTreeNode* pNode, int nPos = -1)
    {
        (void)pSite;
        if (pNode == nullptr || pNode == this)
            return -1;
        if (pNode->m_pParentNode != nullptr)
            pNode->m_pParentNode->DetachChild(pNode);
        if (nPos < 0 || nPos > GetNodeCount())
            nPos = GetNodeCount();
        m_arrChildren.insert(m_arrChildren.begin() + nPos, pNode);
        pNode->m_pParentNode = this;
        // A node that has been given a child is a container from then on.
        m_dwFlags |= 0x4;
        return nPos;
    }
    // Releases a child without deleting it; false when it is not one.
    bool DetachChild(CExtCustomizeCmdTreeNode* pNode)
    {
        const int nPos = GetChildIndex(pNode);
        if (nPos < 0)
            return false;
        m_arrChildren.erase(m_arrChildren.begin() + nPos);
        pNode->m_pParentNode = nullptr;
        return true;
    }
    // Builds child nodes from a menu: one node per item (separators mark the next node as
    // beginning a group, sub-menus give pop-up nodes with their own children).
    virtual void LoadMenuTree(CWnd* pWndBar, CExtCustomizeSite* pSite, HMENU hMenu, bool bTopLevel);

    // Hooks around setting up a menu item from the node: item nItem of pMenu, for the
    // receiver window, the node standing at nNodePos in its parent (-1 without a parent).
    // A node that sets the item up itself answers true to the first and the item is done;
    // the second follows the set-up of a command item. The plain node leaves both.
    virtual bool OnPopupMenuItemInit(CExtPopupMenuWnd* pMenu, int nItem, HWND hWndCmdRecv, int nNodePos)
    {
        (void)pMenu; (void)nItem; (void)hWndCmdRecv; (void)nNodePos;
        return false;
    }
    virtual void OnPopupMenuItemPostInit(CExtPopupMenuWnd* pMenu, int nItem, HWND hWndCmdRecv, int nNodePos)
    {
        (void)pMenu; (void)nItem; (void)hWndCmdRecv; (void)nNodePos;
    }

protected:
    template <class T>
    static T* DetachSlot(T*& pSlot)
    {
        T* pTip = pSlot;
        pSlot = nullptr;
        return pTip;
    }
    template <class T>
    static void SetSlot(T*& pSlot, T* pTip, bool bClone)
    {
        if (pTip == pSlot)
            return;
        delete pSlot;
        pSlot = (pTip != nullptr && bClone) ? pTip->CreateCopy() : pTip;
    }

    DWORD m_dwFlags;
    DWORD m_dwFlagsEx = 0;
    UINT m_nCmdIdBasic;
    UINT m_nCmdIdEffective;
    CString m_sTextUser;
    CString m_sTextMenu;
    CString m_sTextToolbar;
    CString m_sTextAux1;
    CString m_sTextAux2;
    CString m_sText5;
    LPARAM m_lParamCookie;
    int m_arrSizing[4];
    CExtCmdIcon m_icon;
    CExtCustomizeCmdKeyTip* m_pKeyTipPrimary = nullptr;
    CExtCustomizeCmdKeyTip* m_pKeyTipSecondary = nullptr;
    CExtCustomizeCmdScreenTip* m_pScreenTipPrimary = nullptr;
    CExtCustomizeCmdScreenTip* m_pScreenTipSecondary = nullptr;
    CExtCustomizeCmdTreeNode* m_pParentNode;
    std::vector<CExtCustomizeCmdTreeNode*> m_arrChildren;
};
