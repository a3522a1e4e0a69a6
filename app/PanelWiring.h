#pragma once
// The composition root's wiring: the process's radio session, made once and
// kept across skin changes, and the front panel's PanelWindows filled with
// the channel list, the configuration sheet, the band view and the alarm's
// dialog, each handed only the interfaces it declares (ChannelListPanel and
// ChannelListOwner, a callback, BandViewPanel), here adapted over the
// session and the FrontPanel that opens it. No window folder includes
// another; they meet here.

#include "session/RadioSession.h"

RadioSession& ProgramSession();
void WirePanelWindows();
