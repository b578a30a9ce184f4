// A report-style table of display texts: the store of a loaded statement.
#pragma once

#include "statement/large_memory.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace statement {

// Program constants of the statement tables.
inline constexpr int HeaderLineCount = 6;   // header lines after line 0; header-table columns
inline constexpr int RecordHeaderIndex = 7; // zero-based line of the record header
inline constexpr int RecordFieldCount = 7;  // fields of a record line; detail-table columns

// Images of the window's image list that the tables refer to.
inline constexpr int ImageNone = -1;
inline constexpr int ImageRow = 0;           // transparent, before column 0's text
inline constexpr int ImageSortAscending = 1; // header marker, ascending
inline constexpr int ImageSortDescending = 2;

enum class Alignment { Left, Center, Right };

struct Column {
    std::u16string caption;
    int width = 0;
    Alignment alignment = Alignment::Left;
    int imageIndex = ImageNone; // sort marker: ImageNone, ImageSortAscending or ImageSortDescending
    int printTag = 0;           // 0: printed, -1: left out of the print view
};

// Rows are kept in one text buffer with offsets, not one heap string per cell, so that a
// statement of a million rows stays compact. Every row has cellCount() cells: the caption
// (cell 0) and the sub-items (cell k+1 is sub-item k). Row positions follow the current
// order; sorting permutes positions, and a row's tick travels with it.
class Table {
public:
    Table() = default;
    explicit Table(std::size_t cellCount) : m_cellCount(cellCount) {}

    std::vector<Column>& columns() { return m_columns; }
    const std::vector<Column>& columns() const { return m_columns; }

    std::size_t cellCount() const { return m_cellCount; }
    // Changes the number of cells per row; only while the table has no rows.
    void setCellCount(std::size_t cellCount);

    std::size_t rowCount() const { return m_order.size(); }
    bool empty() const { return m_order.empty(); }

    std::u16string_view cell(std::size_t row, std::size_t column) const {
        const std::uint32_t* offsets = rowOffsets(m_order[row]);
        return {m_text.data() + offsets[column], offsets[column + 1] - offsets[column]};
    }
    std::u16string_view caption(std::size_t row) const { return cell(row, 0); }
    std::u16string_view subItem(std::size_t row, std::size_t index) const {
        return cell(row, index + 1);
    }

    // A row's identity, kept while the rows are reordered (until they are cleared).
    std::uint32_t rowId(std::size_t row) const { return m_order[row]; }

    bool checked(std::size_t row) const { return m_checked[m_order[row]] != 0; }
    void setChecked(std::size_t row, bool checked) { m_checked[m_order[row]] = checked; }
    void setAllChecked(bool checked);

    // Appends a row after the last position; missing cells are empty, extra ones ignored.
    std::size_t appendRow(std::span<const std::u16string_view> cells);
    std::size_t appendRow(std::initializer_list<std::u16string_view> cells) {
        return appendRow(std::span<const std::u16string_view>(cells.begin(), cells.size()));
    }
    void setCell(std::size_t row, std::size_t column, std::u16string_view text);

    void clearRows();
    void reserveRows(std::size_t rows, std::size_t textUnits);
    // Moves the rows of `other` (same cell count) into this table, keeping this table's columns.
    void takeRows(Table&& other);

    // Reorders the rows: the row at new position i is the one that stood at position order[i].
    void permute(const std::vector<std::uint32_t>& order);

private:
    const std::uint32_t* rowOffsets(std::uint32_t physical) const {
        return m_offsets.data() + std::size_t(physical) * (m_cellCount + 1);
    }

    std::vector<Column> m_columns;
    std::size_t m_cellCount = 0;
    template <typename T>
    using LargeVector = std::vector<T, LargeAllocator<T>>;

    // all cell texts, row after row
    std::basic_string<char16_t, std::char_traits<char16_t>, LargeAllocator<char16_t>> m_text;
    LargeVector<std::uint32_t> m_offsets; // per stored row: cellCount + 1 offsets into m_text
    LargeVector<std::uint32_t> m_order;   // position -> stored row
    LargeVector<std::uint8_t> m_checked;  // per stored row
};

} // namespace statement
