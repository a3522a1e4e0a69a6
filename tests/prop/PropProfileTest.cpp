/*
 * Writes a small skin file into a temporary folder and reads it through the point and integer
 * helpers, SkinSection and SkinIniFile. The checks cover parsed values, the fallbacks for absent
 * or malformed keys, and the text a store leaves behind.
 */
#include "prop/PropProfile.h"

#include <gtest/gtest.h>

#include "TempDir.h"

namespace {

// The order of the keys matters, because PlacedIds is compared in file order. The values of "bad"
// and "1201" are malformed on purpose.
const char* kSkin =
    "[Etheron]\r\n"
    "xy=40,50\r\n"
    "bad=40\r\n"
    "background=panel.bmp\r\n"
    "button.face=button.bmp\r\n"
    "button.text=Button\r\n"
    "1205=10,20,30,40\r\n"
    "1205.text=About\r\n"
    "1101=1,1,10,10\r\n"
    "1201=junk\r\n"
    "label.color=0,255,0\r\n"
    "1011.color=255,0,0\r\n"
    "3000.range=6500,10800\r\n"
    "[Channels]\r\n"
    "1004=1,2,3,4\r\n";

}  // namespace

TEST(PropProfile, PointsAndIntsReadBackThroughTheEngine) {
  TempDir dir;
  dir.Write("skin.ini", kSkin);
  ProfileFile file(dir.File("skin.ini"));
  EXPECT_EQ(GetPrivateProfilePoint("Etheron", "xy", {0, 0}, file), (SkinPoint{40, 50}));
  // Half a point is not mixed with the default: "40" gives 7,8, not 40,8.
  EXPECT_EQ(GetPrivateProfilePoint("Etheron", "bad", {7, 8}, file), (SkinPoint{7, 8}));
  EXPECT_EQ(GetPrivateProfilePoint("Etheron", "none", {7, 8}, file), (SkinPoint{7, 8}));

  ASSERT_TRUE(SetPrivateProfilePoint("Etheron", "xy", {123456, -3}, file));
  EXPECT_EQ(GetPrivateProfilePoint("Etheron", "xy", {0, 0}, file), (SkinPoint{123456, -3}));
  ASSERT_TRUE(SetPrivateProfileInt("Channels", "Hide", -1, file));
  // The fallback is 1, so reading -1 shows that the key was stored with its sign.
  EXPECT_EQ(static_cast<int>(file.GetInt("Channels", "Hide", 1)), -1);
  // Everything else in the file stays as it was.
  EXPECT_NE(dir.Read("skin.ini").find("xy=123456,-3\r\nbad=40\r\n"), std::string::npos);

  EXPECT_EQ(FileExist(dir.File("skin.ini")), 1);
  EXPECT_EQ(FileExist(dir.File("missing.ini")), 0);
  // A folder exists but does not count as a file.
  EXPECT_EQ(FileExist(dir.Path()), 0);
}

TEST(PropProfile, SectionGivesRectsStylesAndPlacedIds) {
  TempDir dir;
  dir.Write("skin.ini", kSkin);
  ProfileFile file(dir.File("skin.ini"));
  SkinSection panel(file, "Etheron");
  EXPECT_EQ(panel.ControlRect(1205), (SkinRect{10, 20, 30, 40}));
  EXPECT_TRUE(panel.ControlRect(1201).Empty());
  EXPECT_TRUE(panel.ControlRect(3001).Empty());
  // The control's own key wins, then the class key, then the caller's default: 1205 has its own
  // text, 1203 takes "button.text", and "toggle" is in neither place.
  EXPECT_EQ(panel.Style(1205, "button", "text"), "About");
  EXPECT_EQ(panel.Style(1203, "button", "text"), "Button");
  EXPECT_EQ(panel.Style(1203, "button", "toggle", "0"), "0");
  EXPECT_EQ(panel.StyleColor(1011, "label", "color", {}), (SkinColor{255, 0, 0}));
  EXPECT_EQ(panel.StyleColor(1012, "label", "color", {}), (SkinColor{0, 255, 0}));
  EXPECT_EQ(panel.StyleInt(1012, "label", "size", 13), 13);
  EXPECT_EQ(panel.Value("background"), "panel.bmp");
  // A bare number counts as placed even when its rectangle is junk, as with 1201; keys with a
  // suffix, such as "3000.range", do not.
  EXPECT_EQ(panel.PlacedIds(), (std::vector<int>{1205, 1101, 1201}));
  EXPECT_EQ(SkinSection(file, "Channels").PlacedIds(), (std::vector<int>{1004}));
  EXPECT_TRUE(SkinSection(file, "Missing").PlacedIds().empty());

  ASSERT_TRUE(panel.StoreControlRect(1201, {5, 6, 7, 8}));
  EXPECT_EQ(ProfileFile(dir.File("skin.ini")).GetString("Etheron", "1201", ""), "5,6,7,8");

  // At 200 % the file still holds 96 DPI pixels: lengths read doubled,
  // a control moved in design mode is stored halved; counts stay counts.
  panel.SetScale(2);
  EXPECT_EQ(panel.ControlRect(1205), (SkinRect{20, 40, 60, 80}));
  // No size is in the file, so it is the default of 13 that doubles to 26.
  EXPECT_EQ(panel.StylePixels(1012, "label", "size", 13), 26);
  EXPECT_EQ(panel.StyleInt(1012, "label", "size", 13), 13);
  ASSERT_TRUE(panel.StoreControlRect(1201, {10, 12, 14, 16}));
  EXPECT_EQ(ProfileFile(dir.File("skin.ini")).GetString("Etheron", "1201", ""), "5,6,7,8");
  EXPECT_EQ(panel.ControlRect(1201), (SkinRect{10, 12, 14, 16}));
}

TEST(PropProfile, SkinIniFileFollowsItsPath) {
  TempDir dir;
  dir.Write("a.ini", "[Etheron]\r\nnextSkin=B\r\n");
  dir.Write("b.ini", "[Etheron]\r\nnextSkin=A\r\n");
  SkinIniFile::iniFile = dir.File("a.ini");
  EXPECT_EQ(SkinIniFile::Profile().GetString("Etheron", "nextSkin", ""), "B");
  // Only the static path changes here, and the next Profile call must read the other file.
  SkinIniFile::iniFile = dir.File("b.ini");
  EXPECT_EQ(SkinIniFile::Profile().GetString("Etheron", "nextSkin", ""), "A");
  // The path is shared by the whole process, so it is cleared before the temporary folder goes
  // away.
  SkinIniFile::iniFile.clear();
}
