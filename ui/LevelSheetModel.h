#pragma once

#include "level/LevelSheet.h"
#include "level/QuantityText.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <optional>
#include <vector>

namespace ui {

// The rows of a level sheet and their values for one voltage, as a table of
// two columns: the quantity's name and its value with its unit. The row of
// the checked reference stands out, bold on `highlight`. Copied
// (ui::CopyRole), the value is two cells, its plain number and its unit; a
// row without a value copies an empty number and the row's unit.
class LevelSheetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { QuantityColumn, ValueColumn, ColumnCount };

    LevelSheetModel(level::LevelSheet sheet, const QColor& highlight, QObject* parent = nullptr);

    const level::LevelSheet& sheet() const { return m_sheet; }
    // A sheet of other rows: rows are added or taken away at the end, as their
    // number changes, so that a selection of the rows that stay is kept.
    void setSheet(level::LevelSheet sheet);
    // The voltage, the checked reference's row that stands out, and the
    // numbers' decimal separator.
    void setReading(double volts, std::optional<level::LevelReference> reference, const level::TextRule& textRule);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString valueText(std::size_t row) const;
    QStringList copiedValue(std::size_t row) const;
    void makeTexts();
    void refresh();

    level::LevelSheet m_sheet;
    std::vector<level::Conversion> m_values;
    double m_volts = 0.0;
    std::optional<level::LevelReference> m_reference;
    int m_highlighted = -1;
    level::TextRule m_textRule;
    QColor m_highlight;
    // The texts shown: made once a sheet and once a reading, as the cells are
    // drawn at every step of the fader.
    QStringList m_labels;
    QStringList m_shownValues;
};

} // namespace ui
