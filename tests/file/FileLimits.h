#pragma once

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/mount.h>
#include <sys/resource.h>

// Where the system stops a write part way: a process's file size limit
// (RLIMIT_FSIZE) and a full file system.
namespace file::test {

// A folder of its own under the system's temporary folder, removed with its files.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "veltara-file-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Lowers the soft limit of the size a file of this process may reach, with
// SIGXFSZ ignored so that a write past it fails with EFBIG instead of ending
// the process (or, with `signalEnds`, left to end it); both as they were
// again at the end of the scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes, bool signalEnds = false)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit lowered = m_before;
        lowered.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
        m_handler = std::signal(SIGXFSZ, signalEnds ? SIG_DFL : SIG_IGN);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool set() const { return m_set; }

private:
    rlimit m_before{};
    bool m_set = false;
    void (*m_handler)(int) = SIG_DFL;
};

// A small tmpfs mounted on a folder of its own, unmounted at the end. Takes root.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const char* size)
    {
        const std::string options = std::string("size=") + size;
        if (::mount("tmpfs", m_folder.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
            m_mounted = true;
        else
            m_error = std::strerror(errno);
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(m_folder.path().c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    const std::string& error() const { return m_error; }
    std::string file(const std::string& name) const { return m_folder.file(name); }
    const std::filesystem::path& folder() const { return m_folder.path(); }

    // Takes every free block: a file written until the system says no more.
    void fill() const
    {
        std::ofstream filler(file("filler"), std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
            filler.flush();
    }

private:
    TempFolder m_folder;
    bool m_mounted = false;
    std::string m_error;
};

} // namespace file::test
