// Declared column types of both schema dialects map to the field kinds the datasets need.
#include "platform/db/Field.h"

#include <QtTest>

using db::FieldType;

class TestFieldTypes : public QObject {
    Q_OBJECT
private slots:
    void declared_data()
    {
        QTest::addColumn<QString>("declared");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::newRow("bigint") << "bigint" << int(FieldType::LargeInt) << 0;
        QTest::newRow("smallint") << "smallint" << int(FieldType::SmallInt) << 0;
        QTest::newRow("money") << "money" << int(FieldType::Currency) << 0;
        QTest::newRow("decimal") << "decimal(18,4)" << int(FieldType::BCD) << 0;
        QTest::newRow("varchar") << "varchar(50)" << int(FieldType::String) << 50;
        QTest::newRow("guid, server spelling") << "uniqueidentifier" << int(FieldType::Guid) << 38;
        QTest::newRow("guid, embedded spelling") << "uniqueidentifier char(38)" << int(FieldType::Guid) << 38;
        QTest::newRow("wide memo") << "nvarchar(max)" << int(FieldType::WideMemo) << 0;
        QTest::newRow("datetime") << "datetime" << int(FieldType::DateTime) << 0;
    }
    void declared()
    {
        QFETCH(QString, declared);
        QFETCH(int, type);
        QFETCH(int, size);
        int gotSize = -1;
        QCOMPARE(int(db::FieldTypeFromDeclared(declared, &gotSize)), type);
        QCOMPARE(gotSize, size);
    }
};

QTEST_GUILESS_MAIN(TestFieldTypes)
#include "tst_fieldtypes.moc"
