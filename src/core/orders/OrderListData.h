#pragma once
// The data of one row of the order list: the order's id, its amount rounded to whole cents, its
// kind and its currency as stored.
#include "core/rules/Money.h"

#include <QString>

struct OrderListData {
    qint64 id = 0;
    Money iznos;
    qint64 id_vrste = 0;
    QString valuta;
};
