/*
 * Hides the detail table's rows that do not match what the user typed or chose. Every field edit
 * and choice calls apply(), which reads the widgets into m_filter and m_chosenCategory. It then
 * asks statement::matchingRows for matching positions using the search index, narrows them to the
 * chosen 費目, and hands them to the model. Afterwards the result row shows the count and totals.
 * The search index m_index is dropped when the document's tables change and rebuilt lazily, when
 * the search field gains focus or when filtering or totals need it. m_clearing makes clear()
 * filter once instead of once per field.
 */
#include "ui/filter_bar.h"
#include "ui/qt_text.h"

#include "statement/columns.h"
#include "statement/loader.h"
#include "statement/table.h"
#include "statement/text.h"
#include "statement/totals.h"
#include "ui/statement_document.h"
#include "ui/statement_model.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>

#include <algorithm>

namespace ui {

namespace {

// An amount as typed: digits in either width, with or without grouping commas and 円.
std::optional<std::int64_t> parseAmount(const QString& text) {
    // Each folded character is kept as a digit or must be a separator. For example, "1,200円" gives
    // "1200" and "12a" gives nullopt.
    std::u16string folded = statement::foldForSearch(toU16(text));
    std::u16string digits;
    for (char16_t c : folded) {
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c != u',' && c != u' ' && c != u'円' && c != u'、')
            return std::nullopt;
    }
    // Text made only of separators, such as "円", has no digits and so counts as unreadable; the
    // field is then marked.
    if (digits.empty())
        return std::nullopt;
    return statement::parseInteger(digits);
}

// A field whose text could not be read is marked, and counts as empty.
void markField(QLineEdit* field, bool readable) {
    // An empty style sheet restores the field's normal colour.
    field->setStyleSheet(readable ? QString() : QStringLiteral("color: #c00000;"));
}

} // namespace

FilterBar::FilterBar(StatementDocument* document, QWidget* parent)
    : QWidget(parent), m_document(document), m_model(document->detailModel()) {
    setObjectName(QStringLiteral("FilterBar1"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("edFilterText1"));
    // A short hint that the field shows whole; the tool tip says what is searched.
    m_text->setPlaceholderText(QStringLiteral("絞込み（文字・金額）"));
    m_text->setClearButtonEnabled(true);
    m_text->setToolTip(QStringLiteral("絞込み（詳細１・詳細２・ID の文字、金額で）"));
    // Sized once here, and again on every font change through the event filter installed below.
    fitSearchField();
    layout->addWidget(m_text);

    m_more = new QToolButton(this);
    m_more->setObjectName(QStringLiteral("btnFilterMore1"));
    // Triangles every Japanese font has (smaller ones are missing from some).
    m_more->setText(QStringLiteral("条件 ▼"));
    m_more->setCheckable(true);
    m_more->setToolTip(QStringLiteral("日付・金額・受払の条件"));
    layout->addWidget(m_more);

    m_conditions = new QWidget(this);
    auto* conditions = new QHBoxLayout(m_conditions);
    conditions->setContentsMargins(0, 0, 0, 0);
    conditions->setSpacing(3);
    auto field = [this, conditions](const char* name, const QString& placeholder, int width) {
        auto* edit = new QLineEdit(m_conditions);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setPlaceholderText(placeholder);
        edit->setFixedWidth(width);
        conditions->addWidget(edit);
        return edit;
    };
    auto label = [this, conditions](const QString& text) {
        conditions->addWidget(new QLabel(text, m_conditions));
    };
    label(QStringLiteral("日付"));
    m_fromDay = field("edFilterFrom1", QStringLiteral("2024/01/01"), 92);
    label(QStringLiteral("〜"));
    m_toDay = field("edFilterTo1", QStringLiteral("2024/12/31"), 92);
    label(QStringLiteral(" 金額"));
    m_minAmount = field("edFilterMin1", QStringLiteral("下限"), 80);
    label(QStringLiteral("〜"));
    m_maxAmount = field("edFilterMax1", QStringLiteral("上限"), 80);
    m_side = new QComboBox(m_conditions);
    m_side->setObjectName(QStringLiteral("cbFilterSide1"));
    // Three blank entries whose texts setWords fills. Index 0 means both sides, 1 receipts only
    // and 2 payments only; readFields maps them in that order.
    m_side->addItems({QString(), QString(), QString()});
    conditions->addWidget(m_side);
    m_category = new QComboBox(m_conditions);
    m_category->setObjectName(QStringLiteral("cbFilterCategory1"));
    m_category->setToolTip(QStringLiteral("費目で絞込み"));
    m_category->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    conditions->addWidget(m_category);
    // Filled before the first apply, so the combo is hidden from the start when there are no
    // rules.
    refillCategories();
    m_conditions->setVisible(false);
    layout->addWidget(m_conditions);

    layout->addStretch(1);

    // No parent, so the window can place the row under the table. The destructor deletes it if it
    // was never given a parent.
    m_resultRow = new QWidget;
    m_resultRow->setObjectName(QStringLiteral("FilterResultRow1"));
    auto* row = new QHBoxLayout(m_resultRow);
    row->setContentsMargins(6, 0, 2, 0);
    m_resultLine = new QLabel(m_resultRow);
    m_resultLine->setObjectName(QStringLiteral("FilterResultLine1"));
    m_resultLine->setAlignment(Qt::AlignCenter);
    row->addWidget(m_resultLine, 1);
    m_check = new QPushButton(QStringLiteral("絞込み結果をチェック"), m_resultRow);
    m_check->setObjectName(QStringLiteral("btnFilterCheck1"));
    m_clear = new QPushButton(QStringLiteral("解除"), m_resultRow);
    m_clear->setObjectName(QStringLiteral("btnFilterClear1"));
    row->addWidget(m_check);
    row->addWidget(m_clear);
    m_resultRow->setVisible(false);

    setWords(statement::captionWords(statement::Wording::InOut));

    // Any text change filters at once, so rows disappear as the user types.
    for (QLineEdit* edit : {m_text, m_fromDay, m_toDay, m_minAmount, m_maxAmount})
        connect(edit, &QLineEdit::textChanged, this, &FilterBar::apply);
    // The search texts are made when the user comes to the field, so that the first keystroke
    // is as quick as the others.
    m_text->installEventFilter(this);
    connect(m_side, &QComboBox::currentIndexChanged, this, &FilterBar::apply);
    connect(m_category, &QComboBox::currentIndexChanged, this, &FilterBar::apply);
    // New rules give the rows new 費目: the choice follows, and so do the rows shown.
    connect(document, &StatementDocument::categoriesChanged, this, [this] {
        refillCategories();
        // refillCategories may silently reset a 費目 that no longer exists to 「すべて」 with signals
        // blocked. Filtering again picks that up, but only when a filter or choice is in effect,
        // since otherwise the shown rows do not depend on 費目.
        if (m_active || !m_chosenCategory.empty())
            apply();
    });
    connect(m_more, &QToolButton::toggled, this, &FilterBar::setExpanded);
    connect(m_check, &QPushButton::clicked, this, &FilterBar::checkRequested);
    connect(m_clear, &QPushButton::clicked, this, &FilterBar::clear);
    // A new statement is seen whole: what was searched in the one before goes, and the date
    // boxes suggest the new statement's own days.
    connect(document, &StatementDocument::loaded, this, [this] {
        // clear() applies once with every field empty, so all rows of the new statement are shown
        // before the hints are set.
        clear();
        showPeriod();
    });
    // New rows: their search texts are made once.
    connect(document, &StatementDocument::tablesChanged, this, [this] {
        // The old rows' texts go now, with the rows, not when the field is next used.
        m_index = statement::FilterIndex();
        m_indexValid = false;
        // An active filter is reapplied at once, which rebuilds the index. With the search field
        // already focused no FocusIn will come, so the index is built now.
        if (m_active)
            apply();
        else if (m_text->hasFocus())
            rebuildIndex();
    });
}

FilterBar::~FilterBar() {
    // The QPointer is null if the row was already deleted. Once the window has reparented it, the
    // parent deletes it instead.
    if (m_resultRow && !m_resultRow->parent())
        delete m_resultRow;
}

void FilterBar::fitSearchField() {
    // A width of its own, so that opening the conditions moves nothing, 条件 ▼ included; wide
    // enough for the hint in the font of the moment, with the clear button beside it.
    const QFontMetrics metrics(m_text->font());
    // The clear button is taken to be as wide as the field is high. For example, a 150-pixel hint,
    // 24-pixel height and 7-pixel average character give 150 + 24 + 14 + 8 = 196, so the 220
    // minimum applies.
    const int clearButton = m_text->sizeHint().height();
    m_text->setFixedWidth(std::max(220, metrics.horizontalAdvance(m_text->placeholderText()) +
                                            clearButton + 2 * metrics.averageCharWidth() + 8));
}

bool FilterBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text && event->type() == QEvent::FontChange)
        fitSearchField();
    if (watched == m_text && event->type() == QEvent::FocusIn)
        rebuildIndex();
    // Events are only observed, never consumed; the field still gets them.
    return QWidget::eventFilter(watched, event);
}

const std::vector<std::uint32_t>* FilterBar::matchingPositions() const {
    // Null while no filter is in effect; otherwise the model's current shown positions.
    return m_active ? m_model->shownPositions() : nullptr;
}

void FilterBar::setWords(const statement::CaptionWords& words) {
    m_words = words;
    m_side->setItemText(0, QStringLiteral("%1・%2").arg(toQString(words.in), toQString(words.out)));
    m_side->setItemText(1, QStringLiteral("%1のみ").arg(toQString(words.in)));
    m_side->setItemText(2, QStringLiteral("%1のみ").arg(toQString(words.out)));
    // The result line's totals are worded with the receipt and payment words, so it is rebuilt
    // with them.
    updateResultLine();
}

void FilterBar::showPeriod() {
    // The first and last day of the rows (the dates compare as text in calendar order).
    const statement::Table& table = m_model->table();
    std::u16string first, last, scratch;
    // Only the first ten characters of each date cell are compared, so any time after the day is
    // ignored.
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        const std::u16string_view day =
            table.cell(r, statement::cellOf(statement::DetailColumn::Date))
                .view(scratch)
                .substr(0, 10);
        if (first.empty() || day < first)
            first = day;
        if (last.empty() || day > last)
            last = day;
    }
    // With no rows, or no dated rows, the previous hints stay.
    if (first.empty())
        return;
    m_fromDay->setPlaceholderText(toQString(first));
    m_toDay->setPlaceholderText(toQString(last));
}

void FilterBar::clear() {
    // One filtering for the whole clearing, not one per field. The fields' own signals go
    // out, since the search field's clear button follows them.
    {
        // The rollback puts m_clearing back to false at the block's end. The combo and field
        // signals reach apply() and return early, and the single apply() below does the filtering.
        const QScopedValueRollback clearing(m_clearing, true);
        for (QLineEdit* edit : {m_text, m_fromDay, m_toDay, m_minAmount, m_maxAmount}) {
            edit->clear();
            markField(edit, true);
        }
        m_side->setCurrentIndex(0);
        m_category->setCurrentIndex(0);
    }
    apply();
}

void FilterBar::setExpanded(bool expanded) {
    {
        // Blocked so that setting the check state does not fire toggled and re-enter this method.
        const QSignalBlocker blocker(m_more);
        m_more->setChecked(expanded);
    }
    m_more->setText(expanded ? QStringLiteral("条件 ▲") : QStringLiteral("条件 ▼"));
    m_conditions->setVisible(expanded);
}

bool FilterBar::expanded() const {
    // The check state also counts because isVisible is false whenever the bar itself is hidden.
    return m_conditions->isVisible() || m_more->isChecked();
}

void FilterBar::refillCategories() {
    const QSignalBlocker blocker(m_category);
    // Index 0 is 「費目：すべて」, which is remembered as an empty choice.
    const QString chosen = m_category->currentIndex() > 0 ? m_category->currentText() : QString();
    m_category->clear();
    m_category->addItem(QStringLiteral("費目：すべて"));
    const std::vector<statement::CategoryRule>& rules = m_document->categories().rules().rules;
    QStringList names;
    // Names keep the rules' order, with repeats dropped.
    for (const statement::CategoryRule& rule : rules)
        if (!names.contains(toQString(rule.category)))
            names.append(toQString(rule.category));
    // 未分類 is offered only when some rule exists.
    if (!names.isEmpty())
        names.append(toQString(statement::Uncategorized));
    m_category->addItems(names);
    // findText gives -1 when the old 費目 is gone, which becomes 0 (every 費目). Signals are blocked,
    // so nothing filters here.
    m_category->setCurrentIndex(std::max(0, int(m_category->findText(chosen))));
    m_category->setVisible(!names.isEmpty());
}

std::vector<std::uint32_t> FilterBar::ofChosenCategory(std::vector<std::uint32_t> positions) const {
    const statement::Table& table = m_model->table();
    // Order is kept. Each shown position is mapped to its row id, whose 費目 must equal the chosen
    // one.
    std::erase_if(positions, [&](std::uint32_t position) {
        return m_document->categoryOfRow(table.rowId(position)) != m_chosenCategory;
    });
    return positions;
}

void FilterBar::readFields() {
    statement::RowFilter filter;
    filter.text = toU16(m_text->text());
    // Empty or unreadable text gives 0, which the filter treats as no bound; only unreadable text
    // is marked red.
    auto day = [](QLineEdit* edit, int& into) {
        const QString text = edit->text().trimmed();
        const std::optional<int> parsed = statement::parseDay(toU16(text));
        into = parsed.value_or(0);
        markField(edit, text.isEmpty() || parsed.has_value());
    };
    day(m_fromDay, filter.fromDay);
    day(m_toDay, filter.toDay);
    auto amount = [](QLineEdit* edit, std::optional<std::int64_t>& into) {
        const QString text = edit->text().trimmed();
        into = parseAmount(text);
        markField(edit, text.isEmpty() || into.has_value());
    };
    amount(m_minAmount, filter.minAmount);
    amount(m_maxAmount, filter.maxAmount);
    filter.side = m_side->currentIndex() == 1   ? statement::MoneySide::Receipts
                  : m_side->currentIndex() == 2 ? statement::MoneySide::Payments
                                                : statement::MoneySide::Both;
    m_filter = std::move(filter);
    // An empty string means no 費目 restriction.
    m_chosenCategory =
        m_category->currentIndex() > 0 ? toU16(m_category->currentText()) : std::u16string();
}

void FilterBar::rebuildIndex() {
    // Rebuilt only after an invalidation or when the index no longer covers the model's current
    // table.
    if (!m_indexValid || !m_index.covers(m_model->table())) {
        m_index = statement::FilterIndex(m_model->table());
        m_indexValid = true;
    }
}

void FilterBar::apply() {
    // Set by clear() while it empties the fields; clear() applies once afterwards.
    if (m_clearing)
        return;
    readFields();
    // The filter is active when any condition is set or a 費目 is chosen.
    m_active = !m_filter.empty() || !m_chosenCategory.empty();
    if (m_active) {
        rebuildIndex();
        std::vector<std::uint32_t> positions =
            statement::matchingRows(m_model->table(), m_filter, &m_index);
        if (!m_chosenCategory.empty())
            positions = ofChosenCategory(std::move(positions));
        m_model->setShownRows(std::move(positions));
    } else {
        // nullopt makes the model show every row again.
        m_model->setShownRows(std::nullopt);
    }
    updateResultLine();
    // Emitted on every apply, even when the matching rows are unchanged.
    emit filterChanged();
}

void FilterBar::updateResultLine() {
    m_resultRow->setVisible(m_active);
    if (!m_active) {
        m_resultLine->clear();
        return;
    }
    // The totals read the index, which may have been dropped since the last apply.
    rebuildIndex();
    // m_active is true here, so matchingPositions returns the model's vector and not null.
    const std::vector<std::uint32_t>& positions = *matchingPositions();
    const statement::CheckedTotals totals = statement::totalsOf(m_model->table(), positions, m_index);
    QString line = QStringLiteral("絞込み %1 件：　").arg(toQString(statement::formatNumber(
                       std::int64_t(positions.size())))) +
                   toQString(statement::totalsLine(totals, m_words));
    // A search is bounded; what lies beyond the bound is said to be left out.
    const statement::SearchWords words = statement::searchWords(m_filter.text);
    // The number shown is the first word left out, one past SearchWordLimit, followed by how many
    // words were dropped.
    if (words.ignoredWords > 0)
        line += QStringLiteral("　（%1 語目から後の %2 語は検索していません）")
                    .arg(statement::SearchWordLimit + 1)
                    .arg(words.ignoredWords);
    if (words.shortened)
        line += QStringLiteral("　（長い語は先頭 %1 文字で検索しています）")
                    .arg(statement::SearchWordLengthLimit);
    m_resultLine->setText(line);
}

QString FilterBar::conditionsText() const {
    if (!m_active)
        return {};
    QStringList parts;
    const QString text = m_text->text().simplified();
    if (!text.isEmpty())
        parts.append(QStringLiteral("「%1」").arg(text));
    // The values read, as the filter applies them: a field it could not read counts as empty.
    auto day = [](int d) {
        // A day is held as yyyymmdd; for example, 20240305 prints as 2024/03/05. 0 prints as
        // empty, so an upper bound alone reads "日付 〜2024/12/31".
        return d == 0 ? QString()
                      : QStringLiteral("%1/%2/%3")
                            .arg(d / 10000, 4, 10, QChar(u'0'))
                            .arg(d / 100 % 100, 2, 10, QChar(u'0'))
                            .arg(d % 100, 2, 10, QChar(u'0'));
    };
    auto amount = [](const std::optional<std::int64_t>& a) {
        return a ? toQString(statement::formatNumber(*a)) : QString();
    };
    // The values shown are the parsed ones, so a field that could not be read is left out even if
    // it has text.
    if (m_filter.fromDay || m_filter.toDay)
        parts.append(QStringLiteral("日付 %1〜%2").arg(day(m_filter.fromDay), day(m_filter.toDay)));
    if (m_filter.minAmount || m_filter.maxAmount)
        parts.append(QStringLiteral("金額 %1〜%2").arg(amount(m_filter.minAmount), amount(m_filter.maxAmount)));
    // The side's own combo text is used, worded with the current receipt and payment words.
    if (m_side->currentIndex() != 0)
        parts.append(m_side->currentText());
    if (!m_chosenCategory.empty())
        parts.append(QStringLiteral("費目：%1").arg(toQString(m_chosenCategory)));
    // Parts are joined with a full-width space, matching the result line.
    return parts.join(QStringLiteral("　"));
}

} // namespace ui
