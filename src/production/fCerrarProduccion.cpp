/*
 * Builds the close-project confirmation over dmVRX03: a white strip with the project's description
 * and a progress bar bound to the project's Avance, a check box, and Close and Cancel buttons.
 * FormShow fills in the description and shows the check box only while the progress is below 100.
 * The window itself writes nothing to the data.
 */
#include "production/fCerrarProduccion.h"

#include "production/dVRX03.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>

TfrmCerrarProduccion::TfrmCerrarProduccion(QWidget* AOwner) : TXELFormEdit(AOwner)
{
    setObjectName(QStringLiteral("frmCerrarProduccion"));
    SetCaption(QStringLiteral("Cerrar proyecto"));

    auto* franja = new QWidget(this);
    {
        QPalette p = franja->palette();
        p.setColor(QPalette::Window, Qt::white);
        franja->setPalette(p);
        franja->setAutoFillBackground(true);
    }
    auto* etiqueta = new QLabel(QStringLiteral("Descripcion:"), franja);
    lblDescripcion = new QLabel(QStringLiteral("<Descripcion>"), franja);
    lblDescripcion->setObjectName(QStringLiteral("lblDescripcion"));
    // Plain text shows a description holding markup characters exactly as typed. Word wrap lets a
    // long description grow the strip rather than widen the fixed-size window.
    lblDescripcion->setTextFormat(Qt::PlainText);
    lblDescripcion->setWordWrap(true);
    {
        QFont f = lblDescripcion->font();
        f.setBold(true);
        lblDescripcion->setFont(f);
    }
    pbAvance = new ui::DBProgressBar(franja);
    pbAvance->setObjectName(QStringLiteral("pbAvance"));
    // The format has no placeholder, so the bar shows this caption instead of a percentage figure.
    pbAvance->setFormat(QStringLiteral("Avance general"));
    pbAvance->setTextVisible(true);
    pbAvance->setFixedWidth(180);
    auto* capaFranja = new QHBoxLayout(franja);
    capaFranja->addWidget(etiqueta, 0, Qt::AlignTop);
    capaFranja->addWidget(lblDescripcion, 1);
    capaFranja->addWidget(pbAvance, 0, Qt::AlignVCenter);

    chkAvance100 = new QCheckBox(QStringLiteral("Orden de producción al 100%"), this);
    chkAvance100->setObjectName(QStringLiteral("chkAvance100"));
    // Each new window starts unchecked, so setting the progress to 100 is always an explicit
    // choice.
    chkAvance100->setChecked(false);

    btnAceptar = new ui::Button(QStringLiteral("Cerrar"), this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    // no default button: closing a project takes a press on "Cerrar" itself, never an Enter elsewhere
    btnAceptar->SetModalResult(ui::mrOk);
    btnCancelar = ui::NewCancelButton(this);
    auto* pie = new QHBoxLayout;
    pie->setContentsMargins(8, 0, 8, 0);
    pie->addStretch(1);
    pie->addWidget(btnAceptar);
    pie->addWidget(btnCancelar);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 8);
    raiz->addWidget(franja);
    auto* capaCheck = new QHBoxLayout;
    capaCheck->setContentsMargins(12, 8, 12, 8);
    capaCheck->addWidget(chkAvance100);
    raiz->addLayout(capaCheck);
    raiz->addStretch(1);
    raiz->addLayout(pie);
    setFixedSize(520, 160);
    setSizeGripEnabled(false);

    // The bar is bound through dtsProduccion while FormShow reads fdqProduccion directly, so
    // dmVRX03 must exist with the project open before the window is built.
    pbAvance->Bind(&dmVRX03->dtsProduccion, QStringLiteral("Avance"));
    SetOnShow([this] { FormShow(); });
}

void TfrmCerrarProduccion::FormShow()
{
    db::Dataset& h = dmVRX03->fdqProduccion;
    lblDescripcion->setText(h.FieldByName(QStringLiteral("Descripcion")).AsString());
    // Both values are read on each show. An Avance of 100 or more hides the box, since there is
    // nothing to raise; a value such as 85 shows it.
    chkAvance100->setVisible(h.FieldByName(QStringLiteral("Avance")).AsInteger() < 100);
}
