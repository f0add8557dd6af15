// The envelope data file: the line of one party, and the file of selected orders byte for byte.
#include "core/exchange/EnvelopeFile.h"
#include "ExchangeTestData.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(EnvelopeFile, LineOfAParty)
{
    const struct {
        const char* stored;
        const char* line;
    } cases[] = {
        {"ACME d.o.o.\r\nGlavna 5\r\n11000 Beograd\r\n", "ACME d.o.o.|Glavna 5|11000|Beograd||0"},
        {"A\r\nB\r\n21000 Novi Sad\r\n", "A|B|21000|Novi Sad||0"},
        {"A\r\nB\r\nNovi Sad\r\n", "A|B||Novi Sad||0"},
        // Four digits and a blank are no number: the line stays whole.
        {"A\r\nB\r\n1100 Beograd\r\n", "A|B||1100 Beograd||0"},
        {"A\r\nB\r\n01234 Mesto\r\n", "A|B|1234|Mesto||0"},
        {"A\r\nB\r\n00000 Mesto\r\n", "A|B||00000 Mesto||0"},
        // Blanks and control characters around the place line go; name and address stay as
        // stored.
        {" A \r\n B \r\n\t 11000   Beograd \t\r\n", " A | B |11000|Beograd||0"},
        {"A\r\nB\r\n11000Beograd\r\n", "A|B|11000|Beograd||0"},
        {"A\r\nB\r\n123\r\n", "A|B|123|||0"},
        {"A\r\nB\r\n-1234 Mesto\r\n", "A|B||-1234 Mesto||0"},
        // Missing lines are empty; lines past the third are ignored; LF and CR also break.
        {"Samo ime", "Samo ime|||||0"},
        {"", "|||||0"},
        {"A\nB\r11000 Beograd\r\nvišak\r\n", "A|B|11000|Beograd||0"},
        // A "|" inside a field would make another field for the envelope program.
        {"A|B d.o.o.\r\nUlica 1|2\r\n11000 Novi|Beograd\r\n",
         "A/B d.o.o.|Ulica 1/2|11000|Novi/Beograd||0"},
        {"A\r\nB\r\n|11000 Beograd\r\n", "A|B||/11000 Beograd||0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnvelopeFile::Line(QString::fromUtf8(c.stored)), QString::fromUtf8(c.line))
            << c.stored;
}

class EnvelopeFileOrders : public ::testing::Test {
protected:
    void SetUp() override
    {
        database = test::NewDatabase(dir);
        Database db;
        db.Open(database);
        const char* const payers[] = {
            "Petar Petrović\r\nKralja Petra 1\r\n21000 Novi Sad\r\n",
            "Đorđe Šćepanović\r\nBulevar 7\r\nNovi Sad\r\n",
            "Firma\r\nUlica\r\n1100 Beograd\r\n",
            "Mesto sa nulom\r\n\r\n01234 Mesto\r\n",
            "Samo ime\r\n",
            "  Ime sa razmacima \r\n Adresa \r\n\t 11000   Beograd  \r\n",
            "Nigde firma\r\nAdresa 1\r\n00000 Nigde\r\n",
            "Petar Petrović\r\nKralja Petra 1\r\n21000 Novi Sad\r\n",
        };
        for (const char* payer : payers)
            exchangetest::InsertOrder(
                db,
                {{"platilac", QString::fromUtf8(payer)},
                 {"primalac", QString::fromUtf8("ACME d.o.o.\r\nGlavna 5\r\n11000 Beograd\r\n")}});
    }

    // The list's order; 99 is no order and is left out.
    const QList<qint64> ids{3, 1, 2, 4, 5, 6, 7, 8, 99};
    QTemporaryDir dir;
    QString database;
};

TEST_F(EnvelopeFileOrders, PayersInListOrderByteForByte)
{
    Database db;
    db.Open(database);
    const QString file = dir.filePath(QStringLiteral("koverte.dat"));
    test::WriteFile(file, "staro");
    EnvelopeFile::Save(db, ids, EnvelopeFile::Party::Payer, file);
    EXPECT_EQ(test::ReadFile(file),
              test::ReadFile(test::Fixture(QStringLiteral("exchange/koverte-platioci.dat"))));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary file left
}

TEST_F(EnvelopeFileOrders, RecipientsWhenTheOptionSaysSo)
{
    Database db;
    db.Open(database);
    const QStringList lines = EnvelopeFile::Lines(db, {2, 1}, EnvelopeFile::Party::Recipient);
    EXPECT_EQ(lines, QStringList(2, QStringLiteral("ACME d.o.o.|Glavna 5|11000|Beograd||0")));
}

TEST_F(EnvelopeFileOrders, CommandLine)
{
    const QString file = dir.filePath(QStringLiteral("cli.dat"));
    test::CliResult result =
        test::RunCli({"--db", database, "envelopes", "--ids", "3,1,2,4,5,6,7,8,99", "--party",
                      "platilac", "--out", file});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(test::ReadFile(file),
              test::ReadFile(test::Fixture(QStringLiteral("exchange/koverte-platioci.dat"))));

    // Without --party the setting of the data folder decides.
    const QString settings = dir.filePath(QStringLiteral("Qelvo/ZORNIK APP/data/Opcije.ini"));
    QDir().mkpath(QFileInfo(settings).path());
    test::WriteFile(settings, "[Opcije]\r\nPlatilacPrimalac=1\r\n");
    result = test::RunCli({"--db", database, "envelopes", "--ids", "1", "--out", file},
                          {QStringLiteral("LOCALAPPDATA=") + dir.path()});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(test::ReadFile(file), QByteArray("ACME d.o.o.|Glavna 5|11000|Beograd||0\r\n"));

    for (const QStringList& refused :
         {QStringList{"envelopes", "--ids", "1,x", "--out", file},
          QStringList{"envelopes", "--ids", "1"},
          QStringList{"envelopes", "--ids", "1", "--out", file, "--party", "niko"},
          QStringList{"envelopes", "--ids", "1", "--out", file, "--visak"}}) {
        result = test::RunCli(QStringList{"--db", database} + refused);
        EXPECT_EQ(result.exitCode, 2) << refused.join(' ').toStdString();
    }
}

} // namespace
