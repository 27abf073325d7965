#pragma once

#include <string>
#include <string_view>

// The command's counterpart of the window's QSaveFile writer
// (chart/WholeFile.h), for the command has no Qt: a file is written to a
// temporary file beside it, flushed to the disk and closed, each step
// checked, and only then renamed over the target. On any failure the
// temporary file is removed and an existing target keeps every byte; a
// target that may not be written is left as it is.
namespace cli {

// Empty when `bytes` stand whole at `path`; else the system's reason ("No
// space left on device", "Read-only file system").
std::string writeWholeFile(const std::string& path, std::string_view bytes);

} // namespace cli
