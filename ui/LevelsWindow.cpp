/*
 * Shows the levels of the current reading in a table, for a waveform the user picks. A sheet is
 * built from the full scale and the waveform, so a change of either hands the model a new sheet,
 * while voltage, checked reference and decimal separator reach it through the model's own
 * setReading(). Readings are stored as they arrive and passed on only while the window is visible;
 * showEvent() catches up on the last one. A waveform change is written to the settings and applied
 * at once, visible or not.
 */
#include "ui/LevelsWindow.h"

#include "level/LevelSheet.h"
#include "ui/AppSettings.h"
#include "ui/LevelSheetModel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

namespace {

constexpr int kStartFullScaleDbu = 20; // until the first reading comes

// The waveform choice's entries, in its order.
constexpr level::WaveShape kShapes[] = {level::WaveShape::Sine, level::WaveShape::Square, level::WaveShape::Triangle,
                                        level::WaveShape::CrestFactor};

level::ConversionSettings sheetSettings(double fullScaleDbu, const level::Waveform& waveform)
{
    level::ConversionSettings settings; // the standard loads only
    settings.fullScaleDbu = fullScaleDbu;
    settings.waveform = waveform;
    return settings;
}

constexpr level::SheetOptions kSheetOptions{true}; // a row for each named alignment

} // namespace

// The model comes first because makeTable() takes it. Its first sheet reads the waveform from the
// settings, as the widgets that waveform() asks are made only later by createWaveformChoice(), and
// its full scale is provisional until showReading() finds another one in the reading.
LevelsWindow::LevelsWindow(QWidget* mainWindow)
    : ToolWindow(mainWindow, ToolWindowKey::Levels, QStringLiteral("frmLevels"), tr("All levels"))
{
    // The row of the checked reference stands on a light highlight.
    m_model = new LevelSheetModel(level::LevelSheet(sheetSettings(kStartFullScaleDbu, AppSettings().levelsWaveform()),
                                                    kSheetOptions),
                                  palette().color(QPalette::Highlight).lighter(170), this);

    tblLevels = makeTable(m_model, QStringLiteral("tblLevels"), tr("Levels of the reading"),
                          QAbstractItemView::ExtendedSelection);
    tblLevels->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tblLevels->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    setCopiedView(tblLevels);

    createWaveformChoice();

    m_note = new QLabel(tr("0 dBu is 1 mW into 600 ohms. Select rows and press Ctrl+C to copy them."), this);
    m_note->setWordWrap(true);

    btnCopyAllLevels = new QPushButton(tr("Copy all"), this);
    btnCopyAllLevels->setObjectName(QStringLiteral("btnCopyAllLevels"));
    btnCopyAllLevels->setAccessibleName(tr("Copy all levels"));
    connect(btnCopyAllLevels, &QPushButton::clicked, this, &LevelsWindow::copyAllRows);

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

    // Tall enough for every row without scrolling, wide enough for the longest label.
    const int rowsHeight = tblLevels->verticalHeader()->length() + tblLevels->horizontalHeader()->height();
    // Only the lower limit for shrinking the window: about four rows stay in sight and the others
    // are scrolled to. The opening height is set by resize() below.
    tblLevels->setMinimumHeight(tblLevels->verticalHeader()->defaultSectionSize() * 4);
    // The values' column is as wide as the widest value a row can show.
    const int valueWidth = tblLevels->fontMetrics().horizontalAdvance(QStringLiteral("-888.88 dB\u00B5Vavg")) +
                           2 * tblLevels->fontMetrics().averageCharWidth();
    // Any row can become the highlighted one, which the model draws in bold, so the labels are
    // measured in bold. Measured in the plain font, the longest label could need more room once it
    // is highlighted.
    QFont bold = tblLevels->font();
    bold.setBold(true);
    int labelWidth = 0;
    for (const level::SheetRow& row : m_model->sheet().rows())
        labelWidth = std::max(labelWidth, QFontMetrics(bold).horizontalAdvance(QString::fromStdString(row.label)));
    labelWidth += 2 * tblLevels->fontMetrics().averageCharWidth();
    const int tableWidth = labelWidth + valueWidth + 2 * tblLevels->frameWidth() +
                           style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The width is the larger of what the table and the waveform row need, plus the margins. The
    // height adds up the rows with their header, the frame, the note, the button and the waveform
    // row; the five spacings are more than the three gaps between the four stacked items, which
    // leaves a little slack.
    resize(std::max(tableWidth, waveformRow->sizeHint().width()) + layout->contentsMargins().left() +
               layout->contentsMargins().right(),
           rowsHeight + 2 * tblLevels->frameWidth() + m_note->sizeHint().height() +
               btnCopyAllLevels->sizeHint().height() + waveformRow->sizeHint().height() + 5 * layout->spacing() +
               2 * layout->contentsMargins().top());
    // Comes last, so that the computed size is only the starting point and the resize above cannot
    // undo what is restored here.
    restoreKeptGeometry();
}

void LevelsWindow::createWaveformChoice()
{
    const level::Waveform kept = AppSettings().levelsWaveform();
    cbLevelsWaveform = new QComboBox(this);
    cbLevelsWaveform->setObjectName(QStringLiteral("cbLevelsWaveform"));
    cbLevelsWaveform->addItems({tr("Sine"), tr("Square"), tr("Triangle"), tr("Crest factor")});
    // Entry i of the box stands for kShapes[i], so the texts above have to keep the order of that
    // array. If no shape matches the kept one, the box stays on its first entry, Sine.
    for (int i = 0; i < cbLevelsWaveform->count(); ++i)
        if (kShapes[i] == kept.shape)
            cbLevelsWaveform->setCurrentIndex(i);

    sbLevelsCrestFactor = new QDoubleSpinBox(this);
    sbLevelsCrestFactor->setObjectName(QStringLiteral("sbLevelsCrestFactor"));
    sbLevelsCrestFactor->setAccessibleName(tr("Crest factor in dB"));
    // Set before the value, because a spin box clamps setValue() to the range in force at that
    // moment.
    sbLevelsCrestFactor->setRange(level::kMinCrestFactorDb, level::kMaxCrestFactorDb);
    sbLevelsCrestFactor->setDecimals(2);
    sbLevelsCrestFactor->setSingleStep(0.5);
    sbLevelsCrestFactor->setSuffix(tr(" dB"));
    sbLevelsCrestFactor->setGroupSeparatorShown(false);
    sbLevelsCrestFactor->setValue(kept.crestFactorDb);
    sbLevelsCrestFactor->setEnabled(kept.shape == level::WaveShape::CrestFactor);

    // Connected only after both widgets hold their kept values. Connected earlier,
    // setCurrentIndex() could run waveformChanged() while the crest factor box does not exist yet,
    // and merely filling in the widgets would write the settings.
    connect(cbLevelsWaveform, &QComboBox::currentIndexChanged, this, &LevelsWindow::waveformChanged);
    connect(sbLevelsCrestFactor, &QDoubleSpinBox::valueChanged, this, &LevelsWindow::waveformChanged);
}

level::Waveform LevelsWindow::waveform() const
{
    level::Waveform waveform;
    // A combo box without a current entry reports -1, which would index before the array; it is
    // taken as the first shape instead.
    waveform.shape = kShapes[std::max(0, cbLevelsWaveform->currentIndex())];
    waveform.crestFactorDb = sbLevelsCrestFactor->value();
    return waveform;
}

// The peak and average rows and their labels follow the waveform at once.
void LevelsWindow::waveformChanged()
{
    const level::Waveform chosen = waveform();
    sbLevelsCrestFactor->setEnabled(chosen.shape == level::WaveShape::CrestFactor);
    // The crest factor is stored with every shape, even while its box is disabled, so the number
    // is still there when Crest factor is chosen again.
    AppSettings().setLevelsWaveform(chosen);
    // The full scale is carried over from the sheet in force. The model works out the new rows
    // from the voltage and reference it already holds, so no reading has to be passed again.
    m_model->setSheet(
        level::LevelSheet(sheetSettings(m_model->sheet().settings().fullScaleDbu, chosen), kSheetOptions));
}

void LevelsWindow::setReading(const WindowReading& reading)
{
    m_reading = reading;
    // While hidden, only the latest reading is kept and the model does no work for those in
    // between.
    if (isVisible())
        showReading();
}

void LevelsWindow::showEvent(QShowEvent* event)
{
    // Done before the base class handles the event, so the table already holds the kept reading by
    // then.
    showReading();
    ToolWindow::showEvent(event);
}

void LevelsWindow::showReading()
{
    // A new sheet rebuilds and redraws every row, so it is made only when the full scale differs.
    // With an unchanged full scale, a moving voltage goes through setReading() alone, which
    // redraws just the cells that changed.
    if (m_model->sheet().settings().fullScaleDbu != m_reading.fullScaleDbu)
        m_model->setSheet(level::LevelSheet(sheetSettings(m_reading.fullScaleDbu, waveform()), kSheetOptions));
    level::TextRule textRule; // the window's decimal separator, and "µ"
    textRule.decimalSeparator = m_reading.decimalSeparator.toStdString();
    m_model->setReading(m_reading.volts, m_reading.reference, textRule);
}

} // namespace ui
