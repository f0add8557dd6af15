// zornik-cli print-matrix: the exact bytes the matrix printer would receive for one order, every
// copy one after the other, written to a file.
#include "cli/Cli.h"
#include "core/data/ProgramFileGuard.h"
#include "core/orders/OrderRow.h"
#include "core/print/PrintVir.h"

#include "core/export/SaveLinesAtomically.h"

#include <limits>

int CmdPrintMatrix(Cli& cli, const CliArgs& args)
{
    const bool cyrillic = args.Has(QStringLiteral("cyrillic"));
    const std::optional<QString> idText = args.Value(QStringLiteral("id"));
    const std::optional<QString> copiesText = args.Value(QStringLiteral("copies"));
    const std::optional<QString> out = args.Value(QStringLiteral("out"));
    if (!idText || !out || out->isEmpty())
        return cli.Usage();
    const std::optional<qint64> id = Cli::Number(*idText, 1, std::numeric_limits<qint64>::max());
    const std::optional<qint64> copies = copiesText ? Cli::Number(*copiesText, 1, 999) : 1;
    if (!id || !copies)
        return cli.Usage();

    RefuseProgramFileAsTarget(cli.appData, cli.databasePath, *out);
    const std::optional<OrderRow> row = FindOrderRow(cli.Db(), *id);
    if (!row || row->obrisan)
        return cli.Fail(QStringLiteral("Nalog %1 ne postoji.").arg(*id));
    const MatrixScript script = cyrillic ? MatrixScript::Cyrillic : MatrixScript::Latin;
    const QByteArray stream = MatrixStreamOf(*row, 0, script);
    QByteArray bytes;
    for (qint64 copy = 0; copy < *copies; ++copy)
        bytes += stream;
    Export::SaveBytesAtomically(bytes, *out);
    cli.out << QString::fromUtf8("Upisano bajtova: %1").arg(bytes.size()) << Qt::endl;
    return 0;
}
