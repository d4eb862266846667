#pragma once

#include <cstdint>
#include <vector>

namespace tess {

// The program's array of plain-data elements. Copies are independent values; the block grows in
// steps of 20 slots and every new slot starts as a default element (zero for numbers and pointers).
template <typename T>
class SharedArray {
public:
    static constexpr std::int32_t growBy = 20;

    SharedArray() = default;

    // Makes the array hold `count` default elements; a count of 0 or less leaves it empty.
    void allocate(std::int32_t count)
    {
        release();
        if (count <= 0) {
            return;
        }
        items_.reserve(roundedCapacity(count));
        // resize, not assign(count, T{}): g++ copies the temporary through memory for every
        // element, which made building a tile's cells several times slower.
        items_.resize(static_cast<std::size_t>(count));
    }

    void release()
    {
        std::vector<T>().swap(items_);
    }

    void append(const T& value)
    {
        const auto needed = static_cast<std::int32_t>(items_.size()) + 1;
        if (needed > capacity()) {
            items_.reserve(roundedCapacity(needed));
        }
        items_.push_back(value);
    }

    T& at(std::int32_t index) { return items_[static_cast<std::size_t>(index)]; }
    const T& at(std::int32_t index) const { return items_[static_cast<std::size_t>(index)]; }
    T& operator[](std::int32_t index) { return at(index); }
    const T& operator[](std::int32_t index) const { return at(index); }

    std::int32_t size() const { return static_cast<std::int32_t>(items_.size()); }
    bool empty() const { return items_.empty(); }
    // Slots held by the block: a multiple of 20, or 0 without a block.
    std::int32_t capacity() const { return static_cast<std::int32_t>(items_.capacity()); }

    T* data() { return items_.data(); }
    const T* data() const { return items_.data(); }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // A copy gets the same slot count as its source, as the original shared block had.
    SharedArray(const SharedArray& other) { copyFrom(other); }
    SharedArray& operator=(const SharedArray& other)
    {
        if (this != &other) {
            copyFrom(other);
        }
        return *this;
    }
    SharedArray(SharedArray&&) noexcept = default;
    SharedArray& operator=(SharedArray&&) noexcept = default;
    ~SharedArray() = default;

    static std::int32_t roundedCapacity(std::int32_t count)
    {
        return growBy * ((count - 1) / growBy + 1);
    }

private:
    void copyFrom(const SharedArray& other)
    {
        std::vector<T> copy;
        copy.reserve(other.items_.capacity());
        copy.assign(other.items_.begin(), other.items_.end());
        items_.swap(copy);
    }

    std::vector<T> items_;
};

} // namespace tess
