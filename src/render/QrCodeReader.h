#pragma once
// Finding QR codes on a bill the user already has: a picture (PNG, JPEG, the clipboard) or a PDF
// document whose pages are rendered first. Only the texts are returned, with every page that was
// not read and why; what the texts mean is the core's business. Every refusal is a ZornikError
// with the final Serbian message.
#include "core/ZornikError.h"
#include "core/print/IpsQrReader.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <chrono>
#include <stop_token>

class QIODevice;

// The user stopped the reading; nothing was read.
class QrReadCancelled : public ZornikError {
public:
    QrReadCancelled();
};

// The codes of one file and the lines for the pages that were not read.
struct QrFileCodes {
    QList<FoundQrCode> codes;
    QStringList skippedPages;
};

// How long PDF pages may take to render: a page that takes longer is left out, and when the
// document's time is used up the remaining pages are.
struct QrRenderBudget {
    std::chrono::milliseconds page{10'000};
    std::chrono::milliseconds document{30'000};
};

class QrCodeReader {
public:
    // Pictures larger than this are refused before they are decoded (a 600 dpi A4 scan is
    // 35 million); PDF pages are rendered at a lower resolution rather than beyond it.
    static constexpr qint64 kMaxPixels = 50'000'000;
    // A bill has a few pages; a longer document is read only this far.
    static constexpr int kMaxPdfPages = 50;

    // Whether this build can read QR codes at all.
    static bool IsAvailable();
    // The text of every QR code in the picture, in the order found; a code whose bytes are not
    // UTF-8 gives an empty text.
    static QStringList ReadImage(const QImage& image);
    // The QR codes of a PNG or JPEG picture or of a PDF document, told apart by their content;
    // anything else is refused. A PDF's pages are rendered at 150 dpi, and a page without a code
    // again at 300 dpi when the first pass was quick. A stop request ends the reading with
    // QrReadCancelled.
    static QrFileCodes ReadFile(const QString& path, const QrRenderBudget& budget = {},
                                std::stop_token stop = {});
    // The same from bytes held in memory; name is the file name messages use.
    static QrFileCodes ReadData(const QByteArray& data, const QString& name,
                                const QrRenderBudget& budget = {}, std::stop_token stop = {});

private:
    static QrFileCodes ReadDevice(QIODevice& device, const QString& name,
                                  const QrRenderBudget& budget, std::stop_token stop);
};
