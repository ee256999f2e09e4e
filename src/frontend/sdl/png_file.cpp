/*
 * Writes and reads 8-bit RGBA images as PNG through libpng. WritePng uses the row-based interface,
 * whose errors jump back to a setjmp point, while ReadPng uses the simplified png_image interface,
 * which returns a status. Both report failure by returning false and filling the optional error
 * string.
 */
#include "frontend/sdl/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace frontend {
namespace {

// Lets unique_ptr close the file on every return path.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

uint32_t RgbaImage::At(int x, int y) const {
    // Pixels are stored row after row without padding: in an image 10 wide, (3, 2) is pixel 23 and
    // starts at byte 92. There is no bounds check, so x and y must lie inside the image.
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return (uint32_t{pixels[i]} << 24) | (uint32_t{pixels[i + 1]} << 16) |
           (uint32_t{pixels[i + 2]} << 8) | uint32_t{pixels[i + 3]};
}

bool WritePng(const std::string& path, const RgbaImage& image, std::string* error) {
    // The rows below are read through raw pointers, so a pixel buffer of any other size must be
    // refused first.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4) {
        SetError(error, "empty or inconsistent image");
        return false;
    }
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        SetError(error, "cannot open " + path + " for writing");
        return false;
    }
    // With no error handlers given, libpng reports a fatal error by jumping to the setjmp point.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        SetError(error, "libpng could not start");
        return false;
    }
    // A failure in the libpng calls below returns here with a nonzero value. The file was opened
    // before this point, so its owner still closes it on return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        SetError(error, "libpng failed writing " + path);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, image.pixels.data() + static_cast<size_t>(y) * image.width * 4);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Written data may still sit in the stdio buffer, so a full disk can show up only at this
    // flush.
    if (std::fflush(file.get()) != 0) {
        SetError(error, "cannot write " + path);
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, RgbaImage& image, std::string* error) {
    png_image pi{};
    pi.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&pi, path.c_str())) {
        SetError(error, path + ": " + pi.message);
        return false;
    }
    // The format must be set before PNG_IMAGE_SIZE, which computes the buffer size from it; libpng
    // converts other kinds of PNG to it.
    pi.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(pi.width);
    image.height = static_cast<int>(pi.height);
    image.pixels.assign(PNG_IMAGE_SIZE(pi), 0);
    // A row stride of 0 means tightly packed rows, top first. On failure the image has already
    // been resized, so callers should rely on the result and not on its contents.
    if (!png_image_finish_read(&pi, nullptr, image.pixels.data(), 0, nullptr)) {
        SetError(error, path + ": " + pi.message);
        png_image_free(&pi);
        return false;
    }
    return true;
}

}  // namespace frontend
