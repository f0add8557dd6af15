#include "core/data/SchemaMigration.h"
#include "TestSupport.h"
#include "core/data/Database.h"
#include "core/data/DbBackup.h"
#include "core/orders/DeletedOrders.h"
#include "core/orders/OrderWrites.h"
#include "core/orders/Templates.h"

#include <QFile>
#include <QMap>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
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

// --- Numbered versions ------------------------------------------------------------------------

// Runs SQL on a plain handle, as an older release or another program wrote the file.
void RawExecute(const QString& path, const QByteArray& sql)
{
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &handle), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(handle, sql.constData(), nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(handle);
}

// The text of every row a query returns, columns joined by '|', read without migrating.
QStringList RawRows(const QString& path, const QString& sql)
{
    sqlite3* handle = nullptr;
    QStringList rows;
    if (sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        EXPECT_EQ(sqlite3_prepare_v2(handle, utf8.constData(), -1, &stmt, nullptr), SQLITE_OK)
            << sqlite3_errmsg(handle);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList values;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                values << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
            rows << values.join('|');
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(handle);
    return rows;
}

int UserVersion(const QString& path)
{
    return RawRows(path, "PRAGMA user_version").value(0).toInt();
}

using TableColumns = QMap<QString, QStringList>;

TableColumns ColumnsOf(const QString& path)
{
    TableColumns columns;
    for (const QString& table :
         RawRows(path, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))
        columns[table] = RawRows(path, "SELECT name FROM pragma_table_info('" + table + "')");
    return columns;
}

// Every stored value with its type, of the given columns of each table.
QMap<QString, QStringList> Contents(const QString& path, const TableColumns& columns)
{
    QMap<QString, QStringList> contents;
    for (auto table = columns.begin(); table != columns.end(); ++table) {
        QStringList quoted;
        for (const QString& c : table.value())
            quoted << QStringLiteral("quote(%1)").arg(c);
        contents[table.key()] = RawRows(path, "SELECT " + quoted.join(",") + " FROM " +
                                                  table.key() + " ORDER BY rowid");
    }
    return contents;
}

// What the program compares: each table's columns as SQLite describes them, each index's SQL
// without spacing and case, and the schema version.
QStringList Structure(const QString& path)
{
    QStringList structure;
    for (const QString& table :
         RawRows(path, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))
        structure << "table " + table + ": " +
                         RawRows(path, "SELECT name,type,\"notnull\",dflt_value,pk,hidden FROM "
                                       "pragma_table_xinfo('" +
                                           table + "')")
                             .join(", ");
    for (const QString& index :
         RawRows(path, "SELECT name||' on '||tbl_name||': '||lower(replace(replace(sql,' ',''),"
                       "char(10),'')) FROM sqlite_master WHERE type='index' ORDER BY name"))
        structure << "index " + index;
    structure << QStringLiteral("version %1").arg(UserVersion(path));
    return structure;
}

QByteArray FixtureSql()
{
    return test::ReadFile(test::Fixture("data/baza-pre-brisanja.sql"));
}

// Rows of today's columns: a deleted order that remembers its status and a template row.
const char* const kCurrentRows =
    "INSERT INTO nalozi VALUES (1, 1, 'Firma'||char(13,10)||'Niš', 'Primalac', 221, 'Svrha', "
    "'RSD', 1234.56, 97, '12-345', '160-12345-95', 0, '', '205-1-85', 'Niš', 2460000.5, 45000, 1, "
    "1, 0, NULL, NULL), (2, 2, 'Platilac', 'Primalac', NULL, 'Uplata', 'EUR', 0.07, 0, '', "
    "'205-1-85', NULL, NULL, NULL, 'Beograd', '2024-05-31', NULL, 0, 1, 1, 3, 2);"
    "INSERT INTO sabloni (id, naziv) VALUES (3, 'Mesečno');"
    "INSERT INTO sabloni_stavke VALUES (NULL, 2, 'Platilac', 'Primalac', 189, 'Kirija', 'RSD', "
    "5000, 97, '44', '205-1-85', NULL, NULL, NULL, 'Beograd', NULL, NULL, 0, 1, 0, 3, NULL);"
    "INSERT INTO komitenti (naziv, ptt) VALUES ('Firma', 18000);";

// What the release before the numbering did to a file of version 1 when it opened it.
const char* const kUnnumberedMigration =
    "ALTER TABLE nalozi ADD COLUMN id_statusa_pre_brisanja INTEGER;"
    "ALTER TABLE sabloni_stavke ADD COLUMN id_statusa_pre_brisanja INTEGER;"
    "CREATE INDEX IF NOT EXISTS nalozi_obrisani ON nalozi (id_vrste) WHERE obrisan<>0;"
    "CREATE INDEX IF NOT EXISTS nalozi_para ON nalozi (round(iznos*100));";

// Today's template as the template of version 2 was.
const char* const kUndoVersion3 = "DROP INDEX komitenti_pib;"
                                  "ALTER TABLE komitenti DROP COLUMN pib;"
                                  "ALTER TABLE komitenti DROP COLUMN mb;";

struct EarlierFile {
    const char* name;
    std::function<void(const QString& path)> make;
};

// A file of every version before the current one, as the program of its time wrote it; and a
// numbered file of version 1, as the files of every later version will carry their number.
const QList<EarlierFile>& EarlierFiles()
{
    static const QList<EarlierFile> files = {
        {"version 1, unnumbered", [](const QString& path) { RawExecute(path, FixtureSql()); }},
        {"version 1, numbered",
         [](const QString& path) { RawExecute(path, FixtureSql() + "PRAGMA user_version = 1;"); }},
        {"version 2, unnumbered, from the template of its time",
         [](const QString& path) {
             ASSERT_TRUE(QFile::copy(test::TemplateDatabase(), path));
             QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
             RawExecute(path,
                        QByteArray(kUndoVersion3) + "PRAGMA user_version = 0;" + kCurrentRows);
         }},
        {"version 2, unnumbered, brought up from version 1 when opened",
         [](const QString& path) {
             RawExecute(path, FixtureSql() + kUnnumberedMigration +
                                  "UPDATE nalozi SET obrisan=1, id_statusa_pre_brisanja=2 "
                                  "WHERE id=2;");
         }},
        {"version 2, numbered",
         [](const QString& path) {
             RawExecute(path, FixtureSql() + kUnnumberedMigration + "PRAGMA user_version = 2;");
         }},
    };
    return files;
}

TEST(SchemaVersion, TheTemplateAndItsCopiesCarryTheLatestVersion)
{
    EXPECT_EQ(UserVersion(test::TemplateDatabase()), LatestSchemaVersion());
    QTemporaryDir dir;
    const QString path = test::NewDatabase(dir);
    EXPECT_EQ(UserVersion(path), LatestSchemaVersion());
    const QByteArray before = test::ReadFile(path);
    Database db;
    db.Open(path);
    db.Close();
    EXPECT_EQ(test::ReadFile(path), before) << "a current file needs nothing";
}

TEST(SchemaVersion, EveryEarlierVersionOpensAtTheLatestWithEveryValueKept)
{
    const QStringList expected = Structure(test::TemplateDatabase());
    for (const EarlierFile& file : EarlierFiles()) {
        SCOPED_TRACE(file.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("baza.db");
        file.make(path);
        const TableColumns columns = ColumnsOf(path);
        const QMap<QString, QStringList> before = Contents(path, columns);
        ASSERT_FALSE(before.value("nalozi").isEmpty());

        Database db;
        ASSERT_EQ(test::MessageOf([&] { db.Open(path); }), "ok");
        db.Close();
        EXPECT_EQ(Contents(path, columns), before);
        // Columns the file did not have are empty in every row.
        const TableColumns now = ColumnsOf(path);
        for (auto table = now.begin(); table != now.end(); ++table) {
            for (const QString& column : table.value()) {
                if (columns.value(table.key()).contains(column))
                    continue;
                const QString sql =
                    QStringLiteral("SELECT DISTINCT quote(%1) FROM %2").arg(column, table.key());
                EXPECT_THAT(RawRows(path, sql), testing::AnyOf(QStringList(), QStringList{"NULL"}))
                    << table.key().toStdString() << "." << column.toStdString();
            }
        }
        EXPECT_EQ(Structure(path), expected);
        EXPECT_EQ(test::MessageOf([&] { VerifyDatabase(path); }), "ok");

        // The number is stored: the next open changes nothing.
        const QByteArray migrated = test::ReadFile(path);
        db.Open(path);
        db.Close();
        EXPECT_EQ(test::ReadFile(path), migrated);
    }
}

// The latest version's number plus one, with what such a version might add.
TEST(SchemaVersion, NewerFilesAreRefusedAndLeftByteForByte)
{
    const int newer = LatestSchemaVersion() + 1;
    const QString message =
        QString::fromUtf8("Baza je napravljena novijom verzijom programa (verzija šeme %1, a ovaj "
                          "program radi sa verzijama do %2). Otvorite je novijom verzijom "
                          "programa.")
            .arg(newer)
            .arg(LatestSchemaVersion());
    const struct {
        const char* name;
        QByteArray sql;
        QString message;
    } cases[] = {
        {"only the number", QStringLiteral("PRAGMA user_version = %1").arg(newer).toUtf8(),
         message},
        {"a new column, table and index",
         QStringLiteral("ALTER TABLE komitenti ADD COLUMN email TEXT;"
                        "CREATE TABLE napomene (id INTEGER PRIMARY KEY, tekst TEXT);"
                        "CREATE INDEX komitenti_email ON komitenti (email);"
                        "PRAGMA user_version = %1")
             .arg(newer)
             .toUtf8(),
         message},
        {"far newer", "PRAGMA user_version = 2147483647",
         QString(message).replace(QString::number(newer), "2147483647")},
        {"not a version", "PRAGMA user_version = -3",
         QString::fromUtf8("Baza ima nepoznatu verziju šeme (-3) i program je ne otvara.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = test::NewDatabase(dir);
        RawExecute(path, kCurrentRows + c.sql);
        const QByteArray before = test::ReadFile(path);

        Database db;
        EXPECT_EQ(test::MessageOf([&] { db.Open(path); }), c.message);
        EXPECT_FALSE(db.IsOpen());
        // Not damaged: start-up must not offer to put a backup in its place.
        bool damaged = false;
        try {
            VerifyDatabase(path);
        } catch (const DatabaseDamagedError&) {
            damaged = true;
        } catch (const ZornikError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
        EXPECT_FALSE(damaged);
        EXPECT_EQ(test::ReadFile(path), before);
        EXPECT_FALSE(QFileInfo::exists(path + "-journal"));
    }
}

// A file whose numbering is not ours, in a database that is not the program's, stays as it is.
TEST(SchemaVersion, OtherDatabasesKeepTheirNumber)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("drugo.db");
    RawExecute(path, "CREATE TABLE mesta (id INTEGER PRIMARY KEY, ptt INTEGER, naziv TEXT);"
                     "PRAGMA user_version = 40");
    const QByteArray before = test::ReadFile(path);
    Database db;
    EXPECT_EQ(test::MessageOf([&] { db.Open(path); }), "ok");
    db.Close();
    EXPECT_EQ(test::ReadFile(path), before);
}

// A file with a column that version 1 lacks cannot take step 2: nothing of it stays.
TEST(SchemaVersion, AFailedStepLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("baza.db");
    RawExecute(path, FixtureSql() +
                         "ALTER TABLE sabloni_stavke ADD COLUMN id_statusa_pre_brisanja INTEGER");
    const QByteArray before = test::ReadFile(path);
    Database db;
    EXPECT_EQ(test::MessageOf([&] { db.Open(path); }),
              QString::fromUtf8("Bazu nije moguće nadograditi na verziju šeme 2 (duplicate column "
                                "name: id_statusa_pre_brisanja). Baza nije menjana."));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(test::ReadFile(path), before);
}

// Steps run all or nothing: a failing later step takes back the ones before it too.
TEST(SchemaVersion, AFailingLaterStepTakesBackTheEarlierOnes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("baza.db");
    test::WriteFile(path, {});
    Database db;
    db.Open(path); // empty, so nothing to migrate yet
    db.ExecuteScript(QString::fromUtf8(FixtureSql()));
    const QByteArray before = test::ReadFile(path);
    QList<SchemaStep> steps = SchemaSteps();
    steps.append({LatestSchemaVersion() + 1,
                  "fails halfway",
                  {QStringLiteral("CREATE TABLE beleske (tekst TEXT)"),
                   QStringLiteral("ALTER TABLE nema_je ADD COLUMN x INTEGER")}});
    EXPECT_EQ(test::MessageOf([&] { MigrateSchema(db, steps); }),
              QString::fromUtf8("Bazu nije moguće nadograditi na verziju šeme %1 (no such table: "
                                "nema_je). Baza nije menjana.")
                  .arg(LatestSchemaVersion() + 1));
    db.Close();
    EXPECT_EQ(test::ReadFile(path), before);
}
// A read-only disk for the program's own SQLite connections, also for root, who may write any
// file whatever its permissions: every database file opens read-only, as SQLite opens a file it
// may not write.
class ReadOnlyDisk {
public:
    ReadOnlyDisk()
    {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "zornik-test-read-only";
        vfs_.pNext = nullptr;
        vfs_.xOpen = &OpenReadOnly;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~ReadOnlyDisk()
    {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    ReadOnlyDisk(const ReadOnlyDisk&) = delete;
    ReadOnlyDisk& operator=(const ReadOnlyDisk&) = delete;

private:
    static int OpenReadOnly(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                            int* outFlags)
    {
        if (flags & SQLITE_OPEN_MAIN_DB)
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        return real_->xOpen(real_, name, file, flags, outFlags);
    }

    static inline sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};

TEST(SchemaVersion, ReadOnlyFilesOpenOnlyWhenTheyNeedNoStep)
{
    const QString needsWritableDisk = QString::fromUtf8(
        "Baza je iz starije verzije programa i mora se nadograditi, a datoteka ili disk je samo "
        "za čitanje. Kopirajte bazu na disk na koji se može pisati i otvorite je tamo.");
    QTemporaryDir dir;
    for (const EarlierFile& file : EarlierFiles()) {
        SCOPED_TRACE(file.name);
        const QString path = dir.filePath(QString::fromUtf8(file.name) + ".db");
        file.make(path);
        const QByteArray before = test::ReadFile(path);
        const bool stepsPending = ColumnsOf(path) != ColumnsOf(test::TemplateDatabase());
        {
            ReadOnlyDisk disk;
            Database db;
            // An unnumbered file of today's columns would only wait for its number.
            EXPECT_EQ(test::MessageOf([&] { db.Open(path); }),
                      stepsPending ? needsWritableDisk : QStringLiteral("ok"));
            EXPECT_EQ(db.IsOpen(), !stepsPending);
        }
        EXPECT_EQ(test::ReadFile(path), before);
    }
    const QString current = test::NewDatabase(dir);
    const QString newer = test::NewDatabase(dir, "novija.db");
    RawExecute(newer, "PRAGMA user_version = 99");
    ReadOnlyDisk disk;
    Database db;
    EXPECT_EQ(test::MessageOf([&] { db.Open(current); }), "ok");
    EXPECT_TRUE(test::MessageOf([&] {
                    db.Open(newer);
                }).startsWith("Baza je napravljena novijom verzijom programa"));
    // The read-only disk is real to SQLite: a write through the open connection is refused.
    db.Open(current);
    EXPECT_NE(test::MessageOf([&] { db.ExecuteScript("DELETE FROM statusi"); }), "ok");
}

} // namespace
