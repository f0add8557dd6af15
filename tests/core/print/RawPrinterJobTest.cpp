// A real raw job through a private cupsd to a queue whose device is a loopback socket; the bytes
// the "printer" receives must be exactly the stream. Skipped when cupsd cannot be started here.
#include "platform/RawPrinterJob.h"

#include "TestSupport.h"
#include "core/orders/OrderRow.h"
#include "core/print/MatrixStreams.h"
#include "support/StoredOrders.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Listening without a port number lets the system pick one. The probe closes on return, which
// frees the port for cupsd; 0 means that listening failed.
quint16 FreePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

// ASSERT_TRUE needs a void function, and its failure leaves only this helper, not the caller. The
// file is flushed and closed on return, before cupsd reads it.
void Write(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Gives each test its own cupsd, with configuration, spool and logs inside dir_. SetUp must finish
// before AddQueue is called, since it fills port_ and server_. The members are destroyed in
// reverse order, so the process object goes before the directory it works in.
class RawPrinterJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also skips the test body, but TearDown still runs and must cope with a
        // cupsd that was never started.
        if (!QFile::exists("/usr/sbin/cupsd") || !QFile::exists("/usr/sbin/lpadmin"))
            GTEST_SKIP() << "cupsd or lpadmin is not installed";
        ASSERT_TRUE(dir_.isValid());
        // The backend runs as an unprivileged user and must reach the spooled files.
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadGroup | QFile::ExeGroup |
                                               QFile::ReadOther | QFile::ExeOther);
        const QDir root(dir_.path());
        for (const char* sub : {"spool", "tmp", "cache", "state", "logs"})
            root.mkdir(sub);
        // Each hex digit holds the rights of one class (owner, user, group, other), and 7 means
        // read, write and execute. The unprivileged backend needs to write here too.
        QFile::setPermissions(root.filePath("tmp"), QFileDevice::Permissions(0x7777));
        port_ = FreePort();
        ASSERT_NE(port_, 0);
        // The server listens on loopback only. The policy asks for no login, so lpadmin and the
        // print jobs work without a password.
        Write(root.filePath("cupsd.conf"),
              QStringLiteral("Listen 127.0.0.1:%1\nLogLevel warn\nWebInterface No\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                             "</Policy>\n")
                  .arg(port_));
        // Every path points into the temporary directory, which keeps this server away from the
        // spool and state of the system's own cupsd.
        Write(root.filePath("cups-files.conf"),
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\n"
                             "CacheDir %1/cache\nStateDir %1/state\nErrorLog %1/logs/error_log\n"
                             "AccessLog %1/logs/access_log\nPageLog %1/logs/page_log\n")
                  .arg(dir_.path()));
        // With -f cupsd stays in the foreground. Otherwise it would detach, and cupsd_ would watch
        // and terminate a process that had already ended.
        cupsd_.start("/usr/sbin/cupsd", {"-f", "-c", root.filePath("cupsd.conf"), "-s",
                                         root.filePath("cups-files.conf")});
        if (!cupsd_.waitForStarted(5000) || !WaitForServer())
            GTEST_SKIP() << "cupsd could not be started";
        server_ = QStringLiteral("127.0.0.1:%1").arg(port_);
        // The CUPS client library reads this variable, so jobs sent from the test process go to
        // the private server. TearDown removes it again.
        qputenv("CUPS_SERVER", server_.toUtf8());
    }

    void TearDown() override
    {
        if (cupsd_.state() != QProcess::NotRunning) {
            cupsd_.terminate();
            // Waiting lets cupsd finish with its files before dir_ is deleted.
            cupsd_.waitForFinished(5000);
        }
        qunsetenv("CUPS_SERVER");
    }

    // A started process does not listen at once, so this polls the port up to 50 times. With a
    // pause of 100 ms and at most 100 ms per connection attempt it gives up after roughly 5 to 10
    // seconds, or at once when cupsd has exited.
    bool WaitForServer()
    {
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (cupsd_.state() == QProcess::NotRunning)
                return false;
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port_);
            if (socket.waitForConnected(100))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    // A raw queue whose device is the loopback listener.
    bool AddQueue(const QString& name, quint16 devicePort)
    {
        // The place of -E matters: after -p it enables the queue and lets it accept jobs, before
        // it would ask for encryption. A missing, failing or slow lpadmin gives false, and the
        // tests then skip.
        QProcess lpadmin;
        lpadmin.start("/usr/sbin/lpadmin",
                      {"-h", server_, "-p", name, "-E", "-v",
                       QStringLiteral("socket://127.0.0.1:%1").arg(devicePort)});
        return lpadmin.waitForFinished(10000) && lpadmin.exitCode() == 0;
    }

    // Every byte of the one connection the queue makes to the "printer"; empty when none came.
    static QByteArray ReceivedJob(QTcpServer& printer)
    {
        // The caller sends the job first. The connection waits in the listening socket's backlog
        // until it is taken here, so one thread is enough. ADD_FAILURE is used because ASSERT
        // macros cannot return a value.
        if (!printer.waitForNewConnection(15000)) {
            ADD_FAILURE() << "the job never reached the printer";
            return {};
        }
        // The socket is a child of the server object, which deletes it.
        QTcpSocket* connection = printer.nextPendingConnection();
        QByteArray received;
        // The backend closes the connection after the last byte, which ends the loop; 5 seconds of
        // silence end it too. The final readAll picks up bytes still buffered at that moment.
        while (connection->state() == QAbstractSocket::ConnectedState &&
               connection->waitForReadyRead(5000))
            received += connection->readAll();
        return received + connection->readAll();
    }

    QTemporaryDir dir_;
    QProcess cupsd_;
    quint16 port_ = 0;
    QString server_;
};

TEST_F(RawPrinterJobTest, ThePrinterReceivesTheStreamByteForByte)
{
    QTcpServer printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    if (!AddQueue("zornik_raw", printer.serverPort()))
        GTEST_SKIP() << "the queue could not be added";

    OrderRow order;
    order.id_vrste = 1;
    // Serbian Latin and Cyrillic letters take the job beyond plain ASCII, where any recoding on
    // the way would show.
    order.platilac = QString::fromUtf8("Čačak Šped\r\nЦара Душана 5\r\n");
    order.iznos = 1500.0;
    order.sif_pl = qlonglong(221);
    order.valuta = "RSD";
    const QByteArray stream = MatrixStreamOf(order, 0, MatrixScript::Latin);
    QString error;
    ASSERT_TRUE(SendRawToPrinter("zornik_raw", kPrintJobName, stream, &error))
        << error.toStdString();

    const QByteArray received = ReceivedJob(printer);
    // Hex text keeps control bytes readable when the comparison fails.
    EXPECT_EQ(received.toHex(' '), stream.toHex(' '));
}

TEST_F(RawPrinterJobTest, TheCliSendsEveryCopyAsOneJob)
{
    QTcpServer printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    if (!AddQueue("zornik_cli", printer.serverPort()))
        GTEST_SKIP() << "the queue could not be added";
    QTemporaryDir dir;
    const QString path = test::NewDatabase(dir);
    Database db;
    db.Open(path);
    // The first row of a new database gets id 1, which the --id option below relies on.
    test::InsertStoredOrder(db,
                            {{OrderField::Kind, 2},
                             {OrderField::Payer, QString::fromUtf8("Петар Петровић\r\nНиш\r\n")},
                             {OrderField::Recipient, QString::fromUtf8("Šumadija\r\n")},
                             {OrderField::PaymentCode, 221},
                             {OrderField::Purpose, QString::fromUtf8("Račun")},
                             {OrderField::Currency, "RSD"},
                             {OrderField::Amount, 1500},
                             {OrderField::DebitModel, 0},
                             {OrderField::DebitReference, ""},
                             {OrderField::PayerAccount, "160-1-12"},
                             {OrderField::CreditModel, 97},
                             {OrderField::CreditReference, "20-12345"},
                             {OrderField::RecipientAccount, "160-12345-95"},
                             {OrderField::Place, QString::fromUtf8("Niš")},
                             {OrderField::Deleted, 0}});

    // The server address is handed to the command explicitly in its own environment list.
    const test::CliResult result =
        test::RunCli({"--db", path, "print-matrix", "--id", "1", "--copies", "2", "--cyrillic",
                      "--printer", "zornik_cli"},
                     {QStringLiteral("CUPS_SERVER=") + server_});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QByteArray received = ReceivedJob(printer);
    // Exactly what the same command writes to a file.
    const QString file = dir.filePath("nalog.prn");
    ASSERT_EQ(test::RunCli({"--db", path, "print-matrix", "--id", "1", "--copies", "2",
                            "--cyrillic", "--out", file})
                  .exitCode,
              0);
    EXPECT_EQ(received.toHex(' '), test::ReadFile(file).toHex(' '));
    // Both copies arrive over the single connection that ReceivedJob reads, joined with nothing
    // between them.
    EXPECT_EQ(received.size(),
              2 * MatrixStreamOf(*FindOrderRow(db, 1), 0, MatrixScript::Cyrillic).size());
}

TEST_F(RawPrinterJobTest, AnUnknownQueueIsRefusedWithTheReason)
{
    QString error;
    // No queue of this name is ever added, so the server itself has to refuse the job.
    EXPECT_FALSE(SendRawToPrinter("nema_takvog", kPrintJobName, "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
