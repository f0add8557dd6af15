#pragma once
// Finding QR codes on a bill the user already has: a picture (PNG, JPEG, the clipboard) or a PDF
// document whose pages are rendered first. Only the texts are returned; what they mean is the
// core's business. Every refusal is a ZornikError with the final Serbian message.
#include "core/ZornikError.h"

#include <QImage>
#include <QStringList>

class QrCodeReader {
public:
    // Pictures larger than this are refused before they are decoded (about a 7,000 × 7,000
    // scan); PDF pages are rendered at a lower resolution rather than beyond it.
    static constexpr qint64 kMaxPixels = 50'000'000;
    // A bill has a few pages; a longer document is read only this far.
    static constexpr int kMaxPdfPages = 50;

    // Whether this build can read QR codes at all.
    static bool IsAvailable();
    // The text of every QR code in the picture, in the order found; a code whose bytes are not
    // UTF-8 gives an empty text.
    static QStringList ReadImage(const QImage& image);
    // The QR texts of a PNG or JPEG picture or of a PDF document (told apart by their content).
    // A PDF's pages are rendered at 150 dpi, and a page without a code again at 300 dpi.
    static QStringList ReadFile(const QString& path);
};
