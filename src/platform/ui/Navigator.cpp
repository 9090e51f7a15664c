/*
 * A toolbar for moving through and editing a dataset. It holds standard buttons whose indexes are
 * the nb constants, custom buttons appended after them, and a label filled from a template with
 * [RecordIndex] and [RecordCount]. Button icons are vector glyphs painted on demand and kept in
 * QPixmapCache. SetDataSource subscribes to the source, and each burst of its events triggers one
 * deferred UpdateState, which enables buttons from the dataset's state and refreshes the label. A
 * click runs ClickButton: the before-click hook, then the click handler, then DoAction on the
 * dataset, then UpdateState.
 */
#include "platform/ui/Navigator.h"

#include "platform/ui/Application.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Translation.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QPolygonF>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QToolButton>

namespace ui {

namespace {

// Indexed by button index, so the order must follow the nb constants; the constructor reads
// kHintKeys[i] for button i.
const char* const kHintKeys[nbCustomFirst] = {
    TextKeys::NavigatorFirst,   TextKeys::NavigatorPriorPage,    TextKeys::NavigatorPrior,
    TextKeys::NavigatorNext,    TextKeys::NavigatorNextPage,     TextKeys::NavigatorLast,
    TextKeys::NavigatorInsert,  TextKeys::NavigatorAppend,       TextKeys::NavigatorDelete,
    TextKeys::NavigatorEdit,    TextKeys::NavigatorPost,         TextKeys::NavigatorCancel,
    TextKeys::NavigatorRefresh, TextKeys::NavigatorSaveBookmark, TextKeys::NavigatorGotoBookmark,
    TextKeys::NavigatorFilter,
};
// Rows moved by the page buttons, through MoveBy(±10).
constexpr int kPage = 10;

// Colours by kind of action: moving, adding, removing, editing, bookmarks and the rest.
constexpr QColor kMove(0x2f, 0x55, 0x7f);
constexpr QColor kAdd(0x2e, 0x8b, 0x3a);
constexpr QColor kRemove(0xc0, 0x39, 0x2b);
constexpr QColor kPencil(0xd9, 0x8c, 0x1f);
constexpr QColor kMark(0xc9, 0x9a, 0x06);
constexpr QColor kNeutral(0x55, 0x5f, 0x6a);

void Triangle(QPainter& p, QPointF a, QPointF b, QPointF c)
{
    p.drawPolygon(QPolygonF({a, b, c}));
}

// One glyph on a 16 by 16 grid; the painter is scaled to the pixmap's size. Fonts play no part, so every
// button looks the same whatever fonts the machine has.
void DrawGlyph(QPainter& p, int index)
{
    // Filled shapes start with no outline; stroke() switches to an outline with no fill for the
    // line glyphs.
    p.setPen(Qt::NoPen);
    auto stroke = [&](const QColor& c, qreal w) {
        QPen pen(c, w);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
    };
    switch (index) {
    case nbFirst:
        p.setBrush(kMove);
        p.drawRect(QRectF(3, 3, 2, 10));
        Triangle(p, {12, 3}, {12, 13}, {6, 8});
        break;
    case nbPriorPage:
        p.setBrush(kMove);
        Triangle(p, {8, 3}, {8, 13}, {2, 8});
        Triangle(p, {14, 3}, {14, 13}, {8, 8});
        break;
    case nbPrior:
        p.setBrush(kMove);
        Triangle(p, {11, 3}, {11, 13}, {5, 8});
        break;
    case nbNext:
        p.setBrush(kMove);
        Triangle(p, {5, 3}, {5, 13}, {11, 8});
        break;
    case nbNextPage:
        p.setBrush(kMove);
        Triangle(p, {2, 3}, {2, 13}, {8, 8});
        Triangle(p, {8, 3}, {8, 13}, {14, 8});
        break;
    case nbLast:
        p.setBrush(kMove);
        Triangle(p, {4, 3}, {4, 13}, {10, 8});
        p.drawRect(QRectF(11, 3, 2, 10));
        break;
    case nbInsert:
        p.setBrush(kAdd);
        p.drawRect(QRectF(7, 3, 2, 10));
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    case nbAppend:
        p.setBrush(kAdd);
        p.drawRect(QRectF(7, 1.5, 2, 8));
        p.drawRect(QRectF(4, 4.5, 8, 2));
        p.setBrush(kNeutral);
        p.drawRect(QRectF(2, 12, 12, 2));
        break;
    case nbDelete:
        p.setBrush(kRemove);
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    case nbEdit: {
        p.setBrush(kPencil);
        p.drawPolygon(QPolygonF({QPointF(10.5, 2.5), QPointF(13.5, 5.5), QPointF(6, 13), QPointF(3, 10)}));
        p.setBrush(kNeutral);
        Triangle(p, {3, 10}, {6, 13}, {2, 14});
        break;
    }
    case nbPost:
        stroke(kAdd, 2.4);
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
        break;
    case nbCancel:
        stroke(kRemove, 2.4);
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case nbRefresh: {
        stroke(kMove, 2);
        // Angles are in sixteenths of a degree: the arc starts at the top and sweeps 270°
        // counter-clockwise to the right, leaving the upper-right quadrant open for the arrowhead
        // drawn next.
        p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(kMove);
        Triangle(p, {7, 0.5}, {11.5, 3}, {7, 5.5});
        break;
    }
    case nbSaveBookmark:
    case nbGotoBookmark: {
        const QPolygonF mark({QPointF(4, 2), QPointF(12, 2), QPointF(12, 14), QPointF(8, 10.5), QPointF(4, 14)});
        stroke(kMark, 1.5);
        // The same outline is used for both bookmark buttons; only Goto is filled, which tells the
        // two apart.
        if (index == nbGotoBookmark) p.setBrush(kMark);
        p.drawPolygon(mark);
        break;
    }
    case nbFilter:
        p.setBrush(kNeutral);
        p.drawPolygon(QPolygonF({QPointF(2, 3), QPointF(14, 3), QPointF(9.5, 8.5), QPointF(9.5, 14), QPointF(6.5, 12.5),
                                 QPointF(6.5, 8.5)}));
        break;
    // Reached for nbCustomFirst, which ButtonIcon uses for custom buttons that have no caption.
    default:  // the custom buttons' copy icon
        stroke(kMove, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 2.5, 7.5, 8.5));
        p.drawRect(QRectF(6, 5, 7.5, 8.5));
        break;
    }
}

QPixmap GlyphPixmap(int index, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 16-unit grid onto the pixmap; a 24-pixel icon gives a scale of 1.5.
    p.scale(size / 16.0, size / 16.0);
    DrawGlyph(p, index);
    return pm;
}

// A button's glyph drawn when it is first painted, at the size painted, and kept in the process's pixmap
// cache: a navigator shows a few of its sixteen buttons, and every grid of a window has one.
class GlyphIconEngine : public QIconEngine {
public:
    explicit GlyphIconEngine(int index) : FIndex(index) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        // Square side from the smaller dimension, at least 1. The cache key holds index, side and
        // mode, so each combination is painted once per process; the icon state is ignored.
        const int side = qMax(1, qMin(size.width(), size.height()));
        const QString key = QStringLiteral("vrx-navigator-%1-%2-%3").arg(FIndex).arg(side).arg(int(mode));
        QPixmap pm;
        if (QPixmapCache::find(key, &pm)) return pm;
        pm = GlyphPixmap(FIndex, side);
        // Disabled, active and selected looks are derived from the normal pixmap by the current
        // style, then cached under their own key.
        if (mode != QIcon::Normal) {
            // what Qt does for an icon that has no pixmap of its own for the mode
            QStyleOption opt;
            opt.palette = QGuiApplication::palette();
            pm = QApplication::style()->generatedIconPixmap(mode, pm, &opt);
        }
        QPixmapCache::insert(key, pm);
        return pm;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // Reports a square of the smaller side to match pixmap(), without the minimum of 1.
        const int side = qMin(size.width(), size.height());
        return {side, side};
    }
    // The index is the engine's only state, so a clone draws the same glyph.
    QIconEngine* clone() const override { return new GlyphIconEngine(FIndex); }

private:
    int FIndex;
};

}  // namespace

QIcon DBNavigator::ButtonIcon(int index)
{
    // The index is clamped: negative values draw the First glyph, and anything from nbCustomFirst
    // upward draws the copy glyph.
    return QIcon(new GlyphIconEngine(qBound(0, index, int(nbCustomFirst))));
}

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent)
{
    // The template is read once here; SetInfoTextTemplate replaces it later.
    FInfoTemplate = Translation::Text(TextKeys::NavigatorInfoText);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->setSpacing(1);
    for (int i = 0; i < nbCustomFirst; ++i) {
        auto* b = new QToolButton(this);
        const QString hint = Translation::Text(kHintKeys[i]);
        b->setIcon(ButtonIcon(i));
        b->setIconSize(QSize(16, 16));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setText(hint);
        b->setToolTip(hint);
        b->setAutoRaise(true);
        b->setFixedSize(22, 22);
        b->setFocusPolicy(Qt::NoFocus);
        // Each lambda captures its own index, so ClickButton learns which button was pressed.
        connect(b, &QToolButton::clicked, this, [this, i] { ClickButton(i); });
        lay->addWidget(b);
        FButtons.push_back(b);
    }
    FInfo = new QLabel(this);
    FInfo->setContentsMargins(6, 0, 6, 0);
    lay->addWidget(FInfo);
    lay->addStretch(1);
    // the standard set of the windows: no bookmarks, no filter
    SetVisibleButtons({nbFirst, nbPriorPage, nbPrior, nbNext, nbNextPage, nbLast, nbInsert, nbDelete, nbEdit, nbPost,
                       nbCancel, nbRefresh});
    // With no data source every standard button ends up disabled, since each enabling condition
    // needs an active dataset.
    UpdateState();
}

DBNavigator::~DBNavigator()
{
    // A token of 0 means no subscription is held.
    if (FDataSource && FToken) FDataSource->Unsubscribe(FToken);
}

void DBNavigator::SetDataSource(db::DataSource* ds)
{
    // The old subscription is dropped before switching, so events from the previous source stop
    // reaching this navigator.
    if (FDataSource && FToken) FDataSource->Unsubscribe(FToken);
    FDataSource = ds;
    FToken = 0;
    // The event kind and field are ignored: any event only schedules a refresh. The callback
    // captures this, which the destructor's Unsubscribe covers.
    if (FDataSource) FToken = FDataSource->Subscribe([this](db::DataEvent, db::Field*) { UpdateLater(); });
    // the buttons now; the count once the source is linked as it will be shown (a detail level links its
    // dataset to its master after the view has it: the count is of the master row's rows, not the table's)
    UpdateState(false);
    // Passing false updates the buttons at once but leaves the label to the deferred pass.
    UpdateLater();
}

void DBNavigator::UpdateLater()
{
    // the record count may read rows: once per burst of events
    if (FUpdatePending) return;
    // The flag folds every event before the zero-delay timer fires into one UpdateState. Giving
    // this as the timer's context keeps the lambda from running after the navigator is destroyed.
    FUpdatePending = true;
    QTimer::singleShot(0, this, [this] {
        FUpdatePending = false;
        Guard([this] { UpdateState(); });
    });
}

void DBNavigator::SetVisibleButtons(const QList<int>& buttons)
{
    // Only standard buttons are shown or hidden here; custom buttons keep their visibility.
    for (int i = 0; i < nbCustomFirst; ++i) FButtons[size_t(i)]->setVisible(buttons.contains(i));
}

bool DBNavigator::ButtonVisible(int index) const
{
    QToolButton* b = ButtonWidget(index);
    // isHidden rather than isVisible, so the answer does not depend on whether the navigator
    // itself is on screen.
    return b && !b->isHidden();
}

bool DBNavigator::ButtonEnabled(int index) const
{
    QToolButton* b = ButtonWidget(index);
    return b && b->isEnabled();
}

QToolButton* DBNavigator::ButtonWidget(int index) const
{
    // Out-of-range indexes give nullptr, so ButtonVisible and ButtonEnabled return false and
    // ButtonHint returns an empty string.
    return index >= 0 && index < int(FButtons.size()) ? FButtons[size_t(index)] : nullptr;
}

int DBNavigator::AddCustomButton(const QString& hint, const QString& caption)
{
    // Custom buttons are numbered on from nbCustomFirst in the order they are added; the returned
    // index is what ClickButton and the click handler receive.
    const int index = int(FButtons.size());
    auto* b = new QToolButton(this);
    // Without a caption the button shows the copy glyph and keeps the hint as its text; with a
    // caption it shows only text and may grow past 22 pixels.
    if (caption.isEmpty()) {
        b->setIcon(ButtonIcon(nbCustomFirst));
        b->setIconSize(QSize(16, 16));
        b->setText(hint);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setMinimumSize(22, 22);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, index] { ClickButton(index); });
    auto* lay = static_cast<QHBoxLayout*>(layout());
    // Inserted just before the label, so custom buttons follow the standard ones and stay ahead of
    // the label and the stretch.
    lay->insertWidget(lay->indexOf(FInfo), b);
    FButtons.push_back(b);
    UpdateState();
    return index;
}

void DBNavigator::SetInfoTextTemplate(const QString& t)
{
    FInfoTemplate = t;
    UpdateState();
}

QString DBNavigator::InfoText() const
{
    db::Dataset* d = FDataSource ? FDataSource->DataSet() : nullptr;
    // An empty template gives empty text, and UpdateState hides the label.
    if (FInfoTemplate.isEmpty()) return {};
    const bool active = d && d->Active();
    QString t = FInfoTemplate;
    t.replace(QStringLiteral("[RecordIndex]"), QString::number(active ? d->RecNo() : 0));
    // The count is only computed when the template asks for it, because RecordCount may read rows.
    if (t.contains(QStringLiteral("[RecordCount]"))) {
        int count = active ? d->RecordCount() : 0;
        // the row being added counts: its index is already one past the posted rows
        if (active && d->State() == db::DataSetState::Insert) count = qMax(count + 1, d->RecNo());
        t.replace(QStringLiteral("[RecordCount]"), QString::number(count));
    }
    return t;
}

QString DBNavigator::DeleteConfirmationText()
{
    return Translation::Text(TextKeys::DeleteConfirmation);
}

QString DBNavigator::DeleteConfirmationCaption()
{
    return Translation::Text(TextKeys::DeleteConfirmationCaption);
}

QString DBNavigator::ButtonHint(int index) const
{
    QToolButton* b = ButtonWidget(index);
    return b ? b->toolTip() : QString();
}

void DBNavigator::UpdateState(bool info)
{
    db::Dataset* d = FDataSource ? FDataSource->DataSet() : nullptr;
    // A disabled data source counts as inactive, so every dataset button is disabled.
    const bool active = d && d->Active() && FDataSource->Enabled();
    const bool editing = active && (d->State() == db::DataSetState::Edit || d->State() == db::DataSetState::Insert);
    const bool canModify = active && !d->ReadOnly();
    const bool empty = !active || d->IsEmpty();
    const bool bof = !active || d->RecNo() <= 1;
    // With all rows fetched, reaching the last loaded row ends forward movement: at RecNo 20 of 20
    // loaded rows, Next, Next page and Last are disabled. Otherwise only Eof does.
    const bool eof = !active || d->Eof() || (d->FetchedAll() && d->RecNo() >= d->LoadedRowCount());
    auto en = [&](int i, bool on) { FButtons[size_t(i)]->setEnabled(on); };
    en(nbFirst, active && !bof);
    en(nbPriorPage, active && !bof);
    en(nbPrior, active && !bof);
    en(nbNext, active && !eof);
    en(nbNextPage, active && !eof);
    en(nbLast, active && !eof);
    en(nbInsert, canModify);
    en(nbAppend, canModify);
    en(nbDelete, canModify && !empty);
    en(nbEdit, canModify && !editing);
    en(nbPost, editing);
    en(nbCancel, editing);
    en(nbRefresh, active);
    en(nbSaveBookmark, active && !empty);
    // Goto is enabled only after Save bookmark has stored a valid bookmark.
    en(nbGotoBookmark, active && FBookmark.IsValid());
    en(nbFilter, active);
    // Custom buttons are always enabled; their handler decides what a click does.
    for (size_t i = nbCustomFirst; i < FButtons.size(); ++i) FButtons[i]->setEnabled(true);
    FInfo->setVisible(!FInfoTemplate.isEmpty());
    // With info false the label keeps its old text.
    if (info) FInfo->setText(InfoText());
}

void DBNavigator::ClickButton(int index)
{
    Guard([&] {
        // A before-click hook that returns false cancels the click entirely, but the state refresh
        // below still runs.
        if (FBeforeClick && !FBeforeClick()) return;
        bool done = false;
        // The handler can set done to skip the standard action; custom buttons never reach
        // DoAction.
        if (FOnButtonClick) FOnButtonClick(index, done);
        if (!done && index < nbCustomFirst) DoAction(index);
    });
    // The refresh is a separate Guard call, so it runs after the click's lambda returns, even when
    // the click returned early.
    Guard([this] { UpdateState(); });
}

void DBNavigator::DoAction(int index)
{
    db::Dataset* d = FDataSource ? FDataSource->DataSet() : nullptr;
    // Without an active dataset a click does nothing.
    if (!d || !d->Active()) return;
    switch (index) {
    case nbFirst: d->First(); break;
    case nbPriorPage: d->MoveBy(-kPage); break;
    case nbPrior: d->Prior(); break;
    case nbNext: d->Next(); break;
    case nbNextPage: d->MoveBy(kPage); break;
    case nbLast: d->Last(); break;
    case nbInsert: d->Insert(); break;
    case nbAppend: d->Append(); break;
    case nbDelete:
        // Any answer but IDOK leaves the row in place. The box is OK/Cancel with OK as default, so
        // an unscripted test box and a run without a display both confirm the delete.
        if (FConfirmDelete &&
            MessageBox(DeleteConfirmationText(), DeleteConfirmationCaption(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
        d->Delete();
        break;
    case nbEdit: d->Edit(); break;
    case nbPost: d->Post(); break;
    case nbCancel: d->Cancel(); break;
    case nbRefresh: d->Refresh(); break;
    // The bookmark is held by the navigator, and the following UpdateState enables Goto bookmark.
    case nbSaveBookmark: FBookmark = d->GetBookmark(); break;
    case nbGotoBookmark:
        if (FBookmark.IsValid()) d->GotoBookmark(FBookmark);
        break;
    default: break;
    }
}

}  // namespace ui
