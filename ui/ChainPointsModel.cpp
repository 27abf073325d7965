/*
 * Turns the result of a followed chain into a read-only table of ready-made texts. setResult
 * copies the points, the row to show bold and the decimal form, then has cellText write every
 * shown cell into one flat list, from which data answers each repaint. Copied texts are written
 * only when CopyRole is asked for, through the same cellText, so both forms come from the same
 * stored points and rule. rowCount counts the stored points, so these may change only between the
 * begin and end calls that tell the view of new or removed rows.
 */
#include "ui/ChainPointsModel.h"

#include "level/ChainPointText.h"
#include "level/LevelSheet.h"
#include "ui/ChainRed.h"

#include <QFont>

#include <algorithm>
#include <string>

namespace ui {

namespace {

// Each column's header as shown and as copied, where the copy names its unit.
struct Header {
    const char* shown;
    const char* copied;
};
// One entry a column, in the order of Column, as headerData() looks them up by section; a new
// column needs its entry at the same place. QT_TRANSLATE_NOOP only marks the texts for translation
// and tr() looks them up later, so the context given here must stay the class's full name.
const Header kHeaders[ChainPointsModel::ColumnCount] = {
    {QT_TRANSLATE_NOOP("ui::ChainPointsModel", "Name"), QT_TRANSLATE_NOOP("ui::ChainPointsModel", "Name")},
    {QT_TRANSLATE_NOOP("ui::ChainPointsModel", "Level"), QT_TRANSLATE_NOOP("ui::ChainPointsModel", "Level")},
    {QT_TRANSLATE_NOOP("ui::ChainPointsModel", "Unit"), QT_TRANSLATE_NOOP("ui::ChainPointsModel", "Unit")},
    {QT_TRANSLATE_NOOP("ui::ChainPointsModel", "Voltage"), QT_TRANSLATE_NOOP("ui::ChainPointsModel", "Voltage (V)")},
    {QT_TRANSLATE_NOOP("ui::ChainPointsModel", "Peak"), QT_TRANSLATE_NOOP("ui::ChainPointsModel", "Peak (V)")},
    {QT_TRANSLATE_NOOP("ui::ChainPointsModel", "Power"), QT_TRANSLATE_NOOP("ui::ChainPointsModel", "Power (W)")},
    {QT_TRANSLATE_NOOP("ui::ChainPointsModel", "Headroom"), QT_TRANSLATE_NOOP("ui::ChainPointsModel", "Headroom (dB)")},
    {QT_TRANSLATE_NOOP("ui::ChainPointsModel", "Limit"), QT_TRANSLATE_NOOP("ui::ChainPointsModel", "Limit")},
    {QT_TRANSLATE_NOOP("ui::ChainPointsModel", "Clips"), QT_TRANSLATE_NOOP("ui::ChainPointsModel", "Clips")},
};

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

void ChainPointsModel::setResult(const level::ChainResult& result, const level::TextRule& rule)
{
    // Read before take() replaces m_points, which rowCount() counts.
    const int had = rowCount();
    const int rows = static_cast<int>(result.points.size());
    // The rule is stored before the texts are made, as cellText() reads m_rule. With 9 columns a
    // row, the text of row 2, column 3 lands at 2 * 9 + 3 = 21, which is where data() looks for
    // it.
    const auto take = [&] {
        m_points = result.points;
        m_tightest = result.tightest();
        m_rule = rule;
        m_shown.clear();
        m_shown.reserve(qsizetype{rows} * ColumnCount);
        for (const level::ChainPoint& point : m_points)
            for (int column = 0; column < ColumnCount; ++column)
                m_shown << cellText(point, column, false);
    };
    // As a table's rows are set: those beyond the new count go, new ones come at the end.
    if (rows < had) {
        // From 5 points to 3, rows 3 to 4 go; from 3 points to 5, rows 3 to 4 are new.
        beginRemoveRows(QModelIndex(), rows, had - 1);
        take();
        endRemoveRows();
    } else if (rows > had) {
        beginInsertRows(QModelIndex(), had, rows - 1);
        take();
        endInsertRows();
    } else {
        take();
    }
    // Rows found in both results have new contents. The signal names no roles, so the view takes
    // all of them as changed, the red and the bold included. Without a common row there is no
    // valid index to send.
    const int kept = std::min(rows, had);
    if (kept > 0)
        emit dataChanged(index(0, 0), index(kept - 1, ColumnCount - 1));
}

// Numbers, units and texts as level/ writes a point's cells for every table;
// shown with their units, copied as plain numbers in the header's units.
QString ChainPointsModel::cellText(const level::ChainPoint& point, int column, bool copied) const
{
    const auto cell = [&](level::PointColumn kind) {
        // The unit is left out of a copied number, as the copied header or the Unit column names
        // it.
        if (copied) {
            std::string number;
            level::appendPointNumber(number, point, kind, m_rule);
            return fromStd(number);
        }
        // Where the point has no such quantity, the cell stays empty.
        const std::optional<level::QuantityParts> parts = level::pointCell(point, kind, m_rule);
        return parts ? fromStd(parts->number + ' ' + parts->unit) : QString();
    };
    switch (column) {
    case Name:
        return fromStd(point.name);
    case Level:
        if (copied)
            return cell(level::PointColumn::Level);
        // Level and unit are one quantity spread over two columns: its number is taken here, its
        // unit under Unit. Both rely on pointCell() giving a value for PointColumn::Level.
        return fromStd(level::pointCell(point, level::PointColumn::Level, m_rule)->number);
    case Unit:
        if (copied)
            return fromStd(level::unitSymbol(level::chainLevelUnit(point.domain)));
        return fromStd(level::pointCell(point, level::PointColumn::Level, m_rule)->unit);
    case Voltage:
        return cell(level::PointColumn::VoltsRms);
    case Peak:
        return cell(level::PointColumn::VoltsPeak);
    case Power:
        return cell(level::PointColumn::Watts);
    case Headroom:
        return cell(level::PointColumn::Headroom);
    case Limit:
        return fromStd(point.limit);
    case Clips:
        // The first case that holds is shown, so a point that clips says so even when it is also
        // at full scale.
        if (point.clips)
            return tr("clips");
        if (point.atFullScale)
            return tr("at full scale");
        return point.afterClipAt ? fromStd(level::afterClipText(*point.afterClipAt)) : QString();
    }
    return QString();
}

int ChainPointsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_points.size());
}

int ChainPointsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ChainPointsModel::data(const QModelIndex& index, int role) const
{
    // Turns away invalid indexes, those of another model and those outside the table, so the
    // lookups in m_points and m_shown below stay within their bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const level::ChainPoint& point = m_points[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return m_shown.at(index.row() * ColumnCount + index.column());
    case CopyRole:
        return cellText(point, index.column(), true);
    case Qt::ForegroundRole:
        return point.clips ? QVariant(chainRed()) : QVariant();
    case Qt::FontRole:
        // The starting value -1 matches no row, so nothing is bold then.
        if (index.row() == m_tightest) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() == Name || index.column() == Unit)
            return QVariant();
        return static_cast<int>(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        if (index.column() == Power && point.loadOhms)
            return tr("into %1 ohms").arg(fromStd(level::plainNumber(*point.loadOhms, m_rule.decimalSeparator)));
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant ChainPointsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The section is checked here because it indexes kHeaders directly below.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return tr(kHeaders[section].shown);
    if (role == CopyRole)
        return tr(kHeaders[section].copied);
    return QVariant();
}

Qt::ItemFlags ChainPointsModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

} // namespace ui
