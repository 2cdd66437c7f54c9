/*
 * Builds, stores, loads and destroys a tree of command nodes in which each node owns its children
 * and its four optional tips. A tree starts either from a Win32 menu, walked recursively with
 * separators turned into a flag on the following node, or from an archive, where a node writes its
 * own fields, then its children, then its icon. Loading must read in exactly the order of storing,
 * and it replaces the tips and children the node had. A depth counter shared by all loads bounds
 * the recursion, while parent links are cut before children are deleted so that they do not call
 * back into a dying parent.
 */
#include "CExtCustomizeCmdTreeNode.h"

#include "ExtArchiveOwned.h"
#include "ExtStartup.h"

#include <framework/archive.h>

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
    // A node given a parent is handed over to it here: the parent's destructor deletes whatever is
    // in its child array, so the caller must not delete the node as well.
    if (pParentNode != nullptr)
        pParentNode->InsertNode(nullptr, this, -1);
}

CExtCustomizeCmdTreeNode::~CExtCustomizeCmdTreeNode()
{
    delete m_pKeyTipPrimary;
    delete m_pKeyTipSecondary;
    delete m_pScreenTipPrimary;
    delete m_pScreenTipSecondary;
    // Leaves the parent's child array first, which would otherwise keep a pointer to freed memory.
    if (m_pParentNode != nullptr)
        m_pParentNode->DetachChild(this);
    // The children are moved to a local array and lose their parent link before deletion; with the
    // link intact, each child's destructor would call DetachChild on this node in the middle of
    // the loop.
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
    // On failure the count is -1, and the loop then adds nothing.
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
            // A separator makes no node but marks the next one with 0x10. Separators before the
            // first node are dropped and repeated ones count once: in an empty node, separator, A,
            // separator, separator, B gives two nodes, and only B is marked.
            bGroup = GetNodeCount() > 0;
            continue;
        }
        // A popup item has no command of its own, so its node gets the id UINT(-1).
        const UINT nID = mii.hSubMenu != nullptr ? UINT(-1) : mii.wID;
        auto* pNode = new CExtCustomizeCmdTreeNode(nID, nID, this, bGroup ? 0x10 : 0, szText, szText);
        bGroup = false;
        if (mii.hSubMenu != nullptr) {
            pNode->ModifyFlags(0x4);
            pNode->LoadMenuTree(pWndBar, pSite, mii.hSubMenu, false);
        }
    }
}

namespace {

// Set in m_dwFlags when the extended word, and the tips it announces, follow in the archive.
constexpr DWORD NODE_STORED_EXTENSION = 0x20000000;
constexpr DWORD EX_KEYTIP_PRIMARY = 0x1;
constexpr DWORD EX_KEYTIP_SECONDARY = 0x2;
constexpr DWORD EX_SCREENTIP_PRIMARY = 0x8;
constexpr DWORD EX_SCREENTIP_SECONDARY = 0x10;
constexpr DWORD EX_TIPS = EX_KEYTIP_PRIMARY | EX_KEYTIP_SECONDARY | EX_SCREENTIP_PRIMARY | EX_SCREENTIP_SECONDARY;

// No menu or bar nests its commands this deep; an archive that does is not one of ours, and
// every level costs stack.
constexpr int kMaxLoadDepth = 64;

int& LoadDepth()
{
    static int s_nDepth = 0;
    return s_nDepth;
}

struct LoadDepthScope
{
    explicit LoadDepthScope(CArchive& ar)
    {
        // The test comes before the increment because a constructor that throws gets no destructor
        // call; the counter therefore stays balanced. Levels 1 to 64 pass and the 65th throws.
        if (LoadDepth() >= kMaxLoadDepth)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        ++LoadDepth();
    }
    ~LoadDepthScope() { --LoadDepth(); }
    LoadDepthScope(const LoadDepthScope&) = delete;
    LoadDepthScope& operator=(const LoadDepthScope&) = delete;
};

} // namespace

void CExtCustomizeCmdTreeNode::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Which tips the stored form holds is decided now, from the tips the node has.
        m_dwFlagsEx &= ~EX_TIPS;
        if (m_pKeyTipPrimary != nullptr)
            m_dwFlagsEx |= EX_KEYTIP_PRIMARY;
        if (m_pKeyTipSecondary != nullptr)
            m_dwFlagsEx |= EX_KEYTIP_SECONDARY;
        if (m_pScreenTipPrimary != nullptr)
            m_dwFlagsEx |= EX_SCREENTIP_PRIMARY;
        if (m_pScreenTipSecondary != nullptr)
            m_dwFlagsEx |= EX_SCREENTIP_SECONDARY;
        // Bits other than the tip bits also force the extended word out. A node with just a
        // primary key tip and a primary screen tip gets at least 0x1 | 0x8 = 0x9.
        if (m_dwFlagsEx != 0)
            m_dwFlags |= NODE_STORED_EXTENSION;
        else
            m_dwFlags &= ~NODE_STORED_EXTENSION;
        ar << static_cast<DWORD>(m_nCmdIdBasic) << static_cast<DWORD>(m_nCmdIdEffective) << m_dwFlags;
        if ((m_dwFlags & NODE_STORED_EXTENSION) != 0) {
            ar << m_dwFlagsEx;
            // The tips carry no label in the archive, so this order must match the order in which
            // loading tests the bits.
            for (const CObject* pTip : {static_cast<const CObject*>(m_pKeyTipPrimary),
                                        static_cast<const CObject*>(m_pKeyTipSecondary),
                                        static_cast<const CObject*>(m_pScreenTipPrimary),
                                        static_cast<const CObject*>(m_pScreenTipSecondary)})
                if (pTip != nullptr)
                    ar.WriteObject(pTip);
        }
        ar << m_sTextToolbar << m_sTextMenu << m_sTextUser << m_sTextAux1 << m_sTextAux2;
        ar << static_cast<DWORD>(m_lParamCookie);
        // Only slots 1 to 3 are stored; slot 0 keeps its present value when a node is loaded.
        ar << static_cast<LONG>(m_arrSizing[1]) << static_cast<LONG>(m_arrSizing[2])
           << static_cast<LONG>(m_arrSizing[3]);
        ar << m_sText5;
        ar << static_cast<DWORD>(m_arrChildren.size());
        for (const CExtCustomizeCmdTreeNode* pChild : m_arrChildren)
            ar.WriteObject(pChild);
        m_icon.SerializeIcon(ar);
        return;
    }

    ExtArchiveNoteLoad();
    LoadDepthScope depth(ar);
    // A node loaded in place keeps its place in its parent: the parent still holds it.
    CmdKeyTipSet(nullptr, false, true);
    CmdKeyTipSet(nullptr, false, false);
    CmdScreenTipSet(nullptr, false, true);
    CmdScreenTipSet(nullptr, false, false);
    DWORD dwBasic = 0, dwEffective = 0;
    ar >> dwBasic >> dwEffective >> m_dwFlags;
    m_nCmdIdBasic = dwBasic;
    m_nCmdIdEffective = dwEffective;
    // Without the extension bit the archive holds no extended word, so a value left from before
    // the load must not survive.
    m_dwFlagsEx = 0;
    if ((m_dwFlags & NODE_STORED_EXTENSION) != 0) {
        ar >> m_dwFlagsEx;
        if ((m_dwFlagsEx & EX_KEYTIP_PRIMARY) != 0)
            m_pKeyTipPrimary = ExtArchiveReadOwned<CExtCustomizeCmdKeyTip>(ar);
        if ((m_dwFlagsEx & EX_KEYTIP_SECONDARY) != 0)
            m_pKeyTipSecondary = ExtArchiveReadOwned<CExtCustomizeCmdKeyTip>(ar);
        if ((m_dwFlagsEx & EX_SCREENTIP_PRIMARY) != 0)
            m_pScreenTipPrimary = ExtArchiveReadOwned<CExtCustomizeCmdScreenTip>(ar);
        if ((m_dwFlagsEx & EX_SCREENTIP_SECONDARY) != 0)
            m_pScreenTipSecondary = ExtArchiveReadOwned<CExtCustomizeCmdScreenTip>(ar);
    }
    ar >> m_sTextToolbar >> m_sTextMenu >> m_sTextUser >> m_sTextAux1 >> m_sTextAux2;
    DWORD dwLParam = 0;
    ar >> dwLParam;
    m_lParamCookie = static_cast<LPARAM>(dwLParam);
    LONG nWidths[3] = {0, 0, 0};
    ar >> nWidths[0] >> nWidths[1] >> nWidths[2];
    for (int i = 0; i < 3; ++i)
        m_arrSizing[i + 1] = nWidths[i];
    ar >> m_sText5;
    DWORD dwChildren = 0;
    // With 10 bytes left, a count of 5 passes and 6 throws.
    ar >> dwChildren;
    // Every child takes at least its two-byte tag: a count the rest cannot hold is a lie.
    if (dwChildren > ar.GetBytesLeft() / 2)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    // The old children go only once the new count has passed the check; a failure before this
    // point leaves them in place.
    std::vector<CExtCustomizeCmdTreeNode*> arrOld;
    arrOld.swap(m_arrChildren);
    for (CExtCustomizeCmdTreeNode* pChild : arrOld) {
        pChild->m_pParentNode = nullptr;
        delete pChild;
    }
    // Each child loads its own subtree before the next is read, one level deeper in the depth
    // count.
    for (DWORD i = 0; i < dwChildren; ++i)
        InsertNode(nullptr, ExtArchiveReadOwned<CExtCustomizeCmdTreeNode>(ar), -1);
    m_icon.SerializeIcon(ar);
}
