#pragma once
// The user's settings while the program runs. Read from the settings file at start-up, written
// back at shut-down; the options tab binds its controls to these fields and the rest of the
// program reads them here.
#include <QString>

class IniFile;

struct Options {
    // [Program]
    int ActivePage = 4;
    int Width = 840;
    int Height = 600;
    bool WS = false;
    bool AutoFil = true;
    bool BezDatuma = true;
    int id_vrste = 0;
    int id_statusa = 0;
    int id_onprintstatus = 1;
    int id_onexportstatus = 2;
    int BrKopija = 1;
    int IdFirmeDef = 1;
    int IdJediniceDef = 1;
    int idBankaPMDef = 0;

    // [Opcije]
    int PrinterVir = 0;
    int PrinterVirTip = 1;
    QString valuta = QStringLiteral("RSD");
    QString sifPlUplata = QStringLiteral("189");
    QString sifPlPrenos = QStringLiteral("221");
    // The payment code of orders made from received e-invoices.
    QString sifPlEFaktura = QStringLiteral("221");
    int PapirTip = 0;
    int PapirVel = 27;
    int PapirOrent = 0;
    int PlatilacPrimalac = 0;
    bool BlankoNalog = true;
    bool BrKopijaNaloga = true;
    bool AutoKorekcijaRN = false;
    bool StampajIpsQr = false;
    bool UpozorenjeDupli = true; // the order form warns of a suspected duplicate on OK
    // The client id of the user's own firm, the payer of bills read from QR codes; 0 for none
    // (the first client then pays).
    int MojaFirma = 0;
    bool VrstaPismaMatricniLatinica = true;
    bool VrstaPismaMatricniCirilica = false;

    // The margins of the current paper kind (keys ending in 1 or 2).
    int MariginaTop = 30;
    int MariginaLeft = 40;
    bool PrikazLinije = false;

    // Not kept in the file: the record limit of the lists (-1 shows all rows).
    int Limit = -1;

    // The settings of a new install (no settings file yet): the orders tab in front, orders of
    // every date listed, exported orders moved to "U banci", accounts checked as they are typed.
    static Options ForNewInstall();

    // A key that is missing or does not convert keeps the value the field has.
    void LoadProgramKeys(const IniFile& ini);
    void LoadOptionKeys(const IniFile& ini);
    // Re-reads the two status options (after the statuses are loaded).
    void LoadStatusOptionKeys(const IniFile& ini);
    // Writes every key written at shut-down, [Program] first, in one write of the file; throws
    // SettingsNotSavedError, and the file then keeps all its previous keys.
    void SaveSettings(IniFile& ini) const;

    // The margins of a paper kind (0 one order per page, 1 several); other kinds do nothing.
    // Saving throws SettingsNotSavedError as SaveSettings does.
    void LoadMargins(const IniFile& ini, int papirTip);
    void SaveMargins(IniFile& ini, int papirTip) const;
};
