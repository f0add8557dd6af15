#include "core/exchange/ExcelImport.h"

#include "core/data/Database.h"
#include "core/exchange/SheetCells.h"
#include "core/orders/OrderRow.h"
#include "core/orders/OrderWrites.h"
#include "core/orders/ThreeLineText.h"
#include "core/registers/Clients.h"
#include "core/rules/AccountRules.h"

#include <cmath>

namespace {

enum Column { A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S };

// Every character below code 33 removed from both ends.
QString CellText(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() < 33)
        ++begin;
    while (end > begin && text[end - 1].unicode() < 33)
        --end;
    return text.mid(begin, end - begin);
}

void Fail(const QString& message)
{
    throw ZornikError(message);
}

QString Formatted(const QString& account)
{
    const AccountResult result = FormatAccount(account);
    if (!result.ok)
        Fail(result.message);
    return result.account;
}

Money AmountOf(const SheetCell& cell, const QString& text)
{
    if (!cell.isNumber)
        return ParseAmountText(text);
    const double value = cell.number;
    const double hundredths = value * 100;
    if (!std::isfinite(value) || value < 0 || value > 999999999999.99 ||
        std::fabs(hundredths - std::round(hundredths)) > 0.0001)
        Fail(QStringLiteral("Iznos nije ispravan ili ima više od dve decimale."));
    return Money::FromRaw(std::llround(value * 10000));
}

void CheckOrderRow(TImportRow& row, const SheetCell& amountCell, bool formatAccounts, int kindId,
                   bool allowWithoutNames)
{
    auto& c = row.Cells;
    if (!allowWithoutNames && (c[A].isEmpty() || c[G].isEmpty()))
        Fail(QStringLiteral("Nedostaje naziv platioca ili primaoca."));
    if (c[D].isEmpty() && c[E].isEmpty() && c[F].isEmpty())
        Fail(QStringLiteral("Nedostaje svrha plaćanja."));
    row.Amount = AmountOf(amountCell, c[L]);
    row.PaymentCode = ParseWholeNumberText(c[J], QStringLiteral("Šifra plaćanja"), 999);
    row.DebitModel = ParseWholeNumberText(c[N], QStringLiteral("Model zaduženja"), 99);
    row.CreditModel = ParseWholeNumberText(c[Q], QStringLiteral("Model odobrenja"), 99);
    if (c[K].size() < 3 || c[K].size() > 5)
        Fail(QStringLiteral("Nedostaje valuta ili ima neispravnu dužinu."));
    const bool slip = kindId == 2;
    if (c[M].isEmpty() || (!slip && c[P].isEmpty()))
        Fail(QStringLiteral("Nedostaje broj računa."));
    if (formatAccounts) {
        c[M] = Formatted(c[M]);
        if (!slip)
            c[P] = Formatted(c[P]);
    }
    if ((row.DebitModel > 0 && c[O].isEmpty()) || (!slip && row.CreditModel > 0 && c[R].isEmpty()))
        Fail(QStringLiteral("Uz uneti model mora postojati poziv na broj."));
}

void CheckClientRow(TImportRow& row, bool formatAccounts)
{
    auto& c = row.Cells;
    if (c[A].isEmpty())
        Fail(QStringLiteral("Nedostaje naziv komitenta."));
    row.PostCode = ParseWholeNumberText(c[E], QStringLiteral("Poštanski broj"), 999999);
    if (formatAccounts && !c[D].isEmpty())
        c[D] = Formatted(c[D]);
}

void InsertOrderRow(Database& db, const TImportRow& row, int kindId)
{
    const auto& c = row.Cells;
    OrderRow order;
    order.id_vrste = kindId;
    order.platilac = ThreeLineText::Join(c[A], c[B], c[C]);
    order.opis = ThreeLineText::Join(c[D], c[E], c[F]);
    order.primalac = ThreeLineText::Join(c[G], c[H], c[I]);
    order.sif_pl = row.PaymentCode;
    order.valuta = c[K];
    order.iznos = row.Amount.ToDouble();
    order.mod_1 = row.DebitModel;
    order.poz_1 = c[O];
    order.rn_pl = c[M];
    order.mod_2 = row.CreditModel;
    order.poz_2 = c[R];
    order.rn_pr = c[P];
    order.mesto = c[S];
    InsertOrder(db, order);
}

void InsertClientRow(Database& db, const TImportRow& row)
{
    const auto& c = row.Cells;
    ClientAccounts accounts;
    accounts.Add(c[D]);
    db.Prepare(QStringLiteral("INSERT INTO komitenti (naziv,mesto,adresa,br_rn,id_rn,lista_rn,ptt) "
                              "VALUES (:name,:city,:address,:account,0,:accounts,:postcode)"))
        .Bind(":name", c[A])
        .Bind(":city", c[B])
        .Bind(":address", c[C])
        .Bind(":account", c[D])
        .Bind(":accounts", accounts.Joined())
        .Bind(":postcode", row.PostCode)
        .Execute();
}

} // namespace

namespace ExcelImport {

TImportRows ReadImportRows(const QString& fileName, Target target, bool formatAccounts, int kindId,
                           bool allowWithoutNames)
{
    const SheetCells sheet = SheetCells::ReadFirstSheet(fileName);
    const int last = sheet.LastRow();
    if (last > kMaxLastRow)
        Fail(QStringLiteral("Uvoz podržava najviše 100000 redova po fajlu."));
    const bool orders = target == Target::Orders;
    const int first = orders ? 1 : 0;
    const int columns = orders ? 19 : 5;

    TImportRows rows;
    rows.reserve(std::max(0, last - first + 1));
    for (int i = first; i <= last; ++i) {
        TImportRow row;
        row.RowNo = i + 1;
        bool empty = true;
        for (int col = 0; col < columns; ++col) {
            row.Cells[col] = CellText(sheet.At(i, col).text);
            empty = empty && row.Cells[col].isEmpty();
        }
        if (empty)
            continue;
        if (!orders && i == 0 && row.Cells[A].compare(u"naziv", Qt::CaseInsensitive) == 0)
            continue;
        try {
            if (orders)
                CheckOrderRow(row, sheet.At(i, L), formatAccounts, kindId, allowWithoutNames);
            else
                CheckClientRow(row, formatAccounts);
        } catch (const ZornikError& error) {
            Fail(QStringLiteral("Red %1: %2").arg(row.RowNo).arg(error.message()));
        }
        rows.append(std::move(row));
    }
    rows.squeeze();
    return rows;
}

int InsertImportRows(Database& db, const TImportRows& rows, int kindId, Target target)
{
    if (rows.isEmpty())
        return 0;
    Savepoint savepoint(db, QStringLiteral("excel_import"));
    int inserted = 0;
    for (const TImportRow& row : rows) {
        try {
            if (target == Target::Orders)
                InsertOrderRow(db, row, kindId);
            else
                InsertClientRow(db, row);
        } catch (const ZornikError& error) {
            Fail(QStringLiteral("Red %1: upis nije uspeo. %2").arg(row.RowNo).arg(error.message()));
        }
        ++inserted;
    }
    savepoint.Commit();
    return inserted;
}

int ImportOrdersFromExcel(Database& db, const QString& fileName, bool allowWithoutNames,
                          bool formatAccounts, int kindId)
{
    if (kindId < 1 || kindId > 3)
        Fail(QStringLiteral("Izaberite vrstu naloga."));
    const TImportRows rows =
        ReadImportRows(fileName, Target::Orders, formatAccounts, kindId, allowWithoutNames);
    return InsertImportRows(db, rows, kindId, Target::Orders);
}

int ImportClientsFromExcel(Database& db, const QString& fileName, bool formatAccounts)
{
    const TImportRows rows = ReadImportRows(fileName, Target::Clients, formatAccounts, 0, false);
    return InsertImportRows(db, rows, 0, Target::Clients);
}

} // namespace ExcelImport
