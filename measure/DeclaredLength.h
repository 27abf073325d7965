#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

// The length of the audio a WAV (RIFF) or RF64 header declares, read from
// its chunks, whatever the reading library made of it: a file cut short
// still declares the length it was meant to have.
namespace measure {

struct DeclaredData {
    std::uint64_t bytes = 0;      // of the data chunk
    std::uint32_t frameBytes = 0; // the format's block align
};

// Reads `size` bytes at `offset` into `out`; false when they are not all there.
using ReadAt = std::function<bool(std::uint64_t offset, unsigned char* out, std::size_t size)>;

// None for another kind of file, chunks that cannot be walked, or a length
// left open (0, or all ones, by a recorder that never wrote it).
std::optional<DeclaredData> declaredData(const ReadAt& readAt);

} // namespace measure
