// Resource ids of the range controls' test dialogs.
#pragma once

#define IDD_RANGES 200

#define IDC_RG_EDIT 2001
#define IDC_RG_SPIN 2002
#define IDC_RG_LONE 2003
