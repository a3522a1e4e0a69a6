#pragma once
// The application object: one per program, built before WinMain runs it.
// Its initialisation entry runs the program; when it returns false the
// process ends without a message loop of its own. The main window, when it
// is destroyed, leaves WM_QUIT in the thread's queue.

#include <windows.h>

#include <string>

class Dialog;

class Application {
 public:
  explicit Application(std::string title);
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The application being run, or null.
  static Application* Current();

  // Runs InitInstance, and a message loop until WM_QUIT when it returns
  // true; returns the process exit code.
  int Run(HINSTANCE instance);

  HINSTANCE Instance() const { return instance_; }
  const std::string& Title() const { return title_; }

  Dialog* mainWindow = nullptr;

 protected:
  virtual bool InitInstance() = 0;

 private:
  std::string title_;
  HINSTANCE instance_ = nullptr;
};

// The title message boxes carry: the running application's, else "Etheron".
std::string ApplicationTitle();
// The module whose resources dialogs are built from.
HINSTANCE ResourceInstance();
