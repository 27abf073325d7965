// The windows' files written where the system stops them part way: a
// process's file size limit (RLIMIT_FSIZE) and a full file system; the
// chart's files and the level chain window's. The older file keeps every
// byte, the window says it failed and gives the system's reason. A binary of
// its own, as the size limit holds for the whole process while a test runs.
#include "chart/ChartFile.h"
#include "chart/LevelChart.h"
#include "ui/LevelChainWindow.h"
#include "tests/file/FileLimits.h"
#include "../support/PrintQString.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <unistd.h>

namespace {

const QByteArray kOlder = QByteArrayLiteral("the older file, which must stay as it is");

using file::test::FileSizeLimit;
using file::test::SmallFileSystem;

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

// The chart's PNG and SVG and a chain file, each larger than the room left.
std::vector<Writer> writers(chart::LevelChart& chart, ui::LevelChainWindow& chain)
{
    return {
        {"chain file", [&chain](const QString& path, QString* error) { return saveChain(chain, path, error); }},
        {"PNG", [&chart](const QString& path,
                         QString* error) { return chart::saveChartFile(chart, path, chart::FileFormat::Png, error); }},
        {"SVG", [&chart](const QString& path,
                         QString* error) { return chart::saveChartFile(chart, path, chart::FileFormat::Svg, error); }},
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
        GTEST_SKIP() << "a tmpfs could not be mounted (" << small.error() << "); skipped";
    const QString path = QString::fromStdString(small.file("chart.png"));
    writeOlder(path);
    small.fill();
    expectOlderFileKept(path, QStringLiteral("No space left on device"),
                        [](const std::function<bool()>& write) { return write(); });
}

} // namespace
