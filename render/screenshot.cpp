/*
 * Copies the framebuffer into an image held in memory and writes such an image to a PNG file.
 */
#include "render/screenshot.h"

#include <cstring>

#include "render/gl_api.h"

// Debian's libstb carries the implementation.
#include <stb/stb_image_write.h>

namespace eng::render {

Image readFramebuffer(int width, int height) {
  Image image;
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  const size_t row = size_t(width) * 4;
  std::vector<uint8_t> raw(row * size_t(height));
  // Rows must follow each other without padding, as `raw` has no room for any.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  image.pixels.resize(raw.size());
  // Turns the rows over: with a height of 3, image row 0 comes from raw row 2.
  for (int y = 0; y < height; ++y)
    std::memcpy(&image.pixels[size_t(y) * row], &raw[size_t(height - 1 - y) * row], row);
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

WriteResult writePng(const Image& image, const std::filesystem::path& path) {
  if (image.width <= 0 || image.height <= 0) return fail("empty image");
  // The last argument is the bytes per row, four for each pixel.
  if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4))
    return fail("cannot write " + path.string());
  return {};
}

}  // namespace eng::render
