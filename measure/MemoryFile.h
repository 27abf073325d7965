#pragma once

#include <sndfile.h>

#include <optional>
#include <string>
#include <string_view>

// Bytes in memory as libsndfile's virtual I/O sees a file: read from bytes
// that outlive it, or written into bytes of its own.
namespace measure {

class MemoryFile {
public:
    // A file to read: `bytes` must outlive it.
    explicit MemoryFile(std::string_view bytes) : m_view(bytes) {}
    // A file to write, empty.
    MemoryFile() = default;

    std::string_view bytes() const { return m_view ? *m_view : std::string_view(m_written); }
    std::string takeWritten() { return std::move(m_written); }

    // The functions libsndfile calls, with this file as their user data.
    static SF_VIRTUAL_IO& io();

private:
    static sf_count_t length(void* self);
    static sf_count_t seek(sf_count_t offset, int whence, void* self);
    static sf_count_t read(void* into, sf_count_t count, void* self);
    static sf_count_t write(const void* from, sf_count_t count, void* self);
    static sf_count_t tell(void* self);

    std::optional<std::string_view> m_view;
    std::string m_written;
    sf_count_t m_position = 0;
};

} // namespace measure
