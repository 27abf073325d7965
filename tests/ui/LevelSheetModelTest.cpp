// The levels table's model: its cells, the checked reference's row, and its
// rows as they are copied.
#include "../support/PrintQString.h"
#include "level/LevelSheet.h"
#include "ui/CopiedText.h"
#include "ui/LevelSheetModel.h"

#include <QFont>
#include <QItemSelectionModel>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The one background a marked cell may have; the other cells are expected to give no colour at
// all.
const QColor kHighlight(200, 220, 255);

// Each call builds a new sheet from default settings in which only the waveform shape can differ,
// so two sheets in one test differ by that shape and nothing else.
level::LevelSheet sheet(level::WaveShape shape = level::WaveShape::Sine)
{
    level::ConversionSettings settings;
    settings.waveform.shape = shape;
    return level::LevelSheet(settings, level::SheetOptions{true});
}

// Everything but the decimal separator keeps its default.
level::TextRule rule(const char* decimalSeparator)
{
    level::TextRule textRule;
    textRule.decimalSeparator = decimalSeparator;
    return textRule;
}

// Looks a row up by its id, since some captions change with the waveform. A missing id records a
// failure and returns -1; ADD_FAILURE does not end the test, so the caller goes on with that -1.
int rowWithId(const ui::LevelSheetModel& model, const std::string& id)
{
    const auto& rows = model.sheet().rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id == id)
            return static_cast<int>(i);
    ADD_FAILURE() << "no row " << id;
    return -1;
}

TEST(LevelSheetModel, ShowsEveryRowAndMarksTheCheckedReference)
{
    ui::LevelSheetModel model(sheet(), kHighlight);
    model.setReading(0.775, level::LevelReference::dBu, rule(","));
    ASSERT_EQ(model.rowCount(), static_cast<int>(model.sheet().rows().size()));
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole), "Quantity");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole), "Value");

    const int dBu = rowWithId(model, "dBu");
    const int rms = rowWithId(model, "V_rms");
    EXPECT_EQ(model.index(rms, 0).data(), "Voltage r.m.s.");
    EXPECT_EQ(model.index(rms, 1).data(), "775,0 mV");
    EXPECT_EQ(model.index(dBu, 1).data(), "0,00 dBu");
    EXPECT_EQ(model.index(rms, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // An invalid value leaves the alignment of the names to the view.
    EXPECT_FALSE(model.index(rms, 0).data(Qt::TextAlignmentRole).isValid());

    // The reference's row alone stands out, in both its cells; none without a checked reference.
    for (const std::optional<level::LevelReference> reference :
         {std::optional(level::LevelReference::dBu), std::optional<level::LevelReference>()}) {
        // The second pass reuses the model of the first, so it also shows that a mark already set
        // is taken off once no reference is checked.
        model.setReading(0.775, reference, rule("."));
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < 2; ++column) {
                const QModelIndex cell = model.index(row, column);
                const bool standsOut = reference && row == dBu;
                EXPECT_EQ(cell.data(Qt::FontRole).value<QFont>().bold(), standsOut) << row;
                // A cell without a background gives an empty variant, which converts to the
                // invalid QColor() and so compares equal to it.
                EXPECT_EQ(cell.data(Qt::BackgroundRole).value<QColor>(), standsOut ? kHighlight : QColor()) << row;
                EXPECT_EQ(cell.data(Qt::AccessibleDescriptionRole).isValid(), standsOut) << row;
            }
    }
}

// As a spreadsheet reads them: name, plain number in the window's decimal form, unit.
TEST(LevelSheetModel, CopiesNumberAndUnitApart)
{
    struct Case {
        double volts;
        const char* decimalSeparator;
        const char* copied; // the rows V_rms and dBu
    };
    // 0.775 V is written as 775.0 mV while 1 V stays in volts, so the unit column has to follow
    // the value. 1 V gives 20 log(1 / 0.7746) = 2.22 dBu. 0 V has no logarithm: nothing stands
    // between the two tabs, but the unit stays.
    const Case cases[] = {
        {0.775, ".", "Quantity\tValue\tUnit\nVoltage r.m.s.\t775.0\tmV\ndBu\t0.00\tdBu\n"},
        {1.0, ",", "Quantity\tValue\tUnit\nVoltage r.m.s.\t1,000\tV\ndBu\t2,22\tdBu\n"},
        {0.0, ".", "Quantity\tValue\tUnit\nVoltage r.m.s.\t0.000\tV\ndBu\t\tdBu\n"},
    };
    ui::LevelSheetModel model(sheet(), kHighlight);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volts);
        model.setReading(c.volts, std::nullopt, rule(c.decimalSeparator));
        EXPECT_EQ(ui::copiedText(model, {rowWithId(model, "V_rms"), rowWithId(model, "dBu")}), c.copied);
    }
    // Every row, each line ended.
    const QStringList lines = ui::copiedText(model, {}).split(QLatin1Char('\n'));
    // An empty row list gives the header alone; its closing newline is what makes split() return a
    // second, empty string.
    EXPECT_EQ(lines, QStringList({QStringLiteral("Quantity\tValue\tUnit"), QString()}));
}

// A waveform without an average row takes the last row away; the selected rows that stay, stay selected.
TEST(LevelSheetModel, AnotherSheetKeepsTheSelectedRows)
{
    ui::LevelSheetModel model(sheet(), kHighlight);
    QItemSelectionModel selection(&model);
    const int rows = model.rowCount();
    // Rows widens the one cell to its whole row, which isRowSelected() needs to be true. Row 1 is
    // the peak row, whose caption names the waveform, so its text shows that the new sheet has
    // arrived while the selection stayed.
    selection.select(model.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    // A selection model drops its selection when its model is reset, so setSheet() has to report
    // the change as rows removed or inserted, not as a reset.
    model.setSheet(sheet(level::WaveShape::CrestFactor));
    EXPECT_EQ(model.rowCount(), rows - 1);
    EXPECT_TRUE(selection.isRowSelected(1, QModelIndex()));
    EXPECT_TRUE(model.index(1, 0).data().toString().startsWith(QStringLiteral("Voltage peak (crest factor")));

    model.setSheet(sheet(level::WaveShape::Triangle));
    EXPECT_EQ(model.rowCount(), rows);
    EXPECT_TRUE(selection.isRowSelected(1, QModelIndex()));
    EXPECT_EQ(model.index(1, 0).data(), "Voltage peak (triangle)");
}

// A new reading names the cells whose text changed, one by one, and both cells
// of a row that starts or stops standing out: a view draws those again, and
// only those.
TEST(LevelSheetModel, NamesTheCellsANewReadingChanges)
{
    ui::LevelSheetModel model(sheet(), kHighlight);
    // Set before the signal is connected, so the cells this first reading changes are not
    // collected.
    model.setReading(0.775, level::LevelReference::dBu, rule("."));
    QSet<std::pair<int, int>> named;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                     [&](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                         EXPECT_EQ(topLeft, bottomRight);
                         named.insert({topLeft.row(), topLeft.column()});
                     });
    const auto shown = [&] {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.index(row, 1).data().toString();
        return texts;
    };

    const QStringList before = shown();
    // Twice the voltage adds 20 log 2 = 6.02 dB to a level, while the checked reference stays the
    // same, so no highlight moves and the name column must not be reported.
    model.setReading(1.55, level::LevelReference::dBu, rule("."));
    const QStringList after = shown();
    for (int row = 0; row < model.rowCount(); ++row) {
        // Holds both ways: a changed text that was not named fails, and so does a named cell whose
        // text stayed the same.
        EXPECT_EQ(named.contains({row, 1}), before[row] != after[row]) << row;
        EXPECT_FALSE(named.contains({row, 0})) << row;
    }

    named.clear();
    // Voltage and separator are unchanged, so no text differs; what remains is the highlight going
    // from dBu to dBV, two rows of two cells.
    model.setReading(1.55, level::LevelReference::dBV, rule("."));
    const int dBu = rowWithId(model, "dBu");
    const int dBV = rowWithId(model, "dBV");
    const QSet<std::pair<int, int>> highlightOnly{{dBu, 0}, {dBu, 1}, {dBV, 0}, {dBV, 1}};
    EXPECT_EQ(named, highlightOnly);
}

} // namespace
