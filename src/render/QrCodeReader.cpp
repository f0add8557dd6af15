#include "render/QrCodeReader.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <memory>

#ifdef ZORNIK_WITH_QR_READER
#include <Error.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <SplashOutputDev.h>
#include <Stream.h>
#include <splash/SplashBitmap.h>
#include <zbar.h>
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

void IgnorePopplerMessage(ErrorCategory, Goffset, const char*) {}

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

// The two picture formats the program promises, by their signatures; no other decoder (SVG,
// which needs fonts, TIFF, WebP …) is ever given a user's file.
QByteArray PictureFormat(const QByteArray& head)
{
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return QByteArrayLiteral("png");
    if (head.startsWith("\xFF\xD8\xFF"))
        return QByteArrayLiteral("jpeg");
    return {};
}

[[noreturn]] void RefuseFormat(const QString& name)
{
    Refuse(QString::fromUtf8("Datoteka „%1“ nije ispravna slika (PNG, JPEG) ni PDF.").arg(name));
}

QImage ReadPicture(QIODevice& device, const QByteArray& format, const QString& name)
{
    const QuietImagePlugins quiet;
    QImageReader reader(&device, format);
    reader.setAutoDetectImageFormat(false);
    // A photo taken sideways is turned upright as a viewer would show it.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid()) {
        const qint64 pixels = qint64(size.width()) * size.height();
        if (pixels > QrCodeReader::kMaxPixels)
            RefuseTooLarge(size.width(), size.height());
        // Qt's own 128 MB stops a 600 dpi A4 scan; no decoder gives more than 8 bytes a pixel.
        const qint64 megabytes = pixels * 8 / (1024 * 1024) + 1;
        reader.setAllocationLimit(std::max(reader.allocationLimit(), int(megabytes)));
    }
    const QImage image = reader.read();
    if (image.isNull())
        RefuseFormat(name);
    return image;
}

QString Seconds(std::chrono::milliseconds time)
{
    return QString::number(double(time.count()) / 1000.0)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

// "Strana 7: " or "Strane 7–9: " with the verb in the right number.
QString SkippedPages(int first, int last, const QString& reason)
{
    if (first == last)
        return QString::fromUtf8("Strana %1: nije pročitana, %2").arg(first).arg(reason);
    return QString::fromUtf8("Strane %1–%2: nisu pročitane, %3").arg(first).arg(last).arg(reason);
}

// The clock and the stop request poppler asks about while it draws a page.
struct RenderWatch {
    enum class Stopped { No, Page, Document, User };

    QElapsedTimer document;
    QElapsedTimer page;
    std::chrono::milliseconds pageLimit{};
    std::chrono::milliseconds documentLimit{};
    std::stop_token stop;
    Stopped stopped = Stopped::No;

    bool ShouldStop()
    {
        if (stop.stop_requested())
            stopped = Stopped::User;
        else if (document.elapsed() >= documentLimit.count())
            stopped = Stopped::Document;
        else if (page.elapsed() >= pageLimit.count())
            stopped = Stopped::Page;
        return stopped != Stopped::No;
    }
};

bool ShouldAbortRender(void* watch)
{
    return static_cast<RenderWatch*>(watch)->ShouldStop();
}

// Poppler asks its abort callback only every few operators of one content stream, and a form
// drawn from a form starts that count anew: a form drawn ten times over eight levels is never
// asked about. Past the budget this device takes over every form and draws nothing of it.
class BudgetedSplash : public SplashOutputDev {
public:
    BudgetedSplash(RenderWatch& watch, SplashColorPtr paper)
        : SplashOutputDev(splashModeXBGR8, 4, false, paper), watch_(watch)
    {
    }
    bool useDrawForm() override { return watch_.ShouldStop(); }
    void drawForm(Ref) override {}

private:
    RenderWatch& watch_;
};

QImage RenderPage(PDFDoc& document, int number, double dpi, RenderWatch& watch)
{
    SplashColor paper = {255, 255, 255};
    BudgetedSplash device(watch, paper);
    device.setVectorAntialias(true);
    device.startDoc(&document);
    document.displayPageSlice(&device, number, dpi, dpi, 0, false, true, false, -1, -1, -1, -1,
                              ShouldAbortRender, &watch);
    SplashBitmap* bitmap = device.getBitmap();
    if (!bitmap || !bitmap->getDataPtr() || bitmap->getWidth() <= 0 || bitmap->getHeight() <= 0)
        return {};
    // XBGR8 is Qt's RGB32 byte for byte.
    return QImage(bitmap->getDataPtr(), bitmap->getWidth(), bitmap->getHeight(),
                  bitmap->getRowSize(), QImage::Format_RGB32)
        .copy();
}

std::unique_ptr<PDFDoc> LoadPdf(const QByteArray& bytes)
{
    // Poppler keeps its settings in one object of its own, made once.
    static const bool ready = [] {
        if (!globalParams)
            globalParams = std::make_unique<GlobalParams>();
        setErrorCallback(IgnorePopplerMessage);
        return true;
    }();
    Q_UNUSED(ready);
    // The stream reads the bytes in place; the caller keeps them alive with the document.
    return std::make_unique<PDFDoc>(
        new MemStream(bytes.constData(), 0, bytes.size(), Object(objNull)));
}

QrFileCodes ReadPdf(const QByteArray& bytes, const QString& name, const QrRenderBudget& budget,
                    std::stop_token stop)
{
    const std::unique_ptr<PDFDoc> document = LoadPdf(bytes);
    if (!document->isOk() && document->getErrorCode() == errEncrypted)
        Refuse(QString::fromUtf8("PDF „%1“ je zaštićen lozinkom.").arg(name));
    if (!document->isOk())
        Refuse(QString::fromUtf8("Datoteka „%1“ nije ispravan PDF.").arg(name));
    QrFileCodes found;
    RenderWatch watch;
    watch.pageLimit = budget.page;
    watch.documentLimit = budget.document;
    watch.stop = stop;
    watch.document.start();
    const QString damaged = QString::fromUtf8("strana je oštećena.");
    const int pageCount = document->getNumPages();
    const int pages = std::min(pageCount, QrCodeReader::kMaxPdfPages);
    // The finest a page may be rendered: a page so large that 150 dpi would pass the picture
    // limit is rendered as finely as the limit allows. 0 for a damaged page.
    const auto maxDpi = [&document](int number) {
        if (!document->getPage(number))
            return 0.0;
        const double squareInches =
            document->getPageCropWidth(number) / 72.0 * document->getPageCropHeight(number) / 72.0;
        return squareInches > 0 ? std::sqrt(double(QrCodeReader::kMaxPixels) / squareInches) : 0.0;
    };
    // Renders and reads one page; false when the watch stopped it or it could not be drawn.
    const auto readPage = [&](int number, double dpi) {
        watch.page.start();
        watch.stopped = RenderWatch::Stopped::No;
        const QImage image =
            watch.ShouldStop() ? QImage() : RenderPage(*document, number, dpi, watch);
        if (watch.stopped == RenderWatch::Stopped::User)
            throw QrReadCancelled();
        if (watch.stopped != RenderWatch::Stopped::No || image.isNull())
            return false;
        for (const QString& text : QrCodeReader::ReadImage(image))
            found.codes.append({text, number});
        return true;
    };

    // Every page once at 150 dpi.
    struct PlainPage {
        int number;
        qint64 milliseconds;
    };
    QList<PlainPage> withoutCode;
    for (int number = 1; number <= pages; ++number) {
        if (stop.stop_requested())
            throw QrReadCancelled();
        const double dpi = std::min(150.0, maxDpi(number));
        const qsizetype before = found.codes.size();
        if (dpi > 0 && readPage(number, dpi)) {
            if (found.codes.size() == before && dpi == 150.0)
                withoutCode.append({number, watch.page.elapsed()});
            continue;
        }
        if (watch.stopped == RenderWatch::Stopped::Document) {
            found.skippedPages << SkippedPages(
                number, pages,
                QString::fromUtf8("vreme za čitanje dokumenta (%1 s) je isteklo.")
                    .arg(Seconds(budget.document)));
            break;
        }
        found.skippedPages << SkippedPages(
            number, number,
            watch.stopped == RenderWatch::Stopped::Page
                ? QString::fromUtf8("crtanje strane traje duže od %1 s.").arg(Seconds(budget.page))
                : damaged);
    }
    // Then the first pages without a code again at 300 dpi, for a small code, with the time
    // left; a finer pass costs about four times the first, so a slow page does not get one.
    // Each page was read once, so a finer pass that is cut short is not reported.
    constexpr int kFinePasses = 10;
    for (const PlainPage& page :
         withoutCode.first(std::min<qsizetype>(withoutCode.size(), kFinePasses))) {
        if (page.milliseconds * 5 > budget.page.count())
            continue;
        if (!readPage(page.number, std::min(300.0, maxDpi(page.number))) &&
            watch.stopped == RenderWatch::Stopped::Document)
            break;
    }
    std::stable_sort(found.codes.begin(), found.codes.end(),
                     [](const FoundQrCode& a, const FoundQrCode& b) { return a.page < b.page; });
    if (pageCount > pages)
        found.skippedPages << SkippedPages(
            pages + 1, pageCount,
            QString::fromUtf8("čita se najviše %1 strana.").arg(QrCodeReader::kMaxPdfPages));
    return found;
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
    // zbar reads a plain 8-bit grey picture, row after row with no padding between them.
    QByteArray pixels(qsizetype(gray.width()) * gray.height(), Qt::Uninitialized);
    for (int y = 0; y < gray.height(); ++y)
        std::copy_n(gray.constScanLine(y), gray.width(),
                    pixels.data() + qsizetype(y) * gray.width());
    const std::unique_ptr<zbar::zbar_image_scanner_t, void (*)(zbar::zbar_image_scanner_t*)>
        scanner(zbar::zbar_image_scanner_create(), zbar::zbar_image_scanner_destroy);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    // The bytes as they are in the code: zbar would otherwise guess a character set.
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 1);
    const std::unique_ptr<zbar::zbar_image_t, void (*)(zbar::zbar_image_t*)> picture(
        zbar::zbar_image_create(), zbar::zbar_image_destroy);
    zbar::zbar_image_set_format(picture.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(picture.get(), unsigned(gray.width()), unsigned(gray.height()));
    zbar::zbar_image_set_data(picture.get(), pixels.constData(), unsigned(pixels.size()), nullptr);
    QStringList texts;
    if (zbar::zbar_scan_image(scanner.get(), picture.get()) <= 0)
        return texts;
    for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(picture.get()); symbol;
         symbol = zbar::zbar_symbol_next(symbol)) {
        // The NBS code is UTF-8 by its own rule; bytes that are not are not guessed at.
        const QByteArrayView bytes(zbar::zbar_symbol_get_data(symbol),
                                   qsizetype(zbar::zbar_symbol_get_data_length(symbol)));
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        texts << (utf8.hasError() ? QString() : text);
    }
    return texts;
#else
    Q_UNUSED(image);
    Refuse(QString::fromUtf8("Čitanje QR koda nije dostupno u ovoj verziji programa."));
#endif
}

QrReadCancelled::QrReadCancelled() : ZornikError(QString::fromUtf8("Čitanje QR koda je prekinuto."))
{
}

QrFileCodes QrCodeReader::ReadFile(const QString& path, const QrRenderBudget& budget,
                                   std::stop_token stop)
{
#ifdef ZORNIK_WITH_QR_READER
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Refuse(QString::fromUtf8("Datoteku „%1“ nije moguće otvoriti.").arg(FileName(path)));
    return ReadDevice(file, FileName(path), budget, stop);
#else
    Q_UNUSED(path);
    Q_UNUSED(budget);
    Q_UNUSED(stop);
    Refuse(QString::fromUtf8("Čitanje QR koda nije dostupno u ovoj verziji programa."));
#endif
}

QrFileCodes QrCodeReader::ReadData(const QByteArray& data, const QString& name,
                                   const QrRenderBudget& budget, std::stop_token stop)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return ReadDevice(buffer, name, budget, stop);
}

QrFileCodes QrCodeReader::ReadDevice(QIODevice& device, const QString& name,
                                     const QrRenderBudget& budget, std::stop_token stop)
{
#ifdef ZORNIK_WITH_QR_READER
    // Some programs put a few bytes before the PDF header; readers allow 1,024.
    const QByteArray head = device.peek(1024);
    if (head.contains("%PDF-"))
        return ReadPdf(device.readAll(), name, budget, stop);
    const QByteArray format = PictureFormat(head);
    if (format.isEmpty())
        RefuseFormat(name);
    QrFileCodes found;
    for (const QString& text : ReadImage(ReadPicture(device, format, name)))
        found.codes.append({text, 0});
    return found;
#else
    Q_UNUSED(device);
    Q_UNUSED(name);
    Q_UNUSED(budget);
    Q_UNUSED(stop);
    Refuse(QString::fromUtf8("Čitanje QR koda nije dostupno u ovoj verziji programa."));
#endif
}
