#include "ui/LevelChainWindow.h"

#include "file/WholeFile.h"
#include "level/ChainFile.h"
#include "level/LevelSheet.h"
#include "level/QuotedText.h"
#include "level/NumberText.h"
#include "measure/Figures.h"
#include "measure/RecordingChain.h"
#include "ui/AppSettings.h"
#include "ui/ChainPointsModel.h"
#include "ui/ChainRed.h"
#include "ui/ElidedLabel.h"
#include "ui/FocusReturn.h"
#include "ui/FileNameIconProvider.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace ui {

namespace {

// What a new user sees: a microphone preamp into a converter and back out to
// a power amplifier and its speaker.
const char* const kExampleChain =
    "preamp: gain 40, max +24dBu; unbal; adc ebu-r68; gain 6; dac ebu-r68; amp: gain 26; load 8";

constexpr int kPointColumns = ChainPointsModel::ColumnCount;

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

QString unreadText(std::size_t stage, const std::string& text, const std::string& why)
{
    return LevelChainWindow::tr("Stage %1, \u201C%2\u201D, cannot be read: %3")
        .arg(stage)
        .arg(fromStd(text), fromStd(why));
}

// "1 stage", "5 stages".
QString stagesText(const level::Chain& chain)
{
    const auto count = static_cast<int>(chain.stages.size());
    return count == 1 ? LevelChainWindow::tr("1 stage") : LevelChainWindow::tr("%1 stages").arg(count);
}

QString unfollowedText(const level::ChainError& error)
{
    return LevelChainWindow::tr("Stage %1, \u201C%2\u201D, cannot be followed: %3")
        .arg(error.stage)
        .arg(fromStd(error.stageText), fromStd(error.message));
}

} // namespace

LevelChainWindow::LevelChainWindow(QWidget* parent)
    : ToolWindow(parent, ToolWindowKey::LevelChain, QStringLiteral("frmLevelChain"), tr("Level chain"))
{
    // Shown only while a recording is the start.
    lblChainStart = new ElidedLabel(this);
    lblChainStart->setObjectName(QStringLiteral("lblChainStart"));
    lblChainStart->setTextFormat(Qt::PlainText);
    lblChainStart->hide();
    btnChainFromReading = new QPushButton(tr("&Back to the Reading"), this);
    btnChainFromReading->setObjectName(QStringLiteral("btnChainFromReading"));
    btnChainFromReading->setAccessibleName(tr("Start from the main window's reading"));
    btnChainFromReading->hide();
    connect(btnChainFromReading, &QPushButton::clicked, this, [this] { setRecordingStart(std::nullopt); });

    edChainText = new QLineEdit(this);
    edChainText->setObjectName(QStringLiteral("edChainText"));
    edChainText->setAccessibleName(tr("The chain as text"));
    edChainText->setToolTip(tr("Stages apart by \u201C;\u201D, steps of a stage by \u201C,\u201D, a name before "
                               "\u201C:\u201D. Steps: gain DB, unbal, max LEVEL, adc REF, dac REF, load OHMS."));
    connect(edChainText, &QLineEdit::textEdited, this, &LevelChainWindow::chainTextEdited);
    connect(edChainText, &QLineEdit::editingFinished, this, &LevelChainWindow::chainTextCommitted);
    auto* chainCaption = new QLabel(tr("&Chain:"), this);
    chainCaption->setBuddy(edChainText);

    lblChainError = new ElidedLabel(this);
    lblChainError->setObjectName(QStringLiteral("lblChainError"));
    lblChainError->setTextFormat(Qt::PlainText);
    // Its line is kept while it is hidden, so that a message never takes room from the tables.
    QSizePolicy keepsItsLine = lblChainError->sizePolicy();
    keepsItsLine.setRetainSizeWhenHidden(true);
    lblChainError->setSizePolicy(keepsItsLine);
    QPalette red = lblChainError->palette();
    red.setColor(QPalette::WindowText, chainRed());
    lblChainError->setPalette(red);
    lblChainError->hide();

    // The kept chain, else the example; the list and the points follow it from here on.
    m_stages = new ChainStagesModel([this](const level::Chain& chain) { return unfollowable(chain); }, this);
    m_stages->setChain(AppSettings().levelChain().value_or(*level::parseChain(kExampleChain, ".").chain));
    connect(m_stages, &ChainStagesModel::chainChanged, this, &LevelChainWindow::chainChanged);
    connect(m_stages, &ChainStagesModel::stagesUnusable, this, &LevelChainWindow::stagesUnusable);
    m_points = new ChainPointsModel(this);
    createStageList();
    createPointsTable();

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lblChainNote"));
    m_note->setToolTip(tr("The chain starts from the main window's voltage. Headroom is counted from the peak of "
                          "the waveform chosen in All levels; a limit is the r.m.s. level of a sine that just "
                          "clips. Ctrl+C copies the points."));

    btnOpenChain = new QPushButton(tr("&Open\u2026"), this);
    btnOpenChain->setObjectName(QStringLiteral("btnOpenChain"));
    btnOpenChain->setAccessibleName(tr("Open a chain"));
    connect(btnOpenChain, &QPushButton::clicked, this, &LevelChainWindow::chooseChainToOpen);
    btnSaveChain = new QPushButton(tr("&Save\u2026"), this);
    btnSaveChain->setObjectName(QStringLiteral("btnSaveChain"));
    btnSaveChain->setAccessibleName(tr("Save the chain"));
    connect(btnSaveChain, &QPushButton::clicked, this, &LevelChainWindow::saveClicked);
    lblChainFile = new ElidedLabel(this);
    lblChainFile->setObjectName(QStringLiteral("lblChainFile"));
    lblChainFile->setTextFormat(Qt::PlainText);

    auto* startRow = new QHBoxLayout;
    startRow->addWidget(lblChainStart, 1);
    startRow->addWidget(btnChainFromReading);
    auto* chainRow = new QHBoxLayout;
    chainRow->addWidget(chainCaption);
    chainRow->addWidget(edChainText, 1);
    auto* stageButtons = new QVBoxLayout;
    for (QPushButton* button : {btnAddStage, btnRemoveStage, btnMoveStageUp, btnMoveStageDown})
        stageButtons->addWidget(button);
    stageButtons->addStretch(1);
    auto* stagesRow = new QHBoxLayout;
    stagesRow->addWidget(tblChainStages, 1);
    stagesRow->addLayout(stageButtons);
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(btnOpenChain);
    fileButtons->addWidget(btnSaveChain);
    fileButtons->addWidget(lblChainFile, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(startRow);
    layout->addLayout(chainRow);
    layout->addWidget(lblChainError);
    layout->addLayout(stagesRow);
    layout->addWidget(tblChainPoints);
    layout->addWidget(m_note);
    layout->addLayout(fileButtons);

    setTabOrder(btnChainFromReading, edChainText);
    setTabOrder(edChainText, tblChainStages);
    setTabOrder(tblChainStages, btnAddStage);
    setTabOrder(btnAddStage, btnRemoveStage);
    setTabOrder(btnRemoveStage, btnMoveStageUp);
    setTabOrder(btnMoveStageUp, btnMoveStageDown);
    setTabOrder(btnMoveStageDown, tblChainPoints);
    setTabOrder(tblChainPoints, btnOpenChain);
    setTabOrder(btnOpenChain, btnSaveChain);
    edChainText->setFocus();

    // Ctrl+C copies the points wherever no text field takes it for its own selection.
    setCopiedView(tblChainPoints);
    copyWhenNothingSelected(edChainText);

    m_waveform = AppSettings().levelsWaveform();
    connect(&SettingsSignals::instance(), &SettingsSignals::levelsWaveformChanged, this, [this] {
        m_waveform = AppSettings().levelsWaveform();
        if (isVisible())
            evaluate();
    });

    edChainText->setText(chainText());
    updateStageButtons();

    // Opens as wide as the points' columns and as tall as the example's seven
    // stages and eight points need, no larger: it is drawn at every step of
    // the fader, and a scroll bar costs more to draw than a table's rows.
    const auto tableHeight = [](const QTableView* table, int rows) {
        return table->horizontalHeader()->sizeHint().height() + rows * table->verticalHeader()->defaultSectionSize() +
               2 * table->frameWidth();
    };
    int pointsWidth = 2 * tblChainPoints->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int column = 0; column < kPointColumns; ++column)
        pointsWidth += tblChainPoints->horizontalHeader()->sectionSize(column);
    const int stagesHeight = tableHeight(tblChainStages, 7);
    const int pointsHeight = tableHeight(tblChainPoints, 8);
    // The tables share a taller or shorter window in that proportion.
    layout->setStretchFactor(stagesRow, stagesHeight);
    layout->setStretchFactor(tblChainPoints, pointsHeight);
    tblChainStages->setMinimumHeight(stagesHeight);
    tblChainPoints->setMinimumHeight(pointsHeight);
    resize(pointsWidth + layout->contentsMargins().left() + layout->contentsMargins().right(),
           layout->minimumSize().height());
    tblChainStages->setMinimumHeight(tableHeight(tblChainStages, 2));
    tblChainPoints->setMinimumHeight(tableHeight(tblChainPoints, 2));
    restoreKeptGeometry();
}

LevelChainWindow::~LevelChainWindow()
{
    // The line loses its focus as it is deleted with the window; by then
    // there is no chain to put in force.
    edChainText->disconnect(this);
}

void LevelChainWindow::createStageList()
{
    tblChainStages = makeTable(m_stages, QStringLiteral("tblChainStages"), tr("Stages of the chain"),
                               QAbstractItemView::SingleSelection);
    tblChainStages->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    tblChainStages->setShowGrid(false);
    tblChainStages->setFrameShape(QFrame::NoFrame);
    QHeaderView* header = tblChainStages->horizontalHeader();
    header->setSectionResizeMode(ChainStagesModel::Name, QHeaderView::Interactive);
    header->setSectionResizeMode(ChainStagesModel::Steps, QHeaderView::Stretch);
    tblChainStages->setColumnWidth(ChainStagesModel::Name,
                                   tblChainStages->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 8);
    connect(tblChainStages->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &LevelChainWindow::updateStageButtons);

    const auto button = [this](const QString& text, const char* name, const QString& accessibleName) {
        auto* made = new QPushButton(text, this);
        made->setObjectName(QString::fromLatin1(name));
        made->setAccessibleName(accessibleName);
        return made;
    };
    btnAddStage = button(tr("&Add"), "btnAddStage", tr("Add a stage"));
    btnRemoveStage = button(tr("&Remove"), "btnRemoveStage", tr("Remove the stage"));
    btnMoveStageUp = button(tr("Move &up"), "btnMoveStageUp", tr("Move the stage up"));
    btnMoveStageDown = button(tr("Move &down"), "btnMoveStageDown", tr("Move the stage down"));
    connect(btnAddStage, &QPushButton::clicked, this, &LevelChainWindow::addStage);
    connect(btnRemoveStage, &QPushButton::clicked, this, &LevelChainWindow::removeStage);
    connect(btnMoveStageUp, &QPushButton::clicked, this, [this] { moveStage(-1); });
    connect(btnMoveStageDown, &QPushButton::clicked, this, [this] { moveStage(1); });
}

void LevelChainWindow::createPointsTable()
{
    tblChainPoints = makeTable(m_points, QStringLiteral("tblChainPoints"), tr("Points of the chain"),
                               QAbstractItemView::ExtendedSelection);
    // Rows told apart by their colours: the grid's lines cost more to draw than the cells.
    tblChainPoints->setShowGrid(false);
    // No frame: drawn around a table and its header, clipped to their gaps,
    // it would cost as much as the table's cells.
    tblChainPoints->setFrameShape(QFrame::NoFrame);
    // Drawn at every step of the fader: columns as wide as their widest value
    // instead of measured at every change.
    const QFontMetrics metrics = tblChainPoints->fontMetrics();
    const QString widest[kPointColumns] = {QStringLiteral("preamp MMM"),  QStringLiteral("-888.88"),
                                           QStringLiteral("dBFS"),        QStringLiteral("888.8 mV"),
                                           QStringLiteral("888.8 mVpk"),  QStringLiteral("888.8 mW"),
                                           QStringLiteral("-888.88 dB"),  QStringLiteral("adc ebu-r68"),
                                           tr("after a clip at stage 88")};
    QHeaderView* header = tblChainPoints->horizontalHeader();
    for (int column = 0; column < kPointColumns; ++column) {
        QFont bold = tblChainPoints->font();
        bold.setBold(true);
        const int width = std::max(QFontMetrics(bold).horizontalAdvance(widest[column]),
                                   metrics.horizontalAdvance(m_points->headerData(column, Qt::Horizontal).toString())) +
                          3 * metrics.averageCharWidth();
        header->setSectionResizeMode(column,
                                     column == ChainPointsModel::Name ? QHeaderView::Stretch : QHeaderView::Fixed);
        header->resizeSection(column, width);
    }
}

QString LevelChainWindow::chainText() const
{
    return fromStd(level::chainText(m_stages->chain(), m_textRule.decimalSeparator));
}

void LevelChainWindow::setReading(const WindowReading& reading)
{
    const bool newSeparator = reading.decimalSeparator.toStdString() != m_textRule.decimalSeparator;
    m_reading = reading;
    m_textRule.decimalSeparator = reading.decimalSeparator.toStdString();
    if (newSeparator) {
        // The numbers of the line and the list in the window's decimal form.
        m_problem.reset();
        m_stages->setDecimalSeparator(m_textRule.decimalSeparator);
        showLine(chainText());
        showStart();
    }
    if (isVisible())
        evaluate();
}

void LevelChainWindow::setRecordingStart(std::optional<RecordingStart> start)
{
    m_recording = std::move(start);
    // A line that could not be followed from the start before may be now, and the other way round.
    m_problem.reset();
    showLine(chainText());
    showStart();
    evaluate();
}

// "Starts from recording NAME (r.m.s. -23.0 dBFS, crest factor 3.0 dB)".
void LevelChainWindow::showStart()
{
    lblChainStart->setVisible(m_recording.has_value());
    btnChainFromReading->setVisible(m_recording.has_value());
    if (!m_recording)
        return;
    const auto dB = [this](std::optional<double> value) {
        return value ? fromStd(level::formatFixed(*value, 1, m_textRule.decimalSeparator)) : tr("none");
    };
    lblChainStart->setText(tr("Starts from recording %1 (r.m.s. %2 dBFS, crest factor %3 dB)")
                               .arg(m_recording->name, dB(measure::rmsDbfs(m_recording->figures)),
                                    dB(measure::crestFactorDb(m_recording->figures))));
}

void LevelChainWindow::showEvent(QShowEvent* event)
{
    evaluate();
    ToolWindow::showEvent(event);
}

level::ChainSettings LevelChainWindow::chainSettings() const
{
    level::ChainSettings settings;
    settings.conversion.fullScaleDbu = m_reading.fullScaleDbu;
    settings.conversion.waveform = m_waveform;
    settings.decimalSeparator = m_textRule.decimalSeparator;
    return settings;
}

level::Quantity LevelChainWindow::start() const
{
    level::Quantity start;
    start.number = m_reading.volts;
    start.unit = level::plainUnit(level::QuantityKind::VoltsRms);
    return start;
}

// The chain followed from the recording where one is the start, else from the reading.
level::ChainResult LevelChainWindow::follow(const level::Chain& chain) const
{
    if (m_recording)
        return measure::followRecording(m_recording->figures, chain, chainSettings());
    return level::evaluateChain(start(), chain, chainSettings());
}

// Why a chain that reads cannot be followed from the start, or nothing. A
// start no chain can follow (0 V, a silent recording) is the start's fault,
// not the chain's.
std::optional<level::ChainError> LevelChainWindow::unfollowable(const level::Chain& chain) const
{
    level::ChainResult result = follow(chain);
    if (result.error && result.error->stage > 0)
        return std::move(result.error);
    return std::nullopt;
}

// While the line is typed it is only checked: a line that cannot be read or
// followed says why, and the list and the points stay those of the chain in
// force. Return, or leaving the line, puts a good line in force.
void LevelChainWindow::chainTextEdited(const QString& text)
{
    // A list that could not be put in force goes back to the chain in force
    // while the line is typed, so that the window shows two chains at most.
    m_stages->showChainInForce();
    m_problem = readLine(text).problem;
    showError();
}

void LevelChainWindow::chainTextCommitted()
{
    const QString text = edChainText->text();
    if (text == chainText() && !m_problem)
        return;
    LineRead read = readLine(text);
    m_problem = std::move(read.problem);
    if (m_problem) {
        showError();
        return;
    }
    m_stages->setChain(std::move(*read.chain));
}

LevelChainWindow::LineRead LevelChainWindow::readLine(const QString& text) const
{
    level::ChainParse parsed = level::parseChain(text.toStdString(), m_textRule.decimalSeparator);
    if (!parsed.ok())
        return {std::nullopt, Problem{unreadText(parsed.error.stage, parsed.error.stageText, parsed.error.message)}};
    if (const auto error = unfollowable(*parsed.chain))
        return {std::nullopt, Problem{unfollowedText(*error)}};
    return {std::move(parsed.chain), std::nullopt};
}

// A list that cannot be put in force is named, its row in red, and the
// line shows the list as it stands; the chain in force stays until the list
// or the line is good again.
void LevelChainWindow::stagesUnusable(const ChainStagesModel::Unusable& why)
{
    const level::ChainError& error = why.error;
    m_problem = Problem{why.unread ? unreadText(error.stage, error.stageText, error.message) : unfollowedText(error),
                        static_cast<int>(error.stage) - 1};
    showLine(why.line);
    showError();
}

// A chain put in force, by the line, the list or a file: the line, the
// points and what is kept follow it.
void LevelChainWindow::chainChanged()
{
    m_problem.reset();
    lblChainFile->clear();
    showLine(chainText());
    updateStageButtons();
    AppSettings().setLevelChainText(chainText());
    evaluate();
}

// Written only where it differs, so that a line that reads as it is keeps its cursor.
void LevelChainWindow::showLine(const QString& text)
{
    if (edChainText->text() != text)
        edChainText->setText(text);
}

int LevelChainWindow::currentStage() const
{
    return tblChainStages->currentIndex().row();
}

void LevelChainWindow::updateStageButtons()
{
    const int row = currentStage();
    btnRemoveStage->setEnabled(row >= 0);
    btnMoveStageUp->setEnabled(row > 0);
    btnMoveStageDown->setEnabled(row >= 0 && row + 1 < m_stages->rowCount());
}

// A stage of no gain after the current one, its steps ready to be typed over.
void LevelChainWindow::addStage()
{
    const int row = currentStage() >= 0 ? currentStage() + 1 : m_stages->rowCount();
    if (!m_stages->insertRow(row))
        return;
    tblChainStages->setCurrentIndex(m_stages->index(row, ChainStagesModel::Steps));
    tblChainStages->setFocus();
}

void LevelChainWindow::removeStage()
{
    const int row = currentStage();
    if (row < 0)
        return;
    m_stages->removeRow(row);
    if (m_stages->rowCount() > 0)
        tblChainStages->setCurrentIndex(
            m_stages->index(std::min(row, m_stages->rowCount() - 1), ChainStagesModel::Name));
    updateStageButtons();
}

void LevelChainWindow::moveStage(int by)
{
    const int row = currentStage();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= m_stages->rowCount())
        return;
    const int column = std::max(0, tblChainStages->currentIndex().column());
    // Qt counts a move down to the row before which it lands.
    m_stages->moveRow(QModelIndex(), row, QModelIndex(), by > 0 ? to + 1 : to);
    tblChainStages->setCurrentIndex(m_stages->index(to, column));
}

// Why the line or a row cannot be read or followed, else why the chain in
// force cannot be followed from the reading; the row concerned in red.
void LevelChainWindow::showError()
{
    int errorRow = -1;
    QString text;
    if (m_problem) {
        errorRow = m_problem->row;
        text = m_problem->text;
    } else if (m_result.error && m_result.error->stage == 0) {
        text = (m_recording ? tr("The chain cannot start from the recording: %1")
                            : tr("The chain cannot start from the reading: %1"))
                   .arg(fromStd(m_result.error->message));
    } else if (m_result.error) {
        errorRow = static_cast<int>(m_result.error->stage) - 1;
        text = unfollowedText(*m_result.error);
    }
    lblChainError->setText(text);
    lblChainError->setVisible(!text.isEmpty());
    m_stages->setErrorRow(errorRow);
}

void LevelChainWindow::evaluate()
{
    const level::ChainSettings settings = chainSettings();
    m_result = follow(m_stages->chain());
    m_points->setResult(m_result, m_textRule);
    showError();
    if (m_recording) {
        m_note->setText(tr("Headroom for the recording's peaks."));
        return;
    }

    // Short: it is drawn at every step of the fader. The rest is in its tool tip.
    const QString waveform = fromStd(level::waveformText(settings.conversion.waveform, level::WaveformWording::Short, 2,
                                                         m_textRule.decimalSeparator));
    m_note->setText(tr("Headroom for a %1, the waveform of All levels.").arg(waveform));
}

void LevelChainWindow::tellFileFailed(const QString& title, const QString& text, const QString& reason)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("msgChainFileFailed"));
    box->setInformativeText(reason);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Closed, it gives the focus back here, where the window manager would
    // hand it to the main window this one stands beside.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    connect(box, &QMessageBox::finished, this, [this, focus] { giveFocusBack(this, focus); });
    box->open();
}

bool LevelChainWindow::openChain(const QString& path)
{
    const QString title = tr("Open chain");
    const QString failed = tr("\u201C%1\u201D holds no chain that can be opened.").arg(QDir::toNativeSeparators(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        tellFileFailed(title, failed, file.errorString());
        return false;
    }
    // A chain is a few lines: a larger file is refused before it is read.
    const auto limit = static_cast<qint64>(level::kMaxChainFileBytes);
    const QByteArray content = file.size() > limit ? QByteArray() : file.read(limit + 1);
    if (file.size() > limit || content.size() > limit) {
        tellFileFailed(title, failed, tr("It is larger than 1 MiB, and a chain is a few lines."));
        return false;
    }
    const level::ChainFileRead read = level::readChainFile(
        std::string_view(content.constData(), static_cast<std::size_t>(content.size())), m_textRule.decimalSeparator);
    if (!read.ok()) {
        QString reason = fromStd(read.error);
        reason[0] = reason[0].toUpper();
        tellFileFailed(title, failed, reason + QLatin1Char('.'));
        return false;
    }
    // As the command refuses it: an empty chain is no chain to follow.
    if (read.chain->stages.empty()) {
        tellFileFailed(title, failed, tr("It holds no stage; a chain has one or more."));
        return false;
    }
    if (const auto error = unfollowable(*read.chain)) {
        tellFileFailed(title, failed, unfollowedText(*error));
        return false;
    }
    m_folder = QFileInfo(path).absolutePath();
    m_stages->setChain(*read.chain);
    lblChainFile->setText(
        tr("Opened %1 from \u201C%2\u201D.").arg(stagesText(m_stages->chain()), QDir::toNativeSeparators(path)));
    return true;
}

bool LevelChainWindow::saveChain(const QString& path)
{
    const std::string text = level::chainFileText(m_stages->chain());
    const QString error = QString::fromLocal8Bit(
        file::writeWholeFile(QFile::encodeName(path).toStdString(), text).c_str());
    if (!error.isEmpty()) {
        lblChainFile->setText(tr("Not saved: %1").arg(error));
        tellFileFailed(tr("Save chain"),
                       tr("The chain could not be saved as \u201C%1\u201D.").arg(QDir::toNativeSeparators(path)),
                       error);
        return false;
    }
    m_folder = QFileInfo(path).absolutePath();
    lblChainFile->setText(
        tr("Saved %1 to \u201C%2\u201D.").arg(stagesText(m_stages->chain()), QDir::toNativeSeparators(path)));
    return true;
}

// Save with a line or a list on screen that is not the chain in force asks
// first whether the chain in force is the one to save.
void LevelChainWindow::saveClicked()
{
    if (!m_problem) {
        chooseFileToSaveTo();
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Question, tr("Save chain"),
                                tr("The chain on screen cannot be saved: %1").arg(m_problem->text),
                                QMessageBox::Save | QMessageBox::Cancel, this);
    box->setObjectName(QStringLiteral("msgSaveChainInForce"));
    box->setInformativeText(
        tr("Save the chain in force instead, %1: \u201C%2\u201D?").arg(stagesText(m_stages->chain()), chainText()));
    box->setDefaultButton(QMessageBox::Cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QWidget> focus = QApplication::focusWidget();
    connect(box, &QMessageBox::finished, this, [this, focus](int answer) {
        giveFocusBack(this, focus);
        if (answer == QMessageBox::Save)
            chooseFileToSaveTo();
        else
            lblChainFile->setText(tr("Not saved: the chain on screen cannot be saved."));
    });
    box->open();
}

// Qt's own file dialogs, listing by names only, so that a folder such as
// /proc never blocks them.
void LevelChainWindow::chooseChainToOpen()
{
    QFileDialog dialog(this, tr("Open chain"), m_folder.isEmpty() ? QDir::homePath() : m_folder,
                       tr("Chains (*.json);;All files (*)"));
    listByNamesOnly(dialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    giveFocusBack(this, focus);
    if (chosen)
        openChain(dialog.selectedFiles().constFirst());
}

void LevelChainWindow::chooseFileToSaveTo()
{
    const QString folder = m_folder.isEmpty() ? QDir::homePath() : m_folder;
    QFileDialog dialog(this, tr("Save chain"), folder, tr("Chains (*.json)"));
    listByNamesOnly(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("json"));
    dialog.selectFile(tr("chain.json"));
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    giveFocusBack(this, focus);
    if (chosen)
        saveChain(dialog.selectedFiles().constFirst());
}

} // namespace ui
