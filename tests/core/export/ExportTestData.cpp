#include "ExportTestData.h"

#include "TestSupport.h"
#include "support/StoredOrders.h"

#include <QStringList>

namespace exporttest {

namespace {

// The columns of a whole order as the export reads them.
const QStringList kColumns = OrderColumns::Names(kOrderRowRoles).split(QLatin1Char(','));

QVariant Int(qlonglong value)
{
    return QVariant(value);
}

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

QDate Today()
{
    return QDate(2025, 2, 3);
}

QList<QVariantMap> FixtureOrders()
{
    QVariantMap first{
        {"id", Int(1)},
        {"id_vrste", Int(1)},
        {"platilac", U("Đorđe Šćekić d.o.o.\r\nKneza Miloša 12\r\nBeograd\r\n")},
        {"primalac", U("EPS Snabdevanje\r\nCarice Milice 2\r\nBEOGRAD\r\n")},
        {"sif_pl", Int(221)},
        {"opis", U("Račun za struju\r\nza januar 2025.\r\n\r\n")},
        {"valuta", "RSD"},
        {"iznos", 1234.5},
        {"mod_1", QVariant()},
        {"poz_1", ""},
        {"rn_pl", "160-12345-95"},
        {"mod_2", Int(97)},
        {"poz_2", "11-2025001"},
        {"rn_pr", "840-123-50"},
        {"mesto", "Beograd"},
        {"datum", 2460744.5},     // 10 March 2025 as a Julian day
        {"d_valute", 2460749.75}, // 15 March 2025, 18:00
        {"hitno", Int(0)},
        {"id_statusa", Int(1)},
        {"obrisan", Int(0)},
        {"id_sablona", QVariant()},
    };
    QVariantMap second = first;
    second["id"] = Int(2);
    second["primalac"] = U("Tom & Jerry <Žikić> \"Co\" 'x'\r\n\r\nNiš\r\n");
    second["sif_pl"] = Int(289);
    second["opis"] = U("Uplata po ugovoru 15/2025\r\n");
    second["iznos"] = 50.25;
    second["mod_1"] = Int(97);
    second["poz_1"] = "64 4021987";
    second["rn_pl"] = "160000000001234595";
    second["mod_2"] = Int(0);
    second["poz_2"] = "REF-2";
    second["rn_pr"] = "205-4711-20";
    second["datum"] = QVariant();
    second["d_valute"] = QVariant();
    second["hitno"] = Int(1);

    QVariantMap third = first;
    third["id"] = Int(3);
    third["platilac"] = U("Đorđe Šćekić d.o.o.\r\n\r\n\r\n");
    third["primalac"] = U("JKP Vodovod\r\nDeligradska 28\r\nNovi Sad\r\n");
    third["sif_pl"] = Int(253);
    third["opis"] = U("Voda za februar,\r\nšifra potrošača 5\r\n");
    third["iznos"] = 10.0;
    third["mod_1"] = Int(0);
    third["rn_pl"] = "160-0000000012345-95";
    third["mod_2"] = Int(5);
    third["poz_2"] = "123-456";
    third["rn_pr"] = "355-98765432-32";
    third["datum"] = "2025-01-31"; // a date text
    third["d_valute"] = 45688.0;   // 31 January 2025 as days from 30 December 1899
    return {first, second, third};
}

QVariantMap ValidOrder(qint64 id)
{
    QVariantMap order = FixtureOrders().first();
    order["id"] = Int(id);
    return order;
}

OrderRowSet RowSet(const QList<QVariantMap>& orders)
{
    QList<QVariantList> rows;
    for (const QVariantMap& order : orders) {
        QVariantList row;
        for (const QString& column : kColumns)
            row << order.value(column);
        rows << row;
    }
    return OrderRowSet(kColumns, rows);
}

void InsertOrders(Database& db, const QList<QVariantMap>& orders)
{
    for (const QVariantMap& order : orders) {
        // Every column is written; one the order does not name stores NULL.
        QVariantMap stored;
        for (const QString& column : kColumns)
            stored[column] = order.value(column);
        test::InsertStoredOrder(db, stored);
    }
}

QString ExpectedFile(const QString& name)
{
    return test::Fixture(QStringLiteral("export/") + name);
}

} // namespace exporttest
