// The T-SQL to SQLite rewriter, parameters and the table of a select.
#include "platform/db/Dialect.h"

#include <QtTest>

using db::Dialect;
using db::DialectKind;

// Each slot ending in _data fills a table of rows, and QtTest runs the slot of the same name
// without the suffix once for each row, fetching that row's columns with QFETCH.
class TestDialect : public QObject {
    Q_OBJECT
private slots:
    void rewrite_data()
    {
        QTest::addColumn<QString>("tsql");
        QTest::addColumn<QString>("sqlite");
        // Only the hint text is cut out, so the spaces around it stay: "Pedidos with (nolock)
        // where" becomes "Pedidos  where", with two spaces.
        QTest::newRow("nolock hint") << "select * from Pedidos with (nolock) where id_pedido = :ID"
                                     << "select * from Pedidos  where id_pedido = :ID";
        QTest::newRow("upper-case hint") << "select * from Bitacora WITH (NOLOCK)"
                                         << "select * from Bitacora ";
        QTest::newRow("hint with spaces") << "from Pedidos_Detalle with ( nolock )  \nwhere x = 1"
                                          << "from Pedidos_Detalle   \nwhere x = 1";
        // The word case is ignored, and any run of spaces, tabs, newlines or carriage returns, or
        // none at all, may come between with, the parentheses and nolock.
        QTest::newRow("hint without spaces, mixed case, tabs and lines")
            << "select * from a WiTh(NoLock) join b with\t(\n nolock\r) on 1"
            << "select * from a  join b  on 1";
        // Hints that touch each other, or that come before a comma, are each taken out.
        QTest::newRow("every hint, one after the other") << "from a with (nolock)with (nolock), b with (nolock)"
                                                         << "from a , b ";
        // with must stand as a whole word, so awith and t_with are read as identifiers and their
        // parentheses are left alone.
        QTest::newRow("hint word inside a name stays") << "select * from awith (nolock) t_with(nolock)"
                                                       << "select * from awith (nolock) t_with(nolock)";
        // A hint is removed only when its parentheses hold nolock alone and are closed.
        QTest::newRow("unfinished hint stays") << "select * from a with (nolock x) b with (nolock"
                                               << "select * from a with (nolock x) b with (nolock";
        // Removal is one pass: cutting the inner "with (nolock)" joins the outer "with (" to
        // "nolock)", and the new hint that forms is not scanned again.
        QTest::newRow("a hint left by taking out the inner one stays") << "select * from a with (with (nolock)nolock)"
                                                                       << "select * from a with (nolock)";
        // Bracketed text is turned into a quoted identifier and is not searched for hints.
        QTest::newRow("bracketed alias stays")
            << "select Nombre from Usuarios [with nolock] where (id_usuario = :id)"
            << "select Nombre from Usuarios \"with nolock\" where (id_usuario = :id)";
        // The top clause is dropped and its count is moved to a limit at the end of the statement.
        QTest::newRow("top to limit") << "select top 1 Permiso from Usuarios_Permisos where (id_usuario = :id)"
                                      << "select Permiso from Usuarios_Permisos where (id_usuario = :id) limit 1";
        // The count may be in parentheses, and the limit goes before a trailing semicolon.
        QTest::newRow("top in parentheses, semicolon") << "SELECT TOP (5) * FROM t ORDER BY a;"
                                                       << "SELECT * FROM t ORDER BY a limit 5;";
        // Only the dbo. prefix is removed, and the padding before it stays.
        QTest::newRow("dbo prefix") << "SELECT        id_plantilla, Fecha, Descripcion\nFROM            dbo.Plantillas"
                                    << "SELECT        id_plantilla, Fecha, Descripcion\nFROM            Plantillas";
        // A bracketed [dbo]. prefix is also dropped, and the bracketed name that is left becomes a
        // double-quoted name.
        QTest::newRow("bracketed dbo") << "select * from [dbo].[Plantillas]"
                                       << "select * from \"Plantillas\"";
        // Inside brackets, "]]" stands for one "]" and is written once, while a double quote is
        // doubled for SQLite: [q"] becomes "q""".
        QTest::newRow("brackets to quotes") << "select [a b], [x]]y], [q\"] from [T]"
                                            << "select \"a b\", \"x]y\", \"q\"\"\" from \"T\"";
        // Single-quoted literals are copied as they are, so hints, top, dbo and brackets inside
        // them are not rewritten.
        QTest::newRow("string literal untouched") << "select 'with (nolock) top 3 dbo.x [y]' as s from t with (nolock)"
                                                  << "select 'with (nolock) top 3 dbo.x [y]' as s from t ";
        // A doubled quote does not end the literal, so [x] after it is still inside the literal
        // and is kept.
        QTest::newRow("doubled quote in literal") << "select 'it''s [x]' from [T]"
                                                  << "select 'it''s [x]' from \"T\"";
        // Text from -- to the end of the line is a comment and is left as it is.
        QTest::newRow("comment untouched") << "select 1 -- top 2 with (nolock)\nfrom t"
                                           << "select 1 -- top 2 with (nolock)\nfrom t";
        // Keywords are matched only as whole words, so withx and top_n are column names.
        QTest::newRow("identifier ending in with") << "select withx from t"
                                                   << "select withx from t";
        QTest::newRow("column named top_n") << "select top_n from t"
                                            << "select top_n from t";
        QTest::newRow("plain text unchanged")
            << "select  id_producto, Descripcion, Precio, Notas from vw_listaSoloProductos"
            << "select  id_producto, Descripcion, Precio, Notas from vw_listaSoloProductos";
    }
    // Each row checks both dialects: SQLite must give the rewritten text, and MSSQL must return
    // the input unchanged.
    void rewrite()
    {
        QFETCH(QString, tsql);
        QFETCH(QString, sqlite);
        QCOMPARE(Dialect::Rewrite(DialectKind::SQLite, tsql), sqlite);
        QCOMPARE(Dialect::Rewrite(DialectKind::MSSQL, tsql), tsql);
    }

    // MSSQL wraps the name in brackets and doubles any "]", while SQLite wraps it in double quotes
    // and doubles any double quote; the other dialect's quote character is kept as it is.
    void quoteIdentifier_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mssql");
        QTest::addColumn<QString>("sqlite");
        QTest::newRow("plain") << "Produccion"
                               << "[Produccion]"
                               << "\"Produccion\"";
        QTest::newRow("closing bracket") << "a]b"
                                         << "[a]]b]"
                                         << "\"a]b\"";
        QTest::newRow("double quote") << "a\"b"
                                      << "[a\"b]"
                                      << "\"a\"\"b\"";
        // Because the "]" is doubled, the whole text stays one quoted identifier in both dialects.
        QTest::newRow("injection attempt") << "x]; drop table t; --"
                                           << "[x]]; drop table t; --]"
                                           << "\"x]; drop table t; --\"";
    }
    void quoteIdentifier()
    {
        QFETCH(QString, name);
        QFETCH(QString, mssql);
        QFETCH(QString, sqlite);
        QCOMPARE(Dialect::QuoteIdentifier(DialectKind::MSSQL, name), mssql);
        QCOMPARE(Dialect::QuoteIdentifier(DialectKind::SQLite, name), sqlite);
    }

    // ExtractParams turns each :name into ? and fills names in the order they appear, repeats
    // included; ParamNames gives each name once.
    void params_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("positional");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("distinct");
        QTest::newRow("two") << "where id_produccion = :idp and id_produccionCosteo = :ida"
                             << "where id_produccion = ? and id_produccionCosteo = ?" << QStringList{"idp", "ida"}
                             << QStringList{"idp", "ida"};
        // Both places become ?, and names keeps both spellings, but distinct has one entry, so
        // ParamNames counts "id" and "ID" as one name and keeps the first spelling.
        QTest::newRow("repeated, other case") << "where a = :id or b = :ID"
                                              << "where a = ? or b = ?" << QStringList{"id", "ID"} << QStringList{"id"};
        // A colon inside a string literal or a bracketed identifier does not start a parameter.
        QTest::newRow("not in literals") << "select ':x', [a:b] from t where c = :c"
                                         << "select ':x', [a:b] from t where c = ?" << QStringList{"c"}
                                         << QStringList{"c"};
        // The colon in '10:30' is inside a literal, and "::" in a cast is not read as a parameter,
        // so both lists come out empty.
        QTest::newRow("time text and casts") << "select '10:30', a::int from t"
                                             << "select '10:30', a::int from t" << QStringList{} << QStringList{};
        // The name ends at the first character that cannot be part of it, here the closing
        // parenthesis.
        QTest::newRow("in parentheses") << "(id_usuario = :id_usuario)"
                                        << "(id_usuario = ?)" << QStringList{"id_usuario"} << QStringList{"id_usuario"};
    }
    void params()
    {
        QFETCH(QString, sql);
        QFETCH(QString, positional);
        QFETCH(QStringList, names);
        QFETCH(QStringList, distinct);
        QStringList got;
        QCOMPARE(Dialect::ExtractParams(sql, got), positional);
        QCOMPARE(got, names);
        QCOMPARE(Dialect::ParamNames(sql), distinct);
    }

    // SelectTable gives the bare name of the one table in the outer FROM, without its alias, hint,
    // dbo prefix or brackets; a join, a list of tables or a derived table gives an empty string.
    void selectTable_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("table");
        QTest::newRow("plain") << "select * from Produccion where id_produccion = :id"
                               << "Produccion";
        QTest::newRow("hint") << "select * from Pedidos with (nolock) where id_pedido = :ID"
                              << "Pedidos";
        QTest::newRow("alias and hint") << "select * from Usuarios u with (nolock) order by Nombre"
                                        << "Usuarios";
        QTest::newRow("dbo") << "SELECT id_plantilla, Fecha\nFROM            dbo.Plantillas"
                             << "Plantillas";
        QTest::newRow("brackets") << "select * from [dbo].[Config Table]"
                                  << "Config Table";
        // The subquery in the select list has a FROM of its own, but the name comes from the outer
        // FROM.
        QTest::newRow("subquery in columns")
            << "select c.id, ( select count(*) from Usuarios_Permisos p where p.Categoria = c.Categoria) as Total\n"
               "from Usuarios_Categorias c with (nolock)\norder by c.Categoria"
            << "Usuarios_Categorias";
        QTest::newRow("join") << "select * from a join b on a.x = b.x"
                              << "";
        QTest::newRow("two tables") << "select * from a, b"
                                    << "";
        QTest::newRow("derived table") << "select * from (select 1 as x) d"
                                       << "";
    }
    void selectTable()
    {
        QFETCH(QString, sql);
        QFETCH(QString, table);
        QCOMPARE(Dialect::SelectTable(sql), table);
    }
};

QTEST_GUILESS_MAIN(TestDialect)
#include "tst_dialect.moc"
