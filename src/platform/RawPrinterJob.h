#pragma once
// One raw print job: the bytes reach the printer untouched (printer control codes included),
// through the system's print service (CUPS on Linux, the spooler on Windows).
#include <QByteArray>
#include <QString>

// Sends bytes as one job named documentName to the printer queue printerName. On failure
// returns false with the print service's reason in *error; a job already created is cancelled.
[[nodiscard]] bool SendRawToPrinter(const QString& printerName, const QString& documentName,
                                    const QByteArray& bytes, QString* error);
