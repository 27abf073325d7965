/*
 * Finds the size of the audio data and of one frame by walking the chunks of a RIFF or RF64 header
 * through the caller's reader. The frame size and the 64-bit length are picked up on the way and
 * the data chunk ends the walk, so they count only if they stand before it. A read that fails
 * gives no result.
 */
#include "measure/DeclaredLength.h"

#include <cstring>

namespace measure {
namespace {

// The chunks walked before the data chunk at most.
constexpr int kMaxChunks = 64;
// In RF64 this 32-bit size sends the reader to the ds64 chunk; in plain RIFF it is a length left
// open.
constexpr std::uint32_t kOpenLength = 0xFFFFFFFFu;

std::uint64_t littleEndian(const unsigned char* bytes, int count)
{
    std::uint64_t value = 0;
    // From the last byte down, the most significant first: 10 27 in hex gives 0x2710, 10000.
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

} // namespace

std::optional<DeclaredData> declaredData(const ReadAt& readAt)
{
    unsigned char head[12];
    if (!readAt(0, head, sizeof head) || std::memcmp(head + 8, "WAVE", 4) != 0)
        return std::nullopt;
    const bool rf64 = std::memcmp(head, "RF64", 4) == 0;
    if (!rf64 && std::memcmp(head, "RIFF", 4) != 0)
        return std::nullopt;

    std::optional<std::uint64_t> ds64Data; // RF64: the data chunk's size
    DeclaredData declared;
    std::uint64_t offset = sizeof head;
    for (int chunk = 0; chunk < kMaxChunks; ++chunk) {
        unsigned char header[8];
        if (!readAt(offset, header, sizeof header))
            return std::nullopt;
        const auto size = static_cast<std::uint32_t>(littleEndian(header + 4, 4));
        if (std::memcmp(header, "ds64", 4) == 0) {
            unsigned char sizes[16]; // the RIFF's size, then the data's
            if (!readAt(offset + 8, sizes, sizeof sizes))
                return std::nullopt;
            ds64Data = littleEndian(sizes + 8, 8);
        } else if (std::memcmp(header, "fmt ", 4) == 0) {
            unsigned char format[14];
            if (!readAt(offset + 8, format, sizeof format))
                return std::nullopt;
            // The block align is the two bytes at offset 12 of the format chunk.
            declared.frameBytes = static_cast<std::uint32_t>(littleEndian(format + 12, 2));
        } else if (std::memcmp(header, "data", 4) == 0) {
            declared.bytes = rf64 && size == kOpenLength && ds64Data ? *ds64Data : size;
            if (declared.frameBytes == 0 || declared.bytes == 0 || (!rf64 && size == kOpenLength))
                return std::nullopt;
            return declared;
        }
        // Chunks are padded to an even length that their size leaves out: a size of 5 moves on 8 +
        // 5 + 1 = 14 bytes. The sum is taken in 64 bits, so a large size cannot wrap it.
        offset += 8 + static_cast<std::uint64_t>(size) + (size & 1u);
    }
    return std::nullopt;
}

} // namespace measure
