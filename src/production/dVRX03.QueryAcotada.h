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
    // Takes effect at the next open; an empty condition gives the whole table again.
    void Acotar(const QString& ACondicion, const QString& AParametro, const QVariant& AValor);
    const QString& Condicion() const { return FCondicion; }
    QVariant ValorCondicion() const;
    // The select as sent: the SQL text with the condition added to its where-clause.
    QString SQLAcotado() const { return SelectSQL(); }

protected:
    QString SelectSQL() const override;
    db::Params* GetParams() override;

private:
    QString FCondicion;
    QString FParametro;
    QVariant FValor;
    db::Params FParamsAcotados;
};
