/*
 * Keeps an ordered list of name and control pairs and checks each control's Text property through
 * Qt's meta-object system. Agregar, Existe and Remover maintain the list. Validar walks a copy of
 * it, records each failing name in the error list through Fallo, and then fires the window's
 * handlers. The controls are held through QPointer, so a widget deleted after it was registered is
 * skipped during a check.
 */
#include "foundation/Quelb.Validacion.Types.h"

#include "foundation/Quelb.Mensajes.h"

#include <QMetaProperty>

TCustomValidacion::TCustomValidacion()
    : FMensajeDefault(QStringLiteral("Debe escribir o seleccionar %s para poder continuar"))
{
}

TCustomValidacion::~TCustomValidacion()
{
    FErrores.clear();
    FControles.clear();
}

namespace {
// The property of that name in any letter case, or an invalid one.
QMetaProperty FindProperty(const QObject* o, const QString& name)
{
    if (!o) return {};
    const QMetaObject* mo = o->metaObject();
    // propertyCount includes the properties of ancestor classes, so inherited properties are found
    // too; the first name that matches wins.
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (QString::fromLatin1(p.name()).compare(name, Qt::CaseInsensitive) == 0) return p;
    }
    return {};
}
}  // namespace

bool TCustomValidacion::TienePropiedad(const QObject* AControl, const QString& APropiedad)
{
    const QMetaProperty p = FindProperty(AControl, APropiedad);
    return p.isValid() && p.isReadable();
}

bool TCustomValidacion::TieneText(const QObject* AControl)
{
    return TienePropiedad(AControl, QStringLiteral("Text"));
}
bool TCustomValidacion::TieneValue(const QObject* AControl)
{
    return TienePropiedad(AControl, QStringLiteral("Value"));
}
bool TCustomValidacion::TieneNumber(const QObject* AControl)
{
    return TienePropiedad(AControl, QStringLiteral("Number"));
}
bool TCustomValidacion::TieneItemIndex(const QObject* AControl)
{
    return TienePropiedad(AControl, QStringLiteral("ItemIndex"));
}

bool TCustomValidacion::TextoVacio(const QObject* AControl)
{
    const QMetaProperty p = FindProperty(AControl, QStringLiteral("Text"));
    // A control without a readable Text property counts as empty, but Validar never reaches this
    // case because it skips such controls first.
    if (!p.isValid() || !p.isReadable()) return true;
    return p.read(AControl).toString().isEmpty();
}

int TCustomValidacion::Agregar(const QString& ANombre, QWidget* AControl)
{
    // Both checks run, so registering the same widget under a second name also fails; the message
    // shows the new name.
    if (Existe(ANombre) >= 0 || Existe(AControl) >= 0)
        throw EControlExistente(QStringLiteral("El control %1 ya esta en la lista de validacion").arg(ANombre));
    FControles.append({ANombre, QPointer<QWidget>(AControl)});
    return int(FControles.size()) - 1;
}

int TCustomValidacion::Existe(const QString& ANombre) const
{
    for (int i = 0; i < FControles.size(); ++i)
        if (FControles[i].first.compare(ANombre, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int TCustomValidacion::Existe(const QWidget* AControl) const
{
    for (int i = 0; i < FControles.size(); ++i)
        if (FControles[i].second == AControl) return i;
    return -1;
}

void TCustomValidacion::Remover(const QString& ANombre)
{
    const int i = Existe(ANombre);
    if (i >= 0) FControles.removeAt(i);
}

void TCustomValidacion::Remover(int AIndex)
{
    // A negative position is ignored without an error, while a position past the end raises one.
    if (AIndex < 0) return;
    if (AIndex >= FControles.size())
        throw rtl::Exception(QStringLiteral("List index out of bounds (%1)").arg(AIndex), QStringLiteral("EListError"));
    FControles.removeAt(AIndex);
}

void TCustomValidacion::Remover(const QWidget* AControl)
{
    const int i = Existe(AControl);
    if (i >= 0) FControles.removeAt(i);
}

void TCustomValidacion::Limpiar()
{
    FControles.clear();
}

QWidget* TCustomValidacion::Controles(const QString& ANombre) const
{
    const int i = Existe(ANombre);
    if (i < 0) throw EControlNoEncontrado(QStringLiteral("El control %1 no se encontro").arg(ANombre));
    return FControles[i].second;
}

void TCustomValidacion::Fallo(QWidget* AControl, const QString& ANombre)
{
    FErrores.append(ANombre);
    if (FOnError) FOnError(AControl, ANombre);
}

bool TCustomValidacion::Validar()
{
    FErrores.clear();
    bool result = true;
    // handlers may change the list while it is checked
    const auto controles = FControles;
    for (const auto& [nombre, ptr] : controles) {
        // A control destroyed since it was registered reads as null here and is skipped, as is a
        // control without a Text property.
        QWidget* control = ptr.data();
        if (!control || !TieneText(control)) continue;
        if (TextoVacio(control)) {
            Fallo(control, nombre);
            // With the default message on, the user sees it for an empty control and focus moves
            // there; with DetenerPrimerError, which defaults to true, this happens only once.
            if (FUsarMensajeDefault) {
                GlobalMsg->ShowMsgError(FMensajeDefault, {nombre});
                control->setFocus(Qt::OtherFocusReason);
            }
            result = false;
        } else if (FOnValidar) {
            bool error = false;
            FOnValidar(control, nombre, error);
            if (error) {
                Fallo(control, nombre);
                result = false;
            }
        }
        // Once any control fails, result stays false, so with DetenerPrimerError the loop stops
        // right after the first failure.
        if (!result && FDetenerPrimerError) break;
    }
    // OnValidarExtra and OnSuccess run only when every control passed; the extra check can set
    // result to false, and OnSuccess is then skipped.
    if (result && FOnValidarExtra) FOnValidarExtra(result);
    if (result && FOnSuccess) FOnSuccess(this);
    return result;
}
