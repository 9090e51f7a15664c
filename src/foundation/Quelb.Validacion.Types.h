#pragma once
// Required-field validation of edit windows: controls registered under the label the user reads, checked in
// order before a record is saved, then the window's extra check and its success step.
#include "platform/rtl/Exception.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

RTL_DECLARE_EXCEPTION(ExcepcionValidacion, rtl::Exception);
RTL_DECLARE_EXCEPTION(EControlNoEncontrado, ExcepcionValidacion);
RTL_DECLARE_EXCEPTION(EControlExistente, ExcepcionValidacion);

class TCustomValidacion;

// Per-control check: set AError to fail the control.
using TValidarEvent = std::function<void(QWidget* Sender, const QString& Nombre, bool& AError)>;
// The window's extra check: set ACorrecto to false to refuse.
using TValidarExtraEvent = std::function<void(bool& ACorrecto)>;
// Told of every control that fails.
using TValidarError = std::function<void(QWidget* Sender, const QString& Nombre)>;
using TValidacionNotifyEvent = std::function<void(TCustomValidacion* Sender)>;

class TCustomValidacion {
public:
    TCustomValidacion();
    virtual ~TCustomValidacion();
    TCustomValidacion(const TCustomValidacion&) = delete;
    TCustomValidacion& operator=(const TCustomValidacion&) = delete;

    // Whether the control's class (or an ancestor) has a Qt property of that name, in any letter case.
    virtual bool TienePropiedad(const QObject* AControl, const QString& APropiedad);
    virtual bool TieneText(const QObject* AControl);
    virtual bool TieneValue(const QObject* AControl);
    virtual bool TieneNumber(const QObject* AControl);
    virtual bool TieneItemIndex(const QObject* AControl);
    // True when the control's text property reads as empty text, or when it has none.
    virtual bool TextoVacio(const QObject* AControl);
    // Checks the controls in order, then OnValidarExtra, then OnSuccess. True when the record may be saved.
    virtual bool Validar();

    // Registers at the end and returns the position; a name (any letter case) or a control registered
    // already raises EControlExistente.
    int Agregar(const QString& ANombre, QWidget* AControl);
    int Existe(const QString& ANombre) const;
    int Existe(const QWidget* AControl) const;
    void Remover(const QString& ANombre);
    void Remover(int AIndex);  // a position past the end raises the list's index error
    void Remover(const QWidget* AControl);
    void Limpiar();
    // The control registered under the name; EControlNoEncontrado when there is none.
    QWidget* Controles(const QString& ANombre) const;
    int Count() const { return int(FControles.size()); }

    const QStringList& Errores() const { return FErrores; }
    bool Correcto() const { return FErrores.isEmpty(); }
    int ErrorCount() const { return int(FErrores.size()); }

    bool UsarMensajeDefault() const { return FUsarMensajeDefault; }
    void SetUsarMensajeDefault(bool v) { FUsarMensajeDefault = v; }
    const QString& MensajeDefault() const { return FMensajeDefault; }
    void SetMensajeDefault(const QString& v) { FMensajeDefault = v; }
    bool DetenerPrimerError() const { return FDetenerPrimerError; }
    void SetDetenerPrimerError(bool v) { FDetenerPrimerError = v; }

    const TValidarEvent& OnValidar() const { return FOnValidar; }
    void SetOnValidar(TValidarEvent h) { FOnValidar = std::move(h); }
    const TValidacionNotifyEvent& OnSuccess() const { return FOnSuccess; }
    void SetOnSuccess(TValidacionNotifyEvent h) { FOnSuccess = std::move(h); }
    const TValidarError& OnError() const { return FOnError; }
    void SetOnError(TValidarError h) { FOnError = std::move(h); }
    const TValidarExtraEvent& OnValidarExtra() const { return FOnValidarExtra; }
    void SetOnValidarExtra(TValidarExtraEvent h) { FOnValidarExtra = std::move(h); }

private:
    void Fallo(QWidget* AControl, const QString& ANombre);

    QList<QPair<QString, QPointer<QWidget>>> FControles;
    QStringList FErrores;
    TValidarEvent FOnValidar;
    TValidacionNotifyEvent FOnSuccess;
    bool FUsarMensajeDefault = true;
    QString FMensajeDefault;
    TValidarError FOnError;
    TValidarExtraEvent FOnValidarExtra;
    bool FDetenerPrimerError = true;
};
