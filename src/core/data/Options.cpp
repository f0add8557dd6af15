#include "core/data/Options.h"

#include "core/data/IniFile.h"

namespace {
const QString kProgram = QStringLiteral("Program");
const QString kOpcije = QStringLiteral("Opcije");
} // namespace

void Options::LoadProgramKeys(const IniFile& ini)
{
    ActivePage = ini.ReadInteger(kProgram, QStringLiteral("ActivePage"), 4);
    IdFirmeDef = ini.ReadInteger(kProgram, QStringLiteral("IdFirmeDef"), 1);
    IdJediniceDef = ini.ReadInteger(kProgram, QStringLiteral("IdJediniceDef"), 1);
    idBankaPMDef = ini.ReadInteger(kProgram, QStringLiteral("idBankaPMDef"), 0);
    BrKopija = ini.ReadInteger(kProgram, QStringLiteral("BrKopija"), 1);
    AutoFil = ini.ReadBool(kProgram, QStringLiteral("AutoFil"), true);
    BezDatuma = ini.ReadBool(kProgram, QStringLiteral("BezDatuma"), true);
    id_vrste = ini.ReadInteger(kProgram, QStringLiteral("id_vrste"), 0);
    id_statusa = ini.ReadInteger(kProgram, QStringLiteral("id_statusa"), 0);
    LoadStatusOptionKeys(ini);
    WS = ini.ReadBool(kProgram, QStringLiteral("WS"), false);
    Height = ini.ReadInteger(kProgram, QStringLiteral("Height"), 600);
    Width = ini.ReadInteger(kProgram, QStringLiteral("Width"), 840);
}

void Options::LoadStatusOptionKeys(const IniFile& ini)
{
    id_onprintstatus = ini.ReadInteger(kProgram, QStringLiteral("id_onprintstatus"), 1);
    id_onexportstatus = ini.ReadInteger(kProgram, QStringLiteral("id_onexportstatus"), 2);
}

void Options::LoadOpcijeKeys(const IniFile& ini)
{
    PrinterVir = ini.ReadInteger(kOpcije, QStringLiteral("PrinterVir"), 0);
    PrinterVirTip = ini.ReadInteger(kOpcije, QStringLiteral("PrinterVirTip"), 1);
    valuta = ini.ReadString(kOpcije, QStringLiteral("valuta"), QStringLiteral("RSD"));
    sifPlUplata = ini.ReadString(kOpcije, QStringLiteral("sifPlUplata"), QStringLiteral("189"));
    sifPlPrenos = ini.ReadString(kOpcije, QStringLiteral("sifPlPrenos"), QStringLiteral("221"));
    PapirTip = ini.ReadInteger(kOpcije, QStringLiteral("PapirTip"), 0);
    PapirVel = ini.ReadInteger(kOpcije, QStringLiteral("PapirVel"), 27);
    PapirOrent = ini.ReadInteger(kOpcije, QStringLiteral("PapirOrent"), 0);
    PlatilacPrimalac = ini.ReadInteger(kOpcije, QStringLiteral("PlatilacPrimalac"), 0);
    BlankoNalog = ini.ReadBool(kOpcije, QStringLiteral("BlankoNalog"), true);
    BrKopijaNaloga = ini.ReadBool(kOpcije, QStringLiteral("BrKopijaNaloga"), true);
    AutoKorekcijaRN = ini.ReadBool(kOpcije, QStringLiteral("AutoKorekcijaRN"), false);
    StampajIpsQr = ini.ReadBool(kOpcije, QStringLiteral("StampajIpsQr"), false);
    UpozorenjeDupli = ini.ReadBool(kOpcije, QStringLiteral("UpozorenjeDupli"), true);
    MojaFirma = ini.ReadInteger(kOpcije, QStringLiteral("MojaFirma"), 0);
    VrstaPismaMatricniLatinica =
        ini.ReadBool(kOpcije, QStringLiteral("VrstaPismaMatricniLatinica"), true);
    VrstaPismaMatricniCirilica =
        ini.ReadBool(kOpcije, QStringLiteral("VrstaPismaMatricniCirilica"), false);
}

void Options::SaveSettings(IniFile& ini) const
{
    IniFile::Batch batch(ini);
    ini.WriteInteger(kProgram, QStringLiteral("ActivePage"), ActivePage);
    if (!WS) {
        ini.WriteInteger(kProgram, QStringLiteral("Width"), Width);
        ini.WriteInteger(kProgram, QStringLiteral("Height"), Height);
    }
    ini.WriteBool(kProgram, QStringLiteral("WS"), WS);
    ini.WriteBool(kProgram, QStringLiteral("AutoFil"), AutoFil);
    ini.WriteBool(kProgram, QStringLiteral("BezDatuma"), BezDatuma);
    ini.WriteInteger(kProgram, QStringLiteral("id_vrste"), id_vrste);
    ini.WriteInteger(kProgram, QStringLiteral("id_statusa"), id_statusa);
    ini.WriteInteger(kProgram, QStringLiteral("id_onprintstatus"), id_onprintstatus);
    ini.WriteInteger(kProgram, QStringLiteral("id_onexportstatus"), id_onexportstatus);
    ini.WriteInteger(kProgram, QStringLiteral("BrKopija"), BrKopija);
    ini.WriteInteger(kProgram, QStringLiteral("IdFirmeDef"), IdFirmeDef);
    ini.WriteInteger(kProgram, QStringLiteral("IdJediniceDef"), IdJediniceDef);
    ini.WriteInteger(kProgram, QStringLiteral("idBankaPMDef"), idBankaPMDef);

    ini.WriteInteger(kOpcije, QStringLiteral("PrinterVir"), PrinterVir);
    ini.WriteInteger(kOpcije, QStringLiteral("PrinterVirTip"), PrinterVirTip);
    ini.WriteString(kOpcije, QStringLiteral("valuta"), valuta);
    ini.WriteString(kOpcije, QStringLiteral("sifPlUplata"), sifPlUplata);
    ini.WriteString(kOpcije, QStringLiteral("sifPlPrenos"), sifPlPrenos);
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
    ini.WriteBool(kOpcije, QStringLiteral("VrstaPismaMatricniLatinica"), VrstaPismaMatricniLatinica);
    ini.WriteBool(kOpcije, QStringLiteral("VrstaPismaMatricniCirilica"), VrstaPismaMatricniCirilica);
    batch.Commit();
}

void Options::LoadMargins(const IniFile& ini, int papirTip)
{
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
    if (papirTip != 0 && papirTip != 1)
        return;
    const QString n = QString::number(papirTip + 1);
    IniFile::Batch batch(ini);
    ini.WriteInteger(kOpcije, QStringLiteral("MariginaTop") + n, MariginaTop);
    ini.WriteInteger(kOpcije, QStringLiteral("MariginaLeft") + n, MariginaLeft);
    ini.WriteBool(kOpcije, QStringLiteral("PrikazLinije") + n, PrikazLinije);
    batch.Commit();
}
