#pragma once

#include <QList>
#include <QString>
#include <Qt>

class QAbstractItemModel;

namespace ui {

// The role of a cell's text as it is copied for a spreadsheet: a plain
// number without its unit, say, where the view shows both. A QString is one
// copied cell; a QStringList is several (a value and its unit), and the
// header's section gives as many. A cell or section without it is copied as
// it is shown (Qt::DisplayRole).
enum ItemRole { CopyRole = Qt::UserRole + 1 };

// The rows of `model` as tab-separated cells, after a line of the horizontal
// header's sections; every line ends in '\n'.
QString copiedText(const QAbstractItemModel& model, const QList<int>& rows);

} // namespace ui
