/*
 * Turns the kBankFormats table into captions, command-line names and save dialog settings. Both
 * lists follow the table's order and are filled on first use; FormatFromText goes the other way,
 * from typed text to a format number.
 */
#include "core/export/ExportFormats.h"

#include "core/domain/OrderKindStatus.h"

namespace Export {

QString MenuCaption()
{
    return QStringLiteral("Izvoz u E-Nalog");
}

const QStringList& FormatCaptions()
{
    static const QStringList captions = [] {
        QStringList result;
        for (const BankFormatInfo& info : kBankFormats)
            result << info.caption.toString();
        return result;
    }();
    return captions;
}

const QStringList& FormatNames()
{
    static const QStringList names = [] {
        QStringList result;
        for (const BankFormatInfo& info : kBankFormats)
            result << info.name.toString();
        return result;
    }();
    return names;
}

bool IsXmlFormat(int format)
{
    // An unknown number gives null here and counts as not XML, so the save dialog then offers TXT.
    const BankFormatInfo* info = FindBankFormat(format);
    return info && info->fileType == BankFileType::Xml;
}

bool IsExportEnabledForKind(qint64 kindId)
{
    return OrderKindFromStored(kindId) == OrderKind::Transfer;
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
    // value() gives an empty text for a number outside the list, so the name then starts with the
    // underscore.
    return FormatCaptions().value(format) + QLatin1Char('_') +
           now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

std::optional<int> FormatFromText(const QString& text)
{
    // A whole number is taken before any caption and without a range check: " 99 " gives 99, and
    // the caller must cope with a number that is no format.
    bool isNumber = false;
    const int number = text.trimmed().toInt(&isNumber);
    if (isNumber)
        return number;
    for (const BankFormatInfo& info : kBankFormats)
        if (info.caption.compare(text.trimmed(), Qt::CaseInsensitive) == 0 ||
            info.name.compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return info.Number();
    return std::nullopt;
}

} // namespace Export
