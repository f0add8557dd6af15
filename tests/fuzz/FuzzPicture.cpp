// Pictures and PDF documents as a bill may come, read as the command line reads them (no fonts,
// no window system): any bytes give codes and the pages left out, or a refusal with a message;
// never a crash, a hang or a decoder the program does not promise.
#include "FuzzSupport.h"
#include "render/QrCodeReader.h"

#include <chrono>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Init();
    using namespace std::chrono_literals;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QrFileCodes found;
    try {
        // A short budget, so that a slow page ends as a page left out within the run's timeout.
        found = QrCodeReader::ReadData(bytes, QStringLiteral("racun.pdf"), {500ms, 2s});
    } catch (const QrReadCancelled&) {
        fuzz::Check(false, "cancelled without a stop request");
    } catch (const ZornikError& refused) {
        fuzz::Check(!refused.message().isEmpty(), "refusal without a message");
        return 0;
    }
    for (const FoundQrCode& code : found.codes)
        fuzz::Check(code.page >= 0 && code.page <= QrCodeReader::kMaxPdfPages, "page number",
                    QString::number(code.page));
    for (const QString& line : found.skippedPages)
        fuzz::Check(line.startsWith(QStringLiteral("Strana ")) ||
                        line.startsWith(QStringLiteral("Strane ")),
                    "page left out", line);
    // What was found reads as payloads or as refusals, whatever the texts are.
    try {
        ReadIpsQrCodes(found.codes, found.skippedPages);
    } catch (const IpsQrError& refused) {
        fuzz::Check(!refused.message().isEmpty(), "code refusal without a message");
    }
    return 0;
}
