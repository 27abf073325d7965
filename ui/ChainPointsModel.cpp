#include "ui/ChainPointsModel.h"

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

level::Unit unitOf(level::QuantityKind kind)
{
    level::Unit unit;
    unit.kind = kind;
    return unit;
}

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

void ChainPointsModel::setResult(const level::ChainResult& result, const level::TextRule& rule)
{
    const int had = rowCount();
    const int rows = static_cast<int>(result.points.size());
    const auto take = [&] {
        m_points = result.points;
        m_tightest = result.tightest();
        m_rule = rule;
        m_shown.clear();
        m_shown.reserve(rows * ColumnCount);
        for (const level::ChainPoint& point : m_points)
            for (int column = 0; column < ColumnCount; ++column)
                m_shown << cellText(point, column, false);
    };
    // As a table's rows are set: those beyond the new count go, new ones come at the end.
    if (rows < had) {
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
    const int kept = std::min(rows, had);
    if (kept > 0)
        emit dataChanged(index(0, 0), index(kept - 1, ColumnCount - 1));
}

QString ChainPointsModel::cellText(const level::ChainPoint& point, int column, bool copied) const
{
    const level::Unit levelUnit = unitOf(point.domain == level::Domain::Digital ? level::QuantityKind::dBFS
                                                                                : level::QuantityKind::dBu);
    const auto number = [&](const std::optional<double>& value, level::QuantityKind kind) {
        std::string text;
        if (value)
            level::appendNumberInUnit(text, *value, unitOf(kind), m_rule);
        return fromStd(text);
    };
    const auto quantity = [&](const std::optional<double>& value, level::QuantityKind kind) {
        if (copied)
            return number(value, kind);
        return value ? fromStd(level::quantityText(*value, unitOf(kind), m_rule)) : QString();
    };
    switch (column) {
    case Name:
        return fromStd(point.name);
    case Level:
        return copied ? number(point.level, levelUnit.kind)
                      : fromStd(level::quantityParts(point.level, levelUnit, m_rule).number);
    case Unit:
        return fromStd(copied ? level::unitSymbol(levelUnit)
                              : level::quantityParts(point.level, levelUnit, m_rule).unit);
    case Voltage:
        return quantity(point.voltsRms, level::QuantityKind::VoltsRms);
    case Peak:
        return quantity(point.voltsPeak, level::QuantityKind::VoltsPeak);
    case Power:
        return quantity(point.watts, level::QuantityKind::Watts);
    case Headroom:
        if (copied || !point.headroomDb)
            return number(point.headroomDb, levelUnit.kind);
        return fromStd(level::quantityParts(*point.headroomDb, levelUnit, m_rule).number) + tr(" dB");
    case Limit:
        return fromStd(point.limit);
    case Clips:
        if (point.clips)
            return tr("clips");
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
