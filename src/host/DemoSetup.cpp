/*
 * Creates a demonstration installation in a folder on first run: a key file, a translation file,
 * an SQLite database built from bundled scripts, two document folders and, last, config.ini. Each
 * file or folder this run makes is registered with an Undo object. Unless Commit is reached, its
 * destructor removes them, newest first, so a failure leaves only the items that existed before.
 * Demo users' passwords come from marker comments in the demo script. They are stored as digests
 * from the crypt library, which an environment variable points at the new key for that step.
 */
#include "host/DemoSetup.h"

#include "QuelbCrypt.h"
#include "foundation/Quelb.Crypt.h"
#include "platform/os/Library.h"
#include "platform/rtl/Exception.h"

#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

static void InitDemoResources()
{
    Q_INIT_RESOURCE(demo);
}

namespace host {

namespace {

QString Resource(const QString& name)
{
    // Names resolve in the compiled-in resource tree under :/demo/, and the content is decoded as
    // UTF-8.
    QFile f(QStringLiteral(":/demo/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw rtl::EInOutError(QStringLiteral("No se encontró el recurso de demostración %1").arg(name));
    return QString::fromUtf8(f.readAll());
}

// What this run made, removed again (newest first) when the setup fails midway.
class Undo {
public:
    void File(const QString& path) { FItems.append({path, false}); }
    void Folder(const QString& path) { FItems.append({path, true}); }
    void Commit() { FItems.clear(); }
    ~Undo()
    {
        // Working in reverse order removes files before the folders that were created for them.
        for (auto it = FItems.crbegin(); it != FItems.crend(); ++it) {
            if (it->second)
                QDir(it->first).removeRecursively();
            else
                QFile::remove(it->first);
        }
    }

private:
    QList<QPair<QString, bool>> FItems;
};

void WriteFile(const QString& path, const QByteArray& content, Undo& undo)
{
    QFile f(path);
    // NewOnly refuses an existing file, so nothing is overwritten, and the path joins the undo
    // list only after this run has created it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw rtl::EInOutError(QStringLiteral("No se pudo crear %1: %2").arg(path, f.errorString()));
    undo.File(path);
    // A short write or a failed flush throws, and the partly written file is then removed by the
    // undo list.
    if (f.write(content) != content.size() || !f.flush())
        throw rtl::EInOutError(QStringLiteral("No se pudo escribir %1: %2").arg(path, f.errorString()));
}

void MakeFolder(const QString& path, Undo& undo)
{
    // An existing folder is neither created nor registered, so undo never removes it.
    if (QFileInfo(path).isDir()) return;
    // the topmost folder this run creates is the one to remove
    QString top = path;
    while (!QFileInfo(QFileInfo(top).path()).exists()) top = QFileInfo(top).path();
    if (!QDir().mkpath(path)) throw rtl::EInOutError(QStringLiteral("No se pudo crear la carpeta %1").arg(path));
    undo.Folder(top);
}

void CreateKey(const QString& path, Undo& undo)
{
    // An existing key is kept and left out of the undo list.
    if (QFileInfo::exists(path)) return;
    os::Library lib(TQuelbCrypt::NombreLibreria());
    // Both functions are looked up by name in the crypt library at run time.
    const auto create = lib.Function<int32_t (*)(const char*, char**)>("CreateKeyFile");
    const auto freeString = lib.Function<QuelbCryptFreeFunction>("FreeString");
    char* out = nullptr;
    const int32_t rc = create(QFile::encodeName(path).constData(), &out);
    const QString text = out ? QString::fromUtf8(out) : QString();
    // The message string belongs to the library, so it is released through the library's own
    // function.
    freeString(out);
    // On failure the library's code and message go into the exception; the key joins the undo list
    // only after it was created.
    if (rc != QC_OK) throw EQuelbCrypt(rc, text);
    undo.File(path);
}

class SqliteFile {
public:
    explicit SqliteFile(const QString& path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            Fail(QStringLiteral("No se pudo crear la base de datos %1").arg(path));
    }
    ~SqliteFile() { sqlite3_close(FDb); }
    void Exec(const QString& script, const QString& what)
    {
        char* error = nullptr;
        if (sqlite3_exec(FDb, script.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString text = QString::fromUtf8(error ? error : "");
            sqlite3_free(error);
            throw rtl::Exception(QStringLiteral("%1: %2").arg(what, text), QStringLiteral("EDatabaseError"));
        }
    }
    // One statement with text values bound in order.
    void Run(const char* sql, const QStringList& values)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(FDb, sql, -1, &st, nullptr) != SQLITE_OK) Fail(QString::fromUtf8(sql));
        QList<QByteArray> keep;
        for (int i = 0; i < values.size(); ++i) {
            keep.append(values.at(i).toUtf8());
            // SQLite parameters count from 1, so the values fill ?1, ?2 and so on in order;
            // SQLITE_TRANSIENT makes SQLite copy each value while binding it.
            sqlite3_bind_text(st, i + 1, keep.last().constData(), int(keep.last().size()), SQLITE_TRANSIENT);
        }
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        // The statement is finalized before any error is raised; an update that completes returns
        // SQLITE_DONE.
        if (rc != SQLITE_DONE) Fail(QString::fromUtf8(sql));
    }
    int Changes() const { return sqlite3_changes(FDb); }

private:
    [[noreturn]] void Fail(const QString& what)
    {
        throw rtl::Exception(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(FDb))),
                             QStringLiteral("EDatabaseError"));
    }
    sqlite3* FDb = nullptr;
};

// The digests go through the crypt library, which reads the key named by the environment or beside the
// executable: point it at this setup's key while they are made.
class KeyForDigests {
public:
    explicit KeyForDigests(const QString& keyPath)
        : FHad(qEnvironmentVariableIsSet(QUELBCRYPT_KEYFILE_ENV)), FOld(qgetenv(QUELBCRYPT_KEYFILE_ENV))
    {
        qputenv(QUELBCRYPT_KEYFILE_ENV, QFile::encodeName(keyPath));
    }
    ~KeyForDigests()
    {
        if (FHad)
            qputenv(QUELBCRYPT_KEYFILE_ENV, FOld);
        else
            qunsetenv(QUELBCRYPT_KEYFILE_ENV);
    }

private:
    bool FHad;
    QByteArray FOld;
};

}  // namespace

QList<DemoUser> DemoUsers(const QString& script)
{
    // Matches whole lines such as "-- demo-user: 3 ana secreto": the number becomes the id, and
    // the two words fill the other two fields in order.
    static const QRegularExpression line(QStringLiteral(R"(^--\s*demo-user:\s*(\d+)\s+(\S+)\s+(\S+)\s*$)"),
                                         QRegularExpression::MultilineOption);
    QList<DemoUser> users;
    for (auto it = line.globalMatch(script); it.hasNext();) {
        const auto m = it.next();
        users.append({m.captured(1).toLongLong(), m.captured(2), m.captured(3)});
    }
    return users;
}

bool EnsureDemoSetup(const QString& folder)
{
    const QDir dir(folder);
    const QString configPath = dir.filePath(QStringLiteral("config.ini"));
    // An existing config.ini marks a finished setup, so nothing is touched and false is returned.
    if (QFileInfo::exists(configPath)) return false;
    InitDemoResources();

    Undo undo;
    const QString schema = Resource(QStringLiteral("schema.sqlite.sql"));
    const QString demo = Resource(QStringLiteral("demo.sqlite.sql"));

    // The key goes where the environment variable says, or else into the folder under the
    // library's default file name.
    const QString configuredKey = qEnvironmentVariable(QUELBCRYPT_KEYFILE_ENV);
    const QString keyPath =
        configuredKey.isEmpty() ? dir.filePath(QStringLiteral(QUELBCRYPT_KEYFILE_NAME)) : configuredKey;
    CreateKey(keyPath, undo);

    const QString translation = dir.filePath(QStringLiteral("cxsp.ini"));
    // A translation file that is already present is kept.
    if (!QFileInfo::exists(translation)) WriteFile(translation, Resource(QStringLiteral("cxsp.ini")).toUtf8(), undo);

    const QString dbPath = dir.filePath(DemoDatabaseName);
    // This check runs before the database path joins the undo list, so a database that was already
    // there is never deleted.
    if (QFileInfo::exists(dbPath))
        throw rtl::EInOutError(
            QStringLiteral(
                "Ya existe %1 sin config.ini a su lado: muévalo o bórrelo para crear la base de demostración.")
                .arg(dbPath));
    const QString docs = QDir::cleanPath(dir.absoluteFilePath(QStringLiteral("documentos/produccion")));
    const QString templateDocs = QDir::cleanPath(dir.absoluteFilePath(QStringLiteral("documentos/plantillas")));
    {
        // The database and SQLite's journal file are registered before opening, so any failure
        // from here removes both.
        undo.File(dbPath);
        undo.File(dbPath + QStringLiteral("-journal"));
        SqliteFile db(dbPath);
        // The schema and the demo rows load in one transaction, and a failing statement raises an
        // error with the label given.
        db.Exec(QStringLiteral("PRAGMA foreign_keys = ON; BEGIN;") + schema + QLatin1Char('\n') + demo +
                    QStringLiteral("\nCOMMIT;"),
                QStringLiteral("Base de demostración"));

        // The variable points at the new key until the block ends; then its earlier value, or its
        // absence, is restored.
        KeyForDigests key(keyPath);
        const QList<DemoUser> users = DemoUsers(demo);
        if (users.isEmpty()) throw rtl::Exception(QStringLiteral("Los datos de demostración no traen usuarios."));
        // The passwords and the two document paths are written in a second transaction.
        db.Exec(QStringLiteral("BEGIN;"), QStringLiteral("Usuarios"));
        for (const DemoUser& u : users)
            db.Run("update Usuarios set Clave = ?1 where id_usuario = ?2",
                   {TQuelbCrypt::Md5(u.Password), QString::number(u.Id)});
        db.Run("update config set Valor = ?1 where Categoria = 'Produccion' and Clave = 'Ruta de Documentos'", {docs});
        db.Run(
            "update config set Valor = ?1 where Categoria = 'Plantillas' and Clave = 'Ruta de Plantillas Documentos'",
            {templateDocs});
        db.Exec(QStringLiteral("COMMIT;"), QStringLiteral("Usuarios"));
    }
    // The folders are made after the database is closed; their paths were already stored as
    // absolute, cleaned paths.
    MakeFolder(docs, undo);
    MakeFolder(templateDocs, undo);

    // Last: its presence marks a complete setup.
    WriteFile(configPath,
              QByteArrayLiteral("[DB]\nDriver=SQLite\nServidor=\nBase=") + QFile::encodeName(DemoDatabaseName) +
                  QByteArrayLiteral("\nUsuario=\nClave=\n"),
              undo);
    // After this the undo destructor removes nothing.
    undo.Commit();
    return true;
}

}  // namespace host
