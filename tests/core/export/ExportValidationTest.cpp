// The validation pass: every fault with its order label, and the checks that span orders.
#include "core/export/ExportValidation.h"
#include "ExportTestData.h"
#include "core/export/ExportFormats.h"
#include "core/export/ExportOrders.h"
#include "core/export/ExportValidationError.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The message of the validation's refusal; empty when the rows pass.
QString Refusal(const OrderRowSet& rows, int format)
{
    try {
        Export::ValidateForExport(rows, format, exporttest::Today());
    } catch (const ExportValidationError& error) {
        return error.message();
    }
    return QString();
}

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(ExportValidation, EachFaultOfAnOrderNamesTheOrder)
{
    const QString tooLongName = QStringLiteral("A").repeated(36);
    const struct {
        const char* column;
        QVariant value;
        int format;
        QString message; // after "Nalog 17: "; empty when the order passes
    } cases[] = {
        {"platilac", U("\r\nKneza Miloša 12\r\nBeograd\r\n"), 0,
         U("Naziv platioca nije popunjen.")},
        {"primalac", QVariant(), 6, U("Naziv primaoca nije popunjen.")},
        {"opis", U(" \r\n\t\r\n"), 8, U("Svrha plaćanja nije popunjen.")},
        {"rn_pl", "160-12345-96", 0,
         U("Račun platioca: Kontrolni broj tekućeg računa nije ispravan. Proverite ceo broj "
           "računa.")},
        {"rn_pr", "160 12345 95", 6,
         U("Račun primaoca: Račun mora imati oblik 3 cifre banke, 1 do 13 cifara partije i 2 "
           "kontrolne cifre.")},
        {"valuta", "eur", 6, U("Valuta mora imati tri velika slova (npr. RSD).")},
        {"valuta", "EURO", 1, U("Valuta mora imati tri velika slova (npr. RSD).")},
        {"valuta", " EUR ", 6, ""},
        {"valuta", "EUR", 1, ""},
        {"valuta", "EUR", 0,
         U("Ovaj format ne prenosi izabranu valutu. Dozvoljeni su samo RSD nalozi.")},
        {"valuta", "EUR", 8,
         U("Ovaj format ne prenosi izabranu valutu. Dozvoljeni su samo RSD nalozi.")},
        {"sif_pl", 89, 0, U("Šifra plaćanja mora imati 3 do 3 cifara.")},
        {"sif_pl", QVariant(), 6, U("Šifra plaćanja mora imati 3 do 3 cifara.")},
        {"sif_pl", 1289, 3, U("Šifra plaćanja mora imati 3 do 3 cifara.")},
        {"sif_pl", "2a1", 0, U("Šifra plaćanja mora sadržati samo cifre.")},
        {"mod_1", 123, 0, U("Model platioca mora imati 1 do 2 cifara.")},
        {"mod_1", "9x", 0, U("Model platioca mora sadržati samo cifre.")},
        {"mod_2", 5, 0, ""},
        {"poz_2", "", 0, U("Poziv na broj primaoca nije popunjen.")},
        {"poz_2", "11-2025002", 0,
         U("Poziv na broj primaoca po modelu 97 nema ispravan kontrolni broj.")},
        {"poz_2", "1a", 0, U("Poziv na broj primaoca po modelu 97 mora imati 3 do 23 cifara.")},
        {"poz_2", "11-20a5001", 0,
         U("Poziv na broj primaoca po modelu 97 mora sadržati samo cifre.")},
        {"iznos", QVariant(), 0, U("Iznos nije popunjen.")},
        {"iznos", 0.0, 6, U("Iznos za bankarski izvoz mora biti veći od nule.")},
        {"iznos", 0.004, 6, U("Iznos za bankarski izvoz mora biti veći od nule.")},
        {"iznos", -5.0, 6, U("Iznos za bankarski izvoz mora biti veći od nule.")},
        {"iznos", "mnogo", 6, U("Iznos nije ispravan broj.")},
        {"datum", "31.01.2025", 6, U("Polje datum ne sadrži ispravan datum.")},
        {"d_valute", "nikad", 8, U("Polje d_valute ne sadrži ispravan datum.")},
        // Field rules of the trial build.
        {"opis", U("Svrha\tplaćanja"), 0, U("Tekst sadrži nedozvoljen kontrolni znak.")},
        {"opis", U("Svrha\tplaćanja"), 6, U("Polje opis sadrži nedozvoljen kontrolni znak.")},
        {"opis", U("Svrha\r\nplaćanja\nu\rredovima"), 8, ""},
        {"poz_1", "12\r\n34", 8, U("Polje poz_1 sadrži nedozvoljen kontrolni znak.")},
        {"mesto", U("Niš\x01"), 6, U("Polje mesto sadrži nedozvoljen kontrolni znak.")},
        {"primalac", U("Ђорђе\r\n\r\n\r\n"), 4,
         U("Tekst sadrži znak koji ovaj TXT format ne podržava. Koristite latinicu bez posebnih "
           "znakova.")},
        {"platilac", U("Ђорђе\r\n\r\n\r\n"), 9,
         U("Tekst sadrži znak koji ovaj TXT format ne podržava. Koristite latinicu bez posebnih "
           "znakova.")},
        {"platilac", U("Ђорђе\r\n\r\n\r\n"), 8, ""},
        {"primalac", tooLongName + "\r\n", 0,
         U("Podatak \"") + tooLongName + U("\" je predugačak za ovaj format (najviše 35 mesta).")},
        {"primalac", tooLongName + "\r\n", 6, ""},
        // Đ becomes two letters: 18 letters become 36.
        {"primalac", QStringLiteral("Đ").repeated(18), 2,
         U("Podatak \"") + QStringLiteral("Đ").repeated(18) +
             U("\" je predugačak za ovaj format (najviše 35 mesta).")},
        {"iznos", 10000.0, 9,
         U("Podatak \"1000000\" je predugačak za ovaj format (najviše 6 mesta).")},
        {"iznos", 9999.99, 9, ""},
        {"iznos", 1000000.0, 1,
         U("Podatak \"100000000\" je predugačak za ovaj format (najviše 8 mesta).")},
        {"opis", QStringLiteral("S").repeated(37), 3,
         U("Podatak \"") + QStringLiteral("S").repeated(37) +
             U("\" je predugačak za ovaj format (najviše 36 mesta).")},
        {"poz_1", QStringLiteral("1").repeated(23), 3,
         U("Podatak \"") + QStringLiteral("1").repeated(23) +
             U("\" je predugačak za ovaj format (najviše 22 mesta).")},
        {"platilac", U("Firma\r\nUlica 1\r\nKragujevac 1\r\n"), 3,
         U("Podatak \"Kragujevac 1\" je predugačak za ovaj format (najviše 10 mesta).")},
        {"platilac", U("Firma\r\nUlica 1\r\nKragujevac 1\r\n"), 0, ""},
        {"platilac", U("Firma\r\nUlica 1\r\nBeograd; Srbija\r\n"), 7,
         U("Polje platilac sadrži znak ; koji razdvaja podatke u ovom formatu.")},
        {"platilac", U("Firma\r\nUlica 1\r\nBeograd; Srbija\r\n"), 0, ""},
    };
    for (const auto& c : cases) {
        QVariantMap order = exporttest::ValidOrder(17);
        order[QString::fromLatin1(c.column)] = c.value;
        const QString expected = c.message.isEmpty() ? QString() : "Nalog 17: " + c.message;
        EXPECT_EQ(Refusal(exporttest::RowSet({order}), c.format), expected)
            << c.column << " / format " << c.format;
    }
}

TEST(ExportValidation, EveryFixtureOrderPassesEveryFormat)
{
    for (int format = 0; format < Export::kFormatCount; ++format)
        EXPECT_EQ(Refusal(exporttest::RowSet(exporttest::FixtureOrders()), format), QString())
            << format;
}

TEST(ExportValidation, EmptySetStandsWithoutLabel)
{
    EXPECT_EQ(Refusal(OrderRowSet(), 0), "Nema naloga za izvoz.");
}

TEST(ExportValidation, OneCurrencyAndOnePayerAccountPerHeader)
{
    QVariantMap rsd = exporttest::ValidOrder(17);
    QVariantMap eur = exporttest::ValidOrder(18);
    eur["valuta"] = "EUR";
    EXPECT_EQ(Refusal(exporttest::RowSet({rsd, eur}), 1),
              "Nalog 18: FX fajl ima jednu valutu u zaglavlju. Izvezite svaku valutu zasebno.");
    EXPECT_EQ(Refusal(exporttest::RowSet({rsd, eur}), 6), QString());

    QVariantMap otherPayer = exporttest::ValidOrder(19);
    otherPayer["rn_pl"] = "170-3000-35";
    const QString oneAccount = U("Nalog 19: Ovaj format ima jedan račun platioca u zaglavlju. "
                                 "Izvezite svaki račun zasebno.");
    EXPECT_EQ(Refusal(exporttest::RowSet({rsd, otherPayer}), 1), oneAccount);
    EXPECT_EQ(Refusal(exporttest::RowSet({rsd, otherPayer}), 3), oneAccount);
    EXPECT_EQ(Refusal(exporttest::RowSet({rsd, otherPayer}), 2), QString());

    QVariantMap sameAccountAsDigits = exporttest::ValidOrder(20);
    sameAccountAsDigits["rn_pl"] = "160000000001234595";
    EXPECT_EQ(Refusal(exporttest::RowSet({rsd, sameAccountAsDigits}), 3), QString());
}

TEST(ExportValidation, FxHeaderTotalMustFitItsField)
{
    // 100 orders of 999.999,99 fill the ten digits of the total; the 101st overflows them.
    QList<QVariantMap> orders;
    for (int i = 1; i <= 101; ++i) {
        QVariantMap order = exporttest::ValidOrder(i);
        order["iznos"] = 999999.99;
        orders << order;
    }
    EXPECT_EQ(Refusal(exporttest::RowSet(orders.mid(0, 100)), 1), QString());
    EXPECT_EQ(Refusal(exporttest::RowSet(orders), 1),
              U("Nalog 101: Podatak \"10099999899\" je predugačak za ovaj format (najviše 10 "
                "mesta)."));
}

TEST(ExportValidation, RowsWithoutIdAreCountedFromOne)
{
    const OrderRowSet withIds = exporttest::RowSet(
        {exporttest::ValidOrder(1), exporttest::ValidOrder(2), exporttest::ValidOrder(3)});
    QStringList columns = withIds.Columns();
    QList<QVariantList> rows;
    for (int i = 0; i < withIds.RowCount(); ++i) {
        QVariantList row;
        for (int c = 1; c < columns.size(); ++c)
            row << withIds.Value(i, c);
        rows << row;
    }
    columns.removeFirst();
    rows[1][columns.indexOf("iznos")] = QVariant();
    EXPECT_EQ(Refusal(OrderRowSet(columns, rows), 0), "Red 2: Iznos nije popunjen.");
}

TEST(ExportValidation, ColumnNamesIgnoreCase)
{
    QVariantMap order = exporttest::ValidOrder(17);
    order["iznos"] = QVariant();
    const OrderRowSet lower = exporttest::RowSet({order});
    QStringList upper = lower.Columns();
    for (QString& column : upper)
        column = column.toUpper();
    QList<QVariantList> rows{QVariantList()};
    for (int c = 0; c < upper.size(); ++c)
        rows[0] << lower.Value(0, c);
    EXPECT_EQ(Refusal(OrderRowSet(upper, rows), 0), "Nalog 17: Iznos nije popunjen.");
}

TEST(ExportValidation, UnsupportedFormatIsRefusedAfterTheValidation)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("izvoz.txt");
    QVariantMap faulty = exporttest::ValidOrder(17);
    faulty["iznos"] = QVariant();
    // The first number after the formats' is none.
    EXPECT_THROW(Export::ExportOrders(exporttest::RowSet({faulty}), file, Export::kFormatCount),
                 ExportValidationError);
    try {
        Export::ExportOrders(exporttest::RowSet({exporttest::ValidOrder(17)}), file,
                             Export::kFormatCount);
        ADD_FAILURE() << "format 10 was accepted";
    } catch (const ExportValidationError&) {
        ADD_FAILURE() << "a format fault is not a data fault";
    } catch (const ZornikError& error) {
        EXPECT_EQ(error.message(), "Nepodrzan format izvoza naloga.");
    }
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace
