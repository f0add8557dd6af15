// zornik-cli qr: the NBS IPS QR payload of one order, and optionally its picture as a PNG file.
// zornik-cli qr-read: the NBS IPS QR codes of a picture or PDF, shown or stored as new orders.
#include "cli/Cli.h"
#include "core/data/IniFile.h"
#include "core/data/Options.h"
#include "core/data/ProgramFileGuard.h"
#include "core/domain/OrderKindStatus.h"
#include "core/export/SaveLinesAtomically.h"
#include "core/orders/OrderLookups.h"
#include "core/orders/OrderRow.h"
#include "core/orders/OrderWrites.h"
#include "core/print/IpsQr.h"
#include "core/print/IpsQrReader.h"

#include <limits>

#ifdef ZORNIK_WITH_RENDER
#include "render/IpsQrPicture.h"
#include "render/QrCodeReader.h"

#include <QBuffer>
#include <QDir>
#endif

namespace {

// Written through a temporary file, so a failed write leaves no half picture behind.
void SavePicture(const QString& payload, const QString& path)
{
#ifdef ZORNIK_WITH_RENDER
    QBuffer png;
    if (!png.open(QIODevice::WriteOnly) || !DrawIpsQr(payload).save(&png, "PNG"))
        throw ZornikError(QStringLiteral("QR sliku nije moguće snimiti u datoteku %1.")
                              .arg(QDir::toNativeSeparators(path)));
    Export::SaveBytesAtomically(png.data(), path);
#else
    Q_UNUSED(payload);
    Q_UNUSED(path);
#endif
}

// The IPS payloads of a picture or PDF file, with every page and code left out.
IpsQrReading ReadQrFile(const QString& path)
{
#ifdef ZORNIK_WITH_RENDER
    const QrFileCodes found = QrCodeReader::ReadFile(path);
    return ReadIpsQrCodes(found.codes, found.skippedPages);
#else
    Q_UNUSED(path);
    throw ZornikError(QString::fromUtf8("Čitanje QR koda nije dostupno u ovoj verziji programa."));
#endif
}

} // namespace

int CmdQr(Cli& cli, const CliArgs& args)
{
    const std::optional<QString> idText = args.Value(QStringLiteral("id"));
    const QString pngPath = args.Value(QStringLiteral("png")).value_or(QString());
    const std::optional<qint64> id =
        idText ? Cli::Number(*idText, 1, std::numeric_limits<qint64>::max()) : std::nullopt;
    if (!id || (args.Has(QStringLiteral("png")) && pngPath.isEmpty()))
        return cli.Usage();
#ifndef ZORNIK_WITH_RENDER
    if (!pngPath.isEmpty())
        return cli.Fail(QString::fromUtf8("QR slika nije dostupna u ovoj verziji programa."));
#endif

    const std::optional<OrderRow> row = FindOrderRow(cli.Db(), *id);
    // A deleted order is hidden from every operation.
    if (!row || row->obrisan)
        return cli.Fail(QStringLiteral("Nalog %1 ne postoji.").arg(*id));
    QString payload;
    if (row->id_vrste == StoredValue(OrderKind::Transfer))
        payload = IpsQrPayloadTransfer(*row);
    else if (row->id_vrste == StoredValue(OrderKind::Slip))
        payload = IpsQrPayloadSlip(*row);
    else
        return cli.Fail(
            QString::fromUtf8("NBS IPS QR se pravi samo za nalog za prenos i nalog za uplatu."));

    if (!pngPath.isEmpty()) {
        RefuseProgramFileAsTarget(cli.appData, cli.databasePath, pngPath);
        SavePicture(payload, pngPath);
    }
    cli.out << payload << Qt::endl;
    return 0;
}

int CmdQrRead(Cli& cli, const CliArgs& args)
{
    const std::optional<QString> kindText = args.Value(QStringLiteral("kind"));
    const std::optional<qint64> kindId =
        kindText ? Cli::Number(*kindText, StoredValue(kOrderKinds.front()),
                               StoredValue(kOrderKinds.back()))
                 : std::nullopt;
    if (kindText && !kindId)
        return cli.Usage();
    const IpsQrReading reading = ReadQrFile(args.Positional()[0]);
    const QList<IpsQrPayload>& payloads = reading.payloads;
    if (!kindId) {
        // One field a line; the further lines of a name are indented under its first.
        for (qsizetype index = 0; index < payloads.size(); ++index) {
            if (index > 0)
                cli.out << '\n';
            for (const auto& [tag, value] : payloads[index].fields) {
                const QString indent(tag.size() + 2, QLatin1Char(' '));
                cli.out << tag << ": " << QString(value).replace(QLatin1Char('\n'), u'\n' + indent)
                        << '\n';
            }
        }
        cli.out.flush();
        for (const QString& line : reading.leftOut)
            cli.err << line << '\n';
        cli.err.flush();
        return 0;
    }
    // Every code of the file, or none of them.
    if (!reading.leftOut.isEmpty())
        return cli.Fail(reading.leftOut.join(QLatin1Char('\n')) +
                        QString::fromUtf8("\nNijedan nalog nije upisan: kodovi jedne datoteke "
                                          "upisuju se svi ili nijedan."));

    Options options;
    options.LoadOptionKeys(IniFile(cli.appData.SettingsFile()));
    const std::optional<Partner> ownFirm = OwnFirm(cli.Db(), options.MojaFirma);
    Savepoint savepoint(cli.Db(), QStringLiteral("zornik_qr_nalozi"));
    QList<qint64> ids;
    for (const IpsQrPayload& payload : payloads) {
        OrderRow order = IpsQrOrder(payload, *kindId);
        if (ownFirm)
            FillPayer(order, *ownFirm);
        ids << InsertOrder(cli.Db(), order);
    }
    savepoint.Commit();
    for (const qint64 id : ids)
        cli.out << id << '\n';
    cli.out.flush();
    return 0;
}
