/*
 * Encodes a payload as a QR symbol with qrcodegen and paints it into a picture. Encode turns the
 * encoder's overflow exception into one of the program's own, and DrawIpsQr enlarges the modules
 * and adds the white border.
 */
#include "render/IpsQrPicture.h"

#include "core/print/IpsQr.h"

#include <algorithm>
#include <qrcodegen.hpp>

namespace {

constexpr int kModulePixels = 6;
constexpr int kQuietZoneModules = 4;
constexpr int kMaxVersion = 13;

qrcodegen::QrCode Encode(const QString& payload)
{
    using qrcodegen::QrCode;
    using qrcodegen::QrSegment;
    const QByteArray utf8 = payload.toUtf8();
    try {
        return QrCode::encodeSegments(QrSegment::makeSegments(utf8.constData()),
                                      QrCode::Ecc::MEDIUM, QrCode::MIN_VERSION, kMaxVersion, -1,
                                      false);
    } catch (const qrcodegen::data_too_long&) {
        // The handlers of the program catch the program's own errors, not the encoder's.
        throw IpsQrTooLong();
    }
}

} // namespace

QImage DrawIpsQr(const QString& payload)
{
    const qrcodegen::QrCode code = Encode(payload);
    const int modules = code.getSize();
    // Version 1 has 21 modules a side, giving (21 + 8) × 6 = 174 pixels; version 13 has 69, giving
    // 462.
    const int side = (modules + 2 * kQuietZoneModules) * kModulePixels;
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QRgb black = qRgb(0, 0, 0);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // Light modules need no work, since the picture was filled white.
            if (!code.getModule(x, y))
                continue;
            const int left = (x + kQuietZoneModules) * kModulePixels;
            const int top = (y + kQuietZoneModules) * kModulePixels;
            for (int row = top; row < top + kModulePixels; ++row) {
                // An RGB32 pixel is one QRgb, so the offsets below count pixels, not bytes.
                auto* line = reinterpret_cast<QRgb*>(picture.scanLine(row));
                std::fill(line + left, line + left + kModulePixels, black);
            }
        }
    }
    return picture;
}
