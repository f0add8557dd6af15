/*
 * Converts a stored order into the texts of a matrix slip, with the two helpers also usable by
 * other layouts that need the same number and amount rules.
 */
#include "core/print/MatrixSlip.h"

#include "core/orders/ThreeLineText.h"
#include "core/rules/Money.h"

// A stored 0 must stay "0" and not become empty, because the stream layouts compare with "0" to
// choose their columns.
QString StoredNumberText(const QVariant& stored)
{
    return stored.isNull() ? QString() : stored.toString();
}

Money StoredRoundedAmount(const QVariant& stored)
{
    return RoundAmount(Money::FromDouble(stored.isNull() ? 0.0 : stored.toDouble()));
}

MatrixSlip MatrixSlip::FromOrder(const OrderRow& order, int printer)
{
    const ThreeLineText::Lines payer = ThreeLineText::Split(order.platilac);
    const ThreeLineText::Lines purpose = ThreeLineText::Split(order.opis);
    const ThreeLineText::Lines recipient = ThreeLineText::Split(order.primalac);
    // Converted before the slip is filled, so an amount out of range throws at once.
    const Money amount = StoredRoundedAmount(order.iznos);

    MatrixSlip slip;
    slip.platilac1 = payer[0];
    slip.datum = order.datum;
    slip.d_valute = order.d_valute;
    slip.platilac2 = payer[1];
    slip.platilac3 = payer[2];
    slip.opis1 = purpose[0];
    slip.opis2 = purpose[1];
    slip.opis3 = purpose[2];
    slip.primalac1 = recipient[0];
    slip.primalac2 = recipient[1];
    slip.primalac3 = recipient[2];
    slip.sif_pl = StoredNumberText(order.sif_pl);
    slip.valuta = order.valuta;
    // The test is on the rounded amount, so a stored 0.001 leaves the field empty too.
    slip.iznos = amount.Raw() == 0 ? QString() : FormatAmount(amount);
    slip.rn_pl = order.rn_pl;
    slip.mod_1 = StoredNumberText(order.mod_1);
    slip.poz_1 = order.poz_1;
    slip.rn_pr = order.rn_pr;
    slip.mod_2 = StoredNumberText(order.mod_2);
    slip.poz_2 = order.poz_2;
    slip.mesto = order.mesto;
    slip.printer = printer;
    slip.hitno = order.hitno;
    return slip;
}
