/*
 * Brings the rows of one workbook sheet into the database as orders or clients. ReadSheetRows
 * trims each row and drops those that hold nothing, ReadImportRows settles line breaks, checks the
 * row and hands it on through a callback, and ImportInserter writes it inside one savepoint. Rows
 * are therefore inserted while later ones are still unchecked. A faulty row ends as an exception
 * out of ReadImportRows, which destroys the uncommitted inserter and with it the inserts so far.
 * Commit belongs after the reading has returned, never inside the callback.
 */
#include "core/exchange/ExcelImport.h"

#include "core/data/Database.h"
#include "core/domain/OrderColumns.h"
#include "core/domain/OrderKindStatus.h"
#include "core/exchange/SheetCells.h"
#include "core/orders/ThreeLineText.h"
#include "core/registers/Clients.h"
#include "core/rules/AccountRules.h"

#include <QRegularExpression>
#include <optional>

namespace {

// Indexes from 0 into ImportRow::Cells and the sheet's cells, so S is 18 and an order row has 19
// columns. Client rows use the same letters for other fields: D is the account there and E the
// postal code.
enum Column { A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S };

// Covers the space (32), tab, CR and LF, but not the no-break space (160): a cell holding only
// that one counts as filled.
bool Blank(QChar ch)
{
    return ch.unicode() < 33;
}

// Every character below code 33 removed from both ends.
QString CellText(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && Blank(text[begin]))
        ++begin;
    while (end > begin && Blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

bool HasLineBreak(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

// The lines of a cell that holds line breaks (Alt+Enter), each trimmed, empty ones left out.
QStringList CellLines(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines;
    for (const QString& line : text.split(breaks)) {
        const QString trimmed = CellText(line);
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    return lines;
}

// A one-line field: each line break becomes one blank.
void OneLine(QString& cell)
{
    // A cell without a break keeps its inner spacing untouched. "A", an empty line and "B" become
    // "A B", since CellLines drops the empty line.
    if (HasLineBreak(cell))
        cell = CellLines(cell).join(u' ');
}

// The three cells of a three-line text: a cell's further lines move into the following lines
// while those lines' own cells are empty; what does not fit stays in its line, after a blank.
void ThreeLines(std::array<QString, 19>& cells, int first)
{
    if (!HasLineBreak(cells[first]) && !HasLineBreak(cells[first + 1]) &&
        !HasLineBreak(cells[first + 2]))
        return;
    // Built apart from the cells because the test below must see which cells were empty in the
    // sheet; writing in place would make a moved line look like a cell's own text.
    std::array<QString, 3> out;
    for (int k = 0; k < 3; ++k) {
        const QStringList lines = CellLines(cells[first + k]);
        int slot = k;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // With "Firma / Ulica 1 / Beograd" in the first cell and the other two empty, the
            // lines land in slots 0, 1 and 2. If the third cell holds "11000", "Beograd" cannot
            // move on and slot 1 becomes "Ulica 1 Beograd". The slot < 2 test also keeps the index
            // inside the three cells.
            if (i > 0 && slot < 2 && cells[first + slot + 1].isEmpty())
                ++slot;
            if (!out[slot].isEmpty())
                out[slot] += u' ';
            out[slot] += lines[i];
        }
    }
    for (int k = 0; k < 3; ++k)
        cells[first + k] = out[k];
}

// Raises a plain ZornikError, never a DatabaseError; NotImportedLine tells the two apart by type.
[[noreturn]] void Fail(const QString& message)
{
    throw ZornikError(message);
}

// Turns a refused account into an exception, so that CellFault::In can put the cell's name in
// front of the rule's message.
QString Formatted(const QString& account)
{
    const AccountResult result = FormatAccount(account);
    if (!result.ok)
        Fail(result.message);
    return result.account;
}

// Raises a rule's message for one cell, naming the cell and what it shows.
class CellFault {
public:
    // Keeps references to the sheet name and the cells, so an instance must not outlive the row it
    // was made for. The row is the index from 0, one less than ImportRow::RowNo.
    CellFault(const QString& sheet, int row, const QList<SheetCell>& cells)
        : sheet_(sheet), row_(row), cells_(cells)
    {
    }

    // Runs check; a ZornikError it raises is passed on with the cell named in front.
    template <typename Check> auto In(int column, Check check) const
    {
        // Only the message survives: the error leaves as a new plain ZornikError, whatever type
        // check raised.
        try {
            return check();
        } catch (const ZornikError& error) {
            Fail(Named(column) + error.message());
        }
    }

    QString Named(int column) const
    {
        // Taken from the sheet's cell and not from ImportRow::Cells, whose text may already have
        // been joined, moved between lines or formatted as an account.
        const QString shown = CellText(cells_[column].text);
        return QStringLiteral("Ćelija %1 (%2): ")
            .arg(SheetCells::CellName(sheet_, row_, column),
                 shown.isEmpty() ? QStringLiteral("prazna") : u'„' + shown + u'“');
    }

    // A formula without a stored result or an error value in any column read.
    void CheckValues(int columns) const
    {
        // Goes from left to right, so the leftmost bad cell is reported. It has to run before the
        // field checks, which would otherwise take an error text for a name or an account.
        for (int column = 0; column < columns; ++column) {
            const SheetCell& cell = cells_[column];
            if (cell.uncomputed)
                Uncomputed(column);
            if (cell.error)
                Fail(QStringLiteral("Ćelija %1 prikazuje grešku „%2“ umesto vrednosti. Ispravite "
                                    "formulu i pokušajte ponovo.")
                         .arg(SheetCells::CellName(sheet_, row_, column), cells_[column].text));
        }
    }

    // Also called by CheckOrderRow, for an amount formula that yields an empty text without being
    // marked as uncomputed.
    [[noreturn]] void Uncomputed(int column) const
    {
        Fail(QStringLiteral("Ćelija %1 sadrži formulu bez izračunate vrednosti. Otvorite fajl u "
                            "Excel-u ili LibreOffice-u, snimite ga i pokušajte ponovo.")
                 .arg(SheetCells::CellName(sheet_, row_, column)));
    }

    const SheetCell& Cell(int column) const { return cells_[column]; }

private:
    const QString& sheet_;
    int row_;
    const QList<SheetCell>& cells_;
};

// A number cell is judged by the number it holds, not by its displayed text: 12.345 shown as 12,35
// is tested as 12.345. Only cells that are not numbers go through the text parser.
Money AmountOf(const SheetCell& cell, const QString& text)
{
    if (!cell.isNumber)
        return ParseAmountText(text);
    // A date or a percent shows the user something else than the number it holds.
    if (cell.shown == SheetCell::Shown::Date)
        Fail(QStringLiteral("Iznos je upisan kao datum, a ne kao broj."));
    if (cell.shown == SheetCell::Shown::Percent)
        Fail(QStringLiteral("Iznos je upisan kao procenat, a ne kao broj."));
    const std::optional<Money> amount = ExactOrderAmount(cell.number);
    if (!amount)
        Fail(QStringLiteral("Iznos nije ispravan ili ima više od dve decimale."));
    return *amount;
}

// Fills the row's numeric fields and rewrites its accounts while checking. The first failed check
// ends it, so the order of the checks decides which message the user sees, and a row that failed
// may be only partly filled.
void CheckOrderRow(ImportRow& row, const CellFault& cells, bool formatAccounts, int kindId,
                   bool allowWithoutNames)
{
    auto& c = row.Cells;
    // Only the first line of each party counts as its name; an address or a place alone does not
    // satisfy this.
    if (!allowWithoutNames && (c[A].isEmpty() || c[G].isEmpty()))
        Fail(QStringLiteral("Nedostaje naziv platioca ili primaoca."));
    if (c[D].isEmpty() && c[E].isEmpty() && c[F].isEmpty())
        Fail(QStringLiteral("Nedostaje svrha plaćanja."));
    // A formula that gives an empty text (or was written without its result, which an .xls
    // cannot tell apart) would otherwise import as 0,00.
    if (cells.Cell(L).formula && !cells.Cell(L).isNumber && c[L].isEmpty())
        cells.Uncomputed(L);
    row.Amount = cells.In(L, [&] { return AmountOf(cells.Cell(L), c[L]); });
    row.PaymentCode = cells.In(
        J, [&] { return ParseWholeNumberText(c[J], QStringLiteral("Šifra plaćanja"), 999); });
    row.DebitModel = cells.In(
        N, [&] { return ParseWholeNumberText(c[N], QStringLiteral("Model zaduženja"), 99); });
    row.CreditModel = cells.In(
        Q, [&] { return ParseWholeNumberText(c[Q], QStringLiteral("Model odobrenja"), 99); });
    // Only the length is tested, 3 to 5 characters, so an empty cell fails here too. "RSD" passes
    // and "RS" does not.
    if (c[K].size() < 3 || c[K].size() > 5)
        Fail(cells.Named(K) + QStringLiteral("Nedostaje valuta ili ima neispravnu dužinu."));
    // A slip needs neither a recipient account nor a credit reference. What its P and R cells hold
    // is still stored, the account as typed.
    const bool slip = kindId == StoredValue(OrderKind::Slip);
    if (c[M].isEmpty() || (!slip && c[P].isEmpty()))
        Fail(QStringLiteral("Nedostaje broj računa."));
    // The formatted account replaces the cell's text because BindOrder stores that text. Without
    // formatAccounts the trimmed text goes to the database as it stands.
    if (formatAccounts) {
        c[M] = cells.In(M, [&] { return Formatted(c[M]); });
        if (!slip)
            c[P] = cells.In(P, [&] { return Formatted(c[P]); });
    }
    // Must follow the parsing of both models above. Model 97 with an empty O fails, while model 0
    // needs no reference.
    if ((row.DebitModel > 0 && c[O].isEmpty()) || (!slip && row.CreditModel > 0 && c[R].isEmpty()))
        Fail(QStringLiteral("Uz uneti model mora postojati poziv na broj."));
}

void CheckClientRow(ImportRow& row, const CellFault& cells, bool formatAccounts)
{
    auto& c = row.Cells;
    if (c[A].isEmpty())
        Fail(QStringLiteral("Nedostaje naziv komitenta."));
    row.PostCode = cells.In(
        E, [&] { return ParseWholeNumberText(c[E], QStringLiteral("Poštanski broj"), 999999); });
    // A client may have no account, so an empty cell is passed over instead of being refused by
    // the formatter.
    if (formatAccounts && !c[D].isEmpty())
        c[D] = cells.In(D, [&] { return Formatted(c[D]); });
}

// An imported order has no dates, is not urgent, is in preparation and has no template.
QString InsertOrderSql()
{
    // The column names and the values come from the same role set, which keeps them in step. The
    // fields listed with a constant take no parameter, which is why BindOrder binds nothing for
    // them.
    return QStringLiteral("INSERT INTO nalozi (%1) VALUES (%2)")
        .arg(OrderColumns::Names(kOrderDataRoles),
             OrderColumns::Parameters(
                 kOrderDataRoles,
                 {{OrderField::IssueDate, QStringLiteral("NULL")},
                  {OrderField::ValueDate, QStringLiteral("NULL")},
                  {OrderField::Urgent, QStringLiteral("0")},
                  {OrderField::Status, QString::number(StoredValue(OrderStatus::Preparation))},
                  {OrderField::Deleted, QStringLiteral("0")},
                  {OrderField::Template, QStringLiteral("0")}}));
}
// The literal 0 for id_rn goes with the single account a client row can bring; BindClient fills
// br_rn and lista_rn from that same cell.
const QString kInsertClient =
    QStringLiteral("INSERT INTO komitenti (naziv,mesto,adresa,br_rn,id_rn,lista_rn,ptt) "
                   "VALUES (:name,:city,:address,:account,0,:accounts,:postcode)");

// The statement is reused for every row, so each parameter is bound anew each time, empty texts
// included; otherwise a value of the previous row could remain. A new field in kOrderDataRoles
// needs either a constant in InsertOrderSql or a binding here.
void BindOrder(Statement& query, const ImportRow& row, int kindId)
{
    const auto& c = row.Cells;
    query.Bind(":id_vrste", kindId)
        .Bind(":platilac", ThreeLineText::Join(c[A], c[B], c[C]))
        .Bind(":primalac", ThreeLineText::Join(c[G], c[H], c[I]))
        .Bind(":sif_pl", row.PaymentCode)
        .Bind(":opis", ThreeLineText::Join(c[D], c[E], c[F]))
        .Bind(":valuta", c[K])
        .Bind(":iznos", row.Amount.ToDouble())
        .Bind(":mod_1", row.DebitModel)
        .Bind(":poz_1", c[O])
        .Bind(":rn_pl", c[M])
        .Bind(":mod_2", row.CreditModel)
        .Bind(":poz_2", c[R])
        .Bind(":rn_pr", c[P])
        .Bind(":mesto", c[S]);
}

void BindClient(Statement& query, const ImportRow& row)
{
    const auto& c = row.Cells;
    ClientAccounts accounts;
    accounts.Add(c[D]);
    query.Bind(":name", c[A])
        .Bind(":city", c[B])
        .Bind(":address", c[C])
        .Bind(":account", c[D])
        .Bind(":accounts", accounts.Joined())
        .Bind(":postcode", row.PostCode);
}

QString DatabaseFailure(const QString& reason)
{
    return QStringLiteral("Greška baze podataka: ") + reason;
}

} // namespace

namespace ExcelImport {

namespace {

// The rows the import reads, each as its trimmed cell texts; all-empty rows, the heading and
// rows before the first are left out. onRow gets the row, its sheet cells and whether it is
// hidden.
void ReadSheetRows(const QString& fileName, Target target, int sheetIndex,
                   const std::function<void(ImportRow&, const QList<SheetCell>&, bool)>& onRow)
{
    // The first row of an order sheet is skipped whatever it holds. A client sheet may start with
    // data at once, so its heading is recognised by its text further down.
    const bool orders = target == Target::Orders;
    const int first = orders ? 1 : 0;
    const int columns = orders ? 19 : 5;
    SheetCells::ReadRows(
        fileName, sheetIndex, columns, [&](int i, bool hidden, const QList<SheetCell>& cells) {
            // Index 100000, the sheet's row 100001, is still accepted. The test precedes the
            // filters below, and its exception ends the reading at once because ReadImportRows
            // catches only the faults of its own row checks.
            if (i > kMaxLastRow)
                Fail(QStringLiteral("Uvoz podržava najviše 100000 redova po fajlu."));
            if (i < first)
                return;
            ImportRow row;
            row.RowNo = i + 1;
            bool empty = true;
            for (int col = 0; col < columns; ++col) {
                row.Cells[col] = CellText(cells[col].text);
                // A formula without a result or an error value counts as content, so the row
                // reaches CheckValues and is reported instead of silently vanishing.
                empty = empty && row.Cells[col].isEmpty() && !cells[col].uncomputed &&
                        !cells[col].error;
            }
            if (empty)
                return;
            // Applies to the very first row only; a client called "Naziv" further down is
            // imported.
            if (!orders && i == 0 && row.Cells[A].compare(u"naziv", Qt::CaseInsensitive) == 0)
                return;
            onRow(row, cells, hidden);
        });
}

} // namespace

void ReadImportRows(const QString& fileName, Target target, bool formatAccounts, int kindId,
                    bool allowWithoutNames, const std::function<void(const ImportRow&)>& onRow,
                    const ImportSheet& sheet, ImportSummary* summary)
{
    const QList<SheetInfo> sheets = SheetCells::Sheets(fileName);
    // A missing or negative position and one past the last sheet all fall back to the default
    // sheet: with three sheets, 2 is used as given and 3 is not.
    const int sheetIndex = sheet.sheet.value_or(-1) >= 0 && *sheet.sheet < sheets.size()
                               ? *sheet.sheet
                               : SheetCells::DefaultSheet(sheets);
    // A reference into the local list, which CellFault refers to as well; the list has to stay
    // alive and unchanged until the reading is over.
    const QString& sheetName = sheets[sheetIndex].name;
    const bool orders = target == Target::Orders;
    const int columns = orders ? 19 : 5;
    int hiddenRows = 0;
    std::optional<QString> fault; // the first faulty row's message
    ReadSheetRows(fileName, target, sheetIndex,
                  [&](ImportRow& row, const QList<SheetCell>& cells, bool hidden) {
                      // Later rows are neither checked nor handed on, but the reading continues,
                      // so a row beyond the limit still raises its own message in place of the
                      // kept fault.
                      if (fault)
                          return;
                      // Counted before the choice to skip, so the summary reports hidden rows
                      // either way. A skipped row is not checked, and its faults do not stop the
                      // import.
                      if (hidden) {
                          ++hiddenRows;
                          if (sheet.skipHidden)
                              return;
                      }
                      for (int col = 0; col < columns; ++col)
                          if (!orders || col > I)
                              OneLine(row.Cells[col]);
                      if (orders)
                          for (int firstLine : {A, D, G})
                              ThreeLines(row.Cells, firstLine);
                      const CellFault cellFault(sheetName, row.RowNo - 1, cells);
                      try {
                          cellFault.CheckValues(columns);
                          if (orders)
                              CheckOrderRow(row, cellFault, formatAccounts, kindId,
                                            allowWithoutNames);
                          else
                              CheckClientRow(row, cellFault, formatAccounts);
                      } catch (const ZornikError& error) {
                          fault = QStringLiteral("Red %1: %2").arg(row.RowNo).arg(error.message());
                          return;
                      }
                      // Outside the try block, so that an exception from the receiver is not
                      // recorded as a fault of the row.
                      onRow(row);
                  });
    // Thrown before the summary is filled, which leaves the caller's summary untouched when a row
    // was faulty.
    if (fault)
        Fail(*fault);
    // The count is left alone here, since the reader does not know what was inserted; the import
    // functions set it from Commit.
    if (summary) {
        summary->sheetName = sheetName;
        summary->hiddenRows = hiddenRows;
    }
}

int HiddenRowCount(const QString& fileName, Target target, std::optional<int> sheet)
{
    const int sheetIndex =
        sheet.value_or(-1) >= 0 ? *sheet : SheetCells::DefaultSheet(SheetCells::Sheets(fileName));
    int hiddenRows = 0;
    // Uses the same filter as the import, so empty hidden rows and the heading do not count. The
    // rows are not checked, and one with faulty content is counted too.
    ReadSheetRows(fileName, target, sheetIndex,
                  [&](ImportRow&, const QList<SheetCell>&, bool hidden) { hiddenRows += hidden; });
    return hiddenRows;
}

// Members are destroyed in reverse order, so the statement goes before the savepoint it ran in;
// keep query declared after savepoint. The constructor fills the fields by position and has to
// follow any reordering.
struct ImportInserter::State {
    Database& db;
    Target target;
    int kindId;
    std::optional<Savepoint> savepoint;
    std::optional<Statement> query;
    int inserted = 0;
    // The first failed insert's message; once set, Insert does nothing more and Commit throws it.
    std::optional<QString> failure;
};

ImportInserter::ImportInserter(Database& db, Target target, int kindId)
    : state_(new State{db, target, kindId, {}, {}, 0, {}})
{
}

// Defined here because unique_ptr can delete State only where the type is complete. Without a
// successful Commit, destruction drops the savepoint and so undoes the inserts.
ImportInserter::~ImportInserter() = default;

void ImportInserter::Insert(const ImportRow& row)
{
    State& s = *state_;
    if (s.failure)
        return;
    try {
        // Opened at the first accepted row, so a sheet without any, or one whose first data row is
        // faulty, never touches the database. The statement is prepared once and serves all later
        // rows.
        if (!s.savepoint) {
            s.savepoint.emplace(s.db, QStringLiteral("excel_import"));
            s.query.emplace(
                s.db.Prepare(s.target == Target::Orders ? InsertOrderSql() : kInsertClient));
        }
        if (s.target == Target::Orders)
            BindOrder(*s.query, row, s.kindId);
        else
            BindClient(*s.query, row);
        // Any count other than one affected row is treated as a failure; the throw lands in the
        // catch below and gets the row number like an error raised by the database.
        if (s.query->Execute() != 1)
            throw DatabaseError(QStringLiteral("red nije upisan."));
        ++s.inserted;
    } catch (const DatabaseError& error) {
        s.failure = QStringLiteral("Red %1: upis nije uspeo. %2")
                        .arg(row.RowNo)
                        .arg(DatabaseFailure(error.message()));
    }
}

int ImportInserter::Commit()
{
    State& s = *state_;
    // The statement is released first on every path, before the savepoint is either committed or
    // rolled back.
    s.query.reset();
    if (s.failure) {
        // Rolls back before the error leaves, so the caller meets a database already without the
        // inserted rows.
        s.savepoint.reset();
        throw DatabaseError(*s.failure);
    }
    // No savepoint means that no row arrived; the result is then 0 and nothing needs to be
    // released.
    if (s.savepoint) {
        try {
            s.savepoint->Commit();
        } catch (const DatabaseError& error) {
            // A commit that fails is rolled back as well. Its message names no row, since it
            // concerns all of them.
            s.savepoint.reset();
            throw DatabaseError(DatabaseFailure(error.message()));
        }
    }
    return s.inserted;
}

ImportSummary ImportOrders(Database& db, const QString& fileName, bool allowWithoutNames,
                           bool formatAccounts, int kindId, const ImportSheet& sheet)
{
    if (!OrderKindFromStored(kindId))
        Fail(QStringLiteral("Izaberite vrstu naloga."));
    ImportInserter inserter(db, Target::Orders, kindId);
    ImportSummary summary;
    // If this throws, the inserter is destroyed without Commit and the rows inserted so far are
    // undone.
    ReadImportRows(
        fileName, Target::Orders, formatAccounts, kindId, allowWithoutNames,
        [&](const ImportRow& row) { inserter.Insert(row); }, sheet, &summary);
    // Runs only after the whole sheet has passed, so a fault of the workbook is reported ahead of
    // an insert that failed on an earlier row.
    summary.count = inserter.Commit();
    return summary;
}

ImportSummary ImportClients(Database& db, const QString& fileName, bool formatAccounts,
                            const ImportSheet& sheet)
{
    ImportInserter inserter(db, Target::Clients, 0);
    ImportSummary summary;
    // The kind 0 and the false for allowWithoutNames have no effect for clients: only the order
    // checks and BindOrder use them.
    ReadImportRows(
        fileName, Target::Clients, formatAccounts, 0, false,
        [&](const ImportRow& row) { inserter.Insert(row); }, sheet, &summary);
    summary.count = inserter.Commit();
    return summary;
}

int ImportOrdersFromExcel(Database& db, const QString& fileName, bool allowWithoutNames,
                          bool formatAccounts, int kindId)
{
    return ImportOrders(db, fileName, allowWithoutNames, formatAccounts, kindId, {}).count;
}

int ImportClientsFromExcel(Database& db, const QString& fileName, bool formatAccounts)
{
    return ImportClients(db, fileName, formatAccounts, {}).count;
}

QString NotImportedLine(const ZornikError& error, bool backupMade)
{
    // Tests the error's actual type, so pass the caught object itself; a copy made as ZornikError
    // would lose the difference and bring the advice about the file.
    if (!backupMade || dynamic_cast<const DatabaseError*>(&error))
        return QStringLiteral("Uvoz nije izvršen.");
    return QStringLiteral("Uvoz nije izvršen. Ispravite fajl i pokušajte ponovo.");
}

} // namespace ExcelImport
