#pragma once

#include "level/Chain.h"

#include <QAbstractTableModel>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// The stages of the chain in force as an editable list: a row a stage, its
// name and its steps. An edit, an added, removed or moved row is read with
// the whole list; a list that reads and can be followed becomes the chain in
// force, its rows rewritten as the chain writes them, and chainChanged says
// so once. A list that cannot be put in force keeps its rows as they were
// typed, and stagesUnusable says why; the chain in force stays. A chain set
// is put in force as an edit's is; the decimal form and the red row change
// how the rows are shown, and nothing else.
class ChainStagesModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { Name, Steps, ColumnCount };

    // Why a chain that reads cannot be followed (its stage counted from 1), or nothing.
    using FollowCheck = std::function<std::optional<level::ChainError>(const level::Chain&)>;

    // Why the list as it stands cannot be put in force.
    struct Unusable {
        bool unread = false;     // a row cannot be read; else the list cannot be followed
        level::ChainError error; // its stage is the row concerned, counted from 1
        QString line;            // the rows as one line, as they were typed
    };

    ChainStagesModel(FollowCheck followCheck, QObject* parent);

    // The chain in force; one set puts its stages in the rows.
    const level::Chain& chain() const { return m_chain; }
    void setChain(level::Chain chain);

    // The rows of the chain in force again, where they show a list that
    // could not be put in force.
    void showChainInForce();

    // The rows rewritten from the chain in force, in this decimal form.
    void setDecimalSeparator(const std::string& separator);

    // The row shown in red, -1 for none.
    void setErrorRow(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // New rows are stages of no gain; no more than level::kMaxChainStages.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
                  int destinationChild) override;

signals:
    void chainChanged();
    void stagesUnusable(const ui::ChainStagesModel::Unusable& why);

private:
    struct Row {
        QString name;
        QString steps;
    };

    void readRows();
    void showChain();

    level::Chain m_chain;
    std::vector<Row> m_rows;
    FollowCheck m_followCheck;
    std::string m_separator = ".";
    int m_errorRow = -1;
    bool m_showsUnusable = false; // the rows are a list that could not be put in force
};

} // namespace ui
