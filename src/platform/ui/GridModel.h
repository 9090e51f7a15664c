#pragma once
// The dataset under a grid view as a Qt table model.
#include <QAbstractTableModel>

#include <vector>

namespace db {
class Dataset;
class Field;
}  // namespace db

namespace ui {

class DBGridView;

// The dataset as a table model: one row per row read so far (more are read as the view scrolls), one column
// per grid column, and the new-item row last when the view has one.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(DBGridView* grid);
    ~DatasetModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    db::Dataset* DataSet() const;
    db::Field* FieldOf(int column) const;
    bool IsNewItemRow(int row) const;
    int NewItemRow() const;  // -1 without one
    // The text a cell shows.
    QString CellText(int row, int column) const;
    // Whether that text is empty, told by the value alone wherever it can be (no formatting).
    bool CellTextEmpty(int row, int column) const;
    // Rebuilds from the dataset (row count, columns); deferred while the model writes a cell.
    void Reset();
    // Takes in rows the dataset read by other means (a record count, a locate).
    void SyncRowCount();
    // The user has started changing a cell of the row: the dataset goes to that row and into edit (as its
    // source's AutoEdit allows), so that the navigator can post. The new-item row appends only when written.
    // False when the dataset refused (the error is shown).
    bool BeginEdit(int row);

private:
    DBGridView* FGrid;
    int FRows = 0;
    // Ends a write of ours; true when the dataset asked for a reset meanwhile, which then runs afterwards.
    bool EndWriting();
    bool FWriting = false;
    bool FResetPending = false;
    mutable std::vector<int> FFieldIndexOfColumn;  // the dataset's field of each column as last found
};

}  // namespace ui
