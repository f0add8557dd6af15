#include "core/export/ExportFormats.h"

namespace Export {

QString MenuCaption()
{
    return QStringLiteral("Izvoz u E-Nalog");
}

const QStringList& FormatCaptions()
{
    static const QStringList captions = {
        QStringLiteral("ERSTE"),
        QStringLiteral("FX"),
        QStringLiteral("HALCOM"),
        QStringLiteral("HALCOM MULTI"),
        QStringLiteral("HALCOM NOVI"),
        QStringLiteral("OFFICE BANKING (TXT)"),
        QStringLiteral("OFFICE BANKING (XML)"),
        QString::fromUtf8("POŠTANSKA"),
        QStringLiteral("RAIFFEISEN (XML)"),
        QStringLiteral("SOCIETE GENERALE"),
    };
    return captions;
}

const QStringList& FormatNames()
{
    static const QStringList names = [] {
        QStringList result;
        for (QString caption : FormatCaptions()) {
            caption = caption.toLower().replace(QString::fromUtf8("š"), QStringLiteral("s"));
            QString name;
            for (const QChar c : caption) {
                if (c.isLetterOrNumber())
                    name += c;
                else if (!name.isEmpty() && !name.endsWith(QLatin1Char('-')))
                    name += QLatin1Char('-');
            }
            if (name.endsWith(QLatin1Char('-')))
                name.chop(1);
            result << name;
        }
        return result;
    }();
    return names;
}

bool IsXmlFormat(int format)
{
    return format == 6 || format == 8;
}

bool IsExportEnabledForKind(int kindId)
{
    return kindId == 1;
}

QString SaveDialogTitle()
{
    return QStringLiteral("Izvoz naloga");
}

QString SaveDialogFilter(int format)
{
    return IsXmlFormat(format) ? QStringLiteral("XML (*.xml)") : QStringLiteral("TXT (*.txt)");
}

QString SaveDialogDefaultSuffix(int format)
{
    return IsXmlFormat(format) ? QStringLiteral("xml") : QStringLiteral("txt");
}

QString ProposedFileName(int format, const QDateTime& now)
{
    return FormatCaptions().value(format) + QLatin1Char('_') +
           now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

std::optional<int> FormatFromText(const QString& text)
{
    bool isNumber = false;
    const int number = text.trimmed().toInt(&isNumber);
    if (isNumber)
        return number;
    for (int i = 0; i < kFormatCount; ++i)
        if (FormatCaptions().at(i).compare(text.trimmed(), Qt::CaseInsensitive) == 0 ||
            FormatNames().at(i).compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return std::nullopt;
}

} // namespace Export
