/*
 * A modal dialog takes the current password, a new one and its confirmation, and stores the new
 * password's MD5 digest through the owner user object. The button runs the validator first. The
 * validator holds the three edits and has ValidarClaves as its extra check. ValidarClaves logs in
 * again on a separate TVerificador over the owner's connection, then compares the new password
 * with its confirmation. Only when validation passes does CambiarClave run on the owner, and a
 * true result closes the dialog with mrOk.
 */
#include "core/fCambiarPassword.h"

#include "core/Quelb.Usuarios.FireDac.h"
#include "core/dUsuariosPermisos.h"
#include "foundation/Quelb.Crypt.h"
#include "foundation/Quelb.Mensajes.h"
#include "platform/ui/ExceptionGuard.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Checks the current password on an object of its own, so that the window's user stays as it is.
class TVerificador : public TFDUsuario {
public:
    using TFDUsuario::CambiarClave;
    using TFDUsuario::TFDUsuario;
    // Both overrides return false, so this object only serves to log in. The using-declaration
    // keeps the base's other CambiarClave overloads visible next to this one.
    bool CambiarClave() override { return false; }
    bool EditarPerfil() override { return false; }
};

}  // namespace

TfrmCambiarPassword::TfrmCambiarPassword(TFDUsuario* AOwner, QWidget* AParent)
    : ui::Form(AParent), FValidacion(std::make_unique<TValidacion>()), FUsuario(AOwner)
{
    SetCaption(QStringLiteral("Cambiar tu contraseña"));
    EstiloVentanaUsuarios(*this, QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));

    auto* layout = new QVBoxLayout(this);
    // Builds one masked field under its label, adds it to the column and returns it. The trailing
    // eye action toggles that field's own echo mode.
    auto edit = [&](const QString& etiqueta, const QString& hint) {
        layout->addWidget(new QLabel(etiqueta, this));
        auto* e = new QLineEdit(this);
        e->setEchoMode(QLineEdit::Password);
        e->setPlaceholderText(hint);
        e->setFont(QFont(QStringLiteral("Segoe UI"), 12));
        QAction* ver =
            e->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
        ui::Connect(ver, &QAction::triggered, this, [this, e] { txtClavePropertiesButtonClick(e); });
        layout->addWidget(e);
        return e;
    };
    txtClave = edit(QStringLiteral("Contraseña actual"), QStringLiteral("Contraseña actual"));
    txtNuevoPassword = edit(QStringLiteral("Nueva contraseña"), QStringLiteral("Nueva Contraseña"));
    txtConfirmar = edit(QStringLiteral("Confirmar contraseña"), QStringLiteral("Confirmar Contraseña"));

    btnIniciar = new ui::Button(QStringLiteral("Cambiar contraseña"), this);
    btnIniciar->SetDefault(true);
    btnCancelar = ui::NewCancelButton(this);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnIniciar);
    botones->addWidget(btnCancelar);
    layout->addLayout(botones);
    setMinimumWidth(360);

    FValidacion->Agregar(QStringLiteral("contraseña"), txtClave);
    FValidacion->Agregar(QStringLiteral("Nueva contraseña"), txtNuevoPassword);
    FValidacion->Agregar(QStringLiteral("Confirmar contraseña"), txtConfirmar);
    // ValidarClaves receives the validator's flag by reference and decides it.
    FValidacion->SetOnValidarExtra([this](bool& c) { ValidarClaves(c); });
    btnIniciar->SetOnClick([this] { btnIniciarClick(); });
}

TfrmCambiarPassword::~TfrmCambiarPassword() = default;

void TfrmCambiarPassword::txtClavePropertiesButtonClick(QLineEdit* Sender)
{
    // Flips between masked and plain text, so each click undoes the previous one.
    Sender->setEchoMode(Sender->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
}

void TfrmCambiarPassword::ValidarClaves(bool& ACorrecto)
{
    // Starts false so that each early return after an error message leaves validation failed.
    ACorrecto = false;
    // Built on the owner's connection each time the check runs.
    TVerificador verificador(FUsuario->FDConnection());
    const QString digest = TQuelbCrypt::Md5(txtClave->text());
    // The current password counts as wrong when logging in with the owner's user name and the
    // typed password's digest does not give lrCorrecto. It also counts as wrong when the login
    // succeeds as a different id from the owner's.
    if (verificador.Login(FUsuario->Usuario(), digest) != lrCorrecto ||
        verificador.IDUsuario() != FUsuario->IDUsuario()) {
        GlobalMsg->ShowMsgError(QStringLiteral("Contraseña actual incorrecta"));
        return;
    }
    // An exact, case-sensitive comparison; two empty fields count as equal here.
    if (txtNuevoPassword->text() != txtConfirmar->text()) {
        GlobalMsg->ShowMsgError(QStringLiteral("La contraseña nueva y la comprobación no son iguales"));
        return;
    }
    ACorrecto = true;
}

void TfrmCambiarPassword::btnIniciarClick()
{
    // On failure the dialog stays open.
    if (!FValidacion->Validar()) return;
    // Only the digest is sent, hashed the same way as in the login check. A false result keeps the
    // dialog open with an error.
    if (FUsuario->CambiarClave(TQuelbCrypt::Md5(txtNuevoPassword->text())))
        SetModalResult(ui::mrOk);
    else
        GlobalMsg->ShowMsgError(QStringLiteral("La contraseña no pudo ser actualizada"));
}
