// Building a popup menu from a command tree: one item per visible child node, sub-menus from
// the nodes' own children, group starts as separators, the recent files where the tree holds
// their placeholder, and the colour pop-ups of colour nodes. The nodes are read through their
// inline accessors only, so the menus do not link the customize library.
#include "CExtPopupMenuWnd.h"
#include "CExtPopupColorMenuWnd.h"

#include "CExtCustomizeCmdTreeNode.h"
#include "ExtCmdItem.h"
#include "ExtCmdManager.h"

namespace {

// Node flags the builder reads.
enum : DWORD {
    NODE_POPUP = 0x4,
    NODE_GROUP_START = 0x10,
    NODE_HIDDEN = 0x400,
    NODE_TEXT_FIELD = 0x800,
    NODE_COLOR = 0x8000,
    NODE_COLOR_DEFAULT_BTN = 0x10000,
    NODE_COLOR_CUSTOM_BTN = 0x20000,
    NODE_UNDO_LIST = 0x100000,
    NODE_BOLD = 0x8000000,
    NODE_LARGE = 0x10000000,
};

bool IsRecentFileCmd(UINT nCmdID) { return nCmdID >= 0xE110 && nCmdID <= 0xE11F; }

} // namespace

bool CExtPopupMenuWnd::UpdateFromCmdTarget(HWND hWndCmdRecv, CExtCustomizeCmdTreeNode* pNode, bool bTopLevel)
{
    m_pCmdNode = pNode;
    if (hWndCmdRecv != nullptr)
        m_hWndCmdReceiver = hWndCmdRecv;
    // Closes, empties and deletes the sub-menus of the items there were.
    UpdateFromMenuLevel(nullptr);
    if (pNode == nullptr)
        return true;
    m_bTopLevel = bTopLevel;
    if (bTopLevel)
        m_pParentMenu = nullptr;
    const bool bCustomize = IsCustomizeMode();
    LPCTSTR strProfile = m_hWndCmdReceiver != nullptr && g_CmdManager.GetCmdManager() != nullptr
        ? g_CmdManager->ProfileNameForWindow(m_hWndCmdReceiver) : nullptr;
    auto lastIsSeparator = [this] { return !m_arrItems.empty() && m_arrItems.back().IsSeparator(); };
    int nRecentPos = -1;
    for (int i = 0; i < pNode->GetNodeCount(); ++i) {
        CExtCustomizeCmdTreeNode* pChildNode = pNode->ElementAt(i);
        if (pChildNode == nullptr)
            continue;
        const DWORD dwFlags = pChildNode->GetFlags();
        if ((dwFlags & NODE_GROUP_START) != 0 && !m_arrItems.empty() && !lastIsSeparator()) {
            MENUITEMDATA sep = NewItem(nullptr, nullptr, nullptr);
            ItemInsertData(-1, sep);
        }
        if ((dwFlags & NODE_HIDDEN) != 0)
            continue;
        const UINT nNodeCmdID = pChildNode->GetCmdID(false);
        if (IsRecentFileCmd(nNodeCmdID) && !bCustomize) {
            if (nRecentPos < 0)
                nRecentPos = ItemGetCount();
            continue;
        }
        MENUITEMDATA item = NewItem(nullptr, nullptr, nullptr);
        item.m_pCmdNode = pChildNode;
        item.m_bBold = (dwFlags & NODE_BOLD) != 0;
        item.m_bLargeItem = (dwFlags & NODE_LARGE) != 0;
        const UINT nCmdID = pChildNode->GetCmdID(true);
        CExtCmdItem* pCmd = strProfile != nullptr && nCmdID != 0 ? g_CmdManager->FindCommand(strProfile, nCmdID) : nullptr;
        // The node's own menu text, else its command's.
        CString strText = pChildNode->GetTextInMenu();
        if (strText.IsEmpty() && pCmd != nullptr)
            strText = !pCmd->m_sMenuText.IsEmpty() ? pCmd->m_sMenuText : pCmd->m_sToolbarText;
        if ((dwFlags & NODE_COLOR) != 0) {
            auto* pColor = new CExtPopupColorMenuWnd;
            pColor->m_lParamCookie = pChildNode->GetLParam();
            pColor->ShowDefaultButton((dwFlags & NODE_COLOR_DEFAULT_BTN) != 0);
            pColor->ShowCustomButton((dwFlags & NODE_COLOR_CUSTOM_BTN) != 0);
            pColor->m_hWndCmdReceiver = m_hWndCmdReceiver;
            AdoptChild(item, pColor);
            item.SetText(strText);
            if (pCmd != nullptr)
                item.m_sAccelText = pCmd->m_sAccelText;
        } else if ((dwFlags & NODE_POPUP) != 0 || pChildNode->GetNodeCount() > 0) {
            CExtPopupMenuWnd* pChild = InstantiateChild(this);
            if (pChild == nullptr)
                return false;
            AdoptChild(item, pChild);
            pChild->m_hWndCmdReceiver = m_hWndCmdReceiver;
            item.SetText(strText);
            if (!pChild->UpdateFromCmdTarget(hWndCmdRecv, pChildNode, false))
                return false;
            pChild->m_pParentMenu = this;
            pChild->m_bTopLevel = false;
        } else {
            // A command (the text-field and undo-list kinds have no pop-up of their own
            // here and stand as their command). Identifier 0 makes a separator.
            if (static_cast<int>(nCmdID) < 0)
                return false;
            item.m_nCmdID = nCmdID;
            if (nCmdID != 0) {
                item.SetText(strText);
                if (pCmd != nullptr && item.m_sAccelText.IsEmpty())
                    item.m_sAccelText = pCmd->m_sAccelText;
                item.m_bNoCmdManager = pCmd == nullptr;
            }
        }
        item.UpdateMnemonic();
        ItemInsertData(-1, item);
    }
    if (nRecentPos >= 0) {
        bool bFailed = false;
        const int nInserted = InsertRecentFiles(nRecentPos, bFailed);
        if (bFailed)
            return false;
        const int p = nRecentPos;
        if (nInserted == 0 && p > 0 && p < ItemGetCount() - 1 && m_arrItems[static_cast<size_t>(p)].IsSeparator()
            && m_arrItems[static_cast<size_t>(p - 1)].IsSeparator())
            ItemRemove(p);
    }
    SyncItems();
    return true;
}
