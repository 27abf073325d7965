#pragma once

#include "cli/Options.h"
#include "level/Chain.h"
#include "level/Quantity.h"

#include <string>
#include <string_view>

// What the options name, read and checked: the settings of a conversion, a
// typed quantity and a chain. Each refusal is thrown as a Failure, which the
// command writes as its one line on standard error.
namespace cli {

struct Failure {
    std::string message;
};

// The settings of the options alone: --fs-ref, --load, --waveform or --crest-factor.
level::ConversionSettings baseSettings(const Options& options, std::string_view separator);

// A typed quantity in `unit` under `settings`; `what` names it in a refusal ("--tone").
double quantityIn(const std::string& text, const level::Unit& unit, const level::ConversionSettings& settings,
                  std::string_view separator, const std::string& what);

// --chain: its stages, from the option or from @FILE (a chain file, or its text).
level::Chain chainOf(const std::string& typed, std::string_view separator);

// How a chain is followed under the options: the conversion `base`, --load
// as the load where the chain sets none, names and limits written with the
// output's `separator`.
level::ChainSettings chainSettings(const Options& options, const level::ConversionSettings& base,
                                   std::string_view separator);

// "stage 3 \"adc ebu-r86\": ..." for a stage that cannot be followed.
std::string stageFailure(const level::ChainError& error);

} // namespace cli
