// Encodes a 32-bit pixel buffer (Qt's RGB32 layout) as a JPEG file through libjpeg-turbo.
#pragma once

#include <cstdint>
#include <string>

namespace chart {

// `pixels` holds `height` rows of `width` 32-bit pixels 0xffRRGGBB in native byte order,
// `stride` bytes apart. Writes `path` at `quality` (1..100). On failure returns false, puts
// the reason into `error` and leaves no partial file behind.
bool writeJpeg(const std::string& path, const uint8_t* pixels, int width, int height,
               int stride, int quality, std::string* error);

// The same into `fd`, a file just created for this image under `path`; closes `fd`. On
// failure the file is removed again.
bool writeJpegInto(int fd, const std::string& path, const uint8_t* pixels, int width,
                   int height, int stride, int quality, std::string* error);

}  // namespace chart
