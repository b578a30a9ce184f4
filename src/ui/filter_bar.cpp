#include "ui/filter_bar.h"
#include "ui/qt_text.h"

#include "statement/loader.h"
#include "statement/table.h"
#include "statement/text.h"
#include "statement/totals.h"
#include "ui/statement_document.h"
#include "ui/statement_model.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace ui {

namespace {

// An amount as typed: digits in either width, with or without grouping commas and 円.
std::optional<std::int64_t> parseAmount(const QString& text) {
    std::u16string folded = statement::foldForSearch(toU16(text));
    std::u16string digits;
    for (char16_t c : folded) {
        if (c >= u'0' && c <= u'9')
            digits += c;
        else if (c != u',' && c != u' ' && c != u'円' && c != u'、')
            return std::nullopt;
    }
    if (digits.empty())
        return std::nullopt;
    return statement::parseInteger(digits);
}

// A field whose text could not be read is marked, and counts as empty.
void markField(QLineEdit* field, bool readable) {
    field->setStyleSheet(readable ? QString() : QStringLiteral("color: #c00000;"));
}

} // namespace

FilterBar::FilterBar(StatementDocument* document, QWidget* parent)
    : QWidget(parent), m_model(document->detailModel()) {
    setObjectName(QStringLiteral("FilterBar1"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("edFilterText1"));
    m_text->setPlaceholderText(QStringLiteral("絞込み（詳細１・詳細２・ID の文字で）"));
    m_text->setClearButtonEnabled(true);
    m_text->setMinimumWidth(220);
    layout->addWidget(m_text, 2);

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
    m_side->addItems({QString(), QString(), QString()});
    conditions->addWidget(m_side);
    m_conditions->setVisible(false);
    layout->addWidget(m_conditions);

    m_check = new QPushButton(QStringLiteral("絞込み結果をチェック"), this);
    m_check->setObjectName(QStringLiteral("btnFilterCheck1"));
    m_clear = new QPushButton(QStringLiteral("解除"), this);
    m_clear->setObjectName(QStringLiteral("btnFilterClear1"));
    layout->addWidget(m_check);
    layout->addWidget(m_clear);
    layout->addStretch(1);
    m_check->setVisible(false);
    m_clear->setVisible(false);

    m_resultLine = new QLabel;
    m_resultLine->setObjectName(QStringLiteral("FilterResultLine1"));
    m_resultLine->setAlignment(Qt::AlignCenter);
    m_resultLine->setVisible(false);

    setWords(statement::captionWords(statement::Wording::InOut));

    for (QLineEdit* edit : {m_text, m_fromDay, m_toDay, m_minAmount, m_maxAmount})
        connect(edit, &QLineEdit::textChanged, this, &FilterBar::apply);
    // The search texts are made when the user comes to the field, so that the first keystroke
    // is as quick as the others.
    m_text->installEventFilter(this);
    connect(m_side, &QComboBox::currentIndexChanged, this, &FilterBar::apply);
    connect(m_more, &QToolButton::toggled, this, &FilterBar::setExpanded);
    connect(m_check, &QPushButton::clicked, this, &FilterBar::checkRequested);
    connect(m_clear, &QPushButton::clicked, this, &FilterBar::clear);
    // A new statement brings new rows: its search texts are made once, the filter stays.
    connect(document, &StatementDocument::tablesChanged, this, [this] {
        // The old rows' texts go now, with the rows, not when the field is next used.
        m_index = statement::FilterIndex();
        m_indexValid = false;
        if (m_active)
            apply();
        else if (m_text->hasFocus())
            rebuildIndex();
    });
}

bool FilterBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text && event->type() == QEvent::FocusIn)
        rebuildIndex();
    return QWidget::eventFilter(watched, event);
}

const std::vector<std::uint32_t>* FilterBar::matchingPositions() const {
    return m_active ? m_model->shownPositions() : nullptr;
}

void FilterBar::setWords(const statement::CaptionWords& words) {
    m_words = words;
    m_side->setItemText(0, QStringLiteral("%1・%2").arg(toQString(words.in), toQString(words.out)));
    m_side->setItemText(1, QStringLiteral("%1のみ").arg(toQString(words.in)));
    m_side->setItemText(2, QStringLiteral("%1のみ").arg(toQString(words.out)));
    updateResultLine();
}

void FilterBar::clear() {
    // One filtering for the whole clearing, not one per field.
    for (QLineEdit* edit : {m_text, m_fromDay, m_toDay, m_minAmount, m_maxAmount}) {
        const QSignalBlocker fieldBlocker(edit);
        edit->clear();
        markField(edit, true);
    }
    {
        const QSignalBlocker sideBlocker(m_side);
        m_side->setCurrentIndex(0);
    }
    apply();
}

void FilterBar::setExpanded(bool expanded) {
    {
        const QSignalBlocker blocker(m_more);
        m_more->setChecked(expanded);
    }
    m_more->setText(expanded ? QStringLiteral("条件 ▲") : QStringLiteral("条件 ▼"));
    m_conditions->setVisible(expanded);
}

bool FilterBar::expanded() const {
    return m_conditions->isVisible() || m_more->isChecked();
}

void FilterBar::readFields() {
    statement::RowFilter filter;
    filter.text = toU16(m_text->text());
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
}

void FilterBar::rebuildIndex() {
    if (!m_indexValid || !m_index.covers(m_model->table())) {
        m_index = statement::FilterIndex(m_model->table());
        m_indexValid = true;
    }
}

void FilterBar::apply() {
    readFields();
    m_active = !m_filter.empty();
    if (m_active) {
        rebuildIndex();
        m_model->setShownRows(statement::matchingRows(m_model->table(), m_filter, &m_index));
    } else {
        m_model->setShownRows(std::nullopt);
    }
    m_check->setVisible(m_active);
    m_clear->setVisible(m_active);
    updateResultLine();
    emit filterChanged();
}

void FilterBar::updateResultLine() {
    m_resultLine->setVisible(m_active);
    if (!m_active) {
        m_resultLine->clear();
        return;
    }
    rebuildIndex();
    const std::vector<std::uint32_t>& positions = *matchingPositions();
    const statement::CheckedTotals totals = statement::totalsOf(m_model->table(), positions, m_index);
    m_resultLine->setText(
        QStringLiteral("絞込み %1 件：　").arg(toQString(statement::formatNumber(
            std::int64_t(positions.size())))) +
        toQString(statement::totalsLine(totals, m_words)));
}

} // namespace ui
