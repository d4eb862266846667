#pragma once

#include "sheet/sheet_image.h"
#include "sheet/sheet_png.h"
#include "sheet/sheet_tool.h"
#include "support/test_support.h"

#include <png.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sched.h>
#ifndef _WIN32
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace tess::test {

// Committed golden files live beside this header, in golden/.
inline std::string goldenFile(const std::string& name)
{
    return (std::filesystem::path(__FILE__).parent_path() / "golden" / name).string();
}

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// The tool as the command line runs it, with its two streams captured.
inline ToolRun runTool(const std::vector<std::string>& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    ToolRun run;
    run.status = sheet::runSheetTool(arguments, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

inline std::vector<std::uint8_t> randomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

// The program's palette as the sheet files carry it.
inline std::vector<sheet::Rgba> programColours(int count)
{
    static const sheet::Rgba all[16] = {0xFF010000, 0xFFFFFFFF, 0xFF808080, 0xFF404040,
                                        0xFF285A8C, 0xFF0000FF, 0xFF005AFF, 0xFF008CFF,
                                        0xFF00BEFF, 0xFF00FFFF, 0xFF00FFBE, 0xFF00FF00,
                                        0xFFFFFF00, 0xFFFF0000, 0xFFFF0096, 0xFFFF00FF};
    return {all, all + count};
}

// A PNG written by another program than the tool, through libpng's simplified writer: `format`
// is one of libpng's PNG_FORMAT_* values; `pixels` holds its rows top to bottom; an indexed
// format takes `colourMap` as its palette, in that order.
inline std::vector<std::uint8_t> otherPng(std::int32_t width, std::int32_t height,
                                          png_uint_32 format,
                                          const std::vector<std::uint8_t>& pixels,
                                          const std::vector<std::uint8_t>& colourMap = {})
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    image.colormap_entries =
        static_cast<png_uint_32>(colourMap.size() / PNG_IMAGE_SAMPLE_CHANNELS(format));
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0,
                                   colourMap.empty() ? nullptr : colourMap.data())) {
        return {};
    }
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0,
                                   colourMap.empty() ? nullptr : colourMap.data())) {
        return {};
    }
    bytes.resize(size);
    return bytes;
}

// An interlaced RGB PNG, which libpng's simplified writer cannot make.
inline void appendPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline std::vector<std::uint8_t> interlacedRgbPng(std::int32_t width, std::int32_t height,
                                                  std::vector<std::uint8_t> pixels)
{
    std::vector<std::uint8_t> out;
    std::vector<png_bytep> rows;
    for (std::int32_t y = 0; y < height; ++y) {
        rows.push_back(pixels.data() + static_cast<std::size_t>(y * width * 3));
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendPngBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A PNG put together chunk by chunk, for headers and pixel data no PNG writer would make:
// `pixels` are the rows as stored, each with its filter byte, compressed into one IDAT. An empty
// `palette` (red, green, blue triples) writes no PLTE chunk.
inline std::vector<std::uint8_t> craftedPng(std::uint32_t width, std::uint32_t height, int bitDepth,
                                            int colourType, bool interlaced,
                                            const std::vector<std::uint8_t>& palette,
                                            const std::vector<std::uint8_t>& pixels)
{
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto put32 = [&out](std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(static_cast<std::uint8_t>(v >> shift));
        }
    };
    const auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        put32(static_cast<std::uint32_t>(data.size()));
        const std::size_t start = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        put32(static_cast<std::uint32_t>(
            ::crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
    };
    std::vector<std::uint8_t> header;
    for (const std::uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            header.push_back(static_cast<std::uint8_t>(v >> shift));
        }
    }
    header.insert(header.end(),
                  {static_cast<std::uint8_t>(bitDepth), static_cast<std::uint8_t>(colourType), 0, 0,
                   static_cast<std::uint8_t>(interlaced ? 1 : 0)});
    chunk("IHDR", header);
    if (!palette.empty()) {
        chunk("PLTE", palette);
    }
    std::vector<std::uint8_t> packed(::compressBound(static_cast<uLong>(pixels.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    ::compress(packed.data(), &packedSize, pixels.data(), static_cast<uLong>(pixels.size()));
    packed.resize(packedSize);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return out;
}

#ifndef _WIN32
// Mounts a tmpfs of `bytes` over `folder`, seen by this process alone: for a child process that
// needs a full disk. Root gets a mount namespace of its own; another user first a user namespace
// in which it is root. False where the system allows neither.
inline bool mountSmallTmpfs(const std::string& folder, std::size_t bytes)
{
    const auto uid = ::getuid();
    const auto gid = ::getgid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            return false;
        }
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    const std::string size = "size=" + std::to_string(bytes);
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) == 0;
}
#endif

// A picture as the tool reads it; the test fails when it cannot be read.
inline sheet::SheetImage readSheet(const std::string& path)
{
    std::string error;
    const auto image = sheet::readPngFile(path, error);
    return image ? *image : sheet::SheetImage{};
}

} // namespace tess::test
