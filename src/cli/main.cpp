// zornik-cli: the program's core without windows, for scripts and tests.
#include "cli/Cli.h"
#include "core/ZornikError.h"

#include <QCoreApplication>
#ifdef ZORNIK_WITH_RENDER
#include <QGuiApplication>
#endif
#include <QLocale>
#include <algorithm>
#include <map>
#include <memory>

namespace {
const std::map<QString, CliCommand> kCommands = {
    {QStringLiteral("verify"), CmdVerify},
    {QStringLiteral("copy"), CmdCopy},
    {QStringLiteral("init"), CmdInit},
    {QStringLiteral("account"), CmdAccount},
    {QStringLiteral("amount"), CmdAmount},
    {QStringLiteral("list"), CmdList},
    {QStringLiteral("demo-data"), CmdDemoData},
    {QStringLiteral("export"), CmdExport},
    {QStringLiteral("backup"), CmdBackup},
    {QStringLiteral("clients"), CmdClients},
    {QStringLiteral("codes"), CmdCodes},
    {QStringLiteral("qr"), CmdQr},
    {QStringLiteral("print-matrix"), CmdPrintMatrix},
    {QStringLiteral("export-xls"), CmdExportXls},
    {QStringLiteral("envelopes"), CmdEnvelopes},
    {QStringLiteral("print-pdf"), CmdPrintPdf},
    {QStringLiteral("import-orders"), CmdImportOrders},
    {QStringLiteral("import-clients"), CmdImportClients},
    {QStringLiteral("status"), CmdStatus},
};

int PrintCommands(QTextStream& stream)
{
    stream << "Upotreba: zornik-cli [--db DATOTEKA] KOMANDA ...\nKomande:";
    for (const auto& [name, command] : kCommands)
        stream << ' ' << name;
    stream << Qt::endl;
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
#ifdef ZORNIK_WITH_RENDER
    // PDF pages need fonts, which need a GUI application; only print-pdf gets one, without windows.
    const bool gui = std::any_of(argv + 1, argv + argc,
                                 [](const char* arg) { return qstrcmp(arg, "print-pdf") == 0; });
    if (gui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app =
        gui ? std::make_unique<QGuiApplication>(argc, argv)
            : std::make_unique<QCoreApplication>(argc, argv);
#else
    const auto app = std::make_unique<QCoreApplication>(argc, argv);
#endif
    QCoreApplication::setApplicationName(QStringLiteral("ZORNIK APP"));
    QStringList args = app->arguments().mid(1);

    const AppData appData(QCoreApplication::applicationDirPath());
    QString databasePath = appData.DatabaseFile();
    if (args.size() >= 2 && args[0] == QLatin1String("--db")) {
        databasePath = args[1];
        args = args.mid(2);
    }
    Cli cli(appData, databasePath);
    if (args.isEmpty())
        return PrintCommands(cli.err);
    const auto command = kCommands.find(args[0]);
    if (command == kCommands.end())
        return PrintCommands(cli.err);
    try {
        return command->second(cli, args.mid(1));
    } catch (const ZornikError& error) {
        return cli.Fail(error.message());
    }
}
