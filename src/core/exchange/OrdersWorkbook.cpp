/*
 * Turns a filtered order query into an Excel 97-2003 sheet and saves it. Save calls Build, which
 * takes the heading workbook from Start, steps through the query and hands one OrderRow at a time
 * to AddOrder together with its row index. Row 0 holds the headings, so orders begin at row 1. The
 * Column enum and the heading list describe the same layout and must stay in step.
 */
#include "core/exchange/OrdersWorkbook.h"

#include "core/domain/Order.h"
#include "core/export/SaveLinesAtomically.h"
#include "core/orders/ThreeLineText.h"
#include "core/rules/Money.h"

namespace OrdersWorkbook {

namespace {

// Zero-based column indexes, A being 0 and S 18. AddOrder reaches neighbouring columns as A +
// line, D + line and G + line, so the letters must stay consecutive.
enum Column { A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S };

// A number column: NULL (and anything that is no number) gives 0.
double NumberOf(const QVariant& stored)
{
    bool ok = false;
    const double value = stored.toDouble(&ok);
    return ok ? value : 0;
}

} // namespace

const QStringList& Headings()
{
    // The position in this list is the column index Start writes to. "Model" and "Poziv na broj"
    // occur twice, so a heading's text alone does not identify its column.
    static const QStringList headings = {QString::fromUtf8("Platilac – naziv"),
                                         QString::fromUtf8("Platilac-adresa"),
                                         QString::fromUtf8("Platilac-mesto"),
                                         QString::fromUtf8("Svrha – I red"),
                                         QString::fromUtf8("Svrha – II red"),
                                         QString::fromUtf8("Svrha – III red"),
                                         QString::fromUtf8("Primalac – naziv"),
                                         QString::fromUtf8("Primalac – adresa"),
                                         QString::fromUtf8("Primalac – mesto"),
                                         QString::fromUtf8("Šifra plaćanja"),
                                         QString::fromUtf8("Valuta"),
                                         QString::fromUtf8("Iznos"),
                                         QString::fromUtf8("Račun 1"),
                                         QString::fromUtf8("Model"),
                                         QString::fromUtf8("Poziv na broj"),
                                         QString::fromUtf8("Račun 2"),
                                         QString::fromUtf8("Model"),
                                         QString::fromUtf8("Poziv na broj"),
                                         QString::fromUtf8("Mesto prijema naloga")};
    return headings;
}

XlsWorkbook Start()
{
    XlsWorkbook workbook(QStringLiteral("Upit"));
    for (int column = 0; column < Headings().size(); ++column)
        workbook.SetText(0, column, Headings()[column]);
    return workbook;
}

void AddOrder(XlsWorkbook& workbook, int row, const OrderRow& order)
{
    const ThreeLineText::Lines payer = ThreeLineText::Split(order.platilac);
    const ThreeLineText::Lines purpose = ThreeLineText::Split(order.opis);
    const ThreeLineText::Lines recipient = ThreeLineText::Split(order.primalac);
    // The three lines of each block go to adjacent columns: the recipient's lines, for example,
    // land in G, H and I.
    for (int line = 0; line < 3; ++line) {
        workbook.SetText(row, A + line, payer[line]);
        workbook.SetText(row, D + line, purpose[line]);
        workbook.SetText(row, G + line, recipient[line]);
    }
    workbook.SetNumber(row, J, NumberOf(order.sif_pl), true);
    workbook.SetText(row, K, order.valuta);
    // An amount we cannot read exactly is refused, never written as 0.
    const Money amount = OrderAmount(order);
    // Whole cents divided by 100.0 give the cell value, so 123456 cents become 1234.56.
    workbook.SetNumber(row, L, static_cast<double>(AmountToCents(amount).Count()) / 100.0, true);
    workbook.SetText(row, M, order.rn_pl);
    workbook.SetNumber(row, N, NumberOf(order.mod_1));
    workbook.SetText(row, O, order.poz_1);
    workbook.SetText(row, P, order.rn_pr);
    workbook.SetNumber(row, Q, NumberOf(order.mod_2));
    workbook.SetText(row, R, order.poz_2);
    workbook.SetText(row, S, order.mesto);
}

XlsWorkbook Build(Database& db, const OrdersFilter& filter)
{
    XlsWorkbook workbook = Start();
    Statement query = PrepareOrdersQuery(db, filter);
    int row = 0;
    while (query.Next()) {
        // The row is counted before it is checked. The heading takes one of the kMaxRows rows, so
        // the last usable index is kMaxRows - 1, and one order more throws before AddOrder is
        // called for it.
        if (++row >= XlsWorkbook::kMaxRows)
            throw ZornikError(QString::fromUtf8("Lista ima više od %1 naloga, koliko staje u "
                                                "Excel 97-2003 list. Suzite filter liste.")
                                  .arg(XlsWorkbook::kMaxRows - 1));
        AddOrder(workbook, row, ReadOrderRow(query));
    }
    return workbook;
}

void Save(Database& db, const OrdersFilter& filter, const QString& fileName)
{
    // Build and ToBytes finish before the writer is called, so an exception while building leaves
    // an existing file untouched.
    Export::SaveBytesAtomically(Build(db, filter).ToBytes(), fileName);
}

} // namespace OrdersWorkbook
