// The user interface's registered window messages: the common group. Each unit that
// includes this header registers the group in its own static initialisation (the
// constants have internal linkage); the same string yields the same id in every unit.
#pragma once

#include "EngineMessages.h"

// Registered ids are known only at run time (0xC000 to 0xFFFF, or 0 if registration fails), so
// they cannot be case labels, and a message map needs ON_REGISTERED_MESSAGE instead of ON_MESSAGE.
static const UINT SERIAL_MSG_WRITE_BUFFER_EMPTY = ::RegisterWindowMessageA(TELV_MSG_STRING_SERIAL_WRITE_BUFFER_EMPTY);
static const UINT SERIAL_MSG_DATA_READ = ::RegisterWindowMessageA(TELV_MSG_STRING_SERIAL_DATA_READ);
static const UINT SERIAL_MSG_COM_EVENT = ::RegisterWindowMessageA(TELV_MSG_STRING_SERIAL_COM_EVENT);
static const UINT WM_USER_PRINT_OUT1 = ::RegisterWindowMessageA(TELV_MSG_STRING_PRINT_OUT1);
static const UINT WM_USER_PRINT_OUT2 = ::RegisterWindowMessageA(TELV_MSG_STRING_PRINT_OUT2);
static const UINT WM_USER_SCROLL_UPDATE = ::RegisterWindowMessageA(TELV_MSG_STRING_SCROLL_UPDATE);
static const UINT WM_USER_CLEAR_OUTPUT_WIN = ::RegisterWindowMessageA(TELV_MSG_STRING_CLEAR_OUTPUT_WIN);
static const UINT WM_USER_SHOW_OUTPUT_WIN = ::RegisterWindowMessageA(TELV_MSG_STRING_SHOW_OUTPUT_WIN);
static const UINT WM_USER_DESTROY_OUTPUT_WIN = ::RegisterWindowMessageA(TELV_MSG_STRING_DESTROY_OUTPUT_WIN);
static const UINT WM_USER_CLOSE_ABOUT_DLG = ::RegisterWindowMessageA(TELV_MSG_STRING_CLOSE_ABOUT_DLG);
// CTelvView::ProbeChip passes a pointer to a local text in WPARAM, so there the message must be
// sent, not posted; a receiver that needs the text later must copy it.
static const UINT WM_USER_SHOW_STATUS = ::RegisterWindowMessageA(TELV_MSG_STRING_SHOW_STATUS);
// CTelvView::OnPollTimer posts this with an icon number from 1 to 3 in WPARAM; no pointer is
// involved, so it need not wait for the receiver.
static const UINT WM_USER_SHOW_INDICATOR = ::RegisterWindowMessageA(TELV_MSG_STRING_SHOW_INDICATOR);
// Goes to the document window with both parameters 0, so the message itself does not tell what
// changed. The dialog bar posts it after a new interval or start/stop; CTelvView::ProbeChip sends
// it and waits until it is handled.
static const UINT WM_USER_DEVICE_STATUS_CHANGED = ::RegisterWindowMessageA(TELV_MSG_STRING_DEVICE_STATUS_CHANGED);
static const UINT WM_USER_NEW_FPGA_VALUES_CALC = ::RegisterWindowMessageA(TELV_MSG_STRING_NEW_FPGA_VALUES_CALC);
static const UINT WM_USER_ONLINE_MESSUNG_GRAFIK_INVALIDATE = ::RegisterWindowMessageA(TELV_MSG_STRING_ONLINE_MESSUNG_GRAFIK_INVALIDATE);
static const UINT WM_USER_THEMESWITCH_BEFORE_CHANGING = ::RegisterWindowMessageA(TELV_MSG_STRING_THEMESWITCH_BEFORE_CHANGING);
static const UINT WM_USER_THEMESWITCH_AFTER_CHANGING = ::RegisterWindowMessageA(TELV_MSG_STRING_THEMESWITCH_AFTER_CHANGING);
static const UINT WM_USER_DEVICE_SCAN_FINISHED = ::RegisterWindowMessageA(TELV_MSG_STRING_DEVICE_SCAN_FINISHED);
static const UINT WM_USER_READ_CONFIG_DATA_FINISHED = ::RegisterWindowMessageA(TELV_MSG_STRING_READ_CONFIG_DATA_FINISHED);
static const UINT WM_USER_EEPROM_READ_FINISHED = ::RegisterWindowMessageA(TELV_MSG_STRING_EEPROM_READ_FINISHED);
static const UINT WM_USER_EEPROM_WRITE_FINISHED = ::RegisterWindowMessageA(TELV_MSG_STRING_EEPROM_WRITE_FINISHED);
