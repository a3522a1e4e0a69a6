/*
 * Registers the program's one application object and runs its message loop.
 */
#include "ui/Application.h"

namespace {
Application* current = nullptr;
}  // namespace

Application::Application(std::string title) : title_(std::move(title)) {
  current = this;
}

Application::~Application() {
  // A later object may have taken the place; it stays registered.
  if (current == this) current = nullptr;
}

Application* Application::Current() {
  return current;
}

int Application::Run(HINSTANCE instance) {
  instance_ = instance;
  if (!InitInstance()) return 0;
  MSG msg;
  // GetMessageA gives 0 for WM_QUIT and -1 on error; both end the loop.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return static_cast<int>(msg.wParam);
}

std::string ApplicationTitle() {
  return current ? current->Title() : "Etheron";
}

HINSTANCE ResourceInstance() {
  return current && current->Instance() ? current->Instance() : GetModuleHandleA(nullptr);
}
