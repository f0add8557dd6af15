// zornik-cli print-matrix: the exact bytes the matrix printer would receive for one order, every
// copy one after the other, written to a file.
#include "cli/Cli.h"
#include "core/orders/OrderRow.h"
#include "core/print/PrintVir.h"

#include <QSaveFile>

int CmdPrintMatrix(Cli& cli, const QStringList& arguments)
{
    const QString synopsis =
        QStringLiteral("print-matrix --id BROJ [--copies BROJ] [--cyrillic] --out DATOTEKA");
    QStringList args = arguments;
    const bool cyrillic = args.removeAll(QStringLiteral("--cyrillic")) > 0;
    const std::optional<QString> idText = Cli::TakeOption(args, QStringLiteral("--id"));
    const std::optional<QString> copiesText = Cli::TakeOption(args, QStringLiteral("--copies"));
    const std::optional<QString> out = Cli::TakeOption(args, QStringLiteral("--out"));
    if (!args.isEmpty() || !idText || !out || out->isEmpty())
        return cli.Usage(synopsis);
    bool ok = false;
    const qint64 id = idText->toLongLong(&ok);
    if (!ok || id <= 0)
        return cli.Usage(synopsis);
    int copies = 1;
    if (copiesText) {
        copies = copiesText->toInt(&ok);
        if (!ok)
            return cli.Usage(synopsis);
    }

    const std::optional<OrderRow> row = FindOrderRow(cli.Db(), id);
    if (!row || row->obrisan)
        return cli.Fail(QStringLiteral("Nalog %1 ne postoji.").arg(id));
    const MatrixScript script = cyrillic ? MatrixScript::Cyrillic : MatrixScript::Latin;
    const QByteArray stream = MatrixStreamOf(*row, 0, script);
    QByteArray bytes;
    for (int copy = 0; copy < copies; ++copy)
        bytes += stream;

    QSaveFile file(*out);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return cli.Fail(
            QString::fromUtf8("Datoteka %1 ne može da se upiše: %2").arg(*out, file.errorString()));
    cli.out << QString::fromUtf8("Upisano bajtova: %1").arg(bytes.size()) << Qt::endl;
    return 0;
}
