#pragma once

#include "tiles/palette.h"

#include <cstdint>
#include <vector>

namespace tess {

// A tile's picture: rows x columns palette indices, row by row. A value: copying, comparing and
// transforming pictures never asks how they look on the screen.
class Picture {
  public:
    Picture() = default;
    Picture(std::int32_t rows, std::int32_t columns, std::uint8_t index = 0)
        : rows_(rows > 0 && columns > 0 ? rows : 0),
          columns_(rows > 0 && columns > 0 ? columns : 0),
          indices_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), index)
    {
    }

    std::int32_t rows() const { return rows_; }
    std::int32_t columns() const { return columns_; }
    bool empty() const { return indices_.empty(); }
    bool contains(std::int32_t row, std::int32_t column) const
    {
        return row >= 0 && column >= 0 && row < rows_ && column < columns_;
    }

    // Unchecked: (row, column) must lie inside the picture.
    std::uint8_t at(std::int32_t row, std::int32_t column) const
    {
        return indices_[static_cast<std::size_t>(row * columns_ + column)];
    }
    void set(std::int32_t row, std::int32_t column, std::uint8_t index)
    {
        indices_[static_cast<std::size_t>(row * columns_ + column)] = index;
    }
    // Reshapes to rows x columns, every index `index`; keeps the block when the size stays.
    void reset(std::int32_t rows, std::int32_t columns, std::uint8_t index = 0);

    std::uint8_t* data() { return indices_.data(); }
    const std::uint8_t* data() const { return indices_.data(); }
    std::size_t byteSize() const { return indices_.size(); }

    bool operator==(const Picture&) const = default;

  private:
    std::int32_t rows_ = 0;
    std::int32_t columns_ = 0;
    std::vector<std::uint8_t> indices_;
};

// The editor's transforms. Nothing wraps around: a line shifted out is lost and the vacated line
// takes index 0, the colour a fresh tile has.
Picture flipped(const Picture& picture);  // upside down
Picture mirrored(const Picture& picture); // left for right
Picture shiftedUp(const Picture& picture);
Picture shiftedDown(const Picture& picture);
Picture shiftedLeft(const Picture& picture);
Picture shiftedRight(const Picture& picture);

// `picture` placed into a rows x columns picture with their bottom-left corners together, as a
// picture file is taken into a tile: what lies outside is cut, what the picture does not reach is
// `background`.
Picture anchoredBottomLeft(const Picture& picture, std::int32_t rows, std::int32_t columns,
                           std::uint8_t background);

// The picture in a format of `colourCount` colours: indices below the count stay as they are
// (exact, whatever the colours); any other takes the nearest of the count's colours to its own.
Picture reducedToColours(const Picture& picture, const Palette& palette, int colourCount);

// A picture moved into a tile of rows x columns in a format of `colourCount` colours, as a
// picture file of it would be taken in: reduced to the format's colours, anchored at the
// bottom-left, pixels it does not reach the colour nearest to black. Of the same shape and in the
// format already, it comes through unchanged.
Picture takenIn(const Picture& picture, std::int32_t rows, std::int32_t columns,
                const Palette& palette, int colourCount);

} // namespace tess
