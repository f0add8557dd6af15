/*
 * Runs stored orders through the matrix print run and checks what reaches the printer and what
 * stays in the trace file. The fixture opens a new database in a temporary directory, AddOrder
 * stores rows, ReadOrdersForPrint turns their ids into OrderRow values, and PrintMatrixOrders
 * hands each slip with its byte stream to a callback. That callback takes the place of the
 * printer: returning accepts the job, throwing ZornikError refuses it. The trace file is written
 * before the callback runs, so the tests look at it during the run as well as after it.
 */
#include "core/print/PrintRun.h"

#include "TestSupport.h"
#include "core/ZornikError.h"
#include "core/data/Database.h"
#include "support/StoredOrders.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Copy of what one callback call received, kept so the order of the jobs can be compared once the
// run is over.
struct SentSlip {
    qint64 printer;
    QByteArray stream;
};

class PrintRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here makes GoogleTest skip the test body, so no test runs without its
        // directory.
        ASSERT_TRUE(dir_.isValid());
        db_.Open(test::NewDatabase(dir_));
        // Only the path is set. The file must not exist yet, because some tests check that a run
        // leaves none behind.
        trace_ = dir_.filePath("zornik.txt");
    }

    // An order with NULL code, models and dates; the kind and payer name tell the orders apart.
    qint64 AddOrder(qint64 kind, const QString& payer)
    {
        // Returns the id of the new row, which the tests pass on to ReadOrdersForPrint.
        return test::InsertStoredOrder(db_, {{OrderField::Kind, kind},
                                             {OrderField::Payer, payer + "\r\n"},
                                             {OrderField::Recipient, ""},
                                             {OrderField::PaymentCode, ""},
                                             {OrderField::Purpose, ""},
                                             {OrderField::Currency, "RSD"},
                                             {OrderField::Amount, 12.5},
                                             {OrderField::DebitModel, QVariant()},
                                             {OrderField::DebitReference, "1"},
                                             {OrderField::PayerAccount, "160-1"},
                                             {OrderField::CreditModel, QVariant()},
                                             {OrderField::CreditReference, "2"},
                                             {OrderField::RecipientAccount, "205-2"},
                                             {OrderField::Place, QString::fromUtf8("Niš")},
                                             {OrderField::IssueDate, QVariant()},
                                             {OrderField::ValueDate, QVariant()},
                                             {OrderField::Urgent, 0},
                                             {OrderField::Status, 1},
                                             {OrderField::Deleted, 0}});
    }

    QTemporaryDir dir_;
    Database db_;
    QString trace_;
};

TEST_F(PrintRunTest, ReadsTheOrdersInAscendingIdOrderWithNullColumnsEmpty)
{
    const qint64 a = AddOrder(1, "A");
    const qint64 b = AddOrder(3, "B");
    // The ids are passed in reverse, so the ascending result cannot simply be the order of the
    // request.
    const QList<OrderRow> orders = ReadOrdersForPrint(db_, {b, a});
    ASSERT_EQ(orders.size(), 2);
    EXPECT_EQ(orders[0].id, a);
    EXPECT_EQ(orders[1].id, b);
    const MatrixSlip slip = MatrixSlip::FromOrder(orders[0], 0);
    // A NULL code or model must read as empty text and a NULL date as no value, while the amount
    // 12.5 gets a decimal comma and two places.
    EXPECT_EQ(slip.sif_pl, "");
    EXPECT_EQ(slip.mod_1, "");
    EXPECT_EQ(slip.iznos, "12,50");
    EXPECT_FALSE(slip.datum.has_value());
    // Two orders are stored at this point, so an empty id list means no orders rather than all of
    // them.
    EXPECT_TRUE(ReadOrdersForPrint(db_, {}).isEmpty());
}

TEST_F(PrintRunTest, EveryCopyIsOneJobAndTheTraceFileHoldsTheLastSlip)
{
    const QList<OrderRow> orders = ReadOrdersForPrint(db_, {AddOrder(1, "A"), AddOrder(3, "B")});
    QList<SentSlip> sent;
    PrintMatrixOrders(orders, 3, MatrixScript::Cyrillic, 4, trace_,
                      [&](const MatrixSlip& slip, const QByteArray& stream) {
                          // The trace must already hold this very slip, with CR LF added, at the
                          // moment the job is handed over.
                          EXPECT_EQ(test::ReadFile(trace_), stream + "\r\n");
                          sent.append({slip.printer, stream});
                      });
    ASSERT_EQ(sent.size(), 6);
    const QByteArray a = MatrixStreamOf(orders[0], 4, MatrixScript::Cyrillic);
    const QByteArray b = MatrixStreamOf(orders[1], 4, MatrixScript::Cyrillic);
    // If the two streams were equal, the order check below would prove nothing.
    EXPECT_NE(a, b);
    // Copies are grouped by order: 2 orders with 3 copies each give a, a, a, b, b, b and not a, b,
    // a, b.
    const QByteArray expected[] = {a, a, a, b, b, b};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(sent[i].stream, expected[i]) << i;
        EXPECT_EQ(sent[i].printer, 4);
    }
    EXPECT_EQ(test::ReadFile(trace_), b + "\r\n");
}

TEST_F(PrintRunTest, FewerThanOneCopyPrintsNothing)
{
    const QList<OrderRow> orders = ReadOrdersForPrint(db_, {AddOrder(1, "A")});
    int sent = 0;
    // Zero and a negative count behave alike: no error, no job and no trace file.
    for (const int copies : {0, -2})
        PrintMatrixOrders(orders, copies, MatrixScript::Latin, 0, trace_,
                          [&](const MatrixSlip&, const QByteArray&) { ++sent; });
    EXPECT_EQ(sent, 0);
    EXPECT_FALSE(QFile::exists(trace_));
}

TEST_F(PrintRunTest, TheRunStopsAtARefusedJob)
{
    const QList<OrderRow> orders = ReadOrdersForPrint(db_, {AddOrder(1, "A"), AddOrder(2, "B")});
    int sent = 0;
    const QString message = test::MessageOf([&] {
        PrintMatrixOrders(orders, 2, MatrixScript::Latin, 0, trace_,
                          [&](const MatrixSlip&, const QByteArray&) {
                              // Two orders with two copies make four jobs. The third is the first
                              // copy of the second order; refusing it must keep the fourth from
                              // being sent, so the count stays at 3.
                              if (++sent == 3)
                                  throw ZornikError("Štampač je odbio posao.");
                          });
    });
    EXPECT_EQ(message, QString::fromUtf8("Štampač je odbio posao."));
    EXPECT_EQ(sent, 3);
    // The trace keeps the last slip printed, not the refused one.
    EXPECT_EQ(test::ReadFile(trace_), MatrixStreamOf(orders[0], 0, MatrixScript::Latin) + "\r\n");

    // A first job refused leaves no trace file, or the one there was.
    QFile::remove(trace_);
    const auto refuse = [](const MatrixSlip&, const QByteArray&) {
        throw ZornikError("Štampač nije dostupan.");
    };
    test::MessageOf([&] { PrintMatrixOrders(orders, 1, MatrixScript::Latin, 0, trace_, refuse); });
    EXPECT_FALSE(QFile::exists(trace_));
    // The trace already holds the new slip when the callback runs, so a refusal has to bring back
    // the earlier content, here a file from before the run.
    test::WriteFile(trace_, "staro\r\n");
    test::MessageOf([&] { PrintMatrixOrders(orders, 1, MatrixScript::Latin, 0, trace_, refuse); });
    EXPECT_EQ(test::ReadFile(trace_), "staro\r\n");
}

TEST_F(PrintRunTest, AnUnwritableTraceFileStopsTheRunBeforeTheSlipIsSent)
{
    const QList<OrderRow> orders = ReadOrdersForPrint(db_, {AddOrder(1, "A")});
    // The directory "nema" is never created, so the file cannot be opened for writing.
    const QString trace = dir_.filePath("nema/zornik.txt");
    int sent = 0;
    const QString message = test::MessageOf([&] {
        PrintMatrixOrders(orders, 1, MatrixScript::Latin, 0, trace,
                          [&](const MatrixSlip&, const QByteArray&) { ++sent; });
    });
    // Only the start of the message is compared, because the text after the colon gives the reason
    // and can differ between systems.
    EXPECT_TRUE(message.startsWith(QString::fromUtf8("Datoteka %1 ne može da se upiše: ")
                                       .arg(QDir::toNativeSeparators(trace))))
        << message.toStdString();
    EXPECT_EQ(sent, 0);
}

TEST_F(PrintRunTest, TheTraceFileIsReplacedWhole)
{
    // The old content is longer than the new 5 bytes, so an overwrite without truncation would
    // leave some of the 500 behind.
    test::WriteFile(trace_, QByteArray(500, 'x'));
    WriteTraceFile(trace_, "abc");
    EXPECT_EQ(test::ReadFile(trace_), "abc\r\n");
}

} // namespace
