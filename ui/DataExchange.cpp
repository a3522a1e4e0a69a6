#include "ui/DataExchange.h"

#include <cstdio>
#include <vector>

#include "ui/FieldText.h"
#include "ui/MessageBox.h"

std::string DataExchange::ItemText(int id) const {
  HWND item = Item(id);
  int length = item ? GetWindowTextLengthA(item) : 0;
  std::vector<char> buf(static_cast<size_t>(length) + 1, '\0');
  if (item) GetWindowTextA(item, buf.data(), length + 1);
  return buf.data();
}

void DataExchange::Refuse(int id, const std::string& message) {
  failed_ = true;
  ShowAppMessage(message, kBoxIconWarning);
  if (HWND item = Item(id)) {
    // The dialog's own way of moving the focus keeps its default button right.
    SendMessageA(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item), TRUE);
    SendMessageA(item, EM_SETSEL, 0, -1);
  }
}

void DataExchange::Text(int id, std::string& value, size_t maxChars) {
  if (failed_) return;
  if (!saving_) {
    SendDlgItemMessageA(dialog_, id, EM_LIMITTEXT, maxChars, 0);
    SetDlgItemTextA(dialog_, id, value.c_str());
    return;
  }
  std::string text = ItemText(id);
  if (text.size() > maxChars) return Refuse(id, LengthFieldMessage(maxChars));
  value = text;
}

void DataExchange::Int(int id, int& value) {
  if (failed_) return;
  if (!saving_) {
    SetDlgItemTextA(dialog_, id, std::to_string(value).c_str());
    return;
  }
  auto parsed = ParseIntegerField(ItemText(id));
  if (!parsed) return Refuse(id, IntegerFieldMessage());
  value = *parsed;
}

void DataExchange::Int(int id, int& value, int minimum, int maximum) {
  if (failed_) return;
  if (!saving_) return Int(id, value);
  auto parsed = ParseIntegerField(ItemText(id));
  if (!parsed || *parsed < minimum || *parsed > maximum)
    return Refuse(id, RangeFieldMessage(minimum, maximum));
  value = *parsed;
}

void DataExchange::Check(int id, int& value) {
  if (failed_) return;
  if (saving_)
    value = static_cast<int>(SendDlgItemMessageA(dialog_, id, BM_GETCHECK, 0, 0));
  else
    SendDlgItemMessageA(dialog_, id, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}
