#pragma once

#include <cstdio>
#include <cstdlib>
#include <sys/types.h>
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
    // Hands on what was written, for a line that must show while the program runs on.
    virtual void flush() {}
};

// Standard error where it is a terminal, on which a progress bar may be drawn.
struct ProgressTerminal {
    int columns = 80;
};

// A sink on a C stream.
class FileSink : public Sink {
public:
    explicit FileSink(std::FILE* file) : m_file(file) {}
    void write(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), m_file); }
    void flush() override { std::fflush(m_file); }

private:
    std::FILE* m_file;
};

// Lines of text to read, as standard input gives them.
class LineSource {
public:
    virtual ~LineSource() = default;
    // The next line without its line end; false at the end.
    virtual bool readLine(std::string& line) = 0;
};

// Lines of a C stream.
class FileLineSource : public LineSource {
public:
    explicit FileLineSource(std::FILE* file) : m_file(file) {}
    ~FileLineSource() override { std::free(m_buffer); }
    FileLineSource(const FileLineSource&) = delete;
    FileLineSource& operator=(const FileLineSource&) = delete;

    bool readLine(std::string& line) override
    {
        const ssize_t n = getline(&m_buffer, &m_capacity, m_file);
        if (n < 0)
            return false;
        line.assign(m_buffer, static_cast<std::size_t>(n));
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        return true;
    }

private:
    std::FILE* m_file;
    char* m_buffer = nullptr;
    std::size_t m_capacity = 0;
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
    // A piece already long enough to go on by itself, after what is collected.
    void writeThrough(std::string_view text)
    {
        flush();
        if (!text.empty())
            m_sink.write(text);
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
