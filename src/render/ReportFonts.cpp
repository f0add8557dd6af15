#include "render/ReportFonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

// Registers the built-in faces once per process; the family name they carry, or empty when
// they could not be loaded (the system's own "Arial" is then used).
QString CarriedFamily()
{
    static const QString family = [] {
        QString name;
        for (const char* face :
             {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"}) {
            const QStringList families = QFontDatabase::applicationFontFamilies(
                QFontDatabase::addApplicationFont(QString::fromLatin1(face)));
            if (!families.isEmpty())
                name = families.first();
        }
        return name;
    }();
    return family;
}

} // namespace

QString ReportFontFamily(const QString& family)
{
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) != 0)
        return family;
    const QString carried = CarriedFamily();
    return carried.isEmpty() ? family : carried;
}
