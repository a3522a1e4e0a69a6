#include "channels/win/ChannelEditDialog.h"

#include "channels/ChannelListIds.h"
#include "ui/DataExchange.h"

ChannelEditDialog::ChannelEditDialog(HWND parent) : Dialog(kChannelEditTemplate, parent) {}

void ChannelEditDialog::DoDataExchange(DataExchange& dx) {
  dx.Text(kEditNumberField, number, kEditFieldChars);
  dx.Text(kEditFrequencyField, frequency, kEditFieldChars);
  dx.Text(kEditNameField, name, kEditFieldChars);
}
