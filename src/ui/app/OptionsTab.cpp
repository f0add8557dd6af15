/*
 * Builds a scrollable settings page and keeps its controls and the caller's Options in step in
 * both directions. The constructor builds three groups of controls and then binds them; from then
 * on a changed control writes its field in Options through its change signal, unless signals are
 * blocked. ApplyOptions carries the stored values the other way and reads several controls back,
 * so Options holds what is really selected. The printer list must be filled before stored values
 * are loaded into Options, because filling it changes the selection; the status lists may be
 * filled before or after ApplyOptions.
 */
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
// The first entry added to an empty list becomes current, so a combo built with entries starts at
// index 0 and one built with none at -1.
QComboBox* Combo(const char* name, const QStringList& items)
{
    auto* combo = Named(new QComboBox, name);
    combo->addItems(items);
    // Long entries (paper sizes) must not widen the whole tab.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Sets the width hint to about 12 characters whatever the entries are; BuildOrdersGroup lowers
    // it to 9 for its own lists.
    combo->setMinimumContentsLength(12);
    return combo;
}

// The range also limits values set from code: setValue(1500) on a field of 0 to 999 gives 999.
QSpinBox* WholeNumber(const char* name, int minimum, int maximum)
{
    auto* spin = Named(new QSpinBox, name);
    spin->setRange(minimum, maximum);
    return spin;
}

// A list index outside the entries leaves the previous selection.
void SelectIndex(QComboBox* combo, int index)
{
    // With an empty list count() is 0, so even index 0 is refused and nothing changes. When the
    // selection does change, the signal fires and the bound Options field follows.
    if (index >= 0 && index < combo->count())
        combo->setCurrentIndex(index);
}
} // namespace

// Options, AppData, dialogs and database are kept as references, so they must outlive the tab.
// Nothing is read from them here: the controls show their built-in defaults until FillPrinters,
// ApplyOptions and SetStatuses are called.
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
    // Row 2 holds nothing; it takes the spare height, so the groups stay at the top instead of
    // being spread apart.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* scroll = new QScrollArea;
    // Lets the content grow with the tab; scroll bars appear only when the tab is smaller than the
    // content's minimum size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // Must come after the three Build methods. They assign the control pointers, which have no
    // initial value, and they select first entries and set the limit to -1; with the signals
    // already connected those defaults would overwrite Options.
    Bind();
}

// Creates the printing controls and returns the group without a parent; the constructor's grid
// takes it over. Some parts suit one kind of printer only, and PrinterChange shows or hides them.
QWidget* OptionsTab::BuildPrintingGroup()
{
    auto* group = Named(new QGroupBox(QStringLiteral("Štampa virmana: ")), "GroupBox9");
    auto* form = new QFormLayout(group);
    // The order of the entries is part of the stored data: the index goes into PrinterVirTip, and
    // PrinterChange takes 0 as the matrix printer and 1 as the laser printer.
    printerTypeCombo_ = Combo(
        "StampacVirTip", {QStringLiteral("Matrični štampač"), QStringLiteral("Laserski štampač")});
    // Stays empty, with index -1, until FillPrinters supplies the names.
    printerCombo_ = Combo("StampacVir", {});
    // The position in PaperSizes::Names() is what PapirVel stores, so reordering that list would
    // change the meaning of saved settings.
    paperSizeCombo_ = Combo("PapirVel", PaperSizes::Names());
    paperOrientationCombo_ =
        Combo("PapirOrent", {QStringLiteral("Horizontalno"), QStringLiteral("Vertikalno")});
    form->addRow(QStringLiteral("Vrsta štampača"), printerTypeCombo_);
    form->addRow(QStringLiteral("Štampač:"), printerCombo_);
    form->addRow(QStringLiteral("Vrsta papira:"), paperSizeCombo_);
    form->addRow(QStringLiteral("Orijentacija papira:"), paperOrientationCombo_);

    // A box of its own so that PrinterChange can hide the page layout and margins together for a
    // matrix printer.
    slipBox_ = Named(new QGroupBox(QStringLiteral("Nalog: ")), "GroupBox2");
    auto* slip = new QGridLayout(slipBox_);
    slipsPerPageLabel_ = Named(new QLabel(QStringLiteral("Vrsta:")), "PapirTipLabel");
    // The index serves twice: it is stored as PapirTip, and it selects which set of margins
    // PaperTypeChange loads and SaveMarginsClick saves.
    slipsPerPageCombo_ = Combo("PapirTip", {QStringLiteral(" 1 nalog na stranici"),
                                            QStringLiteral("više naloga na stranici")});
    // Negative positions are allowed, so the print can be shifted either way.
    leftMargin_ = WholeNumber("MariginaLeft", -9999, 9999);
    topMargin_ = WholeNumber("MariginaTop", -9999, 9999);
    showCutLine_ =
        Named(new QCheckBox(QStringLiteral("Prikaz isprekidane linije na kraju virmana")),
              "PrikazLinije");
    saveMarginsButton_ = Named(new QToolButton, "SpeedButton1");
    saveMarginsButton_->setIcon(ProgramIcon("save"));
    slip->addWidget(slipsPerPageLabel_, 0, 0);
    slip->addWidget(slipsPerPageCombo_, 0, 1, 1, 4);
    slip->addWidget(new QLabel(QStringLiteral("Pozicija:")), 1, 0);
    slip->addWidget(new QLabel(QStringLiteral("Left:")), 1, 1);
    slip->addWidget(leftMargin_, 1, 2);
    slip->addWidget(new QLabel(QStringLiteral("Top: ")), 1, 3);
    slip->addWidget(topMargin_, 1, 4);
    slip->addWidget(saveMarginsButton_, 1, 5);
    slip->addWidget(showCutLine_, 2, 0, 1, 6);
    form->addRow(slipBox_);

    askForCopies_ =
        Named(new QCheckBox(QStringLiteral("Unos broja kopija prilikom štampe")), "BrKopijaNaloga");
    copies_ = WholeNumber("BrKopijaVir", 0, 999);
    // One row for both: the column has room for one more row, the e-invoices' code.
    copies_->setMaximumWidth(80);
    auto* copiesRow = new QHBoxLayout;
    copiesRow->addWidget(askForCopies_);
    copiesRow->addStretch(1);
    copiesRow->addWidget(new QLabel(QStringLiteral("Broj kopija:")));
    copiesRow->addWidget(copies_);
    form->addRow(copiesRow);

    // Shown only for a matrix printer. The layout makes both radio buttons children of this box,
    // and Qt lets just one of such siblings be checked.
    matrixScriptBox_ =
        Named(new QGroupBox(QStringLiteral("Vrsta pisma (za matrični) : ")), "VrstaPismaPanel");
    auto* script = new QVBoxLayout(matrixScriptBox_);
    matrixLatin_ =
        Named(new QRadioButton(QStringLiteral("(CP852) - Latinica")), "vrPismoMatricniLatinica");
    matrixCyrillic_ =
        Named(new QRadioButton(QStringLiteral("(CP855) - Ćirilica")), "vrPismoMatricniCirilica");
    script->addWidget(matrixLatin_);
    script->addWidget(matrixCyrillic_);
    form->addRow(matrixScriptBox_);

    testPageButton_ = Named(new QPushButton(QStringLiteral("Probna strana")), "ProbnaStrana");
    SetHint(testPageButton_,
            QStringLiteral("Štampa okvir naloga preko milimetarske mreže sa izabranim papirom i "
                           "pozicijom, da se uporedi sa obrascem; na matričnom štampaču probni "
                           "nalog sa X u svakom polju."));
    // A read-only field: a long firm name must not widen the column.
    ownFirm_ = Named(new QLineEdit, "MojaFirma");
    // The name can't be typed: ShowOwnFirm fills it from the database, and the choice itself is
    // kept as an id in MojaFirma.
    ownFirm_->setReadOnly(true);
    ownFirm_->setMaximumWidth(170);
    chooseOwnFirmButton_ = Named(new QPushButton(QStringLiteral("Izaberi...")), "MojaFirmaIzbor");
    const QString ownFirmHint =
        QStringLiteral("Komitent koji plaća račune učitane iz NBS IPS QR koda i e-fakture čiji "
                       "kupac nije među komitentima; bez izbora to je prvi komitent u registru.");
    SetHint(ownFirm_, ownFirmHint);
    SetHint(chooseOwnFirmButton_, ownFirmHint);
    // Beside the test page rather than in a row of its own: both columns are full at the
    // smallest window.
    auto* lastRow = new QHBoxLayout;
    lastRow->addWidget(testPageButton_);
    lastRow->addStretch(1);
    lastRow->addWidget(Named(new QLabel(QStringLiteral("Moja firma:")), "MojaFirmaLabel"));
    lastRow->addWidget(ownFirm_);
    lastRow->addWidget(chooseOwnFirmButton_);
    form->addRow(lastRow);
    // Under the firm that pays them.
    eInvoiceCode_ = Named(new QLineEdit, "sifPlEFaktura");
    eInvoiceCode_->setMaximumWidth(80);
    auto* eInvoiceRow = new QHBoxLayout;
    eInvoiceRow->addWidget(Named(new QLabel(QStringLiteral("Šifra plaćanja naloga iz e-faktura:")),
                                 "sifPlEFakturaLabel"));
    eInvoiceRow->addWidget(eInvoiceCode_);
    eInvoiceRow->addStretch(1);
    form->addRow(eInvoiceRow);
    return group;
}

// Creates the list and order controls. The two status lists stay empty here because their entries
// come from the database through SetStatuses.
QWidget* OptionsTab::BuildOrdersGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Liste i nalozi: "));
    auto* form = new QFormLayout(group);
    // Keeps each field beside its label even when the column is narrow, so the height of the group
    // stays predictable.
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    autoFilter_ = Named(new QCheckBox(QStringLiteral("Auto filtriranje")), "AutoFil");
    SetHint(autoFilter_,
            QStringLiteral("Automatsko filtritanje tabela nakon bilo koje promene u filteru"));
    recordLimit_ = WholeNumber("Limit", -1, 99999999);
    // A new spin box holds 0, which lies inside the range, so the "show all records" value of -1
    // has to be set explicitly. ApplyOptions later takes this value into Options.
    recordLimit_->setValue(-1);
    SetHint(recordLimit_,
            QStringLiteral("U koliko želite da Vam se prikazuju svi slogovi, podesite limit na "
                           "-1, u suprotnom zadajte željenu vrednost"));
    currency_ = Named(new QLineEdit, "Valuta");
    paymentSlipCode_ = Named(new QLineEdit, "sifPlUplata");
    transferOrderCode_ = Named(new QLineEdit, "sifPlPrenos");
    exportPartyCombo_ =
        Combo("OpcijePlatilacPrimalac", {QStringLiteral("Platilac"), QStringLiteral("Primalac")});
    statusAfterPrintCombo_ = Combo("OpcijeOnPrintStatus", {});
    statusAfterExportCombo_ = Combo("OpcijeOnExportStatus", {});
    allowBlankOrders_ =
        Named(new QCheckBox(QStringLiteral("Dozvoli unos naloga bez podataka o platiocu/primaocu")),
              "BlankoNalog");
    checkAccounts_ =
        Named(new QCheckBox(QStringLiteral("Formatiranje i provera kontrolnog broja računa")),
              "AutoKorekcijaRN");
    SetHint(checkAccounts_,
            QStringLiteral("Dopunjava partiju vodećim nulama i proverava kontrolni broj pri unosu "
                           "naloga. Neispravan račun sprečava čuvanje naloga."));
    printIpsQr_ = Named(new QCheckBox(QStringLiteral("Štampaj NBS IPS QR na uplatnici i prenosu")),
                        "StampajIpsQr");
    SetHint(
        printIpsQr_,
        QStringLiteral("Dodaje QR kod za plaćanje mobilnim bankarstvom na dinarsku uplatnicu ili "
                       "nalog za prenos. Važi samo za lasersku štampu."));

    warnOfDuplicates_ =
        Named(new QCheckBox(QStringLiteral("Upozori na mogući dupli nalog pri unosu")),
              "UpozorenjeDupli");
    SetHint(warnOfDuplicates_,
            QStringLiteral("Pri snimanju naloga upozorava kada već postoji nalog sa istim računom "
                           "primaoca, iznosom i pozivom na broj, sa datumom u razmaku do 60 "
                           "dana."));

    // Narrow lists keep their long labels on one line.
    for (QComboBox* combo : {exportPartyCombo_, statusAfterPrintCombo_, statusAfterExportCombo_}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Replaces the 12 characters set by Combo.
        combo->setMinimumContentsLength(9);
    }
    form->addRow(autoFilter_);
    form->addRow(QStringLiteral("Limit slogova u pretrazi:"), recordLimit_);
    form->addRow(QStringLiteral("Valuta:"), currency_);
    form->addRow(QStringLiteral("Šifra plaćanja pri kreiranju naloga za uplatu:"),
                 paymentSlipCode_);
    form->addRow(QStringLiteral("Šifra plaćanja pri kreiranju naloga za prenos:"),
                 transferOrderCode_);
    form->addRow(QStringLiteral("Za izvoz naloga koriste se podatci od:"), exportPartyCombo_);
    form->addRow(QStringLiteral("Status naloga nakon štampe:"), statusAfterPrintCombo_);
    form->addRow(QStringLiteral("Status naloga nakon exporta u e-banking:"),
                 statusAfterExportCombo_);
    form->addRow(allowBlankOrders_);
    form->addRow(checkAccounts_);
    form->addRow(printIpsQr_);
    form->addRow(warnOfDuplicates_);
    return group;
}

// Creates the backup controls. Creating and restoring a backup are only requested through signals,
// while the folder and retention are saved by this tab.
QWidget* OptionsTab::BuildBackupGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Rezervne kopije: "));
    auto* grid = new QGridLayout(group);
    backupDirectoryEdit_ = Named(new QLineEdit, "BackupDirectoryEdit");
    backupDirectoryEdit_->setReadOnly(true);
    chooseBackupDirectoryButton_ =
        Named(new QPushButton(QStringLiteral("Izaberi...")), "ChooseBackupDirectory");
    // BackupRetentionIndex and SaveBackupRetention work with the position in this list, so its
    // entries and their order must stay in step with those functions.
    backupRetentionCombo_ =
        Combo("BackupRetentionCombo", {QStringLiteral("7 dana"), QStringLiteral("30 dana"),
                                       QStringLiteral("90 dana"), QStringLiteral("Zauvek")});
    SetHint(
        backupRetentionCombo_,
        QStringLiteral("Pri pokretanju se brišu samo automatske kopije starije od roka. Ručne i "
                       "kopije pre uvoza ili vraćanja se čuvaju."));
    backupNowButton_ =
        Named(new QPushButton(QStringLiteral("Napravi rezervnu kopiju")), "BackupNow");
    restoreBackupButton_ =
        Named(new QPushButton(QStringLiteral("Vrati rezervnu kopiju")), "RestoreBackup");
    backupInfo_ =
        Named(new QLabel(QStringLiteral("Poslednja uspešna kopija: nije pronađena")), "BackupInfo");
    // A fixed width keeps the layout still when ShowBackupInfo puts in a longer or shorter text;
    // the hint can carry the details.
    backupInfo_->setFixedWidth(360);

    grid->addWidget(Named(new QLabel(QStringLiteral("Folder:")), "BackupDirectoryLabel"), 0, 0);
    grid->addWidget(backupDirectoryEdit_, 0, 1);
    grid->addWidget(chooseBackupDirectoryButton_, 0, 2);
    grid->addWidget(
        Named(new QLabel(QStringLiteral("Čuvanje auto kopija:")), "BackupRetentionLabel"), 0, 3);
    grid->addWidget(backupRetentionCombo_, 0, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(backupNowButton_);
    buttons->addWidget(restoreBackupButton_);
    buttons->addWidget(backupInfo_, 1);
    grid->addLayout(buttons, 1, 0, 1, 5);
    grid->setColumnStretch(1, 1);
    return group;
}

// Connects each control to one Options field through a pointer to member. The inner lambdas copy
// that pointer, since the helpers are gone when the signals fire, and having the tab as context
// ends the connections with it.
void OptionsTab::Bind()
{
    // The adapt flag adds a PrinterChange after the field is stored. That call only re-reads the
    // printer type, so repeating it for other lists does no harm.
    auto bindCombo = [this](QComboBox* combo, int Options::*field, bool adapt) {
        connect(combo, &QComboBox::currentIndexChanged, this, [this, field, adapt](int index) {
            options_.*field = index;
            if (adapt)
                PrinterChange();
        });
    };
    // Takes the common base class so that check boxes and radio buttons share one helper.
    auto bindCheck = [this](QAbstractButton* box, bool Options::*field) {
        connect(box, &QAbstractButton::toggled, this,
                [this, field](bool on) { options_.*field = on; });
    };
    auto bindSpin = [this](QSpinBox* spin, int Options::*field) {
        connect(spin, &QSpinBox::valueChanged, this,
                [this, field](int value) { options_.*field = value; });
    };
    // Fires on every keystroke as well as on setText, so Options holds half-typed text too;
    // nothing is trimmed or checked here.
    auto bindText = [this](QLineEdit* edit, QString Options::*field) {
        connect(edit, &QLineEdit::textChanged, this,
                [this, field](const QString& text) { options_.*field = text; });
    };

    bindCombo(printerTypeCombo_, &Options::PrinterVirTip, true);
    bindCombo(printerCombo_, &Options::PrinterVir, true);
    bindCombo(paperSizeCombo_, &Options::PapirVel, true);
    bindCombo(paperOrientationCombo_, &Options::PapirOrent, true);
    bindCombo(exportPartyCombo_, &Options::PlatilacPrimalac, true);
    bindCombo(statusAfterPrintCombo_, &Options::id_onprintstatus, true);
    bindCombo(statusAfterExportCombo_, &Options::id_onexportstatus, true);
    bindCombo(slipsPerPageCombo_, &Options::PapirTip, false);
    // A second handler on the same signal. Qt calls them in the order of connection, so PapirTip
    // is already stored when the margins for the new index are loaded.
    connect(slipsPerPageCombo_, &QComboBox::currentIndexChanged, this,
            &OptionsTab::PaperTypeChange);
    bindSpin(leftMargin_, &Options::MariginaLeft);
    bindSpin(topMargin_, &Options::MariginaTop);
    bindCheck(showCutLine_, &Options::PrikazLinije);
    bindCheck(askForCopies_, &Options::BrKopijaNaloga);
    bindSpin(copies_, &Options::BrKopija);
    // Choosing one script toggles both buttons, one on and the other off, so both flags are
    // updated by a single click.
    bindCheck(matrixLatin_, &Options::VrstaPismaMatricniLatinica);
    bindCheck(matrixCyrillic_, &Options::VrstaPismaMatricniCirilica);
    bindCheck(autoFilter_, &Options::AutoFil);
    bindSpin(recordLimit_, &Options::Limit);
    bindText(currency_, &Options::valuta);
    bindText(paymentSlipCode_, &Options::sifPlUplata);
    bindText(transferOrderCode_, &Options::sifPlPrenos);
    bindText(eInvoiceCode_, &Options::sifPlEFaktura);
    bindCheck(allowBlankOrders_, &Options::BlankoNalog);
    bindCheck(checkAccounts_, &Options::AutoKorekcijaRN);
    bindCheck(printIpsQr_, &Options::StampajIpsQr);
    bindCheck(warnOfDuplicates_, &Options::UpozorenjeDupli);

    connect(saveMarginsButton_, &QToolButton::clicked, this, &OptionsTab::SaveMarginsClick);
    // Uses activated, which only the user's choice emits. With currentIndexChanged, the selection
    // made in ApplyOptions would write the settings file at start-up.
    connect(backupRetentionCombo_, &QComboBox::activated, this, &OptionsTab::BackupRetentionChange);
    connect(chooseBackupDirectoryButton_, &QPushButton::clicked, this,
            &OptionsTab::ChooseBackupDirectoryClick);
    connect(backupNowButton_, &QPushButton::clicked, this, &OptionsTab::BackupNowRequested);
    connect(restoreBackupButton_, &QPushButton::clicked, this, &OptionsTab::RestoreBackupRequested);
    connect(testPageButton_, &QPushButton::clicked, this, &OptionsTab::CalibrationRequested);
    connect(chooseOwnFirmButton_, &QPushButton::clicked, this, &OptionsTab::ChooseOwnFirmClick);
}

// Clearing and refilling moves the selection, and the bound handler writes each move into
// PrinterVir. A stored index of 2 would become 0, so call this before stored values are loaded
// into Options. With no names the index stays at -1.
void OptionsTab::FillPrinters(const QStringList& names)
{
    printerCombo_->clear();
    printerCombo_->addItems(names);
    if (!names.isEmpty())
        printerCombo_->setCurrentIndex(0);
}

// Puts the stored values into the controls, then reads back those that may have refused them.
// Margins, the cut line and the own firm are not set here; PaperTypeChange and ShowOwnFirm show
// them.
void OptionsTab::ApplyOptions()
{
    // Read the whole set first: each control's change handler writes its own field back.
    const Options wanted = options_;
    // A value beyond the field's range is cut and comes back through the signal: 1500 copies
    // become 999 in Options too.
    copies_->setValue(wanted.BrKopija);
    autoFilter_->setChecked(wanted.AutoFil);
    // If the status lists are still empty, these two calls do nothing and the stored indexes stay
    // in Options, as they are not read back below. SetStatuses selects them later.
    SelectIndex(statusAfterPrintCombo_, wanted.id_onprintstatus);
    SelectIndex(statusAfterExportCombo_, wanted.id_onexportstatus);
    SelectIndex(printerCombo_, wanted.PrinterVir);
    SelectIndex(printerTypeCombo_, wanted.PrinterVirTip);
    currency_->setText(wanted.valuta);
    paymentSlipCode_->setText(wanted.sifPlUplata);
    transferOrderCode_->setText(wanted.sifPlPrenos);
    eInvoiceCode_->setText(wanted.sifPlEFaktura);
    {
        // The margins are loaded on first show, not by this selection.
        const QSignalBlocker block(slipsPerPageCombo_);
        SelectIndex(slipsPerPageCombo_, wanted.PapirTip);
    }
    SelectIndex(paperSizeCombo_, wanted.PapirVel);
    SelectIndex(paperOrientationCombo_, wanted.PapirOrent);
    SelectIndex(exportPartyCombo_, wanted.PlatilacPrimalac);
    allowBlankOrders_->setChecked(wanted.BlankoNalog);
    askForCopies_->setChecked(wanted.BrKopijaNaloga);
    checkAccounts_->setChecked(wanted.AutoKorekcijaRN);
    printIpsQr_->setChecked(wanted.StampajIpsQr);
    warnOfDuplicates_->setChecked(wanted.UpozorenjeDupli);
    matrixLatin_->setChecked(wanted.VrstaPismaMatricniLatinica);
    // Set last, so if both stored flags are true, checking this button unchecks the Latin one and
    // Cyrillic wins.
    matrixCyrillic_->setChecked(wanted.VrstaPismaMatricniCirilica);

    // Options follow what the controls really show.
    options_.PrinterVir = printerCombo_->currentIndex();
    options_.PrinterVirTip = printerTypeCombo_->currentIndex();
    // Needed because the selection was made with signals blocked. A stored 5 is refused by the
    // two-entry list, which stays at 0, and 0 is stored here.
    options_.PapirTip = slipsPerPageCombo_->currentIndex();
    options_.PapirVel = paperSizeCombo_->currentIndex();
    options_.PapirOrent = paperOrientationCombo_->currentIndex();
    options_.PlatilacPrimalac = exportPartyCombo_->currentIndex();
    options_.VrstaPismaMatricniLatinica = matrixLatin_->isChecked();
    options_.VrstaPismaMatricniCirilica = matrixCyrillic_->isChecked();
    // The limit goes from the field to Options, not the other way, so without an earlier change it
    // is the -1 set when the field was built.
    options_.Limit = recordLimit_->value();
    backupRetentionCombo_->setCurrentIndex(BackupRetentionIndex(appData_.BackupRetentionDays()));
    ShowBackupFolder();
    // Called directly because no signal fires when the stored index equals the current one, and
    // the boxes would then keep their initial visibility.
    PrinterChange();
}

// Refills both lists and restores the selection. Each item carries its status id as data, but
// Options remembers the position in the list, despite the names id_onprintstatus and
// id_onexportstatus.
void OptionsTab::SetStatuses(const QList<LookupRow>& statuses)
{
    for (QComboBox* combo : {statusAfterPrintCombo_, statusAfterExportCombo_}) {
        // Without the block, clear() would store -1 and the first addItem 0, and the remembered
        // index would be lost before SelectStatusOptions reads it.
        const QSignalBlocker block(combo);
        combo->clear();
        for (const LookupRow& row : statuses)
            combo->addItem(row.naziv, row.id);
    }
    SelectStatusOptions();
}

// Unlike SelectIndex, falls back to the first entry: with three statuses a remembered 5 becomes 0.
// An empty list gives -1. The result replaces the remembered index, so calling this before the
// lists are filled forgets it.
void OptionsTab::SelectStatusOptions()
{
    const auto select = [](QComboBox* combo, int index) {
        // Signals are blocked here, so the caller stores the returned index itself.
        const QSignalBlocker block(combo);
        if (index < 0 || index >= combo->count())
            index = 0;
        combo->setCurrentIndex(combo->count() > 0 ? index : -1);
        return combo->currentIndex();
    };
    options_.id_onprintstatus = select(statusAfterPrintCombo_, options_.id_onprintstatus);
    options_.id_onexportstatus = select(statusAfterExportCombo_, options_.id_onexportstatus);
    PrinterChange();
}

// Reads the clients afresh at each opening. Cancelling changes nothing, and accepting with no
// client selected keeps the previous id.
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

// Asks the database only when it is open and an id above 0 is stored. The name appears only if the
// client returned has that very id; otherwise the field says that the first client in the register
// is used.
void OptionsTab::ShowOwnFirm()
{
    const std::optional<Partner> firm =
        db_.IsOpen() && options_.MojaFirma > 0 ? OwnFirm(db_, options_.MojaFirma) : std::nullopt;
    ownFirm_->setText(firm && firm->id == options_.MojaFirma
                          ? firm->naziv
                          : QStringLiteral("(prvi komitent u registru)"));
    // Shows a long name from its beginning; the tooltip gives the whole of it, as the field is at
    // most 170 pixels wide.
    ownFirm_->setCursorPosition(0);
    ownFirm_->setToolTip(ownFirm_->text());
}

void OptionsTab::ShowBackupFolder()
{
    const QString folder = QDir::toNativeSeparators(appData_.BackupFolder());
    backupDirectoryEdit_->setText(folder);
    SetHint(backupDirectoryEdit_, folder);
}

void OptionsTab::ShowBackupInfo(const BackupInfoLine& line)
{
    backupInfo_->setText(line.text);
    SetHint(backupInfo_, line.hint);
}

// Adapts the tab to the printer type shown in the list, not to the one in Options. It changes only
// visibility and enabling, so it can be called repeatedly and in any state of the other controls.
void OptionsTab::PrinterChange()
{
    const bool matrix = printerTypeCombo_->currentIndex() == 0;
    // The QR code is for laser printing only. The box is disabled but keeps its tick, so the
    // choice returns with the laser printer.
    printIpsQr_->setEnabled(printerTypeCombo_->currentIndex() == 1);
    slipsPerPageCombo_->setVisible(!matrix);
    slipsPerPageLabel_->setVisible(!matrix);
    slipBox_->setVisible(!matrix);
    matrixScriptBox_->setVisible(matrix);
}

// Brings in the margins kept for the selected page layout. Edits not saved with SaveMarginsClick
// are replaced when the layout changes.
void OptionsTab::PaperTypeChange()
{
    const int kind = slipsPerPageCombo_->currentIndex();
    if (kind < 0)
        return;
    options_.LoadMargins(IniFile(appData_.SettingsFile()), kind);
    // Works from a copy because each setter below writes to options_ through its bound handler.
    const Options loaded = options_;
    topMargin_->setValue(loaded.MariginaTop);
    leftMargin_->setValue(loaded.MariginaLeft);
    showCutLine_->setChecked(loaded.PrikazLinije);
}

// The edited margins are already in Options through Bind. They are saved under the index of the
// current layout, the same key PaperTypeChange loads by.
void OptionsTab::SaveMarginsClick()
{
    IniFile ini(appData_.SettingsFile());
    options_.SaveMargins(ini, slipsPerPageCombo_->currentIndex());
}

void OptionsTab::BackupRetentionChange()
{
    SaveBackupRetention(appData_, backupRetentionCombo_->currentIndex());
}

void OptionsTab::ChooseBackupDirectoryClick()
{
    const QString current = QDir::toNativeSeparators(QDir::cleanPath(appData_.BackupFolder()));
    const auto chosen =
        dialogs_.ChooseFolder(QStringLiteral("Izaberite folder za rezervne kopije"), current);
    // Cancelling the dialog leaves both the setting and the field as they were.
    if (!chosen)
        return;
    try {
        // The field is updated only after this returns. If it throws a ZornikError, the old folder
        // stays on show and the message is displayed; other exceptions are not caught here.
        const QString folder = SetBackupDirectory(appData_, *chosen);
        backupDirectoryEdit_->setText(folder);
        SetHint(backupDirectoryEdit_, folder);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, QStringLiteral("Rezervne kopije"),
                         error.message());
    }
}
