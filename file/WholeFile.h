#pragma once

#include <string>
#include <string_view>

// Every file the program writes, from a window or from veltara-level, goes
// through here: written to a temporary file beside the target, flushed to the
// disk and closed, each step checked, and only then renamed over the target;
// the folder is synced so that the rename stands as well. On any failure the
// temporary file is removed, an existing target keeps every byte, and a
// target that may not be written is left as it is.
namespace file {

// Empty when `bytes` stand whole at `path`; else the system's reason ("No
// space left on device", "File too large", "Read-only file system").
std::string writeWholeFile(const std::string& path, std::string_view bytes);

} // namespace file
