#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/result.h"

namespace eng::render {

// An RGBA8 picture, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width × height × 4
};

// Reads the bound framebuffer (GL rows start at the bottom; the image's at the top).
// Alpha is set to 255: what the player sees is opaque.
Image readFramebuffer(int width, int height);

using WriteResult = Result<void>;

WriteResult writePng(const Image& image, const std::filesystem::path& path);

}  // namespace eng::render
