#pragma once
// What every benchmark shares: the median of per-run ratios, the process's memory, the machine's load, a
// plain SQLite statement for the raw side (the floor), the two sides of a run timed back to back in turns,
// a child process per run for the first call of a process, the moment an exported call's window is ready,
// and one line per goal: "ratio X vs goal <= Y".
#include <sqlite3.h>
#include <valgrind/callgrind.h>
#include <QAbstractTableModel>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace bench {

inline double Mediana(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

namespace detalle {
inline double StatusMB(const char* clave)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(clave)) return l.mid(int(qstrlen(clave))).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}
}  // namespace detalle

// The process's peak resident memory and its resident memory now, in MB.
inline double PicoMB()
{
    return detalle::StatusMB("VmHWM:");
}
inline double MemoriaMB()
{
    return detalle::StatusMB("VmRSS:");
}
inline long PicoKB()
{
    return long(detalle::StatusMB("VmHWM:") * 1024);
}
// Starts the peak over from the memory held now, so that one step's growth can be read.
inline void ReiniciarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The machine's load over the last minute, printed beside the figures (other work moves the clock).
inline double Carga()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    return f.readAll().split(' ').value(0).toDouble();
}

inline void Encabezado(const char* que)
{
    std::printf("%s (machine load %.2f)\n", que, Carga());
    std::fflush(stdout);
}

// One goal's line: the median of the per-run ratios against the goal (at most `meta`).
inline bool Razon(const QString& que, double razon, double meta, int corridas)
{
    const bool ok = razon <= meta;
    std::printf("%s: ratio %.2f vs goal <= %.2f, %s (%d runs, load %.2f)\n", qPrintable(que), razon, meta,
                ok ? "met" : "NOT met", corridas, Carga());
    std::fflush(stdout);
    return ok;
}

// Per-run ratios of the module's side to the floor, and both sides' figures.
struct Serie {
    std::vector<double> Razones, Modulo, Piso;
    void Agregar(double modulo, double piso)
    {
        Modulo.push_back(modulo);
        Piso.push_back(piso);
        Razones.push_back(piso > 0 ? modulo / piso : 0);
    }
    double Razon() const { return Mediana(Razones); }
    double ModuloMediana() const { return Mediana(Modulo); }
    double PisoMediana() const { return Mediana(Piso); }
    int Corridas() const { return int(Razones.size()); }
};

// Both sides of a run back to back, the floor first when `pisoPrimero` (runs alternate the order).
template <class Modulo, class Piso>
void AmbosLados(bool pisoPrimero, Modulo modulo, Piso piso)
{
    if (pisoPrimero) piso();
    modulo();
    if (!pisoPrimero) piso();
}

inline double Ms(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

// A connection of its own, as a call that starts from nothing opens one; without SQLite's per-call mutex,
// as the module's connections are opened.
inline sqlite3* AbrirCrudo(const QString& archivo, bool soloLectura = true)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db,
                    (soloLectura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX, nullptr);
    return db;
}

// Every column of the row by its storage class, as a reader of the row must take it; a checksum, so that
// nothing is optimised away.
inline qint64 LeerFila(sqlite3_stmt* st)
{
    qint64 s = 0;
    for (int i = 0, n = sqlite3_column_count(st); i < n; ++i) {
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: s += sqlite3_column_int64(st, i); break;
        case SQLITE_FLOAT: s += qint64(sqlite3_column_double(st, i)); break;
        case SQLITE_TEXT: {
            const unsigned char* t = sqlite3_column_text(st, i);
            s += sqlite3_column_bytes(st, i) + (t ? t[0] : 0);
            break;
        }
        case SQLITE_BLOB: s += sqlite3_column_bytes(st, i); break;
        default: break;
        }
    }
    return s;
}

// A plain SQLite statement, finalized when it goes; parameters from 1 as SQLite numbers them.
class Sentencia {
public:
    Sentencia(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &FSt, nullptr); }
    ~Sentencia() { sqlite3_finalize(FSt); }
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    sqlite3_stmt* get() const { return FSt; }
    Sentencia& Bind(int i, qint64 v)
    {
        sqlite3_bind_int64(FSt, i, v);
        return *this;
    }
    Sentencia& Bind(int i, const QByteArray& utf8)
    {
        sqlite3_bind_text(FSt, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Sentencia& Bind(int i, const QString& v)
    {
        sqlite3_bind_text16(FSt, i, v.utf16(), int(v.size() * 2), SQLITE_TRANSIENT);
        return *this;
    }
    bool Paso() { return sqlite3_step(FSt) == SQLITE_ROW; }
    void Reiniciar() { sqlite3_reset(FSt); }
    // Every row read (LeerFila), then reset: the rows' checksum; `filas` counts them.
    template <class PorFila>
    qint64 Leer(PorFila porFila)
    {
        qint64 s = 0;
        while (Paso()) {
            s += LeerFila(FSt);
            porFila(FSt);
        }
        Reiniciar();
        return s;
    }
    qint64 Leer(qint64* filas = nullptr)
    {
        return Leer([&](sqlite3_stmt*) {
            if (filas) ++*filas;
        });
    }
    // A run that returns no rows (an insert, a begin), then reset.
    void Correr()
    {
        sqlite3_step(FSt);
        sqlite3_reset(FSt);
    }

private:
    sqlite3_stmt* FSt = nullptr;
};

// The rows of a plain window's table as plain values, a column's text looked up by the cell's key where
// the grid shows a name for an id (read once per key, as a plain program caches it).
class ModeloPlano : public QAbstractTableModel {
public:
    ModeloPlano(QStringList encabezados, std::vector<QVariantList> filas)
        : FEncabezados(std::move(encabezados)), FFilas(std::move(filas))
    {
    }
    // Column `columna` shows what `sql` (one parameter, the cell's value) returns.
    void Buscar(int columna, sqlite3* db, const char* sql)
    {
        FColumnaBuscada = columna;
        FBuscar = std::make_unique<Sentencia>(db, sql);
    }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(FFilas.size()); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(FEncabezados.size()); }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role != Qt::DisplayRole) return {};
        const QVariant& v = FFilas[size_t(i.row())].at(i.column());
        return i.column() == FColumnaBuscada && FBuscar ? Buscado(v.toLongLong()) : v;
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(s, o, role);
        return FEncabezados.value(s);
    }

private:
    QString Buscado(qint64 id) const
    {
        auto it = FBuscados.constFind(id);
        if (it != FBuscados.cend()) return *it;
        FBuscar->Bind(1, id);
        QString n;
        if (FBuscar->Paso())
            n = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(FBuscar->get(), 0)));
        FBuscar->Reiniciar();
        FBuscados.insert(id, n);
        return n;
    }
    QStringList FEncabezados;
    std::vector<QVariantList> FFilas;
    int FColumnaBuscada = -1;
    std::unique_ptr<Sentencia> FBuscar;
    mutable QHash<qint64, QString> FBuscados;
};

// A text column as a QString (empty for null).
inline QString Texto(sqlite3_stmt* st, int col)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return t ? QString::fromUtf8(t, sqlite3_column_bytes(st, col)) : QString();
}

// The first call of a process, in a child process of `programa` per run: each child prints its figures on
// one line, separated by spaces; the values of every child that answered.
inline std::vector<QStringList> EnHijos(const QString& programa, const QStringList& argumentos, int veces)
{
    std::vector<QStringList> r;
    for (int k = 0; k < veces; ++k) {
        QProcess hijo;
        QStringList a = argumentos;
        a << QString::number(k % 2);  // the order of the sides alternates
        hijo.start(programa, a);
        hijo.waitForFinished(-1);
        const QStringList v = QString::fromLatin1(hijo.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
        if (hijo.exitCode() != 0 || v.isEmpty())
            std::fprintf(stderr, "child: %s\n", hijo.readAllStandardError().constData());
        else
            r.push_back(v);
    }
    return r;
}

// Stops the clock when the window named `nombre` is ready (shown, the events it posted handled, what its
// views put off laid out, painted), then presses its cancel button: the time of a modal window of an
// exported call, which returns only when it closes. Under callgrind it counts the first window's
// instructions (BENCH_CALLGRIND_SECOND: the second one's).
class VentanaLista : public QObject {
public:
    VentanaLista(const QString& nombre, const QString& cancelar = QStringLiteral("btnCancelar"))
        : FNombre(nombre), FCancelar(cancelar)
    {
        qApp->installEventFilter(this);
    }
    void Empezar()
    {
        FMs = -1;
        const int contada = qEnvironmentVariableIsEmpty("BENCH_CALLGRIND_SECOND") ? 0 : 1;
        FContando = FVeces++ == contada && RUNNING_ON_VALGRIND;
        if (FContando) CALLGRIND_TOGGLE_COLLECT;
        FReloj.start();
    }
    double Ms() const { return FMs; }
    // Runs on the ready window before it closes (outside the clock).
    void AlEstarLista(std::function<void(QWidget*)> f) { FAlEstar = std::move(f); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && o->objectName() == FNombre) {
            QPointer<QWidget> w(static_cast<QWidget*>(o));
            QTimer::singleShot(0, this, [this, w] {
                for (int k = 0; k < 3 && w; ++k) QCoreApplication::processEvents();
                if (!w) return;
                w->repaint();
                FMs = Ms(FReloj);
                if (FContando) CALLGRIND_TOGGLE_COLLECT;
                FContando = false;
                if (FAlEstar) FAlEstar(w);
                if (auto* b = w->findChild<QPushButton*>(FCancelar))
                    b->click();
                else
                    w->close();
            });
        }
        return false;
    }

private:
    static double Ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }
    QString FNombre, FCancelar;
    QElapsedTimer FReloj;
    double FMs = -1;
    int FVeces = 0;
    bool FContando = false;
    std::function<void(QWidget*)> FAlEstar;
};

// A copy's series: `corridas` processes of this program with `argumentos`, each printing its cold module and raw
// times, its warm ratio and its peak growth in KiB; prints the medians against the copies' goals. False when no
// run gave figures.
inline bool SerieDeCopias(int corridas, const QString& titulo, const QStringList& argumentos)
{
    std::vector<double> frios, calientes, modulos, crudos, pico;
    for (int r = 0; r < corridas; ++r) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), argumentos);
        p.waitForFinished(-1);
        const QList<QByteArray> v = p.readAllStandardOutput().trimmed().split(' ');
        std::fputs(p.readAllStandardError().constData(), stderr);
        if (p.exitCode() != 0 || v.size() != 4) {
            std::fprintf(stderr, "run %d failed\n", r + 1);
            continue;
        }
        modulos.push_back(v[0].toDouble());
        crudos.push_back(v[1].toDouble());
        frios.push_back(v[0].toDouble() / v[1].toDouble());
        calientes.push_back(v[2].toDouble());
        pico.push_back(v[3].toDouble() / 1024.0);
    }
    std::printf("%s (%d runs, median)\n", qPrintable(titulo), int(frios.size()));
    std::printf("  cold: module %8.1f ms, raw SQLite %8.1f ms, ratio %.2f (goal: at most 1.3)\n", Mediana(modulos),
                Mediana(crudos), Mediana(frios));
    std::printf("  warm: ratio %.2f (goal: at most 1.3)\n", Mediana(calientes));
    std::printf("  peak memory growth over the cold copy: %.1f MB (goal: a few MB, whatever the size)\n",
                Mediana(pico));
    std::fflush(stdout);
    return !frios.empty();
}

}  // namespace bench
