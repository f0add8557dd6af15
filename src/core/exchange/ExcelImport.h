#pragma once
// Orders and clients brought in from one sheet of an Excel workbook, all or nothing. The
// sheet is read row by row; each row is checked and inserted inside one savepoint, which is
// rolled back unless every row of the sheet passed its checks and every insert succeeded. The
// caller makes the pre-import backup before. A fault of the workbook raises ZornikError; a
// failure of the database raises DatabaseError; both carry the final message.
#include "core/rules/Money.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class Database;

// One accepted row of the sheet.
struct ImportRow {
    int RowNo = 0;                 // as the spreadsheet program shows it, from 1
    std::array<QString, 19> Cells; // columns A to S (clients A to E); accounts as formatted
    Money Amount;                  // column L
    int PaymentCode = 0;           // column J
    int DebitModel = 0;            // column N
    int CreditModel = 0;           // column Q
    int PostCode = 0;              // column E of a client row
};

namespace ExcelImport {

enum class Target { Orders, Clients };

// The largest row index (from 0) a sheet may use: a heading and 100000 orders.
inline constexpr int kMaxLastRow = 100000;

// Which sheet is read and whether its hidden rows (hidden by hand or by a filter) are left out.
struct ImportSheet {
    std::optional<int> sheet; // position in SheetCells::Sheets; the first visible worksheet
    bool skipHidden = false;
};

// What an import read besides its rows.
struct ImportSummary {
    int count = 0;      // rows inserted
    QString sheetName;  // the sheet read
    int hiddenRows = 0; // hidden rows holding data: imported, or left out with skipHidden
};

// Reads and checks a sheet, handing every accepted row to onRow in sheet order. A row past the
// row limit fails as soon as the reading reaches it; otherwise the first faulty row fails with
// "Red %d: %s" once the whole sheet has been read, and onRow sees no row after it. A fault of
// one cell names it with its sheet and what it shows. A formula whose result the file does not
// hold and an error value are refused in every column read.
void ReadImportRows(const QString& fileName, Target target, bool formatAccounts, int kindId,
                    bool allowWithoutNames, const std::function<void(const ImportRow&)>& onRow,
                    const ImportSheet& sheet = {}, ImportSummary* summary = nullptr);

// The hidden rows holding data in the rows the import would read: what the user is asked about
// before the import.
int HiddenRowCount(const QString& fileName, Target target, std::optional<int> sheet);

// Inserts rows through one prepared statement inside the savepoint "excel_import", opened at
// the first row. A failing insert is kept, not thrown, so that the reading can still report a
// faulty later row first; Commit then fails with it.
class ImportInserter {
public:
    ImportInserter(Database& db, Target target, int kindId);
    ~ImportInserter();
    ImportInserter(const ImportInserter&) = delete;
    ImportInserter& operator=(const ImportInserter&) = delete;

    void Insert(const ImportRow& row);
    // Releases the savepoint and returns the number of inserted rows; rolls back and throws
    // DatabaseError ("Red %d: upis nije uspeo. Greška baze podataka: …") when an insert failed.
    int Commit();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Fails with "Izaberite vrstu naloga." for a kind other than 1, 2 or 3 before the file is read.
ImportSummary ImportOrders(Database& db, const QString& fileName, bool allowWithoutNames,
                           bool formatAccounts, int kindId, const ImportSheet& sheet);
ImportSummary ImportClients(Database& db, const QString& fileName, bool formatAccounts,
                            const ImportSheet& sheet);
// The same for the default sheet, hidden rows included; the number of inserted rows.
int ImportOrdersFromExcel(Database& db, const QString& fileName, bool allowWithoutNames,
                          bool formatAccounts, int kindId);
int ImportClientsFromExcel(Database& db, const QString& fileName, bool formatAccounts);

// The line under the message of an import that did not take place: the advice to correct the
// file only when the workbook was at fault, not the backup before it nor the database.
QString NotImportedLine(const ZornikError& error, bool backupMade);

} // namespace ExcelImport
