#include "platform/ui/Navigator.h"

#include "platform/ui/Application.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace ui {

namespace {
struct StdButton {
    const char* Text;
    const char* Hint;
};
const StdButton kButtons[nbCustomFirst] = {
    {"|<", "Primero"}, {"<<", "Página anterior"}, {"<", "Anterior"}, {">", "Siguiente"},
    {">>", "Página siguiente"}, {">|", "Último"}, {"+", "Insertar"}, {"+", "Agregar"},
    {"-", "Eliminar"}, {"✎", "Editar"}, {"✓", "Guardar"}, {"✕", "Cancelar"},
    {"↻", "Actualizar"}, {"☆", "Guardar marcador"}, {"★", "Ir al marcador"}, {"⚲", "Filtrar"},
};
constexpr int kPage = 10;
}  // namespace

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent)
{
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->setSpacing(1);
    for (int i = 0; i < nbCustomFirst; ++i) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf8(kButtons[i].Text));
        b->setToolTip(QString::fromUtf8(kButtons[i].Hint));
        b->setAutoRaise(true);
        b->setFixedSize(22, 22);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, i] { ClickButton(i); });
        lay->addWidget(b);
        FButtons.push_back(b);
    }
    FInfo = new QLabel(this);
    FInfo->setContentsMargins(6, 0, 6, 0);
    lay->addWidget(FInfo);
    lay->addStretch(1);
    // the standard set of the windows: no bookmarks, no filter
    SetVisibleButtons({nbFirst, nbPriorPage, nbPrior, nbNext, nbNextPage, nbLast, nbInsert, nbDelete, nbEdit,
                       nbPost, nbCancel, nbRefresh});
    UpdateState();
}

DBNavigator::~DBNavigator()
{
    if (FDataSource && FToken) FDataSource->Unsubscribe(FToken);
}

void DBNavigator::SetDataSource(db::DataSource* ds)
{
    if (FDataSource && FToken) FDataSource->Unsubscribe(FToken);
    FDataSource = ds;
    FToken = 0;
    if (FDataSource)
        FToken = FDataSource->Subscribe([this](db::DataEvent, db::Field*) {
            // the record count may read rows: once per burst of events
            if (FUpdatePending) return;
            FUpdatePending = true;
            QTimer::singleShot(0, this, [this] {
                FUpdatePending = false;
                Guard([this] { UpdateState(); });
            });
        });
    UpdateState();
}

void DBNavigator::SetVisibleButtons(const QList<int>& buttons)
{
    for (int i = 0; i < nbCustomFirst; ++i) FButtons[size_t(i)]->setVisible(buttons.contains(i));
}

bool DBNavigator::ButtonVisible(int index) const
{
    QToolButton* b = ButtonWidget(index);
    return b && !b->isHidden();
}

bool DBNavigator::ButtonEnabled(int index) const
{
    QToolButton* b = ButtonWidget(index);
    return b && b->isEnabled();
}

QToolButton* DBNavigator::ButtonWidget(int index) const
{
    return index >= 0 && index < int(FButtons.size()) ? FButtons[size_t(index)] : nullptr;
}

int DBNavigator::AddCustomButton(const QString& hint, const QString& caption)
{
    const int index = int(FButtons.size());
    auto* b = new QToolButton(this);
    b->setText(caption.isEmpty() ? QStringLiteral("⧉") : caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setMinimumSize(22, 22);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, index] { ClickButton(index); });
    auto* lay = static_cast<QHBoxLayout*>(layout());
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
    if (FInfoTemplate.isEmpty()) return {};
    const bool active = d && d->Active();
    QString t = FInfoTemplate;
    t.replace(QStringLiteral("[RecordIndex]"), QString::number(active ? d->RecNo() : 0));
    if (t.contains(QStringLiteral("[RecordCount]")))
        t.replace(QStringLiteral("[RecordCount]"), QString::number(active ? d->RecordCount() : 0));
    return t;
}

QString DBNavigator::DeleteConfirmationText()
{
    return QStringLiteral("¿Eliminar el registro?");
}

void DBNavigator::UpdateState()
{
    db::Dataset* d = FDataSource ? FDataSource->DataSet() : nullptr;
    const bool active = d && d->Active() && FDataSource->Enabled();
    const bool editing = active && (d->State() == db::DataSetState::Edit || d->State() == db::DataSetState::Insert);
    const bool canModify = active && !d->ReadOnly();
    const bool empty = !active || d->IsEmpty();
    const bool bof = !active || d->RecNo() <= 1;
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
    en(nbGotoBookmark, active && FBookmark.IsValid());
    en(nbFilter, active);
    for (size_t i = nbCustomFirst; i < FButtons.size(); ++i) FButtons[i]->setEnabled(true);
    FInfo->setVisible(!FInfoTemplate.isEmpty());
    FInfo->setText(InfoText());
}

void DBNavigator::ClickButton(int index)
{
    Guard([&] {
        bool done = false;
        if (FOnButtonClick) FOnButtonClick(index, done);
        if (!done && index < nbCustomFirst) DoAction(index);
    });
    Guard([this] { UpdateState(); });
}

void DBNavigator::DoAction(int index)
{
    db::Dataset* d = FDataSource ? FDataSource->DataSet() : nullptr;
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
        if (FConfirmDelete && MessageBox(DeleteConfirmationText(), QStringLiteral("Confirmar"), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
        d->Delete();
        break;
    case nbEdit: d->Edit(); break;
    case nbPost: d->Post(); break;
    case nbCancel: d->Cancel(); break;
    case nbRefresh: d->Refresh(); break;
    case nbSaveBookmark: FBookmark = d->GetBookmark(); break;
    case nbGotoBookmark:
        if (FBookmark.IsValid()) d->GotoBookmark(FBookmark);
        break;
    default: break;
    }
}

}  // namespace ui
