#include "ui/LevelsWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ui {

namespace {

constexpr int kStartFullScaleDbu = 20; // until the first reading comes

level::ConversionSettings sheetSettings(int fullScaleDbu)
{
    level::ConversionSettings settings; // the standard loads only
    settings.fullScaleDbu = fullScaleDbu;
    return settings;
}

} // namespace

LevelsWindow::LevelsWindow(QWidget* parent) : QWidget(parent, Qt::Tool), m_sheet(sheetSettings(kStartFullScaleDbu))
{
    setObjectName(QStringLiteral("frmLevels"));
    setWindowTitle(tr("All levels"));
    setAccessibleName(windowTitle());

    tblLevels = new QTableWidget(this);
    tblLevels->setObjectName(QStringLiteral("tblLevels"));
    tblLevels->setAccessibleName(tr("Levels of the reading"));
    tblLevels->setColumnCount(2);
    tblLevels->setHorizontalHeaderLabels({tr("Quantity"), tr("Value")});
    tblLevels->verticalHeader()->hide();
    tblLevels->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblLevels->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblLevels->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tblLevels->setAlternatingRowColors(true);
    tblLevels->setWordWrap(false);
    tblLevels->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tblLevels->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    tblLevels->installEventFilter(this);

    m_note = new QLabel(tr("Peak values assume a sine. Select rows and press Ctrl+C to copy them."), this);
    m_note->setWordWrap(true);

    btnCopyAllLevels = new QPushButton(tr("Copy all"), this);
    btnCopyAllLevels->setObjectName(QStringLiteral("btnCopyAllLevels"));
    btnCopyAllLevels->setAccessibleName(tr("Copy all levels"));
    connect(btnCopyAllLevels, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(allLevelsText()); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCopyAllLevels);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tblLevels, 1);
    layout->addWidget(m_note);
    layout->addLayout(buttons);
    setTabOrder(tblLevels, btnCopyAllLevels);

    rebuildRows();
    // Tall enough for every row without scrolling, wide enough for the longest label.
    const int rowsHeight = tblLevels->verticalHeader()->length() + tblLevels->horizontalHeader()->height();
    tblLevels->setMinimumHeight(tblLevels->verticalHeader()->defaultSectionSize() * 4);
    resize(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 48,
           rowsHeight + 2 * tblLevels->frameWidth() + m_note->sizeHint().height() +
               btnCopyAllLevels->sizeHint().height() + 4 * layout->spacing() + 2 * layout->contentsMargins().top());
}

void LevelsWindow::setReading(const WindowReading& reading)
{
    m_reading = reading;
    if (isVisible())
        showReading();
}

void LevelsWindow::showEvent(QShowEvent* event)
{
    showReading();
    QWidget::showEvent(event);
}

void LevelsWindow::showReading()
{
    m_textRule.decimalSeparator = m_reading.decimalSeparator.toStdString();
    if (m_sheet.settings().fullScaleDbu != m_reading.fullScaleDbu) {
        m_sheet = level::LevelSheet(sheetSettings(m_reading.fullScaleDbu));
        rebuildRows();
    } else {
        fillValues();
    }
}

void LevelsWindow::rebuildRows()
{
    const auto& rows = m_sheet.rows();
    tblLevels->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        tblLevels->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(rows[i].label)));
        auto* value = new QTableWidgetItem;
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tblLevels->setItem(row, 1, value);
    }
    m_highlighted = -1;
    fillValues();
}

QString LevelsWindow::valueText(std::size_t row) const
{
    const level::SheetRow& r = m_sheet.rows()[row];
    const level::Conversion& c = m_values[row];
    if (!c.ok())
        return level::isLevel(r.unit.kind) ? tr("no level") : tr("no power");
    return QString::fromStdString(level::quantityText(*c.value, r.unit, m_textRule));
}

void LevelsWindow::fillValues()
{
    m_sheet.values(m_reading.volts, m_values);
    for (std::size_t i = 0; i < m_values.size(); ++i)
        tblLevels->item(static_cast<int>(i), 1)->setText(valueText(i));
    highlightRow(m_reading.reference ? m_sheet.rowOf(*m_reading.reference) : -1);
}

// The row of the checked reference stands out: bold, on a light highlight.
void LevelsWindow::highlightRow(int row)
{
    if (row == m_highlighted)
        return;
    for (int r : {m_highlighted, row}) {
        if (r < 0)
            continue;
        const bool standsOut = r == row;
        for (int column = 0; column < tblLevels->columnCount(); ++column) {
            QTableWidgetItem* item = tblLevels->item(r, column);
            QFont font = item->font();
            font.setBold(standsOut);
            item->setFont(font);
            item->setData(Qt::BackgroundRole,
                          standsOut ? QVariant(palette().color(QPalette::Highlight).lighter(170)) : QVariant());
            item->setData(Qt::AccessibleDescriptionRole,
                          standsOut ? QVariant(tr("the checked reference")) : QVariant());
        }
    }
    m_highlighted = row;
}

QString LevelsWindow::rowText(int row) const
{
    return tblLevels->item(row, 0)->text() + QLatin1Char('\t') + tblLevels->item(row, 1)->text();
}

QString LevelsWindow::allLevelsText() const
{
    QStringList lines;
    lines << tr("Levels of %1").arg(valueText(0));
    for (int row = 0; row < tblLevels->rowCount(); ++row)
        lines << rowText(row);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString LevelsWindow::selectedLevelsText() const
{
    QStringList lines;
    for (int row = 0; row < tblLevels->rowCount(); ++row)
        if (tblLevels->selectionModel()->isRowSelected(row, QModelIndex()))
            lines << rowText(row);
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool LevelsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The table's own copy takes one cell; here it takes the selected rows.
    if (watched == tblLevels && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        const QString text = selectedLevelsText();
        if (!text.isEmpty())
            QApplication::clipboard()->setText(text);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
