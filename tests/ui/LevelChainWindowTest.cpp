// "Level chain" through the real window and its shortcut. Levels worked by
// hand: 0 dBu = sqrt(0.6) V = 0.774597 V, so 0.775 V is +0.0045 dBu and 10 mV
// is 20 log(0.01 / 0.774597) = -37.7815 dBu; an unbalanced input is
// 20 log 0.5 = -6.0206 dB; EBU R68 puts 0 dBFS at +18 dBu; a sine's headroom
// is the limit less the level.
#include "ReadingActionsFixture.h"
#include "ui/AppSettings.h"
#include "ui/LevelChainWindow.h"
#include "ui/WindowPlacement.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string_view>

namespace {

const QString kExample = QStringLiteral(
    "preamp: gain 40, max +24dBu; unbal; adc ebu-r68; gain 6; dac ebu-r68; amp: gain 26; load 8");

class LevelChain : public ReadingActions {
protected:
    void open()
    {
        activate();
        press(m_form.get(), Qt::Key_K, Qt::ControlModifier);
        ASSERT_NE(window(), nullptr);
        ASSERT_TRUE(window()->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    }

    ui::LevelChainWindow* window() const
    {
        return m_form->findChild<ui::LevelChainWindow*>(QStringLiteral("frmLevelChain"));
    }
    template <typename T>
    T* part(const char* name) const
    {
        T* found = window()->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit* chainEdit() const { return part<QLineEdit>("edChainText"); }
    QTableView* stages() const { return part<QTableView>("tblChainStages"); }
    QTableView* points() const { return part<QTableView>("tblChainPoints"); }
    static QVariant cell(const QTableView* table, int row, int column, int role = Qt::DisplayRole)
    {
        return table->model()->index(row, column).data(role);
    }
    static QString cellText(const QTableView* table, int row, int column)
    {
        return cell(table, row, column).toString();
    }
    static int rows(const QTableView* table) { return table->model()->rowCount(); }
    // A cell typed over in the view's editor, opened with F2 and closed with Return.
    void editStage(int row, int column, const QString& typed) const
    {
        stages()->setFocus();
        stages()->setCurrentIndex(stages()->model()->index(row, column));
        QTest::keyClick(stages(), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate hands the text over once the key's event is done.
        QApplication::processEvents();
    }
    QLabel* error() const { return part<QLabel>("lblChainError"); }

    // Selects the text and types over it, one keystroke a character, then
    // Return puts it in force.
    void typeChain(const QString& text)
    {
        typeOver(text);
        QTest::keyClick(chainEdit(), Qt::Key_Return);
    }
    void typeOver(const QString& text)
    {
        chainEdit()->setFocus();
        chainEdit()->selectAll();
        QTest::keyClick(chainEdit(), Qt::Key_Delete);
        QTest::keyClicks(chainEdit(), text);
    }

    QStringList stageRows() const
    {
        QStringList rows;
        for (int row = 0; row < LevelChain::rows(stages()); ++row)
            rows << cellText(stages(), row, 0) + QLatin1Char('|') + cellText(stages(), row, 1);
        return rows;
    }
    // The point's row, by its name.
    int pointRow(const QString& name) const
    {
        for (int row = 0; row < rows(points()); ++row)
            if (cellText(points(), row, 0) == name)
                return row;
        ADD_FAILURE() << "no point " << name.toStdString();
        return -1;
    }
    // Its cells after the name, apart by "|".
    QString point(const QString& name) const
    {
        const int row = pointRow(name);
        QStringList cells;
        for (int column = 1; row >= 0 && column < points()->model()->columnCount(); ++column)
            cells << cellText(points(), row, column);
        return cells.join(QLatin1Char('|'));
    }
    bool red(const QString& name) const
    {
        const int row = pointRow(name);
        return row >= 0 &&
               qvariant_cast<QBrush>(cell(points(), row, 1, Qt::ForegroundRole)).color() == QColor(200, 0, 0);
    }
    QString boldPoints() const
    {
        QStringList bold;
        for (int row = 0; row < rows(points()); ++row)
            if (qvariant_cast<QFont>(cell(points(), row, 0, Qt::FontRole)).bold())
                bold << cellText(points(), row, 0);
        return bold.join(QLatin1Char(','));
    }
    QMessageBox* fileMessage() const { return window()->findChild<QMessageBox*>(QStringLiteral("msgChainFileFailed")); }
    QString fileStatus() const { return part<QLabel>("lblChainFile")->text(); }
};

TEST_P(LevelChain, OpensWithTheExampleAndFollowsTheFader)
{
    const QPoint mainAt = m_form->pos();
    open();
    EXPECT_EQ(window()->windowTitle(), "Level chain");
    // Beside the main window's frame, which stays where it is.
    EXPECT_EQ(m_form->pos(), mainAt);
    EXPECT_EQ(window()->pos(), ui::toolWindowPosition(m_form->screen()->availableGeometry(), m_form->frameGeometry(),
                                                      {}, window()->frameGeometry().size()));
    EXPECT_EQ(chainEdit()->text(), kExample);
    EXPECT_EQ(stageRows(), QStringList({"preamp|gain 40, max +24dBu", "|unbal", "|adc ebu-r68", "|gain 6",
                                        "|dac ebu-r68", "amp|gain 26", "|load 8"}));
    EXPECT_FALSE(error()->isVisible());
    EXPECT_EQ(rows(points()), 8);

    // Level|Unit|Voltage|Peak|Power|Headroom|Limit|Clips. At 0.775 V the preamp's +40.00 dBu is
    // 16.00 dB over its +24 dBu, the converter's +33.98 - 18 = 15.98 dBFS and 21.98 dBFS after
    // the gain over full scale; the amplifier's +65.98 dBu is 0.774597 x 10^(65.984 / 20) =
    // 1543 V, 2182 V peak, 1542.7^2 / 8 = 297.5 kW. At 10 mV everything fits: the preamp has
    // 24 - 2.22 = 21.78 dB left, the tightest point 15.80 dB below full scale, and the speaker
    // +28.20 dBu = 19.91 V, 28.15 V peak, 19.905^2 / 8 = 49.53 W.
    struct Case {
        int position; // mV
        const char* name;
        const char* cells;
        bool clips;
    };
    const Case cases[] = {
        {775, "input", "0.00|dBu|775.0 mV|1.096 Vpk||||", false},
        {775, "preamp", "40.00|dBu|77.50 V|109.6 Vpk||-16.00 dB|max +24dBu|clips", true},
        {775, "adc ebu-r68", "15.98|dBFS||||-15.98 dB|adc ebu-r68|clips", true},
        {775, "gain 6", "21.98|dBFS||||-21.98 dB|0 dBFS|clips", true},
        {775, "load 8", "65.98|dBu|1.543 kV|2.182 kVpk|297.5 kW|||after a clip at stage 1", false},
        {10, "input", "-37.78|dBu|10.00 mV|14.14 mVpk||||", false},
        {10, "preamp", "2.22|dBu|1.000 V|1.414 Vpk||21.78 dB|max +24dBu|", false},
        {10, "gain 6", "-15.80|dBFS||||15.80 dB|0 dBFS|", false},
        {10, "load 8", "28.20|dBu|19.91 V|28.15 Vpk|49.53 W|||", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fader()->setPosition(c.position);
        EXPECT_EQ(point(QString::fromUtf8(c.name)), local(QString::fromUtf8(c.cells)));
        EXPECT_EQ(red(QString::fromUtf8(c.name)), c.clips);
        EXPECT_EQ(boldPoints(), "gain 6");
    }

    // No level at 0 V: the reason instead of the points.
    fader()->setPosition(0);
    EXPECT_TRUE(error()->isVisible());
    EXPECT_TRUE(error()->text().contains(QStringLiteral("0 V has no level"))) << error()->text().toStdString();
    EXPECT_EQ(rows(points()), 0);

    // Ctrl+K again raises the same window.
    QWidget* first = window();
    press(m_form.get(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(window(), first);
}

// Headroom from the peak of the waveform chosen in "All levels", as it changes there. At
// 0.775 V the preamp's +40.00 dBu is 16.00 dB over +24 dBu for a sine; a square's peak is
// 3.01 dB lower (77.50 V, 24 - 40.0045 + 3.0103 = -12.99 dB), a crest factor of 12 dB puts
// it 8.99 dB higher (77.50 x 10^(12/20) = 308.5 V, -24.99 dB).
TEST_P(LevelChain, HeadroomFollowsTheWaveformOfAllLevels)
{
    open();
    activate();
    press(m_form.get(), Qt::Key_T, Qt::ControlModifier);
    auto* waveform = levelsWindow()->findChild<QComboBox*>(QStringLiteral("cbLevelsWaveform"));
    auto* crest = levelsWindow()->findChild<QDoubleSpinBox*>(QStringLiteral("sbLevelsCrestFactor"));
    struct Case {
        int index;
        const char* preamp;
        const char* note;
    };
    const Case cases[] = {
        {1, "40.00|dBu|77.50 V|77.50 Vpk||-12.99 dB|max +24dBu|clips", "Headroom for a square"},
        {3, "40.00|dBu|77.50 V|308.5 Vpk||-24.99 dB|max +24dBu|clips", "Headroom for a crest factor 12.00 dB"},
        {0, "40.00|dBu|77.50 V|109.6 Vpk||-16.00 dB|max +24dBu|clips", "Headroom for a sine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        waveform->setCurrentIndex(c.index);
        crest->setValue(12.0);
        EXPECT_EQ(point(QStringLiteral("preamp")), local(QString::fromUtf8(c.preamp)));
        EXPECT_TRUE(part<QLabel>("lblChainNote")->text().startsWith(local(QString::fromUtf8(c.note))))
            << part<QLabel>("lblChainNote")->text().toStdString();
    }
}

TEST_P(LevelChain, EditingTheListRewritesTheTextAndThePoints)
{
    open();
    typeChain(QStringLiteral("mic: gain 30; unbal"));
    const auto select = [this](int row) { stages()->setCurrentIndex(stages()->model()->index(row, 1)); };
    const auto click = [this](const char* name) { QTest::mouseClick(part<QPushButton>(name), Qt::LeftButton); };
    // Each edit, the text it leaves and the level of the last point at 0.775 V.
    struct Case {
        const char* edit;
        std::function<void()> act;
        const char* text;
        const char* lastLevel;
    };
    const Case cases[] = {
        {"a value", [&] { editStage(0, 1, QStringLiteral("gain 20")); }, "mic: gain 20; unbal", "13.98"},
        {"a name", [&] { editStage(1, 0, QStringLiteral("line in")); }, "mic: gain 20; line in: unbal", "13.98"},
        {"a stage added after the current one",
         [&] {
             select(0);
             click("btnAddStage");
         },
         "mic: gain 20; gain 0; line in: unbal", "13.98"},
        {"its steps", [&] { editStage(1, 1, local(QStringLiteral("gain -3.5"))); },
         "mic: gain 20; gain -3.5; line in: unbal", "10.48"},
        {"moved down", [&] { click("btnMoveStageDown"); }, "mic: gain 20; line in: unbal; gain -3.5", "10.48"},
        {"moved up twice",
         [&] {
             click("btnMoveStageUp");
             click("btnMoveStageUp");
         },
         "gain -3.5; mic: gain 20; line in: unbal", "10.48"},
        {"removed", [&] { click("btnRemoveStage"); }, "mic: gain 20; line in: unbal", "13.98"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        c.act();
        EXPECT_EQ(chainEdit()->text(), local(QString::fromUtf8(c.text)));
        EXPECT_EQ(cellText(points(), rows(points()) - 1, 1), local(QString::fromUtf8(c.lastLevel)));
        EXPECT_FALSE(error()->isVisible());
    }
    EXPECT_EQ(stageRows(), QStringList({"mic|gain 20", "line in|unbal"}));
    EXPECT_EQ(stages()->currentIndex().row(), 0);
    EXPECT_FALSE(part<QPushButton>("btnMoveStageUp")->isEnabled());
    EXPECT_TRUE(part<QPushButton>("btnMoveStageDown")->isEnabled());

    // A row that cannot be read is named, in red; the text shows the list as it
    // stands and the points stay those of the last chain that could be read.
    editStage(1, 1, QStringLiteral("unbal, gian 3"));
    EXPECT_TRUE(error()->isVisible());
    EXPECT_TRUE(error()->text().startsWith(QStringLiteral("Stage 2, \u201Cline in: unbal, gian 3\u201D")))
        << error()->text().toStdString();
    EXPECT_EQ(qvariant_cast<QBrush>(cell(stages(), 1, 1, Qt::ForegroundRole)).color(), QColor(200, 0, 0));
    EXPECT_EQ(chainEdit()->text(), "mic: gain 20; line in: unbal, gian 3");
    EXPECT_EQ(cellText(points(), rows(points()) - 1, 1), local(QStringLiteral("13.98")));
    editStage(1, 1, QStringLiteral("unbal, gain 3"));
    EXPECT_FALSE(error()->isVisible());
    EXPECT_EQ(cellText(points(), rows(points()) - 1, 1), local(QStringLiteral("16.98")));

    // A bad row blocks nothing: the next good line is put in force and names its own stages.
    editStage(0, 1, QStringLiteral("gian 6"));
    ASSERT_TRUE(error()->isVisible());
    EXPECT_TRUE(error()->text().contains(QStringLiteral("did you mean gain?"))) << error()->text().toStdString();
    typeChain(QStringLiteral("gain 6; load 8"));
    EXPECT_FALSE(error()->isVisible()) << error()->text().toStdString();
    EXPECT_EQ(stageRows(), QStringList({"|gain 6", "|load 8"}));
    EXPECT_EQ(cellText(points(), rows(points()) - 1, 1), local(QStringLiteral("6.00")));
    typeChain(QStringLiteral("gain 7; load 8"));
    EXPECT_EQ(cellText(points(), rows(points()) - 1, 1), local(QStringLiteral("7.00")));

    // A name that would break the line is refused in its cell, and the chain stays.
    editStage(0, 0, QStringLiteral("a;b"));
    EXPECT_TRUE(error()->text().contains(QStringLiteral("no \";\""))) << error()->text().toStdString();
    EXPECT_EQ(ui::AppSettings().levelChainText(), local(QStringLiteral("gain 7; load 8")));
}

TEST_P(LevelChain, TypingTheTextRebuildsTheList)
{
    open();
    const int pointsHeight = points()->height();
    // +60.00 dBu out of the mic stage, 40.00 after the pad, 30.00 dB over its +10 dBu.
    typeChain(local(QStringLiteral("mic: gain 60; pad: gain -20, max 10dBu; trim: gain 0.5")));
    EXPECT_FALSE(error()->isVisible());
    const QStringList typed{"mic|gain 60", "pad|gain -20, max +10dBu", local(QStringLiteral("trim|gain 0.5"))};
    EXPECT_EQ(stageRows(), typed);
    EXPECT_EQ(point(QStringLiteral("pad")),
              local(QStringLiteral("40.00|dBu|77.50 V|109.6 Vpk||-30.00 dB|max +10dBu|clips")));
    EXPECT_TRUE(red(QStringLiteral("pad")));
    EXPECT_FALSE(red(QStringLiteral("mic")));
    EXPECT_EQ(boldPoints(), "pad");
    EXPECT_EQ(point(QStringLiteral("trim")).section(QLatin1Char('|'), 0, 0), local(QStringLiteral("40.50")));
    EXPECT_EQ(point(QStringLiteral("trim")).section(QLatin1Char('|'), -1), QStringLiteral("after a clip at stage 2"));

    // A line that reads but cannot be followed names its stage; the list and the
    // points stay those of the chain in force.
    typeChain(QStringLiteral("mic: gain 60; adc 18; adc 18"));
    EXPECT_TRUE(error()->isVisible());
    EXPECT_EQ(error()->palette().color(QPalette::WindowText), QColor(200, 0, 0));
    EXPECT_TRUE(error()->text().startsWith(QStringLiteral("Stage 3, \u201Cadc 18\u201D, cannot be followed")))
        << error()->text().toStdString();
    EXPECT_EQ(stageRows(), typed);
    EXPECT_EQ(rows(points()), 4);

    // A line that cannot be read says so as it is typed, and puts nothing in
    // force: not the line, not a prefix of it that read on the way.
    typeOver(QStringLiteral("mic: gain 60; gain 3; loud"));
    EXPECT_TRUE(error()->text().startsWith(QStringLiteral("Stage 3, \u201Cloud\u201D, cannot be read: ")))
        << error()->text().toStdString();
    EXPECT_EQ(stageRows(), typed);
    QTest::keyClick(chainEdit(), Qt::Key_Return);
    EXPECT_EQ(stageRows(), typed);
    EXPECT_EQ(rows(points()), 4);
    EXPECT_EQ(ui::AppSettings().levelChainText(),
              local(QStringLiteral("mic: gain 60; pad: gain -20, max +10dBu; trim: gain 0.5")));

    // The message takes one line, however long, and the tables keep their room.
    typeOver(QStringLiteral("gain 1; ") + QString(300, QLatin1Char('x')));
    EXPECT_EQ(points()->height(), pointsHeight);
    EXPECT_LE(error()->height(), 2 * error()->fontMetrics().height());
}

TEST_P(LevelChain, SavesAndOpensTheChainAsJson)
{
    open();
    typeChain(QStringLiteral("mic: gain 30, max +20dBu; load 8"));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chain.json"));
    ASSERT_TRUE(window()->saveChain(path));
    EXPECT_EQ(fileStatus(), QStringLiteral("Saved 2 stages to \u201C%1\u201D.").arg(QDir::toNativeSeparators(path)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject saved = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(saved.value(QStringLiteral("chain")).toString(), "mic: gain 30, max +20dBu; load 8");
    EXPECT_EQ(saved.value(QStringLiteral("stages")).toArray().size(), 2);

    typeChain(QStringLiteral("gain 1"));
    ASSERT_TRUE(window()->openChain(path));
    EXPECT_EQ(saved.value(QStringLiteral("format")).toString(), "veltara-chain");
    EXPECT_EQ(saved.value(QStringLiteral("version")).toInt(), 1);
    EXPECT_EQ(chainEdit()->text(), "mic: gain 30, max +20dBu; load 8");
    EXPECT_EQ(stageRows(), QStringList({"mic|gain 30, max +20dBu", "|load 8"}));
    EXPECT_EQ(point(QStringLiteral("mic")).section(QLatin1Char('|'), 0, 0), local(QStringLiteral("30.00")));
    EXPECT_EQ(fileMessage(), nullptr);
    EXPECT_EQ(fileStatus(), QStringLiteral("Opened 2 stages from \u201C%1\u201D.").arg(QDir::toNativeSeparators(path)));

    // What is no chain: the message says why, and the chain stays. The
    // command refuses a chain of no stage as well.
    struct Case {
        const char* name;
        QByteArray contents; // null: no such file
        const char* reason;
    };
    const Case cases[] = {
        {"missing.json", QByteArray(), "No such file"},
        {"text.txt", "gain 20; loud", "Stage 2 \"loud\""},
        {"list.json", "{\"chain\": [\"gain 20\"]}", "\"chain\" is no text"},
        {"neither.json", "{\"chain_text\": \"gain 20\"}", "neither \"chain\""},
        {"unread.json", "{\"chain\": \"gain 20; loud\"}", "stage 2 \"loud\""},
        {"differ.json",
         "{\"chain\": \"gain 20; load 8\", \"stages\": [{\"steps\": [\"gain 20\"]}, {\"steps\": [\"load 4\"]}]}",
         "differ at stage 2"},
        {"newer.json", "{\"format\": \"veltara-chain\", \"version\": 2, \"chain\": \"gain 20\"}", "version 2"},
        {"unfollowed.json", "{\"chain\": \"adc 18; adc 18\"}", "cannot be followed"},
        {"large.json", QByteArray(2 << 20, ' ') + "{}", "larger than 1 MiB"},
        {"empty.json", QByteArray(""), "no stage"},
        {"blank.txt", "\n \n", "no stage"},
        {"no-stages.json", "{\"stages\": []}", "no stage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString other = folder.filePath(QString::fromUtf8(c.name));
        if (!c.contents.isNull()) {
            QFile written(other);
            ASSERT_TRUE(written.open(QIODevice::WriteOnly));
            written.write(c.contents);
        }
        EXPECT_FALSE(window()->openChain(other));
        QMessageBox* box = fileMessage();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(box->text().contains(QString::fromUtf8(c.name))) << box->text().toStdString();
        EXPECT_TRUE(box->informativeText().contains(QString::fromUtf8(c.reason)))
            << box->informativeText().toStdString();
        delete box;
        EXPECT_EQ(chainEdit()->text(), "mic: gain 30, max +20dBu; load 8");
        EXPECT_EQ(stageRows().size(), 2);
        if (std::string_view(c.reason) == "no stage") {
            QProcess command;
            command.start(QStringLiteral(VELTARA_LEVEL_EXE), {QStringLiteral("--chain"), QLatin1Char('@') + other,
                                                              QStringLiteral("--"), QStringLiteral("0dBu")});
            ASSERT_TRUE(command.waitForFinished(10000));
            EXPECT_NE(command.exitCode(), 0);
            EXPECT_TRUE(command.readAllStandardError().contains("holds no stage"));
        }
    }

    // A file larger than a chain can be, and one of more stages than are
    // taken, are refused without reading them whole: the first is a
    // terabyte (a sparse file), which would not fit in memory.
    QString thousand;
    for (int i = 0; i < 1001; ++i)
        thousand += QStringLiteral("gain 1\n");
    const std::pair<const char*, QByteArray> tooLarge[] = {{"1TiB.json", QByteArray()},
                                                           {"1001.txt", thousand.toUtf8()}};
    for (const auto& [name, contents] : tooLarge) {
        SCOPED_TRACE(name);
        QFile written(folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        if (contents.isEmpty()) {
            ASSERT_TRUE(written.resize(qint64{1} << 40));
        }
        written.write(contents);
        written.close();
        EXPECT_FALSE(window()->openChain(written.fileName()));
        ASSERT_NE(fileMessage(), nullptr);
        EXPECT_TRUE(fileMessage()->informativeText().contains(contents.isEmpty() ? QStringLiteral("1 MiB")
                                                                                 : QStringLiteral("1000 stages")))
            << fileMessage()->informativeText().toStdString();
        delete fileMessage();
    }

    // Either key alone reads, and a chain's text as well.
    const std::pair<const char*, QByteArray> readable[] = {
        {"stages.json", "{\"stages\": [{\"steps\": [\"load 8\"]}, "
                        "{\"name\": \"amp\", \"steps\": [\"gain 26\", \"max 1W\"]}]}"},
        {"chain.txt", "load 8\namp: gain 26, max 1W\n"},
    };
    for (const auto& [name, contents] : readable) {
        SCOPED_TRACE(name);
        const QString other = folder.filePath(QString::fromUtf8(name));
        QFile written(other);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(contents);
        written.close();
        typeChain(QStringLiteral("gain 1"));
        EXPECT_TRUE(window()->openChain(other));
        EXPECT_EQ(chainEdit()->text(), "load 8; amp: gain 26, max 1W");
    }

    // Nothing is written where the file cannot be saved, and the message says so.
    EXPECT_FALSE(window()->saveChain(folder.filePath(QStringLiteral("none/chain.json"))));
    ASSERT_NE(fileMessage(), nullptr);
    EXPECT_TRUE(fileMessage()->text().contains(QStringLiteral("could not be saved")))
        << fileMessage()->text().toStdString();
    EXPECT_TRUE(fileStatus().startsWith(QStringLiteral("Not saved: "))) << fileStatus().toStdString();
    delete fileMessage();
}

// A bad edit of the list or the line, then a different bad line or list:
// the window shows the chain in force and the one bad edit, never an older
// bad edit beside a newer one. Save with a bad edit on screen asks whether
// the chain in force is the one to save, and says what it saved, or that it
// saved nothing.
TEST_P(LevelChain, ABadEditLeavesOneChainOnScreenBesideTheOneInForce)
{
    open();
    typeChain(QStringLiteral("preamp: gain 40; load 8"));
    const QStringList inForce{"preamp|gain 40", "|load 8"};
    QTemporaryDir folder;
    struct Case {
        const char* name;
        std::function<void()> firstBadEdit;
        std::function<void()> secondBadEdit;
        const char* line;    // the line after the second
        const char* problem; // in the message
        QStringList rows;    // the list after the second
        QMessageBox::StandardButton answer;
    };
    const Case cases[] = {
        {"the list, then the line", [&] { editStage(0, 1, QStringLiteral("gain forty")); },
         [&] { typeOver(QStringLiteral("preamp: gain 40; lode 8")); }, "preamp: gain 40; lode 8", "\u201Clode 8\u201D",
         inForce, QMessageBox::Cancel},
        {"the line, then the list",
         [&] { typeOver(QStringLiteral("preamp: gain 40; lode 8")); },
         [&] { editStage(0, 1, QStringLiteral("gain forty")); },
         "preamp: gain forty; load 8",
         "\u201Cpreamp: gain forty\u201D",
         {"preamp|gain forty", "|load 8"},
         QMessageBox::Save},
        {"the list twice",
         [&] { editStage(0, 1, QStringLiteral("gain forty")); },
         [&] { editStage(1, 1, QStringLiteral("load eight")); },
         "preamp: gain forty; load eight",
         "\u201Cpreamp: gain forty\u201D",
         {"preamp|gain forty", "|load eight"},
         QMessageBox::Save},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.firstBadEdit();
        c.secondBadEdit();
        EXPECT_EQ(chainEdit()->text(), c.line);
        EXPECT_EQ(stageRows(), c.rows);
        EXPECT_TRUE(error()->text().contains(QString::fromUtf8(c.problem))) << error()->text().toStdString();
        EXPECT_EQ(ui::AppSettings().levelChainText(), "preamp: gain 40; load 8");

        const QString path = folder.filePath(QString::fromUtf8(c.name) + QStringLiteral(".json"));
        QTest::mouseClick(part<QPushButton>("btnSaveChain"), Qt::LeftButton);
        auto* question = window()->findChild<QMessageBox*>(QStringLiteral("msgSaveChainInForce"));
        ASSERT_NE(question, nullptr);
        EXPECT_TRUE(question->isVisible());
        EXPECT_TRUE(question->text().contains(QString::fromUtf8(c.problem))) << question->text().toStdString();
        EXPECT_TRUE(
            question->informativeText().contains(QStringLiteral("2 stages: \u201Cpreamp: gain 40; load 8\u201D")))
            << question->informativeText().toStdString();
        if (c.answer == QMessageBox::Save) {
            // The file dialog that follows, given the file's name.
            auto* chooser = new QTimer(window());
            QObject::connect(chooser, &QTimer::timeout, chooser, [chooser, path] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!dialog || !dialog->isVisible())
                    return;
                // Stopped now: a later case's dialog is not this one's to answer.
                chooser->stop();
                chooser->deleteLater();
                dialog->selectFile(path);
                // Typed as a user would: a file in the folder the dialog already
                // shows does not always replace the name it proposes.
                if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(path);
                static_cast<QDialog*>(dialog)->accept();
            });
            chooser->start(10);
        }
        question->button(c.answer)->click();
        QApplication::processEvents();
        if (c.answer == QMessageBox::Save) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << fileStatus().toStdString();
            EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("chain")).toString(),
                      "preamp: gain 40; load 8");
            EXPECT_EQ(fileStatus(),
                      QStringLiteral("Saved 2 stages to \u201C%1\u201D.").arg(QDir::toNativeSeparators(path)));
        } else {
            EXPECT_FALSE(QFile::exists(path));
            EXPECT_TRUE(fileStatus().startsWith(QStringLiteral("Not saved: "))) << fileStatus().toStdString();
        }
        // The line put back in force clears both.
        typeChain(QStringLiteral("preamp: gain 40; load 8"));
        EXPECT_EQ(stageRows(), inForce);
        EXPECT_FALSE(error()->isVisible());
    }
}

// The levels of the command's CSV for a chain file, one a point.
QStringList commandLevels(const QString& file)
{
    QProcess command;
    command.start(QStringLiteral(VELTARA_LEVEL_EXE),
                  {QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("--chain"),
                   QLatin1Char('@') + file, QStringLiteral("--"), QStringLiteral("0.775V")});
    EXPECT_TRUE(command.waitForFinished(10000));
    EXPECT_EQ(command.exitCode(), 0) << command.readAllStandardError().toStdString();
    QStringList levels;
    const QStringList rows = QString::fromUtf8(command.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (int row = 1; row < rows.size(); ++row)
        if (!rows[row].isEmpty())
            levels << QString::number(rows[row].section(QLatin1Char(','), 3, 3).toDouble(), 'f', 2);
    return levels;
}

// The window saves a chain the command follows, and opens one written for the
// command; both give the same points.
TEST_P(LevelChain, SharesItsChainFilesWithTheCommand)
{
    open();
    const auto windowLevels = [this] {
        QStringList levels;
        for (int row = 0; row < rows(points()); ++row)
            levels << QString::number(GetParam().toDouble(cellText(points(), row, 1)), 'f', 2);
        return levels;
    };
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("saved.json"));
    ASSERT_TRUE(window()->saveChain(saved));
    EXPECT_EQ(rows(points()), 8);
    EXPECT_EQ(commandLevels(saved), windowLevels());

    const QString written = folder.filePath(QStringLiteral("written.txt"));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("mic: gain 30, max +20dBu\nadc ebu-r68; gain -3\ndac ebu-r68; load 8\n");
    file.close();
    ASSERT_TRUE(window()->openChain(written));
    EXPECT_EQ(rows(points()), 6);
    EXPECT_EQ(commandLevels(written), windowLevels());
}

// A spreadsheet's cells: a header, then name, plain numbers and markers on
// every line, each line ended, the last one too.
TEST_P(LevelChain, CopiesThePointsAsCells)
{
    open();
    points()->setFocus();
    press(points(), Qt::Key_C, Qt::ControlModifier);
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(text.endsWith(QLatin1Char('\n')));
    QStringList lines = text.split(QLatin1Char('\n'));
    lines.removeLast();
    ASSERT_EQ(lines.size(), rows(points()) + 1);
    EXPECT_EQ(lines[0], "Name\tLevel\tUnit\tVoltage (V)\tPeak (V)\tPower (W)\tHeadroom (dB)\tLimit\tClips");
    for (int row = 0; row < rows(points()); ++row) {
        const QStringList cells = lines[row + 1].split(QLatin1Char('\t'));
        ASSERT_EQ(cells.size(), 9) << lines[row + 1].toStdString();
        EXPECT_EQ(cells[0], cellText(points(), row, 0));
        EXPECT_EQ(cells[1], cellText(points(), row, 1));
        EXPECT_EQ(cells[2], cellText(points(), row, 2));
        for (int column = 3; column < 7; ++column) {
            bool isNumber = false;
            GetParam().toDouble(cells[column], &isNumber);
            EXPECT_EQ(isNumber, !cellText(points(), row, column).isEmpty()) << cells[column].toStdString();
        }
        EXPECT_EQ(cells[7], cellText(points(), row, 7));
        EXPECT_EQ(cells[8], cellText(points(), row, 8));
    }
    // Voltages in volts and powers in watts, to 4 digits.
    EXPECT_EQ(lines[1], local(QStringLiteral("input\t0.00\tdBu\t0.7750\t1.096\t\t\t\t")));
    EXPECT_EQ(lines[2], local(QStringLiteral("preamp\t40.00\tdBu\t77.50\t109.6\t\t-16.00\tmax +24dBu\tclips")));
    EXPECT_EQ(lines[8], local(QStringLiteral("load 8\t65.98\tdBu\t1543\t2182\t297500\t\t\tafter a clip at stage 1")));

    // The selected rows alone, where rows are selected.
    points()->setFocus();
    points()->selectRow(1);
    QTest::mouseClick(points()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      points()->visualRect(points()->model()->index(7, 0)).center());
    press(points(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              lines[0] + QLatin1Char('\n') + lines[2] + QLatin1Char('\n') + lines[8] + QLatin1Char('\n'));
    points()->clearSelection();

    // Anywhere in the window but a text field; there Ctrl+C copies the field's own selection.
    QApplication::clipboard()->clear();
    stages()->setFocus();
    press(stages(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), text);
    chainEdit()->setFocus();
    chainEdit()->setSelection(0, 6);
    press(chainEdit(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "preamp");
    // With nothing selected there, where the focus is as the window opens, the points.
    chainEdit()->deselect();
    press(chainEdit(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), text);
}

TEST_P(LevelChain, KeyboardGoesThroughTheControlsAndCloses)
{
    open();
    EXPECT_EQ(QApplication::focusWidget(), chainEdit());
    // Tab leaves each table for the next control; "Move up" is off on the first stage.
    const char* const order[] = {"tblChainStages", "btnAddStage",  "btnRemoveStage", "btnMoveStageDown",
                                 "tblChainPoints", "btnOpenChain", "btnSaveChain",   "edChainText"};
    for (const char* name : order) {
        press(QApplication::focusWidget(), Qt::Key_Tab, Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
    }
    press(chainEdit(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), part<QPushButton>("btnSaveChain"));

    press(QApplication::focusWidget(), Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(window()->isVisible());
    open();
    press(stages(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window()->isVisible());
}

// The first time, it opens where it covers least of the main window and of
// every open tool window, "All levels" and "Measure" here; after that where
// it was left.
TEST_P(LevelChain, OpensClearOfTheOpenToolWindowsThenWhereLeft)
{
    const QRect screen = m_form->screen()->availableGeometry();
    QList<QRect> openTools;
    for (const auto& [key, name] : {std::pair(Qt::Key_T, "frmLevels"), std::pair(Qt::Key_M, "frmMeasure")}) {
        activate();
        press(m_form.get(), key, Qt::ControlModifier);
        auto* tool = m_form->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(tool, nullptr);
        ASSERT_TRUE(tool->isVisible());
        openTools << tool->frameGeometry();
    }
    open();
    EXPECT_EQ(window()->pos(),
              ui::toolWindowPosition(screen, m_form->frameGeometry(), openTools, window()->frameGeometry().size()));
    EXPECT_TRUE(screen.contains(window()->frameGeometry()));

    // Anywhere the whole frame stands on the screen.
    const QPoint left = screen.topLeft() +
                        QPoint(std::max(0, screen.width() - window()->frameGeometry().width()) / 2,
                               std::max(0, screen.height() - window()->frameGeometry().height()) / 2);
    ASSERT_NE(left, window()->pos());
    window()->move(left);
    press(window(), Qt::Key_Escape, Qt::NoModifier);
    ASSERT_FALSE(window()->isVisible());
    open();
    EXPECT_EQ(window()->pos(), left);
}

TEST_P(LevelChain, KeepsTheChainAcrossRuns)
{
    open();
    typeChain(QStringLiteral("mic: gain 30; load 8"));
    create(GetParam());
    open();
    EXPECT_EQ(chainEdit()->text(), "mic: gain 30; load 8");
    EXPECT_EQ(stageRows(), QStringList({"mic|gain 30", "|load 8"}));
    EXPECT_EQ(rows(points()), 3);

    // Kept in the decimal form of the window it was kept in, and read in the other.
    typeChain(local(QStringLiteral("gain 2.5; load 8")));
    const bool comma = GetParam().decimalPoint() == QLatin1Char(',');
    create(comma ? QLocale::c() : QLocale(QLocale::German, QLocale::Germany));
    open();
    EXPECT_EQ(rows(points()), 3);
    EXPECT_EQ(chainEdit()->text(), comma ? "gain 2.5; load 8" : "gain 2,5; load 8");

    // A line left half typed at exit is not kept; the chain in force is.
    typeOver(QStringLiteral("gain 3; lo"));
    create(GetParam());
    open();
    EXPECT_EQ(chainEdit()->text(), local(QStringLiteral("gain 2.5; load 8")));

    // A kept chain that cannot be read gives the example.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Veltara"), QStringLiteral("Veltara"))
        .setValue(QStringLiteral("chain/text"), QStringLiteral("gain loud"));
    create(GetParam());
    open();
    EXPECT_EQ(chainEdit()->text(), kExample);
}

INSTANTIATE_TEST_SUITE_P(Locales, LevelChain,
                         ::testing::Values(QLocale::c(), QLocale(QLocale::German, QLocale::Germany)),
                         [](const ::testing::TestParamInfo<QLocale>& info) {
                             return info.param.decimalPoint() == QLatin1Char(',') ? "Comma" : "Point";
                         });

} // namespace
