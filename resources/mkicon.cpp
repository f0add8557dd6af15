// Draws an SVG picture as square PNG files of the given sizes:
//   zornik-mkicon SVG PNG SIZE [PNG SIZE]...
// The SVG is read by Qt's SVG image plugin (libqt6svg6) at build time only: the program itself
// loads the PNG files, so it needs no SVG plugin where it runs.
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 4 || argc % 2 != 0)
        return 2;
    const QString svg = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i + 1 < argc; i += 2) {
        const int size = QString::fromLocal8Bit(argv[i + 1]).toInt();
        QImageReader reader(svg);
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read();
        if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[i]), "PNG")) {
            qWarning("%s: %s", qPrintable(svg), qPrintable(reader.errorString()));
            return 1;
        }
    }
    return 0;
}
