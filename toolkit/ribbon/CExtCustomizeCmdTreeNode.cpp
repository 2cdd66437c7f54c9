#include "CExtCustomizeCmdTreeNode.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtCustomizeCmdTreeNode, CObject, VERSIONABLE_SCHEMA | 1)

CExtCustomizeCmdTreeNode::CExtCustomizeCmdTreeNode(UINT nCmdIdBasic, UINT nCmdIdEffective,
                                                   CExtCustomizeCmdTreeNode* pParentNode,
                                                   DWORD dwFlags, LPCSTR strTextUser,
                                                   LPCSTR strTextMenu)
    : m_dwFlags(dwFlags)
    , m_nCmdIdBasic(nCmdIdBasic)
    , m_nCmdIdEffective(nCmdIdEffective)
    , m_sTextUser(strTextUser != nullptr ? strTextUser : "")
    , m_sTextMenu(strTextMenu != nullptr ? strTextMenu : "")
    , m_lParamCookie(0)
    , m_arrSizing{0, 100, -2, 250}
    , m_pParentNode(nullptr)
{
    if (pParentNode != nullptr)
        pParentNode->InsertNode(nullptr, this, -1);
}

CExtCustomizeCmdTreeNode::~CExtCustomizeCmdTreeNode()
{
    delete m_pScreenTipPrimary;
    delete m_pScreenTipSecondary;
    if (m_pParentNode != nullptr)
        m_pParentNode->DetachChild(this);
    std::vector<CExtCustomizeCmdTreeNode*> arrChildren;
    arrChildren.swap(m_arrChildren);
    for (CExtCustomizeCmdTreeNode* pChild : arrChildren) {
        pChild->m_pParentNode = nullptr;
        delete pChild;
    }
}

void CExtCustomizeCmdTreeNode::LoadMenuTree(CWnd* pWndBar, CExtCustomizeSite* pSite, HMENU hMenu,
                                            bool bTopLevel)
{
    (void)bTopLevel;
    if (hMenu == nullptr || !::IsMenu(hMenu))
        return;
    const int nCount = ::GetMenuItemCount(hMenu);
    bool bGroup = false;
    for (int i = 0; i < nCount; ++i) {
        char szText[256] = {};
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        mii.dwTypeData = szText;
        mii.cch = sizeof(szText) - 1;
        if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &mii))
            continue;
        if ((mii.fType & MFT_SEPARATOR) != 0) {
            bGroup = GetNodeCount() > 0;
            continue;
        }
        const UINT nID = mii.hSubMenu != nullptr ? UINT(-1) : mii.wID;
        auto* pNode = new CExtCustomizeCmdTreeNode(nID, nID, this, bGroup ? 0x10 : 0, szText, szText);
        bGroup = false;
        if (mii.hSubMenu != nullptr) {
            pNode->ModifyFlags(0x4);
            pNode->LoadMenuTree(pWndBar, pSite, mii.hSubMenu, false);
        }
    }
}

