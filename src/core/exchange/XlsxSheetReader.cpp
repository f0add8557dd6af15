/*
 * Reads sheets from a zipped XML workbook without building a document tree. The Workbook
 * constructor follows the package's relationships to the workbook part and loads the sheet list,
 * the date system and the links to the other parts. Sheets then looks into the visible worksheets
 * for data, while Read loads the number formats and the shared strings and after that streams the
 * sheet, because its cells refer to both by index. SheetHandler gathers one row at a time, has
 * Workbook::Cell turn the raw cells into finished ones and passes the row to the caller's handler.
 * Damaged content ends in zip_.Fail(), while exceeded limits and unsuitable sheets get their own
 * message through Refuse.
 */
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

// One link from a .rels part. The target stays as written there until ResolveTarget turns it into
// a path inside the archive.
struct Relationship {
    QString id;
    QString type;
    QString target;
};

// The number format of one cell style (an entry of cellXfs).
struct CellStyle {
    // The format code; general and shown are worked out from it once, in ReadStyles. The defaults
    // describe a cell without a special format.
    QString code;
    bool general = true;
    SheetCell::Shown shown = SheetCell::Shown::Number;
};

// A sheet as workbook.xml lists it.
struct SheetEntry {
    QString name;
    QString relationshipId;
    bool visible = true;
};

[[noreturn]] void Refuse(const QString& message)
{
    throw ZornikError(message);
}

const QString kTooManyStrings =
    QStringLiteral("Radna sveska ima previše tekstova; uvoz podržava najviše %1.")
        .arg(SheetCells::kMaxStrings);
const QString kTooLongString =
    QStringLiteral("Radna sveska ima tekst duži od %1 znakova.").arg(SheetCells::kMaxCellLength);

// The folder a part lives in ("xl/" for "xl/workbook.xml"; "" for the root).
QString FolderOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// The relationships of a part lie in a _rels folder beside it: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels", and the root's are in "_rels/.rels".
QString RelsOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return FolderOf(part) + QStringLiteral("_rels/") + part.mid(slash + 1) +
           QStringLiteral(".rels");
}

QString ResolveTarget(const QString& sourceFolder, const QString& target)
{
    // A leading slash counts from the archive's root, whose entry names have no slash in front.
    // Other targets count from the source's folder: "worksheets/sheet1.xml" from "xl/" becomes
    // "xl/worksheets/sheet1.xml", and cleanPath resolves any "..".
    if (target.startsWith(u'/'))
        return target.mid(1);
    return QDir::cleanPath(sourceFolder + target);
}

std::optional<QString> TargetOfType(const QList<Relationship>& rels, const QString& folder,
                                    QStringView typeEnd)
{
    // Types are long URIs whose beginning differs between the transitional and the strict form of
    // the format, so only the end is compared. The first match wins; without one the caller falls
    // back on the usual part name.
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
        // An escape spans seven characters, i to i + 6, so the last of them must still lie inside
        // the text. Anything incomplete is copied as it stands.
        if (text[i] == u'_' && i + 6 < n && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const QStringView hex = QStringView(text).mid(i + 2, 4);
            const ushort code = hex.toUShort(&ok, 16);
            // The number conversion can accept a sign, which is no hexadecimal digit, so something
            // like "_x+041_" stays literal text.
            if (ok && !hex.contains(u'+') && !hex.contains(u'-')) {
                out += QChar(code);
                // Skips the whole escape, so the decoded character is not examined again:
                // "_x005F_x0041_" gives the literal text "_x0041_" and not "A".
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
    // from_chars stops at the first character that does not fit, so the end has to be compared as
    // well: "12x" is refused, and so is a number too large for long long. A minus is accepted, so
    // callers check the range themselves.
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
    // Reads at most four letters, which keeps the sum small however long the text is; four letters
    // already give at least 18279, past the last column. For "AB12" it goes 1, then 1 * 26 + 2 =
    // 28, so the result is column 27 and row 11.
    while (i < ref.size() && i < 4 &&
           ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z')))
        column = column * 26 + ((ref[i++] & ~0x20) - 'A' + 1);
    const auto row = WholeNumber(ref.substr(i));
    // The test for a digit turns away a blank or a minus that WholeNumber would let through after
    // the letters. It stands after !row because only a number that was read proves that there is a
    // character at i.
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
        if (!inText_ || tooLong_)
            return;
        // An escape (_xHHHH_) takes seven bytes for one character.
        if (utf8_.size() + text.size() > 7 * size_t(SheetCells::kMaxCellLength)) {
            tooLong_ = true;
            return;
        }
        // Appending joins the <t> texts of an item with several formatted runs, as well as a text
        // that arrives in pieces.
        utf8_.append(text);
    }
    // The text; throws tooLongMessage when it is longer than a cell may hold.
    QString Take(const QString& tooLongMessage)
    {
        // The limit applies to the decoded text, since escapes make the raw one longer: "_x0041_"
        // is seven bytes but one character.
        QString text = DecodeEscapes(utf8_);
        if (tooLong_ || text.size() > SheetCells::kMaxCellLength)
            Refuse(tooLongMessage);
        // Clears the state so that the same object can collect the next item. tooLong_ needs no
        // reset because it has already led to the exception above.
        utf8_.clear();
        phonetic_ = 0;
        inText_ = false;
        return text;
    }

private:
    std::string utf8_;
    int phonetic_ = 0;
    bool inText_ = false;
    bool tooLong_ = false;
};

// Read adds to styles_, strings_ and stringStarts_ without emptying them first, so an object
// serves a single Read; the functions at the end of the namespace create a new one for each call.
class Workbook {
public:
    explicit Workbook(const QString& fileName)
        : zip_(fileName,
               QStringLiteral("Fajl %1 nije moguće pročitati kao Excel radnu svesku (.xlsx).")
                   .arg(QDir::toNativeSeparators(fileName)))
    {
        // The order matters: the workbook part gives folder_, against which the targets in rels_
        // and the fallback names are resolved. A package without root relationships is tried at
        // the usual path.
        workbookPart_ = TargetOfType(Relationships(QStringLiteral("_rels/.rels")), QString(),
                                     u"/officeDocument")
                            .value_or(QStringLiteral("xl/workbook.xml"));
        folder_ = FolderOf(workbookPart_);
        ReadWorkbook();
        rels_ = Relationships(RelsOf(workbookPart_));
    }

    QList<SheetInfo> Sheets() const
    {
        QList<SheetInfo> infos;
        for (const SheetEntry& entry : sheets_) {
            SheetInfo info;
            info.name = entry.name;
            info.visible = entry.visible;
            const std::optional<Relationship> rel = RelationshipOf(entry);
            // An entry whose relationship is missing is listed as no worksheet here, whereas Read
            // fails for it.
            info.worksheet = rel && IsWorksheet(*rel);
            // Hidden sheets and those that are no worksheets are not opened, so a false hasData
            // does not mean that they are empty.
            info.hasData = info.visible && info.worksheet && HasData(PartOf(*rel));
            infos.append(info);
        }
        return infos;
    }

    void Read(int sheet, int columns, const SheetRowHandler& onRow)
    {
        if (sheet < 0 || sheet >= sheets_.size())
            zip_.Fail();
        const SheetEntry& entry = sheets_[sheet];
        const std::optional<Relationship> rel = RelationshipOf(entry);
        if (!rel)
            zip_.Fail();
        if (!IsWorksheet(*rel))
            Refuse(QStringLiteral("List „%1“ nije radni list.").arg(entry.name));
        // Styles and shared strings must be loaded before the sheet is parsed, since its cells are
        // finished while they stream by. Either part may be missing; an index into absent strings
        // then fails in Cell, and numbers take the general format.
        ReadStyles(TargetOfType(rels_, folder_, u"/styles")
                       .value_or(folder_ + QStringLiteral("styles.xml")));
        ReadSharedStrings(TargetOfType(rels_, folder_, u"/sharedStrings")
                              .value_or(folder_ + QStringLiteral("sharedStrings.xml")));
        SheetHandler handler(*this, entry.name, columns, onRow);
        if (!Parse(PartOf(*rel), handler))
            zip_.Fail();
    }

private:
    // The slash keeps other kinds out: a type that ends in "/chartsheet" does not match.
    static bool IsWorksheet(const Relationship& rel) { return rel.type.endsWith(u"/worksheet"); }

    std::optional<Relationship> RelationshipOf(const SheetEntry& entry) const
    {
        for (const Relationship& rel : rels_)
            if (rel.id == entry.relationshipId)
                return rel;
        return std::nullopt;
    }

    QString PartOf(const Relationship& rel) const { return ResolveTarget(folder_, rel.target); }

    // Parses a part with the handler; false when the archive has no such part.
    bool Parse(const QString& part, XmlParser::Handler& handler) const
    {
        // A missing part is reported to the caller, who decides whether it matters; a part that
        // exists but cannot be parsed always fails.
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
                if (name != "Relationship")
                    return;
                if (rels.size() >= SheetCells::kMaxStyles)
                    Refuse(QStringLiteral("Radna sveska ima previše delova."));
                rels.append({Utf8(XmlParser::Attribute(a, "Id")),
                             Utf8(XmlParser::Attribute(a, "Type")),
                             Utf8(XmlParser::Attribute(a, "Target"))});
            }
            void EndElement(std::string_view) override {}
        } handler;
        // The result is ignored on purpose of the fallbacks: without a .rels part the list is
        // simply empty.
        Parse(relsPart, handler);
        return handler.rels;
    }

    // The sheets in tab order, the date system and whether the writer asks for a full
    // recalculation on load (then no stored formula result can be trusted).
    void ReadWorkbook()
    {
        struct Handler : XmlParser::Handler {
            bool date1904 = false;
            bool fullCalcOnLoad = false;
            QList<SheetEntry> sheets;
            void StartElement(std::string_view name, const char** a) override
            {
                if (name == "workbookPr") {
                    const std::string_view value = Value(a, "date1904");
                    // XML booleans may be written either way; an absent attribute comes back empty
                    // and counts as false.
                    date1904 = value == "1" || value == "true";
                } else if (name == "calcPr") {
                    const std::string_view value = Value(a, "fullCalcOnLoad");
                    fullCalcOnLoad = value == "1" || value == "true";
                } else if (name == "sheet") {
                    if (sheets.size() >= SheetCells::kMaxStyles)
                        Refuse(QStringLiteral("Radna sveska ima previše listova."));
                    const std::string_view state = Value(a, "state");
                    // The id that links to the relationships is the namespaced one (r:id), not the
                    // sheet's own number. A sheet without a state attribute is visible.
                    sheets.append({Utf8(XmlParser::Attribute(a, "name")),
                                   Utf8(XmlParser::NamespacedAttribute(a, "id")),
                                   state != "hidden" && state != "veryHidden"});
                }
            }
            void EndElement(std::string_view) override {}
        } handler;
        if (!Parse(workbookPart_, handler))
            zip_.Fail();
        // Without an id a sheet could never be matched to its part, so the workbook counts as
        // damaged.
        for (const SheetEntry& entry : handler.sheets)
            if (entry.relationshipId.isEmpty())
                zip_.Fail();
        if (handler.sheets.isEmpty())
            Refuse(QStringLiteral("Excel fajl nema radni list."));
        date1904_ = handler.date1904;
        fullCalcOnLoad_ = handler.fullCalcOnLoad;
        sheets_ = handler.sheets;
    }

    // Whether the sheet part holds a cell with a value, a formula or a text; stops at the first.
    bool HasData(const QString& part) const
    {
        struct Handler : XmlParser::Handler {
            bool inCell = false;
            bool found = false;
            void StartElement(std::string_view name, const char**) override
            {
                if (name == "c")
                    inCell = true;
                else if (inCell && name == "f")
                    found = done = true;
            }
            void EndElement(std::string_view name) override
            {
                if (name == "c")
                    inCell = false;
            }
            void Text(std::string_view text) override
            {
                // Blanks between elements are not content, so a cell that has just a style does
                // not count.
                if (inCell && text.find_first_not_of(" \t\r\n") != std::string_view::npos)
                    found = done = true;
            }
        } handler;
        // A sheet whose part is missing counts as empty here rather than as an error.
        return Parse(part, handler) && handler.found;
    }

    void ReadStyles(const QString& part)
    {
        struct Handler : XmlParser::Handler {
            QHash<long long, QString> custom;
            QList<long long> formatIds;
            bool inCellXfs = false;
            void StartElement(std::string_view name, const char** a) override
            {
                if (name == "numFmt") {
                    if (custom.size() >= SheetCells::kMaxStyles)
                        Refuse(QStringLiteral("Radna sveska ima previše formata brojeva."));
                    const QString code = Utf8(XmlParser::Attribute(a, "formatCode"));
                    if (code.size() > SheetCells::kMaxFormatLength)
                        Refuse(QStringLiteral("Radna sveska ima format broja duži od %1 znakova.")
                                   .arg(SheetCells::kMaxFormatLength));
                    // A format whose id cannot be read is filed under -1, which keeps it away from
                    // the regular ids.
                    custom.insert(WholeNumber(Value(a, "numFmtId")).value_or(-1), code);
                } else if (name == "cellXfs") {
                    inCellXfs = true;
                } else if (name == "xf" && inCellXfs) {
                    // The styles part has <xf> elements in other lists too; cells index those
                    // inside <cellXfs>, so the rest must not be counted.
                    if (formatIds.size() >= SheetCells::kMaxStyles)
                        Refuse(QStringLiteral("Radna sveska ima previše stilova ćelija."));
                    // Every <xf> adds an entry, even one without a readable id, because its
                    // position is the index cells use. Leaving one out would shift all the styles
                    // after it.
                    formatIds.append(WholeNumber(Value(a, "numFmtId")).value_or(0));
                }
            }
            void EndElement(std::string_view name) override
            {
                if (name == "cellXfs")
                    inCellXfs = false;
            }
        } handler;
        Parse(part, handler);
        // Each format is read once, not once for every style or cell that uses it.
        QHash<long long, CellStyle> byFormat;
        for (long long id : handler.formatIds) {
            auto known = byFormat.constFind(id);
            if (known == byFormat.constEnd()) {
                CellStyle style;
                // A format defined in the file takes precedence over a built-in one with the same
                // id. Other ids are limited to -1 to 50 before the cast, so that 5000000000, for
                // example, becomes 50 instead of being cut to some unrelated int.
                style.code =
                    handler.custom.contains(id)
                        ? handler.custom.value(id)
                        : CellFormat::BuiltinCode(static_cast<int>(qBound(-1LL, id, 50LL)));
                style.general = style.code.isEmpty() ||
                                style.code.compare(u"General", Qt::CaseInsensitive) == 0;
                // Dates are tested first, so a code that passes both tests is shown as a date.
                if (!style.general && CellFormat::IsDateFormat(style.code))
                    style.shown = SheetCell::Shown::Date;
                else if (!style.general && CellFormat::IsPercentFormat(style.code))
                    style.shown = SheetCell::Shown::Percent;
                known = byFormat.insert(id, style);
            }
            // One entry per <xf> in file order, so that s="3" on a cell means styles_[3].
            styles_.append(*known);
        }
    }

    void ReadSharedStrings(const QString& part)
    {
        struct Handler : XmlParser::Handler {
            Workbook& book;
            StringItem item;
            bool inItem = false;
            explicit Handler(Workbook& b) : book(b) {}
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
                    // An empty <si> is added as well; cells count the items by position, and a
                    // skipped one would put the later indexes off.
                    book.AddString(item.Take(kTooLongString));
                    inItem = false;
                } else if (inItem) {
                    item.End(name);
                }
            }
            // Text outside <t> needs no check here, since StringItem takes it only between the
            // start and the end of a <t>.
            void Text(std::string_view text) override { item.Text(text); }
        } handler(*this);
        // The first string starts at 0. This has to be there before parsing, and also when the
        // part is missing, because StringCount is the number of offsets less one.
        stringStarts_.push_back(0);
        Parse(part, handler);
    }

    // Shared strings are kept in one text, so that millions of tiny ones cost no more than their
    // characters and one offset each.
    void AddString(const QString& text)
    {
        // The offsets are one more than the strings, so this refuses a new string once kMaxStrings
        // of them are stored.
        if (qsizetype(stringStarts_.size()) > SheetCells::kMaxStrings ||
            strings_.size() + text.size() > SheetCells::kMaxStringCharacters)
            Refuse(kTooManyStrings);
        strings_ += text;
        stringStarts_.push_back(strings_.size());
    }

    qsizetype StringCount() const { return qsizetype(stringStarts_.size()) - 1; }

    QString String(qsizetype index) const
    {
        // Each string runs from its own offset to the next. The texts "ab", "" and "c" are kept as
        // "abc" with the offsets 0, 2, 2, 3, so string 1 is empty and string 2 is "c". The index
        // must be below StringCount, which Cell checks.
        return strings_.mid(stringStarts_[index], stringStarts_[index + 1] - stringStarts_[index]);
    }

    // One cell as its element gave it.
    struct RawCell {
        std::string type;
        // The index into styles_: 0 when the cell names none, -1 when the attribute is no number.
        long long style = 0;
        std::string value;
        bool hasValue = false; // a <v> element
        bool formula = false;  // an <f> element
        StringItem inlineText;
    };

    // The sheet's rows, handed on one by one as they end. Cells of columns past those read are
    // only noted, never kept or formatted.
    class SheetHandler : public XmlParser::Handler {
    public:
        // The cell list gets its full width once and serves as the buffer for every row. The book,
        // the sheet name and the row handler are held by reference and must outlive the parsing.
        SheetHandler(const Workbook& book, const QString& sheetName, int columns,
                     const SheetRowHandler& onRow)
            : book_(book), sheetName_(sheetName), cells_(columns), onRow_(onRow)
        {
        }

        void StartElement(std::string_view name, const char** a) override
        {
            // Inside <is> everything goes to the collected text, so the names tested below apply
            // only outside it.
            if (inInline_) {
                if (kept_)
                    cell_.inlineText.Start(name);
            } else if (name == "sheetData") {
                inSheetData_ = true;
            } else if (!inSheetData_) {
                return;
            } else if (name == "row") {
                const char* r = XmlParser::Attribute(a, "r");
                // A row without a number follows the previous one. row_ counts from 0 and the file
                // from 1, hence the 2: after row 5, row_ is 4 and the next number is 6.
                const auto number = r ? WholeNumber(r) : std::optional<long long>(row_ + 2);
                // Row numbers must rise; a repeated or smaller one means a damaged file. Thus the
                // caller gets the rows in order and each at most once.
                if (!number || *number - 1 <= row_ || *number > kMaxRows)
                    book_.zip_.Fail();
                row_ = static_cast<int>(*number - 1);
                // One before the first column, so that a first cell without a reference lands in
                // column 0.
                column_ = -1;
                const std::string_view hidden = Value(a, "hidden");
                rowHidden_ = hidden == "1" || hidden == "true";
            } else if (name == "c" && row_ >= 0) {
                const char* r = XmlParser::Attribute(a, "r");
                if (r) {
                    const auto place = ParseReference(r);
                    // A reference that names another row than the enclosing one contradicts the
                    // file and is refused.
                    if (!place || place->second != row_)
                        book_.zip_.Fail();
                    // Columns need not rise. A later cell with the same reference replaces the
                    // earlier one if it is not empty, and cells without a reference go on counting
                    // from here.
                    column_ = place->first;
                } else if (++column_ >= kMaxColumns) {
                    book_.zip_.Fail();
                }
                kept_ = column_ < cells_.size();
                cell_.type = Value(a, "t");
                const char* s = XmlParser::Attribute(a, "s");
                cell_.style = s ? WholeNumber(s).value_or(-1) : 0;
                cell_.value.clear();
                cell_.hasValue = false;
                cell_.formula = false;
                ignoredContent_ = false;
                inCell_ = true;
            } else if (inCell_ && name == "v") {
                inValue_ = true;
                cell_.hasValue = true;
            } else if (inCell_ && name == "f") {
                // Only the presence of a formula is noted; its text is not collected, since
                // inValue_ stays false.
                cell_.formula = true;
                ignoredContent_ = true;
            } else if (inCell_ && name == "is") {
                inInline_ = true;
            }
        }

        void EndElement(std::string_view name) override
        {
            if (inInline_) {
                if (name == "is")
                    inInline_ = false;
                else if (kept_)
                    cell_.inlineText.End(name);
            } else if (name == "v") {
                inValue_ = false;
            } else if (name == "c" && inCell_) {
                inCell_ = false;
                if (!kept_) {
                    // Content beyond the columns read still makes the row count: with 3 columns
                    // and a value only in the tenth, the row is delivered with three empty cells.
                    rowHasCell_ = rowHasCell_ || ignoredContent_;
                    return;
                }
                SheetCell cell = book_.Cell(cell_, TooLong());
                // A cell that comes out empty does not make the row count, so rows with nothing
                // but formatting are left out.
                if (!cell.IsEmpty()) {
                    rowHasCell_ = true;
                    cells_[column_] = std::move(cell);
                }
            } else if (name == "row") {
                Deliver();
            } else if (name == "sheetData") {
                Deliver();
                // Nothing after the cells is needed, so the rest of the part is skipped.
                done = true;
            }
        }

        void Text(std::string_view text) override
        {
            if (!kept_) {
                if ((inInline_ || inValue_) &&
                    text.find_first_not_of(" \t\r\n") != std::string_view::npos)
                    ignoredContent_ = true;
            } else if (inInline_) {
                cell_.inlineText.Text(text);
            } else if (inValue_) {
                // Tested before appending, so the buffer never grows past the limit. Seven bytes
                // per character leave room for a text written entirely in escapes; Cell checks the
                // decoded length.
                if (cell_.value.size() + text.size() > 7 * size_t(SheetCells::kMaxCellLength))
                    Refuse(TooLong());
                cell_.value.append(text);
            }
        }

    private:
        QString TooLong() const
        {
            return QStringLiteral("Ćelija %1 ima više od %2 znakova.")
                .arg(SheetCells::CellName(sheetName_, row_, column_))
                .arg(SheetCells::kMaxCellLength);
        }

        void Deliver()
        {
            // Rows without content are not handed on, so the row numbers the caller sees may have
            // gaps.
            if (!rowHasCell_)
                return;
            rowHasCell_ = false;
            onRow_(row_, rowHidden_, cells_);
            // The buffer is emptied for the next row. A row that was not delivered needs no
            // emptying, because storing a cell always sets rowHasCell_.
            std::fill(cells_.begin(), cells_.end(), SheetCell());
        }

        const Workbook& book_;
        const QString& sheetName_;
        QList<SheetCell> cells_;
        const SheetRowHandler& onRow_;
        bool inSheetData_ = false;
        // Stays -1 until the first <row>; a <c> before that is ignored.
        int row_ = -1;
        bool rowHidden_ = false;
        int column_ = -1;
        bool rowHasCell_ = false;
        bool inCell_ = false;
        bool kept_ = false;
        // Set by a formula or a text other than blanks; it is consulted only for cells past the
        // columns read.
        bool ignoredContent_ = false;
        bool inValue_ = false;
        bool inInline_ = false;
        RawCell cell_;
    };

    // tooLong: the message for a text longer than a cell may hold.
    SheetCell Cell(RawCell& raw, const QString& tooLong) const
    {
        SheetCell cell;
        cell.formula = raw.formula;
        const std::string& type = raw.type;
        // The trimmed view serves numbers, flags and indexes; texts are taken from raw.value
        // below, so their blanks survive.
        std::string_view value(raw.value);
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        while (!value.empty() && value.back() == ' ')
            value.remove_suffix(1);
        // A cell without a type attribute holds a number.
        const bool numeric = type.empty() || type == "n";
        // A formula result counts only when the file holds one and the writer does not ask for
        // everything to be calculated again on load.
        if (raw.formula &&
            (fullCalcOnLoad_ || !raw.hasValue || ((numeric || type == "b") && value.empty()))) {
            // A text formula with an empty <v> does not come here: its result is known and is an
            // empty text. A numeric or logical one with an empty <v> has no usable result.
            cell.uncomputed = true;
            return cell;
        }
        if (type == "inlineStr") {
            cell.text = raw.inlineText.Take(tooLong);
        } else if (type == "s") {
            // A cell of this type without an index is just empty, but an index outside the table
            // fails the whole file.
            if (value.empty())
                return cell;
            const auto index = WholeNumber(value);
            if (!index || *index < 0 || *index >= StringCount())
                zip_.Fail();
            cell.text = String(static_cast<qsizetype>(*index));
        } else if (type == "b") {
            const auto flag = WholeNumber(value);
            // 1 is TRUE and any other number FALSE; a value that is no number leaves the text
            // empty.
            if (flag)
                cell.text = *flag == 1 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else if (numeric) {
            if (value.empty())
                return cell;
            // from_chars ignores the locale, so the point is always the decimal sign: "1.5E3"
            // gives 1500. The whole value has to be used up, so "12abc" fails the file instead of
            // passing as 12.
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), cell.number);
            if (error != std::errc() || end != value.data() + value.size())
                zip_.Fail();
            // A style index outside the table, including the -1 of an unreadable one, falls back
            // on the general format instead of failing.
            const bool styled = raw.style >= 0 && raw.style < styles_.size();
            const CellStyle& style = styled ? styles_[raw.style] : general_;
            cell.isNumber = true;
            cell.shown = style.shown;
            // Only the text follows the format; cell.number keeps the value as stored. Date
            // formats also depend on the workbook's date system.
            cell.text = style.general ? SheetCells::NumberText(cell.number)
                                      : CellFormat::DisplayText(cell.number, style.code, date1904_);
        } else {
            cell.error = type == "e";
            // Decoding comes before the length check, as in StringItem::Take, so escapes count as
            // the single characters they stand for.
            cell.text = DecodeEscapes(raw.value); // str, e, d: the text as written
            if (cell.text.size() > SheetCells::kMaxCellLength)
                Refuse(tooLong);
        }
        return cell;
    }

    ZipArchive zip_;
    QString workbookPart_;
    QString folder_;
    QList<SheetEntry> sheets_;
    QList<Relationship> rels_;
    bool date1904_ = false;
    bool fullCalcOnLoad_ = false;
    QList<CellStyle> styles_;
    // Never changed after construction, so it keeps the CellStyle defaults: general format, shown
    // as a number.
    CellStyle general_;
    QString strings_;
    // The start of each string in strings_ plus the end of the last one; AddString extends both
    // together.
    std::vector<qsizetype> stringStarts_;
};

} // namespace

namespace XlsxSheetReader {

QList<SheetInfo> Sheets(const QString& fileName)
{
    // Each visible worksheet is parsed up to its first content, so a large sheet with data near
    // the top costs little, while one without content is read through.
    return Workbook(fileName).Sheets();
}

void Read(const QString& fileName, int sheet, int columns, const SheetRowHandler& onRow)
{
    // The temporary workbook lives until Read returns, so the handler runs while the archive and
    // the shared strings still exist.
    Workbook(fileName).Read(sheet, columns, onRow);
}

} // namespace XlsxSheetReader
