#pragma once

#include "core/shared_array.h"

#include <algorithm>

namespace tess {

// A row-major table of plain-data elements; element (row, column) is cells[column + row * columns].
template <typename T> class Grid {
  public:
    class RowRef {
      public:
        RowRef(Grid& grid, std::int32_t row) : grid_(grid), row_(row) {}
        T& operator[](std::int32_t column) { return grid_.at(row_, column); }

      private:
        Grid& grid_;
        std::int32_t row_;
    };

    Grid() = default;
    Grid(std::int32_t rows, std::int32_t columns) { resize(rows, columns); }

    // Keeps the elements that lie inside both shapes at their (row, column); the rest are default.
    void resize(std::int32_t rows, std::int32_t columns)
    {
        SharedArray<T> fresh;
        if (rows > 0 && columns > 0) {
            fresh.allocate(rows * columns);
        }
        const std::int32_t keepRows = std::min(rows, this->rows());
        const std::int32_t keepColumns = std::min(columns, columns_);
        for (std::int32_t r = 0; r < keepRows; ++r) {
            for (std::int32_t c = 0; c < keepColumns; ++c) {
                fresh[c + r * columns] = cells_[c + r * columns_];
            }
        }
        cells_ = std::move(fresh);
        columns_ = columns;
    }

    // Replaces every element: fill(block) writes the rows x columns elements, row-major, straight
    // into the new block, with no default element written first. Shaped as resize(rows, columns)
    // shapes it; fill is not called when that leaves no element.
    template <typename Fill> void assign(std::int32_t rows, std::int32_t columns, Fill&& fill)
    {
        const std::int32_t count = rows > 0 && columns > 0 ? rows * columns : 0;
        cells_.allocateWith(count, [&](T* block, std::int32_t) { fill(block); });
        columns_ = columns;
    }

    std::int32_t rows() const { return columns_ > 0 ? cells_.size() / columns_ : 0; }
    std::int32_t columns() const { return columns_; }

    T& at(std::int32_t row, std::int32_t column) { return cells_[column + row * columns_]; }
    const T& at(std::int32_t row, std::int32_t column) const
    {
        return cells_[column + row * columns_];
    }
    RowRef operator[](std::int32_t row) { return RowRef(*this, row); }

    // Empties the cells; the column count stays as it was.
    void release() { cells_.release(); }

    SharedArray<T>& cells() { return cells_; }
    const SharedArray<T>& cells() const { return cells_; }

  private:
    std::int32_t columns_ = 0;
    SharedArray<T> cells_;
};

} // namespace tess
