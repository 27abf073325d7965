// The level chain window's two models without the window: the list of
// stages as it is edited, and the points as they are shown and copied.
#include "level/Chain.h"
#include "ui/ChainPointsModel.h"
#include "ui/ChainStagesModel.h"
#include "ui/CopiedText.h"

#include <QBrush>
#include <QFont>
#include <QSignalSpy>
#include <QStringList>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>

namespace {

using ui::ChainPointsModel;
using ui::ChainStagesModel;
using ui::CopyRole;

level::Quantity volts(double value)
{
    level::Quantity quantity;
    quantity.number = value;
    quantity.unit.kind = level::QuantityKind::VoltsRms;
    return quantity;
}

// The text must be a valid chain with a decimal point: the result is used without a look at
// whether parsing succeeded.
level::Chain chainOf(const char* text)
{
    return *level::parseChain(text, ".").chain;
}

// As the window checks a list: followed from 0.775 V.
std::optional<level::ChainError> unfollowable(const level::Chain& chain)
{
    // Empty when the chain can be followed to its end. The model is given this function to judge a
    // list that can be read.
    level::ChainResult result = level::evaluateChain(volts(0.775), chain, level::ChainSettings());
    return result.error;
}

// The rows as one line, as they stand.
QString rowsOf(const ChainStagesModel& model)
{
    // Built from the cells and not from chain(), so it also shows an edit that was not put in
    // force.
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QString name = model.index(row, ChainStagesModel::Name).data().toString();
        const QString steps = model.index(row, ChainStagesModel::Steps).data().toString();
        rows << (name.isEmpty() ? steps : name + QStringLiteral(": ") + steps);
    }
    return rows.join(QStringLiteral("; "));
}

// Each case edits a fresh model that holds `before`. The rows always show what was typed, while
// the chain follows only if the whole list can be read and followed; otherwise `before` stays in
// force and the stage at fault is reported.
TEST(ChainStagesModel, EachEditOfTheListPutsItsChainInForceOnceOrSaysWhyNot)
{
    // Stages at fault count from 1, rows from 0: an error in the second row is stage 2.
    struct Case {
        const char* edit;
        std::function<bool(ChainStagesModel&)> act;
        const char* rows;
        const char* chain;                        // in force after the edit
        std::optional<std::size_t> unusableStage; // else one chain change
    };
    // The inner function copies row, column and text, as it runs long after this call has
    // returned. Column 0 is the name, column 1 the steps.
    const auto type = [](int row, int column, const char* text) {
        return
            [=](ChainStagesModel& model) { return model.setData(model.index(row, column), QString::fromUtf8(text)); };
    };
    const char* const before = "mic: gain 30; unbal";
    // Qt counts a move's destination before the row is taken out: row 0 goes one down with
    // destination 2, as 1 would leave it where it is, and row 1 goes up with destination 0. The
    // last three cases fail differently: a misspelt step, a name with the semicolon that separates
    // stages, and a step that can be read but not followed after the one before it.
    const Case cases[] = {
        {"a value", type(0, 1, "gain 20"), "mic: gain 20; unbal", "mic: gain 20; unbal", std::nullopt},
        {"written back as the chain writes it", type(0, 1, " gain 20 ,max 10dBu"), "mic: gain 20, max +10dBu; unbal",
         "mic: gain 20, max +10dBu; unbal", std::nullopt},
        {"a name", type(1, 0, "line"), "mic: gain 30; line: unbal", "mic: gain 30; line: unbal", std::nullopt},
        {"a row added", [](ChainStagesModel& model) { return model.insertRows(1, 1); }, "mic: gain 30; gain 0; unbal",
         "mic: gain 30; gain 0; unbal", std::nullopt},
        {"a row removed", [](ChainStagesModel& model) { return model.removeRows(0, 1); }, "unbal", "unbal",
         std::nullopt},
        {"moved down", [](ChainStagesModel& model) { return model.moveRows({}, 0, 1, {}, 2); }, "unbal; mic: gain 30",
         "unbal; mic: gain 30", std::nullopt},
        {"moved up", [](ChainStagesModel& model) { return model.moveRows({}, 1, 1, {}, 0); }, "unbal; mic: gain 30",
         "unbal; mic: gain 30", std::nullopt},
        {"a row that cannot be read", type(1, 1, "unbal, gian 3"), "mic: gain 30; unbal, gian 3", before, 2},
        {"a name that would break the line", type(0, 0, "a;b"), "a;b: gain 30; unbal", before, 1},
        {"a list that cannot be followed", type(1, 1, "dac 18"), "mic: gain 30; dac 18", before, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        ChainStagesModel model(unfollowable, nullptr);
        // Set before the spies are attached, since setting a chain also sends chainChanged and
        // would be counted as the edit's.
        model.setChain(chainOf(before));
        // A view as the window's: what it does on the model's signals must edit nothing.
        QTableView view;
        view.setModel(&model);
        view.setCurrentIndex(model.index(0, 1));
        QSignalSpy changes(&model, &ChainStagesModel::chainChanged);
        QSignalSpy resets(&model, &ChainStagesModel::modelReset);
        std::optional<ChainStagesModel::Unusable> unusable;
        int unusables = 0;
        // The signal passes a reference, so the report is copied to be looked at after the edit.
        QObject::connect(&model, &ChainStagesModel::stagesUnusable, &model, [&](const ChainStagesModel::Unusable& why) {
            unusable = why;
            ++unusables;
        });

        // True for a list that cannot be used as well: the row took the text, even though the
        // chain did not change.
        EXPECT_TRUE(c.act(model));
        EXPECT_EQ(rowsOf(model), QString::fromUtf8(c.rows));
        EXPECT_EQ(level::chainText(model.chain(), "."), c.chain);
        // A reset would make the view drop its current cell and selection in the middle of
        // editing.
        EXPECT_EQ(resets.count(), 0);
        // Exactly one of the two signals comes, once: the chain changed, or the stages are
        // unusable.
        EXPECT_EQ(changes.count(), c.unusableStage ? 0 : 1);
        EXPECT_EQ(unusables, c.unusableStage ? 1 : 0);
        // Without a report the count above has already failed, and there is nothing to look into.
        if (c.unusableStage && unusable) {
            EXPECT_EQ(unusable->error.stage, *c.unusableStage);
            // The reported line is the list as typed, not the chain still in force.
            EXPECT_EQ(unusable->line, QString::fromUtf8(c.rows));
        }
    }
}

TEST(ChainStagesModel, TheSameTextAgainTheRedRowAndTheDecimalFormChangeNoChain)
{
    ChainStagesModel model(unfollowable, nullptr);
    model.setChain(chainOf("mic: gain 30; trim: gain 0.5"));
    QSignalSpy changes(&model, &ChainStagesModel::chainChanged);
    QSignalSpy unusable(&model, &ChainStagesModel::stagesUnusable);

    // Accepted, but the steps are the same as before, so neither signal may come.
    EXPECT_TRUE(model.setData(model.index(0, ChainStagesModel::Steps), QStringLiteral("gain 30")));
    // Counts rows from 0, unlike the stage in an error: 1 is the "trim" row.
    model.setErrorRow(1);
    // A row with no colour of its own gives a default brush, which is black, so the comparison is
    // simply false.
    const auto red = [&model](int row) {
        return qvariant_cast<QBrush>(model.index(row, ChainStagesModel::Steps).data(Qt::ForegroundRole)).color() ==
               QColor(200, 0, 0);
    };
    EXPECT_FALSE(red(0));
    EXPECT_TRUE(red(1));
    // Only the text of the cells changes, from 0.5 to 0,5; the chain is the same, so no change is
    // sent.
    model.setDecimalSeparator(",");
    EXPECT_EQ(rowsOf(model), "mic: gain 30; trim: gain 0,5");
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(unusable.count(), 0);

    // A chain set is put in force once, with its rows.
    model.setChain(chainOf("load 8"));
    EXPECT_EQ(rowsOf(model), "load 8");
    // The spy has counted since before the first edit, so 1 also confirms that nothing earlier was
    // sent.
    EXPECT_EQ(changes.count(), 1);
}

TEST(ChainStagesModel, NoMoreStagesThanAChainTakes)
{
    level::Chain longest;
    // Fills the chain to its limit with copies of one stage, so that a single row more is too
    // many.
    longest.stages.resize(level::kMaxChainStages, chainOf("gain 1").stages.front());
    ChainStagesModel model(nullptr, nullptr);
    model.setChain(longest);
    QSignalSpy changes(&model, &ChainStagesModel::chainChanged);
    // Refused before anything changes: the row count stays at the limit and no chain is sent.
    EXPECT_FALSE(model.insertRows(0, 1));
    EXPECT_EQ(model.rowCount(), static_cast<int>(level::kMaxChainStages));
    EXPECT_EQ(changes.count(), 0);
}

// At 0.775 V the mic's +30.00 dBu is 24.51 V, 10 dB over its +20 dBu; into
// 8 ohms 24.51^2 / 8 = 75.08 W.
TEST(ChainPointsModel, CellsAsShownAndAsCopied)
{
    // 0.775 V is 0 dBu, and 30 dB more is a factor of 31.62, which gives the 24.51 V. The peak of
    // a sine is 1.4142 times that, 34.66 V, and the headroom is 20 - 30 = -10 dB.
    const level::ChainResult result = level::evaluateChain(volts(0.775), chainOf("mic: gain 30, max +20dBu; load 8"),
                                                           level::ChainSettings());
    ChainPointsModel model;
    level::TextRule rule;
    rule.decimalSeparator = ",";
    model.setResult(result, rule);
    // The starting point has a row of its own before the stages, so row 1 is the mic and row 2 the
    // load.
    ASSERT_EQ(model.rowCount(), 3);

    // Joins a row's cells for one role; a negative row stands for the header.
    const auto line = [&model](int row, int role) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << (row < 0 ? model.headerData(column, Qt::Horizontal, role) : model.index(row, column).data(role))
                         .toString();
        return cells.join(QLatin1Char('|'));
    };
    EXPECT_EQ(line(-1, Qt::DisplayRole), "Name|Level|Unit|Voltage|Peak|Power|Headroom|Limit|Clips");
    // When copied, the units move from the cells to the header, so that a cell such as 24,51 V
    // becomes the bare number 24,51.
    EXPECT_EQ(line(-1, CopyRole), "Name|Level|Unit|Voltage (V)|Peak (V)|Power (W)|Headroom (dB)|Limit|Clips");
    EXPECT_EQ(line(1, Qt::DisplayRole), "mic|30,00|dBu|24,51 V|34,66 Vpk||-10,00 dB|max +20dBu|clips");
    EXPECT_EQ(line(1, CopyRole), "mic|30,00|dBu|24,51|34,66||-10,00|max +20dBu|clips");
    // The load has no limit and so no headroom, yet its last cell still says that the signal was
    // clipped before it.
    EXPECT_EQ(line(2, CopyRole), "load 8|30,00|dBu|24,51|34,66|75,08|||after a clip at stage 1");

    // The point that clips in red, the least headroom bold, numbers to the right.
    for (int row = 0; row < model.rowCount(); ++row) {
        SCOPED_TRACE(row);
        const QModelIndex level = model.index(row, ChainPointsModel::Level);
        // The other rows give no colour at all, which leaves them to the view's own.
        EXPECT_EQ(level.data(Qt::ForegroundRole).isValid(), row == 1);
        // Only the mic has a headroom here, so it is also the least.
        EXPECT_EQ(qvariant_cast<QFont>(level.data(Qt::FontRole)).bold(), row == 1);
        EXPECT_EQ(level.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        EXPECT_FALSE(model.index(row, ChainPointsModel::Unit).data(Qt::TextAlignmentRole).isValid());
    }
    EXPECT_EQ(model.index(2, ChainPointsModel::Power).data(Qt::ToolTipRole).toString(), "into 8 ohms");
}

// Rows that stay keep their place, so that a selection in the view outlives
// a step of the fader; rows beyond a shorter result go from the end.
TEST(ChainPointsModel, ANewResultChangesCellsNotTheRowsThatStay)
{
    const auto result = [](const char* chain, double start) {
        return level::evaluateChain(volts(start), chainOf(chain), level::ChainSettings());
    };
    ChainPointsModel model;
    // Two stages give rows 0 to 2; the row selected below is the first stage.
    model.setResult(result("gain 6; gain 6", 0.775), level::TextRule());
    QTableView view;
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.selectRow(1);
    QSignalSpy resets(&model, &ChainPointsModel::modelReset);
    QSignalSpy removed(&model, &ChainPointsModel::rowsRemoved);

    // The same stages from another voltage: the row count stays, so only cells may change.
    model.setResult(result("gain 6; gain 6", 0.5), level::TextRule());
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 1);
    // One stage fewer leaves two rows, so row 2 goes and the selected row 1 stays.
    model.setResult(result("gain 6", 0.5), level::TextRule());
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(removed.count(), 1);
    // The signal's arguments are parent, first and last row; this is the first one removed.
    EXPECT_EQ(removed.at(0).at(1).toInt(), 2);
    ASSERT_EQ(view.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(view.selectionModel()->selectedRows().front().row(), 1);
    // 0.5 V is 20 log10(0.5 / 0.7746) = -3.80 dBu, and 6 dB more gives 2.20, so the row that
    // stayed shows the new result.
    EXPECT_EQ(model.index(1, ChainPointsModel::Level).data().toString(), "2.20");
}

} // namespace
