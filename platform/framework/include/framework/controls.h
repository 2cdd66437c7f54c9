// Wrappers of the standard and common controls. Owner-drawn controls override DrawItem,
// MeasureItem, CompareItem or DeleteItem; the parent's WM_DRAWITEM (and the others) reach
// them through reflection (OnChildNotify).
#pragma once
#include <framework/wnd.h>
#include <richedit.h>

// Turns method calls into the window messages of the standard and common Windows controls and
// casts the results back to useful types. The state lives in the native window, so a wrapper needs
// one from Create or an attachment before its calls have an effect. CImageList is the exception:
// it is no window and holds an image list handle of its own, which the header, list, tree and tab
// wrappers pass in through GetSafeHandle and get back through FromHandle. Messages, structures and
// class names are the ANSI variants, so text is made of single-byte characters. The empty virtual
// methods are hooks that OnChildNotify overrides serve when the parent reflects a notification.
class CImageList;

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    // The default id 0xFFFF is the customary value for labels that no code looks up. Pass a real
    // id when the parent has to find the control again.
    BOOL Create(LPCTSTR text, DWORD style, const RECT& r, CWnd* parent, UINT id = 0xFFFF)
    { return CWnd::Create("STATIC", text, style, r, parent, id); }
    // Returns the icon shown before, or null. Replacing an icon does not destroy the old one, so
    // whoever created it still has to.
    HICON SetIcon(HICON h) { return (HICON)SendMessage(STM_SETICON, (WPARAM)h); }
    HICON GetIcon() const { return (HICON)SendMessage(STM_GETICON); }
    // STM_SETIMAGE takes the image kind in wParam and the handle in lParam. The kind must agree
    // with the control's style (SS_BITMAP here), and the returned previous bitmap is left for the
    // caller to delete.
    HBITMAP SetBitmap(HBITMAP h) { return (HBITMAP)SendMessage(STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)h); }
    HBITMAP GetBitmap() const { return (HBITMAP)SendMessage(STM_GETIMAGE, IMAGE_BITMAP); }
    HCURSOR SetCursor(HCURSOR h) { return (HCURSOR)SendMessage(STM_SETIMAGE, IMAGE_CURSOR, (LPARAM)h); }
    HENHMETAFILE SetEnhMetaFile(HENHMETAFILE h) { return (HENHMETAFILE)SendMessage(STM_SETIMAGE, IMAGE_ENHMETAFILE, (LPARAM)h); }
    // Does nothing by default, so a control with the SS_OWNERDRAW style stays unpainted until a
    // derived class overrides this.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    BOOL OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) override;
};

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCTSTR text, DWORD style, const RECT& r, CWnd* parent, UINT id)
    { return CWnd::Create("BUTTON", text, style, r, parent, id); }
    // The result is a set of bits that mixes the check state with pushed and focus flags. Mask it
    // before comparing, or use GetCheck for the check state alone.
    UINT GetState() const { return (UINT)SendMessage(BM_GETSTATE); }
    // Changes the pressed look and leaves the check mark alone. SetCheck is the call for check
    // boxes and radio buttons.
    void SetState(BOOL b) { SendMessage(BM_SETSTATE, b); }
    int GetCheck() const { return (int)SendMessage(BM_GETCHECK); }
    // Takes 0 for unchecked, 1 for checked and 2 for indeterminate, the last for three-state
    // buttons. Setting one radio button this way does not clear the others of its group.
    void SetCheck(int n) { SendMessage(BM_SETCHECK, (WPARAM)n); }
    // The low 16 bits of a window style belong to the control class and the high 16 bits to
    // general WS_ flags. The mask drops the latter, so 0x50010003 gives 0x0003.
    UINT GetButtonStyle() const { return (UINT)GetStyle() & 0xFFFF; }
    // The new style goes in wParam and replaces the button's BS_ bits, so include the ones that
    // should survive, for example by starting from GetButtonStyle.
    void SetButtonStyle(UINT s, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, s, redraw); }
    // As with static controls, the previous image is returned and remains the caller's to destroy.
    HICON SetIcon(HICON h) { return (HICON)SendMessage(BM_SETIMAGE, IMAGE_ICON, (LPARAM)h); }
    HICON GetIcon() const { return (HICON)SendMessage(BM_GETIMAGE, IMAGE_ICON); }
    HBITMAP SetBitmap(HBITMAP h) { return (HBITMAP)SendMessage(BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)h); }
    HBITMAP GetBitmap() const { return (HBITMAP)SendMessage(BM_GETIMAGE, IMAGE_BITMAP); }
    HCURSOR SetCursor(HCURSOR h) { return (HCURSOR)SendMessage(BM_SETIMAGE, IMAGE_CURSOR, (LPARAM)h); }
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    BOOL OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) override;
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
    { return CWnd::Create("EDIT", nullptr, style, r, parent, id); }
    BOOL CanUndo() const { return (BOOL)SendMessage(EM_CANUNDO); }
    int GetLineCount() const { return (int)SendMessage(EM_GETLINECOUNT); }
    BOOL GetModify() const { return (BOOL)SendMessage(EM_GETMODIFY); }
    void SetModify(BOOL b = TRUE) { SendMessage(EM_SETMODIFY, b); }
    // Yields the formatting rectangle, the area in which text is laid out, which can be smaller
    // than the client area.
    void GetRect(LPRECT r) const { SendMessage(EM_GETRECT, 0, (LPARAM)r); }
    // Packs the start in the low word and the end in the high word, so it cannot express positions
    // above 65535. The overload with two int references has no such limit.
    DWORD GetSel() const { return (DWORD)SendMessage(EM_GETSEL); }
    void GetSel(int& start, int& end) const { SendMessage(EM_GETSEL, (WPARAM)&start, (LPARAM)&end); }
    // Meant for multiline controls. The handle still belongs to the control, so it must not be
    // freed while the control uses it.
    HLOCAL GetHandle() const { return (HLOCAL)SendMessage(EM_GETHANDLE); }
    // The block must come from LocalAlloc. The control does not free its former buffer, so fetch
    // that with GetHandle first and release it. The swap also clears the undo buffer and the
    // modified flag.
    void SetHandle(HLOCAL h) { SendMessage(EM_SETHANDLE, (WPARAM)h); }
    // EM_GETLINE reads the buffer's size from its first WORD, so with this overload the caller
    // must store it there beforehand. The copied text gets no terminating null; use the returned
    // count.
    int GetLine(int n, LPTSTR buf) const { return (int)SendMessage(EM_GETLINE, (WPARAM)n, (LPARAM)buf); }
    // Writes max into the first WORD of buf, which is how EM_GETLINE learns the capacity. The
    // buffer must therefore hold at least two bytes. The line is copied without a terminating
    // null, so end it yourself at the returned count and leave room for that.
    int GetLine(int n, LPTSTR buf, int max) const { *(WORD*)buf = (WORD)max; return (int)SendMessage(EM_GETLINE, (WPARAM)n, (LPARAM)buf); }
    void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
    // Switches whether text read back contains soft line breaks (CR CR LF) where the control
    // wrapped a line. The display does not change.
    BOOL FmtLines(BOOL b) { return (BOOL)SendMessage(EM_FMTLINES, b); }
    // Zero does not forbid input: it asks for the largest limit the control supports. The limit
    // applies to typing and pasting, not to text set by the program.
    void LimitText(int n = 0) { SendMessage(EM_LIMITTEXT, (WPARAM)n); }
    void SetLimitText(UINT n) { SendMessage(EM_SETLIMITTEXT, n); }
    UINT GetLimitText() const { return (UINT)SendMessage(EM_GETLIMITTEXT); }
    // The default -1 asks for the line that holds the start of the selection, or the caret if
    // nothing is selected.
    int LineFromChar(int n = -1) const { return (int)SendMessage(EM_LINEFROMCHAR, (WPARAM)n); }
    // Returns the character index at which line n begins, or -1 when n is past the last line. The
    // default -1 means the caret's line.
    int LineIndex(int n = -1) const { return (int)SendMessage(EM_LINEINDEX, (WPARAM)n); }
    int LineLength(int n = -1) const { return (int)SendMessage(EM_LINELENGTH, (WPARAM)n); }
    // The message wants the horizontal amount in wParam and the vertical one in lParam, the
    // reverse of the parameter order here. Both are relative, and negative values scroll back.
    void LineScroll(int lines, int chars = 0) { SendMessage(EM_LINESCROLL, (WPARAM)chars, lines); }
    // With nothing selected the text goes in at the caret. The default FALSE means that the user
    // cannot undo the change.
    void ReplaceSel(LPCTSTR s, BOOL canUndo = FALSE) { SendMessage(EM_REPLACESEL, canUndo, (LPARAM)s); }
    // The cast to BYTE stops sign extension. A character such as 0x95 is negative as a signed char
    // and would otherwise reach the control with its upper bits set. Zero makes the typed text
    // visible again.
    void SetPasswordChar(TCHAR c) { SendMessage(EM_SETPASSWORDCHAR, (WPARAM)(BYTE)c); }
    TCHAR GetPasswordChar() const { return (TCHAR)SendMessage(EM_GETPASSWORDCHAR); }
    void SetRect(LPCRECT r) { SendMessage(EM_SETRECT, 0, (LPARAM)r); }
    // Like SetRect but without repainting, for a caller that changes several things and redraws
    // once.
    void SetRectNP(LPCRECT r) { SendMessage(EM_SETRECTNP, 0, (LPARAM)r); }
    // Unpacks the form that GetSel() returns: 0x00050002 selects from 2 to 5. Both halves are
    // unsigned 16-bit values, so -1 cannot be passed on this way; use the overload with two ints
    // to select to the end.
    void SetSel(DWORD sel, BOOL noScroll = FALSE) { SetSel((int)LOWORD(sel), (int)HIWORD(sel), noScroll); }
    // SetSel(0, -1) selects the whole text and SetSel(-1, 0) removes the selection.
    void SetSel(int start, int end, BOOL noScroll = FALSE)
    { SendMessage(EM_SETSEL, (WPARAM)start, end); if (!noScroll) SendMessage(EM_SCROLLCARET); }
    // Stops are measured in dialog units, not pixels. One entry sets an even spacing and n = 0
    // restores the default. Text already on screen moves when the control is next repainted.
    BOOL SetTabStops(int n, LPINT tabs) { return (BOOL)SendMessage(EM_SETTABSTOPS, (WPARAM)n, (LPARAM)tabs); }
    BOOL SetReadOnly(BOOL b = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, b); }
    int GetFirstVisibleLine() const { return (int)SendMessage(EM_GETFIRSTVISIBLELINE); }
    // Both flags are sent so that left and right change together, packed as low and high word. A
    // margin that should stay must be read with GetMargins first.
    void SetMargins(UINT l, UINT r) { SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(l, r)); }
    DWORD GetMargins() const { return (DWORD)SendMessage(EM_GETMARGINS); }
    // The control packs x in the low word and y in the high word. Coordinates are relative to the
    // client area and can be negative for text scrolled out of view.
    CPoint PosFromChar(UINT n) const { return CPoint((DWORD)SendMessage(EM_POSFROMCHAR, n)); }
    int CharFromPos(CPoint p) const { return (int)SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(p.x, p.y)); }
    BOOL Undo() { return (BOOL)SendMessage(EM_UNDO); }
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
};

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
    { return CWnd::Create("COMBOBOX", nullptr, style, r, parent, id); }
    int GetCount() const { return (int)SendMessage(CB_GETCOUNT); }
    // Gives -1 when nothing is selected, which also happens when the user typed text of their own.
    int GetCurSel() const { return (int)SendMessage(CB_GETCURSEL); }
    // Passing -1 clears the selection, and the message then returns -1 although nothing failed.
    // The parent gets no CBN_SELCHANGE for a change made by the program, so run dependent updates
    // yourself.
    int SetCurSel(int n) { return (int)SendMessage(CB_SETCURSEL, (WPARAM)n); }
    DWORD GetEditSel() const { return (DWORD)SendMessage(CB_GETEDITSEL); }
    BOOL LimitText(int n) { return (BOOL)SendMessage(CB_LIMITTEXT, (WPARAM)n); }
    // Both ends travel as 16-bit halves of lParam, the start in the low word. An end of -1 arrives
    // as 0xFFFF and selects up to the end of the text.
    BOOL SetEditSel(int s, int e) { return (BOOL)SendMessage(CB_SETEDITSEL, 0, MAKELONG(s, e)); }
    // An invalid index yields -1, which looks the same as an item whose stored value is -1.
    DWORD_PTR GetItemData(int n) const { return (DWORD_PTR)SendMessage(CB_GETITEMDATA, (WPARAM)n); }
    int SetItemData(int n, DWORD_PTR d) { return (int)SendMessage(CB_SETITEMDATA, (WPARAM)n, (LPARAM)d); }
    // The pointer shares its slot with GetItemData, so an item can carry one or the other. The
    // control does not free it; deleting what it points to is up to the program.
    void* GetItemDataPtr(int n) const { return (void*)GetItemData(n); }
    int SetItemDataPtr(int n, void* p) { return SetItemData(n, (DWORD_PTR)p); }
    // The message carries no buffer size. Allocate GetLBTextLen(n) + 1 characters first, or use
    // the CString overload.
    int GetLBText(int n, LPTSTR s) const { return (int)SendMessage(CB_GETLBTEXT, (WPARAM)n, (LPARAM)s); }
    void GetLBText(int n, CString& s) const;
    int GetLBTextLen(int n) const { return (int)SendMessage(CB_GETLBTEXTLEN, (WPARAM)n); }
    // Index -1 addresses the selection field rather than a list item. In lists without
    // variable-height owner drawing, index 0 sets the height for the whole list.
    int SetItemHeight(int n, UINT h) { return (int)SendMessage(CB_SETITEMHEIGHT, (WPARAM)n, (LPARAM)h); }
    int GetItemHeight(int n) const { return (int)SendMessage(CB_GETITEMHEIGHT, (WPARAM)n); }
    // The search begins after item start and wraps around, so -1 covers the list from its first
    // item. The whole string must match, without regard to case, whereas FindString accepts a
    // prefix.
    int FindStringExact(int start, LPCTSTR s) const { return (int)SendMessage(CB_FINDSTRINGEXACT, (WPARAM)start, (LPARAM)s); }
    // Success is CB_OKAY, which is zero, so do not test the result as if it were a BOOL.
    int SetExtendedUI(BOOL b = TRUE) { return (int)SendMessage(CB_SETEXTENDEDUI, b); }
    BOOL GetExtendedUI() const { return (BOOL)SendMessage(CB_GETEXTENDEDUI); }
    void GetDroppedControlRect(LPRECT r) const { SendMessage(CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)r); }
    BOOL GetDroppedState() const { return (BOOL)SendMessage(CB_GETDROPPEDSTATE); }
    int GetDroppedWidth() const { return (int)SendMessage(CB_GETDROPPEDWIDTH); }
    int SetDroppedWidth(UINT w) { return (int)SendMessage(CB_SETDROPPEDWIDTH, w); }
    int GetTopIndex() const { return (int)SendMessage(CB_GETTOPINDEX); }
    int SetTopIndex(int n) { return (int)SendMessage(CB_SETTOPINDEX, (WPARAM)n); }
    void ShowDropDown(BOOL b = TRUE) { SendMessage(CB_SHOWDROPDOWN, b); }
    // A combo box with CBS_SORT places the string in order, so use the returned index rather than
    // assuming the last position.
    int AddString(LPCTSTR s) { return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)s); }
    // Returns the number of items left. Later items move down by one, so delete from the highest
    // index when removing several.
    int DeleteString(UINT n) { return (int)SendMessage(CB_DELETESTRING, n); }
    // Puts the string exactly at n even when the list has the sort style; -1 appends it.
    int InsertString(int n, LPCTSTR s) { return (int)SendMessage(CB_INSERTSTRING, (WPARAM)n, (LPARAM)s); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int Dir(UINT attr, LPCTSTR wild) { return (int)SendMessage(CB_DIR, attr, (LPARAM)wild); }
    int FindString(int start, LPCTSTR s) const { return (int)SendMessage(CB_FINDSTRING, (WPARAM)start, (LPARAM)s); }
    // Combines FindString and SetCurSel: the first item that begins with s is selected. Without a
    // match the current selection stays.
    int SelectString(int start, LPCTSTR s) { return (int)SendMessage(CB_SELECTSTRING, (WPARAM)start, (LPARAM)s); }
    // Windows checks cbSize before filling the structure, so it is set here and callers need not
    // do it.
    BOOL GetComboBoxInfo(PCOMBOBOXINFO p) const { p->cbSize = sizeof *p; return ::GetComboBoxInfo(m_hWnd, p); }
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    // Matters for owner-drawn styles. A fixed-height control asks while it is being created, which
    // can be before an object is attached to a dialog's control; SetItemHeight is the way to set a
    // height after that.
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
    // An override returns a negative value, zero or a positive value for the order of the two
    // items. The default 0 calls them equal, so a sorted owner-drawn list without strings gets no
    // useful order from it.
    virtual int CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
    // The place to release memory that item data points to, when items are deleted or the list is
    // emptied.
    virtual void DeleteItem(LPDELETEITEMSTRUCT) {}
    BOOL OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) override;
};

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
    { return CWnd::Create("LISTBOX", nullptr, style, r, parent, id); }
    int GetCount() const { return (int)SendMessage(LB_GETCOUNT); }
    int GetHorizontalExtent() const { return (int)SendMessage(LB_GETHORIZONTALEXTENT); }
    // The width is in pixels. A list box does not work it out from its strings, so measure the
    // widest one and pass it here or a horizontal scroll bar will not appear.
    void SetHorizontalExtent(int n) { SendMessage(LB_SETHORIZONTALEXTENT, (WPARAM)n); }
    int GetTopIndex() const { return (int)SendMessage(LB_GETTOPINDEX); }
    int SetTopIndex(int n) { return (int)SendMessage(LB_SETTOPINDEX, (WPARAM)n); }
    DWORD_PTR GetItemData(int n) const { return (DWORD_PTR)SendMessage(LB_GETITEMDATA, (WPARAM)n); }
    int SetItemData(int n, DWORD_PTR d) { return (int)SendMessage(LB_SETITEMDATA, (WPARAM)n, (LPARAM)d); }
    void* GetItemDataPtr(int n) const { return (void*)GetItemData(n); }
    int SetItemDataPtr(int n, void* p) { return SetItemData(n, (DWORD_PTR)p); }
    int GetItemRect(int n, LPRECT r) const { return (int)SendMessage(LB_GETITEMRECT, (WPARAM)n, (LPARAM)r); }
    // A positive value means selected and zero not selected. The error value is -1, which is also
    // nonzero, so compare with > 0.
    int GetSel(int n) const { return (int)SendMessage(LB_GETSEL, (WPARAM)n); }
    // No size is passed along, so the buffer must hold GetTextLen(n) + 1 characters. The CString
    // overload spares the caller this.
    int GetText(int n, LPTSTR s) const { return (int)SendMessage(LB_GETTEXT, (WPARAM)n, (LPARAM)s); }
    void GetText(int n, CString& s) const;
    int GetTextLen(int n) const { return (int)SendMessage(LB_GETTEXTLEN, (WPARAM)n); }
    // Applies to LBS_MULTICOLUMN list boxes, and sets one pixel width for the columns together.
    void SetColumnWidth(int w) { SendMessage(LB_SETCOLUMNWIDTH, (WPARAM)w); }
    BOOL SetTabStops(int n, LPINT tabs) { return (BOOL)SendMessage(LB_SETTABSTOPS, (WPARAM)n, (LPARAM)tabs); }
    // The height is limited to the low word of lParam, and the high word is cleared. The index
    // counts in variable-height owner-drawn lists; otherwise pass 0.
    int SetItemHeight(int n, UINT h) { return (int)SendMessage(LB_SETITEMHEIGHT, (WPARAM)n, MAKELONG(h, 0)); }
    int GetItemHeight(int n) const { return (int)SendMessage(LB_GETITEMHEIGHT, (WPARAM)n); }
    int FindStringExact(int start, LPCTSTR s) const { return (int)SendMessage(LB_FINDSTRINGEXACT, (WPARAM)start, (LPARAM)s); }
    int GetCaretIndex() const { return (int)SendMessage(LB_GETCARETINDEX); }
    int SetCaretIndex(int n, BOOL scroll = TRUE) { return (int)SendMessage(LB_SETCARETINDEX, (WPARAM)n, scroll); }
    int GetCurSel() const { return (int)SendMessage(LB_GETCURSEL); }
    // For single-selection lists. It returns -1 both on error and when n is -1 to clear the
    // selection, and the parent gets no LBN_SELCHANGE.
    int SetCurSel(int n) { return (int)SendMessage(LB_SETCURSEL, (WPARAM)n); }
    // Unlike in the neighbouring messages, the flag goes in wParam and the index in lParam. It
    // works on multiple-selection lists, where n = -1 applies sel to the whole list.
    int SetSel(int n, BOOL sel = TRUE) { return (int)SendMessage(LB_SETSEL, sel, n); }
    int GetSelCount() const { return (int)SendMessage(LB_GETSELCOUNT); }
    // Here n is the capacity of items, not an item index. Size the array from GetSelCount, which
    // returns -1 for a single-selection list.
    int GetSelItems(int n, LPINT items) const { return (int)SendMessage(LB_GETSELITEMS, (WPARAM)n, (LPARAM)items); }
    int GetAnchorIndex() const { return (int)SendMessage(LB_GETANCHORINDEX); }
    void SetAnchorIndex(int n) { SendMessage(LB_SETANCHORINDEX, (WPARAM)n); }
    // In an owner-drawn list without LBS_HASSTRINGS the pointer itself is stored as the item's
    // data, so what it points to must outlive the item.
    int AddString(LPCTSTR s) { return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)s); }
    int DeleteString(UINT n) { return (int)SendMessage(LB_DELETESTRING, n); }
    int InsertString(int n, LPCTSTR s) { return (int)SendMessage(LB_INSERTSTRING, (WPARAM)n, (LPARAM)s); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int Dir(UINT attr, LPCTSTR wild) { return (int)SendMessage(LB_DIR, attr, (LPARAM)wild); }
    int FindString(int start, LPCTSTR s) const { return (int)SendMessage(LB_FINDSTRING, (WPARAM)start, (LPARAM)s); }
    int SelectString(int start, LPCTSTR s) { return (int)SendMessage(LB_SELECTSTRING, (WPARAM)start, (LPARAM)s); }
    // LB_SELITEMRANGEEX has no flag: ascending ends select and descending ends deselect. The ends
    // are swapped for that reason. SelItemRange(TRUE, 2, 5) sends 2 and 5, while
    // SelItemRange(FALSE, 2, 5) sends 5 and 2. Pass first below last.
    int SelItemRange(BOOL sel, int first, int last) { return (int)SendMessage(LB_SELITEMRANGEEX, (WPARAM)(sel ? first : last), sel ? last : first); }
    UINT ItemFromPoint(CPoint pt, BOOL& outside) const
    {
        // The point is in client coordinates, and the reply packs two answers: the nearest item in
        // the low word and a flag in the high word.
        DWORD r = (DWORD)SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
        // Even for a point outside the client area an item index comes back, so check this flag
        // before acting on the result.
        outside = HIWORD(r) != 0;
        // The index has 16 bits, so lists longer than 65536 items cannot be addressed through this
        // call.
        return LOWORD(r);
    }
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
    virtual int CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
    virtual void DeleteItem(LPDELETEITEMSTRUCT) {}
    // An override returns -2 when it has dealt with the key, -1 to let the list box act as usual,
    // or an item index on which the default action is then carried out.
    virtual int VKeyToItem(UINT, UINT) { return -1; }
    // Follows the same return convention as VKeyToItem, but is for characters typed into an
    // owner-drawn list without strings.
    virtual int CharToItem(UINT, UINT) { return -1; }
    BOOL OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) override;
};

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
    { return CWnd::Create("SCROLLBAR", nullptr, style, r, parent, id); }
    // SB_CTL says that the handle is itself a scroll bar control. The SB_HORZ and SB_VERT values
    // would address the bars built into a window's frame.
    int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
    // Returns the former position. A value outside the range is clamped by Windows, so read the
    // position back if the exact result matters.
    int SetScrollPos(int n, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, n, redraw); }
    void GetScrollRange(LPINT mn, LPINT mx) const { ::GetScrollRange(m_hWnd, SB_CTL, mn, mx); }
    void SetScrollRange(int mn, int mx, BOOL redraw = TRUE) { ::SetScrollRange(m_hWnd, SB_CTL, mn, mx, redraw); }
    void ShowScrollBar(BOOL show = TRUE) { ::ShowScrollBar(m_hWnd, SB_CTL, show); }
    BOOL EnableScrollBar(UINT flags = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, SB_CTL, flags); }
    // Here the caller fills in cbSize and fMask, unlike with GetScrollInfo. Members not named in
    // fMask keep their present value in the control.
    BOOL SetScrollInfo(LPSCROLLINFO p, BOOL redraw = TRUE) { return ::SetScrollInfo(m_hWnd, SB_CTL, p, redraw); }
    // Fills in the size and the mask that Windows requires, overwriting what the caller had there.
    // The default SIF_ALL includes the 32-bit tracking position, which scroll notifications cut to
    // 16 bits.
    BOOL GetScrollInfo(LPSCROLLINFO p, UINT mask = SIF_ALL) { p->cbSize = sizeof *p; p->fMask = mask; return ::GetScrollInfo(m_hWnd, SB_CTL, p); }
    int GetScrollLimit();
};

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
    { return CWnd::Create(UPDOWN_CLASSA, nullptr, style, r, parent, id); }
    // Here n is the number of entries in a. They should be sorted by their nSec member, the
    // seconds after which a larger step takes over.
    BOOL SetAccel(int n, UDACCEL* a) { return (BOOL)SendMessage(UDM_SETACCEL, (WPARAM)n, (LPARAM)a); }
    UINT GetAccel(int n, UDACCEL* a) const { return (UINT)SendMessage(UDM_GETACCEL, (WPARAM)n, (LPARAM)a); }
    // Accepts 10 or 16. It returns the previous base, or zero when the value is refused.
    int SetBase(int b) { return (int)SendMessage(UDM_SETBASE, (WPARAM)b); }
    UINT GetBase() const { return (UINT)SendMessage(UDM_GETBASE); }
    // The buddy is the window whose text the arrows change. The return value is the previous
    // buddy, converted from its handle.
    CWnd* SetBuddy(CWnd* w) { return FromHandle((HWND)SendMessage(UDM_SETBUDDY, (WPARAM)w->GetSafeHwnd())); }
    CWnd* GetBuddy() const { return FromHandle((HWND)SendMessage(UDM_GETBUDDY)); }
    // Uses the 32-bit message, so positions outside the range of a short work. The previous
    // position is returned.
    int SetPos(int n) { return (int)SendMessage(UDM_SETPOS32, 0, n); }
    // Passes no error pointer, so a failed reading of the buddy's text goes unnoticed. Call
    // GetPos32 with an argument when that matters.
    int GetPos() const { return (int)SendMessage(UDM_GETPOS32, 0, 0); }
    int SetPos32(int n) { return SetPos(n); }
    // A nonzero *err means the value could not be retrieved.
    int GetPos32(LPBOOL err = nullptr) const { return (int)SendMessage(UDM_GETPOS32, 0, (LPARAM)err); }
    // UDM_SETRANGE wants the upper limit in the low word and the lower limit in the high word,
    // hence hi before lo. A progress bar takes them the other way round. If lo exceeds hi, the up
    // arrow decreases the value.
    void SetRange(short lo, short hi) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(hi, lo)); }
    void SetRange32(int lo, int hi) { SendMessage(UDM_SETRANGE32, (WPARAM)lo, hi); }
    // The packing matches SetRange: the low word is the upper limit and the high word the lower.
    // For 0 to 100 the result is 0x00000064. Limits beyond 16 bits need the overload with
    // references.
    DWORD GetRange() const { return (DWORD)SendMessage(UDM_GETRANGE); }
    void GetRange(int& lo, int& hi) const { SendMessage(UDM_GETRANGE32, (WPARAM)&lo, (LPARAM)&hi); }
    void GetRange32(int& lo, int& hi) const { GetRange(lo, hi); }
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
    { return CWnd::Create(PROGRESS_CLASSA, nullptr, style, r, parent, id); }
    // The lower limit goes in the low word here, unlike in CSpinButtonCtrl::SetRange. Use
    // SetRange32 for limits that do not fit a short.
    void SetRange(short lo, short hi) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lo, hi)); }
    void SetRange32(int lo, int hi) { SendMessage(PBM_SETRANGE32, (WPARAM)lo, hi); }
    // The message writes both limits into a PBRANGE, which is why a local structure is needed
    // before they can be handed out.
    void GetRange(int& lo, int& hi) const { PBRANGE r{}; SendMessage(PBM_GETRANGE, 0, (LPARAM)&r); lo = r.iLow; hi = r.iHigh; }
    int GetPos() const { return (int)SendMessage(PBM_GETPOS); }
    int SetPos(int n) { return (int)SendMessage(PBM_SETPOS, (WPARAM)n); }
    // Moves by n from the present position and returns the position before the move.
    int OffsetPos(int n) { return (int)SendMessage(PBM_DELTAPOS, (WPARAM)n); }
    int SetStep(int n) { return (int)SendMessage(PBM_SETSTEP, (WPARAM)n); }
    // Advances by the amount given to SetStep. At the upper limit the bar starts again from the
    // lower one, so it suits repeating progress better than a strict count.
    int StepIt() { return (int)SendMessage(PBM_STEPIT); }
    // The colours set here and by SetBkColor are ignored while visual styles draw the bar.
    COLORREF SetBarColor(COLORREF c) { return (COLORREF)SendMessage(PBM_SETBARCOLOR, 0, (LPARAM)c); }
    COLORREF SetBkColor(COLORREF c) { return (COLORREF)SendMessage(PBM_SETBKCOLOR, 0, (LPARAM)c); }
};

class CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
    { return CWnd::Create(TRACKBAR_CLASSA, nullptr, style, r, parent, id); }
    int GetLineSize() const { return (int)SendMessage(TBM_GETLINESIZE); }
    // The distance for an arrow key. SetPageSize sets the one for Page Up, Page Down and clicks in
    // the channel.
    int SetLineSize(int n) { return (int)SendMessage(TBM_SETLINESIZE, 0, n); }
    int GetPageSize() const { return (int)SendMessage(TBM_GETPAGESIZE); }
    int SetPageSize(int n) { return (int)SendMessage(TBM_SETPAGESIZE, 0, n); }
    int GetRangeMax() const { return (int)SendMessage(TBM_GETRANGEMAX); }
    int GetRangeMin() const { return (int)SendMessage(TBM_GETRANGEMIN); }
    void GetRange(int& mn, int& mx) const { mn = GetRangeMin(); mx = GetRangeMax(); }
    void SetRangeMin(int n, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMIN, redraw, n); }
    void SetRangeMax(int n, BOOL redraw = FALSE) { SendMessage(TBM_SETRANGEMAX, redraw, n); }
    // The first call is told not to redraw, so a visible slider repaints once at the most, after
    // both limits are in place.
    void SetRange(int mn, int mx, BOOL redraw = FALSE) { SetRangeMin(mn, FALSE); SetRangeMax(mx, redraw); }
    void GetSelection(int& mn, int& mx) const { mn = (int)SendMessage(TBM_GETSELSTART); mx = (int)SendMessage(TBM_GETSELEND); }
    // Sets the start silently and redraws with the second message, when both ends are known. The
    // slider shows a selection if it has the TBS_ENABLESELRANGE style.
    void SetSelection(int mn, int mx) { SendMessage(TBM_SETSELSTART, FALSE, mn); SendMessage(TBM_SETSELEND, TRUE, mx); }
    void GetChannelRect(LPRECT r) const { SendMessage(TBM_GETCHANNELRECT, 0, (LPARAM)r); }
    void GetThumbRect(LPRECT r) const { SendMessage(TBM_GETTHUMBRECT, 0, (LPARAM)r); }
    int GetPos() const { return (int)SendMessage(TBM_GETPOS); }
    // The TRUE in wParam is the redraw flag; without it the thumb would stay where it was drawn.
    void SetPos(int n) { SendMessage(TBM_SETPOS, TRUE, n); }
    // The count includes the two end marks, which the control draws itself.
    UINT GetNumTics() const { return (UINT)SendMessage(TBM_GETNUMTICS); }
    BOOL SetTic(int n) { return (BOOL)SendMessage(TBM_SETTIC, 0, n); }
    // Takes effect with the TBS_AUTOTICKS style. A range of 0 to 100 with a frequency of 10 gets a
    // mark every 10 units.
    void SetTicFreq(int n) { SendMessage(TBM_SETTICFREQ, (WPARAM)n); }
    void ClearTics(BOOL redraw = FALSE) { SendMessage(TBM_CLEARTICS, redraw); }
    void ClearSel(BOOL redraw = FALSE) { SendMessage(TBM_CLEARSEL, redraw); }
};

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    BOOL Create(CWnd* parent, DWORD style = 0);
    BOOL CreateEx(CWnd* parent, DWORD style = 0, DWORD exStyle = 0);
    void Activate(BOOL b) { SendMessage(TTM_ACTIVATE, b); }
    // The default text is the callback marker, so the tip asks for its text by notification when
    // it is about to show. A null r is the choice for a tool that is the whole window rather than
    // a part of it.
    BOOL AddTool(CWnd* wnd, LPCTSTR text = LPSTR_TEXTCALLBACKA, LPCRECT r = nullptr, UINT_PTR id = 0);
    BOOL AddTool(CWnd* wnd, UINT nIDText, LPCRECT r = nullptr, UINT_PTR id = 0);
    void DelTool(CWnd* wnd, UINT_PTR id = 0);
    void GetText(CString& s, CWnd* wnd, UINT_PTR id = 0) const;
    BOOL GetToolInfo(TOOLINFOA* ti, CWnd* wnd, UINT_PTR id = 0) const;
    // The tool is identified by the hwnd and uId members, and cbSize must be set. The message
    // replaces the other settings, so begin from what GetToolInfo returns.
    void SetToolInfo(TOOLINFOA* ti) { SendMessage(TTM_SETTOOLINFOA, 0, (LPARAM)ti); }
    void SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT r);
    int GetToolCount() const { return (int)SendMessage(TTM_GETTOOLCOUNT); }
    int GetDelayTime(DWORD which) const { return (int)SendMessage(TTM_GETDELAYTIME, which); }
    // TTDT_AUTOMATIC derives the initial, display and reshow delays from one number. Use the other
    // overload to set one of them by itself.
    void SetDelayTime(UINT ms) { SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, (LPARAM)ms); }
    // The time occupies the low word and the high word is cleared, as the message requires. A
    // value of -1 is therefore sent as 0xFFFF.
    void SetDelayTime(DWORD which, int ms) { SendMessage(TTM_SETDELAYTIME, which, MAKELPARAM(ms, 0)); }
    // Setting a width is also what allows a tip to break into several lines. The value -1 lifts
    // the limit, and the previous width is returned.
    int SetMaxTipWidth(int w) { return (int)SendMessage(TTM_SETMAXTIPWIDTH, 0, w); }
    int GetMaxTipWidth() const { return (int)SendMessage(TTM_GETMAXTIPWIDTH); }
    void SetTipBkColor(COLORREF c) { SendMessage(TTM_SETTIPBKCOLOR, c); }
    void SetTipTextColor(COLORREF c) { SendMessage(TTM_SETTIPTEXTCOLOR, c); }
    void UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR id = 0);
    // Needed for tools that the tip does not subclass: it learns of mouse movement from the
    // messages passed here, so call this before they are dispatched.
    void RelayEvent(LPMSG m) { SendMessage(TTM_RELAYEVENT, 0, (LPARAM)m); }
    void Pop() { SendMessage(TTM_POP); }
    void Update() { SendMessage(TTM_UPDATE); }
    BOOL SetTitle(UINT icon, LPCTSTR title) { return (BOOL)SendMessage(TTM_SETTITLEA, icon, (LPARAM)title); }
    void FillInToolInfo(TOOLINFOA& ti, CWnd* wnd, UINT_PTR id) const;
};

class CImageList : public CObject {
    DECLARE_DYNCREATE(CImageList)
public:
    HIMAGELIST m_hImageList = nullptr;
    CImageList() {}
    ~CImageList() override;
    operator HIMAGELIST() const { return GetSafeHandle(); }
    // Yields null when FwNonNullThis rejects the object pointer. The SetImageList wrappers of the
    // other controls fetch their handle here, and a null handle tells a control to drop its list.
    HIMAGELIST GetSafeHandle() const { return FwNonNullThis(this) ? m_hImageList : nullptr; }
    static CImageList* PASCAL FromHandle(HIMAGELIST h);
    static CImageList* PASCAL FromHandlePermanent(HIMAGELIST h);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HIMAGELIST h);
    HIMAGELIST Detach();
    // The size cx by cy holds for the images of this list from now on. The initial count reserves
    // room, and grow is how many slots are added when it runs out.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow)
    { return Attach(ImageList_Create(cx, cy, flags, initial, grow)); }
    BOOL Create(UINT nBitmapID, int cx, int grow, COLORREF mask);
    // Duplicates the images instead of sharing the handle, so the two objects can be changed and
    // destroyed independently.
    BOOL Create(CImageList* src) { return Attach(ImageList_Duplicate(src->GetSafeHandle())); }
    BOOL DeleteImageList();
    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    BOOL SetImageCount(UINT n) { return ImageList_SetImageCount(m_hImageList, n); }
    // A bitmap may be a strip: its width divided by the image width gives the number of images
    // added. The result is the index of the first new one, or -1 on failure. Windows copies the
    // pixels, so both bitmaps remain the caller's.
    int Add(CBitmap* bmp, CBitmap* mask) { return ImageList_Add(m_hImageList, (HBITMAP)bmp->GetSafeHandle(), (HBITMAP)mask->GetSafeHandle()); }
    // Pixels of the colour mask become transparent, which saves preparing a separate mask bitmap.
    int Add(CBitmap* bmp, COLORREF mask) { return ImageList_AddMasked(m_hImageList, (HBITMAP)bmp->GetSafeHandle(), mask); }
    int Add(HICON h) { return ImageList_AddIcon(m_hImageList, h); }
    // Images after n move down by one, so indices stored in items must be adjusted. Passing -1
    // removes the whole set.
    BOOL Remove(int n) { return ImageList_Remove(m_hImageList, n); }
    BOOL Replace(int n, CBitmap* bmp, CBitmap* mask)
    { return ImageList_Replace(m_hImageList, n, (HBITMAP)bmp->GetSafeHandle(), (HBITMAP)mask->GetSafeHandle()); }
    // With n = -1 the icon is appended instead of replacing one. The result is the image index or
    // -1, not a BOOL as in the bitmap overload.
    int Replace(int n, HICON h) { return ImageList_ReplaceIcon(m_hImageList, n, h); }
    // Creates a new icon that the caller must release with DestroyIcon. The null instance argument
    // is not used by the function.
    HICON ExtractIcon(int n) { return ImageList_ExtractIcon(nullptr, m_hImageList, n); }
    BOOL Draw(CDC* dc, int n, POINT pt, UINT style) { return ImageList_Draw(m_hImageList, n, dc->GetSafeHdc(), pt.x, pt.y, style); }
    // A zero in sz.cx or sz.cy draws the image to its full extent in that direction. CLR_NONE and
    // CLR_DEFAULT are accepted for both colours.
    BOOL DrawEx(CDC* dc, int n, POINT pt, SIZE sz, COLORREF bk, COLORREF fg, UINT style)
    { return ImageList_DrawEx(m_hImageList, n, dc->GetSafeHdc(), pt.x, pt.y, sz.cx, sz.cy, bk, fg, style); }
    COLORREF SetBkColor(COLORREF c) { return ImageList_SetBkColor(m_hImageList, c); }
    COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
    BOOL GetImageInfo(int n, IMAGEINFO* p) const { return ImageList_GetImageInfo(m_hImageList, n, p); }
    // Overlay numbers start at 1, not 0. The image can then be laid over another by adding
    // INDEXTOOVERLAYMASK(overlay) to the drawing style.
    BOOL SetOverlayImage(int n, int overlay) { return ImageList_SetOverlayImage(m_hImageList, n, overlay); }
    BOOL GetIconSize(int* cx, int* cy) const { return ImageList_GetIconSize(m_hImageList, cx, cy); }
    // Opens a drag: follow with DragEnter to show the image, DragMove for each mouse move, then
    // DragLeave and EndDrag. Here hot is the cursor's place within the image.
    BOOL BeginDrag(int n, CPoint hot) { return ImageList_BeginDrag(m_hImageList, n, hot.x, hot.y); }
    // Static, like the other drag calls, because Windows keeps a single drag image at a time and
    // not one per list.
    static void PASCAL EndDrag() { ImageList_EndDrag(); }
    static BOOL PASCAL DragMove(CPoint p) { return ImageList_DragMove(p.x, p.y); }
    // Hide the image before updating the window beneath it and show it afterwards, otherwise the
    // drag leaves traces on the screen.
    static BOOL PASCAL DragShowNolock(BOOL b) { return ImageList_DragShowNolock(b); }
    // Coordinates count from the window's upper left corner, including border and caption, and not
    // from the client area. DragEnter also locks updates of the window until DragLeave.
    static BOOL PASCAL DragEnter(CWnd* w, CPoint p) { return ImageList_DragEnter(w->GetSafeHwnd(), p.x, p.y); }
    static BOOL PASCAL DragLeave(CWnd* w) { return ImageList_DragLeave(w->GetSafeHwnd()); }
};

class CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
    { return CWnd::Create(WC_HEADERA, nullptr, style, r, parent, id); }
    int GetItemCount() const { return (int)SendMessage(HDM_GETITEMCOUNT); }
    // The caller sets mask to name the wanted members. For text, pszText and cchTextMax must
    // describe a buffer as well.
    BOOL GetItem(int n, HDITEMA* p) const { return (BOOL)SendMessage(HDM_GETITEMA, (WPARAM)n, (LPARAM)p); }
    BOOL SetItem(int n, HDITEMA* p) { return (BOOL)SendMessage(HDM_SETITEMA, (WPARAM)n, (LPARAM)p); }
    int InsertItem(int n, HDITEMA* p) { return (int)SendMessage(HDM_INSERTITEMA, (WPARAM)n, (LPARAM)p); }
    BOOL DeleteItem(int n) { return (BOOL)SendMessage(HDM_DELETEITEM, (WPARAM)n); }
    BOOL GetItemRect(int n, LPRECT r) const { return (BOOL)SendMessage(HDM_GETITEMRECT, (WPARAM)n, (LPARAM)r); }
    // Computes a position for the header inside the rectangle p supplies. It moves nothing; apply
    // the resulting WINDOWPOS yourself.
    BOOL Layout(HDLAYOUT* p) { return (BOOL)SendMessage(HDM_LAYOUT, 0, (LPARAM)p); }
    int HitTest(HDHITTESTINFO* p) { return (int)SendMessage(HDM_HITTEST, 0, (LPARAM)p); }
    // Converts a position on screen, counted from the left, to an item index. The two differ once
    // the user has dragged columns.
    int OrderToIndex(int n) const { return (int)SendMessage(HDM_ORDERTOINDEX, (WPARAM)n); }
    // The array comes first here but second in SetOrderArray. In both, n is the number of entries
    // and should equal GetItemCount.
    BOOL GetOrderArray(LPINT p, int n) const { return (BOOL)SendMessage(HDM_GETORDERARRAY, (WPARAM)n, (LPARAM)p); }
    BOOL SetOrderArray(int n, LPINT p) { return (BOOL)SendMessage(HDM_SETORDERARRAY, (WPARAM)n, (LPARAM)p); }
    // Returns the list used before, found again through its handle.
    CImageList* SetImageList(CImageList* p) { return CImageList::FromHandle((HIMAGELIST)SendMessage(HDM_SETIMAGELIST, 0, (LPARAM)p->GetSafeHandle())); }
    CImageList* GetImageList() const { return CImageList::FromHandle((HIMAGELIST)SendMessage(HDM_GETIMAGELIST)); }
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    BOOL OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) override;
};

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
    { return CWnd::Create(WC_LISTVIEWA, nullptr, style, r, parent, id); }
    COLORREF GetBkColor() const { return (COLORREF)SendMessage(LVM_GETBKCOLOR); }
    BOOL SetBkColor(COLORREF c) { return (BOOL)SendMessage(LVM_SETBKCOLOR, 0, c); }
    COLORREF GetTextColor() const { return (COLORREF)SendMessage(LVM_GETTEXTCOLOR); }
    BOOL SetTextColor(COLORREF c) { return (BOOL)SendMessage(LVM_SETTEXTCOLOR, 0, c); }
    // CLR_NONE lets the background show through behind the text.
    BOOL SetTextBkColor(COLORREF c) { return (BOOL)SendMessage(LVM_SETTEXTBKCOLOR, 0, c); }
    CImageList* GetImageList(int n) const { return CImageList::FromHandle((HIMAGELIST)SendMessage(LVM_GETIMAGELIST, (WPARAM)n)); }
    // The index n selects the role, such as LVSIL_NORMAL or LVSIL_SMALL. Unless the control has
    // LVS_SHAREIMAGELISTS, it destroys its lists when it is destroyed, so a CImageList that also
    // owns the handle must give it up with Detach or the style must be set.
    CImageList* SetImageList(CImageList* p, int n) { return CImageList::FromHandle((HIMAGELIST)SendMessage(LVM_SETIMAGELIST, (WPARAM)n, (LPARAM)p->GetSafeHandle())); }
    int GetItemCount() const { return (int)SendMessage(LVM_GETITEMCOUNT); }
    // For an LVS_OWNERDATA list this is the number of virtual items. For an ordinary one it merely
    // reserves memory before many insertions.
    void SetItemCount(int n) { SendMessage(LVM_SETITEMCOUNT, (WPARAM)n); }
    BOOL GetItem(LVITEMA* p) const { return (BOOL)SendMessage(LVM_GETITEMA, 0, (LPARAM)p); }
    BOOL SetItem(const LVITEMA* p) { return (BOOL)SendMessage(LVM_SETITEMA, 0, (LPARAM)p); }
    BOOL SetItemText(int n, int sub, LPCTSTR s);
    CString GetItemText(int n, int sub) const;
    int GetItemText(int n, int sub, LPTSTR s, int len) const;
    DWORD_PTR GetItemData(int n) const;
    BOOL SetItemData(int n, DWORD_PTR d);
    UINT GetItemState(int n, UINT mask) const { return (UINT)SendMessage(LVM_GETITEMSTATE, (WPARAM)n, mask); }
    BOOL SetItemState(int n, UINT state, UINT mask);
    // The rectangle is input as well as output: left carries the LVIR_ code for the wanted part
    // before the message overwrites it.
    BOOL GetItemRect(int n, LPRECT r, UINT code) const { r->left = (LONG)code; return (BOOL)SendMessage(LVM_GETITEMRECT, (WPARAM)n, (LPARAM)r); }
    // Two members carry input here: top the one-based subitem and left the LVIR_ code. They must
    // be written before the message, which replaces them with the result.
    BOOL GetSubItemRect(int n, int sub, int area, CRect& r) const
    { r.top = sub; r.left = area; return (BOOL)SendMessage(LVM_GETSUBITEMRECT, (WPARAM)n, (LPARAM)(LPRECT)r); }
    int InsertItem(const LVITEMA* p) { return (int)SendMessage(LVM_INSERTITEMA, 0, (LPARAM)p); }
    int InsertItem(int n, LPCTSTR s);
    int InsertItem(int n, LPCTSTR s, int image);
    BOOL DeleteItem(int n) { return (BOOL)SendMessage(LVM_DELETEITEM, (WPARAM)n); }
    BOOL DeleteAllItems() { return (BOOL)SendMessage(LVM_DELETEALLITEMS); }
    int InsertColumn(int n, const LVCOLUMNA* p) { return (int)SendMessage(LVM_INSERTCOLUMNA, (WPARAM)n, (LPARAM)p); }
    int InsertColumn(int n, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1, int sub = -1);
    BOOL DeleteColumn(int n) { return (BOOL)SendMessage(LVM_DELETECOLUMN, (WPARAM)n); }
    int GetColumnWidth(int n) const { return (int)SendMessage(LVM_GETCOLUMNWIDTH, (WPARAM)n); }
    // The width is placed in the low word and the high word is cleared, so 16 bits of w are sent.
    BOOL SetColumnWidth(int n, int w) { return (BOOL)SendMessage(LVM_SETCOLUMNWIDTH, (WPARAM)n, MAKELPARAM(w, 0)); }
    // The cast does not check the object's class. It relies on CHeaderCtrl adding behaviour but no
    // data members to CWnd, so do not give it fields of its own.
    CHeaderCtrl* GetHeaderCtrl() const { return reinterpret_cast<CHeaderCtrl*>(FromHandle((HWND)SendMessage(LVM_GETHEADER))); }
    int GetNextItem(int n, int flags) const { return (int)SendMessage(LVM_GETNEXTITEM, (WPARAM)n, MAKELPARAM(flags, 0)); }
    int GetSelectedCount() const { return (int)SendMessage(LVM_GETSELECTEDCOUNT); }
    // A POSITION must be null at the end, yet item 0 is a valid index. Adding 1 solves this: item
    // 0 becomes 1, and the -1 for nothing selected becomes null.
    POSITION GetFirstSelectedItemPosition() const { return (POSITION)(INT_PTR)(1 + GetNextItem(-1, LVNI_SELECTED)); }
    int GetNextSelectedItem(POSITION& pos) const
    { int n = (int)(INT_PTR)pos - 1; pos = (POSITION)(INT_PTR)(1 + GetNextItem(n, LVNI_SELECTED)); return n; }
    DWORD GetExtendedStyle() const { return (DWORD)SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE); }
    // The zero mask in wParam makes s replace the full set of extended styles. To add one, combine
    // it with GetExtendedStyle first.
    DWORD SetExtendedStyle(DWORD s) { return (DWORD)SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, s); }
    int HitTest(LVHITTESTINFO* p) const { return (int)SendMessage(LVM_HITTEST, 0, (LPARAM)p); }
    int HitTest(CPoint pt, UINT* flags = nullptr) const;
    // With partial set to TRUE an item that shows in part counts as visible, and the list does not
    // scroll.
    BOOL EnsureVisible(int n, BOOL partial) { return (BOOL)SendMessage(LVM_ENSUREVISIBLE, (WPARAM)n, partial); }
    BOOL Scroll(CSize s) { return (BOOL)SendMessage(LVM_SCROLL, (WPARAM)s.cx, s.cy); }
    // Marks the items for repainting. Call UpdateWindow to have it done at once instead of with
    // the next paint message.
    BOOL RedrawItems(int first, int last) { return (BOOL)SendMessage(LVM_REDRAWITEMS, (WPARAM)first, last); }
    int GetTopIndex() const { return (int)SendMessage(LVM_GETTOPINDEX); }
    int GetCountPerPage() const { return (int)SendMessage(LVM_GETCOUNTPERPAGE); }
    // The message wants data in wParam and the function in lParam, the reverse of the parameters.
    // The callback receives the lParam values of two items, not their indices, so items need
    // distinct data from SetItemData for a useful order.
    BOOL SortItems(PFNLVCOMPARE fn, DWORD_PTR data) { return (BOOL)SendMessage(LVM_SORTITEMS, data, (LPARAM)fn); }
    // The list needs the LVS_EDITLABELS style and the keyboard focus. The edit control lives until
    // editing ends, so do not keep the pointer. The unchecked cast rests on CEdit having no data
    // members.
    CEdit* EditLabel(int n) { return reinterpret_cast<CEdit*>(FromHandle((HWND)SendMessage(LVM_EDITLABELA, (WPARAM)n))); }
    CEdit* GetEditControl() const { return reinterpret_cast<CEdit*>(FromHandle((HWND)SendMessage(LVM_GETEDITCONTROL))); }
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    BOOL OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) override;
};

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
    { return CWnd::Create(WC_TREEVIEWA, nullptr, style, r, parent, id); }
    HTREEITEM InsertItem(LPTVINSERTSTRUCTA p) { return (HTREEITEM)SendMessage(TVM_INSERTITEMA, 0, (LPARAM)p); }
    HTREEITEM InsertItem(LPCTSTR s, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR s, int image, int selImage, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
    BOOL DeleteItem(HTREEITEM h) { return (BOOL)SendMessage(TVM_DELETEITEM, 0, (LPARAM)h); }
    // Deleting TVI_ROOT empties the tree, so no separate message is needed.
    BOOL DeleteAllItems() { return (BOOL)SendMessage(TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT); }
    // A program's own call does not bring the TVN_ITEMEXPANDING and TVN_ITEMEXPANDED notifications
    // once the item has been expanded before, so do not depend on them to fill in children.
    BOOL Expand(HTREEITEM h, UINT code) { return (BOOL)SendMessage(TVM_EXPAND, code, (LPARAM)h); }
    // The relatives and special items below are looked up through this one message; code picks the
    // relation. Null means there is no such item.
    HTREEITEM GetNextItem(HTREEITEM h, UINT code) const { return (HTREEITEM)SendMessage(TVM_GETNEXTITEM, code, (LPARAM)h); }
    HTREEITEM GetChildItem(HTREEITEM h) const { return GetNextItem(h, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM h) const { return GetNextItem(h, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM h) const { return GetNextItem(h, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM h) const { return GetNextItem(h, TVGN_PARENT); }
    // The root, caret, first visible and drop highlight lookups ignore the starting item, hence
    // the nullptr.
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    // Expects h to be visible itself. Visible here means that its parents are expanded, not that
    // it lies within the window.
    HTREEITEM GetNextVisibleItem(HTREEITEM h) const { return GetNextItem(h, TVGN_NEXTVISIBLE); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
    BOOL ItemHasChildren(HTREEITEM h) const;
    // The code decides the effect: TVGN_CARET selects, TVGN_DROPHILITE highlights as a drop target
    // and TVGN_FIRSTVISIBLE scrolls. A null h removes the selection or highlight.
    BOOL Select(HTREEITEM h, UINT code) { return (BOOL)SendMessage(TVM_SELECTITEM, code, (LPARAM)h); }
    BOOL SelectItem(HTREEITEM h) { return Select(h, TVGN_CARET); }
    BOOL SelectDropTarget(HTREEITEM h) { return Select(h, TVGN_DROPHILITE); }
    BOOL GetItem(TVITEMA* p) const { return (BOOL)SendMessage(TVM_GETITEMA, 0, (LPARAM)p); }
    BOOL SetItem(TVITEMA* p) { return (BOOL)SendMessage(TVM_SETITEMA, 0, (LPARAM)p); }
    CString GetItemText(HTREEITEM h) const;
    BOOL SetItemText(HTREEITEM h, LPCTSTR s);
    DWORD_PTR GetItemData(HTREEITEM h) const;
    BOOL SetItemData(HTREEITEM h, DWORD_PTR d);
    UINT GetItemState(HTREEITEM h, UINT mask) const { return (UINT)SendMessage(TVM_GETITEMSTATE, (WPARAM)h, mask); }
    BOOL SetItemState(HTREEITEM h, UINT state, UINT mask);
    BOOL GetItemImage(HTREEITEM h, int& image, int& sel) const;
    BOOL SetItemImage(HTREEITEM h, int image, int sel);
    BOOL GetItemRect(HTREEITEM h, LPRECT r, BOOL textOnly) const
    { *(HTREEITEM*)r = h; return (BOOL)SendMessage(TVM_GETITEMRECT, textOnly, (LPARAM)r); }
    UINT GetCount() const { return (UINT)SendMessage(TVM_GETCOUNT); }
    UINT GetIndent() const { return (UINT)SendMessage(TVM_GETINDENT); }
    void SetIndent(UINT n) { SendMessage(TVM_SETINDENT, n); }
    CImageList* GetImageList(int n) const { return CImageList::FromHandle((HIMAGELIST)SendMessage(TVM_GETIMAGELIST, (WPARAM)n)); }
    // The tree does not destroy image lists, unlike a list control without the sharing style. The
    // CImageList must therefore outlive its use here.
    CImageList* SetImageList(CImageList* p, int n) { return CImageList::FromHandle((HIMAGELIST)SendMessage(TVM_SETIMAGELIST, (WPARAM)n, (LPARAM)p->GetSafeHandle())); }
    HTREEITEM HitTest(CPoint pt, UINT* flags = nullptr) const;
    HTREEITEM HitTest(TVHITTESTINFO* p) const { return (HTREEITEM)SendMessage(TVM_HITTEST, 0, (LPARAM)p); }
    BOOL EnsureVisible(HTREEITEM h) { return (BOOL)SendMessage(TVM_ENSUREVISIBLE, 0, (LPARAM)h); }
    // Sorts the direct children of h by text; the zero in wParam keeps deeper levels as they are.
    BOOL SortChildren(HTREEITEM h) { return (BOOL)SendMessage(TVM_SORTCHILDREN, 0, (LPARAM)h); }
    CEdit* EditLabel(HTREEITEM h) { return reinterpret_cast<CEdit*>(FromHandle((HWND)SendMessage(TVM_EDITLABELA, 0, (LPARAM)h))); }
    COLORREF SetBkColor(COLORREF c) { return (COLORREF)SendMessage(TVM_SETBKCOLOR, 0, c); }
    COLORREF SetTextColor(COLORREF c) { return (COLORREF)SendMessage(TVM_SETTEXTCOLOR, 0, c); }
    CEdit* GetEditControl() const { return reinterpret_cast<CEdit*>(FromHandle((HWND)SendMessage(TVM_GETEDITCONTROL))); }
    // The flag travels in wParam and the item in lParam. A null h removes the mark.
    BOOL SetInsertMark(HTREEITEM h, BOOL after = TRUE) { return (BOOL)SendMessage(TVM_SETINSERTMARK, (WPARAM)after, (LPARAM)h); }
    COLORREF GetInsertMarkColor() const { return (COLORREF)SendMessage(TVM_GETINSERTMARKCOLOR); }
    COLORREF SetInsertMarkColor(COLORREF c) { return (COLORREF)SendMessage(TVM_SETINSERTMARKCOLOR, 0, (LPARAM)c); }
};

class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
    { return CWnd::Create(WC_TABCONTROLA, nullptr, style, r, parent, id); }
    CImageList* GetImageList() const { return CImageList::FromHandle((HIMAGELIST)SendMessage(TCM_GETIMAGELIST)); }
    // The tab control does not take ownership, so the list must exist as long as it is in use.
    CImageList* SetImageList(CImageList* p) { return CImageList::FromHandle((HIMAGELIST)SendMessage(TCM_SETIMAGELIST, 0, (LPARAM)p->GetSafeHandle())); }
    int GetItemCount() const { return (int)SendMessage(TCM_GETITEMCOUNT); }
    BOOL GetItem(int n, TCITEMA* p) const { return (BOOL)SendMessage(TCM_GETITEMA, (WPARAM)n, (LPARAM)p); }
    BOOL SetItem(int n, TCITEMA* p) { return (BOOL)SendMessage(TCM_SETITEMA, (WPARAM)n, (LPARAM)p); }
    LONG InsertItem(int n, TCITEMA* p) { return (LONG)SendMessage(TCM_INSERTITEMA, (WPARAM)n, (LPARAM)p); }
    LONG InsertItem(int n, LPCTSTR s);
    BOOL DeleteItem(int n) { return (BOOL)SendMessage(TCM_DELETEITEM, (WPARAM)n); }
    BOOL DeleteAllItems() { return (BOOL)SendMessage(TCM_DELETEALLITEMS); }
    BOOL GetItemRect(int n, LPRECT r) const { return (BOOL)SendMessage(TCM_GETITEMRECT, (WPARAM)n, (LPARAM)r); }
    int GetCurSel() const { return (int)SendMessage(TCM_GETCURSEL); }
    // Returns the previous index. No TCN_SELCHANGE is sent, so the caller must switch the visible
    // page itself.
    int SetCurSel(int n) { return (int)SendMessage(TCM_SETCURSEL, (WPARAM)n); }
    int GetCurFocus() const { return (int)SendMessage(TCM_GETCURFOCUS); }
    // In a control without TCS_BUTTONS this also selects the tab and sends the change
    // notifications, in contrast to SetCurSel.
    void SetCurFocus(int n) { SendMessage(TCM_SETCURFOCUS, (WPARAM)n); }
    // Width and height travel as low and high word, both in the argument and in the returned
    // previous size.
    CSize SetItemSize(CSize s) { return CSize((DWORD)SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(s.cx, s.cy))); }
    void SetPadding(CSize s) { SendMessage(TCM_SETPADDING, 0, MAKELPARAM(s.cx, s.cy)); }
    int GetRowCount() const { return (int)SendMessage(TCM_GETROWCOUNT); }
    // TRUE turns a display area into the window rectangle that surrounds it; FALSE does the
    // reverse, which is how to find the room for a page.
    void AdjustRect(BOOL larger, LPRECT r) { SendMessage(TCM_ADJUSTRECT, larger, (LPARAM)r); }
    int HitTest(TCHITTESTINFO* p) const { return (int)SendMessage(TCM_HITTEST, 0, (LPARAM)p); }
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    BOOL OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) override;
};

class CIPAddressCtrl : public CWnd {
    DECLARE_DYNAMIC(CIPAddressCtrl)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
    { return CWnd::Create(WC_IPADDRESSA, nullptr, style, r, parent, id); }
    BOOL IsBlank() const { return (BOOL)SendMessage(IPM_ISBLANK); }
    void ClearAddress() { SendMessage(IPM_CLEARADDRESS); }
    int GetAddress(BYTE& a, BYTE& b, BYTE& c, BYTE& d) const;
    // The return value is the number of fields filled in, so less than 4 means an incomplete
    // address even though addr was written.
    int GetAddress(DWORD& addr) const { return (int)SendMessage(IPM_GETADDRESS, 0, (LPARAM)&addr); }
    void SetAddress(DWORD addr) { SendMessage(IPM_SETADDRESS, 0, (LPARAM)addr); }
    void SetAddress(BYTE a, BYTE b, BYTE c, BYTE d) { SetAddress(MAKEIPADDRESS(a, b, c, d)); }
    // Fields count from 0 to 3. A larger number moves the focus to the first blank field, or to
    // the first field if none is blank.
    void SetFieldFocus(WORD n) { SendMessage(IPM_SETFOCUS, n); }
    // The range is packed with hi in the high byte and lo in the low byte: 10 to 20 is sent as
    // 0x140A.
    void SetFieldRange(int n, BYTE lo, BYTE hi) { SendMessage(IPM_SETRANGE, (WPARAM)n, MAKEIPRANGE(lo, hi)); }
};

class CHotKeyCtrl : public CWnd {
    DECLARE_DYNAMIC(CHotKeyCtrl)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
    { return CWnd::Create(HOTKEY_CLASSA, nullptr, style, r, parent, id); }
    // The key goes in the low byte and the modifiers in the high byte: Ctrl+S is 0x0253. The
    // modifiers are HOTKEYF_ flags, whose Shift and Alt bits differ from the MOD_ flags of
    // RegisterHotKey, so translate them before registering.
    void SetHotKey(WORD vk, WORD mods) { SendMessage(HKM_SETHOTKEY, MAKEWORD(vk, mods)); }
    DWORD GetHotKey() const { return (DWORD)SendMessage(HKM_GETHOTKEY); }
    // Splits the low word in the same way as SetHotKey builds it. A vk of 0 means that no key is
    // set.
    void GetHotKey(WORD& vk, WORD& mods) const { DWORD k = GetHotKey(); vk = LOBYTE(LOWORD(k)); mods = HIBYTE(LOWORD(k)); }
    // The first argument lists modifier combinations to refuse (HKCOMB_ flags), and mods is what
    // the control adds in their place.
    void SetRules(WORD invalid, WORD mods) { SendMessage(HKM_SETRULES, invalid, MAKELPARAM(mods, 0)); }
};

class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    // Loads the rich edit library on first use.
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id);
    BOOL CanUndo() const { return (BOOL)SendMessage(EM_CANUNDO); }
    // Zero asks whether some format on the clipboard can be pasted; otherwise fmt names a single
    // clipboard format.
    BOOL CanPaste(UINT fmt = 0) const { return (BOOL)SendMessage(EM_CANPASTE, fmt); }
    int GetLineCount() const { return (int)SendMessage(EM_GETLINECOUNT); }
    BOOL GetModify() const { return (BOOL)SendMessage(EM_GETMODIFY); }
    void SetModify(BOOL b = TRUE) { SendMessage(EM_SETMODIFY, b); }
    void GetSel(CHARRANGE& cr) const { SendMessage(EM_EXGETSEL, 0, (LPARAM)&cr); }
    // Goes through CHARRANGE, whose 32-bit ends avoid the 16-bit limit of the packed edit control
    // form.
    void GetSel(long& s, long& e) const { CHARRANGE cr{}; GetSel(cr); s = cr.cpMin; e = cr.cpMax; }
    // The range 0 to -1 selects the whole text. Unlike CEdit::SetSel, this sends no message to
    // scroll the caret into view.
    void SetSel(long s, long e) { CHARRANGE cr{s, e}; SendMessage(EM_EXSETSEL, 0, (LPARAM)&cr); }
    void SetSel(CHARRANGE& cr) { SendMessage(EM_EXSETSEL, 0, (LPARAM)&cr); }
    void ReplaceSel(LPCTSTR s, BOOL undo = FALSE) { SendMessage(EM_REPLACESEL, undo, (LPARAM)s); }
    // Uses the extended message because EM_LIMITTEXT is meant for smaller sizes. Zero selects the
    // default limit of 64K characters, not an unlimited one.
    void LimitText(long n = 0) { SendMessage(EM_EXLIMITTEXT, 0, n); }
    long GetLimitText() const { return (long)SendMessage(EM_GETLIMITTEXT); }
    long LineFromChar(long n) const { return (long)SendMessage(EM_EXLINEFROMCHAR, 0, n); }
    int LineIndex(int n = -1) const { return (int)SendMessage(EM_LINEINDEX, (WPARAM)n); }
    int LineLength(int n = -1) const { return (int)SendMessage(EM_LINELENGTH, (WPARAM)n); }
    void LineScroll(int lines, int chars = 0) { SendMessage(EM_LINESCROLL, (WPARAM)chars, lines); }
    BOOL SetReadOnly(BOOL b = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, b); }
    // A nonzero sys picks the system window colour and makes c irrelevant.
    COLORREF SetBackgroundColor(BOOL sys, COLORREF c) { return (COLORREF)SendMessage(EM_SETBKGNDCOLOR, sys, c); }
    // The control tells structure versions apart by cbSize, so it is set before the message. The
    // wParam of 0 asks for the default format; GetSelectionCharFormat passes 1 for the selection.
    DWORD GetDefaultCharFormat(CHARFORMATA& cf) const { cf.cbSize = sizeof cf; return (DWORD)SendMessage(EM_GETCHARFORMAT, 0, (LPARAM)&cf); }
    // The members named in dwMask are applied and the rest left alone, so the caller must set that
    // mask.
    BOOL SetDefaultCharFormat(CHARFORMATA& cf) { cf.cbSize = sizeof cf; return (BOOL)SendMessage(EM_SETCHARFORMAT, 0, (LPARAM)&cf); }
    // Where the selection mixes formats, dwMask in the result shows which attributes are the same
    // throughout. Check it before trusting a member.
    DWORD GetSelectionCharFormat(CHARFORMATA& cf) const { cf.cbSize = sizeof cf; return (DWORD)SendMessage(EM_GETCHARFORMAT, 1, (LPARAM)&cf); }
    BOOL SetSelectionCharFormat(CHARFORMATA& cf) { cf.cbSize = sizeof cf; return (BOOL)SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf); }
    DWORD GetEventMask() const { return (DWORD)SendMessage(EM_GETEVENTMASK); }
    // A rich edit control starts with an empty mask and sends no EN_CHANGE or similar notification
    // until it is enabled here. The message replaces the mask, so combine new flags with
    // GetEventMask.
    DWORD SetEventMask(DWORD m) { return (DWORD)SendMessage(EM_SETEVENTMASK, 0, m); }
    long GetTextLength() const { return (long)SendMessage(WM_GETTEXTLENGTH); }
    // The control calls es.pfnCallback repeatedly until it supplies no more data. Add
    // SFF_SELECTION to fmt to replace the selection instead of the full content, and look at
    // es.dwError afterwards.
    long StreamIn(int fmt, EDITSTREAM& es) { return (long)SendMessage(EM_STREAMIN, (WPARAM)fmt, (LPARAM)&es); }
    long StreamOut(int fmt, EDITSTREAM& es) { return (long)SendMessage(EM_STREAMOUT, (WPARAM)fmt, (LPARAM)&es); }
    void HideSelection(BOOL hide, BOOL perm) { SendMessage(EM_HIDESELECTION, hide, perm); }
    BOOL Undo() { return (BOOL)SendMessage(EM_UNDO); }
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
};

class CStatusBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CStatusBarCtrl)
public:
    BOOL Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
    { return CWnd::Create(STATUSCLASSNAMEA, nullptr, style, r, parent, id); }
    // Pane number and drawing type share wParam: pane 2 with SBT_POPOUT (0x0200) gives 0x0202.
    // Since the type sits above the low byte, the pane must be below 256.
    BOOL SetText(LPCTSTR s, int pane, int type) { return (BOOL)SendMessage(SB_SETTEXTA, (WPARAM)(pane | type), (LPARAM)s); }
    CString GetText(int pane, int* type = nullptr) const;
    int GetTextLength(int pane, int* type = nullptr) const;
    // The entries are right edges in client coordinates, not widths. With 100, 250, -1 the second
    // pane is 150 pixels wide and the third reaches to the border.
    BOOL SetParts(int n, int* widths) { return (BOOL)SendMessage(SB_SETPARTS, (WPARAM)n, (LPARAM)widths); }
    // Returns the total number of parts, whatever the capacity n is, so it can be used to size the
    // array.
    int GetParts(int n, int* widths) const { return (int)SendMessage(SB_GETPARTS, (WPARAM)n, (LPARAM)widths); }
    // Writes three integers: the horizontal border, the vertical border and the gap between panes.
    // The array must have room for them.
    BOOL GetBorders(int* b) const { return (BOOL)SendMessage(SB_GETBORDERS, 0, (LPARAM)b); }
    // The new height shows after the bar has received a WM_SIZE message.
    void SetMinHeight(int h) { SendMessage(SB_SETMINHEIGHT, (WPARAM)h); }
    // Simple mode displays a single text in place of the panes. The panes keep their contents and
    // reappear when it is switched off.
    BOOL SetSimple(BOOL b = TRUE) { return (BOOL)SendMessage(SB_SIMPLE, b); }
    BOOL GetRect(int pane, LPRECT r) const { return (BOOL)SendMessage(SB_GETRECT, (WPARAM)pane, (LPARAM)r); }
    BOOL SetIcon(int pane, HICON h) { return (BOOL)SendMessage(SB_SETICON, (WPARAM)pane, (LPARAM)h); }
    // Tips require the SBARS_TOOLTIPS style, and appear for panes that show just an icon or whose
    // text is cut off.
    void SetTipText(int pane, LPCTSTR s) { SendMessage(SB_SETTIPTEXTA, (WPARAM)pane, (LPARAM)s); }
    // Reached for a pane set with SBT_OWNERDRAW, where the value passed as text is handed on as
    // item data instead of being drawn.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    BOOL OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) override;
};
