/*
 * Tests the operations that act on many orders at once: changing fields or status, copying,
 * removing duplicates, and saving to or loading from templates. Most tests start from an Orders
 * object, a new database with the three like orders 5, 7 and 9, and look at the tables through its
 * Column helper. The thread through them is that a batch succeeds as a whole or leaves nothing
 * behind. Failures are checked by their full Serbian text, which names the operation first and
 * then the reason.
 */
#include "core/orders/GroupChange.h"
#include "TestSupport.h"
#include "core/ZornikError.h"
#include "core/data/StoredDate.h"
#include "core/orders/OrderListRow.h"
#include "core/orders/OrderRow.h"
#include "core/orders/OrderWrites.h"
#include "core/orders/Templates.h"
#include "support/StoredOrders.h"

#include <gtest/gtest.h>

namespace {

using test::MessageOf;

// Each object has its own temporary directory and database, so tests, and rounds of a loop, cannot
// affect one another.
struct Orders {
    QTemporaryDir dir;
    Database db;
    Orders()
    {
        db.Open(test::NewDatabase(dir));
        // Explicit ids with gaps show that the functions work on the ids given, not on a range.
        // Rows inserted later without an id start at 10.
        for (qint64 id : {5, 7, 9})
            test::InsertStoredOrder(db, {{OrderField::Id, id},
                                         {OrderField::Kind, 1},
                                         {OrderField::Payer, "A\r\n\r\n\r\n"},
                                         {OrderField::Recipient, "B\r\n\r\n\r\n"},
                                         {OrderField::PaymentCode, 221},
                                         {OrderField::Purpose, "x\r\n\r\n\r\n"},
                                         {OrderField::Currency, "RSD"},
                                         {OrderField::Amount, 100},
                                         {OrderField::DebitModel, 0},
                                         {OrderField::DebitReference, QString()},
                                         {OrderField::PayerAccount, "160-1"},
                                         {OrderField::Place, "BG"},
                                         {OrderField::IssueDate, 2460000.5},
                                         {OrderField::ValueDate, QVariant()},
                                         {OrderField::Urgent, 0},
                                         {OrderField::Status, 1}});
    }
    // Joins the first column of all rows with commas and writes NULL for a null, so a whole result
    // fits in one comparison. Where the rows differ, the query needs an ORDER BY for a stable
    // text.
    QString Column(const QString& sql)
    {
        QStringList values;
        Statement q = db.Prepare(sql);
        while (q.Next())
            values << (q.IsNull(0) ? QStringLiteral("NULL") : q.Text(0));
        return values.join(',');
    }
};

TEST(ApplyGroupChange, WritesEveryOrderOrNone)
{
    Orders o;
    const QDateTime day(QDate(2026, 12, 1), QTime(0, 0));
    // The column name is given in upper case on purpose: names match without regard to case.
    ApplyGroupChange(o.db, {"DATUM", "d_valute"}, {day, day}, {5, 7, 9});
    // Dates are stored as Julian days, which begin at noon, so midnight of 1 December 2026 ends in
    // .5.
    EXPECT_EQ(o.Column("SELECT datum FROM nalozi ORDER BY id"), "2461375.5,2461375.5,2461375.5");

    // One order deleted meanwhile: nothing changes and its id is named.
    o.db.ExecuteScript("UPDATE nalozi SET obrisan=1 WHERE id=7");
    // Order 7 stands between two orders that could be changed, so 5 and 9 must come out unchanged
    // as well.
    EXPECT_EQ(
        MessageOf([&] {
            ApplyGroupChange(o.db, {"datum", "valuta"}, {QVariant(), QString("EUR")}, {5, 7, 9});
        }),
        QString::fromUtf8("Nalozi nisu izmenjeni.\r\nNalog 7 je obrisan ili je promenjen u "
                          "drugom programu. Nisu sačuvane grupne izmene."));
    // quote() turns a null into the word NULL; without it, a date cleared by mistake would make
    // the whole joined value null.
    EXPECT_EQ(o.Column("SELECT quote(datum) || valuta FROM nalozi ORDER BY id"),
              "2461375.5RSD,2461375.5RSD,2461375.5RSD");

    // rn_pl is a real column of the table but not one that a group change may write.
    EXPECT_EQ(MessageOf([&] { ApplyGroupChange(o.db, {"rn_pl"}, {QString("x")}, {5}); }),
              "Nije dozvoljena ova grupna izmena.");
    // The name is compared as a whole: beginning with the permitted "iznos" is not enough.
    EXPECT_EQ(MessageOf([&] { ApplyGroupChange(o.db, {"iznos; DROP TABLE nalozi"}, {1}, {5}); }),
              "Nije dozvoljena ova grupna izmena.");
    // Columns and values are paired by position, so one column with no value is refused.
    EXPECT_EQ(MessageOf([&] { ApplyGroupChange(o.db, {"iznos"}, {}, {5}); }),
              "Broj izmena i vrednosti se ne poklapa.");

    // Order 7 is still deleted, so it is left out here. An empty QVariant writes NULL, while 0 and
    // 0.0 are stored as real values.
    ApplyGroupChange(o.db, {"mod_1", "poz_1", "sif_pl", "iznos"},
                     {0, QString("97-12"), QVariant(), 0.0}, {5, 9});
    EXPECT_EQ(o.Column("SELECT mod_1 || '|' || poz_1 || '|' || quote(sif_pl) || '|' || iznos FROM "
                       "nalozi WHERE id IN (5,9)"),
              "0|97-12|NULL|0.0,0|97-12|NULL|0.0");

    // Order 7 was not passed and keeps status 1.
    SetOrdersStatus(o.db, 2, {5, 9});
    EXPECT_EQ(o.Column("SELECT id_statusa FROM nalozi ORDER BY id"), "2,1,2");
}

// The list shows a group change from the values written; a reload must read the same row.
// A full disk is the user's to fix: said in Serbian, with nothing written and no second fault
// from undoing what SQLite has undone already.
TEST(ApplyGroupChange, FullDiskChangesNothing)
{
    Orders o;
    // Adds ids 10 to 400, 391 orders with a one-letter purpose, so that lengthening them all needs
    // many new pages.
    o.db.ExecuteScript("WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i+1 FROM n WHERE i<400) "
                       "INSERT INTO nalozi (id, id_vrste, opis, iznos, obrisan) "
                       "SELECT i, 1, 'x', 1, 0 FROM n");
    Statement pages = o.db.Prepare("PRAGMA page_count");
    ASSERT_TRUE(pages.Next());
    // With the limit set to the present page count the file cannot grow, and SQLite reports a full
    // database as it would on a full disk.
    o.db.ExecuteScript(QStringLiteral("PRAGMA max_page_count=%1").arg(pages.Integer(0)));
    QList<qint64> ids;
    for (qint64 id = 10; id <= 400; ++id)
        ids << id;
    // 300 letters ž take 600 bytes in UTF-8, against one byte for the old text, in each of the 391
    // rows.
    EXPECT_EQ(
        MessageOf([&] { ApplyGroupChange(o.db, {"opis"}, {QString(300, QChar(u'ž'))}, ids); }),
        QString::fromUtf8("Nalozi nisu izmenjeni.\r\nNa disku nema dovoljno prostora; "
                          "izmena nije sačuvana."));
    // All 391 rows still have the old text, including any that were updated before space ran out.
    EXPECT_EQ(o.Column("SELECT count(*) FROM nalozi WHERE opis='x'"), "391");
}

TEST(ApplyGroupValues, RowShowsWhatAReloadReads)
{
    struct Case {
        QStringList columns;
        QVariantList values;
    };
    const QDateTime day(QDate(2026, 12, 1), QTime(0, 0));
    // Most columns appear both with a value and with an empty or zero one, since clearing a field
    // is where the shown row and the stored row could easily differ.
    const QList<Case> cases = {
        {{"datum", "d_valute"}, {day, day}},
        {{"DATUM"}, {QVariant()}},
        {{"valuta"}, {QString("EUR")}},
        {{"valuta"}, {QVariant()}},
        {{"iznos"}, {1234.57}},
        {{"iznos"}, {0.0}},
        {{"sif_pl"}, {QVariant(qlonglong(289))}},
        {{"sif_pl"}, {QVariant()}},
        {{"opis"}, {QString("novo\r\n\r\n\r\n")}},
        {{"mod_2", "poz_2"}, {QVariant(qlonglong(97)), QString("12-34")}},
    };
    for (const Case& c : cases) {
        // A new database for each case, so that a change from the case before cannot hide a
        // difference.
        Orders o;
        // This row is read before the write and changed only in memory by ApplyGroupValues; the
        // row read afterwards comes from the database. Both are built with the same second
        // argument, so that cannot cause a difference.
        OrderListRow shown = MakeOrderListRow(*FindOrderRow(o.db, 7), 2);
        ApplyGroupChange(o.db, c.columns, c.values, {5, 7, 9});
        ApplyGroupValues(shown, c.columns, c.values);
        const OrderListRow read = MakeOrderListRow(*FindOrderRow(o.db, 7), 2);
        // Names only the columns, so two cases on one column, such as valuta, print the same
        // label.
        const QString what = c.columns.join(',');
        EXPECT_EQ(shown.datum, read.datum) << what.toStdString();
        EXPECT_EQ(shown.data.valuta, read.data.valuta) << what.toStdString();
        EXPECT_EQ(shown.data.iznos, read.data.iznos) << what.toStdString();
        EXPECT_EQ(shown.sifPl, read.sifPl) << what.toStdString();
        // Compares the displayed text too, which covers the columns not checked one by one above.
        for (int column = 0; column < kOrderListColumnCount; ++column)
            EXPECT_EQ(OrderListText(shown, column), OrderListText(read, column))
                << what.toStdString();
    }
}

TEST(GroupInputs, CurrencyAndAmount)
{
    // Blanks around the code are dropped and the letters are made upper case.
    EXPECT_EQ(ParseGroupCurrency("  eur "), "EUR");
    // "ČŠŽ" has three letters and is still refused: only the letters A to Z count.
    for (const char* refused : {"EU", "E1R", "", "EURO", "ČŠŽ"})
        EXPECT_EQ(MessageOf([&] { ParseGroupCurrency(QString::fromUtf8(refused)); }),
                  "Valuta mora imati tri slova, na primer RSD ili EUR.")
            << refused;
    EXPECT_EQ(ParseGroupAmount("0"), Money());
    // The raw value of Money is the amount times 10,000, so 1.234,56 becomes 12345600.
    EXPECT_EQ(ParseGroupAmount("1.234,56"), Money::FromRaw(12345600));
    EXPECT_EQ(MessageOf([&] { ParseGroupAmount("-5"); }),
              QString::fromUtf8("Iznos ne može biti negativan."));
    EXPECT_EQ(MessageOf([&] { ParseGroupAmount("abc"); }), "Iznos nije ispravan.");
    EXPECT_EQ(MessageOf([&] { ParseGroupAmount(" "); }), "Iznos nije ispravan.");
    // The prompt reads through the program's one amount reader, as the order form does.
    const std::pair<const char*, qint64> read[] = {{"1.500,50", 15005000}, {"12.345,67", 123456700},
                                                   {"1500,50", 15005000},  {"1500.50", 15005000},
                                                   {"0,5", 5000},          {"1,234.56", 12345600}};
    for (const auto& [text, raw] : read)
        EXPECT_EQ(ParseGroupAmount(text), Money::FromRaw(raw)) << text;
    // In "1.500" and "12,345" the single sign before three digits could mark thousands or
    // decimals, so they are refused, not guessed. The others have a misplaced group or trailing
    // text.
    for (const char* refused : {"1.500", "12,345", "1.50.0,00", "12 EUR"})
        EXPECT_EQ(MessageOf([&] { ParseGroupAmount(refused); }), "Iznos nije ispravan.") << refused;
}

TEST(CopyOrders, NewOrdersInPreparation)
{
    Orders o;
    o.db.ExecuteScript("UPDATE nalozi SET id_statusa=3, id_sablona=4 WHERE id IN (5,7)");
    // The sources have status 3 and template 4. Their copies return to status 1 but keep the date
    // and the template.
    EXPECT_EQ(CopyOrdersToPreparation(o.db, {5, 7}), 2);
    EXPECT_EQ(o.Column("SELECT id || ':' || id_statusa || ':' || datum || ':' || id_sablona FROM "
                       "nalozi WHERE id > 9"),
              "10:1:2460000.5:4,11:1:2460000.5:4");

    o.db.ExecuteScript("UPDATE nalozi SET obrisan=1 WHERE id=9");
    // Order 5 could be copied, but 9 is deleted, so the copy of 5 must go as well.
    EXPECT_EQ(MessageOf([&] {
                  CopyOrdersToPreparation(o.db, {5, 9});
              }),
              QString::fromUtf8("Kopiranje nije završeno. Nijedan izabrani nalog nije kopiran.\r\n"
                                "Nalog 9 više nije dostupan. Kopiranje je poništeno."));
    // The three original orders and the two copies made earlier.
    EXPECT_EQ(o.Column("SELECT count(*) FROM nalozi"), "5");
}

TEST(RemoveDuplicateOrders, KeepsNewestOfDisplayedGroups)
{
    Orders o;
    o.db.ExecuteScript("UPDATE nalozi SET obrisan=1 WHERE id=9");
    for (const auto& [id, templateId] :
         {std::pair<qint64, QVariant>{20, QVariant()}, {21, 3}, {22, QVariant()}, {23, QVariant()}})
        test::InsertStoredOrder(o.db, {{OrderField::Id, id},
                                       {OrderField::Kind, 1},
                                       {OrderField::Payer, "T"},
                                       {OrderField::Amount, 1},
                                       {OrderField::Template, templateId}});
    // 23 is not displayed: it takes no part.
    EXPECT_EQ(RemoveDuplicateOrders(o.db, {5, 7, 9, 20, 21, 22}), 2);
    // Of 5 and 7 the newer 7 stays. Of 20, 21 and 22 only 20 goes: 22 is the newest and 21, which
    // has a template, is left alone. Had 23 counted, 22 would be flagged too. Order 9 was deleted
    // beforehand, so it is in this list but not in the count of 2.
    EXPECT_EQ(o.Column("SELECT id FROM nalozi WHERE obrisan=1 ORDER BY id"), "5,9,20");
}

TEST(Templates, SaveLoadDelete)
{
    Orders o;
    // Exactly 40 characters but more bytes in UTF-8, which shows that the limit counts characters.
    // Outer blanks are removed before counting.
    const QString name40 = QString::fromUtf8("Čačak šabloni đžćšČĆŽŠĐ mesečne uplate 4");
    ASSERT_EQ(name40.size(), 40);
    EXPECT_EQ(CheckTemplateName("  " + name40 + " "), name40);
    EXPECT_EQ(MessageOf([&] { CheckTemplateName(name40 + "x"); }),
              QString::fromUtf8("Naziv šablona mora imati od 1 do 40 znakova."));
    EXPECT_EQ(MessageOf([&] { CheckTemplateName("   "); }),
              QString::fromUtf8("Naziv šablona mora imati od 1 do 40 znakova."));

    // Template id 0 creates a new template with the given name; another id adds to that existing
    // template.
    const TemplateSaveResult saved = SaveOrdersToTemplate(o.db, 0, " Mesečno ", {5, 7, 9});
    EXPECT_EQ(saved.count, 3);
    EXPECT_EQ(saved.naziv, QString::fromUtf8("Mesečno"));
    // Template items are copies in a table of their own. They have no id but carry the template's
    // id and status 1.
    EXPECT_EQ(
        o.Column("SELECT quote(id) || ':' || id_sablona || ':' || id_statusa FROM sabloni_stavke"),
        "NULL:1:1,NULL:1:1,NULL:1:1");

    // The source orders change afterwards; loading still gives the stored content.
    o.db.ExecuteScript("UPDATE nalozi SET iznos=999, obrisan=1");
    EXPECT_EQ(LoadTemplate(o.db, 1), 3);
    // Loading again is allowed and adds three more orders, which makes the six counted next.
    EXPECT_EQ(LoadTemplate(o.db, 1), 3);
    EXPECT_EQ(
        o.Column("SELECT count(*) FROM nalozi WHERE obrisan=0 AND id_statusa=1 AND iznos=100"),
        "6");
    // Loaded orders have no link back to the template, nor do the orders it was saved from.
    EXPECT_EQ(o.Column("SELECT count(*) FROM nalozi WHERE id_sablona=1"), "0");

    // A half-done save leaves nothing, not even the new template.
    EXPECT_EQ(
        MessageOf([&] {
            SaveOrdersToTemplate(o.db, 0, "Novi", {10, 5});
        }),
        QString::fromUtf8("Izabrani nalozi nisu dodati u šablon.\r\nNalog 5 više nije dostupan. "
                          "Snimanje šablona je poništeno."));
    EXPECT_EQ(o.Column("SELECT count(*) FROM sabloni"), "1");
    // A template id that does not exist is an error; no new template is made in its place.
    EXPECT_EQ(MessageOf([&] { SaveOrdersToTemplate(o.db, 77, "", {10}); }),
              QString::fromUtf8(
                  "Izabrani nalozi nisu dodati u šablon.\r\nIzabrani šablon više ne postoji."));

    // Adds one item to the three already in template 1.
    SaveOrdersToTemplate(o.db, 1, "", {10});
    EXPECT_EQ(o.Column("SELECT count(*) FROM sabloni_stavke"), "4");
    SaveOrdersToTemplate(o.db, 0, "Alfa", {10});
    ASSERT_EQ(ReadTemplatesByName(o.db).size(), 2);
    // Sorted by name, "Alfa" comes before "Mesečno", though it was created later.
    EXPECT_EQ(ReadTemplatesByName(o.db)[0].naziv, "Alfa");
    EXPECT_EQ(ReadTemplates(o.db)[0].id, 1);
    // Deleting a template takes its four items with it. The one left belongs to "Alfa", and the
    // orders loaded earlier are untouched.
    DeleteTemplate(o.db, 1);
    EXPECT_EQ(o.Column("SELECT count(*) FROM sabloni_stavke"), "1");
    EXPECT_EQ(o.Column("SELECT count(*) FROM nalozi WHERE obrisan=0"), "6") << "loaded orders stay";
}

} // namespace
