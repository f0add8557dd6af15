#pragma once
// Orders and clients brought in from the first sheet of an Excel workbook, all or nothing: the
// whole sheet is read and checked first, then every row is inserted inside one savepoint. The
// caller makes the pre-import backup before. Failures raise ZornikError with the final message.
#include "core/rules/Money.h"

#include <QList>
#include <QString>
#include <array>

class Database;

// One accepted row of the sheet.
struct TImportRow {
    int RowNo = 0;                 // as the spreadsheet program shows it, from 1
    std::array<QString, 19> Cells; // columns A to S (clients A to E); accounts as formatted
    Money Amount;                  // column L
    int PaymentCode = 0;           // column J
    int DebitModel = 0;            // column N
    int CreditModel = 0;           // column Q
    int PostCode = 0;              // column E of a client row
};
using TImportRows = QList<TImportRow>;

namespace ExcelImport {

enum class Target { Orders, Clients };

// The largest row index (from 0) a sheet may use: a heading and 100000 orders.
inline constexpr int kMaxLastRow = 100000;

// Reads and checks the whole first sheet; fails at the first faulty row with "Red %d: %s".
TImportRows ReadImportRows(const QString& fileName, Target target, bool formatAccounts, int kindId,
                           bool allowWithoutNames);
// Inserts the rows in one savepoint "excel_import"; a failing insert undoes them all and fails
// with "Red %d: upis nije uspeo. %s". Returns the number of inserted rows.
int InsertImportRows(Database& db, const TImportRows& rows, int kindId, Target target);

// Fails with "Izaberite vrstu naloga." for a kind other than 1, 2 or 3 before the file is read.
int ImportOrdersFromExcel(Database& db, const QString& fileName, bool allowWithoutNames,
                          bool formatAccounts, int kindId);
int ImportClientsFromExcel(Database& db, const QString& fileName, bool formatAccounts);

} // namespace ExcelImport
