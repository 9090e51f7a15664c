// Every SQL text of the module, rewritten for SQLite, must run against the SQLite schema and demo data.
#include "db/SqlScript.h"
#include "platform/db/Dialect.h"
#include "support/TestFolder.h"

#include <QtTest>

namespace {

// One block of the data file: the name doubles as the data row tag in runsOnSqlite_data, and the
// text is the SQL as written there.
struct SqlText {
    QString name, text;
};

// Blocks of tests/data/module_sql.txt: after each line "----", a line "# name" and the text's lines.
QList<SqlText> ReadTexts()
{
    QList<SqlText> out;
    const QString file = sqlscript::ReadText(QStringLiteral(VRX_SOURCE_DIR "/tests/data/module_sql.txt"));
    // The text before the first separator is dropped by removeFirst; a file without any separator
    // leaves no blocks, so the list comes back empty and the count check fails.
    QStringList blocks = file.split(QStringLiteral("\n----\n"));
    blocks.removeFirst();  // the file's own comment
    for (QString block : blocks) {
        // Only the last block still ends in the file's final newline, since every other block lost
        // its newline to the separator; chopping one character makes its text end like the rest.
        if (block.endsWith(QLatin1Char('\n')))
            block.chop(1);
        const qsizetype eol = block.indexOf(QLatin1Char('\n'));
        if (!block.startsWith(QLatin1String("# ")) || eol < 0)
            return {};  // a malformed file fails the count below
        // Example: the block "# q_orders\nSELECT 1" has eol 10, so the name is mid(2, 8) =
        // "q_orders" and the text is "SELECT 1".
        out.append({block.mid(2, eol - 2), block.mid(eol + 1)});
    }
    return out;
}

}  // namespace

class TestSqlTexts : public QObject {
    Q_OBJECT

    testsupport::TestFolder FFolder;
    QSqlDatabase FDb;

private slots:
    void initTestCase()
    {
        // A named connection, so cleanupTestCase can remove exactly this one and the default
        // connection is left alone.
        FDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("texts"));
        FDb.setDatabaseName(FFolder.File(QStringLiteral("vrx.db")));
        QVERIFY(FDb.open());
        // SQLite leaves foreign keys off on each new connection, so without this the demo data and
        // the texts would not be checked against the schema's references.
        QSqlQuery(FDb).exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        // The schema must run before the demo data, whose rows go into its tables.
        for (const char* script : {"/db/schema.sqlite.sql", "/db/demo.sqlite.sql"}) {
            const QString error = sqlscript::RunScript(FDb, QStringLiteral(VRX_SOURCE_DIR) + QLatin1String(script));
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
    }

    void cleanupTestCase()
    {
        FDb.close();
        // The handle is emptied before removeDatabase, since Qt warns when a connection is removed
        // while a QSqlDatabase still refers to it.
        FDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("texts"));
    }

    void theFileHoldsEveryText()
    {
        const QList<SqlText> texts = ReadTexts();
        QCOMPARE(texts.size(), 58);
        QSet<QString> names;
        for (const SqlText& t : texts) {
            QVERIFY2(!t.text.trimmed().isEmpty(), qPrintable(t.name));
            names.insert(t.name);
        }
        // The set drops duplicates, so equal sizes prove every name is unique; duplicate names
        // would also give duplicate data row tags.
        QCOMPARE(names.size(), texts.size());
    }

    void runsOnSqlite_data()
    {
        QTest::addColumn<QString>("text");
        for (const SqlText& t : ReadTexts())
            QTest::newRow(qPrintable(t.name)) << t.text;
    }
    void runsOnSqlite()
    {
        QFETCH(QString, text);
        // Texts built with a format take a year where the format has its placeholder.
        text.replace(QLatin1String("%s"), QLatin1String("2026"));
        const QString rewritten = db::Dialect::Rewrite(db::DialectKind::SQLite, text);
        QStringList params;
        const QString positional = db::Dialect::ExtractParams(rewritten, params);
        // The rewrite for SQLite must keep the set of named parameters unchanged.
        QCOMPARE(db::Dialect::ParamNames(rewritten), db::Dialect::ParamNames(text));

        // Each text runs inside a transaction that is rolled back, so writes by one text never
        // change the demo data seen by the next.
        QVERIFY(FDb.transaction());
        bool ran = false;
        QString error;
        {
            // The query lives in its own block so that it is destroyed, and no statement of it is
            // still open, before the rollback.
            QSqlQuery q(FDb);
            if (!q.prepare(positional)) {
                error = QStringLiteral("does not prepare: ") + q.lastError().text();
            } else {
                for (qsizetype k = 0; k < params.size(); ++k)
                    q.addBindValue(QVariant());  // a parameter never set binds NULL
                ran = q.exec();
                error = q.lastError().text();
            }
        }
        // The rollback comes before the check on ran, because a failing QVERIFY2 returns at once
        // and would leave the transaction open.
        QVERIFY(FDb.rollback());
        QVERIFY2(ran, qPrintable(error + "\n" + rewritten));
    }
};

// Only a core application is needed: the test touches no widgets or windows.
QTEST_GUILESS_MAIN(TestSqlTexts)
#include "tst_sqltexts.moc"
