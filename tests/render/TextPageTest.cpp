/*
 * Prints three lines through PrintTextPage into a temporary PDF and reads them back with the
 * pdftotext tool, so the finished file is checked and not the drawing calls.
 */
#include "render/TextPage.h"
#include "TestSupport.h"

#include <QPdfWriter>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The kind-3 page drawn into a PDF and read back as text: every line is there, in order,
// Serbian letters included.
TEST(TextPage, LinesReachThePage)
{
    SKIP_WITHOUT_TOOL("pdftotext");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("strana.pdf");
    const QStringList lines = {QString::fromUtf8("Petrović d.o.o.          Čačak"),
                               QStringLiteral("Uplata po racunu 12"), QStringLiteral("1.234,56")};
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        ASSERT_TRUE(PrintTextPage(writer, lines));
    }
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString read = QString::fromUtf8(text.readAllStandardOutput());
    qsizetype at = 0;
    for (const QString& line : lines) {
        // Only the first word of each line is sought, starting where the previous one was found,
        // so column spacing does not matter. A missing word gives -1, which is below the starting
        // point and fails.
        const qsizetype found = read.indexOf(line.simplified().section(' ', 0, 0), at);
        EXPECT_GE(found, at) << line.toStdString() << "\n" << read.toStdString();
        at = found;
    }
    EXPECT_TRUE(read.contains(QString::fromUtf8("Čačak")));
}

} // namespace
