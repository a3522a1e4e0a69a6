#pragma once
// The shipped skins as the picture tests see them: the controls each skin
// places, by kind, and a skin's files copied into a test's folder.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "prop/win/PropControls.h"

inline constexpr int kButtons[] = {1205, 1203, 1003, 1310, 1200, 1201, 1100, 1001, 1300};
inline constexpr int kSliders[] = {3000, 3001, 3002, 3003, 3004};
inline constexpr int kLcds[] = {2000, 2001, 2002};
inline constexpr int kLabels[] = {1011, 1012};

inline void CopySkin(const std::string& name, const TempDir& dir) {
  std::string from = std::string(ETHERON_SOURCE_DIR) + "/skins/" + name + "/";
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((from + "*").c_str(), &found);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      ASSERT_TRUE(CopyFileA((from + found.cFileName).c_str(), dir.File(found.cFileName).c_str(), FALSE));
    }
  } while (FindNextFileA(h, &found));
  FindClose(h);
}

// Binds every control the shipped skins place to its skinned kind.
inline void BindShippedControls(HWND window, std::vector<std::unique_ptr<SkinControl>>& controls) {
  auto bind = [&](SkinControl* c, int id) {
    controls.emplace_back(c);
    EXPECT_TRUE(c->SubclassDlgItem(id, window)) << id;
  };
  for (int id : kButtons) bind(new CBMPButton, id);
  for (int id : kSliders) bind(new CSlider, id);
  for (int id : kLcds) bind(new CLcd, id);
  for (int id : kLabels) bind(new CLabel, id);
}
