#include "platform/desktop/PictureDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>
#include <jpeglib.h>
#include <png.h>

namespace platform {
namespace {

bool startsWith(std::string_view bytes, std::string_view magic) {
    return bytes.size() >= magic.size() && bytes.compare(0, magic.size(), magic) == 0;
}

std::string sizeError(long long w, long long h, const PictureLimits& limits) {
    if (w <= 0 || h <= 0) return fmt::format("picture has no pixels ({}x{})", w, h);
    if (w > limits.maxSide || h > limits.maxSide)
        return fmt::format("picture of {}x{} exceeds {}x{}", w, h, limits.maxSide, limits.maxSide);
    return {};
}

DecodedPicture decodePng(std::string_view bytes, const PictureLimits& limits) {
    DecodedPicture out;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        out.error = fmt::format("bad png: {}", image.message);
        return out;
    }
    out.error = sizeError(image.width, image.height, limits);
    if (!out.error.empty()) {
        png_image_free(&image);
        return out;
    }
    image.format = PNG_FORMAT_RGBA;
    engine::Picture p;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) {
        out.error = fmt::format("bad png: {}", image.message);
        png_image_free(&image);
        return out;
    }
    out.picture = std::move(p);
    return out;
}

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegFail(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void jpegQuiet(j_common_ptr, int) {}

DecodedPicture decodeJpeg(std::string_view bytes, const PictureLimits& limits) {
    // Everything that must survive a jump back from the library lives before setjmp.
    DecodedPicture out;
    jpeg_decompress_struct cinfo;
    JpegError err;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegQuiet;
    err.message[0] = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        out.picture = {};
        out.error = std::string("bad jpeg: ") + err.message;
        return out;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    out.error = sizeError(cinfo.image_width, cinfo.image_height, limits);
    if (!out.error.empty()) {
        jpeg_destroy_decompress(&cinfo);
        return out;
    }
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    out.picture.width = static_cast<int>(cinfo.output_width);
    out.picture.height = static_cast<int>(cinfo.output_height);
    const size_t stride = size_t(cinfo.output_width) * 4;
    out.picture.rgba.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.picture.rgba.data() + stride * cinfo.output_scanline;
        // A truncated file makes libjpeg pad with grey and warn; we treat the warning as a failure.
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
    }
    const bool complete = cinfo.output_scanline == cinfo.output_height && err.mgr.num_warnings == 0;
    if (complete) jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (!complete) {
        out.picture = {};
        out.error = "bad jpeg: truncated or damaged";
    }
    return out;
}

}  // namespace

DecodedPicture decodePicture(std::string_view bytes, const PictureLimits& limits) {
    DecodedPicture out;
    if (bytes.size() > limits.maxBytes) {
        out.error = fmt::format("picture of {} bytes exceeds {}", bytes.size(), limits.maxBytes);
        return out;
    }
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n")) return decodePng(bytes, limits);
    if (startsWith(bytes, "\xff\xd8\xff")) return decodeJpeg(bytes, limits);
    out.error = "not a png or jpeg picture";
    return out;
}

}  // namespace platform
