// A stand-in for the card maker's remote-control application: a hidden
// window titled "AVer Remote Control" that quits on command 40001. Each
// start and each quit request is appended to "avremote.log" beside the
// executable, so that tests see whether the program stopped and restarted it.
#include <windows.h>

#include <string>

namespace {

constexpr const char* kTitle = "AVer Remote Control";
constexpr int kQuitCommand = 40001;

void Log(const char* line) {
  char path[MAX_PATH + 1] = {};
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return;
  std::string file(path, n);
  file = file.substr(0, file.rfind('\\') + 1) + "avremote.log";
  HANDLE h = CreateFileA(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  std::string text = std::string(line) + "\r\n";
  DWORD written = 0;
  WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(h);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND && LOWORD(wParam) == kQuitCommand) {
    Log("quit");
    DestroyWindow(hwnd);
    return 0;
  }
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.lpszClassName = "AVerRemoteStandIn";
  if (!RegisterClassA(&wc)) return 1;
  // Logged before the window exists: whoever finds the window finds the line.
  Log("started");
  HWND hwnd = CreateWindowA(wc.lpszClassName, kTitle, WS_OVERLAPPED, 0, 0, 100, 50, nullptr, nullptr,
                            instance, nullptr);
  if (!hwnd) return 1;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  return 0;
}
