// Skin files as anyone may write them: every control's place and style is
// read without a fault, colours stay in range, places write back as read.
#include <string>

#include "FuzzFile.h"
#include "prop/PropProfile.h"
#include "prop/Skin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  ProfileFile file(WriteFuzzFile("skin.ini", "[Etheron]\r\n" + text));
  SkinSection skin(file, "Etheron");
  for (int id : skin.PlacedIds()) {
    SkinRect r = skin.ControlRect(id);
    FUZZ_CHECK(ParseRect(FormatRect(r)) == r);
    SkinColor c = skin.StyleColor(id, "label", "color", {1, 2, 3});
    FUZZ_CHECK(c.r >= 0 && c.r <= 255 && c.g >= 0 && c.g <= 255 && c.b >= 0 && c.b <= 255);
    skin.Style(id, "button", "bitmap");
    skin.StyleInt(id, "lcd", "cells", 0);
  }
  SkinPoint p = ParsePoint(skin.Value("xy"), {kUnsetCoordinate, kUnsetCoordinate});
  FUZZ_CHECK(ParsePoint(FormatPoint(p), {}) == p);
  ParseColor(text, {});
  ParseRect(text);
  return 0;
}
