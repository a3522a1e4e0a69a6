// The channel list docked beside the panel in each shipped skin, on the
// virtual display: the picture is kept as test output, and the list shows
// the skin's frame, row height and colours.
#include <cstdio>
#include <fstream>

#include "ChannelListDriver.h"
#include "prop/PropProfile.h"

namespace {

// The screen within r, as 24-bit rows top-down, also kept as a BMP file.
struct Picture {
  RECT at{};
  int w = 0, h = 0;
  std::vector<unsigned char> bgr;
  // A pixel at screen coordinates.
  COLORREF At(int x, int y) const {
    size_t i = (static_cast<size_t>(y - at.top) * w + (x - at.left)) * 3;
    return RGB(bgr[i + 2], bgr[i + 1], bgr[i]);
  }
};

Picture Capture(const RECT& r, const std::string& bmpPath) {
  Picture p;
  p.at = r;
  p.w = r.right - r.left;
  p.h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, p.w, p.h);
  HGDIOBJ old = SelectObject(mem, bitmap);
  BitBlt(mem, 0, 0, p.w, p.h, screen, r.left, r.top, SRCCOPY);
  SelectObject(mem, old);
  BITMAPINFOHEADER info{sizeof info, p.w, p.h, 1, 24, BI_RGB};
  int stride = (p.w * 3 + 3) & ~3;
  std::vector<unsigned char> rows(static_cast<size_t>(stride) * p.h);  // bottom-up
  GetDIBits(mem, bitmap, 0, p.h, rows.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  p.bgr.resize(static_cast<size_t>(p.w) * p.h * 3);
  for (int y = 0; y < p.h; ++y)
    std::copy_n(&rows[static_cast<size_t>(p.h - 1 - y) * stride], p.w * 3,
                &p.bgr[static_cast<size_t>(y) * p.w * 3]);
  BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof info + rows.size()), 0,
                        0, sizeof(BITMAPFILEHEADER) + sizeof info};
  std::ofstream out(bmpPath, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out.write(reinterpret_cast<const char*>(rows.data()), static_cast<std::streamsize>(rows.size()));
  DeleteObject(bitmap);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return p;
}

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
  // Painted once the panel's status timer has run and the list is idle.
  Sleep(700);
  Settle();
  RECT panel, list, both;
  GetWindowRect(panel_, &panel);
  GetWindowRect(list_, &list);
  UnionRect(&both, &panel, &list);
  CreateDirectoryA((std::string(ETHERON_BINARY_DIR) + "/test-output").c_str(), nullptr);
  std::string out = std::string(ETHERON_BINARY_DIR) + "/test-output/channels-" + skin + ".bmp";
  Picture shot = Capture(both, out);
  std::printf("picture: %s\n", out.c_str());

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
  EXPECT_EQ(shot.At(unselected.x, unselected.y), SkinColour(skinFile, "list.back"));
  EXPECT_EQ(shot.At(selected.x, selected.y), SkinColour(skinFile, "list.selBack"));
  // The headings in the skin's colours, not the system's.
  RECT heading;
  GetWindowRect(reinterpret_cast<HWND>(SendMessageA(lv, LVM_GETHEADER, 0, 0)), &heading);
  EXPECT_EQ(shot.At(heading.right - 2, heading.top + 2), SkinColour(skinFile, "list.headBack"));
  // The frame: its top edge drawn across the whole width behind the buttons.
  int midX = (list.left + list.right) / 2;
  EXPECT_NE(shot.At(midX, list.top + 2), SkinColour(skinFile, "back")) << "the frame's top edge";
  EXPECT_EQ(shot.At(midX, list.top + 2), shot.At(list.left + 40, list.top + 2)) << "stretched evenly";
  PostMessageA(panel_, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(Exits());
}

INSTANTIATE_TEST_SUITE_P(Shipped, ChannelListPicture, ::testing::Values("Graphite", "Amber"));
