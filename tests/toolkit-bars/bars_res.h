// Resource ids of the control-bar tests.
#pragma once
#define IDS_BAR_MEASURE 0x7101
#define IDS_BAR_PLAIN 0x7102
