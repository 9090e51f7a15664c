/*
 * Lets the user pick a year from the current one to ten after it and creates that year's
 * production schedule through dmVRX03. Each choice of year asks FilasProgramacion how many rows
 * the year already has; "Generar" is enabled only when there are none. Generating asks dmVRX03 for
 * the rows and closes with OK on success; a failure disables the button and reports the year as
 * taken.
 */
#include "production/fProgramacion.h"

#include "foundation/Quelb.Mensajes.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ExceptionGuard.h"
#include "production/dVRX03.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>

namespace {

constexpr char sSeleccioneYear[] = "Seleccione un año para procesar";
constexpr char sYaExiste[] = "Ya existe programación para ese año, no puede volver a generarlo.";

}  // namespace

TfrmProgramacion::TfrmProgramacion(QWidget* AOwner) : TXELFormEdit(AOwner)
{
    setObjectName(QStringLiteral("frmProgramacion"));
    SetCaption(QStringLiteral("Creacion de programación"));
    {
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
        setAutoFillBackground(true);
    }
    lblYear = new QLabel(QStringLiteral("Año:"), this);
    lblYear->setObjectName(QStringLiteral("lblYear"));
    cmbYear = new QComboBox(this);
    cmbYear->setObjectName(QStringLiteral("cmbYear"));
    cmbYear->setEditable(false);
    cmbYear->setFixedWidth(215);
    lblYear->setBuddy(cmbYear);
    btnGenerar = new ui::Button(QStringLiteral("Generar"), this);
    btnGenerar->setObjectName(QStringLiteral("btnGenerar"));

    auto* renglon = new QHBoxLayout;
    renglon->addWidget(lblYear);
    renglon->addWidget(cmbYear, 1);
    auto* barra = new QHBoxLayout;
    barra->addStretch(1);
    barra->addWidget(btnGenerar);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(8, 8, 8, 8);
    capa->addLayout(renglon);
    capa->addStretch(1);
    capa->addLayout(barra);
    setFixedSize(265, 93);

    const int actual = rtl::Clock::Now().date().year();
    // Eleven entries, from the current year through the current year plus ten, inclusive.
    for (int y = actual; y <= actual + 10; ++y) cmbYear->addItem(QString::number(y));
    // Clearing the selection makes the user choose; the signal is connected only after this, so
    // this change shows no error message.
    cmbYear->setCurrentIndex(-1);

    ui::Connect(cmbYear, &QComboBox::currentIndexChanged, this, [this](int) { cmbYearPropertiesChange(); });
    btnGenerar->SetOnClick([this] { btnGenerarClick(); });
}

TfrmProgramacion::~TfrmProgramacion() = default;

void TfrmProgramacion::cmbYearPropertiesChange()
{
    // Index -1 means no year is chosen; nothing is counted and the button keeps its state.
    if (cmbYear->currentIndex() < 0) {
        GlobalMsg->ShowMsgError(sSeleccioneYear);
        return;
    }
    const bool libre = dmVRX03->FilasProgramacion(cmbYear->currentText().toInt()) == 0;
    btnGenerar->setEnabled(libre);
    if (!libre) GlobalMsg->ShowMsgError(sYaExiste);
}

void TfrmProgramacion::btnGenerarClick()
{
    if (cmbYear->currentIndex() < 0) {
        GlobalMsg->ShowMsgError(sSeleccioneYear);
        return;
    }
    // A false result is treated as the year already having rows: the button is disabled and the
    // dialog stays open.
    if (!dmVRX03->GenerarProgramacion(cmbYear->currentText().toInt())) {
        btnGenerar->setEnabled(false);
        GlobalMsg->ShowMsgError(sYaExiste);
        return;
    }
    SetModalResult(ui::mrOk);
}
