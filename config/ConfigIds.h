#pragma once
// The configuration pages' ids, one name each: the templates, their
// controls and the LED icons of the bit-field buttons. The resource scripts
// (config/win/Config.rc, app/resources/Etheron.rc) include this header too, so
// these are macros: a resource compiler reads only the preprocessor.

#define IDD_TUNER_PAGE 107
#define IDD_CARD_PAGE 108

#define IDI_LED_LIT 142
#define IDI_LED_UNLIT 143
#define IDI_LED_UNUSED 145

// Both pages.
#define IDC_PROFILE 1042

// The tuner page: each byte's edit field, its row of LEDs, the band limits,
// the intermediate frequencies and the step-size sliders.
#define IDC_I2C 1055
#define IDC_I2C_BITS 1020
#define IDC_STEREO 1026
#define IDC_STEREO_BITS 1032
#define IDC_MONO 1027
#define IDC_MONO_BITS 1033
#define IDC_VHF_LOW 1023
#define IDC_VHF_LOW_BITS 1029
#define IDC_VHF_HIGH 1024
#define IDC_VHF_HIGH_BITS 1030
#define IDC_UHF 1025
#define IDC_UHF_BITS 1031
#define IDC_STEP_31K 1056
#define IDC_STEP_31K_BITS 1028
#define IDC_STEP_50K 1043
#define IDC_STEP_50K_BITS 1021
#define IDC_STEP_62K 1047
#define IDC_STEP_62K_BITS 1022
#define IDC_FM1 1035
#define IDC_FL1 1036
#define IDC_FM2 1037
#define IDC_FL2 1038
#define IDC_FH 1039
#define IDC_FU 1040
#define IDC_FU2 1041
#define IDC_IF_FM 1044
#define IDC_IF_TV 1045
#define IDC_SS_FM 1051
#define IDC_SS_FL 1053
#define IDC_SS_FH 1059
#define IDC_SS_FU 1061

// The card page: the remote's choice, the I2C pause and the GPIO words with
// their rows of LEDs. The ids repeat the tuner page's numbers, as the two
// templates always had them.
#define IDC_REMOTE_DISABLE 1049
#define IDC_REMOTE_TVPHONE 1051
#define IDC_REMOTE_TVPHONE98 1055
#define IDC_DELAY 1059
#define IDC_OUT_EN 1054
#define IDC_OUT_EN_BITS 1032
#define IDC_OUT_MASK 1053
#define IDC_OUT_MASK_BITS 1033
#define IDC_AMUX0 1050
#define IDC_AMUX0_BITS 1020
#define IDC_AMUTE 1048
#define IDC_AMUTE_BITS 1030
#define IDC_AMASK 1052
#define IDC_AMASK_BITS 1031
// The RDS chip: the choice of its address and the button that detects it.
#define IDC_RDS_CHIP 1070
#define IDC_RDS_DETECT 1071
