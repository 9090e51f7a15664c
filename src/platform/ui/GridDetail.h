#pragma once
// The detail level of a table view: a row of the master view expands (the "+" box in its row indicator, or
// the + key; - closes it) to show its detail rows in a view of their own, nested under the row, with its
// own columns, editors, navigator and header row. The detail rows are those whose detail key equals the
// row's master key: the detail dataset is range-linked to the master while the level lives, so opening a
// row costs that row's stretch of the detail rows, however many the dataset holds. One row is open at a
// time and it is the focused row: focusing another row closes it; the open detail follows edits and posts
// of its row. From the keyboard, Down on the open row goes into its detail rows and Down past the last of them
// to the next row, Up from the first goes back to the open row; Tab and Enter run through the detail cells
// between the row's last cell and the next row's first; Left on a row's first cell closes it.
//
//     auto* sub = new ui::GridDetailLevel(grdPartidasDBTV);
//     sub->View()->SetDataSource(&dm->dtsProduccionSubpartidas);
//     sub->View()->AddColumn("Descripcion").Editor = ui::ColumnEditor::Memo;
//     sub->SetKeys("id_produccionPartida", "id_produccionPartida");
//
// A separate edit form (GridEditForm) edits one row of a view in a dialog; a level may open it for its
// view's rows on a double click.
#include "platform/ui/Dialog.h"
#include "platform/ui/Grid.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

class QKeyEvent;
class QMenu;

namespace ui {

class GridEditForm;

class GridDetailLevel : public QObject {
    Q_OBJECT
public:
    explicit GridDetailLevel(DBTableView* master);
    // Gives the detail dataset its own link back (a pending detail row is cancelled first).
    ~GridDetailLevel() override;

    DBTableView* Master() const { return FMaster; }
    DBTableView* View() const { return FView; }
    // The master's field and the detail's field that match; after the detail view has its data source.
    void SetKeys(const QString& masterKeyField, const QString& detailKeyField);
    const QString& MasterKeyField() const { return FMasterKey; }
    const QString& DetailKeyField() const { return FDetailKey; }

    // The open row (master view row, 0-based), -1 for none.
    int ExpandedRow() const { return FRow; }
    // Focuses the row (posting a pending master row first) and opens it; false when it cannot be focused or
    // is the new-item row.
    bool Expand(int row);
    void Collapse();
    void Toggle(int row);
    // The widget that holds the nested view under the open row (hidden while none is open).
    QWidget* DetailHost() const { return FHost; }
    // Pixel height of a master row with nothing open.
    int BaseRowHeight() const;
    // Rows of the detail view shown before it scrolls.
    int MaxVisibleRows() const { return FMaxRows; }
    void SetMaxVisibleRows(int n)
    {
        FMaxRows = qMax(1, n);
        Relayout();
    }

    // A double click on a detail row opens the separate edit form for it; the handler sets its caption,
    // border and size before it shows.
    void SetEditFormEnabled(bool v) { FEditForm = v; }
    bool EditFormEnabled() const { return FEditForm; }
    void SetOnEditFormInitialize(std::function<void(GridEditForm&)> h) { FOnEditFormInitialize = std::move(h); }
    // Opens the edit form on the detail view's current row, modally; returns its modal result.
    int ShowEditForm();

    // Internal.
    QRect ExpanderRect(int row) const;  // in the row indicator's coordinates
    void Relayout();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ModelReset();
    void MasterRowChanged(int row);
    int DetailHeight() const;
    QVariant MasterKeyAt(int row) const;
    int FindRowByKey(const QVariant& key) const;
    void SetRowHeight(int row, int height);
    bool MasterKey(QKeyEvent* e);
    bool DetailKey(QKeyEvent* e);
    // Into the open row's detail rows, at the first or the last one.
    bool EnterDetail(bool first, bool edit);
    // Out of the detail rows to the open row (`below` false) or to the row under it, at its first cell
    // (`cell` 1), its last (-1) or the master's current column (0); what is pending in the detail is stored
    // first, and a refused row keeps the focus where it is (true: the move is taken either way).
    bool LeaveDetail(bool below, int cell, bool edit);

    DBTableView* FMaster;
    DBTableView* FView;
    QWidget* FHost;
    // Compared with, never followed: the master's table sends the filter its last events (a child
    // removed) after the nested view inside it has been deleted.
    QObject* FDetailViewport = nullptr;
    QObject* FDetailTable = nullptr;
    QString FMasterKey, FDetailKey;
    // the detail dataset's own link, given back at the end
    db::Dataset* FLinked = nullptr;
    db::DataSource* FOldMaster = nullptr;
    QString FOldMasterFields, FOldIndex;
    int FRow = -1;
    QVariant FKey;
    int FMaxRows = 6;
    bool FEditForm = false;
    bool FLayoutPending = false;
    std::function<void(GridEditForm&)> FOnEditFormInitialize;
};

// One row of a view in a dialog: a label and a data-aware editor per visible column (memo fields in a memo,
// button columns as buttons beside the editor before them), "Aceptar" posts the row and closes, "Cancelar"
// cancels it.
class GridEditForm : public Form {
    Q_OBJECT
public:
    explicit GridEditForm(DBGridView* view, QWidget* parent = nullptr);
    DBGridView* View() const { return FView; }
    // The editor of a column (by field or component name), nullptr when none.
    QWidget* Editor(const QString& column) const;
    Button* btnAceptar;
    Button* btnCancelar;

protected:
    void done(int r) override;

private:
    DBGridView* FView;
    QList<QPair<QString, QWidget*>> FEditors;
};

// Shows the menu at the mouse on a right click in the view's rows.
void SetPopupMenu(DBGridView* view, QMenu* menu);

}  // namespace ui
