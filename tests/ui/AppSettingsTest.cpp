// The settings kept between runs: what a damaged file gives, and that the
// window starts whole beside it.
#include "../support/PrintQString.h"
#include "ui/AppSettings.h"
#include "ui/frmMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Works on a real settings file, whose path is the same for each test here. It is removed before
// and after each one, so that neither an earlier test nor a run that broke off leaves values
// behind.
class Settings : public ::testing::Test {
protected:
    void SetUp() override { removeFile(); }
    void TearDown() override { removeFile(); }

    // Lets QSettings work out the path. The tests hold only while scope, organisation and
    // application name are those AppSettings opens.
    static QString fileName()
    {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Veltara"),
                         QStringLiteral("Veltara"))
            .fileName();
    }
    static void removeFile()
    {
        // The path may be a folder, as one test makes it, or a file: the first call removes a
        // folder, the second a file, and each leaves the other kind alone.
        QDir(fileName()).removeRecursively();
        QFile::remove(fileName());
    }
    static void writeFile(const QByteArray& contents)
    {
        QDir().mkpath(QFileInfo(fileName()).absolutePath());
        QFile file(fileName());
        // Leaves only this helper when it fails; the test that called it goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    // What starting the window writes on standard error.
    static std::string startWindow()
    {
        ::testing::internal::CaptureStderr();
        {
            // The window is destroyed before the capture ends, so what it writes while closing
            // counts too.
            ui::TForm1 form;
            form.show();
            EXPECT_TRUE(form.isVisible());
        }
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(Settings, KeepWhatIsSetAcrossObjects)
{
    EXPECT_TRUE(ui::AppSettings().problem().isEmpty());
    {
        // This object is gone before the next is made, so the values read below cannot come from
        // its members.
        ui::AppSettings settings;
        settings.setLevelHistory({QStringLiteral("+4 dBu"), QStringLiteral("1 V")});
        settings.setLevelsWaveform({level::WaveShape::CrestFactor, 12.5});
        settings.setPngScale(4);
        settings.setSaveFormat(chart::FileFormat::Svg);
    }
    const ui::AppSettings settings;
    EXPECT_EQ(settings.levelHistory(), QStringList({QStringLiteral("+4 dBu"), QStringLiteral("1 V")}));
    EXPECT_EQ(settings.levelsWaveform().shape, level::WaveShape::CrestFactor);
    EXPECT_EQ(settings.levelsWaveform().crestFactorDb, 12.5);
    EXPECT_EQ(settings.pngScale(), 4);
    EXPECT_EQ(settings.saveFormat(), chart::FileFormat::Svg);
    EXPECT_EQ(startWindow(), "");
}

TEST_F(Settings, ValuesThatMakeNoSenseGiveTheirDefaultsAndOneWarning)
{
    // Each value is wrong in its own way: a word that is no truth value, an unknown waveform, a
    // negative crest factor, a geometry that is a bare number, an invalid variant, a scale of 3
    // where 4 is accepted, and an unknown format.
    writeFile("[levels]\nopen=perhaps\nwaveform=wobble\ncrestFactorDb=-3\ngeometry=12\n"
              "[setLevel]\nhistory=@Invalid()\n[saveChart]\npngScale=3\nformat=gif\n");
    const ui::AppSettings settings;
    EXPECT_FALSE(settings.toolWindowOpen(ui::ToolWindowKey::Levels));
    EXPECT_EQ(settings.levelsWaveform().shape, level::WaveShape::Sine);
    // The crest factor of a sine: its peak is 1.41421 times its RMS value, and 20 log10(1.41421)
    // is 3.0103 dB.
    EXPECT_NEAR(settings.levelsWaveform().crestFactorDb, 3.0103, 1e-4);
    EXPECT_TRUE(settings.toolWindowGeometry(ui::ToolWindowKey::Levels).isEmpty());
    EXPECT_TRUE(settings.levelHistory().isEmpty());
    EXPECT_EQ(settings.pngScale(), 1);
    EXPECT_EQ(settings.saveFormat(), chart::FileFormat::Png);

    const std::string warning = startWindow();
    // One line break means that a single line names the bad keys together; four of them are looked
    // for.
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
    for (const char* key : {"levels/open", "levels/waveform", "setLevel/history", "saveChart/pngScale"})
        EXPECT_NE(warning.find(key), std::string::npos) << key << " in " << warning;
}

TEST_F(Settings, AFileThatCannotBeReadGivesTheDefaultsAndIsLeftAlone)
{
    // A folder where the file should be: it can be neither read nor written.
    ASSERT_TRUE(QDir().mkpath(fileName()));
    ui::AppSettings settings;
    EXPECT_FALSE(settings.problem().isEmpty());
    // With the file unreadable a set value is dropped: the history stays empty, and the folder is
    // still a folder afterwards.
    settings.setLevelHistory({QStringLiteral("1 V")});
    EXPECT_TRUE(settings.levelHistory().isEmpty());
    EXPECT_TRUE(QFileInfo(fileName()).isDir());

    const std::string warning = startWindow();
    EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
    EXPECT_NE(warning.find("cannot be read"), std::string::npos) << warning;
}

} // namespace
