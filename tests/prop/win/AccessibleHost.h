#pragma once
// What the accessibility tests and their window host agree on.

#include <windows.h>

constexpr const char* kAccessibleHostTitle = "Skinned controls";
constexpr UINT kSpeak = WM_APP + 1;
constexpr UINT kUnspeak = WM_APP + 2;
