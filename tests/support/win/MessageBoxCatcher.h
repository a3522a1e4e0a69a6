#pragma once
// Closes the message boxes the current thread shows and records their texts,
// so that a test can check what a user would have read.

#include <windows.h>

#include <string>
#include <vector>

struct CaughtBox {
  std::string caption;
  std::string text;
  unsigned style;  // MB_ flags as far as they can be read back (icon, modality)
  HWND owner;      // while the box was up
  bool ownerEnabled;
};

class MessageBoxCatcher {
 public:
  // answer: the button id the box is closed with (IDOK, IDCANCEL, ...).
  explicit MessageBoxCatcher(int answer = IDOK);
  ~MessageBoxCatcher();
  MessageBoxCatcher(const MessageBoxCatcher&) = delete;
  MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;

  const std::vector<CaughtBox>& Boxes() const { return boxes_; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
  HHOOK hook_;
  int answer_;
  std::vector<CaughtBox> boxes_;
};
