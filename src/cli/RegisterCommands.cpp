// zornik-cli clients / codes: the two register lists as their tabs show them, tab-separated.
#include "cli/Cli.h"
#include "core/registers/Clients.h"
#include "core/registers/PaymentCodes.h"

#include <climits>

namespace {
// --search TEXT and --limit N, as the search box and the record limit of the lists; false after
// printing the usage.
bool ReadListOptions(Cli& cli, const CliArgs& args, QString* search, int* limit)
{
    *search = args.Value(QStringLiteral("search")).value_or(QString());
    const std::optional<QString> limitText = args.Value(QStringLiteral("limit"));
    const std::optional<qint64> number = limitText ? Cli::Number(*limitText, -1, INT_MAX) : -1;
    if (!number) {
        cli.Usage();
        return false;
    }
    *limit = static_cast<int>(*number);
    return true;
}
} // namespace

int CmdClients(Cli& cli, const CliArgs& args)
{
    QString search;
    int limit = -1;
    if (!ReadListOptions(cli, args, &search, &limit))
        return 2;
    int number = 0;
    for (const ClientRow& row : Clients::Search(cli.Db(), search, limit))
        cli.out << ++number << ".\t" << row.naziv << '\t' << row.adresa << '\t' << row.mesto << '\t'
                << row.br_rn << '\n';
    cli.out.flush();
    return 0;
}

int CmdCodes(Cli& cli, const CliArgs& args)
{
    QString search;
    int limit = -1;
    if (!ReadListOptions(cli, args, &search, &limit))
        return 2;
    for (const PaymentCode& code : PaymentCodes::Search(cli.Db(), search, limit))
        cli.out << code.sifra << '\t' << code.opis << '\n';
    cli.out.flush();
    return 0;
}
