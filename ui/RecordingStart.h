#pragma once

#include "measure/Measurement.h"

#include <QString>

namespace ui {

// A measured recording as the start of the level chain, in place of the
// main window's reading: its file's name and the figures of the whole file.
struct RecordingStart {
    QString name;
    measure::ChannelFigures figures;
};

} // namespace ui
