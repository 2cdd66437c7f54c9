// Resource ids of the frame, bar and document tests. The framework's own command ids
// are repeated here because the resource compiler cannot read the framework headers.
#pragma once

#define IDR_MAINFRAME 128
#define IDR_DOCTYPE 129
#define IDR_NOMENU 130
#define IDD_FORMVIEW 140
#define IDD_DLGBAR 141

#define ID_CMD_RED 32801
#define ID_CMD_GREEN 32802
#define ID_CMD_BLUE 32803
#define ID_CMD_PLAIN 32804
#define IDC_EDIT_VALUE 1001
#define IDC_BAR_BUTTON 1002

#ifndef ID_FILE_NEW
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PRINT 0xE107
#define ID_FILE_PRINT_PREVIEW 0xE109
#define ID_FILE_MRU_FILE1 0xE110
#define ID_APP_EXIT 0xE141
#define ID_CONTEXT_HELP 0xE145
#define ID_VIEW_TOOLBAR 0xE800
#define ID_VIEW_STATUS_BAR 0xE801
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703
#endif
