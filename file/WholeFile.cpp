#include "file/WholeFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace file {
namespace {

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// SIGXFSZ blocked for this thread while it writes, so that a write past the
// file size limit fails with EFBIG ("File too large") instead of ending the
// process with its temporary file left behind. Blocked, not ignored: the
// disposition is the whole process's, the mask this thread's alone. A signal
// left pending by the write is taken from the mask before it is put back.
class FileSizeSignalBlocked {
public:
    FileSizeSignalBlocked()
    {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &set, &m_before);
    }
    ~FileSizeSignalBlocked()
    {
        sigset_t pending;
        if (sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1 && sigismember(&m_before, SIGXFSZ) == 0) {
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, SIGXFSZ);
            int taken = 0;
            sigwait(&set, &taken);
        }
        pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
    }
    FileSizeSignalBlocked(const FileSizeSignalBlocked&) = delete;
    FileSizeSignalBlocked& operator=(const FileSizeSignalBlocked&) = delete;

private:
    sigset_t m_before{};
};

// A name for the temporary file that no other writer of this process or
// another one picks at the same time.
std::string temporaryName(const std::string& folder, const std::string& name, int attempt)
{
    static std::atomic<unsigned> counter{0};
    const auto now = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    return folder + (folder == "/" ? "." : "/.") + name + "." + std::to_string(::getpid()) + "-" +
           std::to_string(counter++) + "-" + std::to_string((now >> 4U) % 1000000U) + "-" + std::to_string(attempt);
}

// The temporary file, created new: a new target gets the mode open(2) gives
// (rw for all, less the umask), an existing one keeps its own. -1 with errno set.
int createTemporary(const std::string& folder, const std::string& name, const std::string& path, std::string& temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporaryName(folder, name, attempt);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        struct stat target {};
        if (::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode) &&
            ::fchmod(fd, target.st_mode & 07777) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            errno = error;
            return -1;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

std::string writeWholeFile(const std::string& path, std::string_view bytes)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

    // An existing file that may not be written is not replaced either.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
        return std::strerror(errno);
    const FileSizeSignalBlocked blocked;
    std::string temporary;
    const int fd = createTemporary(folder, name, path, temporary);
    if (fd < 0)
        return std::strerror(errno);
    int error = 0;
    errno = 0;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0)
        error = errno != 0 ? errno : EIO;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return std::strerror(error);
    }
    // The rename on the disk as well; a folder that cannot be synced leaves the file written all the same.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return {};
}

} // namespace file
