#pragma once
// The composition root's wiring: the front panel's PanelWindows filled with
// the channel list, the configuration sheet and the band view, each handed
// only the interfaces it declares (ChannelListPanel and ChannelListOwner, a
// callback, BandViewPanel), here adapted over the FrontPanel that opens it.
// No window folder includes another; they meet here. The process's clock,
// sleep timer and alarm are made here too and handed to every panel.

void WirePanelWindows();
