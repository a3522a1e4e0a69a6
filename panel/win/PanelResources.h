#pragma once
// Resource ids of the program, shared by the resource script and the code.

#define IDD_FRONT_PANEL 102
#define IDI_ETHERON 128
#define IDR_PANEL_KEYS 130
#define IDD_ABOUT 141
