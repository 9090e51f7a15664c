#include "platform/ui/DBLookupComboBox.h"

#include "platform/db/Field.h"
#include "platform/ui/ExceptionGuard.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QHash>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTableView>
#include <QWheelEvent>
#include <QtMath>

namespace ui {

// The rows of a lookup's list dataset as the box and its drop-down see them: read from the dataset when they
// are shown, fetched a block at a time as the views need them, never copied. A row being inserted into the
// list is not an item.
class LookupListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Reset(db::Dataset* d, const QString& keyField, const QStringList& listFields)
    {
        beginResetModel();
        FData = d && d->Active() ? d : nullptr;
        FKey = FData ? FData->FindField(keyField) : nullptr;
        if (!FKey) FData = nullptr;
        FCols.clear();
        if (FData)
            for (const QString& n : listFields) FCols.push_back(FData->FindField(n.trimmed()));
        // the first block, as a view shows its first page
        if (FData) FData->FetchUpTo(FData->FetchBlockSize() - 1);
        FInsertAt = InsertIndex();
        FRows = Counted();
        endResetModel();
    }

    // Tells the views of the rows the dataset has read since; false when its rows changed in another way.
    bool Sync()
    {
        if (!FData) return true;
        if (!FData->Active() || InsertIndex() != FInsertAt) return false;
        const int n = Counted();
        if (n < FRows || (FRows == 0 && n > 0)) return false;
        if (n > FRows) {
            beginInsertRows({}, FRows, n - 1);
            FRows = n;
            endInsertRows();
        }
        return true;
    }

    // From now on the items are every row of the list, counted (the drop-down's scroll bar, End, Page Down);
    // until then the rows read so far. False when the rows changed in another way.
    bool CountAll()
    {
        if (FCountAll) return true;
        FCountAll = true;
        return Sync();
    }

    // The item of the key and the text of `column` in it, without reading the rows before it where the
    // dataset can: the item is -1 while its row has not been read. False when no row has the key.
    bool FindKey(const QVariant& key, int column, int hint, int& item, QString& text)
    {
        item = -1;
        text.clear();
        if (key.isNull() || !FData) return false;
        db::Field* shown = column >= 0 && column < int(FCols.size()) ? FCols[size_t(column)] : nullptr;
        if (hint >= 0 && hint < FRows && db::ValuesEqual(FData->ValueAt(DatasetRow(hint), *FKey), key)) {
            item = hint;
            if (shown) text = FData->DisplayTextAt(DatasetRow(hint), *shown);
            return true;
        }
        int row = -1;
        if (!FData->FindKey(*FKey, key, shown, row, text)) return false;
        if (row >= 0) {
            Sync();
            item = FInsertAt >= 0 && row > FInsertAt ? row - 1 : row;
            if (item >= FRows) item = -1;
        }
        return true;
    }

    // The item of the key (`hint` first), reading further rows until it comes; -1 when no row has it. The
    // views hear of the rows read once, at the end.
    int Find(const QVariant& key, int hint = -1)
    {
        if (key.isNull() || !FData) return -1;
        if (hint >= 0 && hint < FRows && db::ValuesEqual(FData->ValueAt(DatasetRow(hint), *FKey), key)) return hint;
        int found = -1;
        for (int i = 0; found < 0; ++i) {
            const int row = DatasetRow(i);
            if (!FData->FetchUpTo(row)) break;
            if (db::ValuesEqual(FData->ValueAt(row, *FKey), key)) found = i;
        }
        Sync();
        return found < FRows ? found : -1;
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : FRows; }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() || !FData ? 0 : qMax(1, int(FCols.size()));
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!FData || !FData->Active() || !index.isValid() || index.row() >= FRows) return {};
        const int row = DatasetRow(index.row());
        if (role == Qt::UserRole) return index.column() == 0 ? FData->ValueAt(row, *FKey) : QVariant();
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        db::Field* f = index.column() < int(FCols.size()) ? FCols[size_t(index.column())] : nullptr;
        return f ? FData->DisplayTextAt(row, *f) : QString();
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    bool canFetchMore(const QModelIndex& parent) const override
    {
        return !parent.isValid() && FData && FData->Active() && !FData->FetchedAll();
    }
    void fetchMore(const QModelIndex& parent) override
    {
        if (!canFetchMore(parent)) return;
        FData->FetchUpTo(FData->LoadedRowCount() + FData->FetchBlockSize() - 1);
        Sync();
    }
    // The user's search goes through every row of the list.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override
    {
        auto* self = const_cast<LookupListModel*>(this);
        while (self->canFetchMore({})) self->fetchMore({});
        return QAbstractTableModel::match(start, role, value, hits, flags);
    }

private:
    int InsertIndex() const { return FData && FData->State() == db::DataSetState::Insert ? FData->RecNo() - 1 : -1; }
    // every row of the list, counted without reading them where the dataset can, or the rows read so far (the
    // row in insert left out)
    int Counted() const
    {
        if (!FData) return 0;
        if (FCountAll) return FData->RecordCount();
        return FData->LoadedRowCount() - (InsertIndex() >= 0 ? 1 : 0);
    }
    int DatasetRow(int item) const { return FInsertAt >= 0 && item >= FInsertAt ? item + 1 : item; }

    db::Dataset* FData = nullptr;
    db::Field* FKey = nullptr;
    std::vector<db::Field*> FCols;
    int FRows = 0;
    int FInsertAt = -1;
    bool FCountAll = false;
};

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent), FLink([this] { DataChanged(); })
{
    // the list's table is made at its first need (see EnsureListView): the closed box reads the model alone
    FModel = new LookupListModel(this);
    setModel(FModel);
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, [this](int i) { Choose(i); });
    // the key shown, kept for a reload of the list: its rows may have moved by then
    connect(this, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (FUpdating) return;
        FShownKey = i < 0 ? QVariant() : model()->index(i, 0).data(Qt::UserRole);
        FUnplaced = false;
        FUnplacedText.clear();
    });
}

QTableView* DBLookupComboBox::EnsureListView()
{
    if (FListView) return FListView;
    auto* view = new QTableView(this);
    view->horizontalHeader()->setVisible(false);
    view->verticalHeader()->setVisible(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setView(view);
    FListView = view;
    return view;
}

void DBLookupComboBox::SetModelColumn(int column)
{
    if (column == modelColumn()) return;
    // setting a column makes QComboBox build a list of its own: ours is made first, to be the one kept
    EnsureListView();
    setModelColumn(column);
}

DBLookupComboBox::~DBLookupComboBox()
{
    if (FListSource && FListToken) FListSource->Unsubscribe(FListToken);
}

void DBLookupComboBox::SetListSource(db::DataSource* list, const QString& keyField, const QString& listFields)
{
    if (FListSource && FListToken) FListSource->Unsubscribe(FListToken);
    FListSource = list;
    FListToken = 0;
    FKeyField = keyField;
    FListFields = listFields;
    if (FListSource)
        FListToken = FListSource->Subscribe([this](db::DataEvent e, db::Field*) {
            if (e == db::DataEvent::ActiveChanged || e == db::DataEvent::DataSetChanged || !FModel->Sync())
                ReloadList();
        });
    ReloadList();
}

void DBLookupComboBox::SetListFieldIndex(int i)
{
    FListFieldIndex = i;
    SetModelColumn(i);
    if (FUnplaced) {
        const QVariant key = FShownKey;
        FUnplaced = false;
        ShowKey(key);  // the text of the new column
    }
}

void DBLookupComboBox::SetListColumnWidth(int column, int width)
{
    while (FColumnWidths.size() <= column) FColumnWidths.append(0);
    FColumnWidths[column] = width;
}

void DBLookupComboBox::ReloadList()
{
    const QVariant shown = FLink.DataSource() ? FLink.Value() : FShownKey;
    FUpdating = true;
    const QStringList names = FListFields.split(u';', Qt::SkipEmptyParts);
    FModel->Reset(FListSource ? FListSource->DataSet() : nullptr, FKeyField, names);
    SetModelColumn(qBound(0, FListFieldIndex, qMax(0, int(names.size()) - 1)));
    // as QComboBox, the size follows the items until the box is first shown, then stays
    if (!isVisible()) {
        FSize = FMinimumSize = QSize();
        updateGeometry();
    }
    FUpdating = false;
    FUnplaced = false;
    ShowKey(shown);
}

QString DBLookupComboBox::text() const
{
    if (FUnplaced) return FUnplacedText;
    return currentIndex() < 0 ? QString() : currentText();
}

QVariant DBLookupComboBox::KeyValue() const
{
    if (FUnplaced) return FShownKey;
    const int i = currentIndex();
    if (i < 0) return {};
    return model()->index(i, 0).data(Qt::UserRole);
}

namespace {

// The widths of item texts measured so far in the process, per font: the same lists come back in window after
// window, and measuring a text shapes it. Bounded: a full cache starts again.
using TextWidths = QHash<QString, QHash<QString, int>>;
Q_GLOBAL_STATIC(TextWidths, gTextWidths)
constexpr int kTextWidthsKept = 4096;

}  // namespace

// As QComboBox sizes itself to its widest item, over the first items only: a long list is not measured whole.
QSize DBLookupComboBox::ItemsSize(bool minimum) const
{
    QSize& cached = minimum ? FMinimumSize : FSize;
    if (cached.isValid()) return cached;
    constexpr int kItemsMeasured = 50;
    const QFontMetrics& fm = fontMetrics();
    QSize sh(0, qMax(qCeil(QFontMetricsF(fm).height()), 14) + 2);
    const int n = qMin(count(), kItemsMeasured);
    if (n == 0) sh.setWidth(7 * fm.horizontalAdvance(u'x'));
    QHash<QString, int>& widths = (*gTextWidths)[font().key()];
    for (int i = 0; i < n; ++i) {
        const QString t = itemText(i);
        auto it = widths.constFind(t);
        if (it == widths.constEnd()) {
            if (widths.size() >= kTextWidthsKept) widths.clear();
            it = widths.insert(t, fm.boundingRect(t).width());
        }
        sh.setWidth(qMax(sh.width(), *it));
    }
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    cached = style()->sizeFromContents(QStyle::CT_ComboBox, &opt, sh, this);
    return cached;
}

QSize DBLookupComboBox::sizeHint() const
{
    return ItemsSize(false);
}

QSize DBLookupComboBox::minimumSizeHint() const
{
    return ItemsSize(true);
}

void DBLookupComboBox::ShowKey(const QVariant& key)
{
    if (FUnplaced && db::ValuesEqual(key, FShownKey)) return;  // still the text found by the key
    int item = -1;
    QString shown;
    const bool found = FModel->FindKey(key, modelColumn(), FUnplaced ? -1 : currentIndex(), item, shown);
    FUpdating = true;
    setCurrentIndex(item);
    FUpdating = false;
    FShownKey = found ? key : QVariant();
    FUnplaced = found && item < 0;
    FUnplacedText = FUnplaced ? shown : QString();
    update();
    UpdateFit();
}

void DBLookupComboBox::ShowKeyValue(const QVariant& key)
{
    ShowKey(key);
    PlaceKey();
}

void DBLookupComboBox::PlaceKey()
{
    if (!FModel->CountAll()) ReloadList();
    if (!FUnplaced) return;
    const int found = FModel->Find(FShownKey);
    FUpdating = true;
    setCurrentIndex(found);
    FUpdating = false;
    if (found < 0) FShownKey = QVariant();
    FUnplaced = false;
    FUnplacedText.clear();
    UpdateFit();
}

QString DBLookupComboBox::ShownText() const
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    return fontMetrics().elidedText(text(), Qt::ElideRight, field.width() - 2);
}

void DBLookupComboBox::UpdateFit()
{
    setToolTip(ShownText() == text() ? QString() : text());
}

void DBLookupComboBox::paintEvent(QPaintEvent*)
{
    // as QComboBox paints itself, with the text cut at a character and an ellipsis instead of anywhere
    QStylePainter p(this);
    p.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    opt.currentText = ShownText();
    p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

void DBLookupComboBox::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) FSize = FMinimumSize = QSize();
    QComboBox::changeEvent(e);
}

void DBLookupComboBox::resizeEvent(QResizeEvent* e)
{
    QComboBox::resizeEvent(e);
    UpdateFit();
}

void DBLookupComboBox::DataChanged()
{
    if (FLink.DataSource()) ShowKey(FLink.Value());
    setEnabled(true);
}

void DBLookupComboBox::SetKeyValue(const QVariant& key)
{
    if (key.isNull()) {
        Choose(-1);
        return;
    }
    const int i = FModel->Find(key);
    if (i >= 0) Choose(i);
}

void DBLookupComboBox::Choose(int index)
{
    if (FUpdating) return;
    const bool bound = FLink.DataSource() != nullptr;
    if (FReadOnly || (bound && !FLink.CanModify())) {
        DataChanged();
        return;
    }
    const QVariant key = index >= 0 ? model()->index(index, 0).data(Qt::UserRole) : QVariant();
    // choosing the item shown again writes nothing
    db::Field* f = FLink.Field();
    const bool same = bound && f && FLink.DataSet()->RecNo() > 0 &&
                      (key.isNull() ? f->IsNull() : !f->IsNull() && db::ValuesEqual(f->Value(), key));
    bool ok = Guard([&] {
        // the list's current row first: field-change rules read it
        if (!key.isNull() && FListSource && FListSource->DataSet()) FListSource->DataSet()->Locate(FKeyField, key);
        if (same) {
            ShowKey(key);
            return;
        }
        if (bound) {
            if (!FLink.Write(key)) {
                DataChanged();
                return;
            }
        }
        ShowKey(key);
        if (FOnChange) FOnChange();
    });
    if (!ok && bound) DataChanged();
}

void DBLookupComboBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier) {
        Choose(-1);
        e->accept();
        return;
    }
    // a typed character searches the list through its view
    const QString typed = e->text();
    const bool search = !typed.isEmpty() && typed.at(0).isPrint();
    if (search) EnsureListView();
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_F4:
    case Qt::Key_Space: PlaceKey(); break;
    default:
        if (search) PlaceKey();
    }
    QComboBox::keyPressEvent(e);
}

void DBLookupComboBox::inputMethodEvent(QInputMethodEvent* e)
{
    if (!e->commitString().isEmpty()) {
        EnsureListView();
        PlaceKey();
    }
    QComboBox::inputMethodEvent(e);
}

void DBLookupComboBox::wheelEvent(QWheelEvent* e)
{
    PlaceKey();
    QComboBox::wheelEvent(e);
}

void DBLookupComboBox::showPopup()
{
    PlaceKey();
    QTableView* v = EnsureListView();
    v->resizeColumnsToContents();
    int total = 0;
    for (int c = 0; c < model()->columnCount(); ++c) {
        if (c < FColumnWidths.size() && FColumnWidths[c] > 0) v->setColumnWidth(c, FColumnWidths[c]);
        total += v->columnWidth(c);
    }
    v->horizontalHeader()->setStretchLastSection(true);
    v->setMinimumWidth(qMax(qMax(width(), FDropDownWidth), total + 4));
    QComboBox::showPopup();
}

}  // namespace ui
