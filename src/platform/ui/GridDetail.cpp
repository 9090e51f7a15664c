#include "platform/ui/GridDetail.h"

#include "platform/db/Field.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Translation.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace ui {

namespace {

constexpr int kBox = 9;      // the expander box
constexpr int kIndent = 16;  // the nested view starts right of the master's expander column

// The row indicator with an expander box on the left of every data row.
class ExpanderHeader : public QHeaderView {
public:
    ExpanderHeader(GridDetailLevel* level, QWidget* parent) : QHeaderView(Qt::Vertical, parent), FLevel(level)
    {
        setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setHighlightSections(false);
        setSectionsClickable(true);
    }

protected:
    void paintSection(QPainter* p, const QRect& rect, int logical) const override
    {
        const int base = qMin(rect.height(), FLevel->BaseRowHeight());
        if (rect.height() > base) {
            p->fillRect(rect.adjusted(0, base, 0, 0), palette().color(QPalette::Button));
            p->setPen(palette().color(QPalette::Mid));
            p->drawLine(rect.left() + 3 + kBox / 2, rect.top() + base, rect.left() + 3 + kBox / 2, rect.bottom());
        }
        p->save();
        QHeaderView::paintSection(p, QRect(rect.left(), rect.top(), rect.width(), base), logical);
        p->restore();
        const DatasetModel* m = FLevel->Master()->Model();
        if (m->IsNewItemRow(logical)) return;
        const QRect box(rect.left() + 3, rect.top() + (base - kBox) / 2, kBox - 1, kBox - 1);
        p->save();
        p->setPen(palette().color(QPalette::Mid));
        p->setBrush(palette().color(QPalette::Base));
        p->drawRect(box);
        p->setPen(palette().color(QPalette::Text));
        const int cy = box.top() + box.height() / 2, cx = box.left() + box.width() / 2;
        p->drawLine(box.left() + 2, cy, box.right() - 2, cy);
        if (FLevel->ExpandedRow() != logical) p->drawLine(cx, box.top() + 2, cx, box.bottom() - 2);
        p->restore();
    }

    QSize sectionSizeFromContents(int logical) const override
    {
        QSize s = QHeaderView::sectionSizeFromContents(logical);
        s.setWidth(s.width() + kBox + 4);
        return s;
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        const QPoint pos = e->position().toPoint();
        const int row = logicalIndexAt(pos);
        if (row >= 0 && e->button() == Qt::LeftButton &&
            FLevel->ExpanderRect(row).adjusted(-2, -2, 2, 2).contains(pos)) {
            FLevel->Toggle(row);
            e->accept();
            return;
        }
        QHeaderView::mousePressEvent(e);
    }

private:
    GridDetailLevel* FLevel;
};

// The master's cells keep the height of a closed row; the nested view fills the rest of an open one.
class MasterDelegate : public GridDelegate {
public:
    MasterDelegate(DBGridView* grid, GridDetailLevel* level) : GridDelegate(grid), FLevel(level) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        GridDelegate::paint(p, Top(option, index), index);
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override
    {
        GridDelegate::updateEditorGeometry(editor, Top(option, index), index);
    }
    bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        return GridDelegate::editorEvent(e, model, Top(option, index), index);
    }

private:
    QStyleOptionViewItem Top(const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        QStyleOptionViewItem o(option);
        if (index.row() == FLevel->ExpandedRow()) o.rect.setHeight(qMin(option.rect.height(), FLevel->BaseRowHeight()));
        return o;
    }
    GridDetailLevel* FLevel;
};

bool IsMemoField(const db::Field* f)
{
    return f && (f->DataType() == db::FieldType::Memo || f->DataType() == db::FieldType::WideMemo);
}

}  // namespace

// ---- detail level ---------------------------------------------------------------------------------------------

GridDetailLevel::GridDetailLevel(DBTableView* master) : QObject(master), FMaster(master)
{
    QTableView* t = master->Table();
    auto* frame = new QFrame(t->viewport());
    frame->setObjectName(QStringLiteral("DetailHost"));
    frame->setAutoFillBackground(true);
    frame->setFrameShape(QFrame::NoFrame);
    FHost = frame;
    auto* lay = new QHBoxLayout(FHost);
    lay->setContentsMargins(kIndent, 1, 2, 3);
    FView = new DBTableView(FHost);
    lay->addWidget(FView);
    FHost->hide();

    QHeaderView* old = t->verticalHeader();
    auto* header = new ExpanderHeader(this, t);
    header->setDefaultSectionSize(old->defaultSectionSize());
    header->setMinimumWidth(qMax(old->minimumWidth(), 18) + kBox + 4);
    header->setVisible(!old->isHidden());
    t->setVerticalHeader(header);
    QAbstractItemDelegate* oldDelegate = t->itemDelegate();
    t->setItemDelegate(new MasterDelegate(master, this));
    if (oldDelegate) oldDelegate->deleteLater();

    t->installEventFilter(this);
    t->viewport()->installEventFilter(this);
    FDetailViewport = FView->Table()->viewport();
    FDetailViewport->installEventFilter(this);
    FDetailTable = FView->Table();
    FDetailTable->installEventFilter(this);
    // Tab and Enter past the open row go through its detail cells, and back out of them
    master->SetOnMovePastRow(
        [this](int row, bool forward, bool edit) { return forward && row == FRow && EnterDetail(true, edit); });
    FView->SetOnMovePastRow([this](int row, bool forward, bool edit) {
        if (FRow < 0) return false;
        if (!forward && row == 0) return LeaveDetail(false, -1, edit);
        if (forward && row == FView->Model()->rowCount() - 1) return LeaveDetail(true, 1, edit);
        return false;
    });

    DatasetModel* m = master->Model();
    connect(m, &QAbstractItemModel::modelReset, this, [this] { ModelReset(); });
    connect(m, &QAbstractItemModel::rowsInserted, this, [this] { Relayout(); });
    connect(m, &QAbstractItemModel::rowsRemoved, this, [this] { Relayout(); });
    connect(t->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Relayout(); });
    connect(header, &QHeaderView::sectionResized, this, [this] { Relayout(); });
    connect(t->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) { MasterRowChanged(cur.isValid() ? cur.row() : -1); });
    // the open row grows and shrinks with its detail rows
    auto resize = [this] {
        if (FRow < 0) return;
        SetRowHeight(FRow, BaseRowHeight() + DetailHeight());
        Relayout();
    };
    DatasetModel* dm = FView->Model();
    connect(dm, &QAbstractItemModel::modelReset, this, resize);
    connect(dm, &QAbstractItemModel::rowsInserted, this, resize);
    connect(dm, &QAbstractItemModel::rowsRemoved, this, resize);
}

GridDetailLevel::~GridDetailLevel()
{
    if (!FLinked) return;
    db::Dataset* d = FLinked;
    try {
        if (d->Active() && d->State() != db::DataSetState::Browse) d->Cancel();
        // the index first: a dataset that held one range reads its rows again as a plain select, on demand;
        // set twice so that the rows are laid out again even when the index is the same
        d->SetIndexFieldNames(QString());
        d->SetMasterSource(FOldMaster);
        d->SetMasterFields(FOldMasterFields);
        d->SetIndexFieldNames(FOldIndex);
    } catch (...) {
        // nothing may leave a destructor; the dataset keeps its rows as they are
    }
}

void GridDetailLevel::SetKeys(const QString& masterKeyField, const QString& detailKeyField)
{
    FMasterKey = masterKeyField;
    FDetailKey = detailKeyField;
    db::Dataset* d = FView->DataSet();
    if (!d || !FMaster->DataSource()) return;
    if (!FLinked) {
        FLinked = d;
        FOldMaster = d->MasterSource();
        FOldMasterFields = d->MasterFields();
        FOldIndex = d->IndexFieldNames();
    }
    // a range link: the detail rows in key order, each master row its stretch of them (on SQLite the
    // stretch alone is read); the index last, once the link is whole, so that the rows are read once
    d->SetMasterSource(nullptr);
    d->SetIndexFieldNames(QString());
    d->SetMasterFields(masterKeyField);
    d->SetMasterSource(FMaster->DataSource());
    d->SetIndexFieldNames(detailKeyField);
    FMaster->DataSource()->NotifyDetails(nullptr);
}

int GridDetailLevel::BaseRowHeight() const
{
    return FMaster->Table()->verticalHeader()->defaultSectionSize();
}

QRect GridDetailLevel::ExpanderRect(int row) const
{
    QHeaderView* h = FMaster->Table()->verticalHeader();
    const int top = h->sectionViewportPosition(row);
    return {3, top + (BaseRowHeight() - kBox) / 2, kBox - 1, kBox - 1};
}

QVariant GridDetailLevel::MasterKeyAt(int row) const
{
    db::Dataset* d = FMaster->DataSet();
    db::Field* f = d && d->Active() ? d->FindField(FMasterKey) : nullptr;
    if (!f || row < 0 || row >= d->LoadedRowCount()) return {};
    return d->ValueAt(row, *f);
}

int GridDetailLevel::FindRowByKey(const QVariant& key) const
{
    db::Dataset* d = FMaster->DataSet();
    if (key.isNull() || !d || !d->Active()) return -1;
    const int cur = d->RecNo() - 1;
    if (cur >= 0 && db::ValuesEqual(MasterKeyAt(cur), key)) return cur;
    for (int r = 0; r < d->LoadedRowCount(); ++r)
        if (db::ValuesEqual(MasterKeyAt(r), key)) return r;
    return -1;
}

void GridDetailLevel::SetRowHeight(int row, int height)
{
    QTableView* t = FMaster->Table();
    if (row < 0 || row >= FMaster->Model()->rowCount()) return;
    if (t->rowHeight(row) != height) t->setRowHeight(row, height);
}

int GridDetailLevel::DetailHeight() const
{
    QTableView* dt = FView->Table();
    const int rows = qBound(1, FView->Model()->rowCount(), FMaxRows);
    int h = rows * dt->verticalHeader()->defaultSectionSize() + 2 * FView->FrameWidth() + 2;
    if (!dt->horizontalHeader()->isHidden()) h += dt->horizontalHeader()->sizeHint().height();
    if (FView->FooterVisible()) h += FView->fontMetrics().height() + 8;
    if (auto* nav = FView->findChild<DBNavigator*>(); nav && !nav->isHidden()) h += nav->sizeHint().height();
    if (FView->FindPanelVisible()) h += FView->FindEdit()->sizeHint().height() + 4;
    h += 4;  // the host's margins
    // an open row never needs more than the view shows
    const int room = FMaster->Table()->viewport()->height() - BaseRowHeight() - 2;
    return room > 60 ? qMin(h, room) : h;
}

bool GridDetailLevel::Expand(int row)
{
    DatasetModel* m = FMaster->Model();
    db::Dataset* d = FMaster->DataSet();
    if (!d || row < 0 || row >= m->rowCount() || m->IsNewItemRow(row)) return false;
    if (FRow == row) return true;
    if (FRow >= 0) Collapse();
    if (FRow >= 0) return false;
    if (!FMaster->PostEditor()) return false;
    const bool ok = Guard([&] {
        FMaster->FocusRow(row);
        if (d->RecNo() != row + 1) d->SetRecNo(row + 1);
        // a row being typed is stored before rows can hang from it
        d->CheckBrowseMode();
    });
    if (!ok || d->RecNo() != row + 1) return false;
    FRow = row;
    FKey = MasterKeyAt(row);
    SetRowHeight(row, BaseRowHeight() + DetailHeight());
    Relayout();
    FMaster->Table()->verticalHeader()->viewport()->update();
    FMaster->Table()->scrollTo(m->index(row, qMax(0, FMaster->Table()->currentIndex().column())));
    return true;
}

void GridDetailLevel::Collapse()
{
    if (FRow < 0) return;
    // what is being typed in the detail is stored first; a refused row keeps it open
    if (!FView->PostEditor()) return;
    db::Dataset* d = FView->DataSet();
    if (d && d->Active() && d->State() != db::DataSetState::Browse && !Guard([&] { d->CheckBrowseMode(); })) return;
    const int row = FRow;
    FRow = -1;
    FKey = QVariant();
    FHost->hide();
    SetRowHeight(row, BaseRowHeight());
    FMaster->Table()->verticalHeader()->viewport()->update();
}

void GridDetailLevel::Toggle(int row)
{
    if (row == FRow)
        Collapse();
    else
        Expand(row);
}

void GridDetailLevel::ModelReset()
{
    if (FRow < 0) return;
    const int row = FindRowByKey(FKey);
    if (row < 0) {
        FRow = -1;
        FKey = QVariant();
        FHost->hide();
        return;
    }
    FRow = row;
    SetRowHeight(row, BaseRowHeight() + DetailHeight());
    Relayout();
}

void GridDetailLevel::MasterRowChanged(int row)
{
    if (FRow < 0 || row < 0 || row == FRow) return;
    // the detail dataset follows the focused row: an open row that lost the focus closes
    const int old = FRow;
    FRow = -1;
    FKey = QVariant();
    FHost->hide();
    SetRowHeight(old, BaseRowHeight());
}

void GridDetailLevel::Relayout()
{
    if (FLayoutPending) return;
    FLayoutPending = true;
    // after the view has laid out its rows
    QTimer::singleShot(0, this, [this] {
        FLayoutPending = false;
        QTableView* t = FMaster->Table();
        if (FRow < 0 || FRow >= FMaster->Model()->rowCount() || t->isRowHidden(FRow)) {
            FHost->hide();
            return;
        }
        const int base = BaseRowHeight();
        // the rows' heights go back to the default when the view is rebuilt (a post of the line): the open
        // row takes its height again, or its detail would have none
        SetRowHeight(FRow, base + DetailHeight());
        const int y = t->rowViewportPosition(FRow);
        FHost->setGeometry(0, y + base, t->viewport()->width(), qMax(0, t->rowHeight(FRow) - base));
        FHost->show();
        FHost->raise();
    });
}

namespace {

bool PlainKey(const QKeyEvent* e)
{
    return !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier));
}

// No shown column left of the current cell (or whole rows selected): Left has no cell to go to.
bool AtFirstCell(QTableView* t)
{
    if (t->selectionBehavior() == QAbstractItemView::SelectRows) return true;
    const int column = t->currentIndex().column();
    for (int c = column - 1; c >= 0; --c)
        if (!t->isColumnHidden(c)) return false;
    return true;
}

}  // namespace

bool GridDetailLevel::EnterDetail(bool first, bool edit)
{
    const int rows = FView->Model()->rowCount();
    if (FRow < 0 || rows == 0) return false;
    // the line is stored before its detail rows are worked on, as a move to another line stores it
    if (!FMaster->PostEditor()) return true;
    db::Dataset* d = FMaster->DataSet();
    if (d && d->State() != db::DataSetState::Browse && !Guard([&] { d->CheckBrowseMode(); })) return true;
    if (FRow < 0) return false;
    return FView->FocusCell(first ? 0 : FView->Model()->rowCount() - 1, first, edit);
}

bool GridDetailLevel::LeaveDetail(bool below, int cell, bool edit)
{
    if (FRow < 0) return false;
    const int target = below ? FRow + 1 : FRow;
    if (target >= FMaster->Model()->rowCount()) return false;
    if (!FView->PostEditor()) return true;
    db::Dataset* d = FView->DataSet();
    if (d && d->Active() && d->State() != db::DataSetState::Browse && !Guard([&] { d->CheckBrowseMode(); }))
        return true;
    // the focus first: the row under the open one closes it, and its nested view with it
    if (cell != 0 && FMaster->FocusCell(target, cell > 0, edit)) return true;
    QTableView* t = FMaster->Table();
    t->setFocus(Qt::OtherFocusReason);
    t->setCurrentIndex(FMaster->Model()->index(target, qMax(0, t->currentIndex().column())));
    return true;
}

bool GridDetailLevel::MasterKey(QKeyEvent* e)
{
    QTableView* t = FMaster->Table();
    const bool plus = e->key() == Qt::Key_Plus, minus = e->key() == Qt::Key_Minus;
    const int row = t->currentIndex().isValid() ? t->currentIndex().row() : -1;
    if ((plus || minus) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (plus)
            Expand(row);
        else if (row == FRow)
            Collapse();
        return true;
    }
    if (!PlainKey(e) || row < 0 || row != FRow) return false;
    if (e->key() == Qt::Key_Down) return EnterDetail(true, false);
    if (e->key() == Qt::Key_Left && AtFirstCell(t)) {
        Collapse();
        return true;
    }
    return false;
}

bool GridDetailLevel::DetailKey(QKeyEvent* e)
{
    if (FRow < 0 || !PlainKey(e)) return false;
    QTableView* dt = FView->Table();
    const int row = dt->currentIndex().isValid() ? dt->currentIndex().row() : -1;
    const int last = FView->Model()->rowCount() - 1;
    // the rows are the view's own: a move that finds no row there leaves it, never the master's row below
    if (e->key() == Qt::Key_Down && row >= last) {
        LeaveDetail(true, 0, false);
        return true;
    }
    if (e->key() == Qt::Key_Up && row <= 0) {
        LeaveDetail(false, 0, false);
        return true;
    }
    if (e->key() == Qt::Key_Left && AtFirstCell(dt)) {
        if (LeaveDetail(false, 0, false) && FMaster->Table()->hasFocus()) Collapse();
        return true;
    }
    return false;
}

bool GridDetailLevel::eventFilter(QObject* o, QEvent* e)
{
    // Only the events handled here reach the views: the filter also sees the events that the master's
    // views send while they are being destroyed, when no member of theirs may be called.
    const QEvent::Type type = e->type();
    if (type != QEvent::KeyPress && type != QEvent::Resize && type != QEvent::MouseButtonDblClick)
        return QObject::eventFilter(o, e);
    QTableView* t = FMaster->Table();
    if (o == t && e->type() == QEvent::KeyPress) {
        if (MasterKey(static_cast<QKeyEvent*>(e))) return true;
    } else if (o == FDetailTable && e->type() == QEvent::KeyPress) {
        if (DetailKey(static_cast<QKeyEvent*>(e))) return true;
    } else if (o == t->viewport() && e->type() == QEvent::KeyPress) {
        // a key the nested view left unused is not the master row's (typing would open the row's editor);
        // Enter and Esc go on to the window. Keys of the master's own cell editors go on as ever.
        auto* ke = static_cast<QKeyEvent*>(e);
        const int k = ke->key();
        QWidget* from = QApplication::focusWidget();
        if (from && FHost->isAncestorOf(from) && k != Qt::Key_Escape && k != Qt::Key_Return && k != Qt::Key_Enter) {
            ke->accept();
            return true;
        }
    } else if (o == t->viewport() && e->type() == QEvent::Resize) {
        if (FRow >= 0) SetRowHeight(FRow, BaseRowHeight() + DetailHeight());
        Relayout();
    } else if (o == FDetailViewport && e->type() == QEvent::MouseButtonDblClick && FEditForm) {
        const QModelIndex idx = FView->Table()->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        if (idx.isValid() && !FView->Model()->IsNewItemRow(idx.row())) {
            FView->FocusRow(idx.row());
            QTimer::singleShot(0, this, [this] { ShowEditForm(); });
            return true;
        }
    }
    return QObject::eventFilter(o, e);
}

int GridDetailLevel::ShowEditForm()
{
    if (FView->FocusedRow() < 0 || !FView->PostEditor()) return mrNone;
    GridEditForm frm(FView, FView->window());
    if (FOnEditFormInitialize && !Guard([&] { FOnEditFormInitialize(frm); })) return mrNone;
    return frm.ShowModal();
}

// ---- edit form ------------------------------------------------------------------------------------------------

GridEditForm::GridEditForm(DBGridView* view, QWidget* parent) : Form(parent), FView(view)
{
    setObjectName(QStringLiteral("GridEditForm"));
    db::DataSource* ds = view->DataSource();
    db::Dataset* d = view->DataSet();
    auto* grid = new QGridLayout;
    int fila = 0;
    QHBoxLayout* previa = nullptr;
    for (int i = 0; i < view->ColumnCount(); ++i) {
        const GridColumn& c = view->ColumnAt(i);
        if (!c.Visible) continue;
        if (c.Editor == ColumnEditor::Button) {
            auto* b = new Button(c.ButtonText, this);
            b->setObjectName(c.Name);
            b->SetOnClick(c.OnButtonClick);
            if (!c.Glyph.isNull()) b->setIcon(c.Glyph);
            if (!previa) {
                previa = new QHBoxLayout;
                grid->addLayout(previa, fila++, 1);
            }
            previa->addWidget(b, 0, Qt::AlignTop);
            FEditors.append({c.Name, b});
            continue;
        }
        db::Field* f = d && d->Active() ? d->FindField(c.FieldName) : nullptr;
        if (!f) continue;
        QWidget* editor = nullptr;
        if (c.Editor == ColumnEditor::Memo || (c.Editor == ColumnEditor::Default && IsMemoField(f))) {
            auto* m = new DBMemo(this);
            m->Bind(ds, c.FieldName);
            editor = m;
        } else if (c.Editor == ColumnEditor::Lookup) {
            if (c.OnListNeeded && !Guard([&] { c.OnListNeeded(); })) continue;
            auto* l = new DBLookupComboBox(this);
            l->Bind(ds, c.FieldName);
            l->SetListSource(c.ListSource, c.KeyField, c.ListFields);
            l->SetListFieldIndex(c.ListFieldIndex);
            editor = l;
        } else if (c.Editor == ColumnEditor::Check || f->DataType() == db::FieldType::Boolean) {
            auto* k = new DBCheckBox(this);
            k->Bind(ds, c.FieldName);
            editor = k;
        } else {
            auto* e = new DBEdit(this);
            e->Bind(ds, c.FieldName);
            editor = e;
        }
        editor->setObjectName(c.FieldName);
        const QString caption = c.Caption.isEmpty() ? f->DisplayLabel() : c.Caption;
        auto* label = new QLabel(caption + u':', this);
        label->setBuddy(editor);
        grid->addWidget(label, fila, 0, Qt::AlignRight | Qt::AlignTop);
        previa = new QHBoxLayout;
        previa->addWidget(editor, 1);
        grid->addLayout(previa, fila, 1);
        grid->setRowStretch(fila, IsMemoField(f) ? 1 : 0);
        ++fila;
        FEditors.append({c.FieldName, editor});
    }
    grid->setColumnStretch(1, 1);

    btnAceptar = new Button(Translation::Text(TextKeys::EditFormOk), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnCancelar = new Button(Translation::Text(TextKeys::EditFormCancel), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->SetCancel(true);
    btnCancelar->SetModalResult(mrCancel);
    btnAceptar->SetOnClick([this] {
        db::Dataset* ds = FView->DataSet();
        if (ds && ds->Active()) ds->CheckBrowseMode();  // a refused row keeps the form open
        SetModalResult(mrOk);
    });
    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    pie->addWidget(btnAceptar);
    pie->addWidget(btnCancelar);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(grid, 1);
    raiz->addLayout(pie);
}

QWidget* GridEditForm::Editor(const QString& column) const
{
    for (const auto& [name, w] : FEditors)
        if (name.compare(column, Qt::CaseInsensitive) == 0) return w;
    return nullptr;
}

void GridEditForm::done(int r)
{
    // closed any other way than "Aceptar": what was typed is dropped
    db::Dataset* d = FView->DataSet();
    if (r != mrOk && d && d->Active() && d->State() != db::DataSetState::Browse) Guard([&] { d->Cancel(); });
    Form::done(r);
}

// ---- context menus --------------------------------------------------------------------------------------------

void SetPopupMenu(DBGridView* view, QMenu* menu)
{
    QAbstractItemView* iv = view->ItemView();
    iv->setContextMenuPolicy(Qt::CustomContextMenu);
    // the items' shortcuts work while the view has the focus
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        iv->addAction(a);
        // an item run from this view that starts or edits a row gives that row the typing, after the
        // window's own handler has run
        QObject::connect(a, &QAction::triggered, view, [view, iv] {
            QWidget* w = iv->window()->focusWidget();
            while (w && !qobject_cast<DBGridView*>(w)) w = w->parentWidget();
            if (w != view) return;
            QTimer::singleShot(0, view, [view] { view->FocusEditedRow(); });
        });
    }
    QObject::connect(iv, &QWidget::customContextMenuRequested, menu, [view, iv, menu](const QPoint& pos) {
        const QModelIndex idx = iv->indexAt(pos);
        if (idx.isValid() && !view->Model()->IsNewItemRow(idx.row())) view->FocusRow(idx.row());
        menu->popup(iv->viewport()->mapToGlobal(pos));
    });
}

}  // namespace ui
