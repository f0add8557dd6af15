#include "render/QrCodeReader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QStringDecoder>
#include <cmath>

#ifdef ZORNIK_WITH_QR_READER
#include <ZXing/ReadBarcode.h>
#include <poppler/qt6/poppler-qt6.h>
#endif

namespace {

[[noreturn]] void Refuse(const QString& message)
{
    throw ZornikError(message);
}

#ifdef ZORNIK_WITH_QR_READER

QString FileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

[[noreturn]] void RefuseTooLarge(qint64 width, qint64 height)
{
    Refuse(QString::fromUtf8("Slika je prevelika za čitanje QR koda (%1 × %2 tačaka).")
               .arg(width)
               .arg(height));
}

void IgnorePopplerMessage(const QString&, const QVariant&) {}

// Qt's image plugins print their own complaints about a damaged file; the refusal says it to the
// user, so they are held back while a picture is read.
class QuietImagePlugins {
public:
    QuietImagePlugins() : previous_(qInstallMessageHandler(Drop)) {}
    ~QuietImagePlugins() { qInstallMessageHandler(previous_); }
    QuietImagePlugins(const QuietImagePlugins&) = delete;
    QuietImagePlugins& operator=(const QuietImagePlugins&) = delete;

private:
    static void Drop(QtMsgType, const QMessageLogContext&, const QString&) {}
    QtMessageHandler previous_;
};

QImage ReadPicture(const QString& path)
{
    const QuietImagePlugins quiet;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // A photo taken sideways is turned upright as a viewer would show it.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > QrCodeReader::kMaxPixels)
        RefuseTooLarge(size.width(), size.height());
    const QImage image = reader.read();
    if (image.isNull())
        Refuse(QString::fromUtf8("Datoteka „%1“ nije ispravna slika (PNG, JPEG) ni PDF.")
                   .arg(FileName(path)));
    return image;
}

QStringList ReadPdf(const QString& path)
{
    Poppler::setDebugErrorFunction(IgnorePopplerMessage, QVariant());
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document)
        Refuse(QString::fromUtf8("Datoteka „%1“ nije ispravan PDF.").arg(FileName(path)));
    if (document->isLocked())
        Refuse(QString::fromUtf8("PDF „%1“ je zaštićen lozinkom.").arg(FileName(path)));
    document->setRenderHint(Poppler::Document::Antialiasing);
    QStringList texts;
    const int pages = std::min(document->numPages(), QrCodeReader::kMaxPdfPages);
    for (int index = 0; index < pages; ++index) {
        const std::unique_ptr<Poppler::Page> page = document->page(index);
        if (!page)
            continue;
        const QSizeF points = page->pageSizeF();
        const double squareInches = points.width() / 72.0 * points.height() / 72.0;
        if (!(squareInches > 0))
            continue;
        // A page so large that 150 dpi would pass the limit is rendered as finely as it allows.
        const double maxDpi = std::sqrt(double(QrCodeReader::kMaxPixels) / squareInches);
        for (const double wanted : {150.0, 300.0}) {
            const double dpi = std::min(wanted, maxDpi);
            const QStringList found = QrCodeReader::ReadImage(page->renderToImage(dpi, dpi));
            texts << found;
            if (!found.isEmpty() || dpi < wanted)
                break;
        }
    }
    return texts;
}

#endif

} // namespace

bool QrCodeReader::IsAvailable()
{
#ifdef ZORNIK_WITH_QR_READER
    return true;
#else
    return false;
#endif
}

QStringList QrCodeReader::ReadImage(const QImage& image)
{
#ifdef ZORNIK_WITH_QR_READER
    if (image.isNull())
        return {};
    if (qint64(image.width()) * image.height() > kMaxPixels)
        RefuseTooLarge(image.width(), image.height());
    // A transparent screenshot is read as shown on a white page, not on black.
    QImage gray(image.size(), QImage::Format_Grayscale8);
    gray.fill(Qt::white);
    {
        QPainter painter(&gray);
        painter.drawImage(0, 0, image);
    }
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(),
                                ZXing::ImageFormat::Lum, int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    QStringList texts;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        // The NBS code is UTF-8 by its own rule; bytes that are not are not guessed at.
        const ZXing::ByteArray& bytes = result.bytes();
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        texts << (utf8.hasError() ? QString() : text);
    }
    return texts;
#else
    Q_UNUSED(image);
    Refuse(QString::fromUtf8("Čitanje QR koda nije dostupno u ovoj verziji programa."));
#endif
}

QStringList QrCodeReader::ReadFile(const QString& path)
{
#ifdef ZORNIK_WITH_QR_READER
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Refuse(QString::fromUtf8("Datoteku „%1“ nije moguće otvoriti.").arg(FileName(path)));
    // Some programs put a few bytes before the PDF header; readers allow 1,024.
    const bool isPdf = file.read(1024).contains("%PDF-");
    file.close();
    return isPdf ? ReadPdf(path) : ReadImage(ReadPicture(path));
#else
    Q_UNUSED(path);
    Refuse(QString::fromUtf8("Čitanje QR koda nije dostupno u ovoj verziji programa."));
#endif
}
