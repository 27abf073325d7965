#pragma once

#include "level/FaderTarget.h"
#include "level/LevelTypes.h"

#include <QMetaType>
#include <QString>

#include <optional>

namespace ui {

// The main window's reading as the windows and commands beside it see it:
// published whole after every change, so that none of them reaches into the
// window.
struct WindowReading {
    double volts = 0.0;
    std::optional<level::LevelReference> reference; // the checked one, if any
    int fullScaleDbu = 20;                          // what 0 dBFS stands for
    QString decimalSeparator = QStringLiteral(".");
    QString title;                // the chart's title
    QString voltageText;          // its two halves: "0.775 V"
    QString levelText;            // and "0.0 dBu"
    level::FaderFrame faderFrame; // the fader's range, bounds and references, for typed targets
};

// The reading in dBFS at its alignment (an r.m.s. level by the AES17 rule);
// none for 0 V.
std::optional<double> readingDbfs(const WindowReading& reading);

// Where a level in dBFS (AES17, an r.m.s. level whatever the waveform) puts
// the fader of `reading`, as a typed level would; the range widens where it must.
level::FaderTarget dbfsFaderTarget(double rmsDbfs, const WindowReading& reading);

} // namespace ui

Q_DECLARE_METATYPE(ui::WindowReading)
