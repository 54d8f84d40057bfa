#pragma once
// A level's tile codes as one block of rows x cols cells, row after row. grid[r] is a view of row r,
// so grid[r][c] reads and writes as it would in a vector of rows, without a heap block per row.

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class TileGrid {
    // Leaves cells made without a value unwritten, so a block about to be written whole is not
    // cleared first. Every way the grid makes cells writes them, except assign_for_overwrite.
    template <class T>
    struct OverwriteAllocator : std::allocator<T> {
        OverwriteAllocator() = default;
        template <class U>
        OverwriteAllocator(const OverwriteAllocator<U>&) noexcept {}
        template <class U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U;
        }
        template <class U, class... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };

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
        template <class U>
            requires(std::is_const_v<T> && std::is_same_v<std::remove_const_t<T>, U>)
        RowIterator(const RowIterator<U>& other) : base_(other.base_), cols_(other.cols_), row_(other.row_) {}

        std::span<T> operator*() const { return {base_ + row_ * cols_, cols_}; }
        std::span<T> operator[](difference_type n) const { return *(*this + n); }

        RowIterator& operator++() { ++row_; return *this; }
        RowIterator operator++(int) { RowIterator old = *this; ++row_; return old; }
        RowIterator& operator--() { --row_; return *this; }
        RowIterator operator--(int) { RowIterator old = *this; --row_; return old; }
        RowIterator& operator+=(difference_type n) { row_ = size_t(difference_type(row_) + n); return *this; }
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
    using iterator = RowIterator<int32_t>;
    using const_iterator = RowIterator<const int32_t>;
    using size_type = size_t;

    TileGrid() = default;
    TileGrid(size_t rows, size_t cols, int32_t value = 0) { assign(rows, cols, value); }
    // Every row must be as long as the first: a ragged list is refused with std::invalid_argument.
    TileGrid(std::initializer_list<std::initializer_list<int32_t>> rows) { assign_rows(rows); }
    // Explicit, so a vector of rows never turns into a copy behind a function call.
    explicit TileGrid(const std::vector<std::vector<int32_t>>& rows) { assign_rows(rows); }

    TileGrid(const TileGrid& other) : cells_(other.cells_.size()), rows_(other.rows_), cols_(other.cols_) {
        std::copy(other.cells_.begin(), other.cells_.end(), cells_.begin());
    }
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

    TileGrid& operator=(std::initializer_list<std::initializer_list<int32_t>> rows) {
        assign_rows(rows);
        return *this;
    }
    TileGrid& operator=(const std::vector<std::vector<int32_t>>& rows) {
        assign_rows(rows);
        return *this;
    }

    size_t rows() const { return rows_; }
    size_t cols() const { return cols_; }
    // As for a vector of rows: the number of rows, and whether there are none.
    size_t size() const { return rows_; }
    bool empty() const { return rows_ == 0; }

    std::span<int32_t> operator[](size_t row) { return {cells_.data() + row * cols_, cols_}; }
    std::span<const int32_t> operator[](size_t row) const { return {cells_.data() + row * cols_, cols_}; }

    iterator begin() { return {cells_.data(), cols_, 0}; }
    iterator end() { return {cells_.data(), cols_, rows_}; }
    const_iterator begin() const { return {cells_.data(), cols_, 0}; }
    const_iterator end() const { return {cells_.data(), cols_, rows_}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // All cells, row after row.
    int32_t* data() { return cells_.data(); }
    const int32_t* data() const { return cells_.data(); }
    std::span<int32_t> cells() { return cells_; }
    std::span<const int32_t> cells() const { return cells_; }

    void clear() {
        cells_.clear();
        rows_ = cols_ = 0;
    }

    // rows x cols cells, every one value.
    void assign(size_t rows, size_t cols, int32_t value) {
        if (rows == 0) cols = 0;
        Cells cells(cell_count(rows, cols));
        fill(cells.data(), cells.size(), value);
        cells_ = std::move(cells);
        rows_ = rows;
        cols_ = cols;
    }
    // rows copies of row.
    void assign(size_t rows, std::span<const int32_t> row) {
        const size_t cols = rows ? row.size() : 0;
        Cells cells(cell_count(rows, cols));  // a new block: row may lie in this grid
        for (size_t r = 0; r < rows; ++r) std::copy(row.begin(), row.end(), cells.data() + r * cols);
        cells_ = std::move(cells);
        rows_ = rows;
        cols_ = cols;
    }

    // rows x cols cells whose codes are left unspecified: for a caller that writes every cell
    // through data() straight away, so the block is not cleared only to be overwritten.
    void assign_for_overwrite(size_t rows, size_t cols) {
        if (rows == 0) cols = 0;
        const size_t n = cell_count(rows, cols);
        cells_.clear();  // nothing old is copied when the block grows
        rows_ = cols_ = 0;
        cells_.resize(n);
        rows_ = rows;
        cols_ = cols;
    }

    // Cells in both the old and the new shape keep their codes; new cells hold value.
    void resize(size_t rows, size_t cols, int32_t value = 0) {
        if (rows == 0) cols = 0;
        const size_t n = cell_count(rows, cols);
        if (cols == cols_) {
            const size_t old = cells_.size();
            cells_.resize(n);
            if (n > old) fill(cells_.data() + old, n - old, value);
        } else {
            Cells cells(n);
            fill(cells.data(), n, value);
            const size_t keep_rows = std::min(rows, rows_);
            const size_t keep_cols = std::min(cols, cols_);
            for (size_t r = 0; r < keep_rows; ++r)
                std::copy_n(cells_.data() + r * cols_, keep_cols, cells.data() + r * cols);
            cells_ = std::move(cells);
        }
        rows_ = rows;
        cols_ = cols;
    }

    // The first row of an empty grid sets the width; a row of any other width is refused with
    // std::invalid_argument.
    void push_back(std::span<const int32_t> row) {
        if (rows_ != 0 && row.size() != cols_)
            throw std::invalid_argument("TileGrid: a row of " + std::to_string(row.size()) +
                                        " cells in a grid of " + std::to_string(cols_) + " columns");
        const size_t cols = row.size();
        const size_t old = cells_.size();
        const size_t n = cell_count(rows_ + 1, cols);
        // A row of this grid itself moves when the block grows: copy it from where it lands.
        const std::less<const int32_t*> before;
        const bool own = !row.empty() && !before(row.data(), cells_.data()) && before(row.data(), cells_.data() + old);
        const size_t from = own ? size_t(row.data() - cells_.data()) : 0;
        cells_.resize(n);
        std::copy_n(own ? cells_.data() + from : row.data(), cols, cells_.data() + old);
        ++rows_;
        cols_ = cols;
    }

    friend bool operator==(const TileGrid&, const TileGrid&) = default;
    friend bool operator==(const TileGrid& g, const std::vector<std::vector<int32_t>>& rows) {
        if (g.rows_ != rows.size()) return false;
        for (size_t r = 0; r < g.rows_; ++r) {
            const std::span<const int32_t> mine = g[r];
            if (!std::equal(mine.begin(), mine.end(), rows[r].begin(), rows[r].end())) return false;
        }
        return true;
    }

    // How a test failure shows a grid: its shape, then up to 32 rows of up to 32 cells.
    friend void PrintTo(const TileGrid& g, std::ostream* os) {
        constexpr size_t kMax = 32;
        *os << g.rows_ << "x" << g.cols_ << " {";
        for (size_t r = 0; r < g.rows_ && r < kMax; ++r) {
            *os << (r ? ", {" : "{");
            for (size_t c = 0; c < g.cols_ && c < kMax; ++c) *os << (c ? ", " : "") << g[r][c];
            *os << (g.cols_ > kMax ? ", ...}" : "}");
        }
        *os << (g.rows_ > kMax ? ", ...}" : "}");
    }

private:
    // A vector of rows or a list of rows, all as long as the first.
    template <class Rows>
    void assign_rows(const Rows& rows) {
        const size_t n = rows.size();
        const size_t cols = n ? std::begin(rows)->size() : 0;
        Cells cells(cell_count(n, cols));
        int32_t* out = cells.data();
        for (const auto& row : rows) {
            if (row.size() != cols) throw std::invalid_argument("TileGrid: rows of different lengths");
            out = std::copy(row.begin(), row.end(), out);
        }
        cells_ = std::move(cells);
        rows_ = n;
        cols_ = cols;
    }

    // rows * cols, refused when it cannot be held rather than wrapped round to a small block.
    size_t cell_count(size_t rows, size_t cols) const {
        if (cols != 0 && rows > cells_.max_size() / cols) throw std::length_error("TileGrid: too many cells");
        return rows * cols;
    }

    // Zero, the usual fill, as one clear of the block: a plain fill loop is left unvectorised.
    static void fill(int32_t* p, size_t n, int32_t value) {
        if (n == 0) return;
        if (value == 0)
            std::memset(p, 0, n * sizeof(int32_t));
        else
            std::fill_n(p, n, value);
    }

    // Cells(n) makes n unwritten cells.
    using Cells = std::vector<int32_t, OverwriteAllocator<int32_t>>;
    Cells cells_;
    size_t rows_ = 0;
    size_t cols_ = 0;  // 0 whenever rows_ is 0
};
