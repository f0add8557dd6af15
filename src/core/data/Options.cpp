/*
 * Moves the program's settings between the fields of Options and two sections of the INI file. The
 * general load methods pass the present field value as the default, so what the object holds
 * before loading is what remains for absent keys. SaveSettings writes those same keys back in one
 * batch. The margins go their own way: LoadMargins and SaveMargins keep a separate set of keys for
 * each of two paper types, and SaveSettings does not write them.
 */
#include "core/data/Options.h"

#include "core/data/IniFile.h"

namespace {
// Section names as they stand in the file. With another name here, values already saved would no
// longer be found and the defaults would come back.
const QString kProgram = QStringLiteral("Program");
const QString kOpcije = QStringLiteral("Opcije");
} // namespace

Options Options::ForNewInstall()
{
    Options options;
    // These four values replace the member defaults. When the load methods run on this object
    // afterwards, they are also what absent keys fall back to.
    options.ActivePage = 2;
    options.BezDatuma = false;
    options.id_onexportstatus = 1;
    options.AutoKorekcijaRN = true;
    return options;
}

void Options::LoadProgramKeys(const IniFile& ini)
{
    // Each field is its own default: with ActivePage at 2, a file without the key, or with
    // "ActivePage=abc", leaves it at 2. Loading again over a used object therefore keeps old
    // values for keys that have gone, instead of resetting them.
    ActivePage = ini.ReadInteger(kProgram, QStringLiteral("ActivePage"), ActivePage);
    IdFirmeDef = ini.ReadInteger(kProgram, QStringLiteral("IdFirmeDef"), IdFirmeDef);
    IdJediniceDef = ini.ReadInteger(kProgram, QStringLiteral("IdJediniceDef"), IdJediniceDef);
    idBankaPMDef = ini.ReadInteger(kProgram, QStringLiteral("idBankaPMDef"), idBankaPMDef);
    BrKopija = ini.ReadInteger(kProgram, QStringLiteral("BrKopija"), BrKopija);
    AutoFil = ini.ReadBool(kProgram, QStringLiteral("AutoFil"), AutoFil);
    BezDatuma = ini.ReadBool(kProgram, QStringLiteral("BezDatuma"), BezDatuma);
    id_vrste = ini.ReadInteger(kProgram, QStringLiteral("id_vrste"), id_vrste);
    id_statusa = ini.ReadInteger(kProgram, QStringLiteral("id_statusa"), id_statusa);
    // These two keys have a method of their own, so they can also be read again without touching
    // the other fields.
    LoadStatusOptionKeys(ini);
    WS = ini.ReadBool(kProgram, QStringLiteral("WS"), WS);
    Height = ini.ReadInteger(kProgram, QStringLiteral("Height"), Height);
    Width = ini.ReadInteger(kProgram, QStringLiteral("Width"), Width);
}

void Options::LoadStatusOptionKeys(const IniFile& ini)
{
    id_onprintstatus =
        ini.ReadInteger(kProgram, QStringLiteral("id_onprintstatus"), id_onprintstatus);
    id_onexportstatus =
        ini.ReadInteger(kProgram, QStringLiteral("id_onexportstatus"), id_onexportstatus);
}

void Options::LoadOptionKeys(const IniFile& ini)
{
    PrinterVir = ini.ReadInteger(kOpcije, QStringLiteral("PrinterVir"), PrinterVir);
    PrinterVirTip = ini.ReadInteger(kOpcije, QStringLiteral("PrinterVirTip"), PrinterVirTip);
    // For the text fields an empty entry counts as a value: "valuta=" sets an empty text, and only
    // an absent key keeps the present one. The numbers and flags keep theirs in both cases.
    valuta = ini.ReadString(kOpcije, QStringLiteral("valuta"), valuta);
    sifPlUplata = ini.ReadString(kOpcije, QStringLiteral("sifPlUplata"), sifPlUplata);
    sifPlPrenos = ini.ReadString(kOpcije, QStringLiteral("sifPlPrenos"), sifPlPrenos);
    sifPlEFaktura = ini.ReadString(kOpcije, QStringLiteral("sifPlEFaktura"), sifPlEFaktura);
    PapirTip = ini.ReadInteger(kOpcije, QStringLiteral("PapirTip"), PapirTip);
    PapirVel = ini.ReadInteger(kOpcije, QStringLiteral("PapirVel"), PapirVel);
    PapirOrent = ini.ReadInteger(kOpcije, QStringLiteral("PapirOrent"), PapirOrent);
    PlatilacPrimalac =
        ini.ReadInteger(kOpcije, QStringLiteral("PlatilacPrimalac"), PlatilacPrimalac);
    BlankoNalog = ini.ReadBool(kOpcije, QStringLiteral("BlankoNalog"), BlankoNalog);
    BrKopijaNaloga = ini.ReadBool(kOpcije, QStringLiteral("BrKopijaNaloga"), BrKopijaNaloga);
    AutoKorekcijaRN = ini.ReadBool(kOpcije, QStringLiteral("AutoKorekcijaRN"), AutoKorekcijaRN);
    StampajIpsQr = ini.ReadBool(kOpcije, QStringLiteral("StampajIpsQr"), StampajIpsQr);
    UpozorenjeDupli = ini.ReadBool(kOpcije, QStringLiteral("UpozorenjeDupli"), UpozorenjeDupli);
    MojaFirma = ini.ReadInteger(kOpcije, QStringLiteral("MojaFirma"), MojaFirma);
    VrstaPismaMatricniLatinica = ini.ReadBool(kOpcije, QStringLiteral("VrstaPismaMatricniLatinica"),
                                              VrstaPismaMatricniLatinica);
    VrstaPismaMatricniCirilica = ini.ReadBool(kOpcije, QStringLiteral("VrstaPismaMatricniCirilica"),
                                              VrstaPismaMatricniCirilica);
}

void Options::SaveSettings(IniFile& ini) const
{
    // Without the batch each of these calls would rewrite the whole file. With it they reach the
    // disk together, and a failure leaves the earlier settings complete rather than half replaced.
    IniFile::Batch batch(ini);
    ini.WriteInteger(kProgram, QStringLiteral("ActivePage"), ActivePage);
    // While WS is true the size is not written, so the file keeps the Width and Height last saved
    // with WS false. LoadProgramKeys reads them whatever WS is.
    if (!WS) {
        ini.WriteInteger(kProgram, QStringLiteral("Width"), Width);
        ini.WriteInteger(kProgram, QStringLiteral("Height"), Height);
    }
    ini.WriteBool(kProgram, QStringLiteral("WS"), WS);
    ini.WriteBool(kProgram, QStringLiteral("AutoFil"), AutoFil);
    ini.WriteBool(kProgram, QStringLiteral("BezDatuma"), BezDatuma);
    ini.WriteInteger(kProgram, QStringLiteral("id_vrste"), id_vrste);
    ini.WriteInteger(kProgram, QStringLiteral("id_statusa"), id_statusa);
    // Key names must agree letter for letter, apart from case, with those in the load methods. A
    // field added to only one side would be lost at the next start or never change from its
    // default.
    ini.WriteInteger(kProgram, QStringLiteral("id_onprintstatus"), id_onprintstatus);
    ini.WriteInteger(kProgram, QStringLiteral("id_onexportstatus"), id_onexportstatus);
    ini.WriteInteger(kProgram, QStringLiteral("BrKopija"), BrKopija);
    ini.WriteInteger(kProgram, QStringLiteral("IdFirmeDef"), IdFirmeDef);
    ini.WriteInteger(kProgram, QStringLiteral("IdJediniceDef"), IdJediniceDef);
    ini.WriteInteger(kProgram, QStringLiteral("idBankaPMDef"), idBankaPMDef);

    // From here the keys belong to the other section, the one LoadOptionKeys reads. The same key
    // under the wrong section would be a separate entry that loading ignores.
    ini.WriteInteger(kOpcije, QStringLiteral("PrinterVir"), PrinterVir);
    ini.WriteInteger(kOpcije, QStringLiteral("PrinterVirTip"), PrinterVirTip);
    ini.WriteString(kOpcije, QStringLiteral("valuta"), valuta);
    ini.WriteString(kOpcije, QStringLiteral("sifPlUplata"), sifPlUplata);
    ini.WriteString(kOpcije, QStringLiteral("sifPlPrenos"), sifPlPrenos);
    ini.WriteString(kOpcije, QStringLiteral("sifPlEFaktura"), sifPlEFaktura);
    ini.WriteInteger(kOpcije, QStringLiteral("PapirTip"), PapirTip);
    ini.WriteInteger(kOpcije, QStringLiteral("PapirVel"), PapirVel);
    ini.WriteInteger(kOpcije, QStringLiteral("PapirOrent"), PapirOrent);
    ini.WriteInteger(kOpcije, QStringLiteral("PlatilacPrimalac"), PlatilacPrimalac);
    ini.WriteBool(kOpcije, QStringLiteral("BlankoNalog"), BlankoNalog);
    ini.WriteBool(kOpcije, QStringLiteral("BrKopijaNaloga"), BrKopijaNaloga);
    ini.WriteBool(kOpcije, QStringLiteral("AutoKorekcijaRN"), AutoKorekcijaRN);
    ini.WriteBool(kOpcije, QStringLiteral("StampajIpsQr"), StampajIpsQr);
    ini.WriteBool(kOpcije, QStringLiteral("UpozorenjeDupli"), UpozorenjeDupli);
    ini.WriteInteger(kOpcije, QStringLiteral("MojaFirma"), MojaFirma);
    ini.WriteBool(kOpcije, QStringLiteral("VrstaPismaMatricniLatinica"),
                  VrstaPismaMatricniLatinica);
    ini.WriteBool(kOpcije, QStringLiteral("VrstaPismaMatricniCirilica"),
                  VrstaPismaMatricniCirilica);
    // Needed for anything to be saved: leaving without it, the batch's destructor discards all the
    // writes above. It throws SettingsNotSavedError when the file cannot be written, and the
    // caller has to handle that.
    batch.Commit();
}

void Options::LoadMargins(const IniFile& ini, int papirTip)
{
    // The defaults are fixed numbers here, not the present fields, which may still hold the other
    // paper type's margins. Going from type 0 to type 1 with no keys saved gives 20, 0 and true,
    // whatever type 0 had. Any other type leaves the three fields as they are.
    if (papirTip == 0) {
        MariginaTop = ini.ReadInteger(kOpcije, QStringLiteral("MariginaTop1"), 30);
        MariginaLeft = ini.ReadInteger(kOpcije, QStringLiteral("MariginaLeft1"), 40);
        PrikazLinije = ini.ReadBool(kOpcije, QStringLiteral("PrikazLinije1"), false);
    } else if (papirTip == 1) {
        MariginaTop = ini.ReadInteger(kOpcije, QStringLiteral("MariginaTop2"), 20);
        MariginaLeft = ini.ReadInteger(kOpcije, QStringLiteral("MariginaLeft2"), 0);
        PrikazLinije = ini.ReadBool(kOpcije, QStringLiteral("PrikazLinije2"), true);
    }
}

void Options::SaveMargins(IniFile& ini, int papirTip) const
{
    // Other types have no keys that LoadMargins would read, so nothing is written for them.
    if (papirTip != 0 && papirTip != 1)
        return;
    // Key names count from 1 and types from 0: type 0 writes "MariginaTop1" and type 1
    // "MariginaTop2", the names LoadMargins spells out in full.
    const QString n = QString::number(papirTip + 1);
    // The batch keeps the three values of one paper type together, so the file never holds a new
    // top margin with an old left one.
    IniFile::Batch batch(ini);
    ini.WriteInteger(kOpcije, QStringLiteral("MariginaTop") + n, MariginaTop);
    ini.WriteInteger(kOpcije, QStringLiteral("MariginaLeft") + n, MariginaLeft);
    ini.WriteBool(kOpcije, QStringLiteral("PrikazLinije") + n, PrikazLinije);
    batch.Commit();
}
