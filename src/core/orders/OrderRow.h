#pragma once
// One whole order: a row of nalozi (or of sabloni_stavke, which has the same columns) as plain
// values, for code that needs every column of an order without holding a query open (the QR
// payload, printing, export, the order list). Reading a row never validates it: texts are as
// stored, and the number columns whose stored form each reader judges by its own rule keep the
// stored value itself.
#include "core/data/Database.h"
#include "core/domain/OrderColumns.h"
#include "core/domain/OrderKindStatus.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

// The columns of kOrderRowRoles in table order, for a SELECT that ReadOrderRow can read.
QString OrderRowColumns();

struct OrderRow {
    qint64 id = 0;
    qint64 id_vrste = 0; // an OrderKind
    QString platilac;    // three-line text, each line ended by CR LF
    QString primalac;    // three-line text
    QVariant sif_pl;     // as stored: NULL (no code), an integer, or whatever the row holds
    QString opis;        // three-line text
    QString valuta;      // as typed, e.g. "RSD"
    QVariant iznos;      // as stored: NULL or a number of currency units (1234.5)
    QVariant mod_1;      // as stored: NULL, an integer model (0 means none), …
    QString poz_1;
    QString rn_pl;  // payer's account; a payment slip's recipient account
    QVariant mod_2; // as stored, like mod_1
    QString poz_2;
    QString rn_pr; // recipient's account of a transfer order
    QString mesto;
    std::optional<QDateTime> datum;    // no value for NULL or an unreadable date
    std::optional<QDateTime> d_valute; // likewise
    bool hitno = false;
    qint64 id_statusa = StoredValue(OrderStatus::Preparation);
    bool obrisan = false;
    qint64 id_sablona = 0; // 0 for NULL: no template
};

// The current row of a query that selects the columns of OrderRowColumns() (by name, in any
// order). NULL texts read as empty, NULL whole numbers as 0.
OrderRow ReadOrderRow(const Statement& query);

// The order with this id in nalozi, deleted or not; no value when there is none. SQL failures
// raise DatabaseError.
std::optional<OrderRow> FindOrderRow(Database& db, qint64 id);
