#pragma once
// The remote control's TCP server: a thread of its own accepts a few
// clients, reads their lines and answers them (remote/RigProtocol.h); a
// request that touches the radio is posted to a window of the interface
// thread and its answer waited for, with a bound. The interface thread
// never waits on a socket.

#include <windows.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "remote/RigProtocol.h"

constexpr int kMaxRemoteClients = 4;
constexpr DWORD kRemoteAnswerWaitMs = 5000;

class RemoteServer {
 public:
  // answer runs on the thread that calls Start, for each request that
  // touches the radio.
  using Answer = std::function<std::string(const RigRequest&)>;
  explicit RemoteServer(Answer answer) : answer_(std::move(answer)) {}
  ~RemoteServer() { Stop(); }
  RemoteServer(const RemoteServer&) = delete;
  RemoteServer& operator=(const RemoteServer&) = delete;

  // "" once it listens on address:port (a dotted IPv4 address), else why
  // not. Started again, it moves to the new place.
  std::string Start(const std::string& address, int port);
  // Closes every client and the port; returns once the thread ended.
  void Stop();
  bool Running() const { return thread_.joinable(); }

  struct Job;

 private:
  void Serve(uintptr_t listener);
  std::string Ask(const RigRequest& request);
  static LRESULT CALLBACK JobProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

  Answer answer_;
  HWND jobs_ = nullptr;
  std::thread thread_;
  std::mutex lock_;
  std::condition_variable answered_;
  bool stopping_ = false;
};
