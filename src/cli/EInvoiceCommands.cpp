// zornik-cli einvoice-read: received e-invoices shown as proposed transfer orders, or stored as
// orders in preparation all together.
#include "cli/Cli.h"
#include "core/data/IniFile.h"
#include "core/data/Options.h"
#include "core/domain/OrderKindStatus.h"
#include "core/einvoice/EInvoiceOrders.h"
#include "core/orders/ThreeLineText.h"

namespace {

QString StateText(ProposalState state)
{
    // Without a default branch the compiler can warn when a new state is not handled; Refused
    // leaves the switch for the final return.
    switch (state) {
    case ProposalState::Ready:
        return QStringLiteral("spremno");
    case ProposalState::Warning:
        return QStringLiteral("upozorenje");
    case ProposalState::Refused:
        break;
    }
    return QStringLiteral("odbijeno");
}

QString DateText(const std::optional<QDateTime>& date)
{
    // A missing date gives an empty string, which PrintField shows as the field name and colon
    // alone.
    return date ? date->toString(QStringLiteral("dd.MM.yyyy.")) : QString();
}

// "Polje: vrednost"; the further lines of a value are indented under its first, and the empty
// lines of a three-line text are left out, so a blank line only ever separates invoices.
void PrintField(QTextStream& out, const QString& field, const QString& value)
{
    QStringList lines = value.split(QLatin1Char('\n'));
    lines.removeAll(QString());
    out << field << QLatin1Char(':');
    // The indent is the field name plus colon and space: further lines under "Platilac" start
    // after 8 + 2 = 10 spaces. An empty value leaves no lines, so nothing follows the colon.
    if (!lines.isEmpty())
        out << QLatin1Char(' ')
            << lines.join(QLatin1Char('\n') + QString(field.size() + 2, QLatin1Char(' ')));
    out << QLatin1Char('\n');
}

QString Lines(const QString& threeLineText)
{
    const ThreeLineText::Lines lines = ThreeLineText::Split(threeLineText);
    return QStringList(lines.begin(), lines.end()).join(QLatin1Char('\n'));
}

void PrintProposal(QTextStream& out, const OrderProposal& proposal)
{
    PrintField(out, QStringLiteral("Datoteka"), proposal.source);
    PrintField(out, QStringLiteral("Stanje"), StateText(proposal.state));
    // The invoice is optional and is dereferenced below, so without one only the source, state and
    // notes are printed.
    if (proposal.invoice) {
        const OrderRow& order = proposal.order;
        PrintField(out, QStringLiteral("Faktura"), proposal.invoice->number);
        PrintField(out, QStringLiteral("Platilac"), Lines(order.platilac));
        PrintField(out, QStringLiteral("Primalac"), Lines(order.primalac));
        PrintField(out, QString::fromUtf8("Račun primaoca"), order.rn_pr);
        // The amount comes from the invoice itself, while the fields around it show the proposed
        // order.
        PrintField(out, QStringLiteral("Iznos"), FormatAmount(proposal.invoice->payable));
        PrintField(out, QStringLiteral("Valuta"), order.valuta);
        PrintField(out, QStringLiteral("Model"), order.mod_2.toString());
        PrintField(out, QStringLiteral("Poziv na broj"), order.poz_2);
        PrintField(out, QString::fromUtf8("Šifra plaćanja"), order.sif_pl.toString());
        PrintField(out, QString::fromUtf8("Svrha plaćanja"), Lines(order.opis));
        PrintField(out, QStringLiteral("Datum"), DateText(order.datum));
        PrintField(out, QStringLiteral("Datum valute"), DateText(order.d_valute));
    }
    for (const QString& note : proposal.notes)
        PrintField(out, QStringLiteral("Napomena"), note);
}

// "izvor: napomena", one line for each note of the proposal.
QStringList SourceAndNotes(const OrderProposal& proposal)
{
    QStringList lines;
    // A proposal without notes adds no lines. CmdEInvoiceRead decides on failure by whether these
    // lines are empty, so a refused proposal has to carry at least one note.
    for (const QString& note : proposal.notes)
        lines << proposal.source + QStringLiteral(": ") + note;
    return lines;
}

} // namespace

int CmdEInvoiceRead(Cli& cli, const CliArgs& args)
{
    const std::optional<QString> kind = args.Value(QStringLiteral("kind"));
    const bool allowDuplicates = args.Has(QStringLiteral("allow-duplicates"));
    // Without --kind the command only shows proposals and stores nothing, so --allow-duplicates
    // would have no effect and counts as wrong usage.
    if (allowDuplicates && !kind)
        return cli.Usage();
    // Checked before the settings and invoice files are read, so a wrong kind ends the command
    // without any of that work.
    if (kind && Cli::Number(*kind, 1, 1) != StoredValue(OrderKind::Transfer))
        return cli.Fail(
            QString::fromUtf8("Iz e-faktura se prave samo nalozi za prenos (--kind 1)."));

    Options options;
    options.LoadOptionKeys(IniFile(cli.appData.SettingsFile()));
    const EInvoiceSettings settings{options.sifPlEFaktura, options.MojaFirma, QDate::currentDate()};
    // Both modes work from this one list, so the preview and the stored orders follow the same
    // rules and settings.
    const std::vector<OrderProposal> proposals =
        ProposeOrders(cli.Db(), EInvoiceReader::ReadAll(args.Positional()), settings);

    if (!kind) {
        QStringList refusals;
        for (size_t index = 0; index < proposals.size(); ++index) {
            if (index > 0)
                cli.out << QLatin1Char('\n');
            // Refused proposals are printed with the rest and their notes are also collected, so
            // one bad file does not hide the other invoices but still makes the command fail at
            // the end.
            PrintProposal(cli.out, proposals[index]);
            if (proposals[index].state == ProposalState::Refused)
                refusals << SourceAndNotes(proposals[index]);
        }
        cli.out.flush();
        if (refusals.isEmpty())
            return 0;
        return cli.Fail(refusals.join(QLatin1Char('\n')));
    }

    // All invoices or none: a refused file or one that may be paid already stops the rest.
    QStringList stops;
    bool duplicates = false;
    for (const OrderProposal& proposal : proposals) {
        if (proposal.state == ProposalState::Refused || (proposal.duplicate && !allowDuplicates)) {
            stops << SourceAndNotes(proposal);
            // Set only when a proposal that is not refused stops the run, that is, a duplicate
            // without --allow-duplicates. The hint about that option is thus left out when
            // refusals are the only cause.
            duplicates = duplicates || proposal.state != ProposalState::Refused;
        }
    }
    // Must stay ahead of StoreProposedOrders: the message says that no order was saved, which
    // holds because nothing has been stored yet.
    if (!stops.isEmpty())
        return cli.Fail(stops.join(QLatin1Char('\n')) +
                        QString::fromUtf8("\nNijedan nalog nije sačuvan.") +
                        (duplicates ? QString::fromUtf8(" Faktura koja je možda već plaćena "
                                                        "čuva se samo uz --allow-duplicates.")
                                    : QString()));

    // From here cli.out gets only the new ids, one per line, while the notes go to cli.err, so a
    // script can read the ids without filtering.
    const QList<qint64> ids = StoreProposedOrders(cli.Db(), proposals);
    for (const qint64 id : ids)
        cli.out << id << '\n';
    cli.out.flush();
    // What the user would have been shown before storing.
    for (const OrderProposal& proposal : proposals)
        for (const QString& line : SourceAndNotes(proposal))
            cli.err << line << '\n';
    cli.err.flush();
    return 0;
}
