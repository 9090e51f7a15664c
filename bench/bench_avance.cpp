// The progress window as the exported call AvanceProduccion opens it, end to end through the host's own code
// (libVRX03.so loaded by name beforehand, as the host does once), offscreen, from the call to its window shown
// with its events processed and its cards painted, then cancelled; against a floor: plain C on SQLite reading
// the same rows (the header, the costing lines and their list, as many events as the window's cards hold, the
// documents, the concepts and the staff) and a plain Qt window of the same kind (a table of the lines with
// their progress bars, a list of cards of varying heights in rows that wrap, on a tab page), made, shown modal and
// painted in the same way. Each run starts one process per side, back to back (the order alternating); the ratio
// printed is the median of the runs' ratios (goal 1.5), on the demo data (project 1) and on the large installation
// (GranInstalacion.h: project 1001, 50 costing lines, with 5,000 and with 50,000 events). The module's side also times
// the refresh button (every line recomputed from its events) against one raw SQLite aggregate of the same sums, and
// then the calendar's page shown (where the events are read). With BENCH_CALLGRIND set, each child runs under
// callgrind and the first window is counted in instructions.
#include "BenchCommon.h"
#include "GranInstalacion.h"
#include "host/DemoSetup.h"
#include "host/HostFunctions.h"
#include "support/TestFolder.h"

#include <sqlite3.h>
#include <QAbstractListModel>
#include <QApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kCorridas = 7;
constexpr int kActualizaciones = 3;
constexpr double kMeta = 1.5;
const QString kVentana = QStringLiteral("frmProyectosAvance");
const QString kPlano = QStringLiteral("dlgAvancePlano");
constexpr qint64 kUsuario = 2;
constexpr qint64 kProyectoDemo = 1;

// ---- the floor: plain C on SQLite and a plain Qt window ----------------------------------------------------

struct Evento {
    QString Concepto, Inicio, Fin, Titulo, Notas, Lugar;
    int Avance = 0;
};

// Reads every row of a statement, each column as text, into `filas` (when given).
int Leer(sqlite3* db, const char* sql, qint64 id, std::vector<QStringList>* filas = nullptr, int limite = -1)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return -1;
    if (sqlite3_bind_parameter_count(st) >= 1) sqlite3_bind_int64(st, 1, id);
    if (sqlite3_bind_parameter_count(st) >= 2) sqlite3_bind_int(st, 2, limite);
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList fila;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            fila << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                      sqlite3_column_bytes(st, c));
        if (filas) filas->push_back(std::move(fila));
        ++n;
    }
    sqlite3_finalize(st);
    return n;
}

QString Fecha(const QString& guardada)
{
    return QDateTime::fromString(guardada.left(19), QStringLiteral("yyyy-MM-dd hh:mm:ss"))
        .toString(QStringLiteral("dd/MM/yy hh:mm"));
}

class ModeloEventos : public QAbstractListModel {
public:
    std::vector<Evento> Filas;
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(Filas.size()); }
    QVariant data(const QModelIndex& i, int role) const override
    {
        return role == Qt::DisplayRole ? Filas[size_t(i.row())].Titulo : QVariant();
    }
};

// Cards 300 wide: the concept as caption, start and finish in one band, the title, up to five lines of notes
// (left out when empty), a progress bar and the person.
class Tarjetas : public QStyledItemDelegate {
public:
    explicit Tarjetas(const ModeloEventos* m) : FModelo(m) {}
    static int Alto(const QFontMetrics& fm) { return fm.height() + 4; }
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        const Evento& e = FModelo->Filas[size_t(i.row())];
        const int h = Alto(o.fontMetrics);
        return {314, 14 + 12 + h * (4 + (e.Notas.isEmpty() ? 0 : 5))};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        const Evento& e = FModelo->Filas[size_t(i.row())];
        const QRect card = o.rect.adjusted(7, 7, -7, -7);
        const int h = Alto(o.fontMetrics);
        p->save();
        p->setPen(o.palette.color(QPalette::Mid));
        p->setBrush(o.palette.color(QPalette::Base));
        p->drawRoundedRect(card, 3, 3);
        p->fillRect(QRect(card.left() + 1, card.top() + 1, card.width() - 2, h + 2), o.palette.color(QPalette::Button));
        QFont negrita = o.font;
        negrita.setBold(true);
        p->setFont(negrita);
        p->setPen(o.palette.color(QPalette::ButtonText));
        const int x = card.left() + 8, w = card.width() - 16;
        p->drawText(QRect(x, card.top() + 4, w, h), Qt::AlignVCenter, e.Concepto);
        p->setFont(o.font);
        p->setPen(o.palette.color(QPalette::Text));
        int y = card.top() + 6 + h;
        p->drawText(QRect(x, y, w / 2, h), Qt::AlignVCenter, QStringLiteral("Inicio: ") + Fecha(e.Inicio));
        p->drawText(QRect(x + w / 2, y, w / 2, h), Qt::AlignVCenter, QStringLiteral("Fin: ") + Fecha(e.Fin));
        y += h;
        p->drawText(QRect(x, y, w, h), Qt::AlignVCenter, o.fontMetrics.elidedText(e.Titulo, Qt::ElideRight, w));
        y += h;
        if (!e.Notas.isEmpty()) {
            QTextLayout capa(e.Notas, o.font);
            QTextOption corte;
            corte.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            capa.setTextOption(corte);
            capa.beginLayout();
            for (int k = 0; k < 5; ++k) {
                QTextLine l = capa.createLine();
                if (!l.isValid()) break;
                l.setLineWidth(w);
                p->drawText(QRect(x, y + k * o.fontMetrics.lineSpacing(), w, o.fontMetrics.lineSpacing()),
                            Qt::AlignVCenter, e.Notas.mid(l.textStart(), l.textLength()));
            }
            capa.endLayout();
            y += 5 * h;
        }
        QStyleOptionProgressBar b;
        b.rect = QRect(x, y + 2, w, h - 4);
        b.minimum = 0;
        b.maximum = 100;
        b.progress = e.Avance;
        b.text = QString::number(e.Avance) + u'%';
        b.textVisible = true;
        b.state = QStyle::State_Enabled;
        QApplication::style()->drawControl(QStyle::CE_ProgressBar, &b, p, o.widget);
        y += h;
        p->drawText(QRect(x, y, w, h), Qt::AlignVCenter, e.Lugar);
        p->restore();
    }

private:
    const ModeloEventos* FModelo;
};

// The lines' progress as a bar, as the lines' grid draws it.
class Barras : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        if (i.column() != 1) {
            QStyledItemDelegate::paint(p, o, i);
            return;
        }
        QStyleOptionProgressBar b;
        b.rect = o.rect.adjusted(1, 1, -1, -1);
        b.minimum = 0;
        b.maximum = 100;
        b.progress = i.data().toInt();
        b.text = i.data().toString() + u'%';
        b.textVisible = true;
        b.state = QStyle::State_Enabled | QStyle::State_Horizontal;
        QApplication::style()->drawControl(QStyle::CE_ProgressBar, &b, p, o.widget);
    }
};

QWidget* Navegador(QWidget* padre, int botones, const QString& texto)
{
    auto* n = new QWidget(padre);
    auto* capa = new QHBoxLayout(n);
    capa->setContentsMargins(0, 0, 0, 0);
    for (int b = 0; b < botones; ++b) capa->addWidget(new QToolButton(n));
    capa->addWidget(new QLabel(texto, n));
    capa->addStretch(1);
    return n;
}

void VentanaPlana(const QString& base, qint64 id, int eventos)
{
    QDialog d;
    d.setObjectName(kPlano);
    d.setWindowTitle(QStringLiteral("Avance de producción"));
    d.resize(1100, 720);
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(base).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    std::vector<QStringList> encabezado, lineas, filas;
    Leer(db, "select * from Produccion where id_produccion = ?", id);
    Leer(db, "select Descripcion, Avance from Produccion where id_produccion = ?", id, &encabezado);
    Leer(db, "select id_costeo, Descripcion from Costeo where Status = 1 order by Orden", id);
    Leer(db, "select id_personal, NombreCompleto from vw_listapersonal order by NombreCompleto", id);
    Leer(db,
         "select c.Descripcion, l.Avance from Produccion_Costeos l left join Costeo c on c.id_costeo = l.id_costeo "
         "where l.id_produccion = ?",
         id, &lineas);
    Leer(db,
         "select l.*, c.Descripcion from Produccion_Costeos l join Costeo c on c.id_costeo = l.id_costeo "
         "where l.id_produccion = ? order by c.Orden",
         id);
    Leer(db, "select * from Produccion_Documentos where id_produccion = ?", id);
    std::vector<QStringList> cuenta;
    Leer(db, "select count(*) from Produccion_Avance where id_produccion = ?", id, &cuenta);
    Leer(db,
         "select c.Descripcion, a.Fecha_Inicio, a.Fecha_Fin, a.Titulo, a.Notas, a.LOCATION, a.Avance "
         "from Produccion_Avance a left join Costeo c on c.id_costeo = a.id_costeo where a.id_produccion = ? limit ?",
         id, &filas, eventos);
    sqlite3_close(db);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Descripcion:"), &d));
    auto* descripcion = new QLabel(encabezado.empty() ? QString() : encabezado[0].value(0), &d);
    QFont negrita = descripcion->font();
    negrita.setBold(true);
    descripcion->setFont(negrita);
    arriba->addWidget(descripcion, 1);
    auto* avance = new QProgressBar(&d);
    avance->setFixedWidth(220);
    avance->setValue(encabezado.empty() ? 0 : encabezado[0].value(1).toInt());
    arriba->addWidget(avance);

    auto* izquierda = new QWidget(&d);
    izquierda->setFixedWidth(300);
    auto* capaIzq = new QVBoxLayout(izquierda);
    capaIzq->setContentsMargins(0, 0, 0, 0);
    auto* tabla = new QTableView(izquierda);
    auto* modeloLineas = new QStandardItemModel(int(lineas.size()), 2, tabla);
    for (size_t r = 0; r < lineas.size(); ++r)
        for (int c = 0; c < 2; ++c) modeloLineas->setItem(int(r), c, new QStandardItem(lineas[r].value(c)));
    tabla->setModel(modeloLineas);
    tabla->setItemDelegate(new Barras(tabla));
    tabla->horizontalHeader()->hide();
    tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    capaIzq->addWidget(tabla, 1);
    capaIzq->addWidget(Navegador(izquierda, 2, QStringLiteral("1 de %1").arg(lineas.size())));
    auto* botones = new QHBoxLayout;
    botones->addWidget(new QPushButton(QStringLiteral("Generar avances"), izquierda), 1);
    botones->addWidget(new QToolButton(izquierda));
    capaIzq->addLayout(botones);

    auto* paginas = new QTabWidget(&d);
    paginas->setTabPosition(QTabWidget::South);
    auto* pagina = new QWidget;
    auto* capaPagina = new QVBoxLayout(pagina);
    capaPagina->addWidget(new QLineEdit(pagina));
    auto* lista = new QListView(pagina);
    auto* modelo = new ModeloEventos;
    modelo->setParent(lista);
    modelo->Filas.reserve(filas.size());
    for (const QStringList& f : filas)
        modelo->Filas.push_back(
            {f.value(0), f.value(1), f.value(2), f.value(3), f.value(4), f.value(5), f.value(6).toInt()});
    lista->setViewMode(QListView::IconMode);
    lista->setFlow(QListView::LeftToRight);
    lista->setWrapping(true);
    lista->setResizeMode(QListView::Adjust);
    lista->setMovement(QListView::Static);
    lista->setModel(modelo);
    lista->setItemDelegate(new Tarjetas(modelo));
    capaPagina->addWidget(lista, 1);
    capaPagina->addWidget(
        Navegador(pagina, 5, QStringLiteral("1 de %1").arg(cuenta.empty() ? 0 : cuenta[0].value(0).toInt())));
    paginas->addTab(pagina, QStringLiteral("Avance"));
    auto* calendario = new QWidget;
    auto* capaCal = new QHBoxLayout(calendario);
    capaCal->addWidget(new QPushButton(QStringLiteral("Hoy"), calendario));
    capaCal->addWidget(new QDateEdit(calendario));
    paginas->addTab(calendario, QStringLiteral("Calendario"));

    auto* centro = new QHBoxLayout;
    centro->addWidget(izquierda);
    centro->addWidget(paginas, 1);
    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), &d);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), &d);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    QObject::connect(aceptar, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(cancelar, &QPushButton::clicked, &d, &QDialog::reject);
    pie->addWidget(aceptar);
    pie->addWidget(cancelar);
    auto* raiz = new QVBoxLayout(&d);
    raiz->addLayout(arriba);
    raiz->addLayout(centro, 1);
    raiz->addLayout(pie);
    if (!modelo->Filas.empty()) lista->setCurrentIndex(modelo->index(0));
    d.exec();
}

// The refresh button's sums in one raw aggregate: each line's events, then the project's average of its lines.
double AgregadoCrudo(const QString& base, qint64 id)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(base).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "select l.id_produccionCosteo, coalesce(sum(a.Avance), 0) from Produccion_Costeos l "
                       "left join Produccion_Avance a on a.id_produccion = l.id_produccion "
                       "and a.id_produccionCosteo = l.id_produccionCosteo where l.id_produccion = ? "
                       "group by l.id_produccionCosteo",
                       -1, &st, nullptr);
    sqlite3_bind_int64(st, 1, id);
    qint64 suma = 0, n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        suma += sqlite3_column_int64(st, 1);
        ++n;
    }
    sqlite3_finalize(st);
    const double ms = t.nsecsElapsed() / 1e6;
    sqlite3_close(db);
    if (n == 0 || suma < 0) return -1;
    return ms;
}

// ---- one side of a run, in a process of its own ---------------------------------------------------------------

// The cards the window's card view holds when it is ready (the rows read so far).
int CartasDe(QWidget* ventana)
{
    QWidget* vista = ventana->findChild<QWidget*>(QStringLiteral("grdAvancesDBCV"));
    auto* lista = vista ? vista->findChild<QListView*>() : nullptr;
    return lista && lista->model() ? lista->model()->rowCount() : -1;
}

// Child: the first window of this process and a second one, in ms; the module's side also the cards it held
// and the refresh button's best time; the floor's side reads as many events as `cartas`.
int Hijo(const QString& lado, qint64 id, int cartas, const QString& base)
{
    const bool modulo = lado == QStringLiteral("modulo");
    bench::VentanaLista listo(modulo ? kVentana : kPlano);
    int tenidas = cartas;
    double actualizar = 1e18, calendario = 0;
    bool medirActualizar = false;
    listo.AlEstarLista([&](QWidget* w) {
        if (!modulo) return;
        tenidas = CartasDe(w);
        if (!medirActualizar) return;
        auto* b = w->findChild<QToolButton*>(QStringLiteral("btnActualizar"));
        for (int k = 0; b && k < kActualizaciones; ++k) {
            QElapsedTimer t;
            t.start();
            b->click();
            actualizar = std::min(actualizar, t.nsecsElapsed() / 1e6);
        }
        // then the calendar's page, its day painted: the calendar reads its events once it is shown
        auto* paginas = w->findChild<QTabWidget*>(QStringLiteral("pclAvance"));
        if (!paginas) return;
        QElapsedTimer t;
        t.start();
        paginas->setCurrentIndex(1);
        paginas->repaint();
        calendario = t.nsecsElapsed() / 1e6;
    });
    std::unique_ptr<host::Module> m;
    const host::FunctionInfo* f = modulo ? host::FindFunction(QStringLiteral("AvanceProduccion")) : nullptr;
    if (modulo && !f) return 1;
    if (modulo) m = std::make_unique<host::Module>();
    double ms[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        medirActualizar = k == 1 && !RUNNING_ON_VALGRIND;
        listo.Empezar();
        if (modulo) {
            const host::CallResult r = m->Call(*f, 0, kUsuario, id);
            if (r.Result) std::fputs("the call was not cancelled\n", stderr);
        } else {
            VentanaPlana(base, id, cartas);
        }
        ms[k] = listo.Ms();
    }
    const double crudo = modulo && medirActualizar ? AgregadoCrudo(base, id) : 0;
    std::printf("%.4f %.4f %d %.4f %.4f %.4f\n", ms[0], ms[1], tenidas, medirActualizar ? actualizar : 0, crudo,
                calendario);
    std::fflush(stdout);
    // the figures are out: the process ends here, without the unload code of a module it still holds
    std::_Exit(ms[0] > 0 && ms[1] > 0 ? 0 : 1);
}

struct Medida {
    double Primera = 0, Segunda = 0, Actualizar = 0, Crudo = 0, Calendario = 0;
    int Cartas = 0;
};

// The database the module opens (config.ini names vrx03demo.db beside the executable) points at `base`.
bool Apuntar(const QString& base)
{
    const QString enlace = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vrx03demo.db"));
    QFile::remove(enlace);
    return QFile::link(base, enlace);
}

bool Instrucciones()
{
    return !qEnvironmentVariableIsEmpty("BENCH_CALLGRIND");
}

bool Correr(const char* programa, const QString& lado, qint64 id, int cartas, const QString& base, Medida& m)
{
    if (!Apuntar(base)) return false;
    const QStringList argumentos{lado, QString::number(id), QString::number(cartas), base};
    QProcess p;
    const QString salida =
        QDir::temp().filePath(QStringLiteral("bench_avance.%1.callgrind").arg(qApp->applicationPid()));
    if (Instrucciones())
        p.start(QStringLiteral("valgrind"),
                QStringList{QStringLiteral("--tool=callgrind"), QStringLiteral("--collect-atstart=no"),
                            QStringLiteral("--callgrind-out-file=") + salida, QString::fromLocal8Bit(programa)} +
                    argumentos);
    else
        p.start(QString::fromLocal8Bit(programa), argumentos);
    p.waitForFinished(-1);
    const QStringList v = QString::fromLatin1(p.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
    if (p.exitCode() != 0 || v.size() != 6) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(lado), p.readAllStandardError().constData());
        return false;
    }
    m = {v[0].toDouble(), v[1].toDouble(), v[3].toDouble(), v[4].toDouble(), v[5].toDouble(), v[2].toInt()};
    if (Instrucciones()) {
        QFile f(salida);
        if (!f.open(QIODevice::ReadOnly)) return false;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.startsWith("totals:") || l.startsWith("summary:")) m.Primera = l.split(' ').value(1).toDouble() / 1e6;
        if (qEnvironmentVariableIsEmpty("BENCH_KEEP"))
            f.remove();
        else
            f.rename(salida + u'.' + lado);
    }
    return true;
}

// Runs of both sides, alternating their order; prints the medians of the runs' ratios against the goal.
// Returns the median of the module's first windows.
double Serie(const char* programa, const QString& que, qint64 id, const QString& base)
{
    // the cards the module's view holds decide how many events the floor reads
    Medida primera;
    if (!Correr(programa, QStringLiteral("modulo"), id, 0, base, primera)) return -1;
    const int corridas = Instrucciones() ? 1 : kCorridas;
    bench::Serie primeras, segundas;
    std::vector<double> act, crudo, cal;
    for (int k = 0; k < corridas; ++k) {
        Medida ma, mb;
        auto modulo = [&] { return Correr(programa, QStringLiteral("modulo"), id, 0, base, ma); };
        auto plano = [&] { return Correr(programa, QStringLiteral("plano"), id, primera.Cartas, base, mb); };
        const bool ok = k % 2 ? plano() && modulo() : modulo() && plano();
        if (!ok) return -1;
        primeras.Agregar(ma.Primera, mb.Primera);
        segundas.Agregar(ma.Segunda, mb.Segunda);
        act.push_back(ma.Actualizar);
        crudo.push_back(ma.Crudo);
        cal.push_back(ma.Calendario);
    }
    const char* unidad = Instrucciones() ? "M instructions" : "ms";
    std::printf(
        "%s (%d cards read), %d runs: first window of a process %.1f %s; floor %.1f; ratio %.2f (goal <= %.1f)\n",
        qPrintable(que), primera.Cartas, corridas, primeras.ModuloMediana(), unidad, primeras.PisoMediana(),
        primeras.Razon(), kMeta);
    if (!Instrucciones()) {
        std::printf("%s: the second window of the process %.1f ms; floor %.1f ms; ratio %.2f (goal <= %.1f)\n",
                    qPrintable(que), segundas.ModuloMediana(), segundas.PisoMediana(), segundas.Razon(), kMeta);
        std::printf("%s: refresh of all lines %.2f ms; raw SQLite aggregate %.3f ms\n", qPrintable(que),
                    bench::Mediana(act), bench::Mediana(crudo));
        std::printf("%s: the calendar's page shown then, its events read and its day painted, %.1f ms\n",
                    qPrintable(que), bench::Mediana(cal));
    }
    std::fflush(stdout);
    return primeras.ModuloMediana();
}

// The large installation with only the first `eventos` events of its events project.
bool Recortar(const QString& archivo, int eventos)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    const QByteArray sql = QStringLiteral(
                               "delete from Produccion_Avance where id_produccion = %1 and "
                               "id_produccionAvance not in (select id_produccionAvance from "
                               "Produccion_Avance where id_produccion = %1 order by id_produccionAvance "
                               "limit %2); vacuum;")
                               .arg(graninstalacion::kProyectoEventos)
                               .arg(eventos)
                               .toLatin1();
    if (ok) ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) std::fprintf(stderr, "fewer events: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 5)
        return Hijo(QString::fromLatin1(argv[1]), QByteArray(argv[2]).toLongLong(), QByteArray(argv[3]).toInt(),
                    QString::fromLocal8Bit(argv[4]));
    // the demo setup beside this executable, where the module reads config.ini; the log in a folder of ours
    testsupport::TestFolder log;
    qputenv("VRX_LOG_DIR", QFile::encodeName(log.Path()));
    qunsetenv("QUELBCRYPT_KEYFILE");
    const QDir carpeta(QCoreApplication::applicationDirPath());
    for (const char* n : {"config.ini", "vrx03demo.db", "vrx03demo.db-journal", "QuelbCrypt.key", "cxsp.ini", "demo.db",
                          "grande.db", "grande.db-journal", "cinco.db", "cinco.db-journal"})
        QFile::remove(carpeta.filePath(QLatin1String(n)));
    if (!host::EnsureDemoSetup(carpeta.path())) {
        std::fputs("no demo setup\n", stderr);
        return 1;
    }
    const char* yo = argv[0];
    const QString demo = carpeta.filePath(QStringLiteral("demo.db")),
                  grande = carpeta.filePath(QStringLiteral("grande.db")),
                  cinco = carpeta.filePath(QStringLiteral("cinco.db"));
    if (!QFile::rename(carpeta.filePath(QStringLiteral("vrx03demo.db")), demo) || !QFile::copy(demo, grande) ||
        !graninstalacion::Llenar(grande) || !QFile::copy(grande, cinco) || !Recortar(cinco, 5000))
        return 1;
    if (Serie(yo, QStringLiteral("demo data: AvanceProduccion"), kProyectoDemo, demo) < 0) return 1;
    const double chica =
        Serie(yo, QStringLiteral("large installation, 5,000 events"), graninstalacion::kProyectoEventos, cinco);
    const double grandeMs =
        Serie(yo, QStringLiteral("large installation, 50,000 events"), graninstalacion::kProyectoEventos, grande);
    if (chica < 0 || grandeMs < 0) return 1;
    std::printf("50,000 events against 5,000 (linear: 10 or less): %.2f\n", grandeMs / chica);
    return 0;
}
