#include "channels/win/ChannelEditDialog.h"

#include <algorithm>

#include "channels/ChannelListIds.h"
#include "ui/DataExchange.h"

ChannelEditDialog::ChannelEditDialog(HWND parent) : Dialog(kChannelEditTemplate, parent) {}

void ChannelEditDialog::DoDataExchange(DataExchange& dx) {
  std::string* texts[3] = {&number, &frequency, &name};
  const int ids[3] = {kEditNumberField, kEditFrequencyField, kEditNameField};
  for (int i = 0; i < 3; ++i) {
    // A longer text the store already holds opens whole and is taken back
    // unchanged; only typing is held to the limit.
    if (!dx.Saving()) limits_[i] = std::max<size_t>(kEditFieldChars, texts[i]->size());
    dx.Text(ids[i], *texts[i], limits_[i]);
  }
}
