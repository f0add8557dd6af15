/*
 * Checks which database files the program accepts by their structure. Altered copies of the
 * template must be refused with the same message by verification, by copying and by opening, while
 * the template and an older layout must pass all they are put through. The alterations go through
 * a plain SQLite handle, since the program's own connection is among the things tested. The last
 * test reads the connection's protective settings and tries a schema rewrite through it.
 */
#include "TestSupport.h"
#include "core/data/DbBackup.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using test::MessageOf;

// A copy of the template changed by SQL on a plain handle, as another program would change it.
QString Altered(const QTemporaryDir& dir, const QString& name, const char* sql)
{
    const QString path = test::NewDatabase(dir, name);
    sqlite3* handle = nullptr;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function returns
    // the path.
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &handle), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    // Closed before the path is handed out, so that no second handle is open on the file when the
    // program reads it.
    sqlite3_close(handle);
    return path;
}

// First line of each refusal; the sentence naming the object found follows it.
const char* const kStructure = "Baza nema očekivanu strukturu ZORNIK APP.\n";

// Files that carry code or objects of their own: the verification, the copy and the program's
// own connection refuse each, naming what they found.
TEST(SchemaCheck, RefusesWhatTheTemplateDoesNotHave)
{
    QTemporaryDir dir;
    // Some cases break more than one rule, and the expected text fixes which is named: "pogled.db"
    // holds both a foreign table and a view, and the table is reported. An index under a known
    // name still fails when its expression differs, as round(iznos*10) does. A column fails for
    // its default alone. The escape byte in the last trigger's name must come out as "?".
    const struct {
        const char* name;
        const char* sql;
        const char* found;
    } cases[] = {
        {"okidac.db",
         "CREATE TRIGGER posle_unosa AFTER INSERT ON nalozi BEGIN "
         "UPDATE nalozi SET rn_pr='160000000000000000' WHERE id=new.id; END",
         "Baza sadrži okidač „posle_unosa“, koji program ne koristi."},
        {"pogled.db",
         "ALTER TABLE nalozi RENAME TO prave_stavke;"
         "CREATE VIEW nalozi AS SELECT id,id_vrste,platilac,primalac,sif_pl,opis,valuta,iznos/2 AS "
         "iznos,mod_1,poz_1,rn_pl,mod_2,poz_2,rn_pr,mesto,datum,d_valute,hitno,id_statusa,obrisan,"
         "id_sablona,id_statusa_pre_brisanja FROM prave_stavke",
         "Baza sadrži tabelu „prave_stavke“, koju program ne koristi."},
        {"tabela.db", "CREATE TABLE beleske (tekst TEXT)",
         "Baza sadrži tabelu „beleske“, koju program ne koristi."},
        {"indeks.db", "CREATE INDEX tudji ON komitenti (naziv)",
         "Baza sadrži indeks „tudji“, koji program ne koristi."},
        {"izmenjen-indeks.db",
         "DROP INDEX nalozi_para; CREATE INDEX nalozi_para ON nalozi (round(iznos*10))",
         "Baza sadrži indeks „nalozi_para“, koji program ne koristi."},
        {"racunata-kolona.db", "ALTER TABLE komitenti ADD COLUMN zbir AS (ptt*10)",
         "Kolona „zbir“ tabele „komitenti“ nije kakvu program očekuje."},
        {"dodata-kolona.db", "ALTER TABLE komitenti ADD COLUMN napomena TEXT",
         "Kolona „napomena“ tabele „komitenti“ nije kakvu program očekuje."},
        {"podrazumevano.db",
         "ALTER TABLE sifre_placanja RENAME TO stare; CREATE TABLE sifre_placanja "
         "(id INTEGER PRIMARY KEY, sifra INTEGER DEFAULT 289, opis TEXT); DROP TABLE stare",
         "Kolona „sifra“ tabele „sifre_placanja“ nije kakvu program očekuje."},
        {"kontrolni.db", "CREATE TRIGGER \"a\x1b[2Jb\" AFTER DELETE ON mesta BEGIN SELECT 1; END",
         "Baza sadrži okidač „a?[2Jb“, koji program ne koristi."},
    };
    for (const auto& c : cases) {
        const QString path = Altered(dir, c.name, c.sql);
        const QString expected = QString::fromUtf8(kStructure) + QString::fromUtf8(c.found);
        EXPECT_EQ(MessageOf([&] { VerifyDatabase(path); }), expected) << c.name;
        // Every case uses the same target name, so a copy left by one would also show up in the
        // check of the next.
        EXPECT_EQ(MessageOf([&] { CreateVerifiedCopy(path, dir.filePath("kopija.db")); }), expected)
            << c.name;
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("kopija.db"))) << c.name;
        Database db;
        EXPECT_EQ(MessageOf([&] { db.Open(path); }), expected) << c.name;
        // A refused Open must leave the object closed, not holding a connection to the rejected
        // file.
        EXPECT_FALSE(db.IsOpen()) << c.name;
    }
}

TEST(SchemaCheck, AcceptsTheTemplateAndOlderVersions)
{
    QTemporaryDir dir;
    const QString older = dir.filePath("starija.db");
    {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(older.toUtf8().constData(), &handle), SQLITE_OK);
        const QByteArray sql =
            test::ReadFile(QStringLiteral(ZORNIK_FIXTURES_DIR "/data/baza-pre-brisanja.sql"));
        ASSERT_EQ(sqlite3_exec(handle, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        // SQLite's own statistics tables are not the file's code.
        ASSERT_EQ(sqlite3_exec(handle, "ANALYZE", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(handle);
    }
    // Verification runs before Open, because Open upgrades an older file and the check would then
    // no longer meet the old layout.
    for (const QString& path : {test::NewDatabase(dir), older}) {
        EXPECT_EQ(MessageOf([&] { VerifyDatabase(path); }), "ok");
        Database db;
        EXPECT_EQ(MessageOf([&] { db.Open(path); }), "ok");
    }
}

// A file's definitions cannot call functions with side effects, and nobody rewrites the schema
// through the program's connection.
TEST(SchemaCheck, ConnectionsAreDefensive)
{
    QTemporaryDir dir;
    Database db;
    db.Open(test::NewDatabase(dir));
    // Start at -1, which is neither on nor off, so a call that fills in nothing fails the test.
    int defensive = -1, trusted = -1;
    // Passing -1 as the new value only reads the setting into the last argument.
    sqlite3_db_config(db.Handle(), SQLITE_DBCONFIG_DEFENSIVE, -1, &defensive);
    sqlite3_db_config(db.Handle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, -1, &trusted);
    EXPECT_EQ(defensive, 1);
    EXPECT_EQ(trusted, 0);
    EXPECT_NE(MessageOf([&] {
                  db.ExecuteScript("PRAGMA writable_schema=ON; UPDATE sqlite_master SET "
                                   "sql=replace(sql,'naziv','ime') WHERE name='mesta'");
              }),
              "ok");
}

} // namespace
