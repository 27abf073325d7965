/*
 * Turns a level sheet and one voltage into the cells of a two-column table. The sheet and the
 * reading change independently, but either change takes the same order: m_values is refilled from
 * the sheet, makeTexts() rebuilds the strings from it, and then the views are told, over the whole
 * table after a new sheet and cell by cell after a new reading. Displayed cells come from those
 * ready strings, while copied cells are built from m_values when they are asked for. The size of
 * m_values is the row count, so it has to stay in step with the sheet's rows and both string
 * lists.
 */
#include "ui/LevelSheetModel.h"

#include "level/Units.h"
#include "ui/CopiedText.h"

#include <QFont>

#include <utility>

namespace ui {

LevelSheetModel::LevelSheetModel(level::LevelSheet sheet, const QColor& highlight, QObject* parent)
    : QAbstractTableModel(parent), m_sheet(std::move(sheet)), m_highlight(highlight)
{
    m_sheet.values(m_volts, m_values);
    makeTexts();
}

void LevelSheetModel::setSheet(level::LevelSheet sheet)
{
    // rowCount() still answers from the old m_values here, so both counts are known before
    // anything changes. Going from 12 rows to 10 announces rows 10 to 11 as removed, going from 10
    // to 12 announces the same rows as inserted, and equal counts send no row signal.
    const int before = rowCount();
    const int after = static_cast<int>(sheet.rows().size());
    if (after < before)
        beginRemoveRows(QModelIndex(), after, before - 1);
    else if (after > before)
        beginInsertRows(QModelIndex(), before, after - 1);
    // The swap has to sit between the begin and end calls, because refilling m_values is what
    // changes rowCount().
    m_sheet = std::move(sheet);
    m_sheet.values(m_volts, m_values);
    makeTexts();
    if (after < before)
        endRemoveRows();
    else if (after > before)
        endInsertRows();
    refresh();
}

void LevelSheetModel::setReading(double volts, std::optional<level::LevelReference> reference,
                                 const level::TextRule& textRule)
{
    m_volts = volts;
    m_reference = reference;
    m_textRule = textRule;
    // Held back for the comparison below, since makeTexts() clears and refills m_shownValues.
    const QStringList shownBefore = m_shownValues;
    const int highlightedBefore = m_highlighted;
    m_sheet.values(m_volts, m_values);
    makeTexts();
    m_highlighted = m_reference ? m_sheet.rowOf(*m_reference) : -1;
    // Cell by cell, so that a view draws again only the cells that changed:
    // a range would have it draw the whole table at every step of the fader.
    for (int row = 0; row < rowCount(); ++row) {
        // If the highlight moves from row 3 to row 7, both cells of these two rows are announced
        // even where their text is the same, because font and background change. Starting from no
        // highlight (-1), only the new row is.
        const bool standsOutAnew = m_highlighted != highlightedBefore &&
                                   (row == m_highlighted || row == highlightedBefore);
        // The sheet is unchanged here, so a label needs drawing again only when its row gains or
        // loses the highlight.
        for (int column : {QuantityColumn, ValueColumn})
            if (standsOutAnew || (column == ValueColumn && m_shownValues.at(row) != shownBefore.value(row)))
                emit dataChanged(index(row, column), index(row, column));
    }
}

void LevelSheetModel::makeTexts()
{
    m_labels.clear();
    m_shownValues.clear();
    for (std::size_t row = 0; row < m_values.size(); ++row) {
        m_labels << QString::fromStdString(m_sheet.rows()[row].label);
        m_shownValues << valueText(row);
    }
}

void LevelSheetModel::refresh()
{
    // The reference may sit in another row of the new sheet, or its row may have moved, so the
    // highlight is looked up again before the views ask for fonts and colours.
    m_highlighted = m_reference ? m_sheet.rowOf(*m_reference) : -1;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int LevelSheetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_values.size());
}

int LevelSheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString LevelSheetModel::valueText(std::size_t row) const
{
    const level::SheetRow& r = m_sheet.rows()[row];
    const level::Conversion& c = m_values[row];
    // A conversion can come without a value, so ok() is asked before c.value is read.
    if (!c.ok())
        return level::isLevel(r.unit.kind) ? tr("no level") : tr("no power");
    return QString::fromStdString(level::quantityText(*c.value, r.unit, m_textRule));
}

// The plain number in the window's decimal form and its unit.
QStringList LevelSheetModel::copiedValue(std::size_t row) const
{
    const level::SheetRow& r = m_sheet.rows()[row];
    const level::Conversion& c = m_values[row];
    if (!c.ok())
        return {QString(), QString::fromStdString(r.unitText)};
    const level::QuantityParts parts = level::quantityParts(*c.value, r.unit, m_textRule);
    return {QString::fromStdString(parts.number), QString::fromStdString(parts.unit)};
}

QVariant LevelSheetModel::data(const QModelIndex& index, int role) const
{
    // Keeps out invalid indexes, foreign ones and those beyond the table, on which the at()
    // lookups below depend.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const bool standsOut = index.row() == m_highlighted;
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == QuantityColumn ? m_labels.at(index.row()) : m_shownValues.at(index.row());
    case CopyRole:
        return index.column() == QuantityColumn ? QVariant() : QVariant(copiedValue(row));
    case Qt::TextAlignmentRole:
        return index.column() == ValueColumn ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case Qt::FontRole:
        if (standsOut) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::BackgroundRole:
        return standsOut ? QVariant(m_highlight) : QVariant();
    case Qt::AccessibleDescriptionRole:
        return standsOut ? QVariant(tr("the checked reference")) : QVariant();
    default:
        return {};
    }
}

QVariant LevelSheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return section == QuantityColumn ? tr("Quantity") : tr("Value");
    case CopyRole:
        // Two headings, to stand over the two cells that copiedValue() gives for each row.
        return section == QuantityColumn ? QVariant() : QVariant(QStringList{tr("Value"), tr("Unit")});
    default:
        return {};
    }
}

Qt::ItemFlags LevelSheetModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

} // namespace ui
