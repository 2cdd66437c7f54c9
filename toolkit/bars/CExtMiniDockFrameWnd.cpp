#include "CExtMiniDockFrameWnd.h"

IMPLEMENT_DYNCREATE(CExtMiniDockFrameWnd, CMiniDockFrameWnd)

CExtMiniDockFrameWnd::CExtMiniDockFrameWnd() = default;

CExtMiniDockFrameWnd::~CExtMiniDockFrameWnd() = default;
