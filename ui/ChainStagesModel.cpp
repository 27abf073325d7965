/*
 * Keeps the chain in force next to the rows as texts, which may hold a list that could not be put
 * in force. Each edit, insertion, removal or move changes the rows, tells the view and then calls
 * readRows, which parses the whole list anew. A list that passes goes to setChain, which has
 * showChain rewrite the rows and then emits chainChanged; one that fails leaves chain and rows
 * alone and emits stagesUnusable. As showChain replaces m_rows, no reference or iterator into the
 * rows may be used after readRows.
 */
#include "ui/ChainStagesModel.h"

#include "level/QuotedText.h"
#include "ui/ChainRed.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace ui {

namespace {

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

ChainStagesModel::ChainStagesModel(FollowCheck followCheck, QObject* parent)
    : QAbstractTableModel(parent), m_followCheck(std::move(followCheck))
{
}

// Also the last step of readRows() for a list that passes. The rows are rewritten before the
// signal, so a slot finds chain() and the rows in agreement.
void ChainStagesModel::setChain(level::Chain chain)
{
    m_chain = std::move(chain);
    showChain();
    emit chainChanged();
}

void ChainStagesModel::showChainInForce()
{
    // Rows that already come from the chain in force are left alone, which spares the view a
    // needless update.
    if (m_showsUnusable)
        showChain();
}

// readRows() parses with the same separator that showChain() writes with, so the rows are
// rewritten at once; otherwise steps written in the old form would be read in the new one. Rows
// typed but not in force give way to the chain's. The chain itself is the same, so chainChanged is
// not sent.
void ChainStagesModel::setDecimalSeparator(const std::string& separator)
{
    m_separator = separator;
    showChain();
}

void ChainStagesModel::setErrorRow(int row)
{
    if (row == m_errorRow)
        return;
    // Stored before the signals, as data() compares with m_errorRow when the view asks again.
    // Going from row 1 to row 3 repaints both; -1 and rows that are no longer there are passed
    // over.
    const int was = std::exchange(m_errorRow, row);
    for (const int changed : {was, row})
        if (changed >= 0 && changed < rowCount())
            emit dataChanged(index(changed, 0), index(changed, ColumnCount - 1), {Qt::ForegroundRole});
}

// The rows from the chain in force. As a table's rows are set: those beyond
// the new count go and new ones come at the end, so that the current row and
// an open editor keep their place.
void ChainStagesModel::showChain()
{
    m_showsUnusable = false;
    // Built apart from m_rows, which rowCount() counts and which may therefore change only between
    // the begin and end calls below.
    std::vector<Row> rows;
    rows.reserve(m_chain.stages.size());
    for (const level::ChainStage& stage : m_chain.stages)
        rows.push_back({fromStd(stage.name), fromStd(level::stepsText(stage, m_separator))});
    const int had = rowCount();
    const int count = static_cast<int>(rows.size());
    if (count < had) {
        beginRemoveRows(QModelIndex(), count, had - 1);
        m_rows = std::move(rows);
        endRemoveRows();
    } else if (count > had) {
        beginInsertRows(QModelIndex(), had, count - 1);
        m_rows = std::move(rows);
        endInsertRows();
    } else {
        m_rows = std::move(rows);
    }
    const int kept = std::min(count, had);
    if (kept > 0)
        emit dataChanged(index(0, 0), index(kept - 1, ColumnCount - 1), {Qt::DisplayRole, Qt::EditRole});
}

// The rows read as they stand, blanks around a name or steps left out.
void ChainStagesModel::readRows()
{
    level::Chain chain;
    QStringList lines;
    std::optional<Unusable> why;
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        const QString name = m_rows[row].name.trimmed();
        const QString steps = m_rows[row].steps.trimmed();
        // Rows after the first error are still collected, as the report quotes the whole list;
        // only their parsing is skipped. A row named Amp with the steps gain 20 gives "Amp: gain
        // 20", one without a name gives its steps alone.
        lines << (name.isEmpty() ? steps : name + QStringLiteral(": ") + steps);
        if (why)
            continue;
        level::StageParse parsed = level::parseStage(name.toStdString(), steps.toStdString(), m_separator);
        // The row is reported counting from 1: an error in m_rows[1] names stage 2. The whole line
        // is left empty here and filled in once all rows are collected.
        if (parsed.ok())
            chain.stages.push_back(std::move(*parsed.stage));
        else
            why = Unusable{true, {row + 1, level::cleaned(lines.constLast().toStdString()), parsed.error}, {}};
    }
    // Asked only about a chain whose rows all read; without a check, every such chain is put in
    // force.
    if (!why && m_followCheck) {
        if (std::optional<level::ChainError> error = m_followCheck(chain))
            why = Unusable{false, std::move(*error), {}};
    }
    // Neither m_chain nor the typed rows are touched, so the user can go on correcting them. The
    // flag is what lets showChainInForce() bring the chain's own rows back.
    if (why) {
        m_showsUnusable = true;
        why->line = lines.join(QStringLiteral("; "));
        emit stagesUnusable(*why);
        return;
    }
    setChain(std::move(chain));
}

int ChainStagesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ChainStagesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ChainStagesModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return QVariant();
    const Row& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return index.column() == Name ? row.name : row.steps;
    case Qt::ForegroundRole:
        return index.row() == m_errorRow ? QVariant(chainRed()) : QVariant();
    default:
        return QVariant();
    }
}

QVariant ChainStagesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return section == Name ? tr("Name") : tr("Steps");
    if (role == Qt::ToolTipRole && section == Steps)
        return tr("gain DB, unbal, max LEVEL, adc REF, dac REF or load OHMS, apart by \u201C,\u201D");
    return QVariant();
}

Qt::ItemFlags ChainStagesModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// A cell typed over; the same text again changes nothing.
bool ChainStagesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    Row& row = m_rows[static_cast<std::size_t>(index.row())];
    QString& cell = index.column() == Name ? row.name : row.steps;
    const QString text = value.toString();
    // The edit counts as accepted, but the list is not read again, so an unusable one is not
    // reported a second time.
    if (text == cell)
        return true;
    cell = text;
    // Sent before the list is read, as readRows() sends no dataChanged for a list it cannot put in
    // force. If it can, showChain() announces the rewritten texts itself.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    readRows();
    return true;
}

bool ChainStagesModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // A row equal to rowCount() appends. The count is tested for being positive before it is added
    // as an unsigned number, since a negative one would wrap round.
    if (parent.isValid() || row < 0 || row > rowCount() || count < 1 ||
        m_rows.size() + static_cast<std::size_t>(count) > level::kMaxChainStages)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    m_rows.insert(m_rows.begin() + row, static_cast<std::size_t>(count), Row{QString(), QStringLiteral("gain 0")});
    endInsertRows();
    readRows();
    return true;
}

bool ChainStagesModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // All rows may be removed; readRows() then hands an empty chain to the follow check.
    if (parent.isValid() || row < 0 || count < 1 || row + count > rowCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
    readRows();
    return true;
}

bool ChainStagesModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                                const QModelIndex& destinationParent, int destinationChild)
{
    // beginMoveRows() comes last because once it returns true endMoveRows() has to follow. It
    // refuses a destination inside the moved block or right behind it, where nothing would move.
    if (sourceParent.isValid() || destinationParent.isValid() || sourceRow < 0 || count < 1 ||
        sourceRow + count > rowCount() || destinationChild < 0 || destinationChild > rowCount() ||
        !beginMoveRows(sourceParent, sourceRow, sourceRow + count - 1, destinationParent, destinationChild))
        return false;
    const auto first = m_rows.begin() + sourceRow;
    const auto last = first + count;
    // destinationChild is the row the block goes in front of, counted before the move. With A B C
    // D, moving row 0 to 3 gives B C A D, and moving row 3 to 1 gives A D B C.
    if (destinationChild > sourceRow)
        std::rotate(first, last, m_rows.begin() + destinationChild);
    else
        std::rotate(m_rows.begin() + destinationChild, first, last);
    endMoveRows();
    readRows();
    return true;
}

} // namespace ui
