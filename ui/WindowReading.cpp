/*
 * Converts between volts and dBFS for a reading, and turns a dBFS level into a fader target, from
 * the passed snapshot alone.
 */
#include "ui/WindowReading.h"

#include "level/Quantity.h"

namespace ui {

std::optional<double> readingDbfs(const WindowReading& reading)
{
    level::ConversionSettings settings;
    // The same volts give another dBFS figure at another alignment.
    settings.fullScaleDbu = reading.fullScaleDbu;
    return level::fromVoltsRms(reading.volts, level::plainUnit(level::QuantityKind::dBFS), settings).value;
}

level::FaderTarget dbfsFaderTarget(double rmsDbfs, const WindowReading& reading)
{
    level::Quantity level;
    level.number = rmsDbfs;
    level.unit = level::plainUnit(level::QuantityKind::dBFS);
    return level::planFaderTarget(level, reading.faderFrame, level::Waveform(), true);
}

} // namespace ui
