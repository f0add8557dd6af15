// zornik-cli print-pdf: the laser slips of the given orders, or the calibration page, written to a
// PDF file with the paper, offsets, cut line and QR settings of the settings file. The preview's
// warnings (a slip off the paper, a text cut) go to stderr.
#include "cli/Cli.h"
#include "cli/OrdersFilterArgs.h"
#include "core/ZornikError.h"
#include "core/data/IniFile.h"
#include "core/data/Options.h"
#include "core/data/ProgramFileGuard.h"
#include "core/domain/OrderKindStatus.h"
#include "core/print/IpsQr.h"
#include "core/print/LaserLayout.h"
#include "core/print/PrintRun.h"

#include <QSet>

#ifdef ZORNIK_WITH_RENDER
#include "render/CalibrationPage.h"
#include "render/LaserReport.h"

#include <QFileInfo>
#endif

namespace {

// LoadOptionKeys has to run first, because LoadMargins is given the PapirTip it has just read. In
// the other order the margins would be looked up for the default paper type.
LaserSettings SettingsOf(Cli& cli, bool qr)
{
    Options options;
    const IniFile& ini = cli.appData.Settings();
    options.LoadOptionKeys(ini);
    options.LoadMargins(ini, options.PapirTip);
    LaserSettings settings = LaserSettingsOf(options);
    // --qr can only switch the code on; without it the saved setting stands.
    settings.ipsQr = settings.ipsQr || qr;
    return settings;
}

} // namespace

int CmdPrintPdf(Cli& cli, const CliArgs& args)
{
    const bool qr = args.Has(QStringLiteral("qr"));
    const bool calibration = args.Has(QStringLiteral("calibration"));
    const std::optional<QString> out = args.Value(QStringLiteral("out"));
    // With --calibration, --kind chooses the page and nothing else may choose orders; otherwise
    // --kind belongs to the list's filter.
    const std::optional<QString> kindText =
        calibration ? args.Value(QStringLiteral("kind")) : std::nullopt;
    QList<qint64> ids;
    // The calibration page needs no orders, so ids stays empty and the database is not opened
    // here. The loop goes over the shared option table, so a selection option added there is
    // refused here too.
    if (calibration) {
        for (const CliOption& option : OrderSelectionOptions())
            if (option.names[0] != u"kind" && args.Has(option.names[0]))
                return cli.Usage();
    } else {
        if (const std::optional<int> refused = ParseOrderSelection(cli, args, ids))
            return *refused;
        // A filter may parse well and still match nothing; that is refused here, before any file
        // is written.
        if (ids.isEmpty())
            return cli.Usage();
    }
    // kindText is set only for calibration, so this limit to 1 and 2 leaves the filter's --kind
    // alone. It also means that the toInt below cannot fail.
    if (!out || out->isEmpty() || (kindText && *kindText != u"1" && *kindText != u"2"))
        return cli.Usage();

    RefuseProgramFileAsTarget(cli.appData, cli.databasePath, *out);
    QList<OrderRow> orders;
    if (!calibration) {
        orders = ReadOrdersForPrint(cli.Db(), ids);
        // Rows marked obrisan are left out of the set, so a deleted order is reported just like an
        // id with no row. With ids 5 and 7, where 7 is deleted, the command stops at 7 and prints
        // nothing for 5.
        QSet<qint64> present;
        for (const OrderRow& row : orders)
            if (!row.obrisan)
                present.insert(row.id);
        for (const qint64 id : ids)
            if (!present.contains(id))
                return cli.Fail(QStringLiteral("Nalog %1 ne postoji.").arg(id));
        // One order of another kind refuses the whole run, so a PDF never holds just part of the
        // selection.
        for (const OrderRow& row : orders)
            if (row.id_vrste != StoredValue(OrderKind::Transfer) &&
                row.id_vrste != StoredValue(OrderKind::Slip))
                return cli.Fail(QStringLiteral("Nalog %1 nije nalog za prenos ni nalog za uplatu; "
                                               "u PDF se pišu samo oni.")
                                    .arg(row.id));
    }
    const LaserSettings settings = SettingsOf(cli, qr);
    if (settings.ipsQr && !calibration)
        for (const OrderRow& row : orders) {
            // The payload is built and dropped; what counts is whether building it throws. Bad
            // data is thus reported with its order number before the report is prepared.
            try {
                row.id_vrste == StoredValue(OrderKind::Transfer) ? IpsQrPayloadTransfer(row)
                                                                 : IpsQrPayloadSlip(row);
            } catch (const IpsQrError& error) {
                return cli.Fail(QStringLiteral("Nalog broj %1: %2\nIspravite podatke ili "
                                               "isključite IPS QR u opcijama štampe.")
                                    .arg(row.id)
                                    .arg(error.message()));
            }
        }

#ifdef ZORNIK_WITH_RENDER
    const QString folder = QFileInfo(cli.appData.ResourceFile(LaserTemplateName(1))).path();
    const PreparedReport report =
        calibration ? PrepareCalibrationPage(folder, kindText ? kindText->toInt() : 1, settings)
                    : PrepareLaserReport(folder, settings, orders);
    // Warnings do not stop the run: the PDF is still written and the exit code stays 0.
    for (const QString& warning : report.warnings)
        cli.err << warning << Qt::endl;
    WriteReportPdf(report, *out);
    cli.out << QStringLiteral("Upisano strana: %1").arg(report.pages.size()) << Qt::endl;
    return 0;
#else
    // A build without rendering gets here only after all the checks above, so faulty input is
    // reported first.
    return cli.Fail(QStringLiteral("Ova verzija alata ne piše PDF datoteke."));
#endif
}
