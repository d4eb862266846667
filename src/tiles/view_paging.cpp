#include "tiles/view_paging.h"

#include <algorithm>
#include <cmath>

namespace tess {

// Page arithmetic runs in 64 bits: a start near the end of a large file plus a page must not
// overflow.

std::int64_t pageBytes(ViewShape view, std::int32_t tileBytes)
{
    if (view.rows <= 0 || view.columns <= 0 || tileBytes <= 0) {
        return 0;
    }
    return std::int64_t{view.rows} * view.columns * tileBytes;
}

std::int32_t pageStartFor(std::int32_t offset, std::int32_t tileBytes, ViewShape view,
                          const Document& document, Selection& selection)
{
    const std::int64_t b = tileBytes;
    const std::int64_t page = pageBytes(view, static_cast<std::int32_t>(b));
    // Starts keep the blocks of the order whole, counted from baseOffset.
    const std::int64_t unit = b * blockSize(view.order).tiles();
    const std::int64_t base = document.baseOffset;
    const std::int64_t size = fileSize(document);
    if (page == 0 || offset < base) {
        return document.baseOffset;
    }
    // Candidate starts are base + k*unit; the lowest whose page reaches the offset has
    // k*unit >= offset - base - page + 1. It never passes the offset, because page >= unit.
    const std::int64_t shortfall = offset - base - page + 1;
    const std::int64_t k = shortfall <= 0 ? 0 : (shortfall + unit - 1) / unit;
    const std::int64_t start = base + k * unit;
    if (start >= size) {
        return document.baseOffset;
    }
    selection = slotOfIndex(static_cast<std::int32_t>((offset - start) / b), view);
    return static_cast<std::int32_t>(start);
}

std::int32_t scrollRangeMax(std::int32_t tileBytes, ViewShape view, const Document& document)
{
    const std::int64_t page = pageBytes(view, tileBytes);
    if (page == 0) {
        return 0;
    }
    const double span = static_cast<double>(fileSize(document)) - document.baseOffset;
    const double range = std::trunc(span / static_cast<double>(page) - 0.5);
    // A file shorter than baseOffset would give a negative end; the range cannot end below 0.
    return range > 0 ? static_cast<std::int32_t>(range) : 0;
}

std::int32_t scrollPositionFor(std::int32_t offset, std::int32_t tileBytes, ViewShape view,
                               const Document& document)
{
    const std::int64_t page = pageBytes(view, tileBytes);
    const std::int64_t last = std::min<std::int64_t>(offset, std::int64_t{fileSize(document)} - 1);
    if (page == 0 || last < document.baseOffset) {
        return 0;
    }
    return static_cast<std::int32_t>((last - document.baseOffset) / page + 1);
}

} // namespace tess
