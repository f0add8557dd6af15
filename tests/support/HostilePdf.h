#pragma once
// Small PDF files written byte by byte, as a hostile or careless sender may make them: a page
// whose form is drawn ten times over eight levels (10^8 fills from 2 KB), pages that carry a QR
// symbol as plain filled squares, and documents of many pages.
#include <QByteArray>
#include <QImage>
#include <QList>

namespace hostile_pdf {

// A page's content stream that fills the dark modules of a QR picture drawn as DrawIpsQr draws
// it (6 pixels a module), 4 points a module, from 100 points left and 300 up.
inline QByteArray QrSquares(const QImage& picture)
{
    QByteArray content = "0 g\n";
    const int modules = picture.width() / 6;
    for (int y = 0; y < modules; ++y)
        for (int x = 0; x < modules; ++x)
            if (qGray(picture.pixel(x * 6 + 3, y * 6 + 3)) < 128)
                content += QByteArray::number(100 + x * 4) + ' ' +
                           QByteArray::number(300 + (modules - 1 - y) * 4) + " 4 4 re\n";
    return content + "f\n";
}

// The content of a page that draws the first form: with fanOut forms each drawing the next
// ten times, the last one filling a square, the page fills 10^depth squares.
inline QByteArray FanOutPage()
{
    return "/X0 Do\n";
}

// A document of these page contents; every page and form shares one resource dictionary that
// names forms X0 .. X(depth - 1), each drawing the next fanOut times (the last fills a square).
inline QByteArray Build(const QList<QByteArray>& pages, int depth = 8, int fanOut = 10)
{
    QList<QByteArray> objects;
    const int formStart = 4;
    const int pageStart = formStart + depth;
    QByteArray kids;
    for (int page = 0; page < pages.size(); ++page)
        kids += QByteArray::number(pageStart + 2 * page) + " 0 R ";
    objects << "<< /Type /Catalog /Pages 2 0 R >>";
    objects << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) +
                   " >>";
    QByteArray forms;
    for (int form = 0; form < depth; ++form)
        forms +=
            "/X" + QByteArray::number(form) + ' ' + QByteArray::number(formStart + form) + " 0 R ";
    objects << "<< /XObject << " + forms + ">> >>";
    for (int form = 0; form < depth; ++form) {
        QByteArray content;
        if (form + 1 < depth)
            for (int copy = 0; copy < fanOut; ++copy)
                content += "/X" + QByteArray::number(form + 1) + " Do ";
        else
            content = "0 0 1 1 re f";
        objects << "<< /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources 3 0 R "
                   "/Length " +
                       QByteArray::number(content.size()) + " >>\nstream\n" + content +
                       "\nendstream";
    }
    for (int page = 0; page < pages.size(); ++page) {
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources 3 0 R "
                   "/Contents " +
                       QByteArray::number(pageStart + 2 * page + 1) + " 0 R >>";
        objects << "<< /Length " + QByteArray::number(pages[page].size()) + " >>\nstream\n" +
                       pages[page] + "\nendstream";
    }
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int index = 0; index < objects.size(); ++index) {
        offsets << pdf.size();
        pdf += QByteArray::number(index + 1) + " 0 obj\n" + objects[index] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace hostile_pdf
