/*
 * Adapts a block of bytes to the five callbacks through which libsndfile reads, writes and seeks.
 * Each callback gets the MemoryFile back as `self`, so one table of functions serves every
 * instance and the position lives in the object. Whether m_view is set decides the mode: a viewed
 * file refuses writes, while an owned one grows in m_written.
 */
#include "measure/MemoryFile.h"

#include <algorithm>
#include <cstring>

namespace measure {

SF_VIRTUAL_IO& MemoryFile::io()
{
    static SF_VIRTUAL_IO functions{length, seek, read, write, tell};
    return functions;
}

sf_count_t MemoryFile::length(void* self)
{
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(self)->bytes().size());
}

sf_count_t MemoryFile::seek(sf_count_t offset, int whence, void* self)
{
    auto* file = static_cast<MemoryFile*>(self);
    const auto size = static_cast<sf_count_t>(file->bytes().size());
    sf_count_t to = offset;
    if (whence == SEEK_CUR)
        to = file->m_position + offset;
    else if (whence == SEEK_END)
        to = size + offset;
    // Refused before m_position changes, so a failed seek leaves the file where it was.
    if (to < 0)
        return -1;
    // Reading stops at the end; writing may go past it.
    file->m_position = file->m_view ? std::min(to, size) : to;
    return file->m_position;
}

sf_count_t MemoryFile::read(void* into, sf_count_t count, void* self)
{
    auto* file = static_cast<MemoryFile*>(self);
    const std::string_view bytes = file->bytes();
    // A position past the end, possible after a seek in a written file, makes the difference
    // negative; the outer max turns that into a read of 0 bytes.
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count,
                                                          static_cast<sf_count_t>(bytes.size()) - file->m_position));
    if (n > 0)
        std::memcpy(into, bytes.data() + file->m_position, static_cast<std::size_t>(n));
    file->m_position += n;
    return n;
}

sf_count_t MemoryFile::write(const void* from, sf_count_t count, void* self)
{
    auto* file = static_cast<MemoryFile*>(self);
    if (file->m_view || count < 0)
        return 0;
    const auto end = static_cast<std::size_t>(file->m_position + count);
    // Grows only: writing inside the bytes replaces them in place. With 4 bytes held and the
    // position at 10, writing 4 resizes to 14 and leaves zeros in bytes 4 to 9.
    if (end > file->m_written.size())
        file->m_written.resize(end);
    std::memcpy(file->m_written.data() + file->m_position, from, static_cast<std::size_t>(count));
    file->m_position += count;
    return count;
}

sf_count_t MemoryFile::tell(void* self)
{
    return static_cast<MemoryFile*>(self)->m_position;
}

} // namespace measure
