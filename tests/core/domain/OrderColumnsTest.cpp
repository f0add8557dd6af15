/*
 * Compares the order column list with the real schema and then checks the SQL fragments built from
 * it. The first test reads the columns of both order tables from the template database and expects
 * the same names in the same order as kOrderColumns. The second picks columns by role and expects
 * comma-separated names, parameters and assignments.
 */
#include "core/domain/OrderColumns.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The column names of a table of the shipped template, in table order.
QStringList TemplateColumns(const char* table)
{
    sqlite3* handle = nullptr;
    const QByteArray path = test::TemplateDatabase().toUtf8();
    // EXPECT instead of ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. After a failure the list stays empty and the comparison in the test fails
    // too.
    EXPECT_EQ(sqlite3_open_v2(path.constData(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* info = nullptr;
    const QByteArray sql = QByteArray("PRAGMA table_info(") + table + ")";
    EXPECT_EQ(sqlite3_prepare_v2(handle, sql.constData(), -1, &info, nullptr), SQLITE_OK);
    QStringList names;
    // Column 1 of table_info is the name. Its text is copied at once, since the pointer is valid
    // only until the next step.
    while (sqlite3_step(info) == SQLITE_ROW)
        names.append(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1))));
    sqlite3_finalize(info);
    sqlite3_close(handle);
    return names;
}

TEST(OrderColumns, ListTheColumnsOfBothOrderTablesInTableOrder)
{
    QStringList listed;
    for (const OrderTableColumn& column : kOrderColumns)
        listed.append(QString::fromLatin1(column.name));
    for (const char* table : {"nalozi", "sabloni_stavke"})
        EXPECT_EQ(TemplateColumns(table), listed) << table;
    EXPECT_EQ(OrderColumns::Names(kAllOrderRoles), listed.join(','));
}

TEST(OrderColumns, BuildStatementPartsByRole)
{
    const QString content = "platilac,primalac,sif_pl,opis,valuta,iznos,mod_1,poz_1,rn_pl,mod_2,"
                            "poz_2,rn_pr,mesto,datum,d_valute,hitno";
    EXPECT_EQ(OrderColumns::Names({OrderColumnRole::Content}), content);
    EXPECT_EQ(OrderColumns::Names(kOrderRowRoles),
              "id,id_vrste," + content + ",id_statusa,obrisan,id_sablona");
    // A given value replaces the column name at its place: id_statusa becomes 1 and obrisan
    // becomes 0, both still before id_sablona.
    EXPECT_EQ(OrderColumns::Names(kOrderDataRoles,
                                  {{OrderField::Status, "1"}, {OrderField::Deleted, "0"}}),
              "id_vrste," + content + ",1,0,id_sablona");
    EXPECT_EQ(OrderColumns::Parameters({OrderColumnRole::Kind, OrderColumnRole::Status},
                                       {{OrderField::Status, "NULL"}}),
              ":id_vrste,NULL");
    EXPECT_EQ(OrderColumns::Assignments({OrderColumnRole::Kind, OrderColumnRole::Template}),
              "id_vrste=:id_vrste,id_sablona=:id_sablona");
}

} // namespace
