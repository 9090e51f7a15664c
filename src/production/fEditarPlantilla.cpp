#include "production/fEditarPlantilla.h"

#include "foundation/Quelb.Mensajes.h"
#include "production/dVRX03.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TfrmEditarPlantilla::TfrmEditarPlantilla(QWidget* AOwner) : TXELFormEdit(AOwner)
{
    setObjectName(QStringLiteral("frmEditarPlantilla"));
    SetCaption(QStringLiteral("Editar plantilla"));

    ddeFecha = new ui::DBDateEdit(this);
    dbtDescripcion = new ui::DBEdit(this);
    dceCosto = new ui::DBCurrencyEdit(this);
    dceTotal = new ui::DBCurrencyEdit(this);
    dbmObservaciones = new ui::DBMemo(this);
    dbmObservaciones->setTabChangesFocus(true);
    dbmObservaciones->setFixedHeight(90);
    dbtIDPlantilla = new ui::DBText(this);
    dbtUID = new ui::DBText(this);
    btnAceptar = new ui::Button(QStringLiteral("Aceptar"), this);
    btnCancelar = ui::NewCancelButton(this);

    const struct {
        QWidget* w;
        const char* name;
    } nombres[] = {{ddeFecha, "ddeFecha"},
                   {dbtDescripcion, "dbtDescripcion"},
                   {dceCosto, "dceCosto"},
                   {dceTotal, "dceTotal"},
                   {dbmObservaciones, "dbmObservaciones"},
                   {dbtIDPlantilla, "dbtIDPlantilla"},
                   {dbtUID, "dbtUID"},
                   {btnAceptar, "btnAceptar"},
                   {btnCancelar, "btnCancelar"}};
    for (const auto& n : nombres) n.w->setObjectName(QString::fromLatin1(n.name));

    auto* grid = new QGridLayout;
    int fila = 0;
    auto agregar = [&](const QString& texto, QWidget* control, Qt::Alignment alineacion = Qt::AlignVCenter) {
        auto* label = new QLabel(texto, this);
        label->setBuddy(control);
        grid->addWidget(label, fila, 0, Qt::AlignRight | alineacion);
        grid->addWidget(control, fila, 1);
        ++fila;
    };
    ddeFecha->setFixedWidth(140);
    dceCosto->setFixedWidth(160);
    dceTotal->setFixedWidth(160);
    agregar(QStringLiteral("Fecha:"), ddeFecha);
    agregar(QStringLiteral("Descripción:"), dbtDescripcion);
    agregar(QStringLiteral("Costo:"), dceCosto);
    agregar(QStringLiteral("Total:"), dceTotal);
    agregar(QStringLiteral("Notas:"), dbmObservaciones, Qt::AlignTop);
    grid->setColumnStretch(1, 1);

    auto* pie = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(dbtIDPlantilla), static_cast<QWidget*>(dbtUID)}) {
        w->setStyleSheet(QStringLiteral("QLabel { color: gray; }"));
        pie->addWidget(w);
    }
    pie->addStretch(1);
    pie->addWidget(btnAceptar);
    pie->addWidget(btnCancelar);

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(grid);
    raiz->addLayout(pie);
    resize(520, sizeHint().height());
    setFixedSize(size());
    setSizeGripEnabled(false);

    Validacion()->Agregar(QStringLiteral("Fecha"), ddeFecha);
    Validacion()->Agregar(QStringLiteral("Descripcion"), dbtDescripcion);
    Validacion()->Agregar(QStringLiteral("Costo aproximado"), dceCosto);
    Validacion()->Agregar(QStringLiteral("Total"), dceTotal);
    Validacion()->SetOnValidarExtra([this](bool& ACorrecto) { ValidarExtra(ACorrecto); });

    db::DataSource* ds = &dmVRX03->dtsPlantillas;
    ddeFecha->Bind(ds, QStringLiteral("Fecha"));
    dbtDescripcion->Bind(ds, QStringLiteral("Descripcion"));
    dceCosto->Bind(ds, QStringLiteral("Costo"));
    dceTotal->Bind(ds, QStringLiteral("Total"));
    dbmObservaciones->Bind(ds, QStringLiteral("Notas"));
    dbtIDPlantilla->Bind(ds, QStringLiteral("id_plantilla"));
    dbtUID->Bind(ds, QStringLiteral("UID"));

    btnAceptar->SetOnClick([this] { btnAceptarClick(); });
    SetOnShow([this] { ddeFecha->setFocus(Qt::OtherFocusReason); });
}

void TfrmEditarPlantilla::btnAceptarClick()
{
    if (Validacion()->Validar()) SetModalResult(ui::mrOk);
}

void TfrmEditarPlantilla::ValidarExtra(bool& ACorrecto)
{
    rtl::Currency total;
    // the amount itself, not the text its format rounds to cents
    if (dceTotal->Value(total) && total > rtl::Currency(0)) return;
    GlobalMsg->ShowMsgError(QStringLiteral("Indique el total de producción"));
    dceTotal->setFocus(Qt::OtherFocusReason);
    ACorrecto = false;
}
