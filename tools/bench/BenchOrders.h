#pragma once
// The list the benchmarks measure: 200 clients and the given number of transfer orders in
// preparation, every one dated within this year, so that the list's default filter shows them all.
#include "core/data/Database.h"
#include "core/orders/DemoData.h"

inline void FillBenchOrders(Database& db, int orders)
{
    DemoDataRequest request;
    request.clients = 200;
    request.orders = orders;
    request.kindId = 1;
    request.statusId = 1;
    request.allDated = true;
    FillDemoData(db, request);
}
