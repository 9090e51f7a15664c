#include "production/dVRX03.h"

#include "foundation/Quelb.Tools.h"
#include "platform/db/ScopedTransaction.h"
#include "platform/rtl/IsoWeek.h"

// The statements the data module's operations run, and the operations that the windows call, one per user
// action.

namespace {

using FT = db::FieldType;

constexpr char sIDProduccionCosteo[] = "id_produccionCosteo";

}  // namespace

void TdmVRX03::Sentencia(db::Query& AQuery, const QString& ANombre, const QString& ASQL,
                         std::initializer_list<TCampoDecl> ACampos)
{
    AQuery.SetName(ANombre);
    AQuery.SetConnection(&fdcMain);
    AQuery.SetSQL(ASQL);
    for (const TCampoDecl& c : ACampos) AQuery.AddField(QString::fromLatin1(c.Nombre), c.Tipo, c.Tam);
    FSentencias.append(&AQuery);
}

void TdmVRX03::DeclararOperaciones()
{
    // One text for the events of the whole project (a null line) and for those of one costing line.
    Sentencia(fdqBorrarAvance, QStringLiteral("fdqBorrarAvance"),
              QStringLiteral("delete from Produccion_Avance where id_produccion = :idp and "
                             "(:idc is null or id_produccionCosteo = :idc)"),
              {});
    fdqBorrarAvance.ParamByName(QStringLiteral("idp")).SetDataType(FT::LargeInt);
    fdqBorrarAvance.ParamByName(QStringLiteral("idc")).SetDataType(FT::LargeInt);

    Sentencia(fdqNombreProducto, QStringLiteral("fdqNombreProducto"),
              QStringLiteral("select Descripcion from vw_productos_mp_comercializacion where id_producto = :id"),
              {{"Descripcion", FT::String, 150}});

    // The stored lines of the open header, for its totals.
    Sentencia(fdqSumaPartidas, QStringLiteral("fdqSumaPartidas"),
              QStringLiteral("select Importe from Produccion_Partidas where id_produccion = :id"),
              {{"Importe", FT::Currency}});
    Sentencia(fdqSumaCosteos, QStringLiteral("fdqSumaCosteos"),
              QStringLiteral("select Total_MORVE, Total_Cliente from Produccion_Costeos where id_produccion = :id"),
              {{"Total_MORVE", FT::Currency}, {"Total_Cliente", FT::Currency}});
    Sentencia(fdqSumaPlantillaPartidas, QStringLiteral("fdqSumaPlantillaPartidas"),
              QStringLiteral("select Importe from Plantillas_Partidas where id_plantilla = :id"),
              {{"Importe", FT::Currency}});
    Sentencia(fdqSumaPlantillaCosteos, QStringLiteral("fdqSumaPlantillaCosteos"),
              QStringLiteral("select Total_MORVE, Total_Cliente from plantillas_Costeos where id_plantilla = :id"),
              {{"Total_MORVE", FT::Currency}, {"Total_Cliente", FT::Currency}});

    // The rows of each table that keeps files that name a file (letter case aside).
    Sentencia(fdqDocumentosEnUso, QStringLiteral("fdqDocumentosEnUso"),
              QStringLiteral(
                  "select count(*) as Filas from Produccion_Documentos where lower(Documento) = lower(:documento)"),
              {{"Filas", FT::Integer}});
    Sentencia(
        fdqDisenosEnUso, QStringLiteral("fdqDisenosEnUso"),
        QStringLiteral("select count(*) as Filas from Produccion_Disenos where lower(Documento) = lower(:documento)"),
        {{"Filas", FT::Integer}});
    Sentencia(fdqPlantillaDocsEnUso, QStringLiteral("fdqPlantillaDocsEnUso"),
              QStringLiteral(
                  "select count(*) as Filas from Plantillas_Documentos where lower(Documento) = lower(:documento)"),
              {{"Filas", FT::Integer}});

    Sentencia(fdqFilasProgramacion, QStringLiteral("fdqFilasProgramacion"),
              QStringLiteral("Select Count(Year) as Total from Produccion_Programacion where Year = :Year"),
              {{"Total", FT::Integer}});

    for (db::Query* q :
         {&fdqNombreProducto, &fdqSumaPartidas, &fdqSumaCosteos, &fdqSumaPlantillaPartidas, &fdqSumaPlantillaCosteos,
          &fdqDocumentosEnUso, &fdqDisenosEnUso, &fdqPlantillaDocsEnUso, &fdqFilasProgramacion})
        q->SetReadOnly(true);
}

// ---- progress -------------------------------------------------------------------------------------------------

void TdmVRX03::BorrarAvance(const QVariant& AIDProduccion, const QVariant& AIDProduccionCosteo)
{
    fdqBorrarAvance.ParamByName(QStringLiteral("idp")).SetValue(AIDProduccion);
    fdqBorrarAvance.ParamByName(QStringLiteral("idc")).SetValue(AIDProduccionCosteo);
    fdqBorrarAvance.ExecSQL();
}

void TdmVRX03::EliminarCosteo()
{
    db::Query& lineas = fdqProduccionCosteos;
    if (lineas.IsEmpty()) return;
    const QVariant id = lineas.FieldByName(sIDProduccionCosteo).Value();
    {
        db::ScopedTransaction t(fdcMain);
        t.SetOnUncommitted([&lineas] { lineas.Refresh(); });
        BorrarAvance(qint64(FIDProduccion), id);
        lineas.Delete();
        t.Commit();
    }
    fdqProduccionAvance.Close();
    fdqProduccionAvance.Open();
}

void TdmVRX03::RecalcularAvance()
{
    db::Query& lineas = fdqProduccionCosteos;
    const qint64 id = lineas.IsEmpty() ? 0 : lineas.FieldByName(sIDProduccionCosteo).AsLargeInt();
    ActualizarAvanceCosteo(uint64_t(id));
    ActualizarAvanceGeneral();
    fdqListaProduccionCosteos.Close();
    fdqListaProduccionCosteos.Open();
}

void TdmVRX03::RecalcularAvances()
{
    db::Query& lineas = fdqProduccionCosteos;
    {
        db::ScopedTransaction t(fdcMain);
        // inside a caller's transaction the lines stay as the caller's work left them
        if (t.Own()) t.SetOnUncommitted([&lineas] { lineas.Refresh(); });
        for (lineas.First(); !lineas.Eof(); lineas.Next()) RecalcularAvance();
        t.Commit();
    }
    lineas.First();
}

// ---- weekly production schedule -------------------------------------------------------------------------------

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

int TdmVRX03::FilasProgramacion(int AYear)
{
    db::Query& q = fdqFilasProgramacion;
    q.Close();
    q.ParamByName(QStringLiteral("Year")).SetAsInteger(AYear);
    q.Open();
    const int total = q.FieldByName(QStringLiteral("Total")).AsInteger();
    q.Close();
    return total;
}

bool TdmVRX03::GenerarProgramacion(int AYear)
{
    db::Query& q = fdqProgramacion;
    // The write lock first, before anything is read: a read under way would keep this transaction from
    // waiting for another user's write to end.
    db::ScopedTransaction t(fdcMain);
    try {
        // Checked again here, under the lock: another user may have generated the year since it was chosen.
        if (FilasProgramacion(AYear) > 0) return false;
        // The rows are only written: none of those stored is read, however many years there are.
        if (!q.AppendOnly()) {
            q.Close();
            q.SetAppendOnly(true);
        }
        if (!q.Active()) q.Open();
        QDate inicio = InicioProgramacion(AYear);
        const int semanas = rtl::WeeksInYear(AYear);
        db::Field& fYear = q.FieldByName(QStringLiteral("Year"));
        db::Field& fMes = q.FieldByName(QStringLiteral("Mes"));
        db::Field& fSemana = q.FieldByName(QStringLiteral("Semana"));
        for (int semana = 1; semana <= semanas; ++semana) {
            q.Append();
            fYear.SetAsInteger(AYear);
            fMes.SetAsString(MesProgramacion(inicio));
            fSemana.SetAsInteger(semana);
            q.Post();
            inicio = inicio.addDays(7);
        }
        t.Commit();
        return true;
    } catch (...) {
        if (q.State() != db::DataSetState::Browse) q.Cancel();
        // The dataset still lists the rows the rollback removes.
        q.Close();
        throw;
    }
}
