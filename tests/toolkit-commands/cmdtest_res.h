// Resource ids of the command and dialog tests.
#pragma once
#define IDR_TESTMENU     100
#define IDR_TESTTOOLBAR  200
// UpdateFromToolBarResource refuses this one and registers no command.
#define IDR_BADTOOLBAR   201
// This one is accepted and counts three buttons, but ID_CMD_HELP stays unregistered because the
// bitmap has no image for the third.
#define IDR_SHORTTOOLBAR 202
#define ID_CMD_OPEN      10
#define ID_CMD_SAVE      11
#define ID_CMD_BLANK     12
#define ID_CMD_RECENT    30
#define ID_CMD_HELP      40
#define IDD_FONT_SHELL   300
#define IDD_FONT_SANS    301
#define IDD_FONT_ARIAL   302
#define IDD_ANCHORS      310
#define IDD_OUTER        320
#define IDD_INNER        321
#define IDC_EDIT_A       1001
#define IDC_EDIT_B       1002
#define IDC_EDIT_C       1003
#define IDC_EDIT_D       1004
#define IDC_LIST         1005
#define IDC_BUTTON_OK    1006
#define IDR_TESTACCEL    400
#define ID_CMD_EMPTY     13
#define IDD_SYSMENU      330
