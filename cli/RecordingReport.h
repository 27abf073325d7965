#pragma once

#include "cli/Output.h"
#include "measure/Calibration.h"
#include "measure/Measurement.h"

#include <memory>
#include <optional>
#include <string>

// The outputs of recordings: a measured file (--measure) and a converter's
// alignment found from a tone (--calibrate), each in text, CSV or JSON.
namespace cli {

struct MeasurementReport {
    std::string path; // as typed
    const measure::Measurement& measurement;
    double fullScaleDbu; // of --fs-ref
    std::optional<int> digits;
    // The recording followed through --chain, as the chain's output of this
    // form writes it (Report::chainPoints).
    std::optional<std::string> chainPoints;
    // CSV: the most channels of any file of this run, for the columns of its header.
    int channelColumns = 0;
};

struct CalibrationReport {
    std::string path;               // as typed
    double toneDbu;                 // as --tone gives it
    std::optional<double> toneDbfs; // the tone as measured; none in silence
    const measure::Calibration& calibration;
    std::optional<int> digits;
};

class RecordingReport {
public:
    virtual ~RecordingReport() = default;

    // One file: a block of text, a CSV row (after the header, with the first)
    // or one JSON object on one line.
    virtual std::string measurement(const MeasurementReport& report, bool first) const = 0;
    // What follows the last file, once: the text form's notes.
    virtual std::string afterMeasurements() const { return {}; }

    virtual std::string calibration(const CalibrationReport& report) const = 0;
};

std::unique_ptr<RecordingReport> recordingTextReport(const TextStyle& style);
std::unique_ptr<RecordingReport> recordingCsvReport();
std::unique_ptr<RecordingReport> recordingJsonReport();

} // namespace cli
