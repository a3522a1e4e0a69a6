#pragma once
// The skinned controls as a screen reader sees them: WM_GETOBJECT answered
// with the standard accessible object of the window, its role, name, value,
// state and default action taken from the control where the standard object
// only knows the template item underneath.

#include <windows.h>

class SkinControl;

// WM_GETOBJECT's answer for the control's client object, or 0 to leave the
// request to the standard handling.
LRESULT AnswerGetObject(const SkinControl& control, WPARAM wParam, LPARAM lParam);
