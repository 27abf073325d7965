/*
 * Lets the user measure recordings one after another, shows the latest figures and puts them to
 * use. Paths from the dialog, a drop or measureFile() enter through measureFiles(), which fills
 * m_queue; measureNext() starts a run, and measured() takes its result and starts the next until
 * the queue is empty. A success replaces the table and the plot, while files without figures leave
 * a line in m_notes, which showFileLine() prints. The fader, the chain and the calibration work
 * from the measurement held by the model; the tone file is made from m_reading alone.
 */
#include "ui/MeasureWindow.h"

#include "chart/RecordingPlot.h"
#include "file/WholeFile.h"
#include "level/Quantity.h"
#include "level/QuantityText.h"
#include "measure/Calibration.h"
#include "measure/Figures.h"
#include "measure/ToneFile.h"
#include "ui/AppSettings.h"
#include "ui/FileDrops.h"
#include "ui/FileNameIconProvider.h"
#include "ui/FocusReturn.h"
#include "ui/MeasureModel.h"
#include "ui/MeasureRun.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace ui {

namespace {

constexpr int kProgressSteps = 1000; // MeasureRun's thousandths

// What libsndfile reads, by the usual suffixes.
const char* const kAudioFilter = QT_TRANSLATE_NOOP(
    "ui::MeasureWindow",
    "Audio files (*.wav *.wave *.bwf *.rf64 *.w64 *.flac *.aif *.aiff *.aifc *.caf *.ogg *.oga *.opus *.mp3 *.au "
    "*.snd);;All files (*)");

// The tone file's formats, each with the suffix a name without one gets.
struct ToneFormat {
    const char* filter;
    const char* suffix;
};
// The order matters: chooseToneFile() builds its filter list from this array and finds the suffix
// by the same index, and the first entry is the default.
const ToneFormat kToneFormats[] = {
    {QT_TRANSLATE_NOOP("ui::MeasureWindow", "WAV (*.wav)"), "wav"},
    {QT_TRANSLATE_NOOP("ui::MeasureWindow", "FLAC (*.flac)"), "flac"},
    {QT_TRANSLATE_NOOP("ui::MeasureWindow", "AIFF (*.aif *.aiff)"), "aif"},
};

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

// Only a plus has to be added, as the number brings its own minus: 20 gives "+20", 0 gives "0" and
// -5 gives "-5".
QString signedDbu(int dBu)
{
    return (dBu > 0 ? QStringLiteral("+") : QString()) + QString::number(dBu);
}

// Hidden, it keeps its room, so that the window does not jump as it shows.
void keepRoomWhenHidden(QWidget* widget)
{
    // sizePolicy() returns a copy, so the changed policy has to be set again to take effect.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// Makes the plot's data. The two curves get one entry for each point of the timeline, so the same
// index means the same moment in both.
chart::RecordingTrace traceOf(const measure::Measurement& measurement)
{
    chart::RecordingTrace trace;
    trace.seconds = measurement.info.seconds();
    trace.shortTermLufs.reserve(measurement.timeline.size());
    trace.truePeakDbtp.reserve(measurement.timeline.size());
    for (const measure::TimelinePoint& point : measurement.timeline) {
        trace.shortTermLufs.push_back(point.shortTermLufs);
        trace.truePeakDbtp.push_back(measure::dbfs(point.truePeak));
    }
    // Turns frames into seconds. At 48000 Hz a run of 480 frames from frame 48000 spans 1.0 s to
    // 1.01 s; the end is the frame after the last clipped one.
    const auto rate = static_cast<double>(measurement.info.rate);
    for (const measure::ClipRun& run : measurement.clipRuns)
        trace.clipSpans.emplace_back(static_cast<double>(run.firstFrame) / rate,
                                     static_cast<double>(run.firstFrame + run.frames) / rate);
    return trace;
}

} // namespace

MeasureWindow::MeasureWindow(QWidget* mainWindow)
    : ToolWindow(mainWindow, ToolWindowKey::Measure, QStringLiteral("frmMeasure"), tr("Measure"))
{
    // The model and the run come first: createControls() builds the table on the model, and
    // showMeasuring() asks both of them for their state.
    m_model = new MeasureModel(this);
    m_run = new MeasureRun(this);
    createControls();
    createLayout();
    connect(m_run, &MeasureRun::progressed, m_progress, &QProgressBar::setValue);
    connect(m_run, &MeasureRun::finished, this, &MeasureWindow::measured);
    auto* drops = new FileDrops(this);
    connect(drops, &FileDrops::filesDropped, this, &MeasureWindow::measureFiles);

    setCopiedView(tblMeasure);
    copyWhenNothingSelected(edToneLevel);
    // setReading() passes an alignment on only if it differs from the one in m_reading, so the
    // model has to start out from that same one.
    m_model->setAlignment(m_reading.fullScaleDbu, level::TextRule());
    // Sets the state at rest: no progress bar, the buttons that need a measurement disabled, and
    // the hint to open a recording.
    showMeasuring(false);
    btnOpenRecording->setFocus();
    // Comes after createLayout(), whose resize() would otherwise override the geometry set here.
    restoreKeptGeometry();
}

// The measuring thread ends before the window's parts.
MeasureWindow::~MeasureWindow()
{
    // Its destructor cancels the run and joins the thread. Left to the QObject parent, that would
    // happen only after the members of this class are gone. Deleting a child also takes it off its
    // parent's list, so it is not deleted twice.
    delete m_run;
}

void MeasureWindow::createControls()
{
    btnOpenRecording = makeButton(tr("&Open Recording\u2026"), "btnOpenRecording", tr("Open a recording"));
    connect(btnOpenRecording, &QPushButton::clicked, this, &MeasureWindow::chooseRecording);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("pbMeasure"));
    m_progress->setAccessibleName(tr("Measured so far"));
    m_progress->setRange(0, kProgressSteps);
    keepRoomWhenHidden(m_progress);
    btnCancelMeasure = makeButton(tr("Cancel"), "btnCancelMeasure", tr("Cancel the measurement"));
    connect(btnCancelMeasure, &QPushButton::clicked, this, &MeasureWindow::cancelMeasuring);
    keepRoomWhenHidden(btnCancelMeasure);

    // Whole, on as many lines as it takes: a reason cut off says nothing.
    lblMeasureFile = new QLabel(this);
    lblMeasureFile->setObjectName(QStringLiteral("lblMeasureFile"));
    // Plain text, so that a file name with characters such as < or & is not taken for markup.
    lblMeasureFile->setTextFormat(Qt::PlainText);
    lblMeasureFile->setWordWrap(true);
    lblMeasureFile->setTextInteractionFlags(Qt::TextSelectableByMouse);

    tblMeasure = makeTable(m_model, QStringLiteral("tblMeasure"), tr("Figures of the recording"),
                           QAbstractItemView::ExtendedSelection);
    tblMeasure->setShowGrid(false);
    // As wide as their widest values: every column is made again for each recording.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // The model already holds the new measurement when modelReset arrives, so columnCount()
        // includes the new recording's channels.
        QHeaderView* header = tblMeasure->horizontalHeader();
        for (int column = 0; column < m_model->columnCount(); ++column)
            header->resizeSection(column, columnWidth(column));
    });

    m_plot = new chart::RecordingPlot(this);
    m_plot->setObjectName(QStringLiteral("chartMeasure"));
    m_plot->setAccessibleName(tr("Loudness and true peak over time"));

    btnMeasureToReading = makeButton(tr("Put on &Fader"), "btnMeasureToReading",
                                     tr("Put the recording's r.m.s. level on the fader"));
    connect(btnMeasureToReading, &QPushButton::clicked, this, &MeasureWindow::putOnFader);
    btnMeasureToChain = makeButton(tr("Follow Through &Chain"), "btnMeasureToChain",
                                   tr("Follow the recording through the level chain"));
    connect(btnMeasureToChain, &QPushButton::clicked, this, &MeasureWindow::followChain);

    edToneLevel = new QLineEdit(this);
    edToneLevel->setObjectName(QStringLiteral("edToneLevel"));
    edToneLevel->setAccessibleName(tr("Level of the recorded tone"));
    edToneLevel->setPlaceholderText(tr("+4 dBu, 1.228 V, 0 dBV"));
    // Return in the field does the same as the button beside it.
    connect(edToneLevel, &QLineEdit::returnPressed, this, &MeasureWindow::calibrate);
    btnCalibrate = makeButton(tr("C&alibrate"), "btnCalibrate", tr("Find the alignment from the tone"));
    connect(btnCalibrate, &QPushButton::clicked, this, &MeasureWindow::calibrate);
    lblCalibration = new QLabel(this);
    lblCalibration->setObjectName(QStringLiteral("lblCalibration"));
    lblCalibration->setTextFormat(Qt::PlainText);
    lblCalibration->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblCalibration->setWordWrap(true);

    btnWriteTone = makeButton(tr("&Write Tone File\u2026"), "btnWriteTone",
                              tr("Write the reading's level as a tone file"));
    connect(btnWriteTone, &QPushButton::clicked, this, &MeasureWindow::chooseToneFile);
}

void MeasureWindow::createLayout()
{
    auto* openRow = new QHBoxLayout;
    openRow->addWidget(btnOpenRecording);
    openRow->addWidget(m_progress, 1);
    openRow->addWidget(btnCancelMeasure);

    auto* useRow = new QHBoxLayout;
    useRow->addWidget(btnMeasureToReading);
    useRow->addWidget(btnMeasureToChain);
    useRow->addStretch(1);
    useRow->addWidget(btnWriteTone);

    auto* toneCaption = new QLabel(tr("Recorded tone's &level:"), this);
    // The buddy makes the caption's mnemonic move the focus to the field.
    toneCaption->setBuddy(edToneLevel);
    auto* calibrateRow = new QHBoxLayout;
    calibrateRow->addWidget(toneCaption);
    calibrateRow->addWidget(edToneLevel, 1);
    calibrateRow->addWidget(btnCalibrate);

    // The plot beside the table, so that every row shows on a screen 768 pixels high.
    auto* figuresRow = new QHBoxLayout;
    figuresRow->addWidget(tblMeasure, 0);
    figuresRow->addWidget(m_plot, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(openRow);
    layout->addWidget(lblMeasureFile);
    layout->addLayout(figuresRow, 1);
    layout->addLayout(useRow);
    layout->addLayout(calibrateRow);
    layout->addWidget(lblCalibration);

    // Each call puts its second widget right after its first, so the pairs form one chain and have
    // to run in this order. A new control goes in by splitting a pair. Tab passes over the cancel
    // button while it is hidden.
    setTabOrder(btnOpenRecording, btnCancelMeasure);
    setTabOrder(btnCancelMeasure, tblMeasure);
    setTabOrder(tblMeasure, btnMeasureToReading);
    setTabOrder(btnMeasureToReading, btnMeasureToChain);
    setTabOrder(btnMeasureToChain, btnWriteTone);
    setTabOrder(btnWriteTone, edToneLevel);
    setTabOrder(edToneLevel, btnCalibrate);

    // Rows as tall as their text, and the table tall enough for all of them
    // and wide enough for a stereo recording's columns; the plot as wide
    // again as its half.
    const int rowHeight = tblMeasure->fontMetrics().height() + 6;
    tblMeasure->verticalHeader()->setMinimumSectionSize(rowHeight);
    tblMeasure->verticalHeader()->setDefaultSectionSize(rowHeight);
    const int frame = 2 * tblMeasure->frameWidth();
    // Counts by kFigureRows because the model is still empty here and its rowCount() is 0.
    tblMeasure->setMinimumHeight(frame + tblMeasure->horizontalHeader()->sizeHint().height() +
                                 MeasureModel::kFigureRows * rowHeight);
    // Room for the frame, a vertical scroll bar and four columns: the figure, the file and two
    // channels.
    int tableWidth = frame + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int column = 0; column < MeasureModel::FirstChannelColumn + 2; ++column)
        tableWidth += columnWidth(column);
    tblMeasure->setMinimumWidth(tableWidth);
    m_plot->setMinimumWidth(tableWidth / 2);
    // Asked only after the minimum sizes above are set, so that the hint includes them.
    const QSize hint = layout->sizeHint();
    // At least twice the table's width, and one text line higher than the hint, as the file line
    // often takes more than one.
    resize(std::max(hint.width(), tableWidth * 2), hint.height() + lblMeasureFile->fontMetrics().lineSpacing());
}

// Measures sample texts instead of the cells, so it also works before there is a recording, as
// createLayout() needs. A longer cell text does not widen its column. Three average characters are
// added as margin.
int MeasureWindow::columnWidth(int column) const
{
    const QFontMetrics metrics = tblMeasure->fontMetrics();
    const QString widest = column == MeasureModel::FigureColumn ? tr("Max. short-term loudness")
                                                                : QStringLiteral("-888.88 dBFS");
    return metrics.horizontalAdvance(widest) + 3 * metrics.averageCharWidth();
}

void MeasureWindow::setReading(const WindowReading& reading)
{
    // The reading changes at every step of the fader; the table follows its alignment alone.
    const bool newAlignment = reading.fullScaleDbu != m_reading.fullScaleDbu ||
                              reading.decimalSeparator != m_reading.decimalSeparator;
    // Stored before the early return but after the comparison: the fader and the tone file need
    // the newest reading even when the alignment is unchanged.
    m_reading = reading;
    if (!newAlignment)
        return;
    level::TextRule rule;
    rule.decimalSeparator = reading.decimalSeparator.toStdString();
    m_model->setAlignment(reading.fullScaleDbu, rule);
    // The file line quotes the alignment, so it has to be written again too.
    showFileLine();
}

void MeasureWindow::measureFile(const QString& path)
{
    measureFiles({path});
}

// Starts a new batch. Files still waiting from an earlier one are dropped without a note, and a
// run in progress is replaced by the start() in measureNext().
void MeasureWindow::measureFiles(const QStringList& paths)
{
    m_queue.clear();
    m_notes.clear();
    // Remembers whether the figures on show are older than this batch. The first success clears
    // it; if it is still set at the end, showFileLine() says whose figures remain.
    m_shownEarlier = m_model->measurement().has_value();
    for (const QString& path : paths) {
        // Only folders are sorted out here. A path that does not exist is queued and gets its note
        // when opening it fails.
        if (QFileInfo(path).isDir())
            m_notes << tr("\u201C%1\u201D is a folder: skipped.").arg(QDir::toNativeSeparators(path));
        else
            m_queue << path;
    }
    if (m_queue.isEmpty()) {
        // An earlier batch may still be running though this one holds nothing to measure. The run
        // is cancelled directly, since cancelMeasuring() would add its own note and emit
        // measuringEnded a second time.
        if (isMeasuring())
            m_run->cancel();
        showMeasuring(false);
        emit measuringEnded();
        return;
    }
    measureNext();
}

void MeasureWindow::measureNext()
{
    // Needs a queue that is not empty; both callers check that first.
    m_measuringPath = m_queue.takeFirst();
    m_run->start(m_measuringPath);
    // Follows start(), because showFileLine() asks isMeasuring() whether to name the file being
    // measured.
    showMeasuring(true);
}

bool MeasureWindow::isMeasuring() const
{
    // Already false inside measured(), since MeasureRun clears its flag before it emits
    // finished().
    return m_run->running();
}

void MeasureWindow::cancelMeasuring()
{
    // When idle it does nothing and emits nothing, so closeEvent() can call it without asking.
    if (!isMeasuring())
        return;
    m_run->cancel();
    m_notes << tr("Measuring \u201C%1\u201D was cancelled.").arg(QFileInfo(m_measuringPath).fileName());
    // The waiting files are noted before the queue is cleared. std::as_const keeps the loop from
    // detaching the shared list.
    for (const QString& path : std::as_const(m_queue))
        m_notes << tr("\u201C%1\u201D was not measured.").arg(QDir::toNativeSeparators(path));
    m_queue.clear();
    showMeasuring(false);
    emit measuringEnded();
}

// The first Escape stops a measurement and leaves the window open; the next one closes it.
void MeasureWindow::escapePressed()
{
    if (isMeasuring())
        cancelMeasuring();
    else
        close();
}

void MeasureWindow::closeEvent(QCloseEvent* event)
{
    // A closed window must not go on measuring. If a run was in progress, measuringEnded is
    // emitted before the base class handles the event.
    cancelMeasuring();
    ToolWindow::closeEvent(event);
}

// Called on the window's own thread once per run that was not cancelled or replaced. Whatever the
// outcome, the batch goes on with the next file.
void MeasureWindow::measured(const measure::MeasureResult& result)
{
    if (result.ok()) {
        const measure::Measurement& measurement = *result.measurement;
        m_model->setMeasurement(measurement);
        m_plot->setTrace(traceOf(measurement));
        // Changes only on success, so m_path names the file whose figures are shown while
        // m_measuringPath moves on through the queue.
        m_path = m_measuringPath;
        m_shownEarlier = false;
        // The calibration text was worked out from the recording that has just been replaced.
        lblCalibration->clear();
        const std::string cut = measure::truncationText(measurement.info, m_reading.decimalSeparator.toStdString());
        // Set for every success, so a warning about the previous recording does not outlive it.
        m_shownWarning = cut.empty() ? QString() : tr("Warning: %1.").arg(fromStd(cut));
    } else if (result.cancelled) {
        m_notes << tr("Measuring \u201C%1\u201D was cancelled.").arg(QFileInfo(m_measuringPath).fileName());
    } else {
        // Both texts go into one arg() call, which fills the places at once. With chained calls a
        // "%2" in a file name would be taken for a place.
        m_notes << tr("\u201C%1\u201D cannot be measured: %2.")
                       .arg(QDir::toNativeSeparators(m_measuringPath), fromStd(result.error));
    }
    if (!m_queue.isEmpty()) {
        // A new run may start from inside the finished() signal, because MeasureRun has already
        // joined its thread and cleared its state by then.
        measureNext();
        return;
    }
    showMeasuring(false);
    emit measuringEnded();
}

void MeasureWindow::showMeasuring(bool measuring)
{
    // Set back before the bar is shown, so that a new run does not begin with the last one's
    // progress.
    m_progress->setValue(0);
    m_progress->setVisible(measuring);
    btnCancelMeasure->setVisible(measuring);
    // The buttons go by the measurement in the model, not by `measuring`, so the figures on show
    // can be used while another file is measured.
    const bool measured = m_model->measurement().has_value();
    // A silent recording has figures but no r.m.s. level, and then there is nothing for the fader
    // or the chain to take.
    const bool hasLevel = measured && measure::rmsDbfs(m_model->measurement()->file);
    btnMeasureToReading->setEnabled(hasLevel);
    btnMeasureToChain->setEnabled(hasLevel);
    btnCalibrate->setEnabled(measured);
    showFileLine();
}

// The file whose figures are shown and what they count by, a file being
// measured, and what became of the files that gave no figures.
void MeasureWindow::showFileLine()
{
    QStringList lines;
    if (isMeasuring())
        lines << tr("Measuring \u201C%1\u201D\u2026").arg(QFileInfo(m_measuringPath).fileName());
    lines << m_notes;
    if (m_model->measurement()) {
        const QString name = QFileInfo(m_path).fileName();
        lines << tr("%1: r.m.s. by AES17, a full-scale sine reads 0 dBFS; 0 dBFS = %2 dBu")
                     .arg(name, signedDbu(m_reading.fullScaleDbu));
        if (!m_shownWarning.isEmpty())
            lines << m_shownWarning;
        // Only once the batch is over, when it left notes and no file in it succeeded; otherwise
        // the reader could take the old figures for those of the file just named.
        if (!m_notes.isEmpty() && m_shownEarlier && !isMeasuring())
            lines << tr("The figures shown are still those of \u201C%1\u201D.").arg(name);
    } else if (lines.isEmpty()) {
        // The hint appears only when there is nothing else to say: no run, no notes and no
        // measurement.
        lines << tr("Open a recording, or drop one here or on the main window.");
    }
    lblMeasureFile->setText(lines.join(QLatin1Char('\n')));
}

// Takes the first folder that exists: the kept one, then the music folder, then home. A kept
// folder that has since been removed is passed over. The test for an empty path is needed because
// QDir reads one as the current directory.
QString MeasureWindow::folder() const
{
    for (const QString& candidate :
         {AppSettings().measureFolder(), QStandardPaths::writableLocation(QStandardPaths::MusicLocation)})
        if (!candidate.isEmpty() && QDir(candidate).exists())
            return candidate;
    return QDir::homePath();
}

void MeasureWindow::keepFolder(const QString& path)
{
    AppSettings().setMeasureFolder(QFileInfo(path).absolutePath());
}

// Qt's own dialog, listing by names only, so that a folder such as /proc
// never blocks it; the window has the focus again once it closes.
void MeasureWindow::chooseRecording()
{
    // On the heap and deleted on closing, since open() below returns at once and the choice
    // arrives later through the signals.
    auto* dialog = new QFileDialog(this, tr("Open recording"), folder(), tr(kAudioFilter));
    dialog->setObjectName(QStringLiteral("dlgOpenRecording"));
    listByNamesOnly(*dialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Taken before the dialog opens and moves the focus. The QPointer turns null if that widget is
    // destroyed meanwhile.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    connect(dialog, &QFileDialog::finished, this, [this, focus] { giveFocusBack(this, focus); });
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        // The folder is kept as soon as a file is chosen, whether or not it can then be measured.
        keepFolder(path);
        measureFile(path);
    });
    dialog->open();
}

void MeasureWindow::putOnFader()
{
    // Both tests repeat what showMeasuring() uses to enable the button, so the function holds
    // without relying on it.
    if (!m_model->measurement())
        return;
    const std::optional<double> rms = measure::rmsDbfs(m_model->measurement()->file);
    if (!rms)
        return;
    // The recording's dBFS are placed by the alignment of the current reading, not the one in
    // force when it was measured.
    const level::FaderTarget target = dbfsFaderTarget(*rms, m_reading);
    if (!target.ok()) {
        // With NoVoltage the conversion's own message is the reason; the other failures are told
        // as a level beyond the largest step.
        tellFailed(tr("Put on fader"), tr("The recording's level cannot be put on the fader."),
                   target.outcome == level::FaderOutcome::NoVoltage ? fromStd(target.conversionError)
                                                                    : tr("It lies beyond the fader's largest step."));
        return;
    }
    // The window does not move the fader itself; whoever is connected to the signal does.
    emit faderTargetChosen(target);
}

void MeasureWindow::followChain()
{
    if (m_model->measurement())
        emit followThroughChain({QFileInfo(m_path).fileName(), m_model->measurement()->file});
}

// The tone's analog level as typed, in any voltage or level but dBFS, which
// would count by the alignment being looked for.
void MeasureWindow::calibrate()
{
    if (!m_model->measurement())
        return;
    const std::string separator = m_reading.decimalSeparator.toStdString();
    // Trimmed first, so that a field of blanks counts as empty and gets the hint instead of a
    // reading error.
    const QString typed = edToneLevel->text().trimmed();
    if (typed.isEmpty()) {
        lblCalibration->setText(tr("Type the level the recorded tone had, such as +4 dBu."));
        return;
    }
    const level::QuantityResult parsed = level::parseQuantity(typed.toStdString(), separator);
    if (!parsed.ok()) {
        lblCalibration->setText(tr("The tone's level cannot be read: %1").arg(fromStd(parsed.error.message)));
        return;
    }
    const level::QuantityKind kind = parsed.quantity->unit.kind;
    // Both kinds of dBFS are refused: either would be converted by the current alignment, and the
    // result would merely give that alignment back.
    if (kind == level::QuantityKind::dBFS || kind == level::QuantityKind::dBFSPeak) {
        lblCalibration->setText(tr("Give the tone's analog level, such as +4 dBu: a level in dBFS needs the "
                                   "alignment that is being looked for."));
        return;
    }
    level::ConversionSettings settings; // a sine, for a typed peak voltage
    settings.fullScaleDbu = m_reading.fullScaleDbu;
    // Whatever was typed is brought to dBu, the scale of the alignment: 1.228 V becomes about +4
    // dBu, and 0 dBV about +2.22 dBu.
    const level::Conversion dBu = level::convert(*parsed.quantity, level::plainUnit(level::QuantityKind::dBu),
                                                 settings);
    if (!dBu.ok()) {
        lblCalibration->setText(tr("The tone's level has no voltage: %1").arg(fromStd(dBu.error)));
        return;
    }
    const measure::Calibration calibration = measure::calibrate(*m_model->measurement(), *dBu.value);
    lblCalibration->setText(fromStd(measure::calibrationText(calibration, separator)).trimmed());
}

// The reading's level against its alignment, in dBFS; none at 0 V.
void MeasureWindow::chooseToneFile()
{
    // Asked before the dialog opens, so that nobody picks a name for a tone that cannot be made.
    // With 0 dBFS at +24 dBu, a reading of +4 dBu gives 4 - 24 = -20 dBFS.
    const std::optional<double> dBFS = readingDbfs(m_reading);
    if (!dBFS) {
        tellFailed(tr("Write tone file"), tr("The reading has no level to write as a tone."),
                   fromStd(std::string(level::kZeroVoltsHasNoLevel)) + QLatin1Char('.'));
        return;
    }
    QStringList filters;
    for (const ToneFormat& format : kToneFormats)
        filters << tr(format.filter);
    auto* dialog = new QFileDialog(this, tr("Write tone file"), folder());
    dialog->setObjectName(QStringLiteral("dlgWriteTone"));
    listByNamesOnly(*dialog);
    dialog->setNameFilters(filters);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // filterSelected does not fire for the filter a dialog starts with, so the first format's
    // suffix is set by hand.
    dialog->setDefaultSuffix(QString::fromLatin1(kToneFormats[0].suffix));
    level::TextRule rule;
    rule.decimalSeparator = m_reading.decimalSeparator.toStdString();
    const std::string levelText = level::quantityText(*dBFS, level::plainUnit(level::QuantityKind::dBFS), rule);
    // Proposes a name that tells the level, such as "tone 997 Hz -20.00 dBFS.wav".
    dialog->selectFile(tr("tone 997 Hz %1.wav").arg(fromStd(levelText)));
    // A name without a suffix gets the chosen format's.
    connect(dialog, &QFileDialog::filterSelected, dialog, [dialog, filters](const QString& filter) {
        // indexOf() gives -1 for a filter not in the list; max() turns that into 0, the first
        // format.
        const auto chosen = static_cast<std::size_t>(std::max(0, static_cast<int>(filters.indexOf(filter))));
        dialog->setDefaultSuffix(QString::fromLatin1(kToneFormats[chosen].suffix));
    });
    const QPointer<QWidget> focus = QApplication::focusWidget();
    connect(dialog, &QFileDialog::finished, this, [this, focus] { giveFocusBack(this, focus); });
    connect(dialog, &QFileDialog::fileSelected, this, &MeasureWindow::writeTone);
    dialog->open();
}

// A 997 Hz sine of 10 s, 48 kHz, 24 bits and two channels at the reading's
// level, made whole in memory and written in one step: on any failure no
// file is left behind.
void MeasureWindow::writeTone(const QString& path)
{
    // Worked out again, since setReading() may have been called while the dialog was open: the
    // tone gets the level of this moment.
    const std::optional<double> dBFS = readingDbfs(m_reading);
    const QString failed = tr("No tone file was written as \u201C%1\u201D.").arg(QDir::toNativeSeparators(path));
    if (!dBFS) {
        tellFailed(tr("Write tone file"), failed, fromStd(std::string(level::kZeroVoltsHasNoLevel)) + QLatin1Char('.'));
        return;
    }
    measure::ToneRecipe recipe;
    recipe.rmsDbfs = *dBFS;
    const measure::ToneFileResult tone = measure::toneFile(recipe, QFileInfo(path).fileName().toStdString());
    if (!tone.ok()) {
        QString reason = fromStd(tone.error);
        // Makes a sentence of the message with a capital and a full stop. An empty one has no
        // first character to change.
        if (!reason.isEmpty())
            reason[0] = reason[0].toUpper();
        tellFailed(tr("Write tone file"), failed, reason + QLatin1Char('.'));
        return;
    }
    // The path goes out in the encoding of the file system and the message comes back in the local
    // 8-bit one. An empty message means the file was written.
    const QString error = QString::fromLocal8Bit(
        file::writeWholeFile(QFile::encodeName(path).toStdString(), tone.bytes).c_str());
    if (!error.isEmpty()) {
        tellFailed(tr("Write tone file"), failed, error);
        return;
    }
    // Kept only after the file is written. Both dialogs share this folder, so the next recording
    // is looked for here as well.
    keepFolder(path);
}

// Returns while the box is still open, so callers must not count on its having been read. `text`
// says what failed and `reason`, shown below it, why.
void MeasureWindow::tellFailed(const QString& title, const QString& text, const QString& reason)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("msgMeasureFailed"));
    box->setInformativeText(reason);
    // The box is made with new for each failure and deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Closed, it gives the focus back here, where the window manager would
    // hand it to the main window this one stands beside.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    connect(box, &QMessageBox::finished, this, [this, focus] { giveFocusBack(this, focus); });
    box->open();
}

} // namespace ui
