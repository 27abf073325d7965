// Recordings on any bytes, read through libsndfile from memory and measured
// as a file is: nothing crashes or hangs, a refused file says why in one
// line, and a measured one has figures that are numbers.
#include "FuzzChecks.h"
#include "measure/AudioFile.h"
#include "measure/Measurement.h"

#include <cmath>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    measure::OpenResult opened = measure::AudioFile::openMemory(bytes);
    if (!opened.ok()) {
        FUZZ_CHECK(!opened.error.empty() && opened.error.find('\n') == std::string::npos, opened.error);
        return 0;
    }
    const measure::AudioInfo& info = opened.file->info();
    FUZZ_CHECK(info.channels >= 1 && info.channels <= measure::kMaxChannels && info.frames > 0 && info.rate > 0,
               info.container);
    measure::MeasureControl control;
    control.threads = 1;
    const measure::MeasureResult result = measure::measureAudio(*opened.file, control);
    if (!result.ok()) {
        FUZZ_CHECK(!result.error.empty(), "no reason");
        return 0;
    }
    const measure::Measurement& m = *result.measurement;
    FUZZ_CHECK(m.channels.size() == static_cast<std::size_t>(info.channels), info.container);
    FUZZ_CHECK(std::isfinite(m.file.rms) && m.file.truePeak >= 0.0 && m.file.samplePeak >= 0.0, info.container);
    FUZZ_CHECK(m.clipRuns.size() <= measure::kMaxListedClipRuns, info.container);
    return 0;
}
