#pragma once
// Fills a database with realistic made-up Serbian clients and orders for demonstrations and
// benchmarks: valid account numbers, model 97 references with correct control digits, the
// three kinds and statuses, dates in the three stored forms (some without a date) within the
// current year, a few orders in EUR. Everything is written in one savepoint. The same request
// always gives the same data.
#include <QtGlobal>
#include <optional>

class Database;

struct DemoDataRequest {
    int clients = 0;
    int orders = 0;
    std::optional<qint64> kindId;   // every order of this kind instead of a mix
    std::optional<qint64> statusId; // every order in this status instead of a mix
    bool allDated = false;          // every order dated (as a Julian day) within the year
    quint32 randomStart = 1;        // the same value always gives the same data
};

struct DemoDataResult {
    int clients = 0;
    int orders = 0;
    int paymentCodes = 0; // codes added because the register was empty
};

// Throws ZornikError for a negative count and DatabaseError when a write fails (nothing is
// then left behind).
DemoDataResult FillDemoData(Database& db, const DemoDataRequest& request);
