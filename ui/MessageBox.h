#pragma once
// Message boxes of the windows, captioned with the application's title and
// shown through the host (so that tests read them).

#include <string>

#include "common/Host.h"

int ShowAppMessage(const std::string& text, unsigned style = kBoxOk);
