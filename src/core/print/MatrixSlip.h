#pragma once
// One copy of one order as a matrix slip sees it: the three-line texts split into their lines,
// the whole-number columns in their text form (a stored 0 gives "0", NULL an empty text), the
// amount as its display text (empty for zero), and the printer the slip goes to.
#include "core/orders/OrderRow.h"
#include "core/rules/Money.h"

#include <QDateTime>
#include <QString>
#include <optional>

struct MatrixSlip {
    QString platilac1;
    std::optional<QDateTime> datum;    // no value for NULL
    std::optional<QDateTime> d_valute; // likewise
    QString platilac2;
    QString platilac3;
    QString opis1;
    QString opis2;
    QString opis3;
    QString primalac1;
    QString primalac2;
    QString primalac3;
    QString sif_pl;
    QString valuta;
    QString iznos; // FormatAmount of the rounded amount; empty when that is zero
    QString rn_pl;
    QString mod_1;
    QString poz_1;
    QString rn_pr;
    QString mod_2;
    QString poz_2;
    QString mesto;
    int printer = 0; // position in the system's printer list
    bool hitno = false;

    // Throws MoneyRangeError for an amount outside the money type.
    static MatrixSlip FromOrder(const OrderRow& order, int printer);
};

// A whole-number column in its text form: NULL gives an empty text, anything else as stored.
QString StoredNumberText(const QVariant& stored);
// The stored amount (NULL reads as 0) brought to whole hundredths.
Money StoredRoundedAmount(const QVariant& stored);
