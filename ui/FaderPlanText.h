#pragma once

#include "level/FaderTarget.h"
#include "level/Quantity.h"
#include "level/Waveform.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

namespace ui {

// The words of a fader plan: which step OK sets and what that does, or why
// there is nothing to set. "1228 steps: 1.228 V <=> 4.0 dBu", with a line for
// each note (the range widens first, the fader stops at its end, the step lies
// far from the voltage).
class FaderPlanText {
    Q_DECLARE_TR_FUNCTIONS(FaderPlanText)

public:
    // `frame` is the one the plan was made for.
    static QString preview(const level::FaderTarget& target, const level::FaderFrame& frame,
                           const QString& decimalSeparator);

    // The typed quantity in its own unit, then its r.m.s. voltage where it
    // has one and that reads otherwise: "-10.00 dBV = 316.2 mV", "1.228 V",
    // "1.000 W @ 8 Ω = 2.828 V". A peak, peak-to-peak or average voltage
    // names the waveform it was counted for where that is not a sine:
    // "1.000 Vpk (square) = 1.000 V".
    static QString typed(const level::Quantity& quantity, const level::Waveform& waveform, std::optional<double> volts,
                         const QString& decimalSeparator);
};

} // namespace ui
