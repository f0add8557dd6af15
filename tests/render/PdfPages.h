#pragma once
// Reading PDF files back as a user's tools see them: pages rasterised by pdftoppm, QR symbols
// read by zbarimg, the text by pdftotext, the paper by pdfinfo; and how much of one picture's ink
// another one has.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace pdf_pages {

inline QByteArray RunTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

// The pages as grey PGM files in dir, in page order.
inline QStringList Rasterize(const QString& pdf, int dpi, const QString& dir,
                             const QString& prefix = QStringLiteral("page"))
{
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-gray"), pdf, QDir(dir).filePath(prefix)});
    QStringList pages;
    for (const QString& pgm :
         QDir(dir).entryList({prefix + QStringLiteral("-*.pgm")}, QDir::Files, QDir::Name))
        pages << QDir(dir).filePath(pgm);
    return pages;
}

// A page image as 8-bit grey.
inline QImage Gray(const QString& path)
{
    return QImage(path).convertToFormat(QImage::Format_Grayscale8);
}

inline QString Text(const QString& pdf)
{
    return QString::fromUtf8(RunTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
}

// The first page's size in points, as pdfinfo reports it.
inline QSizeF PageSizePoints(const QString& pdf)
{
    const QString info = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    static const QRegularExpression size(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"));
    const QRegularExpressionMatch match = size.match(info);
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())
                            : QSizeF();
}

// The payloads of the QR symbols zbarimg finds in a page image, one after the other as they are.
inline QByteArray ReadCodes(const QString& png)
{
    return RunTool(QStringLiteral("zbarimg"),
                   {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sbinary"),
                    QStringLiteral("--nodbus"), png});
}

// The share of a's dark pixels (grey below 128) that have a dark pixel of b within radius
// pixels, over the part both pictures cover; 0 when a has no dark pixel.
inline double InkCovered(const QImage& a, const QImage& b, int radius)
{
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    const int width = std::min(ga.width(), gb.width());
    const int height = std::min(ga.height(), gb.height());
    // b's ink grown by the radius, first along the rows, then along the columns.
    std::vector<char> rows(size_t(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        const uchar* line = gb.constScanLine(y);
        for (int x = 0; x < width; ++x)
            if (line[x] < 128)
                for (int d = std::max(0, x - radius); d <= std::min(width - 1, x + radius); ++d)
                    rows[size_t(y) * width + d] = 1;
    }
    std::vector<char> grown(rows.size(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[size_t(y) * width + x])
                for (int d = std::max(0, y - radius); d <= std::min(height - 1, y + radius); ++d)
                    grown[size_t(d) * width + x] = 1;
    qint64 ink = 0;
    qint64 covered = 0;
    for (int y = 0; y < height; ++y) {
        const uchar* line = ga.constScanLine(y);
        for (int x = 0; x < width; ++x)
            if (line[x] < 128) {
                ++ink;
                covered += grown[size_t(y) * width + x];
            }
    }
    return ink == 0 ? 0 : double(covered) / double(ink);
}

} // namespace pdf_pages
