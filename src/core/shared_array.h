#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace tess {

// The program's array of plain-data elements. Copies are independent values; the block grows in
// steps of 20 slots and every new slot starts as a default element (zero for numbers and pointers).
template <typename T> class SharedArray {
    // Elements are moved and copied as bytes and never destroyed one by one.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "SharedArray holds plain data only");

  public:
    static constexpr std::int32_t growBy = 20;

    SharedArray() = default;

    // Makes the array hold `count` default elements; a count of 0 or less leaves it empty.
    void allocate(std::int32_t count)
    {
        allocateWith(count, [](T* block, std::int32_t n) {
            for (std::int32_t i = 0; i < n; ++i) {
                std::construct_at(block + i);
            }
        });
    }

    // Makes the array hold `count` elements that fill(block, count) writes straight into the new
    // block, with no default element written first: fill must write every one of them (as
    // values, or as the bytes of values). A count of 0 or less leaves it empty without calling
    // fill. The block has the slots allocate gives it; a block of that many slots already held
    // is written over rather than replaced.
    template <typename Fill> void allocateWith(std::int32_t count, Fill&& fill)
    {
        const std::int32_t slots = count > 0 ? roundedCapacity(count) : 0;
        if (slots == 0 || slots != capacity_) {
            release();
            if (count <= 0) {
                return;
            }
        }
        T* const block = items_ ? items_ : newBlock(slots);
        fill(block, count);
        items_ = block;
        size_ = count;
        capacity_ = slots;
    }

    void release()
    {
        deleteBlock(items_);
        items_ = nullptr;
        size_ = 0;
        capacity_ = 0;
    }

    void append(const T& value)
    {
        if (size_ == capacity_) {
            const std::int32_t slots = roundedCapacity(size_ + 1);
            T* const block = newBlock(slots);
            copyElements(block, items_, size_);
            deleteBlock(items_);
            items_ = block;
            capacity_ = slots;
        }
        std::construct_at(items_ + size_, value);
        ++size_;
    }

    T& at(std::int32_t index) { return items_[index]; }
    const T& at(std::int32_t index) const { return items_[index]; }
    T& operator[](std::int32_t index) { return at(index); }
    const T& operator[](std::int32_t index) const { return at(index); }

    std::int32_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Slots held by the block: a multiple of 20, or 0 without a block.
    std::int32_t capacity() const { return capacity_; }

    T* data() { return items_; }
    const T* data() const { return items_; }
    T* begin() { return items_; }
    T* end() { return items_ + size_; }
    const T* begin() const { return items_; }
    const T* end() const { return items_ + size_; }

    // A copy gets the same slot count as its source, as the original shared block had.
    SharedArray(const SharedArray& other) { copyFrom(other); }
    SharedArray& operator=(const SharedArray& other)
    {
        if (this != &other) {
            copyFrom(other);
        }
        return *this;
    }
    SharedArray(SharedArray&& other) noexcept
        : items_(std::exchange(other.items_, nullptr)), size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0))
    {
    }
    SharedArray& operator=(SharedArray&& other) noexcept
    {
        if (this != &other) {
            release();
            items_ = std::exchange(other.items_, nullptr);
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
        }
        return *this;
    }
    ~SharedArray() { deleteBlock(items_); }

    static std::int32_t roundedCapacity(std::int32_t count)
    {
        return growBy * ((count - 1) / growBy + 1);
    }

  private:
    // Raw storage: operator new gives a block in which plain-data elements may be written
    // directly, with no constructor run first.
    static T* newBlock(std::int32_t slots)
    {
        return static_cast<T*>(::operator new(static_cast<std::size_t>(slots) * sizeof(T)));
    }
    static void deleteBlock(T* block) { ::operator delete(block); }

    static void copyElements(T* to, const T* from, std::int32_t count)
    {
        if (count > 0) {
            std::memcpy(static_cast<void*>(to), static_cast<const void*>(from),
                        static_cast<std::size_t>(count) * sizeof(T));
        }
    }

    void copyFrom(const SharedArray& other)
    {
        T* const block = other.capacity_ > 0 ? newBlock(other.capacity_) : nullptr;
        copyElements(block, other.items_, other.size_);
        deleteBlock(items_);
        items_ = block;
        size_ = other.size_;
        capacity_ = other.capacity_;
    }

    T* items_ = nullptr;
    std::int32_t size_ = 0;
    std::int32_t capacity_ = 0;
};

} // namespace tess
