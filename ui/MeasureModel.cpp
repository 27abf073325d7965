/*
 * Turns one measurement into ready-made table texts and hands them to views and to copying. kRows
 * fixes the order of the rows; makeTexts() walks it column by column, gets a Cell from
 * channelCell() or fileCell() and appends its two texts to the flat lists m_shown and m_copied.
 * data() then formats nothing: it looks up row times column count plus column. Both setters
 * therefore call makeTexts() before they signal a change, as a view may read the lists at once.
 */
#include "ui/MeasureModel.h"

#include "level/NumberText.h"
#include "level/Quantity.h"
#include "measure/Figures.h"
#include "ui/CopiedText.h"

#include <iterator>
#include <string>
#include <utility>

namespace ui {

namespace {

// Joins the rows of kRows to the switches in channelCell() and fileCell(). A new figure needs a
// row there and a case in the switch its perChannel flag leads to; otherwise its cells stay blank.
enum class Figure {
    SamplePeak,
    TruePeak,
    Rms,
    CrestFactor,
    DcOffset,
    ClippedSamples,
    ClipRuns,
    RmsDbu,
    RmsVolts,
    SamplePeakVolts,
    SamplePeakDbu,
    TruePeakVolts,
    TruePeakDbu,
    Integrated,
    LoudnessRange,
    MaxMomentary,
    MaxShortTerm,
    Duration,
    Rate,
    Channels,
    SampleFormat,
};

// The rows in their order: the figure, its name, the unit its plain number
// is copied in, and whether each channel has one or the file alone.
struct FigureRow {
    Figure figure;
    // Only marked for translation here; makeTexts() looks it up with tr() each time it builds the
    // texts.
    const char* name;
    // Given out by data() beside the name when copying. The shown texts take their units from the
    // switches below, so the two must agree.
    const char* unit;
    // If true, channelCell() fills the file column and the channel columns. If false, fileCell()
    // fills the file column and the channel columns stay blank.
    bool perChannel;
};

const FigureRow kRows[] = {
    {Figure::SamplePeak, QT_TRANSLATE_NOOP("ui::MeasureModel", "Sample peak"), "dBFS", true},
    {Figure::TruePeak, QT_TRANSLATE_NOOP("ui::MeasureModel", "True peak"), "dBTP", true},
    {Figure::Rms, QT_TRANSLATE_NOOP("ui::MeasureModel", "R.m.s. (AES17)"), "dBFS", true},
    {Figure::CrestFactor, QT_TRANSLATE_NOOP("ui::MeasureModel", "Crest factor (true peak)"), "dB", true},
    {Figure::DcOffset, QT_TRANSLATE_NOOP("ui::MeasureModel", "DC offset"), "%", true},
    {Figure::ClippedSamples, QT_TRANSLATE_NOOP("ui::MeasureModel", "Clipped samples"), "", true},
    {Figure::ClipRuns, QT_TRANSLATE_NOOP("ui::MeasureModel", "Clipped runs"), "", true},
    {Figure::RmsDbu, QT_TRANSLATE_NOOP("ui::MeasureModel", "R.m.s. level"), "dBu", true},
    {Figure::RmsVolts, QT_TRANSLATE_NOOP("ui::MeasureModel", "R.m.s. voltage"), "V", true},
    {Figure::SamplePeakVolts, QT_TRANSLATE_NOOP("ui::MeasureModel", "Sample peak voltage"), "Vpk", true},
    {Figure::SamplePeakDbu, QT_TRANSLATE_NOOP("ui::MeasureModel", "Sample peak level"), "dBu", true},
    {Figure::TruePeakVolts, QT_TRANSLATE_NOOP("ui::MeasureModel", "True peak voltage"), "Vpk", true},
    {Figure::TruePeakDbu, QT_TRANSLATE_NOOP("ui::MeasureModel", "True peak level"), "dBu", true},
    {Figure::Integrated, QT_TRANSLATE_NOOP("ui::MeasureModel", "Integrated loudness"), "LUFS", false},
    {Figure::LoudnessRange, QT_TRANSLATE_NOOP("ui::MeasureModel", "Loudness range"), "LU", false},
    {Figure::MaxMomentary, QT_TRANSLATE_NOOP("ui::MeasureModel", "Max. momentary loudness"), "LUFS", false},
    {Figure::MaxShortTerm, QT_TRANSLATE_NOOP("ui::MeasureModel", "Max. short-term loudness"), "LUFS", false},
    {Figure::Duration, QT_TRANSLATE_NOOP("ui::MeasureModel", "Duration"), "s", false},
    {Figure::Rate, QT_TRANSLATE_NOOP("ui::MeasureModel", "Sample rate"), "Hz", false},
    {Figure::Channels, QT_TRANSLATE_NOOP("ui::MeasureModel", "Channels"), "", false},
    {Figure::SampleFormat, QT_TRANSLATE_NOOP("ui::MeasureModel", "Sample format"), "", false},
};

constexpr int kRowCount = static_cast<int>(std::size(kRows));
constexpr int kLoudnessDecimals = 1;
constexpr int kDcDecimals = 3;
constexpr int kSecondsDecimals = 3;

// A value as shown and as copied: a plain number in the row's unit, or the
// shown text where there is no number.
struct Cell {
    QString shown;
    QString copied;
};

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

// Gives the free functions here the translation context of the model.
QString translated(const char* text)
{
    return MeasureModel::tr(text);
}

// A number in a unit the level texts do not know (dBTP, LUFS, %...), or `none`.
Cell numberCell(std::optional<double> value, int decimals, const char* unit, const level::TextRule& rule,
                const QString& none)
{
    // Without a value the same words are shown and copied, so a copied cell may hold "gated out"
    // instead of a number.
    if (!value)
        return {none, none};
    const QString number = fromStd(level::formatFixed(*value, decimals, rule.decimalSeparator));
    return {number + QLatin1Char(' ') + QLatin1String(unit), number};
}

// A level or voltage as the level texts write it ("-20.00 dBFS", "1.228 mV"),
// copied without a prefix in the unit's own scale.
Cell quantityCell(std::optional<double> value, level::QuantityKind kind, const level::TextRule& rule)
{
    // Unlike in numberCell(), a missing value is copied as an empty cell, not as the words shown.
    if (!value)
        return {translated("no level"), QString()};
    const level::Unit unit = level::plainUnit(kind);
    std::string copied;
    level::appendNumberInUnit(copied, *value, unit, rule);
    return {fromStd(level::quantityText(*value, unit, rule)), fromStd(copied)};
}

// QString::number() writes no group separators, so one text serves as both the shown and the
// copied one.
Cell countCell(std::int64_t count)
{
    const QString number = QString::number(count);
    return {number, number};
}

// Serves the file column as well as the channels, since the measurement keeps the whole file's
// figures in the same type.
Cell channelCell(Figure figure, const measure::ChannelFigures& figures, double fullScaleDbu,
                 const level::TextRule& rule)
{
    using level::QuantityKind;
    const std::optional<measure::AtAlignment> at = measure::atAlignment(figures, fullScaleDbu);
    // Reads the member it is given out of `at` and passes a missing result on as no value, which
    // quantityCell() turns into "no level".
    const auto atAlignment = [&at](double measure::AtAlignment::*member) {
        return at ? std::optional<double>(*at.*member) : std::nullopt;
    };
    // A silent channel is 0 V at any alignment.
    const auto volts = [&](double measure::AtAlignment::*member, QuantityKind kind) {
        // With no result at the alignment the voltage rows still get a number, 0, while the dBu
        // rows beside them show "no level".
        return quantityCell(atAlignment(member).value_or(0.0), kind, rule);
    };
    switch (figure) {
    case Figure::SamplePeak:
        return quantityCell(measure::dbfs(figures.samplePeak), QuantityKind::dBFS, rule);
    case Figure::TruePeak:
        return numberCell(measure::dbfs(figures.truePeak), level::kLevelDecimals, "dBTP", rule, translated("no level"));
    case Figure::Rms:
        return quantityCell(measure::rmsDbfs(figures), QuantityKind::dBFS, rule);
    case Figure::CrestFactor:
        return numberCell(measure::crestFactorDb(figures), level::kLevelDecimals, "dB", rule, translated("none"));
    case Figure::DcOffset:
        return numberCell(measure::dcPercent(figures), kDcDecimals, "%", rule, QString());
    case Figure::ClippedSamples:
        return countCell(figures.clippedSamples);
    case Figure::ClipRuns:
        return countCell(figures.clipRuns);
    case Figure::RmsDbu:
        return quantityCell(atAlignment(&measure::AtAlignment::rmsDbu), QuantityKind::dBu, rule);
    case Figure::RmsVolts:
        return volts(&measure::AtAlignment::rmsVolts, QuantityKind::VoltsRms);
    case Figure::SamplePeakVolts:
        return volts(&measure::AtAlignment::samplePeakVolts, QuantityKind::VoltsPeak);
    case Figure::SamplePeakDbu:
        // The peak is tested by itself, because a peak of 0 has no logarithm and thus no level,
        // whatever `at` holds.
        return quantityCell(figures.samplePeak > 0.0 ? atAlignment(&measure::AtAlignment::samplePeakDbu) : std::nullopt,
                            QuantityKind::dBu, rule);
    case Figure::TruePeakVolts:
        return volts(&measure::AtAlignment::truePeakVolts, QuantityKind::VoltsPeak);
    case Figure::TruePeakDbu:
        return quantityCell(figures.truePeak > 0.0 ? atAlignment(&measure::AtAlignment::truePeakDbu) : std::nullopt,
                            QuantityKind::dBu, rule);
    // Reached by a figure of the file alone, which makeTexts() does not send here. The default
    // also keeps the compiler quiet about an enumerator without a case.
    default:
        return {};
    }
}

// A loudness figure; none is gated out, or the file too short or silent for it.
Cell loudnessCell(std::optional<double> value, const char* unit, const level::TextRule& rule, const QString& none)
{
    return numberCell(value, kLoudnessDecimals, unit, rule, none);
}

Cell fileCell(Figure figure, const measure::Measurement& measurement, const level::TextRule& rule)
{
    const measure::Loudness& loudness = measurement.loudness;
    const measure::AudioInfo& info = measurement.info;
    // Momentary loudness takes 400 ms, short-term 3 s.
    const QString tooShortOr = info.seconds() < 3.0 ? translated("under 3 s") : translated("silent");
    switch (figure) {
    case Figure::Integrated:
        return loudnessCell(loudness.integratedLufs, "LUFS", rule, translated("gated out"));
    case Figure::LoudnessRange:
        return loudnessCell(loudness.rangeLu, "LU", rule, translated("gated out"));
    case Figure::MaxMomentary:
        // Length is asked before silence. A silent file of 2 s with neither maximum shows "silent"
        // here, being longer than 0.4 s, but "under 3 s" for the short-term maximum.
        return loudnessCell(loudness.maxMomentaryLufs, "LUFS", rule,
                            info.seconds() < 0.4 ? translated("under 0.4 s") : translated("silent"));
    case Figure::MaxShortTerm:
        return loudnessCell(loudness.maxShortTermLufs, "LUFS", rule, tooShortOr);
    case Figure::Duration:
        return numberCell(info.seconds(), kSecondsDecimals, "s", rule, QString());
    case Figure::Rate:
        return {QString::number(info.rate) + QStringLiteral(" Hz"), QString::number(info.rate)};
    case Figure::Channels:
        return countCell(info.channels);
    case Figure::SampleFormat: {
        const QString format = fromStd(info.container) + QStringLiteral(", ") + fromStd(info.sampleFormat);
        // A format has no plain number, so the shown text is copied too.
        return {format, format};
    }
    default:
        return {};
    }
}

} // namespace

// Counts the rows without a measurement, when rowCount() is 0; MeasureWindow sizes its table by it
// before a recording is opened.
const int MeasureModel::kFigureRows = kRowCount;

// Passing no measurement empties the table. It is a full reset because another recording may have
// another number of channels, and so of columns.
void MeasureModel::setMeasurement(std::optional<measure::Measurement> measurement)
{
    beginResetModel();
    m_measurement = std::move(measurement);
    makeTexts();
    endResetModel();
}

// The shape of the table stays the same, so a dataChanged over all cells is enough and a view can
// keep its selection.
void MeasureModel::setAlignment(double fullScaleDbu, const level::TextRule& rule)
{
    m_fullScaleDbu = fullScaleDbu;
    m_rule = rule;
    makeTexts();
    // Without rows there is no valid range to report. The alignment is kept all the same and used
    // for the next measurement.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Channels count from 0 here: a mono file gets "1", and the last of six channels "6".
QString MeasureModel::channelName(int channel, int channels)
{
    if (channels == 2)
        return channel == 0 ? tr("L") : tr("R");
    return QString::number(channel + 1);
}

int MeasureModel::channelCount() const
{
    return m_measurement ? static_cast<int>(m_measurement->channels.size()) : 0;
}

void MeasureModel::makeTexts()
{
    // Cleared before the test below, so that the lists are empty whenever rowCount() is 0.
    m_shown.clear();
    m_copied.clear();
    if (!m_measurement)
        return;
    // The row length of the flat lists, which must equal the columnCount() data() multiplies by.
    // Stereo has 4 columns, so row 2, column 3 is entry 2 * 4 + 3 = 11.
    const int columns = columnCount();
    for (const FigureRow& row : kRows) {
        for (int column = 0; column < columns; ++column) {
            // Stays blank for the channel columns of a figure of the file alone. It is appended
            // nevertheless, since leaving it out would shift every later cell.
            Cell cell;
            // The name gets no copied text here; data() puts the copied pair together from the
            // name and the row's unit.
            if (column == FigureColumn)
                cell.shown = tr(row.name);
            else if (!row.perChannel && column == FileColumn)
                cell = fileCell(row.figure, *m_measurement, m_rule);
            else if (row.perChannel)
                cell = channelCell(row.figure,
                                   column == FileColumn
                                       ? m_measurement->file
                                       : m_measurement->channels[static_cast<std::size_t>(column - FirstChannelColumn)],
                                   m_fullScaleDbu, m_rule);
            m_shown << cell.shown;
            m_copied << cell.copied;
        }
    }
}

int MeasureModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() || !m_measurement ? 0 : kRowCount;
}

int MeasureModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FirstChannelColumn + channelCount();
}

QVariant MeasureModel::data(const QModelIndex& index, int role) const
{
    // Turns away invalid, foreign and out-of-range indexes, and every index while there is no
    // measurement, so the lookups below stay within the lists and kRows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int cell = index.row() * columnCount() + index.column();
    switch (role) {
    case Qt::DisplayRole:
        return m_shown.at(cell);
    case CopyRole:
        // A string list stands for two copied cells, where the other columns give a single string.
        if (index.column() == FigureColumn)
            return QStringList{m_shown.at(cell), QLatin1String(kRows[index.row()].unit)};
        return m_copied.at(cell);
    case Qt::TextAlignmentRole:
        return index.column() == FigureColumn ? QVariant() : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant MeasureModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The row headers are left to the base class, which numbers them from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    // Two titles, to match the two cells data() gives for this column; with one, the copied
    // headers would stand a column off their values.
    if (role == CopyRole && section == FigureColumn)
        return QStringList{tr("Figure"), tr("Unit")};
    if (role != Qt::DisplayRole && role != CopyRole)
        return {};
    if (section == FigureColumn)
        return tr("Figure");
    if (section == FileColumn)
        return tr("File");
    // Section 2 is channel 0, which is "L" in a stereo recording.
    return channelName(section - FirstChannelColumn, channelCount());
}

Qt::ItemFlags MeasureModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

} // namespace ui
