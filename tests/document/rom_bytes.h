#pragma once

#include "document/document.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tess::test {

// `size` bytes that look random, the same for the same seed.
inline std::vector<std::uint8_t> pattern(std::size_t size, unsigned seed)
{
    std::vector<std::uint8_t> bytes(size);
    unsigned state = seed;
    for (auto& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(state >> 16);
    }
    return bytes;
}

// The document's bytes replaced, as an edit leaves them.
inline void setContents(Document& document, const std::vector<std::uint8_t>& bytes)
{
    auto block = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.get());
    document.rom.replace(std::move(block), static_cast<std::int32_t>(bytes.size()));
}

} // namespace tess::test
