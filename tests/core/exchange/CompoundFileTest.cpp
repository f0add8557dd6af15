// The OLE2 container: what we write is read back by python3-olefile and by our reader, files
// written by other programs read as olefile reads them, and damaged tables, chains and directory
// links fail with the message instead of a crash or an endless loop.
#include "core/exchange/CompoundFile.h"
#include "ExchangeTestData.h"
#include "PythonWorkbook.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Builds containers with known contents, or takes workbooks from other programs, and compares what
// CompoundFile makes of them with python3-olefile by stream name and MD5 digest. The damage test
// works on finished bytes instead: Layout finds the place of a table entry or directory field,
// Set32 overwrites it, and the parse or the read after it has to raise one fixed message. Layout
// follows the places our own writer uses, so a change in how ToBytes lays out sectors can break
// these cases without any fault in the reader.
QString Md5(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QByteArray RandomBytes(qsizetype size, quint32 start)
{
    QRandomGenerator random(start);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random.bounded(256));
    return bytes;
}

// The message carries the file name, so it matches only while the damage test passes this same
// name to Parse.
const QString kUnreadable =
    QStringLiteral("Fajl oštećen.xls nije moguće pročitati kao Excel 97-2003 radnu svesku.");

TEST(CompoundFile, WrittenStreamsReadBackByOlefileAndOurReader)
{
    SKIP_WITHOUT_TOOL("python3");
    // Sizes around the 64-byte mini sectors, the 4,096-byte mini stream limit and the 512-byte
    // sectors, and one stream big enough that the table needs DIFAT sectors (over 7 MB).
    const QList<std::pair<QString, qsizetype>> streams = {
        {QStringLiteral("Workbook"), 9'000'000},
        {QStringLiteral("Prazan"), 0},
        {QStringLiteral("Jedan"), 1},
        {QStringLiteral("Mini63"), 63},
        {QStringLiteral("Mini64"), 64},
        {QString::fromUtf8("Ključ čćžđš"), 4095},
        {QStringLiteral("Granica"), 4096},
        {QStringLiteral("\x05SummaryInformation"), 4097},
        {QStringLiteral("Srednji"), 70'000},
    };
    CompoundFile written;
    QMap<QString, QByteArray> contents;
    // Each stream gets its own seed, so streams swapped or mixed up by the writer show as
    // different digests.
    quint32 start = 1;
    for (const auto& [name, size] : streams) {
        contents.insert(name, RandomBytes(size, start++));
        written.SetStream(name, contents[name]);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("posuda.bin"));
    const QByteArray bytes = written.ToBytes();
    test::WriteFile(path, bytes);

    const QMap<QString, QString> olefile = exchangetest::ReadStreamsWithOlefile(path);
    ASSERT_EQ(olefile.size(), streams.size());
    for (auto it = contents.begin(); it != contents.end(); ++it)
        EXPECT_EQ(olefile.value(it.key()), Md5(it.value())) << it.key().toStdString();

    const CompoundFile read = CompoundFile::Parse(bytes, path);
    // The names come from the list and not from contents, because QMap sorts its keys while
    // StreamNames has to keep the order of the SetStream calls.
    QStringList names;
    for (const auto& stream : streams)
        names << stream.first;
    EXPECT_EQ(read.StreamNames(), names);
    for (auto it = contents.begin(); it != contents.end(); ++it)
        EXPECT_TRUE(read.Stream(it.key()) == it.value()) << it.key().toStdString();
    // Names are found without regard to case, yet only as a whole: Book is not found although
    // Workbook ends in it.
    EXPECT_TRUE(read.HasStream(QStringLiteral("WORKBOOK")));
    EXPECT_FALSE(read.HasStream(QStringLiteral("Book")));
}

TEST(CompoundFile, ReadsWorkbooksWrittenByXlwtGnumericAndLibreOffice)
{
    SKIP_WITHOUT_TOOL("python3");
    SKIP_WITHOUT_TOOL("ssconvert");
    QTemporaryDir dir;
    const QString xlwt = dir.filePath(QStringLiteral("xlwt.xls"));
    pyworkbook::Write(xlwt, QStringLiteral("xls"), QJsonArray{QJsonArray{0, QJsonArray{"a", 1}}});
    const QString csv = dir.filePath(QStringLiteral("lista.csv"));
    test::WriteFile(csv, "naziv,iznos\nPrvi,12.5\n");
    const QString gnumeric = dir.filePath(QStringLiteral("gnumeric.xls"));
    QProcess ssconvert;
    ssconvert.start(QStringLiteral("ssconvert"),
                    {QStringLiteral("--export-type=Gnumeric_Excel:excel_biff8"), csv, gnumeric});
    ASSERT_TRUE(ssconvert.waitForFinished(60000));
    ASSERT_EQ(ssconvert.exitCode(), 0) << ssconvert.readAllStandardError().toStdString();

    // LibreOffice's workbook also holds short streams, which live in the mini stream.
    const QString libreOffice = test::Fixture(QStringLiteral("exchange/nalozi-libreoffice.xls"));
    for (const QString& path : {xlwt, gnumeric, libreOffice}) {
        SCOPED_TRACE(path.toStdString());
        const QMap<QString, QString> olefile = exchangetest::ReadStreamsWithOlefile(path);
        const CompoundFile file = CompoundFile::Parse(test::ReadFile(path), path);
        ASSERT_EQ(file.StreamNames().size(), olefile.size());
        for (const QString& name : file.StreamNames())
            EXPECT_EQ(Md5(file.Stream(name)), olefile.value(name)) << name.toStdString();
        EXPECT_TRUE(file.HasStream(QStringLiteral("Workbook")));
    }
}

quint32 Get32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The quint32 parameter fixes the width at four bytes, whatever literal the caller passes. data()
// detaches a shared array first, so damaging a copy leaves the original untouched.
void Set32(QByteArray& bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

// Where our writer put things in a file: sectors of 512 bytes after the 512-byte header.
struct Layout {
    explicit Layout(const QByteArray& b) : bytes(b) {}
    // The header takes the room of one sector, hence the + 1: sector 0 starts at byte 512 and
    // sector 3 at 2048. Widening before the addition keeps large sector numbers from wrapping
    // around.
    qsizetype SectorAt(quint32 sector) const { return (qsizetype(sector) + 1) * 512; }
    // Finds the table entry of a sector through the list of table sectors that starts at byte 76
    // of the header. A table sector holds 128 entries of 4 bytes, so index 130 uses the second
    // list item, at byte 80, and lies 8 bytes into that sector. The header lists 109 table
    // sectors, which limits this to indexes below 13,952.
    qsizetype FatEntry(quint32 index) const
    {
        return SectorAt(Get32(bytes, 76 + qsizetype(index / 128) * 4)) + (index % 128) * 4;
    }
    // Counts on from the first directory sector without following its chain, which holds for
    // indexes 0 to 3, as a sector has four entries of 128 bytes.
    qsizetype DirectoryEntry(int index) const { return SectorAt(Get32(bytes, 48)) + index * 128; }
    // For a short stream this is a mini sector number, not a sector of the file.
    quint32 StartOf(int entry) const { return Get32(bytes, DirectoryEntry(entry) + 116); }
    const QByteArray& bytes;
};

TEST(CompoundFile, DamagedFilesFailWithTheMessage)
{
    // Entry 1 "Workbook" of 5,000 bytes in sectors, entry 2 "Mali" of 100 bytes in the mini
    // stream; "Workbook" is the top of the tree with "Mali" to its left.
    CompoundFile small;
    small.SetStream(QStringLiteral("Workbook"), RandomBytes(5000, 7));
    small.SetStream(QStringLiteral("Mali"), RandomBytes(100, 8));
    const QByteArray smallBytes = small.ToBytes();
    // Big enough for one DIFAT sector.
    CompoundFile big;
    // 8,000,000 bytes fill 15,625 sectors, whose entries need more than 122 table sectors; the
    // header has room for 109.
    big.SetStream(QStringLiteral("Workbook"), RandomBytes(8'000'000, 9));
    const QByteArray bigBytes = big.ToBytes();

    using Damage = std::function<void(QByteArray&, const Layout&)>;
    struct Case {
        const char* name;
        bool big;
        Damage damage;
        const char* stream; // the stream read after parsing, if any
    };
    // A case without a stream has to fail in Parse itself; the others may also fail while the
    // named stream is read.
    const Case cases[] = {
        {"no signature", false, [](QByteArray& b, const Layout&) { b[0] = 'x'; }, nullptr},
        {"too short", false, [](QByteArray& b, const Layout&) { b.truncate(300); }, nullptr},
        {"cut inside the stream", false, [](QByteArray& b, const Layout&) { b.truncate(3000); },
         "Workbook"},
        {"unknown sector size", false,
         [](QByteArray& b, const Layout&) { qToLittleEndian<quint16>(10, b.data() + 30); },
         nullptr},
        {"table longer than the file", false,
         [](QByteArray& b, const Layout&) { Set32(b, 44, 0xFFFFFFF0); }, nullptr},
        {"table sector outside the file", false,
         [](QByteArray& b, const Layout&) { Set32(b, 76, 99999); }, nullptr},
        {"DIFAT chain loops", true,
         [](QByteArray& b, const Layout& at) {
             // The header gives 109 table sectors and one DIFAT sector 127 more, so a count of 400
             // sends the reader on to the next link, which now leads back to the same sector.
             Set32(b, 44, 400);
             Set32(b, at.SectorAt(Get32(b, 68)) + 508, Get32(b, 68));
         },
         nullptr},
        {"DIFAT sector outside the file", true,
         [](QByteArray& b, const Layout&) { Set32(b, 68, 0x00FFFFFF); }, nullptr},
        {"directory chain loops", false,
         [](QByteArray& b, const Layout& at) { Set32(b, at.FatEntry(Get32(b, 48)), Get32(b, 48)); },
         nullptr},
        {"first entry is no root", false,
         [](QByteArray& b, const Layout& at) { b[at.DirectoryEntry(0) + 66] = 2; }, nullptr},
        {"tree link past the directory", false,
         [](QByteArray& b, const Layout& at) { Set32(b, at.DirectoryEntry(0) + 76, 50); }, nullptr},
        {"tree loops", false,
         [](QByteArray& b, const Layout& at) { Set32(b, at.DirectoryEntry(2) + 72, 1); }, nullptr},
        {"tree leads back to the root", false,
         [](QByteArray& b, const Layout& at) { Set32(b, at.DirectoryEntry(1) + 72, 0); }, nullptr},
        {"stream chain loops", false,
         [](QByteArray& b, const Layout& at) {
             // The ten sectors of the stream lie one after another, so the chain runs start, +1,
             // +2, +3 and then back to +1 without reaching an end.
             Set32(b, at.FatEntry(at.StartOf(1) + 3), at.StartOf(1) + 1);
         },
         "Workbook"},
        {"stream chain leaves the file", false,
         [](QByteArray& b, const Layout& at) { Set32(b, at.FatEntry(at.StartOf(1) + 2), 77777); },
         "Workbook"},
        {"stream chain ends early", false,
         [](QByteArray& b, const Layout& at) {
             // 0xFFFFFFFE marks the end of a chain: three sectors give 1,536 bytes where the
             // directory promises 5,000.
             Set32(b, at.FatEntry(at.StartOf(1) + 2), 0xFFFFFFFE);
         },
         "Workbook"},
        {"stream larger than the file", false,
         [](QByteArray& b, const Layout& at) { Set32(b, at.DirectoryEntry(1) + 120, 0x7FFFFFFF); },
         "Workbook"},
        {"mini chain loops", false,
         [](QByteArray& b, const Layout& at) {
             // The 100 bytes need two mini sectors, but the entry of the first one in the mini
             // table now names itself.
             Set32(b, at.SectorAt(Get32(b, 60)) + at.StartOf(2) * 4, at.StartOf(2));
         },
         "Mali"},
        {"mini stream shorter than the chain", false,
         [](QByteArray& b, const Layout& at) { Set32(b, at.DirectoryEntry(0) + 120, 64); }, "Mali"},
        {"mini table chain loops", false,
         [](QByteArray& b, const Layout& at) { Set32(b, at.FatEntry(Get32(b, 60)), Get32(b, 60)); },
         "Mali"},
        {"missing stream", false, [](QByteArray&, const Layout&) {}, "Nema"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.big ? bigBytes : smallBytes;
        // The offsets are computed from the undamaged array, so they stay right while the damage
        // is written to the copy.
        c.damage(bytes, Layout(c.big ? bigBytes : smallBytes));
        EXPECT_EQ(test::MessageOf([&] {
                      const CompoundFile file =
                          CompoundFile::Parse(bytes, QString::fromUtf8("oštećen.xls"));
                      if (c.stream != nullptr)
                          file.Stream(QString::fromLatin1(c.stream));
                  }),
                  kUnreadable);
    }
}

} // namespace
