// PNG files of RGBA pixels (libpng): screenshots, and reading them back in tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // rows top first, 4 bytes a pixel

    uint32_t At(int x, int y) const;  // 0xRRGGBBAA, y from the top
};

// Writes the image; false with the reason in `error` when the file cannot be written.
bool WritePng(const std::string& path, const RgbaImage& image, std::string* error = nullptr);
// Reads any PNG as RGBA; false with the reason in `error` when it is not a readable PNG.
bool ReadPng(const std::string& path, RgbaImage& image, std::string* error = nullptr);

}  // namespace frontend
