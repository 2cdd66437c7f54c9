// Command targets and message maps.
//
// A class with DECLARE_MESSAGE_MAP() gets a static table of entries and a link to its base
// class's table; dispatch searches the most-derived table first and follows the links.
// GetThisMessageMap() returns one class's own table, so a class can search its own entries
// without its bases' (FwFindMessageEntry). Class templates use BEGIN_TEMPLATE_MESSAGE_MAP
// for one type parameter, or BEGIN_TEMPLATE_MESSAGE_MAP_EX for any parameter list:
//
//   BEGIN_TEMPLATE_MESSAGE_MAP_EX((template <class TBase, UINT nTimer>), (CExtWS<TBase, nTimer>), TBase)
//       ON_WM_SIZE()
//   END_MESSAGE_MAP()
//
// Handlers of window messages use the customary signatures; each ON_ macro checks the
// handler's type at compile time. Handlers that the entry names are given as member
// pointers: ON_COMMAND(ID_FILE_OPEN, &CMyApp::OnFileOpen); the ON_WM_xxx entries take the
// customary handler name of the class (OnSize, OnPaint, ...).
#pragma once
#include <framework/fwdefs.h>
#include <framework/object.h>
#include <framework/fwstring.h>

class CCmdTarget;
class CCmdUI;
class CWnd;
class CDC;
class CMenu;
class CScrollBar;
class CListBox;
class CPoint;
class CWinThread;

#ifndef afx_msg
#define afx_msg
#endif

typedef void (CCmdTarget::*AFX_PMSG)();
typedef void (CWnd::*AFX_PMSGW)();
typedef void (CWinThread::*AFX_PMSGT)();

// Signature codes of message-map entries.
enum AfxSig : UINT_PTR {
    AfxSig_end = 0,
    // Commands, notifications, command UI (handlers of any CCmdTarget).
    AfxSigCmd_v,        // void ()
    AfxSigCmd_b,        // BOOL ()            (_REFLECT_EX of control notifications)
    AfxSigCmd_RANGE,    // void (UINT id)
    AfxSigCmd_EX,       // BOOL (UINT id)
    AfxSigCmdUI,        // void (CCmdUI*)
    AfxSigNotify_v,     // void (NMHDR*, LRESULT*)
    AfxSigNotify_b,     // BOOL (NMHDR*, LRESULT*)  (ON_NOTIFY_REFLECT_EX)
    AfxSigNotify_RANGE, // void (UINT id, NMHDR*, LRESULT*)
    AfxSigNotify_EX,    // BOOL (UINT id, NMHDR*, LRESULT*)
    // Window messages (handlers of CWnd classes).
    AfxSig_lwl,         // LRESULT (WPARAM, LPARAM)     ON_MESSAGE, ON_REGISTERED_MESSAGE
    AfxSig_vv,          // void ()
    AfxSig_is,          // int (LPCREATESTRUCT)
    AfxSig_bs,          // BOOL (LPCREATESTRUCT)
    AfxSig_bD,          // BOOL (CDC*)
    AfxSig_vwii,        // void (UINT, int, int)
    AfxSig_vii,         // void (int, int)
    AfxSig_vt,          // void (UINT_PTR)
    AfxSig_vwp,         // void (UINT, CPoint)
    AfxSig_bwsp,        // BOOL (UINT, short, CPoint)
    AfxSig_vwsp,        // void (UINT, short, CPoint)
    AfxSig_vwww,        // void (UINT, UINT, UINT)
    AfxSig_vW,          // void (CWnd*)
    AfxSig_bWww,        // BOOL (CWnd*, UINT, UINT)
    AfxSig_iWww,        // int (CWnd*, UINT, UINT)
    AfxSig_lp,          // LRESULT (CPoint)
    AfxSig_vbNC,        // void (BOOL, NCCALCSIZE_PARAMS*)
    AfxSig_vWp,         // void (CWnd*, CPoint)
    AfxSig_vwwS,        // void (UINT, UINT, CScrollBar*)
    AfxSig_hDWw,        // HBRUSH (CDC*, CWnd*, UINT)
    AfxSig_vOD,         // void (int, LPDRAWITEMSTRUCT)
    AfxSig_vOM,         // void (int, LPMEASUREITEMSTRUCT)
    AfxSig_iOC,         // int (int, LPCOMPAREITEMSTRUCT)
    AfxSig_vODEL,       // void (int, LPDELETEITEMSTRUCT)
    AfxSig_vbw,         // void (BOOL, UINT)
    AfxSig_vPOS,        // void (WINDOWPOS*)
    AfxSig_vMMI,        // void (MINMAXINFO*)
    AfxSig_vwWb,        // void (UINT, CWnd*, BOOL)
    AfxSig_vbh,         // void (BOOL, DWORD)
    AfxSig_bb,          // BOOL (BOOL)
    AfxSig_vws,         // void (UINT, LPCTSTR)
    AfxSig_vwl,         // void (UINT, LPARAM)
    AfxSig_wv,          // UINT ()
    AfxSig_vb,          // void (BOOL)
    AfxSig_vMwb,        // void (CMenu*, UINT, BOOL)
    AfxSig_vM,          // void (CMenu*)
    AfxSig_vwwh,        // void (UINT, UINT, HMENU)
    AfxSig_viSS,        // void (int, LPSTYLESTRUCT)
    AfxSig_vwr,         // void (UINT, LPRECT)
    AfxSig_l,           // LRESULT ()
    AfxSig_bv,          // BOOL ()
    AfxSig_vDROP,       // void (HDROP)
    AfxSig_bHELP,       // BOOL (HELPINFO*)
    AfxSig_bWCDS,       // BOOL (CWnd*, COPYDATASTRUCT*)
    AfxSig_iwLw,        // int (UINT, CListBox*, UINT)
    AfxSig_vbWW,        // void (BOOL, CWnd*, CWnd*)
    AfxSig_lwwM,        // LRESULT (UINT, UINT, CMenu*)
    AfxSig_vMw,         // void (CMenu*, UINT)
    AfxSig_vwW,         // void (UINT, CWnd*)
    AfxSig_hv,          // HCURSOR ()
    AfxSig_lDw,         // LRESULT (CDC*, UINT)
    AfxSig_vwwU,        // void (UINT, UINT) from LOWORD/HIWORD of wParam
    AfxSig_vs,          // void (LPCTSTR)
    AfxSig_vw,          // void (UINT)
    AfxSig_vD,          // void (CDC*)
    // Reflected messages (handled by the child).
    AfxSig_hDw,         // HBRUSH (CDC*, UINT)          =WM_CTLCOLOR_REFLECT
    AfxSig_vDI,         // void (LPDRAWITEMSTRUCT)
    AfxSig_vMI,         // void (LPMEASUREITEMSTRUCT)
    AfxSig_iCI,         // int (LPCOMPAREITEMSTRUCT)
    AfxSig_vDEL,        // void (LPDELETEITEMSTRUCT)
    AfxSig_vww,         // void (UINT, UINT)            =H/VSCROLL_REFLECT
    AfxSig_iww,         // int (UINT, UINT)             =CHARTOITEM/VKEYTOITEM_REFLECT
    // Thread messages (handlers of CWinThread classes).
    AfxSig_vWPLP,       // void (WPARAM, LPARAM)
    AfxSig_max
};

// One entry. nMessage 0xC000 marks a registered message: nSig then holds the address of
// the variable with the message number, and the handler has the AfxSig_lwl signature
// (AfxSig_vWPLP for thread maps).
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;    // control notification code, CN_COMMAND, CN_UPDATE_COMMAND_UI
    UINT nID;      // first control or command id (0 for window messages)
    UINT nLastID;  // last id of a range
    UINT_PTR nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Command codes.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))
#define CN_EVENT ((UINT)(-100))
#define CN_OLECOMMAND ((UINT)(-101))
// Reflected messages are sent to the child as WM_REFLECT_BASE + message.
#define WM_REFLECT_BASE 0xBC00
#define FW_REGISTERED_MESSAGE 0xC000

// The common colour message that stands for all WM_CTLCOLORxxx messages in maps.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif

// Standard command ids.
#ifndef ID_HELP
#define ID_HELP 0xE146
#define ID_CONTEXT_HELP 0xE145
#define ID_DEFAULT_HELP 0xE147
#define ID_HELP_INDEX 0xE142
#define ID_HELP_FINDER 0xE143
#define ID_HELP_USING 0xE144
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_PRINT 0xE107
#define ID_FILE_PRINT_PREVIEW 0xE109
#define ID_EDIT_CLEAR 0xE120
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_SELECT_ALL 0xE12A
#define ID_EDIT_UNDO 0xE12B
#define ID_VIEW_TOOLBAR 0xE800
#define ID_VIEW_STATUS_BAR 0xE801
#define ID_SEPARATOR 0
#endif

// Edit commands beyond the basic set.
#ifndef ID_EDIT_CLEAR_ALL
#define ID_EDIT_CLEAR_ALL 0xE121
#endif
#ifndef ID_EDIT_FIND
#define ID_EDIT_FIND 0xE124
#endif
#ifndef ID_EDIT_PASTE_LINK
#define ID_EDIT_PASTE_LINK 0xE126
#endif
#ifndef ID_EDIT_PASTE_SPECIAL
#define ID_EDIT_PASTE_SPECIAL 0xE127
#endif
#ifndef ID_EDIT_REPEAT
#define ID_EDIT_REPEAT 0xE128
#endif
#ifndef ID_EDIT_REPLACE
#define ID_EDIT_REPLACE 0xE129
#endif
#ifndef ID_EDIT_REDO
#define ID_EDIT_REDO 0xE12C
#endif

// Private framework messages.
#define WM_QUERYAFXWNDPROC 0x0360
#define WM_SIZEPARENT 0x0361
#define WM_SETMESSAGESTRING 0x0362
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_INITIALUPDATE 0x0364
#define WM_COMMANDHELP 0x0365
#define WM_HELPHITTEST 0x0366
#define WM_EXITHELPMODE 0x0367
#define WM_RECALCPARENT 0x0368
#define WM_SIZECHILD 0x0369
#define WM_KICKIDLE 0x036A
#define WM_QUERYCENTERWND 0x036B
#define WM_DISABLEMODAL 0x036C
#define WM_FLOATSTATUS 0x036D
#define WM_ACTIVATETOPLEVEL 0x036E
#define WM_RESERVED_036F 0x036F
#define WM_RESERVED_0370 0x0370
#define WM_RESERVED_0371 0x0371
#define WM_RESERVED_0372 0x0372
#define WM_SOCKET_NOTIFY 0x0373
#define WM_SOCKET_DEAD 0x0374
#define WM_POPMESSAGESTRING 0x0375
#define WM_HELPPROMPTADDR 0x0376
#define WM_OCC_LOADFROMSTREAM 0x0376
#define WM_QUEUE_SENTINEL 0x0379
#define WM_FORWARDMSG 0x037F

// Extra data of a routed WM_NOTIFY.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Filled by OnCmdMsg instead of calling when the caller only asks who would handle.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

// Extra data of a reflected colour message.
struct AFX_CTLCOLOR {
    HWND hWnd;
    HDC hDC;
    UINT nCtlType;
};

// Searches one table (not its bases) for an entry; null when there is none.
const AFX_MSGMAP_ENTRY* AFXAPI FwFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg,
                                                  UINT nCode, UINT nID);
#define AfxFindMessageEntry FwFindMessageEntry

// ---------------------------------------------------------------------------------------
// Message map declaration and definition
#define DECLARE_MESSAGE_MAP() \
public: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override; \
protected:

#define FW_UNPAREN(...) __VA_ARGS__

#define BEGIN_MESSAGE_MAP(theClass, ...) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() \
    { \
        typedef theClass ThisClass; \
        typedef __VA_ARGS__ TheBaseClass; \
        (void)sizeof(ThisClass*); \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define BEGIN_TEMPLATE_MESSAGE_MAP(theClass, type_name, ...) \
    template <typename type_name> \
    const AFX_MSGMAP* theClass<type_name>::GetMessageMap() const { return GetThisMessageMap(); } \
    template <typename type_name> \
    const AFX_MSGMAP* theClass<type_name>::GetThisMessageMap() \
    { \
        typedef theClass<type_name> ThisClass; \
        typedef __VA_ARGS__ TheBaseClass; \
        (void)sizeof(ThisClass*); \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// templateHead and theClass in parentheses, e.g. (template <class T, UINT n>), (CX<T, n>).
#define BEGIN_TEMPLATE_MESSAGE_MAP_EX(templateHead, theClass, ...) \
    FW_UNPAREN templateHead \
    const AFX_MSGMAP* FW_UNPAREN theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    FW_UNPAREN templateHead \
    const AFX_MSGMAP* FW_UNPAREN theClass::GetThisMessageMap() \
    { \
        typedef FW_UNPAREN theClass ThisClass; \
        typedef __VA_ARGS__ TheBaseClass; \
        (void)sizeof(ThisClass*); \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP() \
            { 0, 0, 0, 0, AfxSig_end, (AFX_PMSG)nullptr } \
        }; \
        static const AFX_MSGMAP messageMap = { &TheBaseClass::GetThisMessageMap, &_messageEntries[0] }; \
        return &messageMap; \
    }

// Handler pointer conversions with a compile-time check of the handler's type.
#define FW_CMD(type, fn) (reinterpret_cast<AFX_PMSG>(static_cast<type>(fn)))
#define FW_WND(type, fn) (static_cast<AFX_PMSG>(reinterpret_cast<AFX_PMSGW>(static_cast<type>(fn))))
#define FW_THR(type, fn) (static_cast<AFX_PMSG>(reinterpret_cast<AFX_PMSGT>(static_cast<type>(fn))))

// ---------------------------------------------------------------------------------------
// Commands and command UI
#define ON_COMMAND(id, fn) \
    { WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AfxSigCmd_v, FW_CMD(void (CCmdTarget::*)(), fn) },
#define ON_COMMAND_EX(id, fn) \
    { WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AfxSigCmd_EX, FW_CMD(BOOL (CCmdTarget::*)(UINT), fn) },
#define ON_COMMAND_RANGE(id, idLast, fn) \
    { WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), AfxSigCmd_RANGE, FW_CMD(void (CCmdTarget::*)(UINT), fn) },
#define ON_COMMAND_EX_RANGE(id, idLast, fn) \
    { WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), AfxSigCmd_EX, FW_CMD(BOOL (CCmdTarget::*)(UINT), fn) },
#define ON_UPDATE_COMMAND_UI(id, fn) \
    { WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id), AfxSigCmdUI, FW_CMD(void (CCmdTarget::*)(CCmdUI*), fn) },
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, fn) \
    { WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(idLast), AfxSigCmdUI, FW_CMD(void (CCmdTarget::*)(CCmdUI*), fn) },
#define ON_CONTROL(code, id, fn) \
    { WM_COMMAND, (UINT)(WORD)(code), (UINT)(id), (UINT)(id), AfxSigCmd_v, FW_CMD(void (CCmdTarget::*)(), fn) },
#define ON_CONTROL_RANGE(code, id, idLast, fn) \
    { WM_COMMAND, (UINT)(WORD)(code), (UINT)(id), (UINT)(idLast), AfxSigCmd_RANGE, FW_CMD(void (CCmdTarget::*)(UINT), fn) },
#define ON_NOTIFY(code, id, fn) \
    { WM_NOTIFY, (UINT)(WORD)(code), (UINT)(id), (UINT)(id), AfxSigNotify_v, FW_CMD(void (CCmdTarget::*)(NMHDR*, LRESULT*), fn) },
#define ON_NOTIFY_RANGE(code, id, idLast, fn) \
    { WM_NOTIFY, (UINT)(WORD)(code), (UINT)(id), (UINT)(idLast), AfxSigNotify_RANGE, FW_CMD(void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), fn) },
#define ON_NOTIFY_EX(code, id, fn) \
    { WM_NOTIFY, (UINT)(WORD)(code), (UINT)(id), (UINT)(id), AfxSigNotify_EX, FW_CMD(BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), fn) },
#define ON_NOTIFY_EX_RANGE(code, id, idLast, fn) \
    { WM_NOTIFY, (UINT)(WORD)(code), (UINT)(id), (UINT)(idLast), AfxSigNotify_EX, FW_CMD(BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*), fn) },

// Reflected notifications, handled by the control itself. The plain forms consume the
// notification; the _EX forms return FALSE to let the parent handle it as well.
#define ON_CONTROL_REFLECT(code, fn) \
    { WM_REFLECT_BASE + WM_COMMAND, (UINT)(WORD)(code), 0, 0, AfxSigCmd_v, FW_CMD(void (CCmdTarget::*)(), fn) },
#define ON_CONTROL_REFLECT_EX(code, fn) \
    { WM_REFLECT_BASE + WM_COMMAND, (UINT)(WORD)(code), 0, 0, AfxSigCmd_b, FW_CMD(BOOL (CCmdTarget::*)(), fn) },
#define ON_NOTIFY_REFLECT(code, fn) \
    { WM_REFLECT_BASE + WM_NOTIFY, (UINT)(WORD)(code), 0, 0, AfxSigNotify_v, FW_CMD(void (CCmdTarget::*)(NMHDR*, LRESULT*), fn) },
#define ON_NOTIFY_REFLECT_EX(code, fn) \
    { WM_REFLECT_BASE + WM_NOTIFY, (UINT)(WORD)(code), 0, 0, AfxSigNotify_b, FW_CMD(BOOL (CCmdTarget::*)(NMHDR*, LRESULT*), fn) },
#define ON_WM_CTLCOLOR_REFLECT() \
    { WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0, 0, AfxSig_hDw, FW_WND(HBRUSH (CWnd::*)(CDC*, UINT), &ThisClass::CtlColor) },
#define ON_WM_DRAWITEM_REFLECT() \
    { WM_REFLECT_BASE + WM_DRAWITEM, 0, 0, 0, AfxSig_vDI, FW_WND(void (CWnd::*)(LPDRAWITEMSTRUCT), &ThisClass::DrawItem) },
#define ON_WM_MEASUREITEM_REFLECT() \
    { WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0, 0, AfxSig_vMI, FW_WND(void (CWnd::*)(LPMEASUREITEMSTRUCT), &ThisClass::MeasureItem) },
#define ON_WM_COMPAREITEM_REFLECT() \
    { WM_REFLECT_BASE + WM_COMPAREITEM, 0, 0, 0, AfxSig_iCI, FW_WND(int (CWnd::*)(LPCOMPAREITEMSTRUCT), &ThisClass::CompareItem) },
#define ON_WM_DELETEITEM_REFLECT() \
    { WM_REFLECT_BASE + WM_DELETEITEM, 0, 0, 0, AfxSig_vDEL, FW_WND(void (CWnd::*)(LPDELETEITEMSTRUCT), &ThisClass::DeleteItem) },
#define ON_WM_HSCROLL_REFLECT() \
    { WM_REFLECT_BASE + WM_HSCROLL, 0, 0, 0, AfxSig_vww, FW_WND(void (CWnd::*)(UINT, UINT), &ThisClass::HScroll) },
#define ON_WM_VSCROLL_REFLECT() \
    { WM_REFLECT_BASE + WM_VSCROLL, 0, 0, 0, AfxSig_vww, FW_WND(void (CWnd::*)(UINT, UINT), &ThisClass::VScroll) },
#define ON_WM_PARENTNOTIFY_REFLECT() \
    { WM_REFLECT_BASE + WM_PARENTNOTIFY, 0, 0, 0, AfxSig_vwl, FW_WND(void (CWnd::*)(UINT, LPARAM), &ThisClass::ParentNotify) },
#define ON_WM_CHARTOITEM_REFLECT() \
    { WM_REFLECT_BASE + WM_CHARTOITEM, 0, 0, 0, AfxSig_iww, FW_WND(int (CWnd::*)(UINT, UINT), &ThisClass::CharToItem) },
#define ON_WM_VKEYTOITEM_REFLECT() \
    { WM_REFLECT_BASE + WM_VKEYTOITEM, 0, 0, 0, AfxSig_iww, FW_WND(int (CWnd::*)(UINT, UINT), &ThisClass::VKeyToItem) },

// User-defined, registered and thread messages.
#define ON_MESSAGE(message, fn) \
    { (UINT)(message), 0, 0, 0, AfxSig_lwl, FW_WND(LRESULT (CWnd::*)(WPARAM, LPARAM), fn) },
#define ON_REGISTERED_MESSAGE(nMessageVariable, fn) \
    { FW_REGISTERED_MESSAGE, 0, 0, 0, (UINT_PTR)(UINT*)(&nMessageVariable), FW_WND(LRESULT (CWnd::*)(WPARAM, LPARAM), fn) },
#define ON_THREAD_MESSAGE(message, fn) \
    { (UINT)(message), 0, 0, 0, AfxSig_vWPLP, FW_THR(void (CWinThread::*)(WPARAM, LPARAM), fn) },
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, fn) \
    { FW_REGISTERED_MESSAGE, 0, 0, 0, (UINT_PTR)(UINT*)(&nMessageVariable), FW_THR(void (CWinThread::*)(WPARAM, LPARAM), fn) },

// Control notifications.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_MAXTEXT(id, fn) ON_CONTROL(EN_MAXTEXT, id, fn)
#define ON_EN_HSCROLL(id, fn) ON_CONTROL(EN_HSCROLL, id, fn)
#define ON_EN_VSCROLL(id, fn) ON_CONTROL(EN_VSCROLL, id, fn)
#define ON_EN_ERRSPACE(id, fn) ON_CONTROL(EN_ERRSPACE, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_DBLCLK(id, fn) ON_CONTROL(CBN_DBLCLK, id, fn)
#define ON_CBN_SETFOCUS(id, fn) ON_CONTROL(CBN_SETFOCUS, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_EDITUPDATE(id, fn) ON_CONTROL(CBN_EDITUPDATE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_SELENDCANCEL(id, fn) ON_CONTROL(CBN_SELENDCANCEL, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_LBN_SETFOCUS(id, fn) ON_CONTROL(LBN_SETFOCUS, id, fn)
#define ON_LBN_KILLFOCUS(id, fn) ON_CONTROL(LBN_KILLFOCUS, id, fn)
#define ON_LBN_SELCANCEL(id, fn) ON_CONTROL(LBN_SELCANCEL, id, fn)
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_STN_DBLCLK(id, fn) ON_CONTROL(STN_DBLCLK, id, fn)

// Window messages with their customary handlers.
#define FW_ON_WM(msg, sig, type, fn) { (UINT)(msg), 0, 0, 0, sig, FW_WND(type, &ThisClass::fn) },
#define ON_WM_CREATE() FW_ON_WM(WM_CREATE, AfxSig_is, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_NCCREATE() FW_ON_WM(WM_NCCREATE, AfxSig_bs, BOOL (CWnd::*)(LPCREATESTRUCT), OnNcCreate)
#define ON_WM_DESTROY() FW_ON_WM(WM_DESTROY, AfxSig_vv, void (CWnd::*)(), OnDestroy)
#define ON_WM_NCDESTROY() FW_ON_WM(WM_NCDESTROY, AfxSig_vv, void (CWnd::*)(), OnNcDestroy)
#define ON_WM_PAINT() FW_ON_WM(WM_PAINT, AfxSig_vv, void (CWnd::*)(), OnPaint)
#define ON_WM_NCPAINT() FW_ON_WM(WM_NCPAINT, AfxSig_vv, void (CWnd::*)(), OnNcPaint)
#define ON_WM_ERASEBKGND() FW_ON_WM(WM_ERASEBKGND, AfxSig_bD, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_SIZE() FW_ON_WM(WM_SIZE, AfxSig_vwii, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() FW_ON_WM(WM_MOVE, AfxSig_vii, void (CWnd::*)(int, int), OnMove)
#define ON_WM_TIMER() FW_ON_WM(WM_TIMER, AfxSig_vt, void (CWnd::*)(UINT_PTR), OnTimer)
#define ON_WM_LBUTTONDOWN() FW_ON_WM(WM_LBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() FW_ON_WM(WM_LBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() FW_ON_WM(WM_LBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() FW_ON_WM(WM_RBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() FW_ON_WM(WM_RBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() FW_ON_WM(WM_RBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() FW_ON_WM(WM_MBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnMButtonDown)
#define ON_WM_MBUTTONUP() FW_ON_WM(WM_MBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() FW_ON_WM(WM_MBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnMButtonDblClk)
#define ON_WM_MOUSEMOVE() FW_ON_WM(WM_MOUSEMOVE, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnMouseMove)
#define ON_WM_MOUSEHOVER() FW_ON_WM(WM_MOUSEHOVER, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnMouseHover)
#define ON_WM_MOUSELEAVE() FW_ON_WM(WM_MOUSELEAVE, AfxSig_vv, void (CWnd::*)(), OnMouseLeave)
#define ON_WM_NCMOUSELEAVE() FW_ON_WM(WM_NCMOUSELEAVE, AfxSig_vv, void (CWnd::*)(), OnNcMouseLeave)
#define ON_WM_MOUSEWHEEL() FW_ON_WM(WM_MOUSEWHEEL, AfxSig_bwsp, BOOL (CWnd::*)(UINT, short, CPoint), OnMouseWheel)
#define ON_WM_MOUSEHWHEEL() FW_ON_WM(WM_MOUSEHWHEEL, AfxSig_vwsp, void (CWnd::*)(UINT, short, CPoint), OnMouseHWheel)
#define ON_WM_NCLBUTTONDOWN() FW_ON_WM(WM_NCLBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() FW_ON_WM(WM_NCLBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() FW_ON_WM(WM_NCLBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() FW_ON_WM(WM_NCRBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() FW_ON_WM(WM_NCRBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcRButtonUp)
#define ON_WM_NCRBUTTONDBLCLK() FW_ON_WM(WM_NCRBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcRButtonDblClk)
#define ON_WM_NCMBUTTONDOWN() FW_ON_WM(WM_NCMBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcMButtonDown)
#define ON_WM_NCMBUTTONUP() FW_ON_WM(WM_NCMBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcMButtonUp)
#define ON_WM_NCMBUTTONDBLCLK() FW_ON_WM(WM_NCMBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcMButtonDblClk)
#define ON_WM_NCMOUSEMOVE() FW_ON_WM(WM_NCMOUSEMOVE, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcMouseMove)
#define ON_WM_KEYDOWN() FW_ON_WM(WM_KEYDOWN, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() FW_ON_WM(WM_KEYUP, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_SYSKEYDOWN() FW_ON_WM(WM_SYSKEYDOWN, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyDown)
#define ON_WM_SYSKEYUP() FW_ON_WM(WM_SYSKEYUP, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyUp)
#define ON_WM_CHAR() FW_ON_WM(WM_CHAR, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_SYSCHAR() FW_ON_WM(WM_SYSCHAR, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysChar)
#define ON_WM_DEADCHAR() FW_ON_WM(WM_DEADCHAR, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnDeadChar)
#define ON_WM_SYSDEADCHAR() FW_ON_WM(WM_SYSDEADCHAR, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysDeadChar)
#define ON_WM_SETFOCUS() FW_ON_WM(WM_SETFOCUS, AfxSig_vW, void (CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() FW_ON_WM(WM_KILLFOCUS, AfxSig_vW, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_CAPTURECHANGED() FW_ON_WM(WM_CAPTURECHANGED, AfxSig_vW, void (CWnd::*)(CWnd*), OnCaptureChanged)
#define ON_WM_PALETTECHANGED() FW_ON_WM(WM_PALETTECHANGED, AfxSig_vW, void (CWnd::*)(CWnd*), OnPaletteChanged)
#define ON_WM_SETCURSOR() FW_ON_WM(WM_SETCURSOR, AfxSig_bWww, BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_MOUSEACTIVATE() FW_ON_WM(WM_MOUSEACTIVATE, AfxSig_iWww, int (CWnd::*)(CWnd*, UINT, UINT), OnMouseActivate)
#define ON_WM_NCHITTEST() FW_ON_WM(WM_NCHITTEST, AfxSig_lp, LRESULT (CWnd::*)(CPoint), OnNcHitTest)
#define ON_WM_NCCALCSIZE() FW_ON_WM(WM_NCCALCSIZE, AfxSig_vbNC, void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*), OnNcCalcSize)
#define ON_WM_CONTEXTMENU() FW_ON_WM(WM_CONTEXTMENU, AfxSig_vWp, void (CWnd::*)(CWnd*, CPoint), OnContextMenu)
#define ON_WM_HSCROLL() FW_ON_WM(WM_HSCROLL, AfxSig_vwwS, void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() FW_ON_WM(WM_VSCROLL, AfxSig_vwwS, void (CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_CTLCOLOR() FW_ON_WM(WM_CTLCOLOR, AfxSig_hDWw, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_DRAWITEM() FW_ON_WM(WM_DRAWITEM, AfxSig_vOD, void (CWnd::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_MEASUREITEM() FW_ON_WM(WM_MEASUREITEM, AfxSig_vOM, void (CWnd::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem)
#define ON_WM_COMPAREITEM() FW_ON_WM(WM_COMPAREITEM, AfxSig_iOC, int (CWnd::*)(int, LPCOMPAREITEMSTRUCT), OnCompareItem)
#define ON_WM_DELETEITEM() FW_ON_WM(WM_DELETEITEM, AfxSig_vODEL, void (CWnd::*)(int, LPDELETEITEMSTRUCT), OnDeleteItem)
#define ON_WM_CHARTOITEM() FW_ON_WM(WM_CHARTOITEM, AfxSig_iwLw, int (CWnd::*)(UINT, CListBox*, UINT), OnCharToItem)
#define ON_WM_VKEYTOITEM() FW_ON_WM(WM_VKEYTOITEM, AfxSig_iwLw, int (CWnd::*)(UINT, CListBox*, UINT), OnVKeyToItem)
#define ON_WM_SHOWWINDOW() FW_ON_WM(WM_SHOWWINDOW, AfxSig_vbw, void (CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_WINDOWPOSCHANGING() FW_ON_WM(WM_WINDOWPOSCHANGING, AfxSig_vPOS, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() FW_ON_WM(WM_WINDOWPOSCHANGED, AfxSig_vPOS, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanged)
#define ON_WM_GETMINMAXINFO() FW_ON_WM(WM_GETMINMAXINFO, AfxSig_vMMI, void (CWnd::*)(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_ACTIVATE() FW_ON_WM(WM_ACTIVATE, AfxSig_vwWb, void (CWnd::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_ACTIVATEAPP() FW_ON_WM(WM_ACTIVATEAPP, AfxSig_vbh, void (CWnd::*)(BOOL, DWORD), OnActivateApp)
#define ON_WM_NCACTIVATE() FW_ON_WM(WM_NCACTIVATE, AfxSig_bb, BOOL (CWnd::*)(BOOL), OnNcActivate)
#define ON_WM_CLOSE() FW_ON_WM(WM_CLOSE, AfxSig_vv, void (CWnd::*)(), OnClose)
#define ON_WM_CANCELMODE() FW_ON_WM(WM_CANCELMODE, AfxSig_vv, void (CWnd::*)(), OnCancelMode)
#define ON_WM_SETTINGCHANGE() FW_ON_WM(WM_SETTINGCHANGE, AfxSig_vws, void (CWnd::*)(UINT, LPCTSTR), OnSettingChange)
#define ON_WM_SYSCOLORCHANGE() FW_ON_WM(WM_SYSCOLORCHANGE, AfxSig_vv, void (CWnd::*)(), OnSysColorChange)
#define ON_WM_SYSCOMMAND() FW_ON_WM(WM_SYSCOMMAND, AfxSig_vwl, void (CWnd::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_PARENTNOTIFY() FW_ON_WM(WM_PARENTNOTIFY, AfxSig_vwl, void (CWnd::*)(UINT, LPARAM), OnParentNotify)
#define ON_WM_GETDLGCODE() FW_ON_WM(WM_GETDLGCODE, AfxSig_wv, UINT (CWnd::*)(), OnGetDlgCode)
#define ON_WM_ENABLE() FW_ON_WM(WM_ENABLE, AfxSig_vb, void (CWnd::*)(BOOL), OnEnable)
#define ON_WM_ENDSESSION() FW_ON_WM(WM_ENDSESSION, AfxSig_vb, void (CWnd::*)(BOOL), OnEndSession)
#define ON_WM_QUERYENDSESSION() FW_ON_WM(WM_QUERYENDSESSION, AfxSig_bv, BOOL (CWnd::*)(), OnQueryEndSession)
#define ON_WM_QUERYNEWPALETTE() FW_ON_WM(WM_QUERYNEWPALETTE, AfxSig_bv, BOOL (CWnd::*)(), OnQueryNewPalette)
#define ON_WM_INITMENUPOPUP() FW_ON_WM(WM_INITMENUPOPUP, AfxSig_vMwb, void (CWnd::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)
#define ON_WM_INITMENU() FW_ON_WM(WM_INITMENU, AfxSig_vM, void (CWnd::*)(CMenu*), OnInitMenu)
#define ON_WM_MENUSELECT() FW_ON_WM(WM_MENUSELECT, AfxSig_vwwh, void (CWnd::*)(UINT, UINT, HMENU), OnMenuSelect)
#define ON_WM_STYLECHANGED() FW_ON_WM(WM_STYLECHANGED, AfxSig_viSS, void (CWnd::*)(int, LPSTYLESTRUCT), OnStyleChanged)
#define ON_WM_STYLECHANGING() FW_ON_WM(WM_STYLECHANGING, AfxSig_viSS, void (CWnd::*)(int, LPSTYLESTRUCT), OnStyleChanging)
#define ON_WM_SIZING() FW_ON_WM(WM_SIZING, AfxSig_vwr, void (CWnd::*)(UINT, LPRECT), OnSizing)
#define ON_WM_MOVING() FW_ON_WM(WM_MOVING, AfxSig_vwr, void (CWnd::*)(UINT, LPRECT), OnMoving)
#define ON_WM_ENTERSIZEMOVE() FW_ON_WM(WM_ENTERSIZEMOVE, AfxSig_vv, void (CWnd::*)(), OnEnterSizeMove)
#define ON_WM_EXITSIZEMOVE() FW_ON_WM(WM_EXITSIZEMOVE, AfxSig_vv, void (CWnd::*)(), OnExitSizeMove)
#define ON_WM_CHILDACTIVATE() FW_ON_WM(WM_CHILDACTIVATE, AfxSig_vv, void (CWnd::*)(), OnChildActivate)
#define ON_WM_TIMECHANGE() FW_ON_WM(WM_TIMECHANGE, AfxSig_vv, void (CWnd::*)(), OnTimeChange)
#define ON_WM_THEMECHANGED() FW_ON_WM(WM_THEMECHANGED, AfxSig_l, LRESULT (CWnd::*)(), OnThemeChanged)
#define ON_WM_DROPFILES() FW_ON_WM(WM_DROPFILES, AfxSig_vDROP, void (CWnd::*)(HDROP), OnDropFiles)
#define ON_WM_HELPINFO() FW_ON_WM(WM_HELP, AfxSig_bHELP, BOOL (CWnd::*)(HELPINFO*), OnHelpInfo)
#define ON_WM_COPYDATA() FW_ON_WM(WM_COPYDATA, AfxSig_bWCDS, BOOL (CWnd::*)(CWnd*, COPYDATASTRUCT*), OnCopyData)
#define ON_WM_MENUCHAR() FW_ON_WM(WM_MENUCHAR, AfxSig_lwwM, LRESULT (CWnd::*)(UINT, UINT, CMenu*), OnMenuChar)
#define ON_WM_ENTERMENULOOP() FW_ON_WM(WM_ENTERMENULOOP, AfxSig_vb, void (CWnd::*)(BOOL), OnEnterMenuLoop)
#define ON_WM_EXITMENULOOP() FW_ON_WM(WM_EXITMENULOOP, AfxSig_vb, void (CWnd::*)(BOOL), OnExitMenuLoop)
#define ON_WM_UNINITMENUPOPUP() FW_ON_WM(WM_UNINITMENUPOPUP, AfxSig_vMw, void (CWnd::*)(CMenu*, UINT), OnUnInitMenuPopup)
#define ON_WM_ENTERIDLE() FW_ON_WM(WM_ENTERIDLE, AfxSig_vwW, void (CWnd::*)(UINT, CWnd*), OnEnterIdle)
#define ON_WM_QUERYDRAGICON() FW_ON_WM(WM_QUERYDRAGICON, AfxSig_hv, HCURSOR (CWnd::*)(), OnQueryDragIcon)
#define ON_WM_PRINTCLIENT() FW_ON_WM(WM_PRINTCLIENT, AfxSig_lDw, LRESULT (CWnd::*)(CDC*, UINT), OnPrintClient)
#define ON_WM_PRINT() FW_ON_WM(WM_PRINT, AfxSig_lDw, LRESULT (CWnd::*)(CDC*, UINT), OnPrint)
// WM_DISPLAYCHANGE: bits per pixel, new screen width and height.
#define ON_WM_DISPLAYCHANGE() FW_ON_WM(WM_DISPLAYCHANGE, AfxSig_vwii, void (CWnd::*)(UINT, int, int), OnDisplayChange)
#define ON_WM_UPDATEUISTATE() FW_ON_WM(WM_UPDATEUISTATE, AfxSig_vwwU, void (CWnd::*)(UINT, UINT), OnUpdateUIState)
#define ON_WM_NCMOUSEHOVER() FW_ON_WM(WM_NCMOUSEHOVER, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcMouseHover)
#define ON_WM_FONTCHANGE() FW_ON_WM(WM_FONTCHANGE, AfxSig_vv, void (CWnd::*)(), OnFontChange)
#define ON_WM_WININICHANGE() FW_ON_WM(WM_WININICHANGE, AfxSig_vs, void (CWnd::*)(LPCTSTR), OnWinIniChange)
#define ON_WM_RENDERFORMAT() FW_ON_WM(WM_RENDERFORMAT, AfxSig_vw, void (CWnd::*)(UINT), OnRenderFormat)
#define ON_WM_RENDERALLFORMATS() FW_ON_WM(WM_RENDERALLFORMATS, AfxSig_vv, void (CWnd::*)(), OnRenderAllFormats)
#define ON_WM_DESTROYCLIPBOARD() FW_ON_WM(WM_DESTROYCLIPBOARD, AfxSig_vv, void (CWnd::*)(), OnDestroyClipboard)
#define ON_WM_CLIPBOARDUPDATE() FW_ON_WM(WM_CLIPBOARDUPDATE, AfxSig_vv, void (CWnd::*)(), OnClipboardUpdate)
#define ON_WM_DWMCOMPOSITIONCHANGED() FW_ON_WM(0x031E, AfxSig_vv, void (CWnd::*)(), OnCompositionChanged)
#define ON_WM_ICONERASEBKGND() FW_ON_WM(WM_ICONERASEBKGND, AfxSig_vD, void (CWnd::*)(CDC*), OnIconEraseBkgnd)
#define ON_WM_MDIACTIVATE() FW_ON_WM(WM_MDIACTIVATE, AfxSig_vbWW, void (CWnd::*)(BOOL, CWnd*, CWnd*), OnMDIActivate)

// ---------------------------------------------------------------------------------------
// CCmdTarget: the root of everything that receives commands.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;

    // Routes a command, a command-UI update (pExtra is the CCmdUI) or a notification
    // (nCode = MAKELONG(code, WM_NOTIFY), pExtra is an AFX_NOTIFY) to this object's handlers.
    // With pHandlerInfo only the handler is looked up and reported, nothing is called.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // Calls one command-map entry's handler.
    static BOOL AFXAPI DispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, AFX_PMSG pfn,
                                      void* pExtra, UINT_PTR nSig, AFX_CMDHANDLERINFO* pHandlerInfo);
};

// ---------------------------------------------------------------------------------------
// CCmdUI: the state of one user-interface item (menu item, control, bar button) that a
// command-UI handler sets.
class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;       // when the item is in a menu
    CMenu* m_pSubMenu = nullptr;    // when the item opens a popup
    CMenu* m_pParentMenu = nullptr;
    CWnd* m_pOther = nullptr;       // when the item is a window (control or bar)
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
    UINT m_nIndexMax = 0;

    CCmdUI() {}
    virtual ~CCmdUI() {}
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);  // 0 off, 1 on, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks the target to update this item; with bDisableIfNoHndler an item whose command
    // has no handler and whose update handler did not decide is disabled.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// Updates the items of a popup menu through the target's command-UI handlers.
void AFXAPI AfxUpdateMenuCmdUI(CMenu* pPopup, CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
