// The program's dialog base: registration with the document, its update hints, and the
// themed background that every dialog of the program shares (also behind its statics).
#include "DocumentEx.h"

#include "VersionInfo.h"

namespace
{
// Only the first visible dialog that takes the focus in a run erases the default way once more.
bool g_bFirstFocus = true;
}

IMPLEMENT_DYNCREATE(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_CTLCOLOR()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CDialogEx::CDialogEx() : m_pDocument(nullptr), m_hbrBackground(nullptr), m_bEraseDefault(TRUE) {}

CDialogEx::CDialogEx(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_pDocument(nullptr), m_hbrBackground(nullptr), m_bEraseDefault(TRUE)
{
}

CDialogEx::~CDialogEx()
{
    // Signs off from the document, which would otherwise keep a pointer to a destroyed dialog.
    if (m_pDocument)
        m_pDocument->RemoveDialog(this);
    DeleteBackgroundBrush();
}

// Returns whether the window was visible before the call, as ShowWindow does. Any command except
// hiding or minimising is followed by a full update without a sender or hint.
BOOL CDialogEx::ShowDialog(int nCmdShow)
{
    const BOOL wasVisible = m_hWnd ? ::ShowWindow(m_hWnd, nCmdShow) : FALSE;
    if (nCmdShow != SW_HIDE && nCmdShow != SW_MINIMIZE)
        OnUpdate(nullptr, 0, nullptr);
    return wasVisible;
}

void CDialogEx::InitialUpdate()
{
    if (m_hWnd)
        UpdateData(FALSE);
    OnUpdate(nullptr, 0, nullptr);
}

void CDialogEx::DeleteBackgroundBrush()
{
    if (m_hbrBackground)
        ::DeleteObject(m_hbrBackground);
    // The null makes repeated calls harmless and tells OnEraseBkgnd to build a new brush.
    m_hbrBackground = nullptr;
}

void CDialogEx::PaintBackground(CDC* pDC)
{
    HDC hDC = pDC ? pDC->GetSafeHdc() : nullptr;
    if (!hDC || !m_hWnd)
        return;
    // Grown by 5 on every side, so a client area of 200 x 100 is painted from -5 to 205 and -5 to
    // 105; the pane's edges fall outside and are clipped.
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    ::InflateRect(&rc, 5, 5);
    if (VsIsAppThemed() && VsIsThemeActive())
    {
        if (HTHEME theme = VsOpenThemeData(m_hWnd, L"Tab"))
        {
            VsDrawThemeBackground(theme, hDC, 9, 0, &rc, nullptr);   // the tab pane
            VsCloseThemeData(theme);
            return;
        }
    }
    ::FillRect(hDC, &rc, ::GetSysColorBrush(COLOR_BTNFACE));
}

BOOL CDialogEx::OnEraseBkgnd(CDC* pDC)
{
    BOOL result = TRUE;
    if (m_bEraseDefault)
    {
        // The default erase runs until it succeeds once; then the flag is cleared and only
        // PaintBackground draws.
        result = static_cast<BOOL>(Default());
        if (result)
            m_bEraseDefault = FALSE;
    }
    PaintBackground(pDC);
    if (!m_hbrBackground && pDC && m_hWnd)
    {
        // The statics draw on a brush of the same picture, lined up with the dialog.
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        HDC hDC = pDC->GetSafeHdc();
        HDC mem = ::CreateCompatibleDC(hDC);
        // At least 1 x 1, so that an empty client area still yields a bitmap.
        HBITMAP bitmap = ::CreateCompatibleBitmap(hDC, rc.right > 0 ? rc.right : 1, rc.bottom > 0 ? rc.bottom : 1);
        if (mem && bitmap)
        {
            HGDIOBJ old = ::SelectObject(mem, bitmap);
            CDC memDC;
            memDC.Attach(mem);
            PaintBackground(&memDC);
            // Detached because the CDC destructor would otherwise delete the memory DC, which is
            // still needed below.
            memDC.Detach();
            ::SelectObject(mem, old);
            // Made after the bitmap is deselected. The brush keeps its own copy of the picture, so
            // the bitmap can be deleted right away.
            m_hbrBackground = ::CreatePatternBrush(bitmap);
        }
        if (bitmap)
            ::DeleteObject(bitmap);
        if (mem)
            ::DeleteDC(mem);
    }
    return result;
}

HBRUSH CDialogEx::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor != CTLCOLOR_STATIC)
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pDC)
    {
        pDC->SetBkMode(TRANSPARENT);
        if (pWnd && pWnd->m_hWnd && m_hWnd)
        {
            // Shifts the brush to the dialog's origin: for a static at (20, 30) it is set to (-20,
            // -30), and the picture's point (20, 30) lands on the static's corner.
            POINT origin = {0, 0};
            ::MapWindowPoints(pWnd->m_hWnd, m_hWnd, &origin, 1);
            ::SetBrushOrgEx(pDC->GetSafeHdc(), -origin.x, -origin.y, nullptr);
        }
    }
    // The brush remains the dialog's property; the control only draws with it.
    return m_hbrBackground;
}

void CDialogEx::OnSysColorChange()
{
    CDialog::OnSysColorChange();
    // The picture holds the old colours; the next erase makes a new one.
    DeleteBackgroundBrush();
}

void CDialogEx::OnDestroy()
{
    DeleteBackgroundBrush();
    CDialog::OnDestroy();
}

void CDialogEx::OnSetFocus(CWnd* pOldWnd)
{
    CDialog::OnSetFocus(pOldWnd);
    if (g_bFirstFocus && m_hWnd && ::IsWindowVisible(m_hWnd))
    {
        // The next erase of this dialog goes through Default again, even if that had already
        // succeeded.
        m_bEraseDefault = TRUE;
        g_bFirstFocus = false;
    }
}
