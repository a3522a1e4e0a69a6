// The programs' application manifests: present as resource 1 of type
// RT_MANIFEST, running as the invoker (no virtualised writes), claiming the
// Windows versions from Vista on, and binding common controls 6, which an
// activation context made from the resource must actually load.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

std::string BuildPath(std::string hostPath) {
  for (char& ch : hostPath)
    if (ch == '/') ch = '\\';
  return "Z:" + hostPath;
}

std::string ManifestOf(HMODULE module) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
  if (!found) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const char* bytes = static_cast<const char*>(LockResource(loaded));
  return bytes ? std::string(bytes, SizeofResource(module, found)) : std::string();
}

// The comctl32 that the module's manifest binds, as the program's windows
// get it: the side-by-side assembly's file, lower case. (Wine's copy of
// version 6 answers DllGetVersion with 5.81, so its place is what tells.)
std::string CommonControlsBound(const std::string& path) {
  ACTCTXA context{};
  context.cbSize = sizeof context;
  context.lpSource = path.c_str();
  context.lpResourceName = MAKEINTRESOURCEA(1);
  context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  HANDLE actCtx = CreateActCtxA(&context);
  if (actCtx == INVALID_HANDLE_VALUE) return {};
  ULONG_PTR cookie = 0;
  char file[MAX_PATH] = "";
  if (ActivateActCtx(actCtx, &cookie)) {
    if (HMODULE comctl = LoadLibraryA("comctl32.dll")) {
      GetModuleFileNameA(comctl, file, MAX_PATH);
      FreeLibrary(comctl);
    }
    DeactivateActCtx(0, cookie);
  }
  ReleaseActCtx(actCtx);
  std::string bound = file;
  for (char& c : bound) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return bound;
}

TEST(Manifest, EveryProgramRunsAsInvokerWithCommonControls6) {
  const char* supportedOs[] = {
      "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
      "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
      "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
      "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
      "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
  };
  for (const char* program : {ETHERON_EXE, BROADCASTER_EXE}) {
    SCOPED_TRACE(program);
    std::string path = BuildPath(program);
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    std::string manifest = ManifestOf(module);
    FreeLibrary(module);
    ASSERT_FALSE(manifest.empty()) << "no RT_MANIFEST 1";
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    for (const char* id : supportedOs) EXPECT_NE(manifest.find(id), std::string::npos) << id;
    // Per-monitor aware, as the skins scale themselves: V2, else PerMonitor.
    EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
    EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos);
    std::string comctl = CommonControlsBound(path);
    EXPECT_NE(comctl.find("microsoft.windows.common-controls_6595b64144ccf1df_6."), std::string::npos) << comctl;
  }
}

}  // namespace
