// zornik-cli qr: the NBS IPS QR payload of one order, and optionally its picture as a PNG file.
#include "cli/Cli.h"
#include "core/orders/OrderRow.h"
#include "core/print/IpsQr.h"

#include <limits>

#ifdef ZORNIK_WITH_RENDER
#include "render/IpsQrPicture.h"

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
        throw ZornikError(QStringLiteral("QR sliku nije moguće snimiti u datoteku %1.").arg(path));
#else
    Q_UNUSED(payload);
    Q_UNUSED(path);
#endif
}

} // namespace

int CmdQr(Cli& cli, const QStringList& args)
{
    const QString synopsis = QStringLiteral("qr --id BROJ [--png DATOTEKA]");
    qint64 id = 0;
    QString pngPath;
    for (qsizetype i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size())
            return cli.Usage(synopsis);
        if (args[i] == QLatin1String("--id") && id == 0) {
            id = Cli::Number(args[i + 1], 1, std::numeric_limits<qint64>::max()).value_or(0);
            if (id == 0)
                return cli.Usage(synopsis);
        } else if (args[i] == QLatin1String("--png") && pngPath.isEmpty() &&
                   !args[i + 1].isEmpty()) {
            pngPath = args[i + 1];
        } else {
            return cli.Usage(synopsis);
        }
    }
    if (id == 0)
        return cli.Usage(synopsis);
#ifndef ZORNIK_WITH_RENDER
    if (!pngPath.isEmpty())
        return cli.Fail(QString::fromUtf8("QR slika nije dostupna u ovoj verziji programa."));
#endif

    const std::optional<OrderRow> row = FindOrderRow(cli.Db(), id);
    // A deleted order is hidden from every operation.
    if (!row || row->obrisan)
        return cli.Fail(QStringLiteral("Nalog %1 ne postoji.").arg(id));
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
