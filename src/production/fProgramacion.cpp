#include "production/fProgramacion.h"

#include "foundation/Quelb.Mensajes.h"
#include "foundation/Quelb.Tools.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/IsoWeek.h"
#include "platform/ui/ExceptionGuard.h"
#include "production/dVRX03.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>

namespace {

constexpr char sSeleccioneYear[] = "Seleccione un año para procesar";
constexpr char sYaExiste[] = "Ya existe programación para ese año, no puede volver a generarlo.";

// Rows the schedule already has for the year, as this connection sees them (its transaction included).
int FilasDelYear(db::Connection& AConexion, int AYear)
{
    db::Query q(&AConexion);
    q.SetSQL(QStringLiteral("Select Count(Year) as Total from Produccion_Programacion where Year = :Year"));
    q.ParamByName(QStringLiteral("Year")).SetAsInteger(AYear);
    q.Open();
    const int total = q.FieldByName(QStringLiteral("Total")).AsInteger();
    q.Close();
    return total;
}

}  // namespace

QDate InicioProgramacion(int AYear)
{
    const QDate enero1(AYear, 1, 1);
    if (rtl::WeekOfTheYear(enero1) != 1) return QDate(AYear, 1, 9 - rtl::DayOfTheWeek(enero1));
    return enero1;
}

QString MesProgramacion(const QDate& AInicioSemana)
{
    return MesesLargos().at(AInicioSemana.month() - 1);
}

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
    for (int y = actual; y <= actual + 10; ++y) cmbYear->addItem(QString::number(y));
    cmbYear->setCurrentIndex(-1);

    ui::Connect(cmbYear, &QComboBox::currentIndexChanged, this, [this](int) { cmbYearPropertiesChange(); });
    btnGenerar->SetOnClick([this] { btnGenerarClick(); });
}

TfrmProgramacion::~TfrmProgramacion() = default;

void TfrmProgramacion::cmbYearPropertiesChange()
{
    if (cmbYear->currentIndex() < 0) {
        GlobalMsg->ShowMsgError(sSeleccioneYear);
        return;
    }
    const bool libre = FilasDelYear(dmVRX03->fdcMain, cmbYear->currentText().toInt()) == 0;
    btnGenerar->setEnabled(libre);
    if (!libre) GlobalMsg->ShowMsgError(sYaExiste);
}

void TfrmProgramacion::btnGenerarClick()
{
    if (cmbYear->currentIndex() < 0) {
        GlobalMsg->ShowMsgError(sSeleccioneYear);
        return;
    }
    const int year = cmbYear->currentText().toInt();
    db::Connection& c = dmVRX03->fdcMain;
    db::Query& q = dmVRX03->fdqProgramacion;
    bool repetido = false;
    try {
        // The write lock first, before anything is read: a read under way would keep this transaction from
        // waiting for another user's write to end.
        if (!c.InTransaction()) c.StartTransaction();
        // Checked again here, under the lock: another user may have generated the year since it was chosen.
        repetido = FilasDelYear(c, year) > 0;
        if (!repetido) {
            // The rows are only written: none of those stored is read, however many years there are.
            if (!q.AppendOnly()) {
                q.Close();
                q.SetAppendOnly(true);
            }
            if (!q.Active()) q.Open();
            QDate inicio = InicioProgramacion(year);
            const int semanas = rtl::WeeksInYear(year);
            db::Field& fYear = q.FieldByName(QStringLiteral("Year"));
            db::Field& fMes = q.FieldByName(QStringLiteral("Mes"));
            db::Field& fSemana = q.FieldByName(QStringLiteral("Semana"));
            for (int semana = 1; semana <= semanas; ++semana) {
                q.Append();
                fYear.SetAsInteger(year);
                fMes.SetAsString(MesProgramacion(inicio));
                fSemana.SetAsInteger(semana);
                q.Post();
                inicio = inicio.addDays(7);
            }
            if (c.InTransaction()) c.CommitRetaining();
        }
    } catch (...) {
        if (q.State() != db::DataSetState::Browse) q.Cancel();
        if (c.InTransaction()) c.RollbackRetaining();
        // The dataset still lists the rows the rollback removed.
        q.Close();
        throw;
    }
    if (c.InTransaction()) c.RollbackRetaining();
    if (repetido) {
        btnGenerar->setEnabled(false);
        GlobalMsg->ShowMsgError(sYaExiste);
        return;
    }
    SetModalResult(ui::mrOk);
}
