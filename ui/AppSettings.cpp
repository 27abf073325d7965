/*
 * Keeps the tool windows' states, the level chain, the waveform and the signal and chart saving
 * choices in a QSettings store. Getters fetch through read(), which gives an empty value while the
 * store reports an error, then test what came back, so a rejected value ends as a default or as
 * nothing. Setters go through write(), which does nothing in that same error state. problem() runs
 * the getters' tests over the kept keys to name the bad ones, so a getter's rule and its line in
 * nonsenseKeys() have to change together.
 */
#include "ui/AppSettings.h"

#include "level/Chain.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace ui {
namespace {

// These strings are the stored format: after a rename, values kept under the old key are no longer
// found.
const QString kLevelsWaveform = QStringLiteral("levels/waveform");
const QString kLevelsCrestFactor = QStringLiteral("levels/crestFactorDb");
const QString kChainText = QStringLiteral("chain/text");
const QString kLevelHistory = QStringLiteral("setLevel/history");
const QString kSaveFolder = QStringLiteral("saveChart/folder");
const QString kSaveFormat = QStringLiteral("saveChart/format");
const QString kPngScale = QStringLiteral("saveChart/pngScale");
const QString kMeasureFolder = QStringLiteral("measure/folder");
const QString kSignalOutput = QStringLiteral("signal/output");
const QString kSignalInput = QStringLiteral("signal/input");
const QString kSignalFrequency = QStringLiteral("signal/frequency");
const QString kSignalChannels = QStringLiteral("signal/channels");
const QString kSignalBallistics = QStringLiteral("signal/ballistics");

constexpr int kHistoryLength = 20;

// nonsenseKeys() walks this list, so a new ToolWindowKey has to be added here too, or its two keys
// go unchecked.
constexpr ToolWindowKey kToolWindows[] = {ToolWindowKey::Levels, ToolWindowKey::LevelChain, ToolWindowKey::Measure,
                                          ToolWindowKey::Signal};

// A tool window's keys are its group's "open" and "geometry".
QString toolWindowGroup(ToolWindowKey window)
{
    // The groups are shared with the keys above, for example "chain/open" beside "chain/text", so
    // no other key may end in "/open" or "/geometry" within them.
    switch (window) {
    case ToolWindowKey::Levels:
        return QStringLiteral("levels");
    case ToolWindowKey::LevelChain:
        return QStringLiteral("chain");
    case ToolWindowKey::Measure:
        return QStringLiteral("measure");
    case ToolWindowKey::Signal:
        return QStringLiteral("signal");
    }
    return {};
}

QString openKey(ToolWindowKey window)
{
    return toolWindowGroup(window) + QStringLiteral("/open");
}

QString geometryKey(ToolWindowKey window)
{
    return toolWindowGroup(window) + QStringLiteral("/geometry");
}

bool isPngScale(int scale)
{
    // Zero fails here, which matters because toInt() gives 0 for a missing value and for text that
    // is no number.
    return scale == 1 || scale == 2 || scale == 4;
}

std::optional<level::WaveShape> shapeNamed(const QString& name)
{
    // The view below points into this array, so it has to stay a named local until the lookups are
    // done.
    const QByteArray utf8 = name.toUtf8();
    const std::string_view text(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    // The crest factor shape is matched by its own name first; all other names are left to
    // waveShapeNamed().
    if (text == level::waveformName(level::WaveShape::CrestFactor))
        return level::WaveShape::CrestFactor;
    return level::waveShapeNamed(text);
}

std::optional<double> crestFactorOf(const QVariant& value)
{
    bool ok = false;
    const double dB = value.toDouble(&ok);
    // Text such as "nan" or "inf" converts to a double without an error, so finiteness is tested
    // apart from the conversion.
    if (!ok || !std::isfinite(dB) || !level::isCrestFactorDb(dB))
        return std::nullopt;
    return dB;
}

// A chain as it is kept: a text that reads as one, its numbers with the
// decimal comma or the point of the locale it was kept in; reading with the
// comma takes both, as a comma between digits is never a step's end.
std::optional<level::Chain> chainOf(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    // The result is empty when parseChain() yields no chain, so callers need only test the
    // optional.
    return level::parseChain(value.toString().toStdString(), ",").chain;
}

std::optional<QString> chainTextOf(const QVariant& value)
{
    // The text is returned as it was kept, not rewritten from the parsed chain; parsing only
    // decides whether it is accepted.
    return chainOf(value) ? std::optional(value.toString()) : std::nullopt;
}

std::optional<bool> boolOf(const QVariant& value)
{
    // A value read back from a text file arrives as a string, so both spellings are taken in any
    // letter case. Other text, such as "1" or "yes", is rejected rather than left to toBool(),
    // which would turn it into true.
    const QString text = value.toString().toLower();
    if (value.typeId() == QMetaType::Bool || text == QLatin1String("true") || text == QLatin1String("false"))
        return value.toBool();
    return std::nullopt;
}

// A list of strings as QSettings writes it: a list, or one string for one entry.
std::optional<QStringList> stringListOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        return QStringList{value.toString()};
    if (value.typeId() != QMetaType::QStringList && value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList list;
    // One entry that is not a string rejects the whole list, so callers never get a partly read
    // one.
    for (const QVariant& entry : value.toList()) {
        if (entry.typeId() != QMetaType::QString)
            return std::nullopt;
        list << entry.toString();
    }
    return list;
}

// A kept number in [low, high], as a number or its text.
std::optional<int> intIn(const QVariant& value, int low, int high)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    // Both ends are allowed: with 20 to 20000, the text "20000" gives 20000, while "19", "20001"
    // and "3x" give nothing.
    if (!ok || number < low || number > high)
        return std::nullopt;
    return number;
}

constexpr int kLowestFrequency = 20;
constexpr int kHighestFrequency = 20000;
// These enumerators are the upper bounds for the kept integers, tested before signalChoices()
// casts them back. An enumerator with a higher value would be rejected on reading until the bound
// is moved.
constexpr int kLastToneChannels = static_cast<int>(dsp::ToneChannels::Both);
constexpr int kLastBallistics = static_cast<int>(dsp::Ballistics::Vu);

} // namespace

AppSettings::AppSettings()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Veltara"), QStringLiteral("Veltara"))
{
}

QVariant AppSettings::read(const QString& key) const
{
    // An unreadable store looks the same to callers as a missing key, which is how both lead to
    // the defaults.
    return readable() ? m_settings.value(key) : QVariant();
}

// A file that could not be read is kept for the user to mend, never overwritten.
void AppSettings::write(const QString& key, const QVariant& value)
{
    if (readable())
        m_settings.setValue(key, value);
}

QStringList AppSettings::nonsenseKeys() const
{
    QStringList keys;
    const auto check = [&](const QString& key, bool sensible) {
        // A key that was never kept is no mistake; only one that is present and fails its test is
        // listed.
        if (m_settings.contains(key) && !sensible)
            keys << key;
    };
    for (const ToolWindowKey window : kToolWindows) {
        check(openKey(window), boolOf(read(openKey(window))).has_value());
        check(geometryKey(window), read(geometryKey(window)).typeId() == QMetaType::QByteArray);
    }
    check(kLevelsWaveform, shapeNamed(read(kLevelsWaveform).toString()).has_value());
    check(kLevelsCrestFactor, crestFactorOf(read(kLevelsCrestFactor)).has_value());
    check(kChainText, chainTextOf(read(kChainText)).has_value());
    check(kLevelHistory, stringListOf(read(kLevelHistory)).has_value());
    check(kSaveFolder, read(kSaveFolder).typeId() == QMetaType::QString);
    check(kMeasureFolder, read(kMeasureFolder).typeId() == QMetaType::QString);
    check(kSignalOutput, read(kSignalOutput).typeId() == QMetaType::QByteArray);
    check(kSignalInput, read(kSignalInput).typeId() == QMetaType::QByteArray);
    check(kSignalFrequency, intIn(read(kSignalFrequency), kLowestFrequency, kHighestFrequency).has_value());
    check(kSignalChannels, intIn(read(kSignalChannels), 0, kLastToneChannels).has_value());
    check(kSignalBallistics, intIn(read(kSignalBallistics), 0, kLastBallistics).has_value());
    const QString format = read(kSaveFormat).toString();
    check(kSaveFormat, format == QLatin1String("png") || format == QLatin1String("svg"));
    // Text that is no number becomes 0 and a kept 3 stays 3; neither is a scale, so both are
    // listed, and pngScale() gives 1 for them.
    check(kPngScale, isPngScale(read(kPngScale).toInt()));
    return keys;
}

QString AppSettings::problem() const
{
    const QString file = QDir::toNativeSeparators(m_settings.fileName());
    // The status is settled before the keys are looked at: in an error state read() returns empty
    // values, and every key still present would be listed as nonsense.
    switch (m_settings.status()) {
    case QSettings::AccessError:
        return QStringLiteral("the settings file %1 cannot be read; the defaults are used").arg(file);
    case QSettings::FormatError:
        return QStringLiteral("the settings file %1 is not in a format that can be read; the defaults are used")
            .arg(file);
    case QSettings::NoError:
        break;
    }
    const QStringList keys = nonsenseKeys();
    if (keys.isEmpty())
        return {};
    // Both texts go into one arg() call, so a "%2" within the file name is not taken for a place
    // marker.
    return QStringLiteral("the settings file %1 holds values that make no sense (%2); their defaults are used")
        .arg(file, keys.join(QStringLiteral(", ")));
}

bool AppSettings::toolWindowOpen(ToolWindowKey window) const
{
    return boolOf(read(openKey(window))).value_or(false);
}

void AppSettings::setToolWindowOpen(ToolWindowKey window, bool open)
{
    write(openKey(window), open);
}

QByteArray AppSettings::toolWindowGeometry(ToolWindowKey window) const
{
    const QVariant value = read(geometryKey(window));
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

void AppSettings::setToolWindowGeometry(ToolWindowKey window, const QByteArray& geometry)
{
    write(geometryKey(window), geometry);
}

level::Waveform AppSettings::levelsWaveform() const
{
    level::Waveform waveform;
    // Shape and crest factor fall back separately: a bad shape gives a sine but keeps a good crest
    // factor, and the other way round.
    waveform.shape = shapeNamed(read(kLevelsWaveform).toString()).value_or(level::WaveShape::Sine);
    waveform.crestFactorDb = crestFactorOf(read(kLevelsCrestFactor)).value_or(level::Waveform().crestFactorInDb());
    return waveform;
}

void AppSettings::setLevelsWaveform(const level::Waveform& waveform)
{
    // A string view need not end in a null byte, so its length is passed along with its data.
    write(kLevelsWaveform, QString::fromUtf8(level::waveformName(waveform.shape).data(),
                                             static_cast<int>(level::waveformName(waveform.shape).size())));
    write(kLevelsCrestFactor, waveform.crestFactorDb);
    // Emitted after both writes, so a directly connected slot that reads the settings finds the
    // new shape with its own crest factor. It is emitted even if write() kept nothing.
    emit SettingsSignals::instance().levelsWaveformChanged();
}

std::optional<QString> AppSettings::levelChainText() const
{
    return chainTextOf(read(kChainText));
}

std::optional<level::Chain> AppSettings::levelChain() const
{
    return chainOf(read(kChainText));
}

void AppSettings::setLevelChainText(const QString& text)
{
    write(kChainText, text);
}

QStringList AppSettings::levelHistory() const
{
    QStringList entries = stringListOf(read(kLevelHistory)).value_or(QStringList());
    // Empty and repeated entries go before the cut, so they take up none of the 20 places: 21
    // entries with one empty still give 20. Of repeated entries the first stays, which keeps the
    // newest place.
    entries.removeAll(QString());
    entries.removeDuplicates();
    return entries.mid(0, kHistoryLength);
}

void AppSettings::setLevelHistory(const QStringList& entries)
{
    write(kLevelHistory, entries.mid(0, kHistoryLength));
}

QString AppSettings::measureFolder() const
{
    const QVariant value = read(kMeasureFolder);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

void AppSettings::setMeasureFolder(const QString& folder)
{
    write(kMeasureFolder, folder);
}

AppSettings::SignalChoices AppSettings::signalChoices() const
{
    // Starts from the struct's own defaults, and each kept value replaces its field only if it
    // passes. A kept frequency of 19 leaves 997, without touching the other choices.
    SignalChoices choices;
    const QVariant output = read(kSignalOutput);
    if (output.typeId() == QMetaType::QByteArray)
        choices.outputId = output.toByteArray();
    const QVariant input = read(kSignalInput);
    if (input.typeId() == QMetaType::QByteArray)
        choices.inputId = input.toByteArray();
    choices.frequency = intIn(read(kSignalFrequency), kLowestFrequency, kHighestFrequency).value_or(choices.frequency);
    if (const std::optional<int> channels = intIn(read(kSignalChannels), 0, kLastToneChannels))
        choices.channels = static_cast<dsp::ToneChannels>(*channels);
    if (const std::optional<int> ballistics = intIn(read(kSignalBallistics), 0, kLastBallistics))
        choices.ballistics = static_cast<dsp::Ballistics>(*ballistics);
    return choices;
}

void AppSettings::setSignalChoices(const SignalChoices& choices)
{
    write(kSignalOutput, choices.outputId);
    write(kSignalInput, choices.inputId);
    write(kSignalFrequency, choices.frequency);
    // Kept as the enumerator's number, so reordering the enumerators would change the meaning of
    // values already kept.
    write(kSignalChannels, static_cast<int>(choices.channels));
    write(kSignalBallistics, static_cast<int>(choices.ballistics));
}

QString AppSettings::saveFolder() const
{
    const QVariant value = read(kSaveFolder);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

void AppSettings::setSaveFolder(const QString& folder)
{
    write(kSaveFolder, folder);
}

chart::FileFormat AppSettings::saveFormat() const
{
    // Only the exact text "svg" selects SVG; a missing or unknown value, or "SVG", gives PNG.
    return read(kSaveFormat).toString() == QLatin1String("svg") ? chart::FileFormat::Svg : chart::FileFormat::Png;
}

void AppSettings::setSaveFormat(chart::FileFormat format)
{
    write(kSaveFormat, format == chart::FileFormat::Svg ? QStringLiteral("svg") : QStringLiteral("png"));
}

int AppSettings::pngScale() const
{
    const int scale = read(kPngScale).toInt();
    return isPngScale(scale) ? scale : 1;
}

void AppSettings::setPngScale(int scale)
{
    // Any other scale is dropped without notice, and the one kept before stays in force.
    if (isPngScale(scale))
        write(kPngScale, scale);
}

SettingsSignals& SettingsSignals::instance()
{
    // Made at the first call and shared from then on, so those who emit and those who connect use
    // the same object.
    static SettingsSignals shared;
    return shared;
}

void warnAboutSettingsProblem()
{
    const QString problem = AppSettings().problem();
    // Without noquote() the text would be printed in quotation marks with its special characters
    // escaped.
    if (!problem.isEmpty())
        qWarning().noquote() << QStringLiteral("veltara: %1").arg(problem);
}

} // namespace ui
