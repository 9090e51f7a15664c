#pragma once
#include "platform/db/Params.h"
#include "platform/db/Query.h"

#include <QString>
#include <QVariant>

// A query whose rows may be narrowed to one header's by an extra condition, while its SQL text stays as
// written. The sub-item datasets select whole tables; narrowed, opening one project's line items costs what
// that project holds and the windows still find every sub-item of its lines.
class TFDQueryAcotada : public db::Query {
public:
    explicit TFDQueryAcotada(db::Connection* AConnection = nullptr) : db::Query(AConnection) {}
    // ACondicion is our own SQL (never outside input) with one parameter AParametro, bound to AValor.
    // ACondicionPorFila says the same of one row at a time (a correlated test an index answers): it serves
    // the read of one master row's range, which ACondicion would make cost every line of the header.
    // Takes effect at the next open; an empty condition gives the whole table again.
    void Acotar(const QString& ACondicion, const QString& ACondicionPorFila, const QString& AParametro,
                const QVariant& AValor);
    const QString& Condicion() const { return FCondicion; }
    QVariant ValorCondicion() const;
    // The select as sent: the SQL text with the condition added to its where-clause; and as sent for one
    // master row's range.
    QString SQLAcotado() const { return ConCondicion(FCondicion); }
    QString SQLAcotadoPorFila() const { return ConCondicion(FCondicionPorFila); }

protected:
    QString SelectSQL() const override;
    db::Params* GetParams() override;

private:
    QString ConCondicion(const QString& ACondicion) const;
    QString FCondicion;
    QString FCondicionPorFila;
    QString FParametro;
    QVariant FValor;
    db::Params FParamsAcotados;
};
