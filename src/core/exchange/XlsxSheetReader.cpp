#include "core/exchange/XlsxSheetReader.h"

#include "core/ZornikError.h"
#include "core/exchange/CellFormat.h"
#include "core/exchange/XmlParser.h"
#include "core/exchange/ZipArchive.h"

#include <QDir>
#include <QHash>
#include <QStringList>
#include <charconv>
#include <optional>
#include <string>

namespace {

constexpr int kMaxColumns = 16384; // A to XFD
constexpr int kMaxRows = 1048576;

struct Relationship {
    QString id;
    QString type;
    QString target;
};

// The number format of one cell style (an entry of cellXfs).
struct CellStyle {
    QString code;
    bool general = true;
    bool date = false;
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

std::optional<QString> TargetOfType(const QList<Relationship>& rels, const QString& folder,
                                    QStringView typeEnd)
{
    for (const Relationship& rel : rels)
        if (rel.type.endsWith(typeEnd))
            return ResolveTarget(folder, rel.target);
    return std::nullopt;
}

QString Utf8(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// An attribute's value; empty when there is none.
std::string_view Value(const char** attributes, std::string_view name)
{
    const char* value = XmlParser::Attribute(attributes, name);
    return value ? std::string_view(value) : std::string_view();
}

// Texts in .xlsx escape characters XML cannot hold as _xHHHH_ (and a literal "_x" as _x005F_x).
QString DecodeEscapes(const std::string& utf8)
{
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (utf8.find("_x") == std::string::npos)
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        if (text[i] == u'_' && i + 6 < n && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const QStringView hex = QStringView(text).mid(i + 2, 4);
            const ushort code = hex.toUShort(&ok, 16);
            if (ok && !hex.contains(u'+') && !hex.contains(u'-')) {
                out += QChar(code);
                i += 7;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// A whole number written in decimal digits, surrounded by nothing but blanks.
std::optional<long long> WholeNumber(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A cell reference such as "AB12": column and row from 0; none when it is not one or lies
// outside A1:XFD1048576.
std::optional<std::pair<int, int>> ParseReference(std::string_view ref)
{
    size_t i = 0;
    int column = 0;
    while (i < ref.size() && i < 4 &&
           ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z')))
        column = column * 26 + ((ref[i++] & ~0x20) - 'A' + 1);
    const auto row = WholeNumber(ref.substr(i));
    if (i == 0 || column > kMaxColumns || !row || ref[i] < '0' || ref[i] > '9' || *row < 1 ||
        *row > kMaxRows)
        return std::nullopt;
    return std::make_pair(column - 1, static_cast<int>(*row - 1));
}

// Collects the text of <si> or <is> items: their <t> texts joined, phonetic runs (<rPh>) left
// out.
class StringItem {
public:
    void Start(std::string_view name)
    {
        if (name == "rPh")
            ++phonetic_;
        else if (name == "t" && phonetic_ == 0)
            inText_ = true;
    }
    void End(std::string_view name)
    {
        if (name == "rPh")
            --phonetic_;
        else if (name == "t")
            inText_ = false;
    }
    void Text(std::string_view text)
    {
        if (inText_)
            utf8_.append(text);
    }
    QString Take()
    {
        QString text = DecodeEscapes(utf8_);
        utf8_.clear();
        phonetic_ = 0;
        inText_ = false;
        return text;
    }

private:
    std::string utf8_;
    int phonetic_ = 0;
    bool inText_ = false;
};

class Workbook {
public:
    explicit Workbook(const QString& fileName)
        : zip_(fileName,
               QStringLiteral("Fajl %1 nije moguće pročitati kao Excel radnu svesku (.xlsx).")
                   .arg(QDir::toNativeSeparators(fileName)))
    {
    }

    void Read(int columns, const SheetRowHandler& onRow)
    {
        const QString workbookPart = TargetOfType(Relationships(QStringLiteral("_rels/.rels")),
                                                  QString(), u"/officeDocument")
                                         .value_or(QStringLiteral("xl/workbook.xml"));
        const QString sheetId = ReadWorkbook(workbookPart);
        const QString folder = FolderOf(workbookPart);
        const QList<Relationship> rels = Relationships(RelsOf(workbookPart));
        QString sheetPart;
        for (const Relationship& rel : rels)
            if (rel.id == sheetId)
                sheetPart = ResolveTarget(folder, rel.target);
        if (sheetPart.isEmpty())
            zip_.Fail();
        ReadStyles(
            TargetOfType(rels, folder, u"/styles").value_or(folder + QStringLiteral("styles.xml")));
        ReadSharedStrings(TargetOfType(rels, folder, u"/sharedStrings")
                              .value_or(folder + QStringLiteral("sharedStrings.xml")));
        ReadSheet(sheetPart, columns, onRow);
    }

private:
    // Parses a part with the handler; false when the archive has no such part.
    bool Parse(const QString& part, XmlParser::Handler& handler) const
    {
        const std::unique_ptr<QIODevice> device = zip_.Open(part);
        if (!device)
            return false;
        if (!XmlParser::Parse(*device, handler))
            zip_.Fail();
        return true;
    }

    QList<Relationship> Relationships(const QString& relsPart) const
    {
        struct Handler : XmlParser::Handler {
            QList<Relationship> rels;
            void StartElement(std::string_view name, const char** a) override
            {
                if (name == "Relationship")
                    rels.append({Utf8(XmlParser::Attribute(a, "Id")),
                                 Utf8(XmlParser::Attribute(a, "Type")),
                                 Utf8(XmlParser::Attribute(a, "Target"))});
            }
            void EndElement(std::string_view) override {}
        } handler;
        Parse(relsPart, handler);
        return handler.rels;
    }

    // The relationship id of the first sheet; also learns the date system.
    QString ReadWorkbook(const QString& part)
    {
        struct Handler : XmlParser::Handler {
            bool date1904 = false;
            bool sheets = false;
            QString firstSheetId;
            void StartElement(std::string_view name, const char** a) override
            {
                if (name == "workbookPr") {
                    const std::string_view value = Value(a, "date1904");
                    date1904 = value == "1" || value == "true";
                } else if (name == "sheet" && !sheets) {
                    sheets = true;
                    firstSheetId = Utf8(XmlParser::NamespacedAttribute(a, "id"));
                }
            }
            void EndElement(std::string_view) override {}
        } handler;
        if (!Parse(part, handler) || (handler.sheets && handler.firstSheetId.isEmpty()))
            zip_.Fail();
        if (!handler.sheets)
            throw ZornikError(QStringLiteral("Excel fajl nema radni list."));
        date1904_ = handler.date1904;
        return handler.firstSheetId;
    }

    void ReadStyles(const QString& part)
    {
        struct Handler : XmlParser::Handler {
            QHash<long long, QString> custom;
            QList<long long> formatIds;
            bool inCellXfs = false;
            void StartElement(std::string_view name, const char** a) override
            {
                if (name == "numFmt")
                    custom.insert(WholeNumber(Value(a, "numFmtId")).value_or(-1),
                                  Utf8(XmlParser::Attribute(a, "formatCode")));
                else if (name == "cellXfs")
                    inCellXfs = true;
                else if (name == "xf" && inCellXfs)
                    formatIds.append(WholeNumber(Value(a, "numFmtId")).value_or(0));
            }
            void EndElement(std::string_view name) override
            {
                if (name == "cellXfs")
                    inCellXfs = false;
            }
        } handler;
        Parse(part, handler);
        for (long long id : handler.formatIds) {
            CellStyle style;
            style.code = handler.custom.contains(id)
                             ? handler.custom.value(id)
                             : CellFormat::BuiltinCode(static_cast<int>(qBound(-1LL, id, 50LL)));
            style.general =
                style.code.isEmpty() || style.code.compare(u"General", Qt::CaseInsensitive) == 0;
            style.date = !style.general && CellFormat::IsDateFormat(style.code);
            styles_.append(style);
        }
    }

    void ReadSharedStrings(const QString& part)
    {
        struct Handler : XmlParser::Handler {
            QStringList& strings;
            StringItem item;
            bool inItem = false;
            explicit Handler(QStringList& s) : strings(s) {}
            void StartElement(std::string_view name, const char**) override
            {
                if (name == "si")
                    inItem = true;
                else if (inItem)
                    item.Start(name);
            }
            void EndElement(std::string_view name) override
            {
                if (name == "si") {
                    strings.append(item.Take());
                    inItem = false;
                } else if (inItem) {
                    item.End(name);
                }
            }
            void Text(std::string_view text) override { item.Text(text); }
        } handler(strings_);
        Parse(part, handler);
    }

    // The sheet's rows, handed on one by one as they end.
    class SheetHandler : public XmlParser::Handler {
    public:
        SheetHandler(const Workbook& book, int columns, const SheetRowHandler& onRow)
            : book_(book), cells_(columns), onRow_(onRow)
        {
        }

        void StartElement(std::string_view name, const char** a) override
        {
            if (inInline_) {
                inline_.Start(name);
            } else if (name == "sheetData") {
                inSheetData_ = true;
            } else if (!inSheetData_) {
                return;
            } else if (name == "row") {
                const char* r = XmlParser::Attribute(a, "r");
                const auto number = r ? WholeNumber(r) : std::optional<long long>(row_ + 2);
                if (!number || *number - 1 <= row_ || *number > kMaxRows)
                    book_.zip_.Fail();
                row_ = static_cast<int>(*number - 1);
                column_ = -1;
            } else if (name == "c" && row_ >= 0) {
                const char* r = XmlParser::Attribute(a, "r");
                if (r) {
                    const auto place = ParseReference(r);
                    if (!place || place->second != row_)
                        book_.zip_.Fail();
                    column_ = place->first;
                } else if (++column_ >= kMaxColumns) {
                    book_.zip_.Fail();
                }
                type_ = Value(a, "t");
                const char* s = XmlParser::Attribute(a, "s");
                style_ = s ? WholeNumber(s).value_or(-1) : 0;
                value_.clear();
                inCell_ = true;
            } else if (inCell_ && name == "v") {
                inValue_ = true;
            } else if (inCell_ && name == "is") {
                inInline_ = true;
            }
        }

        void EndElement(std::string_view name) override
        {
            if (inInline_) {
                if (name == "is")
                    inInline_ = false;
                else
                    inline_.End(name);
            } else if (name == "v") {
                inValue_ = false;
            } else if (name == "c" && inCell_) {
                inCell_ = false;
                SheetCell cell = book_.Cell(type_, style_, value_, inline_);
                if (cell.isNumber || !cell.text.isEmpty()) {
                    rowHasCell_ = true;
                    if (column_ < cells_.size())
                        cells_[column_] = std::move(cell);
                }
            } else if (name == "row") {
                Deliver();
            } else if (name == "sheetData") {
                Deliver();
                done = true;
            }
        }

        void Text(std::string_view text) override
        {
            if (inInline_)
                inline_.Text(text);
            else if (inValue_)
                value_.append(text);
        }

    private:
        void Deliver()
        {
            if (!rowHasCell_)
                return;
            rowHasCell_ = false;
            onRow_(row_, cells_);
            std::fill(cells_.begin(), cells_.end(), SheetCell());
        }

        const Workbook& book_;
        QList<SheetCell> cells_;
        const SheetRowHandler& onRow_;
        bool inSheetData_ = false;
        int row_ = -1;
        int column_ = -1;
        bool rowHasCell_ = false;
        bool inCell_ = false;
        bool inValue_ = false;
        bool inInline_ = false;
        std::string type_;
        long long style_ = 0;
        std::string value_;
        StringItem inline_;
    };

    SheetCell Cell(const std::string& type, long long styleIndex, const std::string& value,
                   StringItem& inlineText) const
    {
        SheetCell cell;
        if (type == "inlineStr") {
            cell.text = inlineText.Take();
        } else if (type == "s") {
            if (value.find_first_not_of(' ') == std::string::npos)
                return cell;
            const auto index = WholeNumber(value);
            if (!index || *index < 0 || *index >= strings_.size())
                zip_.Fail();
            cell.text = strings_[static_cast<qsizetype>(*index)];
        } else if (type == "b") {
            const auto flag = WholeNumber(value);
            if (flag)
                cell.text = *flag == 1 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (type.empty() || type == "n") {
            std::string_view number(value);
            while (!number.empty() && number.front() == ' ')
                number.remove_prefix(1);
            while (!number.empty() && number.back() == ' ')
                number.remove_suffix(1);
            if (number.empty())
                return cell;
            const auto [end, error] =
                std::from_chars(number.data(), number.data() + number.size(), cell.number);
            if (error != std::errc() || end != number.data() + number.size())
                zip_.Fail();
            const bool styled = styleIndex >= 0 && styleIndex < styles_.size();
            const CellStyle& style = styled ? styles_[styleIndex] : general_;
            cell.isNumber = !style.date; // a date is shown, and read, as its text
            cell.text = style.general ? SheetCells::NumberText(cell.number)
                                      : CellFormat::DisplayText(cell.number, style.code, date1904_);
        } else {
            cell.text = DecodeEscapes(value); // str, e, d: the text as written
        }
        return cell;
    }

    void ReadSheet(const QString& part, int columns, const SheetRowHandler& onRow)
    {
        SheetHandler handler(*this, columns, onRow);
        if (!Parse(part, handler))
            zip_.Fail();
    }

    ZipArchive zip_;
    bool date1904_ = false;
    QList<CellStyle> styles_;
    CellStyle general_;
    QStringList strings_;
};

} // namespace

namespace XlsxSheetReader {

void Read(const QString& fileName, int columns, const SheetRowHandler& onRow)
{
    Workbook(fileName).Read(columns, onRow);
}

} // namespace XlsxSheetReader
