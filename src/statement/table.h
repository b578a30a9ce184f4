// A report-style table of display texts: the store of a loaded statement.
#pragma once

#include <algorithm>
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

// A cell's text as a table keeps it: one byte per unit when every unit is ASCII (the digits
// of dates, IDs and amounts: most of a statement), two bytes otherwise. Cheap to copy; valid
// while its table is not changed.
class CellText {
public:
    CellText() = default;
    CellText(std::u16string_view wide) : m_data(wide.data()), m_size(wide.size()) {}
    CellText(const std::u16string& wide) : CellText(std::u16string_view(wide)) {}
    CellText(const char16_t* wide) : CellText(std::u16string_view(wide)) {}
    // `ascii` holds only units below 0x80.
    static CellText fromAscii(std::string_view ascii) {
        CellText text;
        text.m_data = ascii.data();
        text.m_size = ascii.size();
        text.m_narrow = true;
        return text;
    }

    bool narrow() const { return m_narrow; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    char16_t operator[](std::size_t i) const {
        return m_narrow ? char16_t(static_cast<const char*>(m_data)[i]) : static_cast<const char16_t*>(m_data)[i];
    }
    // The stored units: asciiText() of a narrow text, wideText() of the others.
    std::string_view asciiText() const { return {static_cast<const char*>(m_data), m_size}; }
    std::u16string_view wideText() const { return {static_cast<const char16_t*>(m_data), m_size}; }

    std::u16string str() const {
        std::u16string out;
        appendTo(out);
        return out;
    }
    void appendTo(std::u16string& out) const {
        if (m_narrow)
            out.append(asciiText().begin(), asciiText().end());
        else
            out.append(wideText());
    }
    // The text as UTF-16: a view of the cell itself, or of `scratch` holding it widened.
    std::u16string_view view(std::u16string& scratch) const {
        if (!m_narrow)
            return wideText();
        scratch.assign(asciiText().begin(), asciiText().end());
        return scratch;
    }
    CellText substr(std::size_t pos, std::size_t count = std::size_t(-1)) const {
        pos = std::min(pos, m_size);
        CellText text = *this;
        text.m_data = static_cast<const char*>(m_data) + pos * (m_narrow ? 1 : 2);
        text.m_size = std::min(count, m_size - pos);
        return text;
    }

    bool starts_with(const CellText& prefix) const {
        return prefix.size() <= m_size && substr(0, prefix.size()) == prefix;
    }

    class Iterator {
    public:
        using value_type = char16_t;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(const CellText* text, std::size_t i) : m_text(text), m_i(i) {}
        char16_t operator*() const { return (*m_text)[m_i]; }
        Iterator& operator++() {
            ++m_i;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++m_i;
            return before;
        }
        bool operator==(const Iterator& other) const { return m_i == other.m_i; }

    private:
        const CellText* m_text = nullptr;
        std::size_t m_i = 0;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, m_size}; }

    friend bool operator==(const CellText& a, const CellText& b) {
        if (a.m_size != b.m_size)
            return false;
        if (a.m_narrow == b.m_narrow)
            return a.m_narrow ? a.asciiText() == b.asciiText() : a.wideText() == b.wideText();
        for (std::size_t i = 0; i < a.m_size; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

    // Orders as the UTF-16 units do.
    int compare(const CellText& other) const {
        if (m_narrow == other.m_narrow) {
            const int r = m_narrow ? asciiText().compare(other.asciiText())
                                   : wideText().compare(other.wideText());
            return r < 0 ? -1 : (r > 0 ? 1 : 0);
        }
        const std::size_t n = std::min(m_size, other.m_size);
        for (std::size_t i = 0; i < n; ++i)
            if ((*this)[i] != other[i])
                return (*this)[i] < other[i] ? -1 : 1;
        return m_size < other.m_size ? -1 : (m_size > other.m_size ? 1 : 0);
    }
    friend bool operator<(const CellText& a, const CellText& b) { return a.compare(b) < 0; }

private:
    const void* m_data = u"";
    std::size_t m_size = 0;
    bool m_narrow = false;
};

// Rows are kept in one byte buffer, not one heap string per cell, so that a statement of a
// million rows stays compact. Every row has cellCount() cells: the caption (cell 0) and the
// sub-items (cell k+1 is sub-item k). Row positions follow the current order; sorting permutes
// positions, and a row's tick travels with it.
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

    CellText cell(std::size_t row, std::size_t column) const {
        const char* const start = m_bytes.data() + m_rowStart[m_order[row]];
        const char* p = start;
        for (std::size_t c = 0;; ++c) {
            std::size_t header = 0;
            for (int shift = 0;; shift += 7) {
                const auto byte = static_cast<unsigned char>(*p++);
                header |= std::size_t(byte & 0x7f) << shift;
                if (byte < 0x80)
                    break;
            }
            const std::size_t units = header >> 1;
            if (header & 1) {
                p += (p - start) & 1;
                if (c == column)
                    return std::u16string_view(reinterpret_cast<const char16_t*>(p), units);
                p += 2 * units;
            } else {
                if (c == column)
                    return CellText::fromAscii({p, units});
                p += units;
            }
        }
    }
    CellText caption(std::size_t row) const { return cell(row, 0); }
    CellText subItem(std::size_t row, std::size_t index) const {
        return cell(row, index + 1);
    }

    // A row's identity, kept while the rows are reordered (until they are cleared).
    std::uint32_t rowId(std::size_t row) const { return m_order[row]; }

    bool checked(std::size_t row) const { return m_checked[m_order[row]] != 0; }
    void setChecked(std::size_t row, bool checked) { m_checked[m_order[row]] = checked; }
    void setAllChecked(bool checked);

    // What a row stands for, in a table whose rows are of several kinds (the monthly table's
    // months, total and average); 0 until set. It travels with the row.
    std::uint8_t rowKind(std::size_t row) const {
        const std::uint32_t id = m_order[row];
        return id < m_kinds.size() ? m_kinds[id] : 0;
    }
    void setRowKind(std::size_t row, std::uint8_t kind);

    // Appends a row after the last position; missing cells are empty, extra ones ignored.
    std::size_t appendRow(std::span<const std::u16string_view> cells);
    std::size_t appendRow(std::span<const CellText> cells);
    std::size_t appendRow(std::initializer_list<std::u16string_view> cells) {
        return appendRow(std::span<const std::u16string_view>(cells.begin(), cells.size()));
    }
    void setCell(std::size_t row, std::size_t column, CellText text);

    void clearRows();
    void reserveRows(std::size_t rows, std::size_t textUnits);
    // Moves the rows of `other` (same cell count) into this table, keeping this table's columns.
    void takeRows(Table&& other);

    // Reorders the rows: the row at new position i is the one that stood at position order[i].
    void permute(const std::vector<std::uint32_t>& order);

private:
    // Stores a row at the end of the buffer and returns its offset; `cells` may not point
    // into the buffer.
    std::uint32_t storeRow(std::span<const CellText> cells);


    std::vector<Column> m_columns;
    std::size_t m_cellCount = 0;
    // Row after row, each cell as its length and kind (a varint: units << 1 | wide) and then
    // its units; two-byte units start at an even offset.
    std::vector<char> m_bytes;
    std::vector<std::uint32_t> m_rowStart; // per stored row: its offset in m_bytes
    std::vector<std::uint32_t> m_order;   // position -> stored row
    std::vector<std::uint8_t> m_checked;  // per stored row
    std::vector<std::uint8_t> m_kinds;    // per stored row, as far as any was set
    std::vector<CellText> m_cells;        // scratch of appendRow and setCell
    std::vector<std::uint8_t> m_wide;     // scratch of storeRow
};

// A row's cells as UTF-16 views, for code that reads texts as std::u16string_view: wide cells
// are viewed where the table keeps them, ASCII ones widened into a buffer of its own. The views
// stay valid until the next read or a change of the table.
class RowTexts {
public:
    std::span<const std::u16string_view> read(const Table& table, std::size_t row);

private:
    std::vector<CellText> m_cells;
    std::vector<std::u16string_view> m_views;
    std::u16string m_buffer;
};

} // namespace statement
