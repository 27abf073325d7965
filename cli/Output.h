#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Where the command's output goes, and how its text form looks.
namespace cli {

// The text form follows the user's locale; CSV and JSON never do.
struct TextStyle {
    std::string decimalSeparator = ".";
    std::string micro = "\xC2\xB5"; // "u" where the terminal's character set has no µ
};

class Sink {
public:
    virtual ~Sink() = default;
    virtual void write(std::string_view text) = 0;
};

// A sink on a C stream.
class FileSink : public Sink {
public:
    explicit FileSink(std::FILE* file) : m_file(file) {}
    void write(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), m_file); }

private:
    std::FILE* m_file;
};

// Collects text and hands it on to a sink in pieces of about 64 KiB, for
// tables too long to keep whole.
class ChunkWriter {
public:
    explicit ChunkWriter(Sink& sink) : m_sink(sink) { m_buffer.reserve(kChunk + 4096); }
    ~ChunkWriter() { flush(); }
    ChunkWriter(const ChunkWriter&) = delete;
    ChunkWriter& operator=(const ChunkWriter&) = delete;

    std::string& buffer() { return m_buffer; }
    // Call after each row or so.
    void maybeFlush()
    {
        if (m_buffer.size() >= kChunk)
            flush();
    }
    void flush()
    {
        if (!m_buffer.empty())
            m_sink.write(m_buffer);
        m_buffer.clear();
    }

private:
    static constexpr std::size_t kChunk = 1 << 16;
    Sink& m_sink;
    std::string m_buffer;
};

} // namespace cli
