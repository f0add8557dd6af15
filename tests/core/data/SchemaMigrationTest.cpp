#include "TestSupport.h"
#include "core/data/Database.h"
#include "core/data/DbBackup.h"
#include "core/orders/DeletedOrders.h"
#include "core/orders/OrderWrites.h"
#include "core/orders/Templates.h"

#include <QFile>
#include <gtest/gtest.h>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

const QString kOldColumns = QStringLiteral(
    "id,id_vrste,platilac,primalac,sif_pl,opis,valuta,iznos,mod_1,poz_1,rn_pl,mod_2,poz_2,rn_pr,"
    "mesto,datum,d_valute,hitno,id_statusa,obrisan,id_sablona");

// Every stored value of a table's rows with its type, as quote() writes it.
QStringList Dump(Database& db, const QString& table, const QString& columns)
{
    QStringList quoted;
    for (const QString& c : columns.split(','))
        quoted << QStringLiteral("quote(%1)").arg(c);
    Statement q =
        db.Prepare("SELECT " + quoted.join("||'|'||") + " FROM " + table + " ORDER BY rowid");
    QStringList rows;
    while (q.Next())
        rows << q.Text(0);
    return rows;
}

struct OldRows {
    QStringList orders, items, templates, clients, kinds, statuses;
};

OldRows DumpAll(Database& db)
{
    return {Dump(db, "nalozi", kOldColumns),
            Dump(db, "sabloni_stavke", kOldColumns),
            Dump(db, "sabloni", "id,naziv"),
            Dump(db, "komitenti", "id,naziv,mesto,adresa,br_rn,id_rn,lista_rn,ptt"),
            Dump(db, "nalozi_vrste", "id,naziv"),
            Dump(db, "statusi", "id,naziv")};
}

// A database made by a version before the bin of deleted orders; returns its rows as stored.
OldRows MakeOldDatabase(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Database db;
    db.Open(path); // an empty file has nothing to migrate
    db.ExecuteScript(
        QString::fromUtf8(test::ReadFile(test::Fixture("data/baza-pre-brisanja.sql"))));
    return DumpAll(db);
}

TEST(SchemaMigration, OldDatabaseGetsTheColumnOnOpenAndKeepsEveryRow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("baza.db");
    const OldRows before = MakeOldDatabase(path);
    ASSERT_EQ(before.orders.size(), 4);

    Database db;
    db.Open(path);
    const OldRows after = DumpAll(db);
    EXPECT_EQ(after.orders, before.orders);
    EXPECT_EQ(after.items, before.items);
    EXPECT_EQ(after.templates, before.templates);
    EXPECT_EQ(after.clients, before.clients);
    EXPECT_EQ(after.kinds, before.kinds);
    EXPECT_EQ(after.statuses, before.statuses);
    EXPECT_EQ(Dump(db, "nalozi", "id_statusa_pre_brisanja"),
              QStringList({"NULL", "NULL", "NULL", "NULL"}));
    EXPECT_EQ(Dump(db, "sabloni_stavke", "id_statusa_pre_brisanja"), QStringList({"NULL"}));
    db.Close();
    EXPECT_EQ(test::MessageOf([&] { VerifyDatabase(path); }), "ok");

    // A second open finds nothing to do.
    db.Open(path);
    EXPECT_EQ(DumpAll(db).orders, before.orders);
}

// A read-only medium cannot take the new column: the user learns why, in Serbian.
TEST(SchemaMigration, ReadOnlyOldDatabaseSaysItNeedsAWritableDisk)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows keeps a file writable whatever its permission bits say";
#else
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes every file";
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath("baza.db");
    MakeOldDatabase(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    Database db;
    EXPECT_EQ(test::MessageOf([&] { db.Open(path); }),
              QString::fromUtf8("Baza je iz starije verzije programa i mora se nadograditi, a "
                                "datoteka ili disk je samo za čitanje. Kopirajte bazu na disk na "
                                "koji se može pisati i otvorite je tamo."));
}

TEST(SchemaMigration, MigratedDatabaseDeletesRestoresAndLoadsTemplates)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("baza.db");
    MakeOldDatabase(path);
    Database db;
    db.Open(path);

    // Order 3 was deleted (realised) before the status was kept: it returns realised, not as an
    // order to pay again. Order 2, at the bank, deleted now, returns to the bank.
    MarkOrdersDeleted(db, {2});
    EXPECT_EQ(RestoreOrders(db, {2, 3}), 2);
    EXPECT_EQ(Dump(db, "nalozi", "id_statusa||'/'||obrisan||'/'||quote(id_statusa_pre_brisanja)"),
              QStringList({"'1/0/NULL'", "'2/0/NULL'", "'3/0/NULL'", "'1/1/NULL'"}));

    // Template rows are still copied into nalozi whole.
    EXPECT_EQ(LoadTemplate(db, 3), 1);
    EXPECT_EQ(Dump(db, "nalozi", "opis").last(), "'Kirija'");
}

} // namespace
