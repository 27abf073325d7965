/*
 * Builds the text from any item model through its header and data alone, a header line first and
 * then the rows in the order given.
 */
#include "ui/CopiedText.h"

#include <QAbstractItemModel>
#include <QStringList>

namespace ui {
namespace {

void appendCells(QStringList& cells, const QVariant& copied, const QVariant& shown)
{
    // The shown value steps in only where the model gives no copied one at all; a copied text that
    // is empty stays an empty cell.
    const QVariant& value = copied.isValid() ? copied : shown;
    // A list spreads over several cells, so the header's section must give as many for the columns
    // to line up.
    if (value.typeId() == QMetaType::QStringList)
        cells += value.toStringList();
    else
        cells += value.toString();
}

QString line(const QStringList& cells)
{
    return cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
}

} // namespace

QString copiedText(const QAbstractItemModel& model, const QList<int>& rows)
{
    QStringList header;
    for (int column = 0; column < model.columnCount(); ++column)
        appendCells(header, model.headerData(column, Qt::Horizontal, CopyRole),
                    model.headerData(column, Qt::Horizontal, Qt::DisplayRole));
    QString text = line(header);
    for (const int row : rows) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column) {
            const QModelIndex index = model.index(row, column);
            appendCells(cells, index.data(CopyRole), index.data(Qt::DisplayRole));
        }
        text += line(cells);
    }
    return text;
}

} // namespace ui
