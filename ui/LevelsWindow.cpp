#include "ui/LevelsWindow.h"

#include "ui/AppSettings.h"
#include "ui/PlainTextDelegate.h"
#include "ui/ToolWindowKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

constexpr int kStartFullScaleDbu = 20; // until the first reading comes

// The waveform choice's entries, in its order.
constexpr level::WaveShape kShapes[] = {level::WaveShape::Sine, level::WaveShape::Square, level::WaveShape::Triangle,
                                        level::WaveShape::CrestFactor};

level::ConversionSettings sheetSettings(int fullScaleDbu, const level::Waveform& waveform)
{
    level::ConversionSettings settings; // the standard loads only
    settings.fullScaleDbu = fullScaleDbu;
    settings.waveform = waveform;
    return settings;
}

constexpr level::SheetOptions kSheetOptions{true}; // a row for each named alignment

} // namespace

LevelsWindow::LevelsWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool),
      m_sheet(sheetSettings(kStartFullScaleDbu, AppSettings().levelsWaveform()), kSheetOptions)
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
    // Tab leaves the table for the other controls; the arrow keys move in it.
    tblLevels->setTabKeyNavigation(false);
    tblLevels->setItemDelegate(new PlainTextDelegate(tblLevels));
    tblLevels->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tblLevels->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    tblLevels->installEventFilter(this);

    createWaveformChoice();

    m_note = new QLabel(tr("0 dBu is 1 mW into 600 ohms. Select rows and press Ctrl+C to copy them."), this);
    m_note->setWordWrap(true);

    btnCopyAllLevels = new QPushButton(tr("Copy all"), this);
    btnCopyAllLevels->setObjectName(QStringLiteral("btnCopyAllLevels"));
    btnCopyAllLevels->setAccessibleName(tr("Copy all levels"));
    connect(btnCopyAllLevels, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(allLevelsText()); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCopyAllLevels);
    auto* waveformRow = new QHBoxLayout;
    auto* waveformCaption = new QLabel(tr("&Waveform:"), this);
    waveformCaption->setBuddy(cbLevelsWaveform);
    waveformRow->addWidget(waveformCaption);
    waveformRow->addWidget(cbLevelsWaveform);
    waveformRow->addWidget(sbLevelsCrestFactor);
    waveformRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(waveformRow);
    layout->addWidget(tblLevels, 1);
    layout->addWidget(m_note);
    layout->addLayout(buttons);
    setTabOrder(cbLevelsWaveform, sbLevelsCrestFactor);
    setTabOrder(sbLevelsCrestFactor, tblLevels);
    setTabOrder(tblLevels, btnCopyAllLevels);
    tblLevels->setFocus();

    addCloseKeys(*this);

    rebuildRows();
    // Tall enough for every row without scrolling, wide enough for the longest label.
    const int rowsHeight = tblLevels->verticalHeader()->length() + tblLevels->horizontalHeader()->height();
    tblLevels->setMinimumHeight(tblLevels->verticalHeader()->defaultSectionSize() * 4);
    // The values' column is as wide as the widest value a row can show.
    const int valueWidth = tblLevels->fontMetrics().horizontalAdvance(QStringLiteral("-888.88 dB\u00B5Vavg")) +
                           2 * tblLevels->fontMetrics().averageCharWidth();
    QFont bold = tblLevels->font();
    bold.setBold(true);
    int labelWidth = 0;
    for (const level::SheetRow& row : m_sheet.rows())
        labelWidth = std::max(labelWidth, QFontMetrics(bold).horizontalAdvance(QString::fromStdString(row.label)));
    labelWidth += 2 * tblLevels->fontMetrics().averageCharWidth();
    const int tableWidth = labelWidth + valueWidth + 2 * tblLevels->frameWidth() +
                           style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    resize(std::max(tableWidth, waveformRow->sizeHint().width()) + layout->contentsMargins().left() +
               layout->contentsMargins().right(),
           rowsHeight + 2 * tblLevels->frameWidth() + m_note->sizeHint().height() +
               btnCopyAllLevels->sizeHint().height() + waveformRow->sizeHint().height() + 5 * layout->spacing() +
               2 * layout->contentsMargins().top());
    const QByteArray geometry = AppSettings().levelsWindowGeometry();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
}

LevelsWindow::~LevelsWindow()
{
    AppSettings().setLevelsWindowGeometry(saveGeometry());
}

void LevelsWindow::createWaveformChoice()
{
    const level::Waveform kept = AppSettings().levelsWaveform();
    cbLevelsWaveform = new QComboBox(this);
    cbLevelsWaveform->setObjectName(QStringLiteral("cbLevelsWaveform"));
    cbLevelsWaveform->addItems({tr("Sine"), tr("Square"), tr("Triangle"), tr("Crest factor")});
    for (int i = 0; i < cbLevelsWaveform->count(); ++i)
        if (kShapes[i] == kept.shape)
            cbLevelsWaveform->setCurrentIndex(i);

    sbLevelsCrestFactor = new QDoubleSpinBox(this);
    sbLevelsCrestFactor->setObjectName(QStringLiteral("sbLevelsCrestFactor"));
    sbLevelsCrestFactor->setAccessibleName(tr("Crest factor in dB"));
    sbLevelsCrestFactor->setRange(0.0, 100.0);
    sbLevelsCrestFactor->setDecimals(2);
    sbLevelsCrestFactor->setSingleStep(0.5);
    sbLevelsCrestFactor->setSuffix(tr(" dB"));
    sbLevelsCrestFactor->setGroupSeparatorShown(false);
    sbLevelsCrestFactor->setValue(kept.crestFactorDb);
    sbLevelsCrestFactor->setEnabled(kept.shape == level::WaveShape::CrestFactor);

    connect(cbLevelsWaveform, &QComboBox::currentIndexChanged, this, &LevelsWindow::waveformChanged);
    connect(sbLevelsCrestFactor, &QDoubleSpinBox::valueChanged, this, &LevelsWindow::waveformChanged);
}

level::Waveform LevelsWindow::waveform() const
{
    level::Waveform waveform;
    waveform.shape = kShapes[std::max(0, cbLevelsWaveform->currentIndex())];
    waveform.crestFactorDb = sbLevelsCrestFactor->value();
    return waveform;
}

// The peak and average rows and their labels follow the waveform at once.
void LevelsWindow::waveformChanged()
{
    const level::Waveform chosen = waveform();
    sbLevelsCrestFactor->setEnabled(chosen.shape == level::WaveShape::CrestFactor);
    AppSettings().setLevelsWaveform(chosen);
    m_sheet = level::LevelSheet(sheetSettings(m_sheet.settings().fullScaleDbu, chosen), kSheetOptions);
    rebuildRows();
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
    AppSettings().setLevelsWindowOpen(true);
    QWidget::showEvent(event);
}

// Closed by the user, the window stays closed at the next start; the program
// ending with it open leaves it open.
void LevelsWindow::closeEvent(QCloseEvent* event)
{
    AppSettings settings;
    // The main window closing takes this one with it; that is no close by the user.
    const bool mainWindowStays = parentWidget() && parentWidget()->isVisible();
    if (mainWindowStays)
        settings.setLevelsWindowOpen(false);
    settings.setLevelsWindowGeometry(saveGeometry());
    QWidget::closeEvent(event);
}

void LevelsWindow::showReading()
{
    m_textRule.decimalSeparator = m_reading.decimalSeparator.toStdString();
    if (m_sheet.settings().fullScaleDbu != m_reading.fullScaleDbu) {
        m_sheet = level::LevelSheet(sheetSettings(m_reading.fullScaleDbu, waveform()), kSheetOptions);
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

// One line a row: its name, its value as a plain number in the window's
// decimal form, and its unit; a row without a value leaves that cell empty.
QString LevelsWindow::rowsText(const std::vector<int>& rows) const
{
    QString text = tr("Quantity") + QLatin1Char('\t') + tr("Value") + QLatin1Char('\t') + tr("Unit") +
                   QLatin1Char('\n');
    for (int row : rows) {
        const level::SheetRow& r = m_sheet.rows()[static_cast<std::size_t>(row)];
        const level::Conversion& c = m_values[static_cast<std::size_t>(row)];
        text += QString::fromStdString(r.label) + QLatin1Char('\t');
        if (c.ok()) {
            const level::QuantityParts parts = level::quantityParts(*c.value, r.unit, m_textRule);
            text += QString::fromStdString(parts.number) + QLatin1Char('\t') + QString::fromStdString(parts.unit);
        } else {
            text += QLatin1Char('\t') + QString::fromStdString(r.unitText);
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QString LevelsWindow::allLevelsText() const
{
    std::vector<int> rows(m_values.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<int>(i);
    return rowsText(rows);
}

QString LevelsWindow::selectedLevelsText() const
{
    std::vector<int> rows;
    for (int row = 0; row < tblLevels->rowCount(); ++row)
        if (tblLevels->selectionModel()->isRowSelected(row, QModelIndex()))
            rows.push_back(row);
    return rows.empty() ? allLevelsText() : rowsText(rows);
}

bool LevelsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The table's own copy takes one cell; here it takes the selected rows.
    if (watched == tblLevels && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(selectedLevelsText());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
