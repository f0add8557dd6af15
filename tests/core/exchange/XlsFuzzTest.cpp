// Mutated .xls files, made from the fixtures of real writers, fed to the reader: each either
// reads or fails with a message; never a crash, a hang or a memory fault (the core tests also
// run under AddressSanitizer and UBSan). Mutations hit the compound file's bytes as they are,
// and the workbook stream itself, wrapped in a sound container so that the record reader sees
// them.
#include "TestSupport.h"
#include "core/ZornikError.h"
#include "core/exchange/CompoundFile.h"
#include "core/exchange/XlsSheetReader.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// A longer run by hand: ZORNIK_FUZZ_RUNS=20000 core_tests --gtest_filter='XlsFuzz*'
int RunsPerFixture()
{
    const int runs = qEnvironmentVariableIntValue("ZORNIK_FUZZ_RUNS");
    return runs > 0 ? runs : 400;
}

QByteArray Mutate(QByteArray bytes, QRandomGenerator& random)
{
    if (bytes.isEmpty())
        return bytes;
    switch (random.bounded(5)) {
    case 0: // a few flipped bits
        for (int i = 0, n = 1 + random.bounded(8); i < n; ++i)
            bytes[random.bounded(bytes.size())] ^= char(1 << random.bounded(8));
        break;
    case 1: // cut short
        bytes.truncate(random.bounded(bytes.size()));
        break;
    case 2: { // a 16- or 32-bit field set to a telling value
        static const quint32 values[] = {0,          1,          0x7FFF,     0x8000, 0xFFFF,
                                         0xFFFFFFFE, 0xFFFFFFFF, 0x7FFFFFFF, 0x10000};
        const quint32 value = values[random.bounded(int(std::size(values)))];
        const qsizetype at = random.bounded(std::max<qsizetype>(1, bytes.size() - 4));
        if (random.bounded(2) == 0 || at + 4 > bytes.size())
            qToLittleEndian<quint16>(quint16(value), bytes.data() + std::min(at, bytes.size() - 2));
        else
            qToLittleEndian<quint32>(value, bytes.data() + at);
        break;
    }
    case 3: // a run of random bytes
        for (qsizetype at = random.bounded(bytes.size()), n = 1 + random.bounded(32);
             n > 0 && at < bytes.size(); --n, ++at)
            bytes[at] = char(random.bounded(256));
        break;
    default: { // a slice repeated or dropped
        const qsizetype at = random.bounded(bytes.size());
        const qsizetype length = std::min<qsizetype>(1 + random.bounded(64), bytes.size() - at);
        if (random.bounded(2) == 0)
            bytes.insert(at, bytes.mid(at, length));
        else
            bytes.remove(at, length);
        break;
    }
    }
    return bytes;
}

TEST(XlsFuzz, MutatedWorkbooksReadOrFailWithAMessage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mutant.xls"));
    QRandomGenerator random(20261215);
    int read = 0;
    int refused = 0;
    for (const char* name : {"nalozi-libreoffice.xls", "nalozi-gnumeric.xls", "nalozi-xlwt.xls",
                             "komitenti-libreoffice.xls", "komitenti-gnumeric.xls",
                             "komitenti-excel95-gnumeric.xls", "lozinka-libreoffice.xls"}) {
        SCOPED_TRACE(name);
        const QByteArray original =
            test::ReadFile(test::Fixture(QStringLiteral("exchange/") + QLatin1String(name)));
        ASSERT_FALSE(original.isEmpty());
        const CompoundFile container = CompoundFile::Parse(original, path);
        const QString streamName = container.StreamNames().contains(QStringLiteral("Book"))
                                       ? QStringLiteral("Book")
                                       : QStringLiteral("Workbook");
        const QByteArray workbook = container.Stream(streamName);
        for (int run = 0, runs = RunsPerFixture(); run < runs; ++run) {
            QByteArray mutant;
            if (run % 2 == 0) {
                mutant = Mutate(original, random);
            } else {
                CompoundFile file;
                file.SetStream(streamName, Mutate(workbook, random));
                mutant = file.ToBytes();
            }
            test::WriteFile(path, mutant);
            try {
                XlsSheetReader::Read(path);
                ++read;
            } catch (const ZornikError&) {
                ++refused;
            }
        }
    }
    // Both outcomes occur, so the mutations reach past the first checks.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

} // namespace
