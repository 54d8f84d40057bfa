#pragma once
// A level's tile codes as one block of rows x cols cells, row after row, one byte per cell as in
// the file. grid[r] is a view of row r, so grid[r][c] reads and writes as it would in a vector of
// rows, without a heap block per row.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

class TileGrid {
    // Walks the rows; each step yields a view of one row. Holds the row number rather than a
    // pointer, so a grid of rows with no cells still has as many rows to walk as it says.
    template <class T>
    class RowIterator {
    public:
        using iterator_concept = std::random_access_iterator_tag;
        using iterator_category = std::input_iterator_tag;  // yields views, not references
        using value_type = std::span<T>;
        using reference = std::span<T>;
        using difference_type = std::ptrdiff_t;

        RowIterator() = default;
        RowIterator(T* base, size_t cols, size_t row) : base_(base), cols_(cols), row_(row) {}
        // This clang-format mangles a requires clause.
        // clang-format off
        template <class U>
            requires(std::is_const_v<T> && std::is_same_v<std::remove_const_t<T>, U>)
        RowIterator(const RowIterator<U>& other) : base_(other.base_), cols_(other.cols_), row_(other.row_) {}
        // clang-format on

        std::span<T> operator*() const { return {base_ + row_ * cols_, cols_}; }
        std::span<T> operator[](difference_type n) const { return *(*this + n); }

        RowIterator& operator++() {
            ++row_;
            return *this;
        }
        RowIterator operator++(int) {
            RowIterator old = *this;
            ++row_;
            return old;
        }
        RowIterator& operator--() {
            --row_;
            return *this;
        }
        RowIterator operator--(int) {
            RowIterator old = *this;
            --row_;
            return old;
        }
        RowIterator& operator+=(difference_type n) {
            row_ = size_t(difference_type(row_) + n);
            return *this;
        }
        RowIterator& operator-=(difference_type n) { return *this += -n; }
        friend RowIterator operator+(RowIterator it, difference_type n) { return it += n; }
        friend RowIterator operator+(difference_type n, RowIterator it) { return it += n; }
        friend RowIterator operator-(RowIterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const RowIterator& a, const RowIterator& b) {
            return difference_type(a.row_) - difference_type(b.row_);
        }
        friend bool operator==(const RowIterator& a, const RowIterator& b) { return a.row_ == b.row_; }
        friend auto operator<=>(const RowIterator& a, const RowIterator& b) { return a.row_ <=> b.row_; }

    private:
        template <class>
        friend class RowIterator;
        T* base_ = nullptr;
        size_t cols_ = 0;
        size_t row_ = 0;
    };

public:
    using iterator = RowIterator<uint8_t>;
    using const_iterator = RowIterator<const uint8_t>;
    using size_type = size_t;

    TileGrid() = default;
    TileGrid(size_t rows, size_t cols, uint8_t value = 0) {
        if (rows == 0) cols = 0;
        cells_.assign(cell_count(rows, cols), value);
        rows_ = rows;
        cols_ = cols;
    }

    TileGrid(const TileGrid&) = default;
    // A grid moved from is left with no rows, not with a shape its cells no longer fill.
    TileGrid(TileGrid&& other) noexcept
        : cells_(std::move(other.cells_)), rows_(std::exchange(other.rows_, 0)), cols_(std::exchange(other.cols_, 0)) {
        other.cells_.clear();
    }
    TileGrid& operator=(const TileGrid& other) {
        if (this != &other) *this = TileGrid(other);
        return *this;
    }
    TileGrid& operator=(TileGrid&& other) noexcept {
        if (this != &other) {
            cells_ = std::move(other.cells_);
            other.cells_.clear();
            rows_ = std::exchange(other.rows_, 0);
            cols_ = std::exchange(other.cols_, 0);
        }
        return *this;
    }
    ~TileGrid() = default;

    size_t rows() const { return rows_; }
    size_t cols() const { return cols_; }
    // As for a vector of rows: the number of rows, and whether there are none.
    size_t size() const { return rows_; }
    bool empty() const { return rows_ == 0; }

    std::span<uint8_t> operator[](size_t row) { return {cells_.data() + row * cols_, cols_}; }
    std::span<const uint8_t> operator[](size_t row) const { return {cells_.data() + row * cols_, cols_}; }

    iterator begin() { return {cells_.data(), cols_, 0}; }
    iterator end() { return {cells_.data(), cols_, rows_}; }
    const_iterator begin() const { return {cells_.data(), cols_, 0}; }
    const_iterator end() const { return {cells_.data(), cols_, rows_}; }

    // All cells, row after row.
    std::span<uint8_t> cells() { return cells_; }
    std::span<const uint8_t> cells() const { return cells_; }

    // rows x cols cells copied from the block at bytes, which holds them row after row, as a
    // level's tiles lie in the collection image.
    void assign_bytes(size_t rows, size_t cols, const uint8_t* bytes) {
        if (rows == 0) cols = 0;
        const size_t n = cell_count(rows, cols);
        std::vector<uint8_t> cells(bytes, bytes + n);  // a new block: bytes may lie in this grid
        cells_ = std::move(cells);
        rows_ = rows;
        cols_ = cols;
    }

    friend bool operator==(const TileGrid&, const TileGrid&) = default;

private:
    // rows * cols, refused when it cannot be held rather than wrapped round to a small block.
    size_t cell_count(size_t rows, size_t cols) const {
        if (cols != 0 && rows > cells_.max_size() / cols) throw std::length_error("TileGrid: too many cells");
        return rows * cols;
    }

    std::vector<uint8_t> cells_;
    size_t rows_ = 0;
    size_t cols_ = 0;  // 0 whenever rows_ is 0
};
