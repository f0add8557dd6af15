// zornik-cli print-matrix: the exact bytes the matrix printer would receive for one order, every
// copy one after the other, written to a file or sent to the printer as one raw job.
#include "cli/Cli.h"
#include "core/data/ProgramFileGuard.h"
#include "core/orders/OrderRow.h"
#include "core/print/MatrixStreams.h"
#include "platform/RawPrinterJob.h"

#include "core/export/SaveLinesAtomically.h"

#include <limits>

int CmdPrintMatrix(Cli& cli, const CliArgs& args)
{
    const bool cyrillic = args.Has(QStringLiteral("cyrillic"));
    const std::optional<QString> idText = args.Value(QStringLiteral("id"));
    const std::optional<QString> copiesText = args.Value(QStringLiteral("copies"));
    const std::optional<QString> out = args.Value(QStringLiteral("out"));
    const std::optional<QString> printer = args.Value(QStringLiteral("printer"));
    // One destination: a file or a printer.
    const std::optional<QString> target = out ? out : printer;
    // Equal has_value results mean that both destinations or neither were given. That test comes
    // before target is dereferenced, so target holds a value by then.
    if (!idText || out.has_value() == printer.has_value() || target->isEmpty())
        return cli.Usage();
    const std::optional<qint64> id = Cli::Number(*idText, 1, std::numeric_limits<qint64>::max());
    // One copy is the default; a given number outside 1 to 999 becomes nullopt and is refused.
    const std::optional<qint64> copies = copiesText ? Cli::Number(*copiesText, 1, 999) : 1;
    if (!id || !copies)
        return cli.Usage();

    // Only a file can overwrite something of the program's, so a printer name is not checked.
    if (out)
        RefuseProgramFileAsTarget(cli.appData, cli.databasePath, *out);
    const std::optional<OrderRow> row = FindOrderRow(cli.Db(), *id);
    // A deleted order is treated as one that does not exist.
    if (!row || row->obrisan)
        return cli.Fail(QStringLiteral("Nalog %1 ne postoji.").arg(*id));
    const MatrixScript script = cyrillic ? MatrixScript::Cyrillic : MatrixScript::Latin;
    const QByteArray stream = MatrixStreamOf(*row, 0, script);
    QByteArray bytes;
    // The stream is built once and repeated, so the copies are identical: 3 copies of a 2000-byte
    // stream make 6000 bytes, and that total is what the message shows.
    for (qint64 copy = 0; copy < *copies; ++copy)
        bytes += stream;
    // The printer branch returns on success and on failure, so the code after it runs only when
    // --out was given.
    if (printer) {
        QString error;
        if (!SendRawToPrinter(*printer, QString::fromUtf8(kPrintJobName), bytes, &error))
            return cli.Fail(
                QString::fromUtf8("Štampač %1 nije prihvatio posao: %2").arg(*printer, error));
        cli.out << QString::fromUtf8("Poslato bajtova: %1").arg(bytes.size()) << Qt::endl;
        return 0;
    }
    Export::SaveBytesAtomically(bytes, *out);
    cli.out << QString::fromUtf8("Upisano bajtova: %1").arg(bytes.size()) << Qt::endl;
    return 0;
}
