/*
 * Builds the host's main window: two validated fields for the user and record ids, a grid with one
 * button per exported function, a result label and a capped history. A click parses both fields
 * and passes them, with this window's native handle, to Module::Call. It then shows the report
 * line and appends it with a time stamp. When a by-reference function runs, the id it hands back
 * replaces the record field, so the next call works on that record.
 */
#include "host/HostWindow.h"

#include "platform/rtl/Exception.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTime>
#include <QVBoxLayout>

namespace host {

namespace {

// Text for each button's tooltip, naming how the function takes its id.
QString KindText(IdKind k)
{
    switch (k) {
    case IdKind::ByReference: return QStringLiteral("id por referencia");
    case IdKind::Value32: return QStringLiteral("id de 32 bits");
    case IdKind::Value64: return QStringLiteral("id de 64 bits");
    case IdKind::None: return QStringLiteral("sin id");
    }
    return {};
}

}  // namespace

QString HostWindow::Title()
{
    return QStringLiteral("VRX03 - Proyectos de producción");
}

HostWindow::HostWindow(const Module* module, const QString& status, QWidget* parent)
    : QMainWindow(parent), FModule(module)
{
    setWindowTitle(Title());
    auto* central = new QWidget(this);
    auto* root = new QVBoxLayout(central);

    auto* ids = new QFormLayout;
    // A single validator, owned by the window, is shared by both fields. Up to 19 digits pass it,
    // so 9999999999999999999 can be typed even though it exceeds the qint64 maximum of
    // 9223372036854775807; CallFunction catches that when the conversion fails.
    const auto* integer = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{1,19}")), this);
    FUserId = new QLineEdit(QStringLiteral("1"), central);
    FUserId->setObjectName(QStringLiteral("userId"));
    FUserId->setValidator(integer);
    FRecordId = new QLineEdit(QStringLiteral("0"), central);
    FRecordId->setObjectName(QStringLiteral("recordId"));
    FRecordId->setValidator(integer);
    ids->addRow(QStringLiteral("Id del usuario:"), FUserId);
    ids->addRow(QStringLiteral("Id del registro:"), FRecordId);
    root->addLayout(ids);

    auto* box = new QGroupBox(QStringLiteral("Funciones del módulo"), central);
    auto* grid = new QGridLayout(box);
    int i = 0;
    for (const FunctionInfo& f : Functions()) {
        auto* b = new QPushButton(QLatin1String(f.Name), box);
        b->setObjectName(QLatin1String(f.Name));
        b->setToolTip(QStringLiteral("Ordinal %1, %2").arg(f.Ordinal).arg(KindText(f.Kind)));
        // With no module every button stays disabled, so CallFunction is never reached with a null
        // FModule.
        b->setEnabled(module != nullptr);
        // Capturing f by reference works because it refers to an entry of the static list that
        // Functions() returns.
        connect(b, &QPushButton::clicked, this, [this, &f] { CallFunction(f); });
        // Three columns: the seventeen buttons fill rows 0 to 4 and put two buttons in row 5 (i =
        // 15 and 16).
        grid->addWidget(b, i / 3, i % 3);
        ++i;
    }
    root->addWidget(box);

    FResult = new QLabel(status, central);
    FResult->setObjectName(QStringLiteral("result"));
    FResult->setWordWrap(true);
    root->addWidget(FResult);
    FHistory = new QPlainTextEdit(central);
    FHistory->setReadOnly(true);
    // The history keeps at most 500 lines; older lines are dropped from the top.
    FHistory->setMaximumBlockCount(500);
    // Stretch factor 1 gives the history all the spare height.
    root->addWidget(FHistory, 1);
    setCentralWidget(central);
    resize(640, 480);
}

void HostWindow::CallFunction(const FunctionInfo& f)
{
    bool okUser = false, okId = false;
    const qint64 user = FUserId->text().toLongLong(&okUser);
    const qint64 id = FRecordId->text().toLongLong(&okId);
    // Only the user id must parse for a function without an id; in that case the record field may
    // hold anything.
    if (!okUser || (!okId && f.Kind != IdKind::None)) {
        FResult->setText(QStringLiteral("Escriba números enteros en el id del usuario y en el del registro."));
        return;
    }
    try {
        const CallResult r = FModule->Call(f, winId(), user, id);
        const QString text = ResultText(f, r);
        // Writing the returned id back lets a follow-up call act on the record this one created or
        // chose.
        if (f.Kind == IdKind::ByReference) FRecordId->setText(QString::number(r.Id));
        FResult->setText(text);
        FHistory->appendPlainText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss ")) + text);
    } catch (const rtl::Exception& e) {
        // A failed call replaces the result line but adds nothing to the history.
        FResult->setText(QStringLiteral("%1: %2").arg(QLatin1String(f.Name), e.Message()));
    }
}

}  // namespace host
