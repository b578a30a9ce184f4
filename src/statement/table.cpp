/*
 * Stores table rows in one byte buffer. storeRow writes each row at the buffer's end: every cell
 * is a varint header (units << 1 | wide) followed by one byte per unit or aligned two-byte units.
 * m_rowStart maps stored rows to offsets, and m_order maps positions to stored rows, so permute
 * moves only indexes while ticks and kinds, kept per stored row, travel with their rows. setCell
 * stores a fresh copy of its row and leaves the old bytes unused. RowTexts turns a row back into
 * UTF-16 views.
 */
#include "statement/table.h"

#include <cassert>
#include <cstring>
#include <stdexcept>

namespace statement {

namespace {

// The OR of all units is below 0x80 only when every unit is; empty text counts as ASCII.
bool isAscii(std::u16string_view text) {
    char16_t any = 0;
    for (char16_t c : text)
        any |= c;
    return any < 0x80;
}

// Each byte carries seven bits, so 127 takes one byte, 128 takes two and 16384 takes three.
std::size_t varintSize(std::size_t value) {
    std::size_t size = 1;
    for (; value >= 0x80; value >>= 7)
        ++size;
    return size;
}

// The low seven bits come first, and the high bit marks that more bytes follow; for example, 300
// is written as 0xAC 0x02.
char* putVarint(char* p, std::size_t value) {
    for (; value >= 0x80; value >>= 7)
        *p++ = static_cast<char>(value | 0x80);
    *p++ = static_cast<char>(value);
    return p;
}

} // namespace

void Table::setCellCount(std::size_t cellCount) {
    assert(m_order.empty());
    m_cellCount = cellCount;
}

void Table::setAllChecked(bool checked) {
    std::fill(m_checked.begin(), m_checked.end(), std::uint8_t(checked));
}

std::uint32_t Table::storeRow(std::span<const CellText> cells) {
    // First the size, so that the row is written in place with one resize.
    m_wide.assign(m_cellCount, 0);
    std::size_t size = 0;
    for (std::size_t c = 0; c < m_cellCount; ++c) {
        const CellText text = c < cells.size() ? cells[c] : CellText();
        const bool wide = !text.narrow() && !isAscii(text.wideText());
        m_wide[c] = wide;
        size += varintSize(text.size() << 1 | wide);
        if (wide)
            size += (size & 1) + 2 * text.size();
        else
            size += text.size();
    }
    size += size & 1; // every row starts at an even offset, so its wide cells stay aligned

    const std::size_t start = m_bytes.size();
    // Row offsets are kept as 32-bit values.
    if (start + size > UINT32_MAX)
        throw std::length_error("table text too large");
    m_bytes.resize(start + size);
    char* const rowStart = m_bytes.data() + start;
    char* p = rowStart;
    for (std::size_t c = 0; c < m_cellCount; ++c) {
        const CellText text = c < cells.size() ? cells[c] : CellText();
        const bool wide = m_wide[c] != 0;
        p = putVarint(p, text.size() << 1 | wide);
        if (!wide && text.narrow()) {
            std::memcpy(p, text.asciiText().data(), text.size());
            p += text.size();
        } else if (!wide) {
            for (char16_t unit : text.wideText())
                *p++ = static_cast<char>(unit);
        } else {
            p += (p - rowStart) & 1;
            std::memcpy(p, text.wideText().data(), 2 * text.size());
            p += 2 * text.size();
        }
    }
    return static_cast<std::uint32_t>(start);
}

std::size_t Table::appendRow(std::span<const std::u16string_view> cells) {
    // The views become CellTexts in scratch; they must not point into this table's buffer.
    m_cells.assign(cells.begin(), cells.end());
    return appendRow(std::span<const CellText>(m_cells));
}

std::size_t Table::appendRow(std::span<const CellText> cells) {
    const std::uint32_t start = storeRow(cells);
    m_rowStart.push_back(start);
    m_checked.push_back(0);
    // The new stored row's id is its index in m_rowStart, and it takes the last position.
    m_order.push_back(static_cast<std::uint32_t>(m_rowStart.size() - 1));
    return m_order.size() - 1;
}

void Table::setCell(std::size_t row, std::size_t column, CellText text) {
    // A changed cell re-stores its whole row at the end. The row's other cells are read from a
    // copy: storing may move the buffer they live in.
    const std::uint32_t physical = m_order[row];
    std::vector<std::u16string> copies(m_cellCount);
    m_cells.resize(m_cellCount);
    for (std::size_t c = 0; c < m_cellCount; ++c) {
        copies[c] = c == column ? text.str() : cell(row, c).str();
        m_cells[c] = copies[c];
    }
    // Only the offset changes, so the row's position, tick and kind stay.
    m_rowStart[physical] = storeRow(m_cells);
}

void Table::setRowKind(std::size_t row, std::uint8_t kind) {
    const std::uint32_t id = m_order[row];
    // m_kinds grows to cover every stored row only on the first kind set; rows never set read 0.
    if (id >= m_kinds.size())
        m_kinds.resize(m_rowStart.size(), 0);
    m_kinds[id] = kind;
}

void Table::clearRows() {
    // Columns and the cell count are kept.
    m_bytes = {};
    m_rowStart = {};
    m_order = {};
    m_checked = {};
    m_kinds = {};
}

void Table::reserveRows(std::size_t rows, std::size_t textUnits) {
    // Enough for every unit wide; only the part written takes memory.
    m_bytes.reserve(2 * textUnits + rows * (m_cellCount + 1));
    m_rowStart.reserve(rows);
    m_order.reserve(rows);
    m_checked.reserve(rows);
}

void Table::takeRows(Table&& other) {
    assert(other.m_cellCount == m_cellCount);
    m_bytes = std::move(other.m_bytes);
    m_rowStart = std::move(other.m_rowStart);
    m_order = std::move(other.m_order);
    m_checked = std::move(other.m_checked);
    m_kinds = std::move(other.m_kinds);
    // The other table keeps its columns and is left with no rows.
    other.clearRows();
}

void Table::permute(const std::vector<std::uint32_t>& order) {
    assert(order.size() == m_order.size());
    std::vector<std::uint32_t> next(order.size());
    // For example, m_order {5, 7, 9} with order {2, 0, 1} becomes {9, 5, 7}.
    for (std::size_t i = 0; i < order.size(); ++i)
        next[i] = m_order[order[i]];
    m_order = std::move(next);
}

std::span<const std::u16string_view> RowTexts::read(const Table& table, std::size_t row) {
    const std::size_t count = table.cellCount();
    m_cells.resize(count);
    m_views.resize(count);
    // The first pass counts the narrow units so the buffer is sized once, before any view points
    // into it.
    std::size_t narrowUnits = 0;
    for (std::size_t c = 0; c < count; ++c) {
        m_cells[c] = table.cell(row, c);
        if (m_cells[c].narrow())
            narrowUnits += m_cells[c].size();
    }
    // Sized once, so the views into it stay put.
    m_buffer.resize(narrowUnits);
    char16_t* next = m_buffer.data();
    for (std::size_t c = 0; c < count; ++c) {
        const CellText text = m_cells[c];
        if (!text.narrow()) {
            m_views[c] = text.wideText();
            continue;
        }
        // Narrow cells are widened one after another into the buffer, and each view covers the
        // units just copied.
        next = std::copy(text.asciiText().begin(), text.asciiText().end(), next);
        m_views[c] = std::u16string_view(next - text.size(), text.size());
    }
    return m_views;
}

} // namespace statement
