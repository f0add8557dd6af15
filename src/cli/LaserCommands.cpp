// zornik-cli print-pdf: the laser slips of the given orders written to a PDF file with the
// paper, offsets, cut line and QR settings of the settings file.
#include "cli/Cli.h"
#include "core/ZornikError.h"
#include "core/data/IniFile.h"
#include "core/data/Options.h"
#include "core/print/IpsQr.h"
#include "core/print/LaserLayout.h"
#include "core/print/PrintRun.h"

#include <algorithm>

#ifdef ZORNIK_WITH_RENDER
#include "render/LaserReport.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#endif

int CmdPrintPdf(Cli& cli, const QStringList& arguments)
{
    const QString synopsis = QStringLiteral("print-pdf --ids BROJ[,BROJ...] --out DATOTEKA [--qr]");
    QStringList args = arguments;
    const bool qr = args.removeAll(QStringLiteral("--qr")) > 0;
    const std::optional<QString> idsText = Cli::TakeOption(args, QStringLiteral("--ids"));
    const std::optional<QString> out = Cli::TakeOption(args, QStringLiteral("--out"));
    if (!args.isEmpty() || !idsText || !out || out->isEmpty())
        return cli.Usage(synopsis);
    const std::optional<QList<qint64>> parsed = Cli::Ids(*idsText);
    if (!parsed || parsed->isEmpty())
        return cli.Usage(synopsis);
    const QList<qint64> ids = *parsed;

    const QList<OrderRow> orders = ReadOrdersForPrint(cli.Db(), ids);
    for (const qint64 id : ids) {
        const bool found = std::any_of(orders.begin(), orders.end(), [id](const OrderRow& row) {
            return row.id == id && !row.obrisan;
        });
        if (!found)
            return cli.Fail(QStringLiteral("Nalog %1 ne postoji.").arg(id));
    }
    const qint64 kind = orders.first().id_vrste;
    for (const OrderRow& row : orders)
        if ((kind != 1 && kind != 2) || row.id_vrste != kind)
            return cli.Fail(QStringLiteral(
                "Laserski se štampaju nalozi jedne vrste: nalozi za prenos ili nalozi za uplatu."));

    Options options;
    {
        const IniFile ini(cli.appData.SettingsFile());
        options.LoadOpcijeKeys(ini);
        options.LoadMargins(ini, options.PapirTip);
    }
    LaserSettings settings = LaserSettingsOf(options);
    settings.ipsQr = settings.ipsQr || qr;
    if (settings.ipsQr)
        for (const OrderRow& row : orders) {
            try {
                kind == 1 ? IpsQrPayloadTransfer(row) : IpsQrPayloadSlip(row);
            } catch (const EIpsQr& error) {
                return cli.Fail(QStringLiteral("Nalog broj %1: %2\nIspravite podatke ili "
                                               "isključite IPS QR u opcijama štampe.")
                                    .arg(row.id)
                                    .arg(error.message()));
            }
        }

#ifdef ZORNIK_WITH_RENDER
    const QString folder = QFileInfo(cli.appData.ResourceFile(LaserTemplateName(kind))).path();
    const PreparedReport report =
        PrepareLaserReport(folder, static_cast<int>(kind), settings, orders);
    QSaveFile file(*out);
    if (!file.open(QIODevice::WriteOnly))
        return cli.Fail(
            QStringLiteral("Datoteka %1 ne može da se upiše: %2").arg(*out, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("Zornik"));
        writer.setCreator(QStringLiteral("ZORNIK APP"));
        writer.setResolution(300);
        SetupDevicePage(writer, report);
        if (!DrawPreparedReport(writer, report))
            return cli.Fail(QStringLiteral("PDF datoteka %1 ne može da se napravi.").arg(*out));
    }
    if (!file.commit())
        return cli.Fail(
            QStringLiteral("Datoteka %1 ne može da se upiše: %2").arg(*out, file.errorString()));
    cli.out << QStringLiteral("Upisano strana: %1").arg(report.pages.size()) << Qt::endl;
    return 0;
#else
    return cli.Fail(QStringLiteral("Ova verzija alata ne piše PDF datoteke."));
#endif
}
