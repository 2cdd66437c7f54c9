// Start-up registrations of the toolkit.
#include "ExtStartup.h"

#include <cstring>

namespace {

// The strings of the toolkit's registered messages (the paint-manager holder registers its
// change message itself when it is constructed).
const char* const kMessageNames[] = {
    "CExtNcFrameImpl::g_nMsgFindExtNcFrameImpl",
    "CExtNcFrameWatchMDIMF::g_nMsgSurface",
    "CExtPaintManager::g_nMsgPaintInheritedBackground",
    "CExtControlBar::g_nMsgQueryFocusChangingEnabled",
    "CExtControlBar::g_nMsgQueryRepositionCalcEffect",
    "CExtControlBar::g_nMsgQueryIcon",
    "CExtControlBar::g_nMsgPutToPopupMenu",
    "CExtControlBar::g_nMsgConstructPopupMenu",
    "CExtControlBar::g_nMsgCreateTabbedBar",
    "CExtControlBar::g_nMsgDrawTrackedArea",
    "CExtControlBar::g_nMsgCustomNcAreaQuery",
    "CExtDynamicBarSite::g_nMsgFindDynamicBarSite",
    "CExtPopupMenuWnd::g_nMsgPrepareMenu",
    "CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel",
    "CExtPopupMenuWnd::g_nMsgPrepareDesktopBk",
    "CExtPopupMenuWnd::g_nMsgPopupNext",
    "CExtPopupMenuWnd::g_nMsgPopupPrev",
    "CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded",
    "CExtPopupMenuWnd::g_nMsgNotifyMenuClosed",
    "CExtPopupMenuWnd::g_nMsgPopupDrawItem",
    "CExtPopupMenuWnd::g_nMsgPopupDrawLeftArea",
    "CExtPopupMenuWnd::g_nMsgPopupDrawBackground",
    "CExtPopupMenuWnd::g_nMsgCreateInplaceEdit",
    "CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonInvocation",
    "CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonQuery",
    "CExtPopupMenuWnd::g_nMsgItemCoveringNotification",
    "CExtPopupMenuWnd::g_nMsgTearOff",
    "CExtPopupMenuWnd::g_nMsgCustomFloatPos",
    "CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu",
    "CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgDeleteSelection",
    "CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgSelectAll",
    "CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent",
    "CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent",
    "CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent",
    "CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent",
    "CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged",
    "CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally",
    "CExtPopupColorMenuWnd::g_nMsgNotifyCustColor",
    "CExtToolControlBar::g_nMsgTrackButtonMenu",
    "CExtToolControlBar::g_nMsgContinueTrackMenu",
    "CExtMenuControlBar::g_nMsgPrepareSystemMenu",
    "CExtDatePickerWnd::g_nMsgSelectionNotification",
    "CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate",
    "CExtPopupInplaceDatePicker::g_nMsgPopupDatePickerInitContent",
    "CExtPopupInplaceListBox::g_nMsgPopupListBoxInitContent",
    "CExtPopupInplaceListBox::g_nMsgPopupListBoxItemMeasure",
    "CExtPopupInplaceListBox::g_nMsgPopupListBoxItemDraw",
    "CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK",
    "CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel",
    "CExtPopupInplaceListBox::g_nMsgPopupListBoxSelChange",
    "CExtPopupInplaceListBox::g_nMsgPopupListBoxItemClick",
    "CExtHeaderCtrl::g_nMsgHeaderButtonClick",
    "CExtTreeCtrl::g_nMsgTreeItemDelayedFocus",
    "CExtDurationWnd::g_nMsgChangingNotification",
    "CExtDateTimeWnd::g_nMsgChangingNotification",
    "CExtColorCtrl::g_nMsgColorChanged",
    "CExtCustomizeSite::g_nMsgQueryCustomizeSite",
    "CExtCustomizeSite::g_nMsgAssignAccelTable",
    "CExtCustomizeSite::g_nMsgSyncAccelTable",
    "CExtCustomizeSite::g_nMsgSyncContent",
    "CExtCustomizeSite::g_nMsgDelayCustomization",
    "CExtPageContainerWnd::g_nMsgQueryCancelResetDragCursor",
    "CExtContentExpandWnd::g_nMsgPaintItemContent",
    "CExtPropertyGridCtrl::g_nMsgInitPropertyGridCtrl",
    "CExtLLBaseControlProperties::g_nMsgChangingNotification",
    "CExtShellBase::g_nMsgDelayFocusPIDL",
    "CExtShellBase::g_nMsgUpdateItemContent",
    "CExtShellBase::g_nMsgChangeChildrenState",
    "CExtShellBase::g_nMsgShellItemExecute",
    "CExtShellComboBox::g_nMsgShellLocationChanged",
    "CExtShellListCtrl::g_nMsgShellLocationChanged",
};
// Derived from the array itself, so adding or removing a name needs no other edit. It is a
// compile-time constant, which lets the early constructor below rely on it before ordinary static
// objects are initialised.
const int kMessageCount = static_cast<int>(sizeof(kMessageNames) / sizeof(kMessageNames[0]));

// Runs parallel to kMessageNames: entry i is the identifier of name i. It has static storage and
// no initialiser, so each entry reads 0 until the start-up constructor has filled it.
UINT g_arrMessageIds[sizeof(kMessageNames) / sizeof(kMessageNames[0])];

// The start-up constructor does not touch this table; it is read only through ExtStartupClassCount
// and ExtStartupClassName. Callers address names by position, so inserting one in the middle
// shifts the index of those after it.
const char* const kClassNames[] = {
    "CExtResourceManager", "CExtPaintManager", "CExtPaintManagerXP",
    "CExtPaintManagerNativeXP", "CExtPaintManagerOffice2003", "CExtPaintManagerOffice2003NoThemes",
    "CExtPaintManagerStudio2005", "CExtPaintManagerStudio2008", "CExtPaintManagerStudio2010",
    "CExtPaintManagerStudio2012", "CExtPaintManagerStudio2013", "CExtPaintManagerStudioLight2015",
    "CExtPaintManagerStudioDark2015", "CExtPaintManagerStudioBlue2015", "CExtPaintManagerWindows7",
    "CExtPaintManagerWindows8", "CExtPaintManagerWindows10", "CExtPaintManagerOffice2007_R1",
    "CExtPaintManagerOffice2007_R2_LunaBlue", "CExtPaintManagerOffice2007_R2_Obsidian", "CExtPaintManagerOffice2007_R2_Silver",
    "CExtPaintManagerOffice2007_R3_LunaBlue", "CExtPaintManagerOffice2007_R3_Obsidian", "CExtPaintManagerOffice2007_R3_Silver",
    "CExtPaintManagerOffice2007_Blue", "CExtPaintManagerOffice2007_Black", "CExtPaintManagerOffice2007_Silver",
    "CExtPaintManagerOffice2010_R1", "CExtPaintManagerOffice2010_R2_Blue", "CExtPaintManagerOffice2010_R2_Silver",
    "CExtPaintManagerOffice2010_R2_Black", "CExtPaintManagerOffice2013_AsureDarkGrey", "CExtPaintManagerOffice2013_AsureLightGrey",
    "CExtPaintManagerOffice2013_AsureWhite", "CExtPaintManagerOffice2013_GreenDarkGrey", "CExtPaintManagerOffice2013_GreenLightGrey",
    "CExtPaintManagerOffice2013_GreenWhite", "CExtPaintManagerOffice2013_OrangeDarkGrey", "CExtPaintManagerOffice2013_OrangeLightGrey",
    "CExtPaintManagerOffice2013_OrangeWhite", "CExtPaintManagerOffice2013_RedDarkGrey", "CExtPaintManagerOffice2013_RedLightGrey",
    "CExtPaintManagerOffice2013_RedWhite", "CExtPaintManager_ZidiZAZ_Black", "CExtPaintManager_ZidiZAZ_Grey",
    "CExtPaintManager_ZidiZAZ_Silver", "CExtPaintManager_ZidiZAZ_BBlue", "CExtPaintManager_ZidiZAZ_SkyBlue",
    "CExtPaintManager_ZidiZAZ_SteelBlue", "CExtPaintManager_ZidiZAZ_Gold", "CExtPaintManager_ZidiZAZ_White",
    "CExtPaintManager_Photoshop", "CExtDynamicControlBar", "CExtProgressWnd",
    "CExtListCtrlDataSortOrder", "CExtRichDocObjectBase", "CExtRichDocObjectContainer",
    "CExtRichDocObjectContainerGlobal", "CExtRichDocObjectImage", "CExtRichDocObjectLayoutKeeper",
    "CExtRibbonNode", "CExtRibbonNodeGroup", "CExtRibbonNodeToolGroup",
    "CExtRibbonNodeToolButton", "CExtRibbonNodeLabel", "CExtRibbonNodeContractExpand",
    "CExtRibbonNodeMdiRightButtons", "CExtRibbonNodeFile", "CExtRibbonNodeQuickAccessButtonsCollection",
    "CExtRibbonNodeDialogLauncher", "CExtRibbonNodeRightButtonsCollection", "CExtRibbonNodeTabPageCollection",
    "CExtRibbonNodeTabPage", "CExtRibbonNodeGallery", "CExtCustomizeCmdScreenTip",
    "CExtCustomizeCmdKeyTip", "CExtCustomizeCmdTreeNode", "CExtGridCell",
    "CExtGridCellEx", "CExtGridCellIPAddress", "CExtGridCellString",
    "CExtGridCellStringMasked", "CExtGridCellSystemNumberCurrencyBase", "CExtGridCellSystemNumber",
    "CExtGridCellSystemCurrency", "CExtGridCellStringDM", "CExtGridCellHeader",
    "CExtGridCellHeaderFilter", "CExtGridCellColor", "CExtGridCellVariant",
    "CExtGridCellComboBox", "CExtGridCellDropListComboBox", "CExtGridCellCheckListComboBox",
    "CExtGridCellBool", "CExtGridCellPassword", "CExtGridCellFont",
    "CExtGridCellFolder", "CExtGridCellFile", "CExtGridCellFileImage",
    "CExtGridCellUpDown", "CExtGridCellHyperLink", "CExtGridCellCheckBox",
    "CExtGridCellRadioButton", "CExtGridCellDateTime", "CExtGridCellDuration",
    "CExtGridCellFontFaceName", "CExtGridCellUpDownFontWeight", "CExtGridCellUpDownRectPart",
    "CExtGridCellUpDownColorPart", "CExtGridCellProgress", "CExtGridCellNumberBase",
    "CExtGridCellNumber", "CExtGridCellCurrency", "CExtGridCellPercentage",
    "CExtGridCellFraction", "CExtGridCellScientific", "CExtGridCellSlider",
    "CExtGridCellPictureBase", "CExtGridCellPicture", "CExtGridCellPictureRef",
    "CExtGridCellInplaceSlider", "CExtGridCellHotKey", "CExtGridCellButton",
    "CExtGridCellObjectSize", "CExtGridCellLL", "CExtGridDataSortOrder",
    "CExtFormulaGridCell", "CExtReportGridColumn", "CExtReportGridItem",
    "CExtPropertyGridCellArea", "CExtPropertyGridCellCompound", "CExtPropertyItem",
    "CExtPropertyValue", "CExtPropertyValueSingleCell", "CExtPropertyValueCompound",
    "CExtPropertyCategory", "CExtPropertyStore",
};

// Every string is registered once, before any static object of the program exists.
class CExtStartupMessages
{
public:
    // Needs only the name table, the count and the identifier array. The first two are constants
    // and the third is zeroed storage, so this constructor can run very early without depending on
    // another object's constructor.
    CExtStartupMessages()
    {
        // Windows returns the same identifier whenever the same string is registered, so the
        // position in the table has no effect on the value. A failed registration returns 0, which
        // is stored as it is, and the loop goes on with the next name.
        for (int i = 0; i < kMessageCount; ++i)
            g_arrMessageIds[i] = ::RegisterWindowMessageA(kMessageNames[i]);
    }
};
// This object has no data; it exists for the side effect of its constructor. Removing it would
// leave the whole identifier array at 0, and ExtStartupFindMessage would then return 0 even for
// listed names.
CExtStartupMessages s_startupMessages FW_REGISTRATION_ATTR;

} // namespace

// Writes the identifier straight into the caller's variable while the object is being constructed.
// Declaring a static object of this type therefore sets a static message member during start-up,
// but code that reads the member before that constructor has run does not see the identifier.
CExtRegisteredMessage::CExtRegisteredMessage(UINT& nMember, LPCSTR strName)
{
    // If the string is also in the start-up table, Windows hands back the identifier it already
    // gave, so the member and the table agree whichever of them registers first. On failure the
    // member becomes 0.
    nMember = ::RegisterWindowMessageA(strName);
}

// Valid indexes for ExtStartupMessageName run from 0 to this value minus one.
int ExtStartupMessageCount() { return kMessageCount; }

// Lets a caller walk the table by index. The returned pointer refers to a string literal, so it
// stays valid for the life of the program and must not be freed.
LPCSTR ExtStartupMessageName(int nIndex)
{
    // Both ends are checked before the array is read. Index 0 gives
    // "CExtNcFrameImpl::g_nMsgFindExtNcFrameImpl", while -1 and kMessageCount itself give null.
    return nIndex >= 0 && nIndex < kMessageCount ? kMessageNames[nIndex] : nullptr;
}

// Looks up an identifier that start-up has already stored and never registers anything itself. A
// result of 0 can mean a null name, a name that is not in the table, a failed registration, or a
// call made before the start-up constructor ran.
UINT ExtStartupFindMessage(LPCSTR strName)
{
    // strcmp must not be given a null pointer, so this test has to stay ahead of the loop.
    if (strName == nullptr)
        return 0;
    // A linear search with an exact, case-sensitive comparison. For
    // "CExtNcFrameWatchMDIMF::g_nMsgSurface" the match comes at i = 1, and g_arrMessageIds[1] is
    // returned. Windows itself ignores case in message strings, so a name differing only in case
    // would register to the same message but is not found here.
    for (int i = 0; i < kMessageCount; ++i)
        if (std::strcmp(kMessageNames[i], strName) == 0)
            return g_arrMessageIds[i];
    // 0 cannot be mistaken for a real result, since registered messages have values from 0xC000 to
    // 0xFFFF.
    return 0;
}

// Computed from the array size, so it follows the table when names are added or removed.
int ExtStartupClassCount() { return static_cast<int>(sizeof(kClassNames) / sizeof(kClassNames[0])); }

LPCSTR ExtStartupClassName(int nIndex)
{
    // Same bounds rule as for message names: index 0 gives "CExtResourceManager", and a negative
    // index or one equal to the count gives null, so a caller can also step upwards from 0 until
    // null appears.
    return nIndex >= 0 && nIndex < ExtStartupClassCount() ? kClassNames[nIndex] : nullptr;
}
