#pragma once
// The print run's work that needs no window: reading the selected orders afresh, the trace file
// "zornik.txt", and the matrix run that sends one raw job per slip copy through the caller's
// sender. Failures raise ZornikError with the final text; a run stops at the first one.
#include "core/orders/OrderRow.h"
#include "core/print/MatrixStreams.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class Database;

// The orders with these ids, deleted or not, in ascending id order.
QList<OrderRow> ReadOrdersForPrint(Database& db, const QList<qint64>& ids);

// Replaces the trace file with the bytes followed by CR LF. Throws ZornikError naming the file
// and the system's reason.
void WriteTraceFile(const QString& path, const QByteArray& bytes);

// Sends one slip copy as one raw job; throws ZornikError when the printer refuses it.
using RawSlipSender = std::function<void(const MatrixSlip& slip, const QByteArray& stream)>;

// Every copy of every order in turn (copies of one order follow each other): the stream of its
// kind is written to the trace file and then sent. Fewer than one copy sends nothing.
void PrintMatrixOrders(const QList<OrderRow>& orders, int copies, MatrixScript script, int printer,
                       const QString& traceFile, const RawSlipSender& send);
