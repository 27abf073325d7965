#pragma once

#include "level/QuantityText.h"
#include "measure/Measurement.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <optional>

namespace ui {

// The figures of a measured recording as a table: a row a figure, the
// figure's name, then its value for the whole file and for each channel
// ("L" and "R" for stereo, else "1", "2"...). The levels in dBFS, dBTP and
// dB; the r.m.s. and the peaks again as dBu and volts where 0 dBFS stands
// for the alignment in force; then the loudness, length and format of the
// file alone. Copied (ui::CopyRole), the name is two cells, the name and the
// row's unit, and every value a plain number in that unit.
class MeasureModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { FigureColumn, FileColumn, FirstChannelColumn };
    // The rows of every measurement.
    static const int kFigureRows;

    using QAbstractTableModel::QAbstractTableModel;

    // The recording shown, or none.
    void setMeasurement(std::optional<measure::Measurement> measurement);
    const std::optional<measure::Measurement>& measurement() const { return m_measurement; }

    // What 0 dBFS stands for, and the numbers' decimal separator.
    void setAlignment(double fullScaleDbu, const level::TextRule& rule);

    // A channel's column header: "L" and "R" of two channels, else its number from 1.
    static QString channelName(int channel, int channels);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void makeTexts();
    int channelCount() const;

    std::optional<measure::Measurement> m_measurement;
    double m_fullScaleDbu = 20.0;
    level::TextRule m_rule;
    // The cells' texts, row after row, as shown and as copied: made once a
    // measurement and once an alignment.
    QStringList m_shown;
    QStringList m_copied;
};

} // namespace ui
