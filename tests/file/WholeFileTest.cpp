// The one writer of whole files, on a real file system: what it leaves when it
// succeeds, and what it leaves when the system stops it part way. A binary of
// its own, as the size limit holds for the whole process while a test runs.
#include "file/WholeFile.h"
#include "tests/file/FileLimits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using file::test::FileSizeLimit;
using file::test::SmallFileSystem;
using file::test::TempFolder;

const std::string kOlder = "the older file, which must stay as it is";

void writeOlder(const std::string& path)
{
    std::ofstream(path, std::ios::binary) << kOlder;
}

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

mode_t modeOf(const std::string& path)
{
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

TEST(WholeFile, WritesTheBytesAndLeavesNoTemporaryFile)
{
    const TempFolder folder;
    const std::string path = folder.file("tone.wav");
    const std::string bytes("RIFF\0\x01\x02", 7);
    EXPECT_EQ(file::writeWholeFile(path, bytes), "");
    EXPECT_EQ(contents(path), bytes);
    EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"tone.wav"});
    // A new file gets the mode of the umask; a file replaced keeps its own.
    const mode_t mask = ::umask(022);
    const std::string fresh = folder.file("fresh.txt");
    EXPECT_EQ(file::writeWholeFile(fresh, "x"), "");
    EXPECT_EQ(modeOf(fresh), 0644U);
    ::umask(mask);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    EXPECT_EQ(file::writeWholeFile(path, "again"), "");
    EXPECT_EQ(contents(path), "again");
    EXPECT_EQ(modeOf(path), 0640U);
}

// Each refusal the system gives before a byte is written: the reason, and the folder as it was.
TEST(WholeFile, ARefusedWriteGivesTheSystemsReasonAndChangesNothing)
{
    const TempFolder folder;
    const std::string readOnly = folder.file("kept.txt");
    writeOlder(readOnly);
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    const std::set<std::string> before = namesIn(folder.path());
    struct Case {
        std::string path;
        std::string reason;
    };
    const bool root = ::geteuid() == 0; // root writes over any mode
    std::vector<Case> cases{{folder.file("no-such-folder/tone.wav"), "No such file or directory"},
                            {folder.path().string(), "Is a directory"}};
    if (!root)
        cases.push_back({readOnly, "Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(file::writeWholeFile(c.path, "new bytes"), c.reason);
        EXPECT_EQ(namesIn(folder.path()), before);
        EXPECT_EQ(contents(readOnly), kOlder);
    }
}

TEST(WholeFile, AFileTooLargeLeavesTheOlderOneWhole)
{
    const TempFolder folder;
    const std::string path = folder.file("tone.wav");
    writeOlder(path);
    const std::string big(1 << 20, 'x');
    // Whether SIGXFSZ is ignored or left to end the process (as in the
    // command), the writer is told "File too large" and the process goes on.
    for (const bool signalEnds : {false, true}) {
        SCOPED_TRACE(signalEnds ? "SIGXFSZ ends the process" : "SIGXFSZ ignored");
        {
            const FileSizeLimit limit(4096, signalEnds);
            ASSERT_TRUE(limit.set());
            EXPECT_EQ(file::writeWholeFile(path, big), "File too large");
        }
        EXPECT_EQ(contents(path), kOlder);
        EXPECT_EQ(namesIn(folder.path()), std::set<std::string>{"tone.wav"});
    }
    // Without the limit the same write succeeds.
    EXPECT_EQ(file::writeWholeFile(path, big), "");
    EXPECT_EQ(contents(path), big);
}

TEST(WholeFile, AFullFileSystemLeavesTheOlderOneWhole)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a full file system needs a tmpfs mounted, which takes root; skipped";
    const SmallFileSystem small("64k");
    if (!small.mounted())
        GTEST_SKIP() << "a tmpfs could not be mounted (" << small.error() << "); skipped";
    const std::string path = small.file("tone.wav");
    writeOlder(path);
    small.fill();
    EXPECT_EQ(file::writeWholeFile(path, std::string(1 << 20, 'x')), "No space left on device");
    EXPECT_EQ(contents(path), kOlder);
    EXPECT_EQ(namesIn(small.folder()), (std::set<std::string>{"filler", "tone.wav"}));
}

} // namespace
