#pragma once
// The skinned controls, one a header: bitmap button, label, level meter, LCD, slider and
// list view, on their shared base SkinControl.

#include "prop/win/BMPButton.h"
#include "prop/win/Label.h"
#include "prop/win/LevelMeter.h"
#include "prop/win/Lcd.h"
#include "prop/win/ListCtl.h"
#include "prop/win/Slider.h"
