#include "render/TextPage.h"

#include <QFont>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

bool PrintTextPage(QPagedPaintDevice& device, const QStringList& lines)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    QFont font(QStringLiteral("Lucida Console"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font, &device);
    // The extent height of a text line, as the height of "I" is measured on a printer canvas.
    const int h = metrics.height();
    // Positions are the tops of the lines; QPainter draws at the baseline.
    int top = h - 40;
    for (const QString& line : lines) {
        painter.drawText(200, top + metrics.ascent(), line);
        top += h + 7;
    }
    return painter.end();
}
