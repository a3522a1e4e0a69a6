#pragma once
// Resource ids of the front panel's window and its about box, shared by
// the resource script (app/resources/Etheron.rc) and the code; the ids of
// their controls and keys are the commands' (radio/CommandIds.h).

#define IDD_FRONT_PANEL 102
#define IDI_ETHERON 128
#define IDR_PANEL_KEYS 130
#define IDD_ABOUT 141
