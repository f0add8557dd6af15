#include "ui/app/OptionsTab.h"

#include "ui/app/WidgetHelpers.h"

#include "core/ZornikError.h"
#include "core/data/AppData.h"
#include "core/data/BackupSteps.h"
#include "core/data/Database.h"
#include "core/data/IniFile.h"
#include "core/data/Options.h"
#include "core/orders/OrderLookups.h"
#include "core/print/PaperSizes.h"
#include "ui/app/UserDialogs.h"
#include "ui/registers/LookupDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QComboBox* Combo(const char* name, const QStringList& items)
{
    auto* combo = Named(new QComboBox, name);
    combo->addItems(items);
    // Long entries (paper sizes) must not widen the whole tab.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(12);
    return combo;
}

QSpinBox* WholeNumber(const char* name, int minimum, int maximum)
{
    auto* spin = Named(new QSpinBox, name);
    spin->setRange(minimum, maximum);
    return spin;
}

// A list index outside the entries leaves the previous selection.
void SelectIndex(QComboBox* combo, int index)
{
    if (index >= 0 && index < combo->count())
        combo->setCurrentIndex(index);
}
} // namespace

OptionsTab::OptionsTab(Options& options, const AppData& appData, UserDialogs& dialogs, Database& db,
                       QWidget* parent)
    : QWidget(parent), options_(options), appData_(appData), dialogs_(dialogs), db_(db)
{
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    // Printing and lists side by side, backups in two rows under both: every frame fits the
    // smallest window whole.
    grid->addWidget(BuildPrintingGroup(), 0, 0);
    grid->addWidget(BuildOrdersGroup(), 0, 1);
    grid->addWidget(BuildBackupGroup(), 1, 0, 1, 2);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    Bind();
}

QWidget* OptionsTab::BuildPrintingGroup()
{
    auto* group = Named(new QGroupBox(QStringLiteral("Štampa virmana: ")), "GroupBox9");
    auto* form = new QFormLayout(group);
    StampacVirTip = Combo("StampacVirTip",
                          {QStringLiteral("Matrični štampač"), QStringLiteral("Laserski štampač")});
    StampacVir = Combo("StampacVir", {});
    PapirVel = Combo("PapirVel", PaperSizes::Names());
    PapirOrent =
        Combo("PapirOrent", {QStringLiteral("Horizontalno"), QStringLiteral("Vertikalno")});
    form->addRow(QStringLiteral("Vrsta štampača"), StampacVirTip);
    form->addRow(QStringLiteral("Štampač:"), StampacVir);
    form->addRow(QStringLiteral("Vrsta papira:"), PapirVel);
    form->addRow(QStringLiteral("Orijentacija papira:"), PapirOrent);

    slipBox = Named(new QGroupBox(QStringLiteral("Nalog: ")), "GroupBox2");
    auto* slip = new QGridLayout(slipBox);
    PapirTipLabel = Named(new QLabel(QStringLiteral("Vrsta:")), "PapirTipLabel");
    PapirTip = Combo("PapirTip", {QStringLiteral(" 1 nalog na stranici"),
                                  QStringLiteral("više naloga na stranici")});
    MariginaLeft = WholeNumber("MariginaLeft", -9999, 9999);
    MariginaTop = WholeNumber("MariginaTop", -9999, 9999);
    PrikazLinije =
        Named(new QCheckBox(QStringLiteral("Prikaz isprekidane linije na kraju virmana")),
              "PrikazLinije");
    saveMarginsButton = Named(new QToolButton, "SpeedButton1");
    saveMarginsButton->setIcon(ProgramIcon("save"));
    slip->addWidget(PapirTipLabel, 0, 0);
    slip->addWidget(PapirTip, 0, 1, 1, 4);
    slip->addWidget(new QLabel(QStringLiteral("Pozicija:")), 1, 0);
    slip->addWidget(new QLabel(QStringLiteral("Left:")), 1, 1);
    slip->addWidget(MariginaLeft, 1, 2);
    slip->addWidget(new QLabel(QStringLiteral("Top: ")), 1, 3);
    slip->addWidget(MariginaTop, 1, 4);
    slip->addWidget(saveMarginsButton, 1, 5);
    slip->addWidget(PrikazLinije, 2, 0, 1, 6);
    form->addRow(slipBox);

    BrKopijaNaloga =
        Named(new QCheckBox(QStringLiteral("Unos broja kopija prilikom štampe")), "BrKopijaNaloga");
    BrKopijaVir = WholeNumber("BrKopijaVir", 0, 999);
    form->addRow(BrKopijaNaloga);
    form->addRow(QStringLiteral("Broj kopija: "), BrKopijaVir);

    VrstaPismaPanel =
        Named(new QGroupBox(QStringLiteral("Vrsta pisma (za matrični) : ")), "VrstaPismaPanel");
    auto* script = new QVBoxLayout(VrstaPismaPanel);
    vrPismoMatricniLatinica =
        Named(new QRadioButton(QStringLiteral("(CP852) - Latinica")), "vrPismoMatricniLatinica");
    vrPismoMatricniCirilica =
        Named(new QRadioButton(QStringLiteral("(CP855) - Ćirilica")), "vrPismoMatricniCirilica");
    script->addWidget(vrPismoMatricniLatinica);
    script->addWidget(vrPismoMatricniCirilica);
    form->addRow(VrstaPismaPanel);

    ProbnaStrana = Named(new QPushButton(QStringLiteral("Probna strana")), "ProbnaStrana");
    SetHint(ProbnaStrana,
            QStringLiteral("Štampa okvir naloga preko milimetarske mreže sa izabranim papirom i "
                           "pozicijom, da se uporedi sa obrascem; na matričnom štampaču probni "
                           "nalog sa X u svakom polju."));
    // A read-only field: a long firm name must not widen the column.
    MojaFirma = Named(new QLineEdit, "MojaFirma");
    MojaFirma->setReadOnly(true);
    MojaFirma->setMaximumWidth(170);
    MojaFirmaIzbor = Named(new QPushButton(QStringLiteral("Izaberi...")), "MojaFirmaIzbor");
    const QString ownFirmHint = QStringLiteral("Komitent koji plaća račune učitane iz NBS IPS QR "
                                               "koda; bez izbora to je prvi komitent u registru.");
    SetHint(MojaFirma, ownFirmHint);
    SetHint(MojaFirmaIzbor, ownFirmHint);
    // Beside the test page rather than in a row of its own: both columns are full at the
    // smallest window.
    auto* lastRow = new QHBoxLayout;
    lastRow->addWidget(ProbnaStrana);
    lastRow->addStretch(1);
    lastRow->addWidget(Named(new QLabel(QStringLiteral("Moja firma:")), "MojaFirmaLabel"));
    lastRow->addWidget(MojaFirma);
    lastRow->addWidget(MojaFirmaIzbor);
    form->addRow(lastRow);
    return group;
}

QWidget* OptionsTab::BuildOrdersGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Liste i nalozi: "));
    auto* form = new QFormLayout(group);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    AutoFil = Named(new QCheckBox(QStringLiteral("Auto filtriranje")), "AutoFil");
    SetHint(AutoFil,
            QStringLiteral("Automatsko filtritanje tabela nakon bilo koje promene u filteru"));
    Limit = WholeNumber("Limit", -1, 99999999);
    Limit->setValue(-1);
    SetHint(Limit,
            QStringLiteral("U koliko želite da Vam se prikazuju svi slogovi, podesite limit na "
                           "-1, u suprotnom zadajte željenu vrednost"));
    Valuta = Named(new QLineEdit, "Valuta");
    sifPlUplata = Named(new QLineEdit, "sifPlUplata");
    sifPlPrenos = Named(new QLineEdit, "sifPlPrenos");
    OpcijePlatilacPrimalac =
        Combo("OpcijePlatilacPrimalac", {QStringLiteral("Platilac"), QStringLiteral("Primalac")});
    OpcijeOnPrintStatus = Combo("OpcijeOnPrintStatus", {});
    OpcijeOnExportStatus = Combo("OpcijeOnExportStatus", {});
    BlankoNalog =
        Named(new QCheckBox(QStringLiteral("Dozvoli unos naloga bez podataka o platiocu/primaocu")),
              "BlankoNalog");
    AutoKorekcijaRN =
        Named(new QCheckBox(QStringLiteral("Formatiranje i provera kontrolnog broja računa")),
              "AutoKorekcijaRN");
    SetHint(AutoKorekcijaRN,
            QStringLiteral("Dopunjava partiju vodećim nulama i proverava kontrolni broj pri unosu "
                           "naloga. Neispravan račun sprečava čuvanje naloga."));
    StampajIpsQr = Named(new QCheckBox(QStringLiteral("Štampaj NBS IPS QR na uplatnici i prenosu")),
                         "StampajIpsQr");
    SetHint(
        StampajIpsQr,
        QStringLiteral("Dodaje QR kod za plaćanje mobilnim bankarstvom na dinarsku uplatnicu ili "
                       "nalog za prenos. Važi samo za lasersku štampu."));

    UpozorenjeDupli =
        Named(new QCheckBox(QStringLiteral("Upozori na mogući dupli nalog pri unosu")),
              "UpozorenjeDupli");
    SetHint(UpozorenjeDupli,
            QStringLiteral("Pri snimanju naloga upozorava kada već postoji nalog sa istim računom "
                           "primaoca, iznosom i pozivom na broj, sa datumom u razmaku do 60 "
                           "dana."));

    // Narrow lists keep their long labels on one line.
    for (QComboBox* combo : {OpcijePlatilacPrimalac, OpcijeOnPrintStatus, OpcijeOnExportStatus}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(9);
    }
    form->addRow(AutoFil);
    form->addRow(QStringLiteral("Limit slogova u pretrazi:"), Limit);
    form->addRow(QStringLiteral("Valuta:"), Valuta);
    form->addRow(QStringLiteral("Šifra plaćanja pri kreiranju naloga za uplatu:"), sifPlUplata);
    form->addRow(QStringLiteral("Šifra plaćanja pri kreiranju naloga za prenos:"), sifPlPrenos);
    form->addRow(QStringLiteral("Za izvoz naloga koriste se podatci od:"), OpcijePlatilacPrimalac);
    form->addRow(QStringLiteral("Status naloga nakon štampe:"), OpcijeOnPrintStatus);
    form->addRow(QStringLiteral("Status naloga nakon exporta u e-banking:"), OpcijeOnExportStatus);
    form->addRow(BlankoNalog);
    form->addRow(AutoKorekcijaRN);
    form->addRow(StampajIpsQr);
    form->addRow(UpozorenjeDupli);
    return group;
}

QWidget* OptionsTab::BuildBackupGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Rezervne kopije: "));
    auto* grid = new QGridLayout(group);
    BackupDirectoryEdit = Named(new QLineEdit, "BackupDirectoryEdit");
    BackupDirectoryEdit->setReadOnly(true);
    ChooseBackupDirectory =
        Named(new QPushButton(QStringLiteral("Izaberi...")), "ChooseBackupDirectory");
    BackupRetentionCombo =
        Combo("BackupRetentionCombo", {QStringLiteral("7 dana"), QStringLiteral("30 dana"),
                                       QStringLiteral("90 dana"), QStringLiteral("Zauvek")});
    SetHint(
        BackupRetentionCombo,
        QStringLiteral("Pri pokretanju se brišu samo automatske kopije starije od roka. Ručne i "
                       "kopije pre uvoza ili vraćanja se čuvaju."));
    BackupNow = Named(new QPushButton(QStringLiteral("Napravi rezervnu kopiju")), "BackupNow");
    RestoreBackup =
        Named(new QPushButton(QStringLiteral("Vrati rezervnu kopiju")), "RestoreBackup");
    BackupInfo =
        Named(new QLabel(QStringLiteral("Poslednja uspešna kopija: nije pronađena")), "BackupInfo");
    BackupInfo->setFixedWidth(360);

    grid->addWidget(Named(new QLabel(QStringLiteral("Folder:")), "BackupDirectoryLabel"), 0, 0);
    grid->addWidget(BackupDirectoryEdit, 0, 1);
    grid->addWidget(ChooseBackupDirectory, 0, 2);
    grid->addWidget(
        Named(new QLabel(QStringLiteral("Čuvanje auto kopija:")), "BackupRetentionLabel"), 0, 3);
    grid->addWidget(BackupRetentionCombo, 0, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BackupNow);
    buttons->addWidget(RestoreBackup);
    buttons->addWidget(BackupInfo, 1);
    grid->addLayout(buttons, 1, 0, 1, 5);
    grid->setColumnStretch(1, 1);
    return group;
}

void OptionsTab::Bind()
{
    auto bindCombo = [this](QComboBox* combo, int Options::*field, bool adapt) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, field, adapt](int index) {
            options_.*field = index;
            if (adapt)
                PrinterChange();
        });
    };
    auto bindCheck = [this](QAbstractButton* box, bool Options::*field) {
        connect(box, &QAbstractButton::toggled, this,
                [this, field](bool on) { options_.*field = on; });
    };
    auto bindSpin = [this](QSpinBox* spin, int Options::*field) {
        connect(spin, &QSpinBox::valueChanged, this,
                [this, field](int value) { options_.*field = value; });
    };
    auto bindText = [this](QLineEdit* edit, QString Options::*field) {
        connect(edit, &QLineEdit::textChanged, this,
                [this, field](const QString& text) { options_.*field = text; });
    };

    bindCombo(StampacVirTip, &Options::PrinterVirTip, true);
    bindCombo(StampacVir, &Options::PrinterVir, true);
    bindCombo(PapirVel, &Options::PapirVel, true);
    bindCombo(PapirOrent, &Options::PapirOrent, true);
    bindCombo(OpcijePlatilacPrimalac, &Options::PlatilacPrimalac, true);
    bindCombo(OpcijeOnPrintStatus, &Options::id_onprintstatus, true);
    bindCombo(OpcijeOnExportStatus, &Options::id_onexportstatus, true);
    bindCombo(PapirTip, &Options::PapirTip, false);
    connect(PapirTip, &QComboBox::currentIndexChanged, this, &OptionsTab::PaperTypeChange);
    bindSpin(MariginaLeft, &Options::MariginaLeft);
    bindSpin(MariginaTop, &Options::MariginaTop);
    bindCheck(PrikazLinije, &Options::PrikazLinije);
    bindCheck(BrKopijaNaloga, &Options::BrKopijaNaloga);
    bindSpin(BrKopijaVir, &Options::BrKopija);
    bindCheck(vrPismoMatricniLatinica, &Options::VrstaPismaMatricniLatinica);
    bindCheck(vrPismoMatricniCirilica, &Options::VrstaPismaMatricniCirilica);
    bindCheck(AutoFil, &Options::AutoFil);
    bindSpin(Limit, &Options::Limit);
    bindText(Valuta, &Options::valuta);
    bindText(sifPlUplata, &Options::sifPlUplata);
    bindText(sifPlPrenos, &Options::sifPlPrenos);
    bindCheck(BlankoNalog, &Options::BlankoNalog);
    bindCheck(AutoKorekcijaRN, &Options::AutoKorekcijaRN);
    bindCheck(StampajIpsQr, &Options::StampajIpsQr);
    bindCheck(UpozorenjeDupli, &Options::UpozorenjeDupli);

    connect(saveMarginsButton, &QToolButton::clicked, this, &OptionsTab::SaveMarginsClick);
    connect(BackupRetentionCombo, &QComboBox::activated, this, &OptionsTab::BackupRetentionChange);
    connect(ChooseBackupDirectory, &QPushButton::clicked, this,
            &OptionsTab::ChooseBackupDirectoryClick);
    connect(BackupNow, &QPushButton::clicked, this, &OptionsTab::BackupNowRequested);
    connect(RestoreBackup, &QPushButton::clicked, this, &OptionsTab::RestoreBackupRequested);
    connect(ProbnaStrana, &QPushButton::clicked, this, &OptionsTab::CalibrationRequested);
    connect(MojaFirmaIzbor, &QPushButton::clicked, this, &OptionsTab::ChooseOwnFirmClick);
}

void OptionsTab::FillPrinters(const QStringList& names)
{
    StampacVir->clear();
    StampacVir->addItems(names);
    if (!names.isEmpty())
        StampacVir->setCurrentIndex(0);
}

void OptionsTab::ApplyOptions()
{
    // Read the whole set first: each control's change handler writes its own field back.
    const Options wanted = options_;
    BrKopijaVir->setValue(wanted.BrKopija);
    AutoFil->setChecked(wanted.AutoFil);
    SelectIndex(OpcijeOnPrintStatus, wanted.id_onprintstatus);
    SelectIndex(OpcijeOnExportStatus, wanted.id_onexportstatus);
    SelectIndex(StampacVir, wanted.PrinterVir);
    SelectIndex(StampacVirTip, wanted.PrinterVirTip);
    Valuta->setText(wanted.valuta);
    sifPlUplata->setText(wanted.sifPlUplata);
    sifPlPrenos->setText(wanted.sifPlPrenos);
    {
        // The margins are loaded on first show, not by this selection.
        const QSignalBlocker block(PapirTip);
        SelectIndex(PapirTip, wanted.PapirTip);
    }
    SelectIndex(PapirVel, wanted.PapirVel);
    SelectIndex(PapirOrent, wanted.PapirOrent);
    SelectIndex(OpcijePlatilacPrimalac, wanted.PlatilacPrimalac);
    BlankoNalog->setChecked(wanted.BlankoNalog);
    BrKopijaNaloga->setChecked(wanted.BrKopijaNaloga);
    AutoKorekcijaRN->setChecked(wanted.AutoKorekcijaRN);
    StampajIpsQr->setChecked(wanted.StampajIpsQr);
    UpozorenjeDupli->setChecked(wanted.UpozorenjeDupli);
    vrPismoMatricniLatinica->setChecked(wanted.VrstaPismaMatricniLatinica);
    vrPismoMatricniCirilica->setChecked(wanted.VrstaPismaMatricniCirilica);

    // Options follow what the controls really show.
    options_.PrinterVir = StampacVir->currentIndex();
    options_.PrinterVirTip = StampacVirTip->currentIndex();
    options_.PapirTip = PapirTip->currentIndex();
    options_.PapirVel = PapirVel->currentIndex();
    options_.PapirOrent = PapirOrent->currentIndex();
    options_.PlatilacPrimalac = OpcijePlatilacPrimalac->currentIndex();
    options_.VrstaPismaMatricniLatinica = vrPismoMatricniLatinica->isChecked();
    options_.VrstaPismaMatricniCirilica = vrPismoMatricniCirilica->isChecked();
    options_.Limit = Limit->value();
    BackupRetentionCombo->setCurrentIndex(BackupRetentionIndex(appData_.BackupRetentionDays()));
    ShowBackupFolder();
    PrinterChange();
}

void OptionsTab::SetStatuses(const QList<LookupRow>& statuses)
{
    for (QComboBox* combo : {OpcijeOnPrintStatus, OpcijeOnExportStatus}) {
        const QSignalBlocker block(combo);
        combo->clear();
        for (const LookupRow& row : statuses)
            combo->addItem(row.naziv, row.id);
    }
    SelectStatusOptions();
}

void OptionsTab::SelectStatusOptions()
{
    const auto select = [](QComboBox* combo, int index) {
        const QSignalBlocker block(combo);
        if (index < 0 || index >= combo->count())
            index = 0;
        combo->setCurrentIndex(combo->count() > 0 ? index : -1);
        return combo->currentIndex();
    };
    options_.id_onprintstatus = select(OpcijeOnPrintStatus, options_.id_onprintstatus);
    options_.id_onexportstatus = select(OpcijeOnExportStatus, options_.id_onexportstatus);
    PrinterChange();
}

void OptionsTab::ChooseOwnFirmClick()
{
    LookupDialog lookup(dialogs_, this);
    lookup.setWindowTitle(QStringLiteral("MOJA FIRMA"));
    for (const Partner& partner : ReadPartners(db_))
        lookup.AddPartner(partner);
    if (lookup.exec() != QDialog::Accepted)
        return;
    if (const std::optional<Partner> chosen = lookup.SelectedPartner())
        options_.MojaFirma = static_cast<int>(chosen->id);
    ShowOwnFirm();
}

void OptionsTab::ShowOwnFirm()
{
    const std::optional<Partner> firm =
        db_.IsOpen() && options_.MojaFirma > 0 ? OwnFirm(db_, options_.MojaFirma) : std::nullopt;
    MojaFirma->setText(firm && firm->id == options_.MojaFirma
                           ? firm->naziv
                           : QStringLiteral("(prvi komitent u registru)"));
    MojaFirma->setCursorPosition(0);
    MojaFirma->setToolTip(MojaFirma->text());
}

void OptionsTab::ShowBackupFolder()
{
    const QString folder = QDir::toNativeSeparators(appData_.BackupFolder());
    BackupDirectoryEdit->setText(folder);
    SetHint(BackupDirectoryEdit, folder);
}

void OptionsTab::ShowBackupInfo(const BackupInfoLine& line)
{
    BackupInfo->setText(line.text);
    SetHint(BackupInfo, line.hint);
}

void OptionsTab::PrinterChange()
{
    const bool matrix = StampacVirTip->currentIndex() == 0;
    StampajIpsQr->setEnabled(StampacVirTip->currentIndex() == 1);
    PapirTip->setVisible(!matrix);
    PapirTipLabel->setVisible(!matrix);
    slipBox->setVisible(!matrix);
    VrstaPismaPanel->setVisible(matrix);
}

void OptionsTab::PaperTypeChange()
{
    const int kind = PapirTip->currentIndex();
    if (kind < 0)
        return;
    options_.LoadMargins(IniFile(appData_.SettingsFile()), kind);
    const Options loaded = options_;
    MariginaTop->setValue(loaded.MariginaTop);
    MariginaLeft->setValue(loaded.MariginaLeft);
    PrikazLinije->setChecked(loaded.PrikazLinije);
}

void OptionsTab::SaveMarginsClick()
{
    IniFile ini(appData_.SettingsFile());
    options_.SaveMargins(ini, PapirTip->currentIndex());
}

void OptionsTab::BackupRetentionChange()
{
    SaveBackupRetention(appData_, BackupRetentionCombo->currentIndex());
}

void OptionsTab::ChooseBackupDirectoryClick()
{
    const QString current = QDir::toNativeSeparators(QDir::cleanPath(appData_.BackupFolder()));
    const auto chosen =
        dialogs_.ChooseFolder(QStringLiteral("Izaberite folder za rezervne kopije"), current);
    if (!chosen)
        return;
    try {
        const QString folder = SetBackupDirectory(appData_, *chosen);
        BackupDirectoryEdit->setText(folder);
        SetHint(BackupDirectoryEdit, folder);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, QStringLiteral("Rezervne kopije"),
                         error.message());
    }
}
