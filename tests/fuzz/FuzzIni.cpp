// The settings file: any content reads (every key the program knows), a written value reads back,
// and writing one key changes no other key's value.
#include "FuzzSupport.h"
#include "core/data/IniFile.h"
#include "core/data/Options.h"

namespace {
const char* const kKeys[][2] = {
    {"Program", "ActivePage"}, {"Program", "Width"},       {"Opcije", "valuta"},
    {"Opcije", "PapirVel"},    {"Opcije", "MariginaTop1"}, {"Backup", "RetentionDays"},
    {"Backup", "LastFile"},    {"Backup", "LastTime"},
};

QStringList Values(const IniFile& ini)
{
    QStringList values;
    // A key that cannot be found reads as #, so one that vanishes after a write shows up as a
    // difference in the list.
    for (const auto& key : kKeys)
        values << ini.ReadString(QLatin1String(key[0]), QLatin1String(key[1]), QStringLiteral("#"));
    return values;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Init();
    const QString path =
        fuzz::WriteInput(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                         QStringLiteral("Opcije.ini"));
    IniFile ini(path);
    Options options;
    options.LoadProgramKeys(ini);
    options.LoadOptionKeys(ini);
    options.LoadStatusOptionKeys(ini);
    // Uses PapirTip from the options object, so the loads above come first; the loaded values are
    // not compared, the calls only have to cope with any content.
    options.LoadMargins(ini, options.PapirTip);
    ini.ReadDateTime(QStringLiteral("Backup"), QStringLiteral("LastTime"));
    ini.ReadBool(QStringLiteral("Opcije"), QStringLiteral("BlankoNalog"), true);

    // Taken before the write. Directory is not among kKeys, so the write below must leave this
    // list as it is.
    const QStringList before = Values(ini);
    // Backslashes, a space and letters outside ASCII show whether escaping and encoding survive
    // writing and reading.
    const QString folder = QStringLiteral("D:\\Kopije\\Šišić Đorđe");
    ini.WriteString(QStringLiteral("Backup"), QStringLiteral("Directory"), folder);
    fuzz::Check(ini.ReadString(QStringLiteral("Backup"), QStringLiteral("Directory"), {}) == folder,
                "written value reads differently");
    const QStringList after = Values(ini);
    fuzz::Check(after == before, "a write changed another key",
                before.join(QLatin1Char('|')) + QStringLiteral(" -> ") +
                    after.join(QLatin1Char('|')));
    return 0;
}
