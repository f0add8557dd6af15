#pragma once
// Orders written straight into a fresh database, with every column the list and the form read.
#include "TestSupport.h"

#include <QVariant>

namespace test {

// Adds an order with the given stored values; datum is stored as given (a real, an integer, a
// text or NULL) and iznos in currency units.
inline qint64 AddStoredOrder(Database& db, qint64 kind, qint64 status, const QString& platilac,
                             const QString& primalac, const QVariant& datum, double iznos,
                             const QString& valuta = QStringLiteral("RSD"),
                             const QVariant& sifPl = {}, bool obrisan = false)
{
    db.Prepare(QStringLiteral(
                   "INSERT INTO nalozi (id_vrste,platilac,primalac,sif_pl,opis,valuta,iznos,mod_1,"
                   "poz_1,rn_pl,mod_2,poz_2,rn_pr,mesto,datum,d_valute,hitno,id_statusa,obrisan)"
                   " VALUES (:k,:pl,:pr,:sif,'',:val,:izn,0,'','',0,'','','',:datum,NULL,0,:st,"
                   ":obr)"))
        .Bind(":k", kind)
        .Bind(":pl", platilac)
        .Bind(":pr", primalac)
        .BindValue(":sif", sifPl)
        .Bind(":val", valuta)
        .Bind(":izn", iznos)
        .BindValue(":datum", datum)
        .Bind(":st", status)
        .Bind(":obr", obrisan)
        .Execute();
    return db.LastInsertId();
}

} // namespace test
