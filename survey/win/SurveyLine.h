#pragma once
// The channel list's status line for the band survey: one line of text in
// the skin's list colours, below the rows. WM_GETTEXT reads what it shows.
#include <windows.h>

constexpr int kSurveyLineId = 1031;
constexpr int kSurveyLineHeight = 16;

HWND CreateSurveyLine(HWND parent);
