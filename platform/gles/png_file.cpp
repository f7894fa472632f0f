// PNG files through stb_image_write and stb_image.
#include <stb_image.h>
#include <stb_image_write.h>

#include <string>

#include "platform/core/log.h"
#include "platform/core/quoted.h"
#include "platform/core/whole_file.h"
#include "platform/render/renderer.h"

namespace zorvane {

bool WritePng(const Image& image, const std::filesystem::path& path, std::span<const KeptFile> kept) {
  const size_t expected = static_cast<size_t>(image.width > 0 ? image.width : 0) *
                          static_cast<size_t>(image.height > 0 ? image.height : 0) * 4;
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
    LogError("png: not writing ", Quoted(path.string()), ": the image is ", image.width, "x", image.height, " with ",
             image.rgba.size(), " bytes");
    return false;
  }
  // Encoded in memory and written whole, as the game writes every file it
  // hands out: a reader never finds half a picture.
  std::string png;
  const auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    LogError("png: cannot encode ", Quoted(path.string()), " (", image.width, "x", image.height, ")");
    return false;
  }
  if (std::string why = WriteWholeFile(path, png, kept); !why.empty()) {
    LogError("png: ", why);  // names the file and the system's reason
    return false;
  }
  return true;
}

bool ReadPng(const std::filesystem::path& path, Image* image) {
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    LogError("png: cannot read ", Quoted(path.string()), ": ", stbi_failure_reason());
    return false;
  }
  image->width = w;
  image->height = h;
  image->rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace zorvane
