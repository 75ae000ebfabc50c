#pragma once
// Decodes downloaded PNG and JPEG pictures with libpng and libjpeg. The declared size is read
// from the header first, so a picture that claims to be huge is refused before any pixel memory
// is taken.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Picture.h"

namespace platform {

struct PictureLimits {
    int maxSide = 4096;               // widest and tallest accepted picture, in pixels
    size_t maxBytes = 8u << 20;       // largest accepted encoded picture
};

struct DecodedPicture {
    engine::Picture picture;  // empty on failure
    std::string error;        // why nothing was decoded
    bool ok() const { return error.empty() && !picture.empty(); }
};

// Decodes PNG or JPEG bytes into RGBA; anything else, anything larger than the limits and any
// broken or truncated file gives an error and no pixels.
DecodedPicture decodePicture(std::string_view bytes, const PictureLimits& limits = {});

}  // namespace platform
