/*
 * Turns a position or size change of the control into a message to its parent, with the control's
 * pointer in wParam.
 */
#include "StaticGrafikInvalidate.h"

#include "EngineMessages.h"

namespace {
const UINT WM_USER_GRAFIK_UPDATE_AND_INVALIDATE_STATIC =
    ::RegisterWindowMessageA(TELV_MSG_STRING_GRAFIK_UPDATE_AND_INVALIDATE);
}

IMPLEMENT_DYNAMIC(CStaticGrafikInvalidate, CStatic)

BEGIN_MESSAGE_MAP(CStaticGrafikInvalidate, CStatic)
    ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

CStaticGrafikInvalidate::CStaticGrafikInvalidate() : m_rect(0, 0, 0, 0) {}

CStaticGrafikInvalidate::~CStaticGrafikInvalidate() {}

void CStaticGrafikInvalidate::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CStatic::OnWindowPosChanged(lpwndpos);
    HWND hParent = ::GetParent(m_hWnd);
    if (!hParent)
        return;
    CRect rc;
    GetWindowRect(&rc);
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<LPPOINT>(&rc), 2);
    // Stored before the send: SendMessage returns only after the parent has handled the message,
    // and its handler can read m_rect through the pointer.
    m_rect = rc;
    ::SendMessageA(hParent, WM_USER_GRAFIK_UPDATE_AND_INVALIDATE_STATIC, reinterpret_cast<WPARAM>(this), 0);
}
