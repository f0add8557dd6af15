/*
 * Sends one block of bytes to a printer queue as a single raw document, through the Windows
 * spooler or CUPS. Both versions open a job, start a document marked raw, write the bytes and
 * finish the document, each step depending on the one before. The reason for a failure is copied
 * into *error before any clean-up call, because such calls can replace the last error. error must
 * point to a string.
 */
#include "platform/RawPrinterJob.h"

#ifdef Q_OS_WIN
#include "platform/SystemError.h"

#include <windows.h>
#include <winspool.h>

bool SendRawToPrinter(const QString& printerName, const QString& documentName,
                      const QByteArray& bytes, QString* error)
{
    // Reads the thread's last error, so it has to run before any other system call; its false
    // result is passed on as the return value.
    const auto fail = [error](const char* step) {
        *error = QStringLiteral("%1: %2").arg(QString::fromLatin1(step), LastSystemErrorText());
        return false;
    };
    std::wstring name = printerName.toStdWString();
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr))
        return fail("OpenPrinter");
    std::wstring document = documentName.toStdWString();
    // The structure takes pointers to writable text, hence an array here and data() for the name.
    wchar_t dataType[] = L"RAW";
    DOC_INFO_1W info{document.data(), nullptr, dataType};
    if (StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info)) == 0) {
        const bool result = fail("StartDocPrinter");
        ClosePrinter(printer);
        return result;
    }
    DWORD written = 0;
    // The chain stops at the first failing step; a write that reports success but took fewer bytes
    // than given also counts as failed.
    const bool ok = StartPagePrinter(printer) &&
                    WritePrinter(printer, const_cast<char*>(bytes.constData()),
                                 static_cast<DWORD>(bytes.size()), &written) &&
                    written == static_cast<DWORD>(bytes.size()) && EndPagePrinter(printer);
    const bool result = ok ? true : fail("WritePrinter");
    EndDocPrinter(printer);
    ClosePrinter(printer);
    return result;
}

#else
#include <cups/cups.h>

namespace {
QString LastCupsError()
{
    return QString::fromUtf8(cupsLastErrorString());
}
} // namespace

bool SendRawToPrinter(const QString& printerName, const QString& documentName,
                      const QByteArray& bytes, QString* error)
{
    const QByteArray name = printerName.toUtf8();
    const QByteArray title = documentName.toUtf8();
    // Job number 0 means that CUPS created no job, so there is nothing to cancel on that path.
    const int job =
        cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.constData(), 0, nullptr);
    if (job == 0) {
        *error = LastCupsError();
        return false;
    }
    // The final 1 marks this as the job's last document; HTTP_STATUS_CONTINUE means the server is
    // ready for the data.
    bool ok = cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, title.constData(),
                                CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE;
    if (ok)
        ok = cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(),
                                  static_cast<size_t>(bytes.size())) == HTTP_STATUS_CONTINUE;
    // The document is finished even after a failed write, so the connection is left clean.
    const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
    // IPP status codes up to this one are the successful ones; higher values are errors.
    if (ok && finished <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return true;
    *error = LastCupsError();
    // Cancelling is a request of its own and would replace the CUPS error text, so it comes after
    // the copy.
    cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
    return false;
}
#endif
