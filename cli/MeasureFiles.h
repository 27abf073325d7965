#pragma once

#include "cli/Output.h"
#include "measure/Measurement.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Audio files measured two at a time (one thread each; a single file on
// two) and handed on in the order given, with a progress bar on a terminal.
namespace cli {

// What each measured file is for: its output, written in the order given,
// or why it cannot be used (written as the file's line on standard error).
using UseMeasurement = std::function<std::optional<std::string>(const std::string& path, const measure::Measurement&)>;

class MeasureFiles {
public:
    // Reads each file's header at once: its length for the progress, its channels for mostChannels().
    MeasureFiles(std::vector<std::string> paths, std::optional<ProgressTerminal> terminal, bool unicode);

    // The most channels of the files that can be read.
    int mostChannels() const;

    // Measures every file and calls `use` with each, in the order given;
    // a file that cannot be measured or used gets "veltara-level: FILE:
    // reason" on `errors`, the others go on. False when any had a line.
    bool run(const UseMeasurement& use, Sink& errors);

private:
    struct Entry {
        std::string path;
        std::string error; // why its header cannot be read
        std::int64_t frames = 0;
        int rate = 0;
        int channels = 0;
    };

    std::vector<Entry> m_entries;
    std::optional<ProgressTerminal> m_terminal;
    bool m_unicode;
};

} // namespace cli
