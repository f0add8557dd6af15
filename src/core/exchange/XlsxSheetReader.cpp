#include "core/exchange/XlsxSheetReader.h"

#include "core/ZornikError.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>
#include <optional>
#include <zip.h>

namespace {

[[noreturn]] void Unreadable(const QString& fileName)
{
    throw ZornikError(
        QStringLiteral("Fajl %1 nije moguće pročitati kao Excel radnu svesku (.xlsx).")
            .arg(fileName));
}

class ZipArchive {
public:
    explicit ZipArchive(const QString& fileName) : fileName_(fileName)
    {
        int error = 0;
        archive_ = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &error);
        if (!archive_)
            Unreadable(fileName);
    }
    ~ZipArchive() { zip_discard(archive_); }
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // The part's bytes; no value when the archive has no such part.
    std::optional<QByteArray> Part(const QString& name) const
    {
        const QByteArray utf8 = name.toUtf8();
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(archive_, utf8.constData(), ZIP_FL_NOCASE, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE))
            return std::nullopt;
        zip_file_t* file = zip_fopen(archive_, utf8.constData(), ZIP_FL_NOCASE);
        if (!file)
            Unreadable(fileName_);
        QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
        const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size)
            Unreadable(fileName_);
        return bytes;
    }

private:
    QString fileName_;
    zip_t* archive_ = nullptr;
};

struct Relationship {
    QString id;
    QString type;
    QString target;
};

// The folder a part lives in ("xl/" for "xl/workbook.xml"; "" for the root).
QString FolderOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

QString RelsOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return FolderOf(part) + QStringLiteral("_rels/") + part.mid(slash + 1) +
           QStringLiteral(".rels");
}

QString ResolveTarget(const QString& sourceFolder, const QString& target)
{
    if (target.startsWith(u'/'))
        return target.mid(1);
    return QDir::cleanPath(sourceFolder + target);
}

QList<Relationship> ReadRelationships(const ZipArchive& zip, const QString& relsPart)
{
    QList<Relationship> result;
    const auto bytes = zip.Part(relsPart);
    if (!bytes)
        return result;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"Relationship") {
            const auto attrs = xml.attributes();
            result.append({attrs.value(QLatin1String("Id")).toString(),
                           attrs.value(QLatin1String("Type")).toString(),
                           attrs.value(QLatin1String("Target")).toString()});
        }
    }
    return result;
}

std::optional<QString> TargetOfType(const QList<Relationship>& rels, const QString& folder,
                                    QStringView typeEnd)
{
    for (const Relationship& rel : rels)
        if (rel.type.endsWith(typeEnd))
            return ResolveTarget(folder, rel.target);
    return std::nullopt;
}

// The text of an <si> or <is> element: its <t> texts joined, phonetic runs (<rPh>) left out.
// The reader stands on the element's start and ends on its end.
QString ReadStringItem(QXmlStreamReader& xml)
{
    QString text;
    const QString element = xml.name().toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh")
                ++phonetic;
            else if (xml.name() == u"t") {
                const QString t = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (phonetic == 0)
                    text += t;
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh")
                --phonetic;
            else if (xml.name() == element)
                break;
        }
    }
    return text;
}

QStringList ReadSharedStrings(const ZipArchive& zip, const QString& part)
{
    QStringList strings;
    const auto bytes = zip.Part(part);
    if (!bytes)
        return strings;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si")
            strings.append(ReadStringItem(xml));
    }
    return strings;
}

// "AB12" → column 27 (from 0); -1 when the reference has no letters.
int ColumnOfReference(QStringView ref)
{
    int column = 0;
    int letters = 0;
    for (QChar ch : ref) {
        const char16_t u = ch.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            break;
        column = column * 26 + (u - u'A' + 1);
        ++letters;
    }
    return letters == 0 ? -1 : column - 1;
}

SheetCell CellFromXml(QXmlStreamReader& xml, const QStringList& shared)
{
    const QString type = xml.attributes().value(QLatin1String("t")).toString();
    QString value;
    QString inlineText;
    bool hasValue = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"v") {
                value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                hasValue = true;
            } else if (xml.name() == u"is") {
                inlineText = ReadStringItem(xml);
            }
        } else if (xml.isEndElement() && xml.name() == u"c") {
            break;
        }
    }
    SheetCell cell;
    if (type == u"inlineStr") {
        cell.text = inlineText;
    } else if (type == u"s") {
        bool ok = false;
        const int index = value.trimmed().toInt(&ok);
        if (ok && index >= 0 && index < shared.size())
            cell.text = shared[index];
    } else if (type == u"b") {
        if (hasValue)
            cell.text = value.trimmed() == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    } else if (type.isEmpty() || type == u"n") {
        bool ok = false;
        const double number = value.trimmed().toDouble(&ok);
        if (hasValue && ok) {
            cell.isNumber = true;
            cell.number = number;
            cell.text = SheetCells::NumberText(number);
        }
    } else {
        cell.text = value; // str, e, d: the text as written
    }
    return cell;
}

} // namespace

namespace XlsxSheetReader {

SheetCells Read(const QString& fileName)
{
    ZipArchive zip(fileName);
    const QString workbookPart = TargetOfType(ReadRelationships(zip, QStringLiteral("_rels/.rels")),
                                              QString(), u"/officeDocument")
                                     .value_or(QStringLiteral("xl/workbook.xml"));
    const auto workbook = zip.Part(workbookPart);
    if (!workbook)
        Unreadable(fileName);

    QString firstSheetId;
    {
        QXmlStreamReader xml(*workbook);
        while (!xml.atEnd() && firstSheetId.isEmpty()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"sheet") {
                for (const QXmlStreamAttribute& attr : xml.attributes())
                    if (attr.name() == u"id" && !attr.namespaceUri().isEmpty())
                        firstSheetId = attr.value().toString();
                if (firstSheetId.isEmpty())
                    Unreadable(fileName);
            }
        }
        if (xml.hasError())
            Unreadable(fileName);
    }
    if (firstSheetId.isEmpty())
        throw ZornikError(QStringLiteral("Excel fajl nema radni list."));

    const QString folder = FolderOf(workbookPart);
    const QList<Relationship> rels = ReadRelationships(zip, RelsOf(workbookPart));
    QString sheetPart;
    for (const Relationship& rel : rels)
        if (rel.id == firstSheetId)
            sheetPart = ResolveTarget(folder, rel.target);
    if (sheetPart.isEmpty())
        Unreadable(fileName);
    const QStringList shared =
        ReadSharedStrings(zip, TargetOfType(rels, folder, u"/sharedStrings")
                                   .value_or(folder + QStringLiteral("sharedStrings.xml")));
    const auto sheet = zip.Part(sheetPart);
    if (!sheet)
        Unreadable(fileName);

    SheetCells cells;
    QXmlStreamReader xml(*sheet);
    int row = -1;
    int column = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"row") {
            bool ok = false;
            const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            row = ok && r > 0 ? r - 1 : row + 1;
            column = -1;
        } else if (xml.name() == u"c" && row >= 0) {
            const int c = ColumnOfReference(xml.attributes().value(QLatin1String("r")));
            column = c >= 0 ? c : column + 1;
            cells.Set(row, column, CellFromXml(xml, shared));
        }
    }
    if (xml.hasError())
        Unreadable(fileName);
    return cells;
}

} // namespace XlsxSheetReader
