// The channel list docked beside the panel in each shipped skin, on the
// virtual display: the picture is kept as test output, and the list shows
// the skin's frame, row height and colours.
#include <cstdio>

#include "ChannelListDriver.h"
#include "prop/PropProfile.h"
#include "win/ScreenPicture.h"

namespace {

COLORREF SkinColour(const std::string& skinFile, const char* key) {
  ProfileFile skin(skinFile);
  SkinColor c = ParseColor(skin.GetString("Channels", key, ""), {1, 2, 3});
  return RGB(c.r, c.g, c.b);
}

class ChannelListPicture : public ChannelListWindowTest, public ::testing::WithParamInterface<const char*> {};

}  // namespace

TEST_P(ChannelListPicture, DockedBesideThePanel) {
  const char* skin = GetParam();
  ASSERT_TRUE(Start("Channel=3\r\n", kStore, "0", skin));
  ASSERT_TRUE(WaitList());
  ASSERT_EQ(rows_->Selected(), 1);
  Settle();
  RECT panel, list, both;
  GetWindowRect(panel_, &panel);
  GetWindowRect(list_, &list);
  UnionRect(&both, &panel, &list);
  CreateDirectoryA((std::string(ETHERON_BINARY_DIR) + "/test-output").c_str(), nullptr);
  std::string out = std::string(ETHERON_BINARY_DIR) + "/test-output/channels-" + skin + ".bmp";

  std::string skinFile = in_.SkinFile(skin);
  int rowHeight = GetPrivateProfileIntA("Channels", "list.rowHeight", 0, skinFile.c_str());
  RECT first = rows_->ItemRect(0), second = rows_->ItemRect(1);
  EXPECT_EQ(first.bottom - first.top, rowHeight) << "the skin's row height";
  // Screen points of the list view's rows: the selected row (03) in the
  // skin's selection colour, the one above in the list colours.
  HWND lv = GetDlgItem(list_, kList);
  POINT unselected{first.right - 4, (first.top + first.bottom) / 2};
  POINT selected{second.right - 4, (second.top + second.bottom) / 2};
  ClientToScreen(lv, &unselected);
  ClientToScreen(lv, &selected);
  RECT heading;
  GetWindowRect(reinterpret_cast<HWND>(SendMessageA(lv, LVM_GETHEADER, 0, 0)), &heading);
  // The picture is taken once the skin's known pixels show: the rows and
  // the headings are painted; what the checks below compare waits for none.
  ScreenPicture shot;
  WaitFor([&] {
    shot = CaptureScreen(both, out);
    return shot.AtScreen(unselected.x, unselected.y) == SkinColour(skinFile, "list.back") &&
           shot.AtScreen(selected.x, selected.y) == SkinColour(skinFile, "list.selBack") &&
           shot.AtScreen(heading.right - 2, heading.top + 2) == SkinColour(skinFile, "list.headBack");
  });
  std::printf("picture: %s\n", out.c_str());
  EXPECT_EQ(shot.AtScreen(unselected.x, unselected.y), SkinColour(skinFile, "list.back"));
  EXPECT_EQ(shot.AtScreen(selected.x, selected.y), SkinColour(skinFile, "list.selBack"));
  // The headings in the skin's colours, not the system's.
  EXPECT_EQ(shot.AtScreen(heading.right - 2, heading.top + 2), SkinColour(skinFile, "list.headBack"));
  // The frame: its top edge drawn across the whole width behind the buttons.
  int midX = (list.left + list.right) / 2;
  EXPECT_NE(shot.AtScreen(midX, list.top + 2), SkinColour(skinFile, "back")) << "the frame's top edge";
  EXPECT_EQ(shot.AtScreen(midX, list.top + 2), shot.AtScreen(list.left + 40, list.top + 2))
      << "stretched evenly";
  PostMessageA(panel_, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(Exits());
}

INSTANTIATE_TEST_SUITE_P(Shipped, ChannelListPicture, ::testing::Values("Graphite", "Amber"));
