// Renders the user manual from HTML to PDF: A4 with 20 mm margins, every chapter (<h2>) on a new
// page, the pictures of the program's windows from a folder, a table of contents with page
// numbers where the source says <!-- sadrzaj -->, and the page number under every page.
// Usage: zornik-mkhelp help.html PICTURES_FOLDER help.pdf
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>

namespace {

// The layout works in 96-dpi units, as on screen; the pages are drawn scaled to the writer.
constexpr qreal kLayoutDpi = 96;
constexpr qreal kFooterMm = 10;

QString TableOfContents(const QStringList& titles, const QList<int>& pages)
{
    QString html =
        QString::fromUtf8("<p><b>Sadržaj</b></p><table width=\"100%\" cellpadding=\"2\">");
    for (qsizetype i = 0; i < titles.size(); ++i)
        html += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td></tr>")
                    .arg(titles[i])
                    .arg(pages.value(i));
    return html + QStringLiteral("</table>");
}

// The page (from 1) on which each chapter heading lands.
QList<int> ChapterPages(QTextDocument& document)
{
    QList<int> pages;
    const qreal pageHeight = document.pageSize().height();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (block.blockFormat().headingLevel() == 2)
            pages << int(document.documentLayout()->blockBoundingRect(block).top() / pageHeight) +
                         1;
    return pages;
}

// Every picture at the width its <img> asks for or its own, at most maxWidth, in its own
// proportions; the pixels are kept for print.
void FitPictures(QTextDocument& document, qreal maxWidth)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (!format.isValid())
                continue;
            const QImage image =
                document.resource(QTextDocument::ImageResource, QUrl(format.name()))
                    .value<QImage>();
            // The width the source asks for, else the picture's own, at most maxWidth.
            const qreal width = qMin(format.width() > 0 ? format.width() : image.width(), maxWidth);
            format.setWidth(width);
            format.setHeight(image.height() * width / image.width());
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 4)
        return 2;
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly))
        return 1;
    const QString html = QString::fromUtf8(source.readAll());
    const QDir pictures(QString::fromLocal8Bit(argv[2]));

    QPdfWriter writer(QString::fromLocal8Bit(argv[3]));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    writer.setTitle(QStringLiteral("ZORNIK APP - uputstvo"));
    writer.setCreator(QStringLiteral("ZORNIK APP"));
    const QRectF paper = writer.pageLayout().paintRectPixels(writer.resolution());
    const qreal scale = writer.resolution() / kLayoutDpi;
    const qreal footer = kFooterMm / 25.4 * writer.resolution();
    const QSizeF pageSize(paper.width() / scale, (paper.height() - footer) / scale);

    QTextDocument document;
    // A little room above the first line of a page for accents that rise above the line.
    document.setDocumentMargin(6);
    document.setDefaultStyleSheet(QStringLiteral("h2 { page-break-before: always; }"));
    for (const QString& name : pictures.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        const QImage image(pictures.filePath(name));
        if (image.isNull())
            return 1;
        document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    }

    // The contents take the same lines whatever the numbers, so the pages settle at once; a
    // second round only confirms them.
    QStringList titles;
    const QRegularExpression heading(QStringLiteral("<h2>(.*?)</h2>"));
    for (auto it = heading.globalMatch(html); it.hasNext();)
        titles << it.next().captured(1);
    QList<int> pages;
    for (int round = 0; round < 3; ++round) {
        document.setHtml(QString(html).replace(QStringLiteral("<!-- sadrzaj -->"),
                                               TableOfContents(titles, pages)));
        FitPictures(document, pageSize.width());
        document.setPageSize(pageSize);
        const QList<int> found = ChapterPages(document);
        if (found == pages)
            break;
        pages = found;
    }
    if (pages.size() != titles.size()) {
        std::fprintf(stderr, "chapters: %d headings, %d pages\n", int(titles.size()),
                     int(pages.size()));
        return 1;
    }

    QPainter painter(&writer);
    // Screenshots stay sharp: no JPEG for the pictures.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    QFont numberFont(QStringLiteral("DejaVu Sans"));
    numberFont.setPointSizeF(9);
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0)
            writer.newPage();
        painter.save();
        painter.scale(scale, scale);
        painter.translate(0, -page * pageSize.height());
        QAbstractTextDocumentLayout::PaintContext context;
        // Half the page's margins stay outside the clip, so that the layout's first line of the
        // next page, which begins right at the boundary, is not drawn here as well.
        const qreal margin = document.documentMargin() / 2;
        context.clip = QRectF(0, page * pageSize.height() + margin, pageSize.width(),
                              pageSize.height() - 2 * margin);
        painter.setClipRect(context.clip);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
        painter.setFont(numberFont);
        painter.drawText(QRectF(0, paper.height() - footer, paper.width(), footer),
                         Qt::AlignHCenter | Qt::AlignBottom, QString::number(page + 1));
    }
    return painter.end() ? 0 : 1;
}
