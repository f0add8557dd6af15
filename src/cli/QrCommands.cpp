// zornik-cli qr: the NBS IPS QR payload of one order, and optionally its picture as a PNG file.
#include "cli/Cli.h"
#include "core/orders/OrderRow.h"
#include "core/print/IpsQr.h"

#include <limits>

#ifdef ZORNIK_WITH_RENDER
#include "render/IpsQrPicture.h"

#include <QDir>
#include <QSaveFile>
#endif

namespace {

// Written through a temporary file, so a failed write leaves no half picture behind.
void SavePicture(const QString& payload, const QString& path)
{
#ifdef ZORNIK_WITH_RENDER
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !DrawIpsQr(payload).save(&file, "PNG") ||
        !file.commit())
        throw ZornikError(QStringLiteral("QR sliku nije moguće snimiti u datoteku %1.")
                              .arg(QDir::toNativeSeparators(path)));
#else
    Q_UNUSED(payload);
    Q_UNUSED(path);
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
    if (row->id_vrste == 1)
        payload = IpsQrPayloadTransfer(*row);
    else if (row->id_vrste == 2)
        payload = IpsQrPayloadSlip(*row);
    else
        return cli.Fail(
            QString::fromUtf8("NBS IPS QR se pravi samo za nalog za prenos i nalog za uplatu."));

    if (!pngPath.isEmpty())
        SavePicture(payload, pngPath);
    cli.out << payload << Qt::endl;
    return 0;
}
