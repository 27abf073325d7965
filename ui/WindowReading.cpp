#include "ui/WindowReading.h"

#include "level/Quantity.h"

namespace ui {

std::optional<double> readingDbfs(const WindowReading& reading)
{
    level::ConversionSettings settings;
    settings.fullScaleDbu = reading.fullScaleDbu;
    return level::fromVoltsRms(reading.volts, level::plainUnit(level::QuantityKind::dBFS), settings).value;
}

} // namespace ui
