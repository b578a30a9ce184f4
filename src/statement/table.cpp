#include "statement/table.h"

#include <cassert>
#include <stdexcept>

namespace statement {

void Table::setCellCount(std::size_t cellCount) {
    assert(m_order.empty());
    m_cellCount = cellCount;
}

void Table::setAllChecked(bool checked) {
    std::fill(m_checked.begin(), m_checked.end(), std::uint8_t(checked));
}

std::size_t Table::appendRow(std::span<const std::u16string_view> cells) {
    if (m_text.size() > std::size_t(UINT32_MAX) / 2)
        throw std::length_error("table text too large");
    const auto physical = static_cast<std::uint32_t>(m_checked.size());
    for (std::size_t c = 0; c < m_cellCount; ++c) {
        m_offsets.push_back(static_cast<std::uint32_t>(m_text.size()));
        if (c < cells.size())
            m_text.append(cells[c]);
    }
    m_offsets.push_back(static_cast<std::uint32_t>(m_text.size()));
    m_checked.push_back(0);
    m_order.push_back(physical);
    return m_order.size() - 1;
}

void Table::setCell(std::size_t row, std::size_t column, std::u16string_view text) {
    // Cells of a row are contiguous, so a changed cell re-stores its whole row at the end.
    const std::uint32_t physical = m_order[row];
    std::uint32_t* offsets = m_offsets.data() + std::size_t(physical) * (m_cellCount + 1);
    std::u16string rowText;
    std::vector<std::uint32_t> lengths(m_cellCount);
    for (std::size_t c = 0; c < m_cellCount; ++c) {
        const std::u16string_view cellText =
            c == column ? text
                        : std::u16string_view(m_text).substr(offsets[c], offsets[c + 1] - offsets[c]);
        rowText.append(cellText);
        lengths[c] = static_cast<std::uint32_t>(cellText.size());
    }
    auto start = static_cast<std::uint32_t>(m_text.size());
    m_text.append(rowText);
    for (std::size_t c = 0; c < m_cellCount; ++c) {
        offsets[c] = start;
        start += lengths[c];
    }
    offsets[m_cellCount] = start;
}

void Table::clearRows() {
    m_text = {};
    m_offsets = {};
    m_order = {};
    m_checked = {};
}

void Table::reserveRows(std::size_t rows, std::size_t textUnits) {
    m_text.reserve(textUnits);
    m_offsets.reserve(rows * (m_cellCount + 1));
    m_order.reserve(rows);
    m_checked.reserve(rows);
}

void Table::takeRows(Table&& other) {
    assert(other.m_cellCount == m_cellCount);
    m_text = std::move(other.m_text);
    m_offsets = std::move(other.m_offsets);
    m_order = std::move(other.m_order);
    m_checked = std::move(other.m_checked);
    other.clearRows();
}

void Table::permute(const std::vector<std::uint32_t>& order) {
    assert(order.size() == m_order.size());
    LargeVector<std::uint32_t> next(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        next[i] = m_order[order[i]];
    m_order = std::move(next);
}

} // namespace statement
