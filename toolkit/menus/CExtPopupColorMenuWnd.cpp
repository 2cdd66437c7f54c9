#include "CExtPopupColorMenuWnd.h"

#include "ExtResourceManager.h"
#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtPopupColorMenuWnd, CExtPopupMenuWnd)

UINT CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged = 0;
UINT CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally = 0;
UINT CExtPopupColorMenuWnd::g_nMsgNotifyCustColor = 0;

static CExtRegisteredMessage s_msg0 FW_REGISTRATION_ATTR(CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged, "CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged");
static CExtRegisteredMessage s_msg1 FW_REGISTRATION_ATTR(CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally, "CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally");
static CExtRegisteredMessage s_msg2 FW_REGISTRATION_ATTR(CExtPopupColorMenuWnd::g_nMsgNotifyCustColor, "CExtPopupColorMenuWnd::g_nMsgNotifyCustColor");

CExtPopupColorMenuWnd::CExtPopupColorMenuWnd() = default;

CExtPopupColorMenuWnd::~CExtPopupColorMenuWnd() = default;

CExtPopupColorMenuWnd::COLORREF_TABLE_ENTRY::COLORREF_TABLE_ENTRY(UINT nStrID, COLORREF clrValue,
                                                                  LPCTSTR strName)
    : m_nStrID(nStrID), m_clrValue(clrValue), m_strName(strName != nullptr ? strName : "")
{
}

CExtPopupColorMenuWnd::COLORREF_TABLE_ENTRY::~COLORREF_TABLE_ENTRY() = default;

CString CExtPopupColorMenuWnd::COLORREF_TABLE_ENTRY::GetDisplayName() const
{
    CString s;
    if (g_ResourceManager->LoadStringDefault(s, m_nStrID) && !s.IsEmpty())
        return s;
    return m_strName;
}

CExtPopupColorMenuWnd::COLORREF_TABLE_ENTRY CExtPopupColorMenuWnd::g_colors[40] FW_REGISTRATION_ATTR = {
    {30302, 0x000000, "Black"},
    {30303, 0x002AA5, "Brown"},
    {30304, 0x404000, "Dark Olive Green"},
    {30305, 0x005500, "Dark Green"},
    {30306, 0x5E0000, "Dark Teal"},
    {30307, 0x8B0000, "Dark blue"},
    {30308, 0x82004B, "Indigo"},
    {30309, 0x282828, "Dark grey"},
    {30310, 0x00008B, "Dark red"},
    {30311, 0x2068FF, "Orange"},
    {30312, 0x008B8B, "Dark yellow"},
    {30313, 0x009300, "Green"},
    {30314, 0x8E8E38, "Teal"},
    {30315, 0xFF0000, "Blue"},
    {30316, 0xC07B7B, "Blue-grey"},
    {30325, 0x666666, "Grey - 50"},
    {30318, 0x0000FF, "Red"},
    {30319, 0x5BADFF, "Light orange"},
    {30320, 0x32CD32, "Lime"},
    {30321, 0x71B33C, "Sea green"},
    {30322, 0xD4FF7F, "Aqua"},
    {30323, 0xC09E7D, "Light blue"},
    {30324, 0x800080, "Violet"},
    {30317, 0x7F7F7F, "Grey - 40"},
    {30326, 0xCBC0FF, "Pink"},
    {30327, 0x00D7FF, "Gold"},
    {30328, 0x00FFFF, "Yellow"},
    {30329, 0x00FF00, "Bright green"},
    {30330, 0xD0E040, "Turquoise"},
    {30331, 0xFFFFC0, "Skyblue"},
    {30332, 0x480048, "Plum"},
    {30333, 0xC0C0C0, "Light grey"},
    {30334, 0xE1E4FF, "Rose"},
    {30335, 0x8CB4D2, "Tan"},
    {30336, 0xE0FFFF, "Light yellow"},
    {30337, 0x98FB98, "Pale green "},
    {30338, 0xEEEEAF, "Pale turquoise"},
    {30339, 0x8B8368, "Pale blue"},
    {30340, 0xFAE6E6, "Lavender"},
    {30341, 0xFFFFFF, "White"},
};

CExtPopupColorMenuWnd::COLORREF_TABLE_ENTRY CExtPopupColorMenuWnd::g_colorsSmall[16] FW_REGISTRATION_ATTR = {
    {30302, 0x000000, "Black"},
    {30325, 0x666666, "Grey - 50"},
    {30310, 0x00008B, "Dark red"},
    {30312, 0x008B8B, "Dark yellow"},
    {30313, 0x009300, "Green"},
    {30308, 0x82004B, "Indigo"},
    {30307, 0x8B0000, "Dark blue"},
    {30306, 0x5E0000, "Dark Teal"},
    {30341, 0xFFFFFF, "White"},
    {30333, 0xC0C0C0, "Light grey"},
    {30318, 0x0000FF, "Red"},
    {30328, 0x00FFFF, "Yellow"},
    {30329, 0x00FF00, "Bright green"},
    {30331, 0xFFFFC0, "Skyblue"},
    {30315, 0xFF0000, "Blue"},
    {30334, 0xE1E4FF, "Rose"},
};
