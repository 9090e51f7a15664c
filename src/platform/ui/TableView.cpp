#include "platform/ui/TableView.h"

#include "platform/ui/GridModel.h"
#include "platform/ui/Translation.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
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

// The table, with the grid's text in its data area while there are no rows.
class GridTable : public QTableView {
public:
    GridTable(DBTableView* view, QWidget* parent) : QTableView(parent), FView(view) {}

protected:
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
};

}  // namespace

DBTableView::DBTableView(QWidget* parent) : DBGridView(parent), FNoDataText(Translation::Text(TextKeys::GridNoData))
{
    auto* body = new QWidget(this);
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    FTable = new GridTable(this, body);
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
    FFooter->setParent(body);
    FFooter->hide();
    lay->addWidget(FFooter);
    SetItemView(FTable, body);
    connect(FTable->horizontalHeader(), &QHeaderView::sectionResized, FFooter, [this] { FFooter->update(); });
    connect(FTable->horizontalScrollBar(), &QScrollBar::valueChanged, FFooter, [this] { FFooter->update(); });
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
    QList<int> shared;
    qint64 weights = 0;
    for (int c = 0; c < ColumnCount(); ++c) {
        const GridColumn& col = ColumnAt(c);
        if (FTable->isColumnHidden(c)) continue;
        if (col.Width > 0 && col.Editor == ColumnEditor::Button) {
            room -= FTable->columnWidth(c);
            continue;
        }
        shared << c;
        weights += col.Width > 0 ? col.Width : header->defaultSectionSize();
    }
    if (shared.isEmpty() || room <= 0 || weights <= 0) return;
    FFitting = true;
    // the last column takes what rounding leaves, so that the columns end at the data area's edge
    int given = 0;
    qint64 weightSoFar = 0;
    for (int c : shared) {
        const GridColumn& col = ColumnAt(c);
        weightSoFar += col.Width > 0 ? col.Width : header->defaultSectionSize();
        const int end = int(room * weightSoFar / weights);
        FTable->setColumnWidth(c, qMax(header->minimumSectionSize(), end - given));
        given = end;
    }
    FFitting = false;
}

void DBTableView::FooterChanged()
{
    FFooter->update();
}

}  // namespace ui
