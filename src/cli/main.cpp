// zornik-cli: the program's core without windows, for scripts and tests.
#include "cli/Cli.h"
#include "cli/CliHelp.h"
#include "core/ZornikError.h"
#include "platform/SystemFonts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#ifdef ZORNIK_WITH_RENDER
#include <QGuiApplication>
#endif
#include <QLocale>
#include <algorithm>
#include <memory>

namespace {

// The usage of the program when no command fits: on stderr, exit code 2.
int GeneralUsage(Cli& cli)
{
    cli.err << QStringLiteral("Upotreba: zornik-cli [--db DATOTEKA] KOMANDA [OPCIJE]\n")
            << QString::fromUtf8("Komande i opcije: zornik-cli --help") << Qt::endl;
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
#ifdef ZORNIK_WITH_RENDER
    // PDF pages need fonts, which need a GUI application; only print-pdf gets one, without windows.
    const bool gui = std::any_of(argv + 1, argv + argc,
                                 [](const char* arg) { return qstrcmp(arg, "print-pdf") == 0; });
    // A QT_QPA_PLATFORM that the caller has set wins over this one. It has to be in the
    // environment before the application object is built, because QGuiApplication loads its
    // platform plugin in its constructor.
    if (gui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (gui)
        UseSystemFontsOffscreen();
    const std::unique_ptr<QCoreApplication> app =
        gui ? std::make_unique<QGuiApplication>(argc, argv)
            : std::make_unique<QCoreApplication>(argc, argv);
#else
    const auto app = std::make_unique<QCoreApplication>(argc, argv);
#endif
    QCoreApplication::setApplicationName(QStringLiteral("ZORNIK APP"));

    // The program's own options come before the command; everything after it is the command's.
    QCommandLineParser parser;
    const CliOption database = DatabaseOption();
    const CliOption help = HelpOption();
    const CliOption version = VersionOption();
    parser.addOption(QCommandLineOption(database.names, database.description, database.valueName));
    parser.addOption(QCommandLineOption(help.names, help.description));
    parser.addOption(QCommandLineOption(version.names, version.description));
    // In "--db x.db qr --id 5" this leaves qr, --id and 5 as positional arguments. Without it the
    // parser would take --id for an option of its own and fail on it as unknown.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // Unlike process(), parse() neither prints nor exits on a bad option; the result is kept until
    // cli exists to report it.
    const bool parsed = parser.parse(app->arguments());
    const QStringList args = parser.positionalArguments();

    const AppData appData(QCoreApplication::applicationDirPath());
    const QString databasePath =
        parser.isSet(database.names[0]) ? parser.value(database.names[0]) : appData.DatabaseFile();
    Cli cli(appData, databasePath);
    // Given twice, value() would silently take the last --db, so a repeated one is refused before
    // any database is touched.
    if (!parsed || parser.values(database.names[0]).size() > 1)
        return GeneralUsage(cli);
    if (parser.isSet(version.names[0])) {
        cli.out << VersionText();
        cli.out.flush();
        return 0;
    }
    // A bare call counts as asking for help, on stdout with exit code 0, while an unknown command
    // gets the short usage and 2.
    if (parser.isSet(help.names[0]) || args.isEmpty()) {
        cli.out << GeneralHelp(databasePath);
        cli.out.flush();
        return 0;
    }
    const CliCommand* command = FindCliCommand(args[0]);
    if (!command)
        return GeneralUsage(cli);
    cli.command = command;
    try {
        const std::optional<CliArgs> commandArgs = CliArgs::Parse(*command, args.mid(1));
        if (!commandArgs)
            return cli.Usage();
        // Answered before run, so asking for help never starts the command itself.
        if (commandArgs->HelpAsked()) {
            cli.out << CommandHelp(*command);
            cli.out.flush();
            return 0;
        }
        // What the command returns is the exit code of the process, such as the 2 of CmdClients
        // after a bad --limit.
        return command->run(cli, *commandArgs);
    } catch (const ZornikError& error) {
        // Commands may throw ZornikError at any depth, as ReadQrFile does, and need no handler of
        // their own.
        return cli.Fail(error.message());
    }
}
