#include "platform/ui/TableView.h"

#include "platform/db/Field.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Translation.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace ui {

class FooterBar : public QWidget {
public:
    explicit FooterBar(DBTableView* v) : QWidget(v), FView(v) { setFixedHeight(fontMetrics().height() + 8); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        QTableView* t = FView->Table();
        const int x0 = t->frameWidth() + (t->verticalHeader()->isVisible() ? t->verticalHeader()->width() : 0);
        for (int c = 0; c < FView->ColumnCount(); ++c) {
            const GridColumn& col = FView->ColumnAt(c);
            if (t->isColumnHidden(c)) continue;
            const QRect r(x0 + t->columnViewportPosition(c), 1, t->columnWidth(c), height() - 1);
            if (col.Color.isValid()) p.fillRect(r, col.Color);
            const QString text = FView->FooterText(col.FieldName);
            if (text.isEmpty() && !col.Color.isValid()) continue;
            QFont font = p.font();
            font.setBold(col.Bold);
            p.setFont(font);
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(r.adjusted(3, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }

private:
    DBTableView* FView;
};

namespace {

// A cell opens its editor on a double click, F2, typing, or a click on the current cell.
constexpr QAbstractItemView::EditTriggers kEditTriggers =
    QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
    QAbstractItemView::SelectedClicked;

// A cut amount, date or number reads as another value; a cut text still reads as the start of itself.
bool KeptWhole(const GridColumn& col, const db::Field* f)
{
    switch (EffectiveEditor(col, f)) {
    case ColumnEditor::Currency:
    case ColumnEditor::Date:
    case ColumnEditor::DateTime:
    case ColumnEditor::Spin: return true;
    case ColumnEditor::Text: return f && db::IsNumericType(f->DataType());
    default: return false;
    }
}

// The table, with the grid's text in its data area while there are no rows.
class GridTable : public QTableView {
public:
    GridTable(DBTableView* view, QWidget* parent) : QTableView(parent), FView(view) {}
    // what the column's widest shown value needs
    int ValuesWidth(int column) const { return sizeHintForColumn(column); }

protected:
    // A window adds its columns one by one before it is shown: the headers' and scroll bars' geometry (which
    // measures every header text) is laid out once, when the table is shown, not after every column.
    void updateGeometries() override
    {
        if (!isVisible()) {
            FGeometriesPending = true;
            return;
        }
        FGeometriesPending = false;
        QTableView::updateGeometries();
    }
    void showEvent(QShowEvent* e) override
    {
        QTableView::showEvent(e);
        if (FGeometriesPending) updateGeometries();
    }
    bool viewportEvent(QEvent* e) override
    {
        const bool done = QTableView::viewportEvent(e);
        if (e->type() == QEvent::Resize) FView->FitColumns();
        return done;
    }
    void paintEvent(QPaintEvent* e) override
    {
        QTableView::paintEvent(e);
        const DatasetModel* m = FView->Model();
        if (m->rowCount() > (m->NewItemRow() >= 0 ? 1 : 0) || FView->NoDataText().isEmpty()) return;
        QPainter p(viewport());
        p.setPen(palette().color(QPalette::PlaceholderText));
        const int top = m->NewItemRow() >= 0 ? rowViewportPosition(m->NewItemRow()) + rowHeight(m->NewItemRow()) : 0;
        p.drawText(viewport()->rect().adjusted(4, top + 6, -4, 0), Qt::AlignHCenter | Qt::AlignTop,
                   FView->NoDataText());
    }

private:
    DBTableView* FView;
    bool FGeometriesPending = false;
};

}  // namespace

DBTableView::DBTableView(QWidget* parent) : DBGridView(parent), FNoDataText(Translation::Text(TextKeys::GridNoData))
{
    FBody = new QFrame(this);
    auto* lay = new QVBoxLayout(FBody);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    FTable = new GridTable(this, FBody);
    // the table's own frame moves out to the body, so that the footer sits inside it
    FBody->setFrameStyle(FTable->frameStyle());
    FTable->setFrameShape(QFrame::NoFrame);
    FTable->setSelectionMode(QAbstractItemView::SingleSelection);
    FTable->setSelectionBehavior(QAbstractItemView::SelectItems);
    FTable->setEditTriggers(kEditTriggers);
    FTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    FTable->verticalHeader()->setMinimumWidth(18);
    FTable->horizontalHeader()->setHighlightSections(false);
    FTable->setWordWrap(false);
    FTable->setTextElideMode(Qt::ElideRight);
    lay->addWidget(FTable, 1);
    FFooter = new FooterBar(this);
    FFooter->setParent(FBody);
    FFooter->hide();
    lay->addWidget(FFooter);
    SetItemView(FTable, FBody);
    // new values can need more room: fit again once the rows have settled
    const auto fitLater = [this] {
        if (!FAutoWidth || FFitQueued) return;
        FFitQueued = true;
        QTimer::singleShot(0, this, [this] {
            FFitQueued = false;
            FitColumns();
        });
    };
    connect(Model(), &QAbstractItemModel::modelReset, this, fitLater);
    connect(Model(), &QAbstractItemModel::rowsInserted, this, fitLater);
    connect(Model(), &QAbstractItemModel::dataChanged, this, fitLater);
    connect(FTable->horizontalHeader(), &QHeaderView::sectionResized, FFooter, [this] { FFooter->update(); });
    connect(FTable->horizontalScrollBar(), &QScrollBar::valueChanged, FFooter, [this] { FFooter->update(); });
}

void DBTableView::SetFrameVisible(bool v)
{
    FBody->setFrameShape(v ? QFrame::StyledPanel : QFrame::NoFrame);
}

int DBTableView::FrameWidth() const
{
    return FBody->frameWidth();
}

void DBTableView::SetHeaderVisible(bool v)
{
    DBGridView::SetHeaderVisible(v);
    FTable->horizontalHeader()->setVisible(v);
}

void DBTableView::SetFooterVisible(bool v)
{
    DBGridView::SetFooterVisible(v);
    FFooter->setVisible(v);
}

bool DBTableView::IndicatorVisible() const
{
    return FTable->verticalHeader()->isVisible();
}
void DBTableView::SetIndicatorVisible(bool v)
{
    FTable->verticalHeader()->setVisible(v);
}

void DBTableView::SetRowSelect(bool v)
{
    FTable->setSelectionBehavior(v ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DBTableView::SetColumnAutoWidth(bool v)
{
    FAutoWidth = v;
    Rebuilt();
}

void DBTableView::Rebuilt()
{
    // a memo column that shows several lines makes every row that high
    int lines = 1;
    for (int c = 0; c < ColumnCount(); ++c)
        if (ColumnAt(c).Visible && ColumnAt(c).Editor == ColumnEditor::Memo) lines = qMax(lines, ColumnAt(c).MemoLines);
    FTable->verticalHeader()->setDefaultSectionSize(lines > 1 ? lines * fontMetrics().lineSpacing() + 8
                                                              : fontMetrics().height() + 8);
    FTable->setEditTriggers(ReadOnly() ? QAbstractItemView::NoEditTriggers : kEditTriggers);
    for (int c = 0; c < ColumnCount(); ++c) {
        const GridColumn& col = ColumnAt(c);
        FTable->setColumnHidden(c, !col.Visible);
        if (col.Width > 0) FTable->setColumnWidth(c, col.Width);
    }
    FTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    if (FAutoWidth)
        for (int c = 0; c < ColumnCount(); ++c)
            if (ColumnAt(c).Width > 0 && ColumnAt(c).Editor == ColumnEditor::Button)
                FTable->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
    FitColumns();
    FFooter->update();
}

void DBTableView::FitColumns()
{
    if (!FAutoWidth || FFitting) return;
    QHeaderView* header = FTable->horizontalHeader();
    int room = FTable->viewport()->width();
    struct Share {
        int column;
        qint64 weight;
        int need;  // 0: may be cut
        bool atNeed = false;
        int width = 0;
    };
    QList<Share> shared;
    for (int c = 0; c < ColumnCount(); ++c) {
        const GridColumn& col = ColumnAt(c);
        if (FTable->isColumnHidden(c)) continue;
        if (col.Width > 0 && col.Editor == ColumnEditor::Button) {
            room -= FTable->columnWidth(c);
            continue;
        }
        const int need = KeptWhole(col, Model()->FieldOf(c)) ? static_cast<GridTable*>(FTable)->ValuesWidth(c) : 0;
        shared.append({c, col.Width > 0 ? col.Width : header->defaultSectionSize(), qMax(0, need)});
    }
    if (shared.isEmpty() || room <= 0) return;
    // a column whose share is less than its values need takes what they need, and the rest is shared again
    int left = room;
    qint64 weights = 0;
    for (const Share& s : shared) weights += s.weight;
    for (bool again = true; again && weights > 0;) {
        again = false;
        for (Share& s : shared)
            if (!s.atNeed && s.need > 0 && qint64(s.need) * weights > qint64(left) * s.weight) {
                s.atNeed = true;
                s.width = s.need;
                left -= s.need;
                weights -= s.weight;
                again = true;
            }
    }
    // cumulative ends, so that rounding leaves nothing and the columns end at the data area's edge
    int given = 0;
    qint64 weightSoFar = 0;
    for (Share& s : shared) {
        if (s.atNeed) continue;
        weightSoFar += s.weight;
        const int end = int(qMax(0, left) * weightSoFar / weights);
        s.width = end - given;
        given = end;
    }
    FFitting = true;
    for (const Share& s : shared) FTable->setColumnWidth(s.column, qMax(header->minimumSectionSize(), s.width));
    FFitting = false;
}

void DBTableView::FooterChanged()
{
    FFooter->update();
}

}  // namespace ui
