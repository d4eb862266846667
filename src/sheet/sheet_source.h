#pragma once

#include "exchange/bmp_image.h"
#include "sheet/sheet_image.h"
#include "sheet/sheet_png.h"
#include "sheet/sheet_tool.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tess::sheet {

// A sheet file as rows, top to bottom: palette indices packed at `bitDepth` bits with the file's
// palette, or 8-bit red, green, blue, alpha.
struct SheetRows {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool indexed = false;
    int bitDepth = 8;
    std::vector<Rgba> palette;
    std::size_t rowBytes = 0;
    std::function<bool(std::uint8_t*, std::string&)> readRow;
    std::function<bool(std::string&)> finish = [](std::string&) { return true; };
    // Whether the last failure was for want of memory rather than a fault of the file.
    std::function<bool()> outOfMemory = [] { return false; };
};

// The open sheet file: a PNG is read as it is decoded, a BMP whole through the program's reader.
class SheetSource {
  public:
    // Status 0 when the rows are ready; otherwise what went wrong, naming the file. A sheet
    // larger than `bounds` allow is refused from its header, before its pixels are read.
    Outcome open(const std::string& path, const SheetBounds& bounds = {});
    // The same for a sheet in memory, named `name` in messages; the bytes must outlive the source.
    Outcome openBytes(const std::string& name, std::span<const std::uint8_t> bytes,
                      const SheetBounds& bounds = {});
    SheetRows& rows() { return rows_; }

  private:
    Outcome startPng(const std::string& name, bool started, const std::string& error);
    Outcome takeBmp(const std::string& name, std::span<const std::uint8_t> bytes);

    struct CloseFile {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, CloseFile> file_;
    PngRowReader png_;
    BmpImage bmp_;
    std::int32_t nextBmpRow_ = 0;
    SheetRows rows_;
};

} // namespace tess::sheet
