#pragma once

#include "level/Chain.h"
#include "level/QuantityText.h"
#include "ui/CopiedText.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace ui {

// The points of a followed chain, one row a point: its name, level and unit,
// voltage, peak, power, headroom, what limits it and whether it clips. The
// points that clip are red, the least headroom is bold. Every cell and every
// column's header gives, under CopyRole, its text as a spreadsheet takes it:
// plain numbers in the window's decimal form, voltages in volts, powers in
// watts, headroom in dB, and headers that name those units.
class ChainPointsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Name, Level, Unit, Voltage, Peak, Power, Headroom, Limit, Clips, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // The points shown, with the decimal form of their numbers. Rows that
    // stay keep their place in the view: only the cells change.
    void setResult(const level::ChainResult& result, const level::TextRule& rule);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // The one place a point becomes cell texts: as shown, or as copied.
    QString cellText(const level::ChainPoint& point, int column, bool copied) const;

    std::vector<level::ChainPoint> m_points;
    int m_tightest = -1;
    level::TextRule m_rule;
    // The texts shown, row after row: made once a result, as the cells are
    // drawn at every step of the fader.
    QStringList m_shown;
};

} // namespace ui
