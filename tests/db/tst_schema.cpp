// The two schema scripts and the demo data: both scripts must describe one database, and the SQLite
// script and the demo data must load.
#include "support/SqlScript.h"
#include "support/TestFolder.h"

#include <QRegularExpression>
#include <QSqlRecord>
#include <QtTest>

namespace {

// Paths are fixed at build time from VRX_SOURCE_DIR, so the tests read the scripts in the source
// tree.
const QString kSqliteSchema = QStringLiteral(VRX_SOURCE_DIR "/db/schema.sqlite.sql");
const QString kMssqlSchema = QStringLiteral(VRX_SOURCE_DIR "/db/schema.mssql.sql");
const QString kDemo = QStringLiteral(VRX_SOURCE_DIR "/db/demo.sqlite.sql");

// ---------------------------------------------------------------------------------------------
// A small reader of CREATE TABLE / VIEW / INDEX, enough for the project's own scripts.

struct Column {
    // type holds the lower-cased type words with any parenthesised arguments compacted, e.g.
    // "decimal(18,4)"; dflt is the raw default text, either a group without its outer parentheses
    // or a single token.
    QString name, type, dflt;
    // identity is set by SQL Server's IDENTITY and by SQLite's AUTOINCREMENT alike, so both
    // dialects are compared on one flag.
    bool notNull = false, primaryKey = false, identity = false;
};
struct ForeignKey {
    QString column, refTable, refColumn;
    bool cascade = false;
    // Canonical text such as "a -> T(b) on delete cascade"; sorted lists of it are compared, so
    // the order of declarations does not matter.
    QString Text() const
    {
        return QStringLiteral("%1 -> %2(%3)%4").arg(column, refTable, refColumn, cascade ? " on delete cascade" : "");
    }
};
struct Table {
    QString name;
    // In declaration order: Compare and readerAgreesWithSqlite both match columns by position.
    QList<Column> columns;
    QList<ForeignKey> foreignKeys;
};
struct Index {
    QString name, table;
    QStringList columns;
    bool unique = false;
    QString Text() const
    {
        // Example: "unique IX on T (a, b)"; like ForeignKey::Text it is the sortable key of a
        // comparison, and it includes the table name.
        return QStringLiteral("%1%2 on %3 (%4)").arg(unique ? "unique " : "", name, table, columns.join(", "));
    }
};
struct View {
    QString name;
    // Only the declared column list; the view's query is not read.
    QStringList columns;
};
struct Schema {
    QList<Table> tables;
    QList<View> views;
    QList<Index> indexes;
    // Parse errors of all statements, each with the tokens around the point where reading stopped.
    QStringList errors;
    const Table* FindTable(const QString& name) const
    {
        // Exact, case-sensitive match of the unqualified name; nullptr when no table has it.
        for (const Table& t : tables)
            if (t.name == name) return &t;
        return nullptr;
    }
};

struct Token {
    QString text;
    // Other tokens are a single punctuation character or a whole single-quoted literal with its
    // quotes.
    bool word = false;  // identifier or keyword, quotes removed
    QString Lower() const { return text.toLower(); }
};

// Comments are not recognised here: their text would become ordinary tokens.
QList<Token> Tokenize(const QString& s)
{
    QList<Token> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            qsizetype j = i;
            while (j < n && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_'))) ++j;
            out.append({s.mid(i, j - i), true});
            i = j;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            const qsizetype j = s.indexOf(close, i + 1);
            out.append({s.mid(i + 1, j - i - 1), true});
            i = j + 1;
        } else if (c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < n && !(s.at(j) == QLatin1Char('\'') && (j + 1 >= n || s.at(j + 1) != QLatin1Char('\''))))
                j += s.at(j) == QLatin1Char('\'') ? 2 : 1;
            out.append({s.mid(i, j - i + 1), false});
            i = j + 1;
        } else {
            out.append({QString(c), false});
            ++i;
        }
    }
    return out;
}

// Reads one tokenized CREATE statement with cursor P and appends what it finds to the shared
// Schema; on an error it records a message and moves P to the end, which ends the statement.
class Reader {
public:
    Reader(const QList<Token>& tokens, Schema& schema) : T(tokens), S(schema) {}

    void Statement()
    {
        if (!Accept("create")) {
            Error("not a CREATE statement");
            return;
        }
        // UNIQUE is taken before the object kind, so CREATE UNIQUE INDEX reaches CreateIndex with
        // the flag set.
        const bool unique = Accept("unique");
        if (Accept("table"))
            CreateTable();
        else if (Accept("view"))
            CreateView();
        else if (Accept("index"))
            CreateIndex(unique);
        else
            Error("unknown CREATE");
    }

private:
    const QList<Token>& T;
    Schema& S;
    qsizetype P = 0;

    bool AtEnd() const { return P >= T.size(); }
    // Lower-cased, and empty past the end, so keyword tests ignore case and Accept simply fails at
    // the end.
    QString Peek(qsizetype k = 0) const { return P + k < T.size() ? T.at(P + k).Lower() : QString(); }
    bool Accept(const char* word)
    {
        if (Peek() == QLatin1String(word)) {
            ++P;
            return true;
        }
        return false;
    }
    void Error(const QString& what)
    {
        QStringList around;
        // Context is up to three tokens before the cursor and the cursor's token with up to three
        // after it; with P = 1 that is tokens 0 to 4.
        for (qsizetype k = qMax<qsizetype>(0, P - 3); k < qMin(T.size(), P + 4); ++k) around << T.at(k).text;
        S.errors << QStringLiteral("%1 near \"%2\"").arg(what, around.join(' '));
        // Moving to the end stops every loop that tests AtEnd.
        P = T.size();
    }
    // Returns the original text, so names keep their case while keywords are compared lower-cased.
    QString Take() { return AtEnd() ? QString() : T.at(P++).text; }
    // [schema.]name; the schema ("dbo") is not part of the name
    QString Name()
    {
        // For dbo.Bitacora the result is Bitacora.
        QString name = Take();
        if (Peek() == QLatin1String(".")) {
            ++P;
            name = Take();
        }
        return name;
    }
    QStringList NameList()
    {
        QStringList names;
        // Without an opening parenthesis the list is empty, which CreateView treats as an error.
        if (!Accept("(")) return names;
        while (!AtEnd() && Peek() != QLatin1String(")")) {
            names << Take();
            // A comma between names is optional here.
            Accept(",");
        }
        Accept(")");
        return names;
    }
    // The tokens of the parenthesised group at the cursor, without its parentheses, as compact text.
    QString Group()
    {
        // The tokens of "(1, 1)" give "1,1" and those of "((0))" give "(0)": only the outermost
        // pair is dropped, and a space is inserted only between two adjacent word tokens.
        QString text;
        int depth = 0;
        bool prevWord = false;
        while (!AtEnd()) {
            const Token& t = T.at(P++);
            if (t.text == QLatin1String("(")) {
                // The group's own opening parenthesis is skipped; nested ones are copied.
                if (depth++ == 0) continue;
            } else if (t.text == QLatin1String(")")) {
                // The matching close ends the group and is consumed but not copied.
                if (--depth == 0) break;
            }
            if (t.word && prevWord) text += QLatin1Char(' ');
            text += t.text;
            prevWord = t.word;
        }
        return text;
    }

    void CreateTable()
    {
        Table t;
        t.name = Name();
        if (!Accept("(")) {
            Error("table without columns");
            return;
        }
        // Each entry is either a table constraint, recognised by its first keyword, or a column
        // definition.
        while (!AtEnd() && Peek() != QLatin1String(")")) {
            const QString first = Peek();
            if (first == QLatin1String("constraint") || first == QLatin1String("foreign") ||
                first == QLatin1String("primary") || first == QLatin1String("unique") ||
                first == QLatin1String("check"))
                TableConstraint(t);
            else
                ColumnDefinition(t);
            // Stops once any error is recorded in the schema; the table is then not added.
            if (S.errors.size()) return;
            // After each entry comes a comma or the closing parenthesis; anything else means the
            // entry was not fully read.
            if (!Accept(",") && Peek() != QLatin1String(")")) {
                Error("unexpected text in table " + t.name);
                return;
            }
        }
        Accept(")");
        S.tables << t;
    }

    void ColumnDefinition(Table& t)
    {
        // Any of these words ends the type, but the option loop below handles only some of them,
        // so a column-level REFERENCES, UNIQUE, CHECK, COLLATE or named constraint is reported as
        // an unknown option.
        static const QStringList stop = {"primary",    "not",    "null",  "default", "identity",     "constraint",
                                         "references", "unique", "check", "collate", "autoincrement"};
        Column c;
        c.name = Take();
        QStringList typeWords;
        while (!AtEnd() && Peek() != QLatin1String(",") && Peek() != QLatin1String(")") && !stop.contains(Peek())) {
            if (Peek() == QLatin1String("(")) {
                // Arguments join the preceding type word with spaces removed, so "decimal ( 18 , 4
                // )" becomes "decimal(18,4)" and "varchar(MAX)" becomes "varchar(max)".
                typeWords.last() += "(" + Group().remove(' ').toLower() + ")";
            } else {
                typeWords << T.at(P++).Lower();
            }
        }
        // Multi-word types keep their words, e.g. "uniqueidentifier char(38)", the form
        // SqliteTypeFor returns.
        c.type = typeWords.join(' ');
        while (!AtEnd() && Peek() != QLatin1String(",") && Peek() != QLatin1String(")")) {
            if (Accept("identity")) {
                c.identity = true;
                // The seed and increment, such as (1,1), are read and dropped.
                if (Peek() == QLatin1String("(")) Group();
            } else if (Accept("autoincrement")) {
                c.identity = true;
            } else if (Accept("primary")) {
                Accept("key");
                c.primaryKey = true;
            } else if (Accept("not")) {
                Accept("null");
                c.notNull = true;
            } else if (Accept("null")) {
            } else if (Accept("default")) {
                // A parenthesised default keeps its inner text; otherwise exactly one token is
                // taken, so "default 0" gives "0".
                c.dflt = Peek() == QLatin1String("(") ? Group() : Take();
            } else {
                Error("unknown column option in " + t.name + "." + c.name);
                return;
            }
        }
        // The column is still appended, but the recorded error makes CreateTable stop without
        // adding the table.
        if (c.type.isEmpty()) Error("column without type: " + t.name + "." + c.name);
        t.columns << c;
    }

    void TableConstraint(Table& t)
    {
        // A constraint name is read and discarded.
        if (Accept("constraint")) Take();
        if (Accept("foreign")) {
            Accept("key");
            ForeignKey fk;
            const QStringList cols = NameList();
            // Only single-column foreign keys are supported.
            if (!Accept("references") || cols.size() != 1) {
                Error("foreign key of " + t.name);
                return;
            }
            fk.column = cols.first();
            fk.refTable = Name();
            const QStringList refs = NameList();
            // value(0) gives an empty string when no referenced column is listed.
            fk.refColumn = refs.value(0);
            // Only ON DELETE CASCADE sets the flag; any other action reads as no cascade.
            if (Accept("on")) {
                Accept("delete");
                fk.cascade = Accept("cascade");
            }
            t.foreignKeys << fk;
        } else {
            // Table-level primary keys, unique and check constraints are rejected.
            Error("table constraint of " + t.name + " (only foreign keys are used)");
        }
    }

    void CreateView()
    {
        View v;
        v.name = Name();
        // A view must declare its columns right after its name; they are what gets compared.
        v.columns = NameList();
        if (v.columns.isEmpty() || !Accept("as")) {
            Error("view without its column list: " + v.name);
            return;
        }
        S.views << v;
        // The query after AS is skipped entirely.
        P = T.size();
    }

    void CreateIndex(bool unique)
    {
        Index ix;
        ix.unique = unique;
        ix.name = Name();
        if (!Accept("on")) {
            Error("index without table");
            return;
        }
        ix.table = Name();
        ix.columns = NameList();
        S.indexes << ix;
    }
};

// All statements share one Schema, so errors from every statement are gathered in one list; the
// separators decide whether GO lines also split the script.
Schema ReadSchema(const QString& script, sqlscript::Separators separators)
{
    Schema s;
    for (const QString& st : sqlscript::SplitStatements(script, separators)) {
        const QList<Token> tokens = Tokenize(st);
        Reader(tokens, s).Statement();
    }
    return s;
}

// ---------------------------------------------------------------------------------------------
// Types: SQL Server's column type and the declared type that stands for it in SQLite.

QString SqliteTypeFor(const QString& mssql)
{
    static const QRegularExpression same(
        QStringLiteral("^(bigint|int|smallint|bit|datetime|money|decimal\\(\\d+,\\d+\\)|varchar\\(\\d+\\))$"));
    // Types both dialects spell the same; the anchors make a near miss such as "nvarchar(50)"
    // fail.
    if (same.match(mssql).hasMatch()) return mssql;
    if (mssql == QLatin1String("uniqueidentifier"))
        return QStringLiteral("uniqueidentifier char(38)");  // CHAR gives TEXT affinity
    if (mssql == QLatin1String("nvarchar(max)")) return QStringLiteral("ntext");
    if (mssql == QLatin1String("varchar(max)")) return QStringLiteral("text");
    // An empty result means the SQL Server type has no SQLite counterpart, which Compare reports.
    return {};
}

// Lower-cases, collapses whitespace and strips enclosing parentheses repeatedly, so "((0))" and
// "0" compare equal.
QString Normalized(QString s)
{
    s = s.toLower().simplified();
    while (s.startsWith('(') && s.endsWith(')')) s = s.mid(1, s.size() - 2);
    return s;
}

// Differences come back as readable messages; an empty list means the two scripts agree.
QStringList Compare(const Schema& sqlite, const Schema& mssql)
{
    QStringList d;
    // Parse errors come first, tagged with their dialect.
    for (const Schema* s : {&sqlite, &mssql})
        for (const QString& e : s->errors) d << (s == &sqlite ? "sqlite: " : "mssql: ") + e;

    auto names = [](const auto& list) {
        QStringList n;
        for (const auto& x : list) n << x.name;
        return n;
    };
    // Table names must match in order, not merely as sets.
    if (names(sqlite.tables) != names(mssql.tables))
        d << QStringLiteral("tables differ:\n  sqlite: %1\n  mssql:  %2")
                 .arg(names(sqlite.tables).join(' '), names(mssql.tables).join(' '));

    for (const Table& mt : mssql.tables) {
        const Table* st = sqlite.FindTable(mt.name);
        // A table missing from the SQLite side is already reported by the name comparison.
        if (!st) continue;
        if (names(st->columns) != names(mt.columns)) {
            d << QStringLiteral("columns of %1 differ:\n  sqlite: %2\n  mssql:  %3")
                     .arg(mt.name, names(st->columns).join(' '), names(mt.columns).join(' '));
            // Per-column checks need the columns to line up by position, so they are skipped for
            // this table.
            continue;
        }
        for (qsizetype k = 0; k < mt.columns.size(); ++k) {
            const Column& m = mt.columns.at(k);
            const Column& s = st->columns.at(k);
            const QString where = mt.name + "." + m.name;
            // An identity column on either side is checked only against the identity rules; its
            // type never goes through SqliteTypeFor.
            if (m.identity || s.identity) {
                const bool mOk = m.identity && m.primaryKey && m.type == QLatin1String("bigint");
                const bool sOk = s.identity && s.primaryKey && s.type == QLatin1String("integer");
                if (!mOk || !sOk)
                    d << where +
                             ": identity key must be \"bigint identity(1,1) primary key\" and "
                             "\"integer primary key autoincrement\"";
                // A first column named id_pedido, for example, passes.
                if (k != 0 || !m.name.startsWith(QLatin1String("id_")))
                    d << where + ": identity key must be the first column, named id_<entity>";
                continue;
            }
            // Ordinary columns: the SQLite type must be exactly the counterpart of the SQL Server
            // type.
            const QString expected = SqliteTypeFor(m.type);
            if (expected.isEmpty())
                d << QStringLiteral("%1: SQL Server type %2 has no SQLite counterpart").arg(where, m.type);
            else if (s.type != expected)
                d << QStringLiteral("%1: SQL Server %2 needs SQLite %3, not %4").arg(where, m.type, expected, s.type);
            if (m.notNull != s.notNull) d << where + ": not null differs";
            // Compared after Normalized, so differing parentheses, case or spacing do not count;
            // the message shows the SQLite default first.
            if (Normalized(m.dflt) != Normalized(s.dflt))
                d << QStringLiteral("%1: default differs (%2 / %3)").arg(where, s.dflt, m.dflt);
            // A primary key on a non-identity column is reported on either side.
            if (m.primaryKey || s.primaryKey) d << where + ": only identity keys are primary keys";
        }
        auto fks = [](const Table& t) {
            QStringList l;
            for (const ForeignKey& f : t.foreignKeys) l << f.Text();
            l.sort();
            return l;
        };
        if (fks(*st) != fks(mt))
            d << QStringLiteral("foreign keys of %1 differ:\n  sqlite: %2\n  mssql:  %3")
                     .arg(mt.name, fks(*st).join("; "), fks(mt).join("; "));
        // Every table must open with an identity column.
        if (mt.columns.isEmpty() || !mt.columns.first().identity) d << mt.name + ": no identity key";
    }

    // Indexes, like foreign keys, are compared as sorted texts, so declaration order does not
    // matter.
    auto indexes = [](const Schema& s) {
        QStringList l;
        for (const Index& i : s.indexes) l << i.Text();
        l.sort();
        return l;
    };
    if (indexes(sqlite) != indexes(mssql))
        d << QStringLiteral("indexes differ:\n  sqlite: %1\n  mssql:  %2")
                 .arg(indexes(sqlite).join("; "), indexes(mssql).join("; "));

    // View names must match in order; then the column lists of views present on both sides are
    // compared.
    if (names(sqlite.views) != names(mssql.views))
        d << QStringLiteral("views differ:\n  sqlite: %1\n  mssql:  %2")
                 .arg(names(sqlite.views).join(' '), names(mssql.views).join(' '));
    for (const View& mv : mssql.views)
        for (const View& sv : sqlite.views)
            if (sv.name == mv.name && sv.columns != mv.columns)
                d << QStringLiteral("columns of view %1 differ:\n  sqlite: %2\n  mssql:  %3")
                         .arg(mv.name, sv.columns.join(' '), mv.columns.join(' '));
    return d;
}

// First column of the first row as text; a failed query or an empty result gives "<error: ...>"
// with the driver's message, so a QCOMPARE shows it.
QString Scalar(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) return QStringLiteral("<error: %1>").arg(q.lastError().text());
    return q.value(0).toString();
}

}  // namespace

// Each test that needs a fresh database calls OpenFresh and cleanup drops it afterwards, while the
// demo database lives for the whole test case.
class TestSchema : public QObject {
    Q_OBJECT

    testsupport::TestFolder* FFolder = nullptr;
    // Connection named "schema", in a new folder per test; see OpenFresh.
    QSqlDatabase FDb;
    // Holds the demo database file for the whole test case; demoData builds the database on first
    // use.
    testsupport::TestFolder FDemoFolder;
    QSqlDatabase FDemo;  // schema and demo data, shared by the demo rows

    void OpenFresh()
    {
        // Qt's removeDatabase expects no QSqlDatabase object to still hold the connection, so FDb
        // is closed and reset first; only then is the folder with the file deleted.
        FDb.close();
        FDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("schema"));
        delete FFolder;
        // A new folder each time, so each test starts without a database file.
        FFolder = new testsupport::TestFolder;
        FDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("schema"));
        FDb.setDatabaseName(FFolder->File(QStringLiteral("vrx.db")));
        QVERIFY(FDb.open());
    }

private slots:
    void cleanupTestCase()
    {
        FDemo.close();
        FDemo = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("demo"));
    }

    void cleanup()
    {
        FDb.close();
        FDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("schema"));
        // Deleting a null pointer does nothing when the test never called OpenFresh.
        delete FFolder;
        FFolder = nullptr;
    }

    void sqliteSchemaAndDemoLoadWithForeignKeysOn()
    {
        OpenFresh();
        // SQLite leaves foreign keys off unless a connection enables them, so this runs before the
        // scripts and every insert is checked.
        QSqlQuery(FDb).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        QCOMPARE(Scalar(FDb, QStringLiteral("PRAGMA foreign_keys")), QString("1"));
        const QString schemaError = sqlscript::RunScript(FDb, kSqliteSchema);
        QVERIFY2(schemaError.isEmpty(), qPrintable(schemaError));
        const QString demoError = sqlscript::RunScript(FDb, kDemo);
        QVERIFY2(demoError.isEmpty(), qPrintable(demoError));
        QSqlQuery check(FDb);
        // Returns a row for each row that breaks a foreign key; its first column names the
        // offending table.
        QVERIFY(check.exec(QStringLiteral("PRAGMA foreign_key_check")));
        QVERIFY2(!check.next(), qPrintable("row of " + check.value(0).toString() + " breaks a foreign key"));
    }

    // Facts of the demo data that tests and the documentation rely on.
    void demoData_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // Each row is a query whose single value, read by Scalar, must equal the expected text;
        // group_concat over an ordered subquery turns a list into one comma-separated string.
        QTest::newRow("authorised orders") << "select group_concat(Folio) from (select Folio from vw_listaPedidos "
                                              "where status = 1 order by Folio)"
                                           << "1201,1202,1203,1205,1206";
        QTest::newRow("active concepts in order")
            << "select group_concat(id_costeo) from (select id_costeo from Costeo where Status = 1 order by Orden)"
            << "1,2,3,5,4,6";
        QTest::newRow("folio counter") << "select Valor from config where Categoria = 'Produccion' and Clave = 'Folio'"
                                       << "1005";
        QTest::newRow("no password digests") << "select count(*) from Usuarios where Clave is not null"
                                             << "0";
        QTest::newRow("project 1 progress")
            << "select sum(Avance) / count(Avance) from Produccion_Costeos where id_produccion = 1"
            << "25";
        QTest::newRow("order 1205 has only resale lines")
            << "select count(*) from Pedidos_Detalle where id_pedido = 5 and Tipo_Comercializacion is null"
            << "0";
        QTest::newRow("customer 4 has no fiscal address")
            << "select count(*) from vw_cliente_domiciliofiscal where id_cliente = 4"
            << "0";
        QTest::newRow("prospect not listed") << "select count(*) from vw_clientes_lista where tipo = 1"
                                             << "4";
        // Counts child rows whose UID differs from their header's UID; 'is not' also counts a NULL
        // on one side.
        QTest::newRow("children carry their header's GUID")
            << "select count(*) from ("
               "select c.UID u, p.UID h from Produccion_Elementos c join Produccion p using (id_produccion) union all "
               "select c.UID, p.UID from Produccion_Partidas c join Produccion p using (id_produccion) union all "
               "select c.UID, p.UID from Produccion_Costeos c join Produccion p using (id_produccion) union all "
               "select c.UID, p.UID from Produccion_Avance c join Produccion p using (id_produccion) union all "
               "select c.UID, p.UID from Produccion_Documentos c join Produccion p using (id_produccion) union all "
               "select c.UID, p.UID from Produccion_Disenos c join Produccion p using (id_produccion) union all "
               "select c.UID, l.UID from Produccion_Subpartidas c join Produccion_Partidas l using "
               "(id_produccionPartida) "
               "union all "
               "select c.UID, p.UID from Plantillas_Elementos c join Plantillas p using (id_plantilla) union all "
               "select c.UID, p.UID from Plantillas_Partidas c join Plantillas p using (id_plantilla) union all "
               "select c.UID, p.UID from plantillas_Costeos c join Plantillas p using (id_plantilla) union all "
               "select c.UID, p.UID from Plantillas_Documentos c join Plantillas p on p.id_plantilla = c.id_Plantilla "
               "union all "
               "select c.UID, l.UID from Plantillas_Subpartidas c join Plantillas_Partidas l using "
               "(id_plantillaProducto) "
               "union all "
               "select c.UID, p.UID from Pedidos_Detalle c join Pedidos p using (id_pedido)) where u is not h"
            << "0";
        // A braced form of five hyphen-separated groups of upper-case hex; length 38 is 36
        // characters plus the two braces.
        QTest::newRow("GUID text form")
            << "select count(*) from (select UID from Produccion union all select UID from Plantillas union all "
               "select UID from Pedidos union all select UID from Productos) "
               "where UID not glob '{[0-9A-F]*-[0-9A-F]*-[0-9A-F]*-[0-9A-F]*-[0-9A-F]*}' or length(UID) <> 38"
            << "0";
        QTest::newRow("project totals are their lines' sum")
            << "select count(*) from Produccion p where p.Total <> (select coalesce(sum(Importe), 0) "
               "from Produccion_Partidas l where l.id_produccion = p.id_produccion)"
            << "0";
        QTest::newRow("template totals are their lines' sum")
            << "select count(*) from Plantillas p where p.Total <> (select coalesce(sum(Importe), 0) "
               "from Plantillas_Partidas l where l.id_plantilla = p.id_plantilla)"
            << "0";
        QTest::newRow("costing progress is its events' sum")
            << "select count(*) from Produccion_Costeos c where c.Avance <> (select coalesce(sum(Avance), 0) "
               "from Produccion_Avance a where a.id_produccionCosteo = c.id_produccionCosteo)"
            << "0";
        // Client value = MORVE × (1 + percentage / 100), within 0.00005, half a unit of the fourth
        // decimal; 100 at 20 percent gives 120.
        QTest::newRow("client values follow the profit percentage")
            << "select count(*) from (select Total_MORVE m, Porcentaje_Ganancia g, Total_Cliente c from "
               "Produccion_Costeos "
               "union all select Total_MORVE, Porcentaje_Ganancia, Total_Cliente from plantillas_Costeos) "
               "where abs(m * (1 + g / 100.0) - c) > 0.00005"
            << "0";
        // Read through a cast to text, so the stored value must come back as 1320.5 with no
        // rounding digits.
        QTest::newRow("money stays exact") << "select cast(Precio as text) from Productos where id_producto = 102"
                                           << "1320.5";
    }
    void demoData()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        // Built on the first row only; the connection stays open across rows and is closed in
        // cleanupTestCase, not in cleanup.
        if (!FDemo.isOpen()) {
            FDemo = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo"));
            FDemo.setDatabaseName(FDemoFolder.File(QStringLiteral("demo.db")));
            QVERIFY(FDemo.open());
            QSqlQuery(FDemo).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
            QVERIFY(sqlscript::RunScript(FDemo, kSqliteSchema).isEmpty());
            QVERIFY(sqlscript::RunScript(FDemo, kDemo).isEmpty());
        }
        QCOMPARE(Scalar(FDemo, sql), expected);
    }

    // Every date-time of the demo data has the one form the data layer writes, so that demo rows and rows
    // written by the module compare and sort as times.
    void demoDatesHaveTheStoredForm()
    {
        OpenFresh();
        QVERIFY(sqlscript::RunScript(FDb, kSqliteSchema).isEmpty());
        QVERIFY(sqlscript::RunScript(FDb, kDemo).isEmpty());
        QSqlQuery tables(FDb);
        QVERIFY(tables.exec(QStringLiteral("select name from sqlite_master where type = 'table'")));
        int dates = 0;
        while (tables.next()) {
            const QString table = tables.value(0).toString();
            QSqlQuery cols(FDb);
            QVERIFY(cols.exec(QStringLiteral("pragma table_info(\"%1\")").arg(table)));
            while (cols.next()) {
                // table_info gives the column name in field 1 and the declared type in field 2;
                // only columns declared datetime are checked.
                if (cols.value(2).toString().compare(QStringLiteral("datetime"), Qt::CaseInsensitive) != 0) continue;
                const QString col = cols.value(1).toString();
                QSqlQuery values(FDb);
                QVERIFY(
                    values.exec(QStringLiteral("select \"%1\" from \"%2\" where \"%1\" is not null").arg(col, table)));
                while (values.next()) {
                    ++dates;
                    const QString v = values.value(0).toString();
                    // Milliseconds are required, so a value without them, or with a 'T' separator,
                    // fails.
                    QVERIFY2(QDateTime::fromString(v, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).isValid(),
                             qPrintable(QStringLiteral("%1.%2: %3").arg(table, col, v)));
                }
            }
        }
        // Guards against a walk that finds no dates at all and so passes without checking
        // anything.
        QVERIFY(dates > 20);
    }

    // The reader that holds the two scripts together must see the SQLite script as SQLite sees it.
    void readerAgreesWithSqlite()
    {
        OpenFresh();
        QVERIFY(sqlscript::RunScript(FDb, kSqliteSchema).isEmpty());
        // The same file read by the reader, with semicolons as the only separator.
        const Schema s = ReadSchema(sqlscript::ReadText(kSqliteSchema), sqlscript::Separators::Semicolons);
        QVERIFY2(s.errors.isEmpty(), qPrintable(s.errors.join('\n')));

        QStringList tables, views;
        QSqlQuery q(FDb);
        QVERIFY(
            q.exec(QStringLiteral("select type, name from sqlite_master where type in ('table', 'view') "
                                  "and name not like 'sqlite_%' order by rowid")));
        while (q.next()) (q.value(0).toString() == QLatin1String("table") ? tables : views) << q.value(1).toString();
        QStringList readTables, readViews;
        for (const Table& t : s.tables) readTables << t.name;
        for (const View& v : s.views) readViews << v.name;
        QCOMPARE(readTables, tables);
        QCOMPARE(readViews, views);

        for (const Table& t : s.tables) {
            QSqlQuery info(FDb);
            QVERIFY(info.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(t.name)));
            for (const Column& c : t.columns) {
                QVERIFY(info.next());
                const QString where = t.name + "." + c.name;
                QCOMPARE(info.value(1).toString(), c.name);
                // table_info fields: 1 name, 2 declared type, 3 not null, 4 default, 5 primary-key
                // position; the type is lowered and simplified into the reader's form.
                QCOMPARE(info.value(2).toString().toLower().simplified(), c.type);
                QVERIFY2(info.value(3).toBool() == c.notNull, qPrintable(where));
                QCOMPARE(Normalized(info.value(4).toString()), Normalized(c.dflt));
                QVERIFY2(info.value(5).toBool() == c.primaryKey, qPrintable(where));
            }
            // SQLite must not report a column the reader missed.
            QVERIFY2(!info.next(), qPrintable(t.name + " has more columns"));

            QStringList fks, readFks;
            QVERIFY(info.exec(QStringLiteral("PRAGMA foreign_key_list(\"%1\")").arg(t.name)));
            while (info.next())
                fks << ForeignKey{info.value(3).toString(), info.value(2).toString(), info.value(4).toString(),
                                  info.value(6).toString() == QLatin1String("CASCADE")}
                           .Text();
            for (const ForeignKey& f : t.foreignKeys) readFks << f.Text();
            fks.sort();
            readFks.sort();
            QCOMPARE(readFks, fks);
        }

        QStringList indexes, readIndexes;
        QVERIFY(q.exec(
            QStringLiteral("select name, tbl_name, sql from sqlite_master where type = 'index' and sql is not null")));
        while (q.next()) {
            Index ix{q.value(0).toString(),
                     q.value(1).toString(),
                     {},
                     q.value(2).toString().startsWith(QLatin1String("create unique"), Qt::CaseInsensitive)};
            QSqlQuery cols(FDb);
            QVERIFY(cols.exec(QStringLiteral("PRAGMA index_info(\"%1\")").arg(ix.name)));
            while (cols.next()) ix.columns << cols.value(2).toString();
            indexes << ix.Text();
        }
        for (const Index& ix : s.indexes) readIndexes << ix.Text();
        indexes.sort();
        readIndexes.sort();
        QCOMPARE(readIndexes, indexes);

        for (const View& v : s.views) {
            // The record of a view lists its columns as SQLite names them.
            const QSqlRecord r = FDb.record(v.name);
            QStringList cols;
            for (int k = 0; k < r.count(); ++k) cols << r.fieldName(k);
            QCOMPARE(v.columns, cols);
        }
    }

    // The data layer takes the kind of a column from its declared type; SQLite reports one for a view
    // column only when the view selects a plain column.
    void viewColumnsKeepTheirDeclaredTypes()
    {
        OpenFresh();
        QVERIFY(sqlscript::RunScript(FDb, kSqliteSchema).isEmpty());
        // The one view column expected to lack a declared type, because it is an expression.
        const QStringList computed = {"vw_listapersonal.NombreCompleto"};
        QSqlQuery views(FDb);
        QVERIFY(views.exec(QStringLiteral("select name from sqlite_master where type = 'view'")));
        int checked = 0;
        while (views.next()) {
            QSqlQuery info(FDb);
            QVERIFY(info.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(views.value(0).toString())));
            while (info.next()) {
                const QString where = views.value(0).toString() + "." + info.value(1).toString();
                // Every other view column must report a type, and the listed one must not.
                QVERIFY2(info.value(2).toString().isEmpty() == computed.contains(where), qPrintable(where));
                ++checked;
            }
        }
        QVERIFY(checked > 30);
    }

    void bothDialectsDefineTheSameSchema()
    {
        const Schema s = ReadSchema(sqlscript::ReadText(kSqliteSchema), sqlscript::Separators::Semicolons);
        // The same reader handles both dialects; only the separators differ, with GO lines also
        // splitting the SQL Server script.
        const Schema m = ReadSchema(sqlscript::ReadText(kMssqlSchema), sqlscript::Separators::SemicolonsAndGo);
        // A lower bound, so a script read as almost nothing cannot pass.
        QVERIFY(s.tables.size() > 30);
        QCOMPARE(m.tables.size(), s.tables.size());
        const QStringList d = Compare(s, m);
        QVERIFY2(d.isEmpty(), qPrintable(d.join('\n')));
    }

    // Each SQL Server type, the SQLite type that stands for it, and how SQLite stores a sample.
    void typeMapping_data()
    {
        // storage is SQLite's typeof for the sample bound as text, readBack its value cast to
        // text; SQLite's affinity rules decide: types containing INT store integers, CHAR or TEXT
        // keep text, and money, decimal, bit and datetime take numeric affinity.
        QTest::addColumn<QString>("mssql");
        QTest::addColumn<QString>("sqlite");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("storage");
        QTest::addColumn<QString>("readBack");
        // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so reading it back
        // unchanged shows integer storage.
        QTest::newRow("bigint") << "bigint"
                                << "bigint"
                                << "9007199254740993"
                                << "integer"
                                << "9007199254740993";
        QTest::newRow("int") << "int"
                             << "int"
                             << "42"
                             << "integer"
                             << "42";
        QTest::newRow("smallint") << "smallint"
                                  << "smallint"
                                  << "9"
                                  << "integer"
                                  << "9";
        QTest::newRow("bit") << "bit"
                             << "bit"
                             << "1"
                             << "integer"
                             << "1";
        // Numeric affinity leaves text that does not look like a number as text.
        QTest::newRow("datetime") << "datetime"
                                  << "datetime"
                                  << "2026-03-14T09:30:00.000"
                                  << "text"
                                  << "2026-03-14T09:30:00.000";
        QTest::newRow("money") << "money"
                               << "money"
                               << "123456789.1234"
                               << "real"
                               << "123456789.1234";
        QTest::newRow("decimal(5,2)") << "decimal(5,2)"
                                      << "decimal(5,2)"
                                      << "15.5"
                                      << "real"
                                      << "15.5";
        QTest::newRow("decimal(18,4)") << "decimal(18,4)"
                                       << "decimal(18,4)"
                                       << "2.75"
                                       << "real"
                                       << "2.75";
        // Text affinity keeps the leading zeros of "0012", which numeric affinity would turn into
        // 12.
        QTest::newRow("varchar(n)") << "varchar(50)"
                                    << "varchar(50)"
                                    << "0012"
                                    << "text"
                                    << "0012";
        QTest::newRow("varchar(max)") << "varchar(max)"
                                      << "text"
                                      << "0012"
                                      << "text"
                                      << "0012";
        QTest::newRow("nvarchar(max)") << "nvarchar(max)"
                                       << "ntext"
                                       << "0012"
                                       << "text"
                                       << "0012";
        QTest::newRow("uniqueidentifier") << "uniqueidentifier"
                                          << "uniqueidentifier char(38)"
                                          << "{00000000-0000-4000-8000-000000000001}"
                                          << "text"
                                          << "{00000000-0000-4000-8000-000000000001}";
        // A SQL Server type with no SQLite counterpart; typeMapping stops after checking the empty
        // mapping.
        QTest::newRow("no counterpart") << "nvarchar(50)"
                                        << ""
                                        << ""
                                        << ""
                                        << "";
    }
    void typeMapping()
    {
        QFETCH(QString, mssql);
        QFETCH(QString, sqlite);
        QFETCH(QString, sample);
        QFETCH(QString, storage);
        QFETCH(QString, readBack);
        QCOMPARE(SqliteTypeFor(mssql), sqlite);
        if (sqlite.isEmpty()) return;
        OpenFresh();
        QSqlQuery q(FDb);
        // The declared type under test goes straight into the column definition.
        QVERIFY(q.exec(QStringLiteral("create table t (c %1)").arg(sqlite)));
        QVERIFY(q.prepare(QStringLiteral("insert into t (c) values (?)")));
        // Bound as a QString, so any change of storage class comes from the column's affinity.
        q.addBindValue(sample);
        QVERIFY(q.exec());
        QCOMPARE(Scalar(FDb, QStringLiteral("select typeof(c) from t")), storage);
        QCOMPARE(Scalar(FDb, QStringLiteral("select cast(c as text) from t")), readBack);
    }

    // A change made to one script alone must be caught.
    void aChangeToOneScriptIsCaught_data()
    {
        // Each row is a regular expression applied once to the SQL Server script, with a
        // replacement in which \1 and \2 name its groups.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::newRow("column renamed") << "\\bFecha_Promesa\\b"
                                        << "Fecha_Prometida";
        QTest::newRow("column type") << "\\bFolio(\\s+)bigint"
                                     << "Folio\\1int";
        // Swaps two adjacent column lines.
        QTest::newRow("column order") << "(\\n\\s+Precio_Unitario\\s+money,)(\\n\\s+Importe\\s+money,)"
                                      << "\\2\\1";
        QTest::newRow("text width") << "Descripcion(\\s+)varchar\\(150\\)"
                                    << "Descripcion\\1varchar(100)";
        QTest::newRow("GUID as text") << "\\bUID(\\s+)uniqueidentifier"
                                      << "UID\\1varchar(38)";
        QTest::newRow("default dropped") << "Status(\\s+)smallint default 0"
                                         << "Status\\1smallint";
        QTest::newRow("not null dropped") << "varchar\\(100\\) not null"
                                          << "varchar(100)";
        QTest::newRow("identity lost") << "bigint identity\\(1,1\\) primary key"
                                       << "bigint primary key";
        // Removes the whole statement up to its GO line.
        QTest::newRow("table dropped") << "create table dbo\\.Bitacora \\([^;]*\\);\\s*GO"
                                       << "";
        QTest::newRow("column added") << "(\\n\\s+Pagado\\s+money,)"
                                      << "\\1\n    Saldo money,";
        QTest::newRow("index dropped") << "create index IX_Produccion_Avance_id_produccionCosteo[^;]*;\\s*GO"
                                       << "";
        QTest::newRow("cascade dropped") << " on delete cascade"
                                         << "";
        QTest::newRow("view column dropped") << ", Fecha_Entrega, status\\b"
                                             << ", Fecha_Entrega";
        QTest::newRow("view dropped") << "create view dbo\\.vw_listapersonal[^;]*;\\s*GO"
                                      << "";
    }
    void aChangeToOneScriptIsCaught()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        const Schema s = ReadSchema(sqlscript::ReadText(kSqliteSchema), sqlscript::Separators::Semicolons);
        const QString original = sqlscript::ReadText(kMssqlSchema);
        QString changed = original;
        const QRegularExpression re(pattern);
        // Only the first match is replaced.
        const QRegularExpressionMatch m = re.match(changed);
        QVERIFY2(m.hasMatch(), "the change does not apply to the script");
        QString with = replacement;
        // The positional replace below does not expand group references, so \1 and the others are
        // filled in here from the match.
        for (int g = 1; g <= m.lastCapturedIndex(); ++g) with.replace(QStringLiteral("\\%1").arg(g), m.captured(g));
        changed.replace(m.capturedStart(), m.capturedLength(), with);
        // Guards against a replacement that leaves the script as it was.
        QVERIFY(changed != original);
        const QStringList d = Compare(s, ReadSchema(changed, sqlscript::Separators::SemicolonsAndGo));
        // The unchanged SQLite script and the altered SQL Server script must yield at least one
        // difference.
        QVERIFY(!d.isEmpty());
    }

    void splitterKeepsQuotedText()
    {
        // Semicolons inside quotes, brackets and comments must not split; comments are dropped and
        // trailing semicolons removed.
        const QStringList st = sqlscript::SplitStatements(
            "insert into t values ('a;b -- c', [x;y]); -- note; here\n/* x; */ select 1;\nGO\nselect 'it''s';",
            sqlscript::Separators::SemicolonsAndGo);
        QCOMPARE(st, (QStringList{"insert into t values ('a;b -- c', [x;y])", "select 1", "select 'it''s'"}));
        // A lower-case go on its own line also ends a batch, even with no semicolon before it.
        const QStringList batches = sqlscript::SplitStatements(
            "create view v as select 1\ngo\ncreate view w as select 2\n", sqlscript::Separators::SemicolonsAndGo);
        QCOMPARE(batches.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
