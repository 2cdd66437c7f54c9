/*
 * Edits numbers and text by overwriting: the input handlers read the window text through ReadRaw,
 * which drops the separators and gives the selection in digit positions. They change that raw text
 * and pass it with the new selection to Show, which filters, limits, groups and writes it back.
 * Values set by code end in Show as well, so the display rules are kept in one place. A count in
 * m_bInternalUpdate, raised around silent changes, lets OnChildNotify hold EN_CHANGE back from the
 * parent.
 */
#include "EditReplace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{
const char kHexDigits[] = "0123456789abcdefABCDEF";

// The counter is an int because a byte would wrap at 0xFF and the last loop would not end. From
// 0x7F to 0xA0 only 0x91 is let in.
CString FreeTextAlphabet()
{
    CString s("\x0C");
    for (int c = 0x20; c <= 0x7E; ++c)
        s += static_cast<char>(c);
    s += static_cast<char>(0x91);
    for (int c = 0xA1; c <= 0xFF; ++c)
        s += static_cast<char>(c);
    return s;
}

bool ShiftDown()
{
    return ::GetKeyState(VK_SHIFT) < 0;
}
} // namespace

BEGIN_MESSAGE_MAP(CEditReplace, CExtEdit)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
    ON_WM_LBUTTONUP()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CEditReplace::CEditReplace()
    : m_bInternalUpdate(0), m_nMin(0), m_nMax(0xFFFFFFFFll), m_chPad('0'), m_nNotation(kHex), m_chSeparator(' '),
      m_nGroupSize(2), m_bGroupFromRight(true), m_strAllowed(kHexDigits), m_bVariableWidth(false)
{
}

// Replaces the unsigned range of the base constructor; the notation stays hexadecimal until
// SetMode is called.
CEditReplaceInt::CEditReplaceInt()
{
    m_nMin = -2147483647ll - 1;
    m_nMax = 2147483647ll;
}

int& CEditReplace::ShiftDirection() const
{
    static int s_nDirection = 0;
    return s_nDirection;
}

int& CEditReplaceInt::ShiftDirection() const
{
    static int s_nDirection = 0;
    return s_nDirection;
}

// May be called before the window exists: the fields are set in any case, and just the redisplay
// needs a window. With several bits set the first match wins, so kHex | kDecimal gives
// hexadecimal.
void CEditReplace::SetMode(int notation, bool variableWidth)
{
    m_chPad = '0';
    m_chSeparator = ' ';
    if (notation & kHex)
    {
        m_nNotation = kHex;
        m_strAllowed = kHexDigits;
        m_nGroupSize = 2;
    }
    else if (notation & kBinary)
    {
        m_nNotation = kBinary;
        m_strAllowed = "01";
        m_nGroupSize = 8;
    }
    else if (notation & kDecimal)
    {
        m_nNotation = kDecimal;
        // A signed number needs its sign to be shown at all.
        m_strAllowed = IsSigned() ? "-0123456789" : "0123456789";
        m_nGroupSize = 8;
    }
    else if (notation & kDecimalText)
    {
        m_nNotation = kDecimalText;
        m_strAllowed = ",.0123456789";
        m_nGroupSize = 0;
    }
    else
    {
        m_nNotation = kFreeText;
        m_strAllowed = FreeTextAlphabet();
        m_chPad = ' ';
        m_nGroupSize = 0;
    }
    m_bVariableWidth = variableWidth;
    if (!m_hWnd)
        return;
    int start = 0, end = 0;
    SetValueOf(IsNumeric() ? ValueOf(ReadRaw(start, end)) : 0, false);
}

int CEditReplace::TextLimit() const
{
    if (!m_hWnd)
        return 0x7FFFFFFE;
    // Capped while still unsigned, since a limit such as 0xFFFFFFFF would turn into -1 as an int.
    return static_cast<int>(std::min<UINT>(GetLimitText(), 0x7FFFFFFE));
}

long long CEditReplace::ValueOf(const CString& raw) const
{
    switch (m_nNotation)
    {
    case kHex:
    {
        // strtoul would return its maximum for more than 32 bits, so the last 8 digits are kept:
        // 123456789 is read as 0x23456789.
        CString digits = raw;
        if (digits.GetLength() > 8)
            digits = digits.Right(8);
        return static_cast<long long>(std::strtoul(digits, nullptr, 16));
    }
    case kBinary:
    {
        CString digits = raw;
        if (digits.GetLength() > 32)
            digits = digits.Right(32);
        unsigned long v = 0;
        for (int i = 0; i < digits.GetLength(); ++i)
            v = (v << 1) | (digits[i] == '1' ? 1u : 0u);
        return static_cast<long long>(v);
    }
    // Parsed in 64 bits so that Show can still see a value beyond the range: 9999999999 stays
    // above 4294967295 and is brought down to it there.
    case kDecimal:
        if (IsSigned())
            return std::strtoll(raw, nullptr, 10);
        return static_cast<long long>(std::strtoull(raw, nullptr, 10));
    default:
        return 0;
    }
}

CString CEditReplace::FormatNumber(long long value) const
{
    CString text;
    switch (m_nNotation)
    {
    case kHex:
        text.Format("%lX", static_cast<unsigned long>(value));
        break;
    case kBinary:
    {
        unsigned long v = static_cast<unsigned long>(value);
        // The body runs before the test, so 0 still gives one digit; 5 grows as 1, 01, 101.
        do
        {
            text.Insert(0, (v & 1) ? '1' : '0');
            v >>= 1;
        } while (v);
        break;
    }
    default:
        if (IsSigned())
            text.Format("%ld", static_cast<long>(value));
        else
            text.Format("%lu", static_cast<unsigned long>(value));
        break;
    }
    return text;
}

unsigned long CEditReplace::GetValue() const
{
    if (!m_hWnd)
        return 0;
    int start = 0, end = 0;
    return static_cast<unsigned long>(ValueOf(ReadRaw(start, end)));
}

// Not virtual: a call through a CEditReplace pointer reaches the unsigned version, which returns
// 4294967295 for a decimal -1.
long CEditReplaceInt::GetValue() const
{
    if (!m_hWnd)
        return 0;
    int start = 0, end = 0;
    return static_cast<long>(ValueOf(ReadRaw(start, end)));
}

void CEditReplace::SetValue(unsigned long value, bool notify)
{
    SetValueOf(static_cast<long long>(value), notify);
}

void CEditReplaceInt::SetValue(long value, bool notify)
{
    SetValueOf(static_cast<long long>(value), notify);
}

// Pads to the smaller of the text limit and the widest 32-bit number of the notation: 0x1A with a
// limit of 4 becomes 001A, shown as 00 1A. Leading digits that do not fit are cut. Text notations
// have no value and show 0.
void CEditReplace::SetValueOf(long long value, bool notify)
{
    if (!m_hWnd)
        return;
    CString text = IsNumeric() ? FormatNumber(value) : CString("0");
    if (!m_bVariableWidth && IsNumeric())
    {
        const int most = m_nNotation == kHex ? 8 : (m_nNotation == kBinary ? 32 : 10);
        const int width = std::min(TextLimit(), most);
        if (text.GetLength() > width)
            text = text.Right(width);
        while (text.GetLength() < width)
            text.Insert(0, static_cast<char>(m_chPad));
    }
    Show(text, 0, 1, notify);
}

void CEditReplace::SetText(const char* text, bool notify)
{
    if (!m_hWnd)
        return;
    Show(CString(text ? text : ""), 0, 0, notify, false);
}

// Each separator in front of a selection edge moves that edge one to the left. In "12 34" with the
// 3 selected, 3 to 4 becomes 2 to 3 in "1234". Without groups, blanks are content and stay.
CString CEditReplace::ReadRaw(int& start, int& end) const
{
    CString shown;
    GetWindowText(shown);
    int selStart = 0, selEnd = 0;
    GetSel(selStart, selEnd);
    CString raw;
    start = selStart;
    end = selEnd;
    for (int i = 0; i < shown.GetLength(); ++i)
    {
        if (m_nGroupSize > 0 && shown[i] == m_chSeparator)
        {
            if (i < selStart)
                --start;
            if (i < selEnd)
                --end;
            continue;
        }
        raw += shown[i];
    }
    start = std::max(0, std::min(start, raw.GetLength()));
    end = std::max(start, std::min(end, raw.GetLength()));
    return raw;
}

// A text with room left lets the cursor stand one past its last character, where typing appends; a
// full text holds it on the last one. With 8 digits and a limit of 8, position 8 becomes 7; with a
// limit of 10 it stays 8.
void CEditReplace::ClampCursor(int length, int& start, int& end) const
{
    const int limit = TextLimit();
    int cursor = start;
    if (length < limit)
        cursor = std::min(cursor, length);
    else
        cursor = std::min(cursor, limit - 1);
    cursor = std::max(cursor, 0);
    start = cursor;
    end = cursor + 1;
}

void CEditReplace::Show(CString raw, int start, int end, bool notify, bool bSelect)
{
    // 1. Only the alphabet's characters.
    CString kept;
    bool removed = false;
    for (int i = 0; i < raw.GetLength(); ++i)
    {
        if (m_strAllowed.Find(raw[i]) >= 0)
            kept += raw[i];
        else
            removed = true;
    }
    raw = kept;
    if (removed)
    {
        start = 0;
        end = 1;
    }
    const int limit = TextLimit();
    // 2. The range, written at the length the text had.
    if (IsNumeric())
    {
        // The minimum itself also goes through the rewrite, which turns an emptied text into 0
        // when the minimum is 0. Zeros keep the length: 0000 becomes 0 and then 0000 again.
        const long long v = ValueOf(raw);
        const bool above = v > m_nMax, notAbove = v <= m_nMin;
        if (above || notAbove)
        {
            CString limitText = FormatNumber(above ? m_nMax : m_nMin);
            const int width = std::min(raw.GetLength(), limit);
            while (limitText.GetLength() < width)
                limitText.Insert(0, '0');
            raw = limitText;
        }
    }
    // 3. The text limit.
    if (raw.GetLength() > limit)
        raw = raw.Left(limit);
    // 4. Groups counted from the right end, a separator between neighbours; positions
    // behind a separator move with it.
    const int length = raw.GetLength();
    CString shown;
    // Traced for 12345 in groups of 2 with the 4 selected (3 to 4): separators go in before index
    // 1 and 3, giving 1 23 45, and the selection moves to 5 and 6.
    int shownStart = start, shownEnd = end;
    for (int i = 0; i < length; ++i)
    {
        const int fromEnd = m_bGroupFromRight ? length - i : i;
        if (m_nGroupSize > 0 && i > 0 && fromEnd % m_nGroupSize == 0)
        {
            shown += m_chSeparator;
            if (i <= start)
                ++shownStart;
            if (i < end)
                ++shownEnd;
        }
        shown += raw[i];
    }
    // An empty selection right at a separator would have its start moved but not its end.
    if (end <= start)
        shownEnd = shownStart;

    CString current;
    GetWindowText(current);
    if (current != shown)
    {
        if (!notify)
            ++m_bInternalUpdate;
        SetWindowText(shown);
        if (!notify)
            --m_bInternalUpdate;
    }
    if (bSelect)
    {
        SetSel(shownStart, shownEnd, TRUE);
        SendMessage(EM_SCROLLCARET);
    }
}

// Replaces the selected characters. In a fixed width a longer selection is filled with the typed
// character: 0 typed over 345 in 12345678 gives 12000678. With a variable width one character
// takes the place of them all.
void CEditReplace::OnChar(UINT nChar, UINT, UINT)
{
    if (GetStyle() & ES_READONLY)
        return;
    char ch = static_cast<char>(nChar);
    if (GetStyle() & ES_UPPERCASE)
        ::CharUpperBuffA(&ch, 1);
    else if (GetStyle() & ES_LOWERCASE)
        ::CharLowerBuffA(&ch, 1);
    // Backspace also arrives as character 8; it is in none of the alphabets SetMode chooses and is
    // dropped here, since OnKeyDown has handled it.
    if (nChar > 0xFF || ch == '\0' || m_strAllowed.Find(ch) < 0)
        return;
    int start = 0, end = 0;
    CString raw = ReadRaw(start, end);
    const int n = end - start;
    CString typed(ch, (n >= 2 && !m_bVariableWidth) ? n : 1);
    raw = raw.Left(start) + typed + raw.Mid(end);
    int cursor = n > 1 ? end : start + 1;
    cursor = std::min(cursor, TextLimit());
    int selEnd = cursor;
    ClampCursor(std::min(raw.GetLength(), TextLimit()), cursor, selEnd);
    Show(raw, cursor, selEnd, true);
}

// The base handler is not called, so the native edit neither moves the caret nor deletes; each key
// is worked out on the raw text and shown once at the end. Deletions notify the parent, moves do
// not.
void CEditReplace::OnKeyDown(UINT nChar, UINT, UINT)
{
    if (GetStyle() & ES_READONLY)
        return;
    int start = 0, end = 0;
    CString raw = ReadRaw(start, end);
    const int length = raw.GetLength();
    const int limit = std::min(TextLimit(), length);
    const bool shift = ShiftDown();
    int& direction = ShiftDirection();
    // A key without Shift ends the extended selection, so the next Shift move chooses its
    // direction afresh.
    if (!shift)
        direction = 0;
    bool notify = false;
    const CString pads = [&] {
        CString p;
        for (int i = start; i < std::max(end, start + 1) && i < length; ++i)
            p += static_cast<char>(m_chPad);
        return p;
    }();
    switch (nChar)
    {
    // In a fixed width, Backspace on the 3 of 1234 gives 1204 and moves to the 2; a variable width
    // gives 124.
    case VK_BACK:
        notify = true;
        if (end - start <= 1)
        {
            if (start < length)
                raw = m_bVariableWidth ? raw.Left(start) + raw.Mid(start + 1)
                                       : raw.Left(start) + static_cast<char>(m_chPad) + raw.Mid(start + 1);
            start = std::max(0, start - 1);
        }
        else
        {
            raw = raw.Left(start) + (m_bVariableWidth ? CString() : pads) + raw.Mid(end);
        }
        end = start + 1;
        break;
    case VK_DELETE:
        if (shift)
            break;
        notify = true;
        raw = raw.Left(start) + (m_bVariableWidth ? CString() : pads) + raw.Mid(std::max(end, start + 1));
        end = start + 1;
        break;
    case VK_HOME:
        if (!shift)
        {
            start = 0;
            end = 1;
        }
        else if (direction == 1)
        {
            // The selection turns over at its fixed start: 3 to 6 becomes 0 to 3, growing left.
            end = start;
            start = 0;
            direction = end - start <= 1 ? 0 : -1;
        }
        else
        {
            start = 0;
            direction = -1;
        }
        break;
    case VK_END:
        if (!shift)
        {
            start = std::max(0, length - 1);
            end = start + 1;
        }
        else if (direction == -1)
        {
            start = std::max(0, end - 1);
            end = limit;
            direction = end - start <= 1 ? 0 : 1;
        }
        else
        {
            end = limit;
            direction = 1;
        }
        break;
    case VK_LEFT:
        if (!shift)
        {
            start = std::max(0, start - 1);
            end = start + 1;
        }
        else if (direction == 1)
        {
            // Shrinks a selection that grew right. At one character the direction is cleared, so
            // after 2 to 4 and 2 to 3 the next Shift+Left gives 1 to 3.
            end = std::max(start + 1, end - 1);
            direction = end - start <= 1 ? 0 : 1;
        }
        else
        {
            start = std::max(0, start - 1);
            direction = -1;
        }
        break;
    case VK_RIGHT:
        if (!shift)
        {
            start = std::min(start + 1, TextLimit());
            end = start + 1;
        }
        else if (direction == -1)
        {
            start = std::min(end - 1, start + 1);
            direction = end - start <= 1 ? 0 : -1;
        }
        else
        {
            end = std::min(end + 1, limit);
            direction = 1;
        }
        break;
    default:
        if (end <= start)
            end = start + 1;
        break;
    }
    // Done last, because a deletion may have shortened the text under the cursor.
    if (end - start <= 1)
        ClampCursor(std::min(raw.GetLength(), TextLimit()), start, end);
    Show(raw, start, end, notify);
}

void CEditReplace::OnSetFocus(CWnd* pOldWnd)
{
    CExtEdit::OnSetFocus(pOldWnd);
    int start = 0, end = 0;
    const CString raw = ReadRaw(start, end);
    const int limit = TextLimit();
    start = limit < 2 ? std::max(0, limit - 1) : 0;
    Show(raw, start, start + 1, false);
}

void CEditReplace::OnLButtonUp(UINT nFlags, CPoint point)
{
    int start = 0, end = 0;
    const CString raw = ReadRaw(start, end);
    // A plain click leaves no selection, so it is widened to one character; a dragged one is kept.
    if (end - start <= 1)
        ClampCursor(raw.GetLength(), start, end);
    Show(raw, start, end, false);
    CExtEdit::OnLButtonUp(nFlags, point);
}

// CWnd::WindowProc still dispatches through this class's message map, so OnKeyDown, OnChar and
// OnContextMenu are reached; just the themed base's own WindowProc is passed over.
LRESULT CEditReplace::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Keys, characters and the context menu follow the overwrite rules alone: the themed
    // edit's clipboard keys, keypad entry and edit menu would break the digits' layout.
    if (message == WM_KEYDOWN || message == WM_CHAR || message == WM_CONTEXTMENU)
        return CWnd::WindowProc(message, wParam, lParam);
    return CExtEdit::WindowProc(message, wParam, lParam);
}

void CEditReplace::OnContextMenu(CWnd*, CPoint)
{
    // No context menu: cutting or pasting would break the fixed layout of the digits.
}

// SetWindowText in Show sends EN_CHANGE before it returns, while the count is still raised; TRUE
// reports it as handled, which ends its way to the parent's handler.
BOOL CEditReplace::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The change notification reaches the parent only for changes it did not make itself.
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && m_bInternalUpdate)
        return TRUE;
    return CExtEdit::OnChildNotify(message, wParam, lParam, pResult);
}
