#pragma once
// The production module's data module: the datasets of projects, templates, customer orders and catalogues,
// the opening methods of each exported call, and the record rules bound to the datasets' events (defaults of
// new rows, stamping of child rows with their header, costing and line arithmetic, header totals, progress,
// regeneration of costing lines, attached files).
#include "core/dBase.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/Params.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Exception.h"
#include "production/dVRX03.QueryAcotada.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

// One declared field of a dataset: column name, type, text width.
struct TCampoDecl {
    const char* Nombre;
    db::FieldType Tipo;
    int Tam = 0;
    bool Calculado = false;
};

// A dataset's declared fields. Lists join with +, so that the columns several tables share (an address) are
// declared once.
struct TCampos {
    TCampos(std::initializer_list<TCampoDecl> ACampos) : Lista(ACampos) {}
    std::vector<TCampoDecl> Lista;
};
TCampos operator+(TCampos A, const TCampos& B);

// A project, template or order asked for by id that the database does not hold.
RTL_DECLARE_EXCEPTION(ERegistroInexistente, rtl::Exception);

class TdmVRX03 : public TdmBase {
    Q_OBJECT
public:
    explicit TdmVRX03(QObject* AOwner = nullptr);
    ~TdmVRX03() override;

    // Single-database mode: the "DB" section of "config.ini"; multi-database mode: the current database of
    // the bases file. Then connects (false, after the error box, when it cannot).
    bool AbrirDB() override;
    using TdmBase::AbrirDB;

    // Opening methods (ids are signed 32-bit). Id 0 appends a new header with its defaults; another id edits
    // the header found (none found: a new record with only the new-record rule's values).
    void AbrirProduccion(int32_t AID);
    void AbrirPlantilla(int32_t AID);
    void AbrirCosteos(int32_t AID);
    void AbrirAvance(int32_t AID);
    void AbrirDocumentos(int32_t AID);
    void AbrirDisenos(int32_t AID);
    void AbrirPartidas(int32_t AID);
    void AbrirPedido(int32_t AID);
    void AbrirPlantillas();
    void AbrirPlantillasCosteos(int32_t AID);
    void AbrirPlantillasDocumentos(int32_t AID);
    void AbrirPlantillasPartidas(int32_t AID);
    // The product lists of the line-item windows (fdqProductos_MP, fdqProductos): AbrirPartidas and
    // AbrirPlantillasPartidas leave them to be read here, at their first need (an editor that lists them, a
    // product chosen), since a catalogue may hold many thousand products. Does nothing otherwise.
    void LeerProductos();
    // The name of a raw-material or resale product as fdqProductos_MP shows it, read by its key without the
    // list (empty when the list has no such product); kept until the lines open again.
    QString NombreProductoMP(const QVariant& AIDProducto);

    // Header totals: one rule for every window and the frame.
    // The sum of a money field over every row the dataset holds (a row in edit as typed); none when no row
    // holds a value (an empty sum is not 0).
    static std::optional<rtl::Currency> SumaLineas(db::Dataset& ALineas, const QString& ACampo);
    // The lines a header's totals come from: its line items give its Total; its costing lines its Costo and,
    // where the window tied them, its Total.
    enum class TLineas { Partidas, Costeos };
    // The open header of a project or a template, and the dataset of its lines of one kind.
    db::Dataset& Encabezado(bool APlantilla);
    db::Dataset& Lineas(bool APlantilla, TLineas ALineas);
    // The same sum over the lines of the open header as stored, read through the connection (inside the
    // caller's transaction when there is one, so that lines another user stored meanwhile count).
    std::optional<rtl::Currency> SumaGuardada(bool APlantilla, TLineas ALineas, const QString& ACampo);
    // Assigns the header's totals from its stored lines (put in edit, not posted): line items give the Total
    // (0 without lines); costing lines give the Costo and, with ATotal, the Total, each only when its sum
    // holds a number. A sum the database cannot store raises before anything is assigned.
    void TotalesDesdeLineas(bool APlantilla, TLineas ALineas, bool ATotal);
    // Confirmed: stores the header with its totals from its lines in one transaction that takes the write
    // lock first, so that two users saving lines of one header leave it agreeing with every stored line. A
    // costing window ties the Total to its lines when it left the header's Total equal to their client sum.
    void GuardarEncabezadoConTotales(bool APlantilla, TLineas ALineas);
    // Refused: drops the header's pending changes; the lines posted in the window are stored already, so the
    // header keeps the totals of its stored lines (stored only when they changed and the database can hold
    // them: no stored state makes a close fail).
    void ConservarTotales(bool APlantilla, TLineas ALineas);
    // Runs AAccion as one transaction: on any failure nothing of it stays and ARecargar are read again, so
    // that the windows show what is stored. Inside a caller's transaction it adds to that one.
    void TodoONada(const std::function<void()>& AAccion, std::initializer_list<db::Dataset*> ARecargar);

    // Progress: the project's Avance is the integer average of its costing lines'; a costing line's is the
    // sum of its events'. Both post what they change.
    void ActualizarAvanceGeneral();
    void ActualizarAvanceCosteo(uint64_t AIDProduccionCosteo);
    // Deletes the project's progress events and costing lines, then one line per listed concept at zero.
    void GenerarCosteos();
    // Deletes the current costing line of the project with its progress events, both or neither (events of
    // a removed line would be shown nowhere and counted nowhere), then reads the events again. Nothing
    // without lines.
    void EliminarCosteo();
    // Recomputes the current costing line's progress (none without lines) and the project's, and reads the
    // list of lines again.
    void RecalcularAvance();
    // Recomputes every costing line's progress and the project's, in one transaction: all lines or none,
    // and one write to disk instead of two per line. Ends on the first line.
    void RecalcularAvances();
    // The same for the template's costing lines (templates have no progress events).
    void GenerarCosteosPlantilla();

    // Copy the file into the documents folder (templates: the template documents folder) and add its row.
    // The folders are shared by every project (and every template): a name that a row already names gets
    // the copy under a free name ("plano (2).pdf"), so that no row's file is ever replaced. A file of that
    // name that no row names is replaced only when the user agrees; refusing copies nothing, adds no row and
    // returns false. A failed copy raises rtl::EOSError and adds nothing.
    bool AgregarDocumento(const QString& AFileName, const QString& ADescripcion = QString());
    bool AgregarDiseno(const QString& AFileName, const QString& ADescripcion = QString());
    bool AgregarPlantillaDocumento(const QString& AFileName, const QString& ADescripcion = QString());

    // The weekly production schedule: the rows stored for a year, as this connection sees them (its
    // transaction included).
    int FilasProgramacion(int AYear);
    // Writes the weeks of AYear, one row per ISO week, in one transaction that takes the write lock before
    // it reads; false, writing nothing, when the year has rows already. A failure undoes them all and leaves
    // no transaction of its own open.
    bool GenerarProgramacion(int AYear);

    // Folders of the attached files, each with a trailing delimiter.
    QString CarpetaDocumentos() const;
    QString CarpetaPlantillasDocumentos() const;
    // The full path of a stored Documento inside its folder. A name with a folder part, "..", or characters
    // no file name may hold raises rtl::EInvalidPath.
    static QString RutaArchivo(const QString& ACarpeta, const QString& ADocumento);
    // True when the stored name is a plain file name that stays in its folder.
    static bool NombreArchivoValido(const QString& ADocumento);
    // Whether a row of any table that keeps its files in ACarpeta names ADocumento (letter case aside).
    bool ArchivoEnUso(const QString& ACarpeta, const QString& ADocumento);
    // Deletes the current row of a file dataset, then its file from ACarpeta once no row of any table that
    // keeps files there names it. A stored name that would leave the folder deletes the row only.
    void EliminarArchivo(db::Dataset& ADataSet, const QString& ACarpeta);

    uint64_t IDProduccion() const { return FIDProduccion; }
    const QString& UID() const { return FUID; }
    uint64_t IDPlantilla() const { return FIDPlantilla; }
    const QString& UIDPlantilla() const { return FUIDPlantilla; }

    // A declared field by its component name ("fdqProduccionFolio", "fdqProduccionAvance2"); raises
    // db::EDatabaseError when there is none.
    db::Field& Campo(const QString& ANombre) const;
    db::Field* BuscarCampo(const QString& ANombre) const { return FCampos.value(ANombre.toLower(), nullptr); }
    // The statements the operations run, beside the datasets of the module's components: with them, every
    // SQL text the module sends.
    const QList<db::Query*>& Sentencias() const { return FSentencias; }

    // Record rules, bound to the datasets' events.
    void fdqProduccionNewRecord(db::Dataset& DataSet);
    void fdqProduccionid_pedidoChange(db::Field& Sender);
    void fdqProduccionCosteosBeforePost(db::Dataset& DataSet);
    void fdqProduccionCosteosNewRecord(db::Dataset& DataSet);
    void fdqProduccionCosteosTotal_MORVEChange(db::Field& Sender);
    void fdqProduccionAvanceNewRecord(db::Dataset& DataSet);
    void fdqProduccionPartidasNewRecord(db::Dataset& DataSet);
    void fdqProduccionPartidasAfterPost(db::Dataset& DataSet);
    void fdqProduccionPartidasCantidadChange(db::Field& Sender);
    void fdqProduccionPartidasid_productoChange(db::Field& Sender);
    void fdqProduccionSubpartidasNewRecord(db::Dataset& DataSet);
    void fdqProduccionSubpartidasBeforePost(db::Dataset& DataSet);
    void fdqProduccionDocsImagenGetText(db::Field& Sender, QString& Text, bool DisplayText);
    void fdqProduccionDisenoImagenGetText(db::Field& Sender, QString& Text, bool DisplayText);
    void fdqPlantillaCosteosBeforePost(db::Dataset& DataSet);
    void fdqPlantillaCosteosNewRecord(db::Dataset& DataSet);
    void fdqPlantillaCosteosTotal_MORVEChange(db::Field& Sender);
    void fdqPlantillaDocsNewRecord(db::Dataset& DataSet);
    void fdqPlantillaPartidasNewRecord(db::Dataset& DataSet);
    void fdqPlantillaPartidasAfterPost(db::Dataset& DataSet);
    void fdqPlantillaPartidasid_productoChange(db::Field& Sender);
    void fdqPlantillaSubpartidasNewRecord(db::Dataset& DataSet);
    void fdqPlantillaSubpartidasBeforePost(db::Dataset& DataSet);

    // ---- project datasets
    db::Query fdqProduccion;
    db::Query fdqProduccionElementos;
    db::Query fdqProduccionPartidas;
    TFDQueryAcotada fdqProduccionSubpartidas;
    db::Query fdqProduccionCosteos;
    db::Query fdqListaProduccionCosteos;
    db::Query fdqProduccionAvance;
    db::Query fdqProduccionDocs;
    db::Query fdqProduccionDiseno;
    db::Query fdqCalcularAvanceCosteos;
    db::Query fdqCalcularAvanceProduccion;
    db::Query fdqClonarProyecto;
    db::Query fdqClonarElementos;
    db::Query fdqClonarPartidas;
    db::Query fdqClonarSubpartidas;
    db::Query fdqProgramacion;
    // ---- template datasets
    db::Query fdqPlantillas;
    db::Query fdqPlantillaElementos;
    db::Query fdqPlantillaPartidas;
    TFDQueryAcotada fdqPlantillaSubpartidas;
    db::Query fdqPlantillaCosteos;
    db::Query fdqPlantillaDocs;
    db::Query fdqListaPlantillas;
    // ---- customer orders (read only)
    db::Query fdqPedidos;
    db::Query fdqPedido;
    db::Query fdqPedidoElementos;
    db::Query fdqPedidoDetalle;
    TFDQueryAcotada fdqPedidoSubpartidas;
    // ---- catalogues
    db::Query fdqProductos;
    db::Query fdqProductos_MP;
    db::Query fdqProductosPartidas;
    db::Query fdqProductosSubpartidas;
    db::Query fdqCosteos;
    db::Query fdqTiposArchivos;
    db::Query fdqPersonal;
    db::Query fdqClientes;
    db::Query fdqDirecciones;
    db::Query fdqFiscal;
    // ---- statements of the operations (read or run by the methods above, never shown); not components of
    // the module: Sentencias lists them
    db::Query fdqBorrarAvance;
    db::Query fdqNombreProducto;
    db::Query fdqSumaPartidas;
    db::Query fdqSumaCosteos;
    db::Query fdqSumaPlantillaPartidas;
    db::Query fdqSumaPlantillaCosteos;
    db::Query fdqDocumentosEnUso;
    db::Query fdqDisenosEnUso;
    db::Query fdqPlantillaDocsEnUso;
    db::Query fdqFilasProgramacion;

    // ---- data sources (after the datasets, so that they are freed first)
    db::DataSource dtsProduccion;
    db::DataSource dtsProduccionElementos;
    db::DataSource dtsProduccionPartidas;
    db::DataSource dtsProduccionSubpartidas;
    db::DataSource dtsProduccionCosteos;
    db::DataSource dtsListaProduccionCosteos;
    db::DataSource dtsProduccionAvance;
    db::DataSource dtsProduccionDocs;
    db::DataSource dtsProduccionDiseno;
    db::DataSource dtsPlantillas;
    db::DataSource dtsPlantillaElementos;
    db::DataSource dtsPlantillaPartidas;
    db::DataSource dtsPlantillaSubpartidas;
    db::DataSource dtsPlantillaCosteos;
    db::DataSource dtsPlantillaDocs;
    db::DataSource dtsListaPlantillas;
    db::DataSource dtsPedidos;
    db::DataSource dtsPedido;
    db::DataSource dtsPedidoElementos;
    db::DataSource dtsPedidoDetalle;
    db::DataSource dtsPedidoSubpartidas;
    db::DataSource dtsProductos;
    db::DataSource dtsProductos_MP;
    db::DataSource dtsCosteos;
    db::DataSource dtsTiposArchivos;
    db::DataSource dtsPersonal;
    db::DataSource dtsClientes;
    db::DataSource dtsDirecciones;

    TStyle cxStyle4;
    TStyle cxStyle5;
    TStyle cxStyle6;
    TStyle cxStyle7;

private:
    // The datasets and their fields, one group at a time, then the data sources.
    void DeclararDatasets();
    void DeclararProyectos();
    void DeclararPlantillas();
    void DeclararPedidos();
    void DeclararCatalogos();
    void DeclararFuentes();
    void DeclararOperaciones();
    // A statement of the operations: set up as a dataset is, but no component of the module's layout.
    void Sentencia(db::Query& AQuery, const QString& ANombre, const QString& ASQL,
                   std::initializer_list<TCampoDecl> ACampos);
    void EnlazarEventos();
    void Declarar(db::Query& AQuery, const QString& ANombre, const QString& ASQL, const TCampos& ACampos);
    // A line's sub-items: their key, the line's key, UID and the text. With ATabla they are edited in a
    // window: posted to that table, the text alone shown.
    void DeclararSubpartidas(db::Query& AQuery, const QString& ANombre, const QString& ASQL, const char* AClave,
                             const char* ALinea, const char* ATabla = nullptr);
    // An attached file's row: its key, its header's, the user, UID, the stored name, its type and
    // description, and the calculated image column.
    void DeclararArchivos(db::Query& AQuery, const QString& ANombre, const QString& ASQL, const char* AClave,
                          const char* AEncabezado);
    void RegistrarCampo(const QString& ANombre, db::Field& AField) { FCampos.insert(ANombre.toLower(), &AField); }
    void AbrirCon(db::Query& AQuery, const QString& AParam, int32_t AID, bool AReabrir);
    void AbrirArchivosProduccion(db::Query& AArchivos, int32_t AID);
    // Closes the product lists until LeerProductos reads them.
    void ProductosAlNecesitarlos();
    // Moves the pick list to the row whose AClave is Sender's value, unless it stands there already (the
    // list's current row is normally the one chosen). False when Sender is null, the list is closed or the
    // value is not in it.
    bool EnFilaElegida(db::Dataset& ALista, const QString& AClave, const db::Field& Sender);
    // One line per listed concept, at zero.
    void CosteosEnCero(db::Dataset& ACosteos);
    void AplicarAvance(db::Dataset& ADataSet);
    void TotalCliente(db::Dataset& ADataSet);
    // Refuses a costing line whose value would make its header's cost or total unstorable.
    void CosteoGuardable(db::Dataset& ADataSet, bool APlantilla);
    void GenerarCosteosEnTransaccion();
    // Deletes the project's progress events: those of one costing line, or with a null line all of them.
    void BorrarAvance(const QVariant& AIDProduccion, const QVariant& AIDProduccionCosteo);
    void RechazarDescripcionVacia(db::Dataset& ADataSet, const QString& AMensaje);
    bool AgregarArchivo(db::Query& ADataSet, const QString& ACarpeta, const QString& AFileName,
                        const QString& ADescripcion);

    uint64_t FIDProduccion = 0;
    QString FUID;
    uint64_t FIDPlantilla = 0;
    QString FUIDPlantilla;
    QHash<QString, db::Field*> FCampos;
    QList<db::Query*> FSentencias;
    bool FProductosPendientes = false;
    QHash<qint64, QString> FNombresProductoMP;

    // ---- copies of an order, a template or a project: their lines are read a block at a time, so that a
    // copy's memory stays the same whatever its size (dVRX03.Copias.cpp)
public:
    enum class TOrigenCopia { Pedido, Plantilla, Proyecto };
    // The template's header (in edit, never posted here) and its elements, for a copy; the copy reads their
    // lines itself.
    void AbrirPlantillaCopia(int32_t AID);
    // The project's header (in edit) and its elements, with the lists the cloning window shows.
    void AbrirProyectoCopia(int32_t AID);
    // The lines of one source element after the line ADesde, in key order; AElemento null: a project's lines
    // under none of its elements. The copy reads BloqueCopia of them, then opens the next block after the
    // last. The first field of each row is its key.
    db::Query& AbrirLineasCopia(TOrigenCopia AOrigen, qint64 AIDOrigen, const QVariant& AElemento, qint64 ADesde);
    // The sub-items of the same lines with keys after ADesde up to AHasta, by line and then in their own
    // order: the line's key, then the description.
    db::Query& AbrirSubpartidasCopia(TOrigenCopia AOrigen, qint64 AIDOrigen, const QVariant& AElemento, qint64 ADesde,
                                     qint64 AHasta);
    // Lines per block: 500 as shipped.
    int BloqueCopia() const { return FBloqueCopia; }
    void SetBloqueCopia(int ALineas) { FBloqueCopia = ALineas > 0 ? ALineas : 1; }

    db::Query fdqCopiaPedidoDetalle;
    db::Query fdqCopiaPedidoSubpartidas;
    db::Query fdqCopiaPlantillaPartidas;
    db::Query fdqCopiaPlantillaSubpartidas;
    db::Query fdqCopiaProduccionPartidas;
    db::Query fdqCopiaProduccionSinElemento;
    db::Query fdqCopiaProduccionSubpartidas;

private:
    void DeclararCopias();
    int FBloqueCopia = 500;
};

// The data module of the exported call in progress (none between calls).
extern TdmVRX03* dmVRX03;

// The day the schedule's first week of AYear starts: 1 January when it lies in ISO week 1 (whatever its
// weekday), else the first Monday of the year. The weeks after it start 7 days apart.
QDate InicioProgramacion(int AYear);
// The label of a week: the Spanish name of the month it starts in.
QString MesProgramacion(const QDate& AInicioSemana);
