#pragma once
// What every grid view shares: the data source, columns, the row link to the dataset, find panel, incremental
// search, footer sums, events and the navigator.
#include "platform/db/DataSource.h"
#include "platform/ui/GridColumn.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAbstractItemView;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace ui {

class DBNavigator;
class DatasetModel;

// What the table and the card views share: data source, columns, the row link to the dataset, the find
// panel, incremental search, events and the navigator.
class DBGridView : public QWidget {
    Q_OBJECT
public:
    explicit DBGridView(QWidget* parent = nullptr);
    ~DBGridView() override;

    // The data source must outlive the view, or be unset first.
    db::DataSource* DataSource() const { return FDataSource; }
    void SetDataSource(db::DataSource* ds);
    db::Dataset* DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }
    // Key of the rows (informative: rows are the dataset's).
    QString KeyFieldNames;

    GridColumn& AddColumn(const QString& fieldName, const QString& caption = QString());
    GridColumn& AddButtonColumn(const QString& name, const QString& buttonText, std::function<void()> onClick);
    // By field name or component name, any letter case; nullptr when absent.
    GridColumn* Column(const QString& name) const;
    int ColumnIndex(const QString& name) const;
    int ColumnCount() const { return int(FColumns.size()); }
    GridColumn& ColumnAt(int i) const { return *FColumns.at(size_t(i)); }
    // One column per field of the open dataset, visible as the field is, captioned with its display label.
    // A view that has no columns when its dataset opens creates them this way.
    void CreateColumnsFromFields();
    void ClearColumns();
    // Call after changing a column's properties.
    void ColumnsChanged();

    // No editing, inserting or deleting in the view.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v);
    bool NewItemRowVisible() const { return FNewItemRow; }
    void SetNewItemRowVisible(bool v);
    bool HeaderVisible() const { return FHeaderVisible; }
    virtual void SetHeaderVisible(bool v) { FHeaderVisible = v; }

    // Find panel: rows whose shown text contains the text (any letter case) stay visible, the first of them
    // becomes current.
    bool FindPanelVisible() const;
    void SetFindPanelVisible(bool v);
    QString FindText() const;
    void SetFindText(const QString& text);
    QLineEdit* FindEdit() const { return FFind; }
    QToolButton* FindNextButton() const { return FFindNext; }    // the next matching row
    QToolButton* FindClearButton() const { return FFindClear; }  // empties the text
    bool RowMatchesFind(int row) const;
    // Incremental search: typed characters move to the first row whose text in this column starts with them.
    const QString& IncrementalSearchField() const { return FIncSearchField; }
    void SetIncrementalSearchField(const QString& field) { FIncSearchField = field; }
    void IncrementalSearch(const QString& typed);
    const QString& IncrementalSearchText() const { return FIncText; }

    // Writes an open cell editor's text into its field and closes the editor; false (the editor stays open)
    // when its text was refused. The navigator does this before each click.
    bool PostEditor();
    // Closes an open cell editor without writing its text (the window is being left without keeping it).
    void DropEditor();

    // Keyboard moves between cells. Tab and Shift+Tab go to the next or previous cell (else to the window's
    // next or previous control); Enter and Shift+Enter do the same (else Enter writes the cell and stays).
    // Past a row's last or first cell the move goes on to the next or previous row when cell focus cycles;
    // else Tab leaves the grid and Enter stays. A move from an open editor writes it first and opens the
    // editor of the cell it reaches.
    bool TabMovesBetweenCells() const { return FTabMovesBetweenCells; }
    void SetTabMovesBetweenCells(bool v) { FTabMovesBetweenCells = v; }
    bool EnterMovesToNextCell() const { return FEnterMovesToNextCell; }
    void SetEnterMovesToNextCell(bool v) { FEnterMovesToNextCell = v; }
    bool CellFocusCycles() const { return FCellFocusCycles; }
    void SetCellFocusCycles(bool v) { FCellFocusCycles = v; }
    // One move as Tab or Enter does it from the cell at `row` and `column`; false when there is no cell to
    // go to.
    bool MoveToNextCell(int row, int column, bool forward, bool edit);
    // Tab from a cell whose move found no cell: focus goes to the window's next or previous control.
    void LeaveByTab(bool forward);
    // A move that passes the end (or the start) of `row` is offered here first (a detail level takes it into
    // or out of its nested rows); true when it was taken.
    void SetOnMovePastRow(std::function<bool(int row, bool forward, bool edit)> h) { FOnMovePastRow = std::move(h); }
    // The first (or last) cell of `row` that keyboard moves reach becomes current, and the view takes the
    // keyboard focus; with `edit`, the cell's editor opens. False when the row has no such cell.
    bool FocusCell(int row, bool first, bool edit);
    // The row being inserted or edited takes the keyboard focus on its first editable cell, so that what is
    // typed next goes there. Runs after the navigator's insert, append and edit buttons and after the items
    // of a context menu (SetPopupMenu) run from the view.
    void FocusEditedRow();

    // The navigator under the view (created on first use, shown with SetNavigatorVisible).
    DBNavigator* Navigator();
    void SetNavigatorVisible(bool v);

    // Footer sums (table view). The sum of the field over every row: null without rows, money exact.
    void AddFooterSum(const QString& fieldName, const QString& format);
    QVariant FooterSum(const QString& fieldName) const;
    QString FooterText(const QString& fieldName) const;
    bool FooterVisible() const { return FFooterVisible; }
    virtual void SetFooterVisible(bool v) { FFooterVisible = v; }

    DatasetModel* Model() const { return FModel; }
    QAbstractItemView* ItemView() const { return FItemView; }
    // The dataset row of the focused row of the view (0-based), -1 for none or the new-item row.
    int FocusedRow() const;
    void FocusRow(int row);

    // Events: the focused row changed; a row was double-clicked; the data changed (after the footer).
    void SetOnFocusedRecordChanged(std::function<void()> h) { FOnFocusedRecordChanged = std::move(h); }
    void SetOnDblClick(std::function<void()> h) { FOnDblClick = std::move(h); }
    void SetOnDataChanged(std::function<void()> h) { FOnDataChanged = std::move(h); }

    // Internal.
    void DataEvent(db::DataEvent e, db::Field* f);
    void ViewRowChanged(int row);
    void ShowDatasetRow();
    void RunButton(int row, int column);
    bool SyncingRow() const { return FSyncing; }

protected:
    void SetItemView(QAbstractItemView* view, QWidget* body);
    // The cell of `row` after (or before) `column` that keyboard moves reach; invalid past the row's end.
    // `column` may be -1 or ColumnCount() to ask for the row's first or last cell.
    virtual QModelIndex CellBeside(int row, int column, bool forward) const;
    virtual void Rebuilt() {}
    virtual void FooterChanged() {}
    bool eventFilter(QObject* o, QEvent* e) override;

    std::vector<std::unique_ptr<GridColumn>> FColumns;
    struct FooterSumItem {
        QString Field, Format;
        QVariant Value;
    };
    std::vector<FooterSumItem> FSums;

private:
    void ComputeFooter();
    void ApplyFind();
    db::DataSource* FDataSource = nullptr;
    int FToken = 0;
    DatasetModel* FModel = nullptr;
    QAbstractItemView* FItemView = nullptr;
    // kept apart so that the event filter never asks a view that is being destroyed for its viewport
    QWidget* FViewport = nullptr;
    QWidget* FFindPanel = nullptr;
    QLineEdit* FFind = nullptr;
    QToolButton* FFindNext = nullptr;
    QToolButton* FFindClear = nullptr;
    DBNavigator* FNavigator = nullptr;
    QVBoxLayout* FLayout = nullptr;
    bool FReadOnly = false;
    bool FTabMovesBetweenCells = false;
    bool FEnterMovesToNextCell = false;
    bool FCellFocusCycles = false;
    bool FNewItemRow = false;
    bool FHeaderVisible = true;
    bool FFooterVisible = false;
    bool FSyncing = false;
    bool FSyncPending = false;
    bool FAutoColumns = false;  // made from the fields; the first AddColumn replaces them
    QString FIncSearchField, FIncText;
    qint64 FIncLast = 0;
    std::function<void()> FOnFocusedRecordChanged, FOnDblClick, FOnDataChanged;
    std::function<bool(int, bool, bool)> FOnMovePastRow;
};

}  // namespace ui
