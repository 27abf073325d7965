// Files written where the system stops them part way: a process's file size
// limit (RLIMIT_FSIZE) and a full file system; the chart's files and the
// level chain window's. The older file keeps every
// byte, the write says it failed and gives the system's reason. A binary of
// its own, as the size limit holds for the whole process while a test runs.
#include "chart/ChartFile.h"
#include "chart/LevelChart.h"
#include "chart/WholeFile.h"
#include "ui/LevelChainWindow.h"
#include "../support/PrintQString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <vector>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QByteArray kOlder = QByteArrayLiteral("the older file, which must stay as it is");

// Lowers the soft limit of the size a file of this process may reach, with
// SIGXFSZ ignored so that a write past it fails with EFBIG instead of ending
// the process; both as they were again at the end of the scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        rlimit lowered = m_before;
        lowered.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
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

// A small tmpfs mounted on a folder of its own, unmounted at the end.
class SmallFileSystem {
public:
    explicit SmallFileSystem(const char* size)
    {
        const std::string options = std::string("size=") + size;
        if (::mount("tmpfs", m_folder.path().toLocal8Bit().constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.c_str()) == 0)
            m_mounted = true;
        else
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(m_folder.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    QString path(const QString& name) const { return m_folder.filePath(name); }

    // Takes every free block: a file written until the system says no more.
    void fill() const
    {
        QFile filler(path(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        filler.close();
    }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
    QString m_error;
};

void writeOlder(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(kOlder), kOlder.size());
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One way to write a whole file, and its name.
struct Writer {
    const char* name;
    std::function<bool(const QString& path, QString* error)> write;
};

// The level chain window's Save: its chain file, the reason as its message gives it.
bool saveChain(ui::LevelChainWindow& window, const QString& path, QString* error)
{
    const bool saved = window.saveChain(path);
    if (auto* message = window.findChild<QMessageBox*>(QStringLiteral("msgChainFileFailed"))) {
        *error = message->informativeText();
        delete message;
    }
    return saved;
}

// The chart's PNG and SVG, a chain file and plain data, each larger than the
// room left: the PNG small enough to wait in the file's buffer until the
// flush, the data large enough to go past it at once.
std::vector<Writer> writers(chart::LevelChart& chart, ui::LevelChainWindow& chain)
{
    return {
        {"chain file", [&chain](const QString& path, QString* error) { return saveChain(chain, path, error); }},
        {"PNG", [&chart](const QString& path,
                         QString* error) { return chart::saveChartFile(chart, path, chart::FileFormat::Png, error); }},
        {"SVG", [&chart](const QString& path,
                         QString* error) { return chart::saveChartFile(chart, path, chart::FileFormat::Svg, error); }},
        {"plain data", [](const QString& path,
                          QString* error) { return chart::writeWholeFile(path, QByteArray(1 << 20, 'x'), error); }},
    };
}

class WholeFileUnderALimit : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_chart.resize(449, 462);
        m_chart.leftAxis().setMinMax(0, 2);
        m_chart.rightAxis().setMinMax(-120, 20);
        m_chart.setTitle(QStringLiteral("0.775 V <=> 0.0 dBu"));
        m_chart.setMarkers(chart::ChartMarkers{0.775, QStringLiteral("0.775 V"), 0.0, 0.0, QStringLiteral("0.0 dBu")});
        // A chain whose file is some 20 KiB.
        auto* line = m_chain.findChild<QLineEdit*>(QStringLiteral("edChainText"));
        ASSERT_NE(line, nullptr);
        line->setText(QStringLiteral("gain 1; ").repeated(500) + QStringLiteral("load 8"));
        QTest::keyClick(line, Qt::Key_Return);
        ASSERT_EQ(m_chain.chainText().count(QLatin1Char(';')), 500);
    }

    // Each writer over the older file at `path`, with `limit` around the write:
    // it fails, says `reason`, and the folder holds the older file alone.
    template <typename Limit>
    void expectOlderFileKept(const QString& path, const QString& reason, const Limit& limit)
    {
        for (const Writer& writer : writers(m_chart, m_chain)) {
            SCOPED_TRACE(writer.name);
            const QStringList before = QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden);
            QString error;
            const bool written = limit([&] { return writer.write(path, &error); });
            EXPECT_FALSE(written);
            EXPECT_EQ(error, reason);
            EXPECT_FALSE(error.contains(QStringLiteral("Unknown error")));
            EXPECT_EQ(contents(path), kOlder);
            EXPECT_EQ(QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden), before);
        }
    }

    chart::LevelChart m_chart;
    ui::LevelChainWindow m_chain{nullptr};
};

TEST_F(WholeFileUnderALimit, AFileTooLargeLeavesTheOlderOneWhole)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chart.png"));
    writeOlder(path);
    expectOlderFileKept(path, QStringLiteral("File too large"), [](const std::function<bool()>& write) {
        const FileSizeLimit limit(4096);
        EXPECT_TRUE(limit.set());
        return write();
    });
    // Without the limit the same writes succeed.
    for (const Writer& writer : writers(m_chart, m_chain)) {
        SCOPED_TRACE(writer.name);
        QString error;
        EXPECT_TRUE(writer.write(path, &error)) << error.toStdString();
        EXPECT_GT(contents(path).size(), 4096);
    }
}

TEST_F(WholeFileUnderALimit, AFullFileSystemLeavesTheOlderOneWhole)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a full file system needs a tmpfs mounted, which takes root; skipped";
    const SmallFileSystem small("64k");
    if (!small.mounted())
        GTEST_SKIP() << "a tmpfs could not be mounted (" << small.error().toStdString() << "); skipped";
    const QString path = small.path(QStringLiteral("chart.png"));
    writeOlder(path);
    small.fill();
    expectOlderFileKept(path, QStringLiteral("No space left on device"),
                        [](const std::function<bool()>& write) { return write(); });
}

} // namespace
