#pragma once
// Grid views over a data source: a table view (columns from fields, editors per column, footer sums, find
// panel, incremental search, new-item row) and a card/tile view, both following the dataset's current row
// both ways and reading rows on demand. The navigator is in Navigator.h.
//
//     grdCosteosDBTV->SetDataSource(dtsProduccionCosteos);
//     auto& c = grdCosteosDBTV->AddColumn("id_costeo", "Avance de");
//     c.Editor = ui::ColumnEditor::Lookup;
//     c.SetLookup(dtsCosteos, "id_costeo", "Descripcion");
//     grdCosteosDBTV->AddColumn("Total_MORVE", "Valor MORVE").Editor = ui::ColumnEditor::Currency;
//     grdCosteosDBTV->AddFooterSum("Total_MORVE", "$ ,0.00");
//     grdCosteosDBTV->Navigator()->SetVisibleButtons({6, 8, 9, 10, 11});
#include "platform/db/DataSource.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace ui {

class DBNavigator;
class DBGridView;

enum class ColumnEditor { Default, Text, Memo, Currency, Date, DateTime, Spin, Lookup, Check, Button, Progress };

class GridColumn {
public:
    QString Name;        // the window's component name, optional
    QString FieldName;   // empty for a button column
    QString Caption;     // empty: the field's display label
    bool Visible = true;
    int Width = 0;       // 0: automatic
    ColumnEditor Editor = ColumnEditor::Default;
    bool ReadOnly = false;
    QString DisplayFormat;   // numbers and money (rtl::FormatFloat / FormatCurr pattern); empty: the field's text
    // Lookup editor: the list, its key and its columns; the cell shows the ListFieldIndex column.
    db::DataSource* ListSource = nullptr;
    QString KeyField, ListFields;
    int ListFieldIndex = 0;
    int DropDownWidth = 0;
    // Button column: its text and what a click does (the grid has moved to the row first).
    QString ButtonText = QStringLiteral("...");
    std::function<void()> OnButtonClick;
    // Progress column: the value of a full bar.
    double ProgressMax = 100;
    QColor Color;        // cells, header and footer background
    bool Bold = false;

    GridColumn& SetLookup(db::DataSource* list, const QString& keyField, const QString& listFields, int shownIndex = 0)
    {
        Editor = ColumnEditor::Lookup;
        ListSource = list;
        KeyField = keyField;
        ListFields = listFields;
        ListFieldIndex = shownIndex;
        return *this;
    }
    QString ListDisplayField() const;
};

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
    int NewItemRow() const;                 // -1 without one
    // The text a cell shows.
    QString CellText(int row, int column) const;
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
};

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(DBGridView* grid);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // What setModelData does; false when the editor's text was refused (the error is shown).
    bool WriteEditor(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

protected:
    // Enter in a cell editor writes the cell at once and goes no further (a window's default button must
    // not fire before the text is in the field); in a memo, Shift+Enter or Ctrl+Enter breaks the line.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    DBGridView* FGrid;
};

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
    QToolButton* FindNextButton() const { return FFindNext; }     // the next matching row
    QToolButton* FindClearButton() const { return FFindClear; }   // empties the text
    bool RowMatchesFind(int row) const;
    // Incremental search: typed characters move to the first row whose text in this column starts with them.
    const QString& IncrementalSearchField() const { return FIncSearchField; }
    void SetIncrementalSearchField(const QString& field) { FIncSearchField = field; }
    void IncrementalSearch(const QString& typed);
    const QString& IncrementalSearchText() const { return FIncText; }

    // Writes an open cell editor's text into its field and closes the editor; false (the editor stays open)
    // when its text was refused. The navigator does this before each click.
    bool PostEditor();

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
    QWidget* FFindPanel = nullptr;
    QLineEdit* FFind = nullptr;
    QToolButton* FFindNext = nullptr;
    QToolButton* FFindClear = nullptr;
    DBNavigator* FNavigator = nullptr;
    QVBoxLayout* FLayout = nullptr;
    bool FReadOnly = false;
    bool FNewItemRow = false;
    bool FHeaderVisible = true;
    bool FFooterVisible = false;
    bool FSyncing = false;
    bool FSyncPending = false;
    bool FAutoColumns = false;   // made from the fields; the first AddColumn replaces them
    QString FIncSearchField, FIncText;
    qint64 FIncLast = 0;
    std::function<void()> FOnFocusedRecordChanged, FOnDblClick, FOnDataChanged;
};

// The table view: columns, cell editors, row indicator, footer row with the sums under the columns.
class DBTableView : public DBGridView {
    Q_OBJECT
public:
    explicit DBTableView(QWidget* parent = nullptr);
    QTableView* Table() const { return FTable; }
    void SetHeaderVisible(bool v) override;
    void SetFooterVisible(bool v) override;
    bool IndicatorVisible() const;
    void SetIndicatorVisible(bool v);
    // Whole-row selection (else cell focus).
    void SetRowSelect(bool v);
    // Sizes the columns to the view's width.
    void SetColumnAutoWidth(bool v);
    // Shown in the empty data area when there are no rows.
    const QString& NoDataText() const { return FNoDataText; }

protected:
    void Rebuilt() override;
    void FooterChanged() override;

private:
    QTableView* FTable;
    QWidget* FFooter;
    QString FNoDataText;
    bool FAutoWidth = false;
    friend class FooterBar;
};

// Records as cards (caption and value pairs, check boxes for Boolean fields), stacked at full width, or as
// tiles (text, description and check box) in rows.
class DBCardView : public DBGridView {
    Q_OBJECT
public:
    enum class Layout { Cards, Tiles };
    explicit DBCardView(QWidget* parent = nullptr, Layout layout = Layout::Cards);
    QListView* List() const { return FList; }
    Layout CardLayout() const { return FLayoutKind; }
    // The field shown as the card's caption (tile: its text); the other visible columns follow.
    QString CaptionField;
    QString DescriptionField;   // tiles: the second line
    int CardRowCount() const;   // caption/value lines of a card

protected:
    void Rebuilt() override;

private:
    QListView* FList;
    Layout FLayoutKind;
};

}  // namespace ui
