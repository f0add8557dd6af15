// zornik-cli clients / codes: the two register lists as their tabs show them, tab-separated.
#include "cli/Cli.h"
#include "core/registers/Clients.h"
#include "core/registers/PaymentCodes.h"

#include <climits>

namespace {
// --search TEXT and --limit N, as the search box and the record limit of the lists.
bool ReadListOptions(Cli& cli, QStringList args, QString* search, int* limit, const QString& usage)
{
    *search = Cli::TakeOption(args, QStringLiteral("--search")).value_or(QString());
    const auto limitText = Cli::TakeOption(args, QStringLiteral("--limit"));
    *limit = -1;
    if (limitText) {
        const std::optional<qint64> number = Cli::Number(*limitText, -1, INT_MAX);
        if (!number) {
            cli.Usage(usage);
            return false;
        }
        *limit = static_cast<int>(*number);
    }
    if (!args.isEmpty()) {
        cli.Usage(usage);
        return false;
    }
    return true;
}
} // namespace

int CmdClients(Cli& cli, const QStringList& args)
{
    QString search;
    int limit = -1;
    if (!ReadListOptions(cli, args, &search, &limit, QStringLiteral("clients [--search TEKST] [--limit N]")))
        return 2;
    int number = 0;
    for (const ClientRow& row : Clients::Search(cli.Db(), search, limit))
        cli.out << ++number << ".\t" << row.naziv << '\t' << row.adresa << '\t' << row.mesto << '\t'
                << row.br_rn << '\n';
    cli.out.flush();
    return 0;
}

int CmdCodes(Cli& cli, const QStringList& args)
{
    QString search;
    int limit = -1;
    if (!ReadListOptions(cli, args, &search, &limit, QStringLiteral("codes [--search TEKST] [--limit N]")))
        return 2;
    for (const PaymentCode& code : PaymentCodes::Search(cli.Db(), search, limit))
        cli.out << code.sifra << '\t' << code.opis << '\n';
    cli.out.flush();
    return 0;
}
