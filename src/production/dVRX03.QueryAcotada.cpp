/*
 * Narrows a query's select to one header's rows by splicing a condition into the SQL text it sends
 * and adding the condition's parameter to the parameters it binds, while the stored text stays
 * unchanged. Acotar stores the condition, SelectSQL picks the whole-header form or the per-row
 * form, ConCondicion inserts the chosen one before the last order by, and GetParams supplies the
 * extra bound value. Nothing changes until the query is next opened.
 */
#include "production/dVRX03.QueryAcotada.h"

#include <QRegularExpression>

void TFDQueryAcotada::Acotar(const QString& ACondicion, const QString& ACondicionPorFila, const QString& AParametro,
                             const QVariant& AValor)
{
    FCondicion = ACondicion;
    // A per-row form is dropped together with an empty whole condition, so clearing the condition
    // also stops narrowing the reads of one master row's range.
    FCondicionPorFila = ACondicion.isEmpty() ? QString() : ACondicionPorFila;
    FParametro = AParametro;
    FValor = AValor;
}

QVariant TFDQueryAcotada::ValorCondicion() const
{
    return FCondicion.isEmpty() ? QVariant() : FValor;
}

QString TFDQueryAcotada::SelectSQL() const
{
    // a range link reads one line's rows (on SQLite by their own select): the same rows, found by key
    const bool unaLinea = MasterSource() && !MasterFields().isEmpty() && !IndexFieldNames().isEmpty();
    return ConCondicion(unaLinea && !FCondicionPorFila.isEmpty() ? FCondicionPorFila : FCondicion);
}

QString TFDQueryAcotada::ConCondicion(const QString& ACondicion) const
{
    const QString sql = db::Query::SelectSQL();
    if (ACondicion.isEmpty()) return sql;
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression where(QStringLiteral("\\bwhere\\b"), QRegularExpression::CaseInsensitiveOption);
    qsizetype pos = -1;
    // The last match is the split point, so an order by that appears earlier in the text is left
    // in the head: "select * from T order by a" becomes "select * from T where (cond) order by a".
    for (auto it = orderBy.globalMatch(sql); it.hasNext();) pos = it.next().capturedStart();
    const QString head = pos < 0 ? sql : sql.left(pos);
    const QString tail = pos < 0 ? QString() : sql.mid(pos);
    const QString joiner = where.match(head).hasMatch() ? QStringLiteral(" and (") : QStringLiteral(" where (");
    return head.trimmed() + joiner + ACondicion + QStringLiteral(") ") + tail;
}

db::Params* TFDQueryAcotada::GetParams()
{
    db::Params* own = db::Query::GetParams();
    if (FCondicion.isEmpty()) return own;
    QStringList names = own->Names();
    names << FParametro;
    // The names are rebuilt on every call and the query's own values are copied in, then the
    // condition's parameter is set last so that it carries FValor.
    FParamsAcotados.Rebuild(names);
    FParamsAcotados.AssignValues(*own);
    FParamsAcotados.ParamByName(FParametro).SetValue(FValor);
    return &FParamsAcotados;
}
