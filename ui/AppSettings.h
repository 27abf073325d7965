#pragma once

#include "chart/ChartFile.h"
#include "level/Chain.h"
#include "level/Waveform.h"
#include "dsp/LevelMeter.h"
#include "dsp/ToneGenerator.h"

#include <QByteArray>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <optional>

namespace ui {

// The windows beside the main window, each keeping its size, place and open
// state under its own key.
enum class ToolWindowKey { Levels, LevelChain, Measure, Signal };

// What the windows and commands beside the main window keep between runs,
// in the user's settings ("Veltara/Veltara.conf" in the configuration folder).
// The main window's own start state is never kept here.
//
// A file that cannot be read gives every default and is left as it is; a
// value that makes no sense (a history that is no list, a size of 3x) gives
// its own default. Objects are cheap: Qt shares the file's contents between
// them within the process.
class AppSettings {
public:
    AppSettings();

    // One line that says what is wrong with the file, or an empty text.
    QString problem() const;

    // Whether a tool window was open as the program ended; its size and place
    // as QWidget::saveGeometry() gives them, empty when none was kept.
    bool toolWindowOpen(ToolWindowKey window) const;
    void setToolWindowOpen(ToolWindowKey window, bool open);
    QByteArray toolWindowGeometry(ToolWindowKey window) const;
    void setToolWindowGeometry(ToolWindowKey window, const QByteArray& geometry);

    level::Waveform levelsWaveform() const;
    void setLevelsWaveform(const level::Waveform& waveform);

    // The level chain window's chain, as level::chainText writes it in the
    // decimal form of the window that kept it, and as read in either form;
    // none when none was kept or the kept one cannot be read.
    std::optional<QString> levelChainText() const;
    std::optional<level::Chain> levelChain() const;
    void setLevelChainText(const QString& text);

    // The set-level dialog's accepted entries, newest first.
    QStringList levelHistory() const;
    void setLevelHistory(const QStringList& entries);

    // The folder of the last recording measured or tone file written; empty when none was kept.
    QString measureFolder() const;
    void setMeasureFolder(const QString& folder);

    // The "Signal" window's choices: its devices by id (empty for the
    // system's default), the tone's frequency and channels, the ballistics.
    struct SignalChoices {
        QByteArray outputId;
        QByteArray inputId;
        int frequency = 997;
        dsp::ToneChannels channels = dsp::ToneChannels::Both;
        dsp::Ballistics ballistics = dsp::Ballistics::Fast;
    };
    SignalChoices signalChoices() const;
    void setSignalChoices(const SignalChoices& choices);

    QString saveFolder() const; // empty when none was kept
    void setSaveFolder(const QString& folder);
    chart::FileFormat saveFormat() const;
    void setSaveFormat(chart::FileFormat format);
    int pngScale() const; // 1, 2 or 4 times the chart's size on screen
    void setPngScale(int scale);

private:
    bool readable() const { return m_settings.status() == QSettings::NoError; }
    QVariant read(const QString& key) const;
    void write(const QString& key, const QVariant& value);
    QStringList nonsenseKeys() const;

    QSettings m_settings;
};

// Tells the windows of this process as a value that one of them keeps
// changes: the levels window's waveform, which the level chain follows
// without reading the settings at every step of the fader.
class SettingsSignals : public QObject {
    Q_OBJECT

public:
    static SettingsSignals& instance();

signals:
    void levelsWaveformChanged();
};

// Writes the file's problem, if it has one, as one line on standard error.
// The commands of the main window call it once as they are made.
void warnAboutSettingsProblem();

} // namespace ui
