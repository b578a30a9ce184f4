#include "ui/column_widths.h"

#include "statement/locale_ja.h"
#include "statement/summary.h"
#include "statement/wording.h"
#include "ui/image_list.h"
#include "ui/qt_text.h"
#include "ui/report_view.h"
#include "ui/text_width.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace ui {

namespace {

constexpr int WidthMargin = 16; // added to a measured text width by the width command

// The widest amount a cell can show.
const QString WidestAmount = QStringLiteral("-2,147,483,648");

QStringList datesWithEveryWeekday() {
    QStringList dates;
    for (const char16_t weekday : statement::locale::WeekdayNames)
        dates.append(QStringLiteral("2000/00/00(") + QChar(weekday) + u')');
    return dates;
}

// The captions a money column of the detail table takes: from the file, then in either wording.
QStringList detailMoneyCaptions(const char16_t* fromFile, bool received) {
    QStringList captions{QString::fromUtf16(fromFile)};
    for (const statement::Wording wording :
         {statement::Wording::InOut, statement::Wording::DepositWithdrawal}) {
        const statement::CaptionWords words = statement::captionWords(wording);
        captions.append(toQString((received ? words.in : words.out) + u"額"));
    }
    return captions;
}

} // namespace

std::vector<ColumnSamples> columnSamples(StatementModel::Kind kind) {
    switch (kind) {
    case StatementModel::Kind::Header:
        return {{{}, {QStringLiteral("現在高")}},           {{}, {QStringLiteral("出力日時")}},
                {{}, {QStringLiteral("お客さま口座番号")}}, {{}, {QStringLiteral("照会対象")}},
                {{}, {QStringLiteral("日付指定")}},         {{}, {QStringLiteral("明細件数")}}};
    case StatementModel::Kind::Detail:
        return {{datesWithEveryWeekday(), {QStringLiteral("取引日")}},
                {{QStringLiteral("000000000000000")}, {QStringLiteral("入出金明細ID")}},
                {{WidestAmount}, detailMoneyCaptions(u"受入金額（円）", true)},
                {{WidestAmount}, detailMoneyCaptions(u"払出金額（円）", false)},
                {{}, {QStringLiteral("詳細１")}},
                {{}, {QStringLiteral("詳細２")}},
                {{WidestAmount}, {QStringLiteral("現在（貸付）高")}}};
    case StatementModel::Kind::Monthly: {
        std::vector<ColumnSamples> samples(statement::MonthlyColumnCount);
        samples[0].cells = {QStringLiteral("2000/00"), QStringLiteral("合計 (9,999)"),
                            QStringLiteral("平均 (9,999)")};
        for (std::size_t c = 1; c < samples.size(); ++c)
            samples[c].cells = {WidestAmount};
        for (const statement::Wording wording :
             {statement::Wording::InOut, statement::Wording::DepositWithdrawal}) {
            const auto captions = statement::monthlyCaptions(statement::captionWords(wording));
            for (std::size_t c = 0; c < samples.size(); ++c)
                if (!samples[c].captions.contains(toQString(captions[c])))
                    samples[c].captions.append(toQString(captions[c]));
        }
        return samples;
    }
    }
    return {};
}

int cellWidthNeeded(const ReportView& view, int column, const QString& text) {
    QStyleOptionViewItem option = view.cellOption();
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = text;
    const StatementModel* model = view.statementModel();
    const StatementModel::Kind kind = model ? model->kind() : StatementModel::Kind::Header;
    if (column == 0 && kind != StatementModel::Kind::Header) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.icon = imageListIcon(0);
        option.decorationSize = view.iconSize();
    }
    if (column == 0 && kind == StatementModel::Kind::Detail) {
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        option.checkState = Qt::Checked;
    }
    int width =
        view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view).width();
    // The grid line takes the last pixel of every cell.
    if (view.showGrid())
        ++width;
    return width;
}

int captionWidthNeeded(const ReportView& view, const QString& caption, bool withMarker) {
    const auto* header = static_cast<const ReportHeader*>(view.horizontalHeader());
    return header->captionWidth(caption, withMarker);
}

std::vector<int> shareWidth(int available, const std::vector<int>& needs) {
    std::vector<int> widths(needs.size(), 0);
    std::vector<bool> fixed(needs.size(), false);
    int remaining = available;
    int open = int(needs.size());
    // Columns that need more than an equal share of what is left keep their need; the rest
    // is shared again among the others, until every other column fits its share.
    while (open > 0) {
        const int share = std::max(remaining, 0) / open;
        bool fixedAny = false;
        for (std::size_t c = 0; c < needs.size(); ++c) {
            if (fixed[c] || needs[c] <= share)
                continue;
            fixed[c] = true;
            widths[c] = needs[c];
            remaining -= needs[c];
            --open;
            fixedAny = true;
        }
        if (fixedAny)
            continue;
        for (std::size_t c = 0; c < needs.size(); ++c)
            if (!fixed[c])
                widths[c] = share;
        break;
    }
    return widths;
}

std::vector<int> fitToRoom(const std::vector<int>& widths, const std::vector<int>& needs, int room) {
    // What a column keeps before the rest gives way: its width up to its need.
    auto keeps = [&](std::size_t c) { return std::min(widths[c], c < needs.size() ? needs[c] : 0); };
    std::int64_t total = 0;
    std::int64_t kept = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        total += widths[c];
        kept += keeps(c);
    }
    if (room <= 0 || total <= room)
        return widths;
    const bool needsFit = kept <= room;
    if (!needsFit)
        kept = 0;
    std::vector<int> fitted(widths.size());
    for (std::size_t c = 0; c < widths.size(); ++c) {
        const std::int64_t width = widths[c];
        const std::int64_t base = needsFit ? keeps(c) : 0;
        fitted[c] = int(base + (width - base) * (room - kept) / (total - kept));
    }
    return fitted;
}

void fitColumnWidths(ReportView& view, const QFont& font, bool headerTable) {
    const StatementModel* model = view.statementModel();
    if (!model)
        return;
    const statement::Table& table = model->table();
    if (table.empty() || table.columns().empty())
        return;
    TextWidths widths(font);
    const std::size_t rows = headerTable ? 1 : table.rowCount();
    const std::size_t columns = std::min(table.cellCount(), table.columns().size());
    // Row by row, as a row's cells lie together; per column the first of its widest cells.
    std::vector<int> widestCells(columns, -1);
    std::vector<std::size_t> widestRows(columns, 0);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns; ++c) {
            const int w = widths.width(table.cell(r, c));
            if (w > widestCells[c]) {
                widestCells[c] = w;
                widestRows[c] = r;
            }
        }
    }
    for (std::size_t c = 0; c < columns; ++c) {
        const statement::Column& column = table.columns()[c];
        const std::u16string& caption = column.caption;
        const int widestCell = widestCells[c];
        const std::size_t widestRow = widestRows[c];
        // The first cell also holds the row image (and, in the detail table, the tick box).
        const int margin = c == 0 && !headerTable ? 3 * WidthMargin : WidthMargin;
        int width = std::max(widths.width(caption), widestCell) + margin;
        // Whatever the style puts around the text (padding, tick box, grid line, the sort
        // marker beside a caption) must not cut the text short.
        width =
            std::max(width, captionWidthNeeded(view, toQString(caption), column.imageIndex >= 0));
        if (widestCell >= 0)
            width =
                std::max(width, cellWidthNeeded(view, int(c), toQString(table.cell(widestRow, c))));
        view.setColumnWidthNow(int(c), width);
    }
}

} // namespace ui
