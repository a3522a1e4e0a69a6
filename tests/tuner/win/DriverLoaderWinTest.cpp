// The system loader under Wine: a driver loaded by its full path from a
// folder outside the program's search (the plug-in's case: the program's
// folder, seen from a player elsewhere) finds its own imports beside it.
#include <windows.h>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "tuner/DriverLoader.h"

namespace {

TEST(DriverLoader, ADriverByItsFullPathFindsItsImportsBesideIt) {
  TempDir dir;
  for (const char* name : {"loadee.dll", "loadee_dep.dll"})
    ASSERT_TRUE(CopyFileA((std::string(LOADEE_DIR) + "\\" + name).c_str(), dir.File(name).c_str(), FALSE));
  DriverLoader& loader = SystemDriverLoader();
  void* driver = loader.Load(dir.File("loadee.dll"));
  ASSERT_NE(driver, nullptr) << "error " << GetLastError();
  auto entry = reinterpret_cast<int (*)()>(loader.Symbol(driver, "Loadee"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry(), 7);
  loader.Release(driver);
}

}  // namespace
