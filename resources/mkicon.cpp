// Draws the program's SVG icon as a square PNG of the given size, for the icon theme's fixed
// sizes. The SVG is read by Qt's SVG image plugin (libqt6svg6).
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const int size = QString::fromLocal8Bit(argv[2]).toInt();
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    reader.setScaledSize(QSize(size, size));
    const QImage image = reader.read();
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        qWarning("%s", qPrintable(reader.errorString()));
        return 1;
    }
    return 0;
}
