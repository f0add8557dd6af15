#pragma once
// The NBS IPS QR symbol of a payload as a picture for the laser slips and the command line.
#include <QImage>
#include <QString>

// Encodes the payload (UTF-8) at error correction level M in the smallest version from 1 to 13
// that holds it, with the mask of lowest penalty and no raising of the level, and draws it as a
// square RGB picture of (n + 8) × 6 pixels for n × n modules: each module 6 × 6 pixels, a quiet
// zone of 4 modules, dark modules black and the rest white. Throws IpsQrError when the payload does
// not fit version 13.
QImage DrawIpsQr(const QString& payload);
