// The second message group: picture statics tell their parents about a new rectangle.
#pragma once

#include "EngineMessages.h"

static const UINT WM_USER_GRAFIK_UPDATE_AND_INVALIDATE = ::RegisterWindowMessageA(TELV_MSG_STRING_GRAFIK_UPDATE_AND_INVALIDATE);
