#include "remote/win/RemoteServer.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <memory>
#include <vector>

#include "remote/RigConnection.h"

struct RemoteServer::Job {
  RigRequest request;
  std::string answer;
  bool done = false;
};

namespace {

constexpr const char* kJobClass = "EtheronRemoteJobs";
constexpr UINT kRunJob = WM_APP + 0x52;
constexpr long kPollMs = 100;  // how soon the thread sees a stop
constexpr size_t kReceiveBytes = 4096;

struct Client {
  SOCKET socket;
  RigConnection connection;
};

bool SendAll(SOCKET socket, const std::string& text) {
  // Non-blocking: a client that does not take its answers is closed rather
  // than waited for.
  return text.empty() || send(socket, text.data(), static_cast<int>(text.size()), 0) == static_cast<int>(text.size());
}

void MakeNonBlocking(SOCKET socket) {
  u_long on = 1;
  ioctlsocket(socket, FIONBIO, &on);
}

std::string SocketError(const std::string& what) {
  return what + " failed (Winsock error " + std::to_string(WSAGetLastError()) + ")";
}

}  // namespace

LRESULT CALLBACK RemoteServer::JobProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != kRunJob) return DefWindowProcA(window, msg, wParam, lParam);
  std::unique_ptr<std::shared_ptr<Job>> held(reinterpret_cast<std::shared_ptr<Job>*>(lParam));
  auto* server = reinterpret_cast<RemoteServer*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!server || !held) return 0;
  Job& job = **held;
  std::string answer = server->answer_(job.request);
  {
    std::lock_guard<std::mutex> guard(server->lock_);
    job.answer = std::move(answer);
    job.done = true;
  }
  server->answered_.notify_all();
  return 0;
}

std::string RemoteServer::Start(const std::string& address, int port) {
  Stop();
  if (!jobs_) {
    WNDCLASSA jobClass{};
    jobClass.lpfnWndProc = &JobProc;
    jobClass.hInstance = GetModuleHandleA(nullptr);
    jobClass.lpszClassName = kJobClass;
    RegisterClassA(&jobClass);
    jobs_ = CreateWindowA(kJobClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, jobClass.hInstance, nullptr);
    if (!jobs_) return "its window could not be made";
    SetWindowLongPtrA(jobs_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  sockaddr_in place{};
  place.sin_family = AF_INET;
  place.sin_port = htons(static_cast<u_short>(port));
  if (inet_pton(AF_INET, address.c_str(), &place.sin_addr) != 1) return address + " is no IPv4 address";
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return "Winsock did not start";
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  BOOL exclusive = TRUE;  // no other program may take the port over from us
  if (listener != INVALID_SOCKET)
    setsockopt(listener, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
               sizeof exclusive);
  if (listener == INVALID_SOCKET || bind(listener, reinterpret_cast<sockaddr*>(&place), sizeof place) != 0 ||
      listen(listener, kMaxRemoteClients) != 0) {
    std::string why = SocketError("listening on " + address + ":" + std::to_string(port));
    if (listener != INVALID_SOCKET) closesocket(listener);
    WSACleanup();
    return why;
  }
  MakeNonBlocking(listener);
  stopping_ = false;
  thread_ = std::thread([this, listener] { Serve(listener); });
  return "";
}

void RemoteServer::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
  }
  answered_.notify_all();
  thread_.join();
  // Jobs posted but not run: their holders are freed here.
  MSG left;
  while (jobs_ && PeekMessageA(&left, jobs_, kRunJob, kRunJob, PM_REMOVE))
    delete reinterpret_cast<std::shared_ptr<Job>*>(left.lParam);
  WSACleanup();
}

std::string RemoteServer::Ask(const RigRequest& request) {
  auto job = std::make_shared<Job>();
  job->request = request;
  auto* held = new std::shared_ptr<Job>(job);
  if (!PostMessageA(jobs_, kRunJob, 0, reinterpret_cast<LPARAM>(held))) {
    delete held;
    return RigFailure(request, kRigTimeout);
  }
  std::unique_lock<std::mutex> guard(lock_);
  answered_.wait_for(guard, std::chrono::milliseconds(kRemoteAnswerWaitMs), [&] { return job->done || stopping_; });
  return job->done ? job->answer : RigFailure(request, kRigTimeout);
}

void RemoteServer::Serve(uintptr_t listenerHandle) {
  SOCKET listener = static_cast<SOCKET>(listenerHandle);
  std::vector<Client> clients;
  auto stopping = [this] {
    std::lock_guard<std::mutex> guard(lock_);
    return stopping_;
  };
  char buffer[kReceiveBytes];
  while (!stopping()) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(listener, &readable);
    for (const Client& client : clients) FD_SET(client.socket, &readable);
    timeval poll{0, kPollMs * 1000};
    if (select(0, &readable, nullptr, nullptr, &poll) == SOCKET_ERROR) break;
    const DWORD now = GetTickCount();
    if (FD_ISSET(listener, &readable)) {
      SOCKET accepted = accept(listener, nullptr, nullptr);
      if (accepted != INVALID_SOCKET) {
        if (clients.size() >= static_cast<size_t>(kMaxRemoteClients)) {
          closesocket(accepted);
        } else {
          MakeNonBlocking(accepted);
          clients.push_back({accepted, RigConnection(now)});
        }
      }
    }
    for (size_t i = 0; i < clients.size();) {
      Client& client = clients[i];
      bool open = !client.connection.IdleAt(now);
      if (open && FD_ISSET(client.socket, &readable)) {
        int got = recv(client.socket, buffer, sizeof buffer, 0);
        open = got > 0;
        std::vector<std::string> lines;
        if (open) lines = client.connection.Feed(buffer, static_cast<size_t>(got), now);
        open = open && client.connection.Closed() == RigClose::None;
        for (size_t n = 0; open && n < lines.size(); ++n) {
          RigRequest request = ReadRigLine(lines[n]);
          std::string answer = TouchesRadio(request) ? Ask(request) : AnswerRig(request, nullptr);
          open = SendAll(client.socket, answer) && request.command != RigCommand::Quit && !stopping();
        }
      }
      if (open) {
        ++i;
        continue;
      }
      closesocket(client.socket);
      clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (const Client& client : clients) closesocket(client.socket);
  closesocket(listener);
}
