#pragma once
// The matrix-printer slips and the kind-3 text page, built as pure data: the raw ESC/P stream of
// one slip copy (fixed columns on a pre-printed 4-inch form, letters in code page 852 or 855)
// and the lines of the kind-3 page for a laser printer. Nothing here talks to a printer.
#include "core/orders/OrderRow.h"
#include "core/print/MatrixSlip.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The name every print job of the program carries in the system's print queue.
inline constexpr char kPrintJobName[] = "ZORNIK APP - virman";

// Which character table the printer is told to use; the conversion itself is the same for both.
enum class MatrixScript { Latin, Cyrillic };

// The ten Serbian Latin letters with diacritics as their code page 852 bytes, the sixty Serbian
// Cyrillic letters as their code page 855 bytes; every other character as its UTF-8 bytes.
QByteArray ToPrinterBytes(const QString& text);

// The stream of one copy of a transfer order or payment slip (kinds 1 and 2): 17 lines.
QByteArray MatrixSlipStream(const MatrixSlip& slip, MatrixScript script);
// The stream of one copy of a kind 3 slip: 19 lines.
QByteArray MatrixSlipStreamKind3(const MatrixSlip& slip, MatrixScript script);
// The test slip: every field of the layout (kind 3, or kinds 1 and 2) filled with Xs, so that a
// user can lay it over a pre-printed form and see where each field lands.
QByteArray MatrixTestSlipStream(bool kind3, MatrixScript script);
// The stream of the order's kind (3 or any other).
QByteArray MatrixStreamOf(const OrderRow& order, int printer, MatrixScript script);

// The 22 lines of one order on the kind-3 text page (texts as stored, widths in characters).
QStringList TextPageLines(const OrderRow& order);
// The lines of all orders, one after the other.
QStringList TextPageLines(const QList<OrderRow>& orders);
