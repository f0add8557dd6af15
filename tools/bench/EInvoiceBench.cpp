// Received e-invoices: a ZIP of 1,000 invoices (the test invoice with its number, amount,
// reference and supplier account varied) read and proposed as orders on a database of N orders
// (5,000 by default), beside reading the same bytes out of the archive with libzip; and the
// 1,000 proposals stored, beside inserting the same orders with InsertOrder in one transaction.
// Each round measures both sides; the quickest round of each is printed with their ratio.
// Run: bin/einvoice_bench [--orders N] [benchmark flags]
#include "BenchArgs.h"
#include "BenchOrders.h"
#include "core/data/Database.h"
#include "core/data/DbBackup.h"
#include "core/einvoice/EInvoiceOrders.h"
#include "core/orders/OrderWrites.h"
#include "core/registers/Clients.h"
#include "core/rules/AccountRules.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <limits>
#include <zip.h>

namespace {

// Both the number of documents put in the archive and the count each benchmark expects back: ready
// proposals in one, stored ids in the other. Document numbers are padded to six digits and member
// names to four, so 1,000 still fits both.
constexpr int kInvoices = 1'000;

// Members are destroyed in reverse order, so db goes before dir deletes the folder that holds the
// database file and the archive.
struct Setup {
    QTemporaryDir dir;
    Database db;
    QString archive;
    EInvoiceSettings settings{QStringLiteral("221"), 0, QDate::currentDate()};
};
// Benchmark functions receive only a benchmark::State, so they reach the shared data through this
// pointer. main points it at a local object before Prepare runs. It is null until then, and the
// functions below dereference it without a check.
Setup* setup = nullptr;

// A valid account in its display form for the partija n.
QString Account(int bank, qint64 partija)
{
    // Bank and partija form one 16-digit number, partija padded to 13. Its remainder by 97 is
    // built digit by digit, so r stays below 97. For bank 160 and partija 6000000123, r ends as
    // 11.
    const QString digits = QStringLiteral("%1%2").arg(bank).arg(partija, 13, 10, QLatin1Char('0'));
    int r = 0;
    for (const QChar d : digits)
        r = (r * 10 + d.digitValue()) % 97;
    // Multiplying by 100 makes room for the two control digits, which bring the remainder of the
    // whole number to 1. With r = 11, 1100 % 97 is 33 and the control is 98 - 33 = 65, as in the
    // test invoice's own account 160-0006000000123-65. The result lies between 2 and 98, so two
    // digits suffice.
    const int control = 98 - (r * 100) % 97;
    return QStringLiteral("%1-%2-%3")
        .arg(bank)
        .arg(partija, 13, 10, QLatin1Char('0'))
        .arg(control, 2, 10, QLatin1Char('0'));
}

// A model 97 reference "CC-body" that passes the check.
QString Reference(const QString& body)
{
    // Tries 00 to 99 and takes the first pair that IsValidModel97 accepts, so the result follows
    // that check and not a second copy of its arithmetic. The check gets bare digits; the dash is
    // put in afterwards.
    for (int control = 0; control < 100; ++control) {
        const QString digits = QStringLiteral("%1").arg(control, 2, 10, QLatin1Char('0')) + body;
        if (IsValidModel97(digits))
            return digits.left(2) + u'-' + body;
    }
    qFatal("no control digits for %s", qPrintable(body));
}

// Stops the program when the text to replace is absent, since otherwise a changed test invoice
// would silently yield 1,000 documents with the same value. The array comes in by value, so the
// caller's copy stays as it was and can be the source for the next document.
QByteArray Replaced(QByteArray xml, const QByteArray& from, const QByteArray& to)
{
    if (!xml.contains(from))
        qFatal("the test invoice has no %s", from.constData());
    return xml.replace(from, to);
}

// The test invoice 1,000 times, from 50 suppliers, each with its own number and amount.
void MakeArchive(const QString& path)
{
    QFile fixture(QStringLiteral(ZORNIK_FIXTURES_DIR "/einvoice/faktura.xml"));
    if (!fixture.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(fixture.fileName()));
    const QByteArray invoice = fixture.readAll();
    QList<QByteArray> documents;
    for (int i = 1; i <= kInvoices; ++i) {
        const QByteArray number = QByteArray::number(i).rightJustified(6, '0');
        QByteArray xml = Replaced(invoice, "<cbc:ID>F-123/2026</cbc:ID>",
                                  "<cbc:ID>F-" + number + "/2026</cbc:ID>");
        // The searched text ends at the amount, so the closing tag stays in place. Invoice 37 gets
        // 1000 + 37 * 37 = 2369 and the padded decimals 37, giving 2369.37.
        xml =
            Replaced(xml, "<cbc:PayableAmount currencyID=\"RSD\">121500.48",
                     "<cbc:PayableAmount currencyID=\"RSD\">" + QByteArray::number(1000 + i * 37) +
                         '.' + QByteArray::number(i % 100).rightJustified(2, '0'));
        // The reference body is 2026 and the six-digit number, for example 2026000037, so it
        // differs between invoices and needs its own control digits.
        xml = Replaced(xml, "(mod97) 38-2026000123",
                       "(mod97) " + Reference(QStringLiteral("2026") + number).toLatin1());
        // i % 50 gives partija values 6000000 to 6000049, so each supplier account appears on 20
        // of the 1,000 invoices.
        xml = Replaced(xml, "<cbc:ID>160-0006000000123-65</cbc:ID>",
                       "<cbc:ID>" + Account(160, 6'000'000 + i % 50).toLatin1() + "</cbc:ID>");
        documents << xml;
    }
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        qFatal("cannot create %s", qPrintable(path));
    for (int i = 0; i < documents.size(); ++i) {
        const QByteArray name =
            "faktura-" + QByteArray::number(i + 1).rightJustified(4, '0') + ".xml";
        // The last argument, 0, leaves the buffer owned by documents: libzip neither copies nor
        // frees it. The list must therefore stay unchanged until zip_close.
        zip_source_t* src = zip_source_buffer(zip, documents[i].constData(),
                                              static_cast<zip_uint64_t>(documents[i].size()), 0);
        if (!src || zip_file_add(zip, name.constData(), src, ZIP_FL_OVERWRITE) < 0)
            qFatal("cannot add %s", name.constData());
    }
    // The buffers are read here, while documents still holds them.
    if (zip_close(zip) != 0)
        qFatal("cannot write %s", qPrintable(path));
}

// Needs setup to be set already. The database must be open before it is filled and before the
// buyer is inserted, and both benchmarks need the archive path stored here.
void Prepare(int orders)
{
    const QString path = setup->dir.filePath(QStringLiteral("baza.db"));
    CreateVerifiedCopy(QStringLiteral(ZORNIK_BIN_DIR "/baza-template.db"), path);
    setup->db.Open(path);
    FillBenchOrders(setup->db, orders);
    // The invoices' buyer is a client, so each proposal has its payer as a user's would.
    Client buyer{0,
                 QStringLiteral("Mlekara Podunavlje a.d."),
                 QStringLiteral("Kralja Petra I 5"),
                 QStringLiteral("11000 Beograd"),
                 {},
                 QStringLiteral("107654324"),
                 {}};
    // The account is added before the insert, so that the client is passed to Clients::Insert
    // complete.
    buyer.accounts.Add(QStringLiteral("205-0000000000001-85"));
    Clients::Insert(setup->db, buyer);
    setup->archive = setup->dir.filePath(QStringLiteral("fakture.zip"));
    MakeArchive(setup->archive);
}

// Every member of the archive read whole with libzip; returns the bytes read.
qint64 ReadArchiveBytes()
{
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(setup->archive).constData(), ZIP_RDONLY, &error);
    if (!zip)
        qFatal("cannot open %s", qPrintable(setup->archive));
    qint64 total = 0;
    char buffer[64 * 1024];
    // Walks the members by index and decompresses each one into the same 64 KB buffer without
    // keeping the contents, so the total counts uncompressed bytes.
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        // zip_fread returns the bytes read, 0 at the end of the member and a negative value on an
        // error; the last two both end the loop.
        for (zip_int64_t n; (n = zip_fread(file, buffer, sizeof buffer)) > 0;)
            total += n;
        zip_fclose(file);
    }
    zip_close(zip);
    return total;
}

// Works from nanoseconds to keep fractions of a millisecond: 1,500,000 ns gives 1.5.
double MsSince(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Gives StoreBench its input in one call. ReadAndProposeBench makes the same two calls itself
// because it times them separately.
std::vector<OrderProposal> ReadAndPropose()
{
    return ProposeOrders(setup->db, EInvoiceReader::ReadAll({setup->archive}), setup->settings);
}

void ReadAndProposeBench(benchmark::State& state)
{
    // Starting from the largest double lets the first round replace each value; later rounds can
    // only lower it.
    double bytesMs = std::numeric_limits<double>::max();
    double readMs = std::numeric_limits<double>::max();
    double proposeMs = std::numeric_limits<double>::max();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The byte total has no other use, so DoNotOptimize keeps the compiler from treating the
        // result as unneeded.
        benchmark::DoNotOptimize(ReadArchiveBytes());
        bytesMs = std::min(bytesMs, MsSince(timer));

        timer.restart();
        const std::vector<EInvoiceResult> results = EInvoiceReader::ReadAll({setup->archive});
        readMs = std::min(readMs, MsSince(timer));
        timer.restart();
        const std::vector<OrderProposal> proposals =
            ProposeOrders(setup->db, results, setup->settings);
        proposeMs = std::min(proposeMs, MsSince(timer));
        // Counted after propose_ms has been taken, so the check adds nothing to the three measured
        // times.
        const auto ready = std::count_if(proposals.begin(), proposals.end(), [](const auto& p) {
            return p.state == ProposalState::Ready;
        });
        if (ready != kInvoices)
            state.SkipWithError("not every invoice is ready to pay");
    }
    state.counters["zip_bytes_ms"] = bytesMs;
    state.counters["read_all_ms"] = readMs;
    state.counters["propose_ms"] = proposeMs;
    // The three minimums may come from different rounds. With 40 ms for the bytes, 100 ms to read
    // and 60 ms to propose, the ratio is 4.
    state.counters["ratio"] = (readMs + proposeMs) / bytesMs;
}

// The orders stored after the database's own are taken away again between rounds.
void RemoveOrdersAfter(qint64 lastId)
{
    // Relies on lastId having been read before any round stored orders, and on new orders getting
    // higher ids. The orders from Prepare then stay.
    Statement remove = setup->db.Prepare(QStringLiteral("DELETE FROM nalozi WHERE id > :id"));
    remove.Bind(":id", lastId);
    remove.Execute();
}

qint64 LastOrderId()
{
    Statement query = setup->db.Prepare(QStringLiteral("SELECT max(id) FROM nalozi"));
    query.Next();
    return query.Integer(0);
}

void StoreBench(benchmark::State& state)
{
    // Made once, before the loop, so that both sides store the same proposals in every round and
    // reading the archive is not timed.
    const std::vector<OrderProposal> proposals = ReadAndPropose();
    const qint64 lastId = LastOrderId();
    double insertMs = std::numeric_limits<double>::max();
    double storeMs = std::numeric_limits<double>::max();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        {
            // One savepoint spans all the inserts, and its commit is inside the timed part. The
            // block ends the savepoint's scope before the time is taken.
            Savepoint savepoint(setup->db, QStringLiteral("bench_insert"));
            for (const OrderProposal& proposal : proposals)
                InsertOrder(setup->db, proposal.order);
            savepoint.Commit();
        }
        insertMs = std::min(insertMs, MsSince(timer));
        state.PauseTiming();
        // Removing the inserted orders lets StoreProposedOrders start from the same set of orders
        // as the insert loop did. PauseTiming holds only the framework's clock; the local timer is
        // restarted afterwards, so neither figure includes the deletion.
        RemoveOrdersAfter(lastId);
        state.ResumeTiming();

        timer.restart();
        const QList<qint64> ids = StoreProposedOrders(setup->db, proposals);
        storeMs = std::min(storeMs, MsSince(timer));
        state.PauseTiming();
        if (ids.size() != kInvoices)
            state.SkipWithError("not every proposal was stored");
        RemoveOrdersAfter(lastId);
        state.ResumeTiming();
    }
    state.counters["insert_order_ms"] = insertMs;
    state.counters["store_ms"] = storeMs;
    // A value of 1 means storing costs the same as the plain inserts; 30 ms against 20 ms gives
    // 1.5.
    state.counters["ratio"] = storeMs / insertMs;
}

} // namespace

int main(int argc, char** argv)
{
    BenchArgs args(argc, argv, 5'000);
    // QCoreApplication keeps a reference to the argument count, so args is declared first and
    // outlives it.
    QCoreApplication app(args.count, args.rest.data());
    Setup state;
    setup = &state;
    Prepare(args.orders);

    // The fixed count of 5 rounds replaces the framework's own choice of iterations, and each
    // counter is the best of those five.
    benchmark::RegisterBenchmark("ReadAll+ProposeOrders vs reading the ZIP's bytes",
                                 ReadAndProposeBench)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark("StoreProposedOrders vs InsertOrder in one transaction",
                                 StoreBench)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    // Reads the benchmark flags from the arguments left after --orders was taken out and Qt had
    // its turn. It must come before RunSpecifiedBenchmarks, which uses those flags to choose and
    // report benchmarks.
    benchmark::Initialize(&args.count, args.rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
