/*
 * Builds the main window with its tabs, and carries the program through start-up, page changes,
 * backup, restore and shutdown. The constructor only creates and connects widgets; FormCreate then
 * prepares the database file, loads the settings and opens the connection. The first show event
 * after a successful FormCreate loads the lists through FormShow, and the destructor saves the
 * settings through FormDestroy. The flags created_, shown_ and destroyed_ keep these steps in
 * order and stop them from running twice. The tabs and action objects are built around the same
 * connection and options, so a restore has to reload what they show.
 */
#include "ui/app/MainWindow.h"

#include "ui/app/WidgetHelpers.h"

#include "core/ZornikError.h"
#include "core/data/BackupSteps.h"
#include "core/data/DbBackup.h"
#include "core/data/IniFile.h"
#include "core/data/LookupTables.h"
#include "core/registers/PaymentCodes.h"
#include "platform/OsName.h"
#include "ui/app/OptionsTab.h"
#include "ui/app/UserDialogs.h"
#include "ui/app/WaitWindow.h"
#include "ui/orders/DeletedOrdersActions.h"
#include "ui/orders/EInvoiceActions.h"
#include "ui/orders/ExchangeActions.h"
#include "ui/orders/ExportActions.h"
#include "ui/orders/ImportActions.h"
#include "ui/orders/OrderActions.h"
#include "ui/orders/OrdersTab.h"
#include "ui/orders/QrOrderActions.h"
#include "ui/orders/TemplateActions.h"
#include "ui/print/PrintActions.h"
#include "ui/registers/ClientsTab.h"
#include "ui/registers/PaymentCodesTab.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kCompany = QStringLiteral("Qelvo");
const QString kProduct = QStringLiteral("ZORNIK APP");
const QString kCopyright = QStringLiteral("© 2026 Qelvo. Sva prava zadržana.");
const QString kEmail = QStringLiteral("podrska@qelvo.rs");
const QString kPhone = QStringLiteral("+381 11 123 4567");
const QString kWebAddress = QStringLiteral("https://www.qelvo.rs");

} // namespace

// Nothing here may read the database: connection_ is opened later, in FormCreate. The tabs come
// before the action objects because those take the tabs as arguments, and ImportActions comes last
// because it needs three of them.
MainWindow::MainWindow(AppData appData, UserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), appData_(std::move(appData)), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("Pocetna"));
    resize(840, 601);
    setMinimumSize(840, 600);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = Named(new QWidget, "Panel1");
    BuildHeader(header);
    layout->addWidget(header);
    auto* separator = Named(new QFrame, "Panel2");
    separator->setFixedHeight(10);
    separator->setFrameShape(QFrame::Panel);
    separator->setFrameShadow(QFrame::Sunken);
    layout->addWidget(separator);

    waitWindow_ = new WaitWindow(this);
    tabs_ = Named(new QTabWidget, "Stranice");
    clientsTab_ = new ClientsTab(connection_, options_, dialogs_, *waitWindow_);
    paymentCodesTab_ = new PaymentCodesTab(connection_, options_, dialogs_, *waitWindow_);
    ordersTab_ = new OrdersTab(connection_, options_, dialogs_, *waitWindow_);
    new OrderActions(*ordersTab_, connection_, dialogs_, *waitWindow_);
    new TemplateActions(*ordersTab_, connection_, dialogs_);
    new DeletedOrdersActions(*ordersTab_, connection_, dialogs_);
    new ExportActions(*ordersTab_, connection_, options_, dialogs_, appData_);
    new QrOrderActions(*ordersTab_, connection_, options_, dialogs_, *waitWindow_);
    new EInvoiceActions(*ordersTab_, connection_, options_, dialogs_, *waitWindow_);
    new ExchangeActions(*ordersTab_, connection_, options_, dialogs_, *waitWindow_, appData_);
    auto* printActions = new PrintActions(*ordersTab_, connection_, options_, dialogs_, appData_);
    optionsTab_ = new OptionsTab(options_, appData_, dialogs_, connection_);
    new ImportActions(*ordersTab_, *clientsTab_, *optionsTab_, connection_, options_, appData_,
                      dialogs_, *waitWindow_);
    // The order of these calls fixes the page numbers: 0 clients, 1 payment codes, 2 orders, 3
    // options, 4 info. PagesChange tests these numbers and the settings store one as ActivePage,
    // so moving a tab means changing PagesChange too and shifts the meaning of saved values.
    tabs_->addTab(Named(clientsTab_, "TabSheet1"), QStringLiteral("Komitenti       "));
    tabs_->addTab(Named(paymentCodesTab_, "TabSheet4"), QStringLiteral("Šifre plaćanja      "));
    tabs_->addTab(Named(ordersTab_, "TabSheet3"), QStringLiteral("Nalozi    "));
    tabs_->addTab(Named(optionsTab_, "TabSheet5"), QStringLiteral("Opcije    "));
    tabs_->addTab(Named(BuildInfoTab(), "TabSheet6"), QStringLiteral("Info"));
    // Orders is the page shown when the settings give no valid one. It is chosen before
    // currentChanged is connected below, so PagesChange does not run against a closed database.
    tabs_->setCurrentIndex(2);
    layout->addWidget(tabs_, 1);
    setCentralWidget(central);
    Named(statusBar(), "StatusBar1");

    connect(tabs_, &QTabWidget::currentChanged, this, &MainWindow::PagesChange);
    connect(optionsTab_, &OptionsTab::BackupNowRequested, this, &MainWindow::BackupNowClick);
    connect(optionsTab_, &OptionsTab::RestoreBackupRequested, this,
            &MainWindow::RestoreBackupClick);
    connect(optionsTab_, &OptionsTab::CalibrationRequested, printActions,
            &PrintActions::PrintCalibrationPage);
}

// The destructor's body runs before Qt deletes the child widgets, so FormDestroy can still ask
// tabs_ for its current page.
MainWindow::~MainWindow()
{
    FormDestroy();
}

void MainWindow::BuildHeader(QWidget* header)
{
    header->setFixedHeight(50);
    header->setAutoFillBackground(true);
    header->setStyleSheet(QStringLiteral(
        "QWidget#Panel1 { background: rgb(86,141,3); border: 1px solid rgb(0,64,128); }"
        "QLabel { color: white; background: transparent; border: none; }"));
    auto* band = new QGridLayout(header);
    band->setContentsMargins(10, 0, 10, 0);

    auto* title = Named(new QLabel(kProduct), "Label3");
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto* maker = Named(new QLabel(kCompany), "JLabel1");
    QFont makerFont(QStringLiteral("Tahoma"));
    makerFont.setBold(true);
    maker->setFont(makerFont);
    auto* web = Named(new QLabel(kWebAddress), "Label2");
    web->setCursor(Qt::PointingHandCursor);
    auto* help = Named(new QToolButton, "SpeedButton5");
    help->setAutoRaise(true);
    help->setIcon(ProgramIcon("help"));
    help->setToolTip(QStringLiteral("Uputstvo"));
    help->setStatusTip(QStringLiteral("Uputstvo"));
    connect(help, &QToolButton::clicked, this, &MainWindow::ShowManual);
    connect(web, &QLabel::linkActivated, this, &MainWindow::OpenWebAddress);
    // The text has to be an anchor, because QLabel emits linkActivated only for links inside its
    // text.
    web->setText(QStringLiteral("<a href=\"%1\" style=\"color: white;\">%1</a>").arg(kWebAddress));

    // The title shares the band's one cell with the maker's block, so that it stays centred
    // over the whole band.
    auto* right = new QHBoxLayout;
    auto* makerLines = new QVBoxLayout;
    makerLines->addWidget(maker, 0, Qt::AlignRight);
    makerLines->addWidget(web, 0, Qt::AlignRight);
    right->addLayout(makerLines);
    right->addWidget(help);
    band->addWidget(title, 0, 0, Qt::AlignCenter);
    band->addLayout(right, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
}

QWidget* MainWindow::BuildInfoTab()
{
    auto* page = new QWidget;
    auto* group = new QGroupBox(QStringLiteral("O programu "));
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPixelSize(15);
    bold.setBold(true);
    group->setFont(bold);
    auto* rows = new QWidget;
    rows->setFont(QFont(QStringLiteral("Tahoma")));
    auto* form = new QFormLayout(rows);
    (new QVBoxLayout(group))->addWidget(rows);
    companyValue_ = Named(new QLabel, "CompanyValue");
    productValue_ = Named(new QLabel, "ProductValue");
    versionValue_ = Named(new QLabel, "VersionValue");
    copyrightValue_ = Named(new QLabel, "CopyrightValue");
    form->addRow(QStringLiteral("Firma: "), companyValue_);
    form->addRow(QStringLiteral("E-pošta:"), new QLabel(kEmail));
    form->addRow(QStringLiteral("Telefon:"), new QLabel(kPhone));
    form->addRow(QStringLiteral("Naziv programa:"), productValue_);
    form->addRow(QStringLiteral("Verzija programa:"), versionValue_);
    form->addRow(QStringLiteral("Autorska prava:"), copyrightValue_);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch(1);
    return page;
}

void MainWindow::BuildCaptionAndInfo()
{
    const QString version = QStringLiteral(ZORNIK_VERSION);
    companyValue_->setText(kCompany);
    copyrightValue_->setText(kCopyright);
    productValue_->setText(kProduct);
    versionValue_->setText(version);
    setWindowTitle(kProduct + QStringLiteral(" - v.") + version + QStringLiteral("  [") +
                   OperatingSystemText() + QStringLiteral("]"));
}

// Must run before the window is first shown. It returns false when there is no database file to
// open; created_ then stays false, so showing the window loads nothing and closing it saves
// nothing.
bool MainWindow::FormCreate()
{
    QDir().mkpath(appData_.DataFolder());
    const QString databaseFile = appData_.DatabaseFile();
    const QString templateFile = appData_.TemplateDatabaseFile();
    // Decided before the copy is made, since afterwards the database file exists and a first start
    // could no longer be told from a later one. The answer is used again once the connection is
    // open, to add the standard payment codes.
    const bool newDatabase = !QFileInfo::exists(databaseFile) && QFileInfo::exists(templateFile);
    if (newDatabase)
        CreateVerifiedCopy(templateFile, databaseFile);
    BuildCaptionAndInfo();
    optionsTab_->FillPrinters(QPrinterInfo::availablePrinterNames());

    // A first start begins with what a first day needs; a settings file is read as it is.
    if (!QFileInfo::exists(appData_.SettingsFile()))
        options_ = Options::ForNewInstall();
    options_.LoadProgramKeys(appData_.Settings());
    options_.LoadOptionKeys(appData_.Settings());
    optionsTab_->ShowBackupInfo(LoadBackupInfo(appData_));
    // With five tabs a saved page of 0 to 4 is taken; -1 or 5 leaves the orders page chosen by the
    // constructor.
    if (options_.ActivePage >= 0 && options_.ActivePage < tabs_->count()) {
        // Without the blocker the change of page would call PagesChange, which loads lists while
        // the connection is still closed. FormShow makes that call later.
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(options_.ActivePage);
    }
    resize(options_.Width, options_.Height);
    CenterOnScreen();
    optionsTab_->ApplyOptions();

    // Reached without a file when neither the database nor the template existed at the start.
    if (!QFileInfo::exists(databaseFile)) {
        dialogs_.Message(
            UserDialogs::Icon::Plain, QString(),
            QStringLiteral("Dogodila se greška prilikom otvaranja baze, program će biti "
                           "ugašen!"));
        return false;
    }
    const QString databaseCaption = QStringLiteral("Baza podataka");
    // Repair works on the file before this window opens its connection, and before the daily
    // backup, so that the backup step meets the file as the repair left it.
    const StartupNotice repair = RepairDamagedDatabase(appData_, [&](const QString& question) {
        return dialogs_.Question(databaseCaption, question);
    });
    if (!repair.text.isEmpty()) {
        // Indexed by the numeric value of repair.kind: 0 gives information, 1 warning, 2 error.
        // The order here must follow that enumeration, and a further kind needs an entry of its
        // own.
        const UserDialogs::Icon icons[] = {UserDialogs::Icon::Information,
                                           UserDialogs::Icon::Warning, UserDialogs::Icon::Error};
        dialogs_.Message(icons[static_cast<int>(repair.kind)], databaseCaption, repair.text);
    }
    const StartupBackupResult backup = StartupDailyBackup(appData_);
    optionsTab_->ShowBackupInfo(backup.line);
    if (!backup.warning.isEmpty())
        dialogs_.Message(UserDialogs::Icon::Warning, QStringLiteral("Rezervna kopija"),
                         backup.warning);
    // The steps below read or write database rows and so cannot move above this call.
    connection_.Open(databaseFile);
    if (newDatabase)
        PaymentCodes::AddStandardCodes(connection_);
    // The status lists must be filled before a saved status can be selected in either tab or
    // checked against StatusCount.
    LoadStatuses();
    options_.LoadStatusOptionKeys(appData_.Settings());
    optionsTab_->SelectStatusOptions();
    optionsTab_->ShowOwnFirm();
    int status = options_.id_statusa;
    // A saved status can be out of range for this database: with four statuses, 7 or -1 falls back
    // to 0, the first row.
    if (status < 0 || status >= ordersTab_->StatusCount())
        status = 0;
    ordersTab_->SelectStatus(status);
    // Set last, so that showEvent and FormDestroy act only after every step above has succeeded.
    created_ = true;
    return true;
}

void MainWindow::CenterOnScreen()
{
    // Uses the area left free by task bars. For a free area of 1920 by 1040 at the origin the
    // centre is (959, 519), so an 840 by 600 window moves to (539, 219).
    const QRect area = screen()->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Show events come again whenever the window is hidden and shown, but the lists are loaded
    // only the first time. The flag is set before FormShow, so a show event raised during that
    // call cannot start it again.
    if (!shown_ && created_) {
        shown_ = true;
        FormShow();
    }
}

void MainWindow::FormShow()
{
    // Maximizing waits until now, after FormCreate has set the saved width and height, so those
    // remain the size the window returns to.
    if (options_.WS)
        showMaximized();
    // Paints the window at once, so the user does not look at an empty frame while the lists load.
    repaint();
    LoadKinds();
    // The tab, the filter and the check box may each load the order list: it is read once.
    ordersTab_->LoadOnceAfter([this] {
        // Called directly because FormCreate changed the page with signals blocked, so the visible
        // page has not been loaded yet.
        PagesChange(tabs_->currentIndex());
        ordersTab_->OrderKindChange();
        optionsTab_->PaperTypeChange();
        ordersTab_->SetWithoutDate(options_.BezDatuma);
    });
}

void MainWindow::FormDestroy()
{
    // After a failed start the options may be only partly loaded, and saving them would overwrite
    // the user's settings. The second flag makes a repeated call harmless.
    if (!created_ || destroyed_)
        return;
    destroyed_ = true;
    options_.ActivePage = tabs_->currentIndex();
    options_.WS = isMaximized();
    // A maximized window leaves Width and Height as they were, so the next start still knows the
    // normal size instead of the screen's.
    if (!options_.WS) {
        options_.Width = width();
        options_.Height = height();
    }
    // This runs from the destructor, where an escaping exception would end the program; a failed
    // save is therefore reported here and closing goes on.
    try {
        options_.SaveSettings(appData_.Settings());
    } catch (const SettingsNotSavedError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, QStringLiteral("Podešavanja"), error.message());
    }
}

// Brings the page at this index up to date. Besides the tab signal, FormShow and
// RestoreBackupClick call it for the page already showing, for which no change signal comes. The
// info page, index 4, has nothing to reload.
void MainWindow::PagesChange(int index)
{
    if (index == 0)
        clientsTab_->Refresh();
    else if (index == 1)
        paymentCodesTab_->Refresh();
    else if (index == 2) {
        ordersTab_->LoadOrders();
        ordersTab_->UpdateTotals();
    } else if (index == 3) {
        // The client of "Moja firma" may have been renamed or removed meanwhile.
        optionsTab_->ShowOwnFirm();
    }
}

void MainWindow::LoadKinds()
{
    // The kind to select comes from options_.id_vrste, so a caller that wants another one must set
    // that field first.
    ordersTab_->SetKinds(ReadKinds(connection_), options_.id_vrste);
}

void MainWindow::LoadStatuses()
{
    // Read once and handed to both tabs, so a status index means the same row in each of them.
    const QList<LookupRow> statuses = ReadStatuses(connection_);
    ordersTab_->SetStatuses(statuses);
    optionsTab_->SetStatuses(statuses);
}

// Does nothing when the file dialog is cancelled. The backup line in the options changes only
// after MakeManualBackup has returned; if it throws a ZornikError, the old line stays and the
// error is shown.
void MainWindow::BackupNowClick()
{
    const QString caption = QStringLiteral("Rezervna kopija");
    const auto target = dialogs_.SaveFile(caption, ProposedManualBackup(appData_),
                                          QStringLiteral("Rezervna kopija baze (*.db)"), nullptr);
    if (!target)
        return;
    try {
        optionsTab_->ShowBackupInfo(MakeManualBackup(appData_, connection_.Path(), *target));
        dialogs_.Message(UserDialogs::Icon::Information, caption,
                         QStringLiteral("Rezervna kopija je napravljena i proverena."));
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, caption, error.message());
    }
}

// Restores a chosen copy and then rebuilds what the window holds from the replaced database. The
// confirmation and the update of the backup line are passed as callbacks, so RestoreFromBackup
// decides when each happens.
void MainWindow::RestoreBackupClick()
{
    const auto chosen = dialogs_.OpenFile(QStringLiteral("Vraćanje rezervne kopije"),
                                          QDir::toNativeSeparators(appData_.BackupFolder()),
                                          QStringLiteral("Rezervna kopija baze (*.db)"));
    if (!chosen)
        return;
    try {
        const auto confirm = [this] {
            return dialogs_.Question(
                QStringLiteral("Vraćanje rezervne kopije"),
                QStringLiteral("Trenutni podaci biće zamenjeni izabranom kopijom. "
                               "Pre zamene biće sačuvana trenutna baza. Nastaviti?"));
        };
        const auto recorded = [this](const BackupInfoLine& line) {
            optionsTab_->ShowBackupInfo(line);
        };
        // A false result means no restore took place, so the lists and selections on screen are
        // left alone.
        if (!RestoreFromBackup(appData_, connection_, *chosen, confirm, recorded))
            return;
        // Rows and indexes read from the former database may not exist in the restored one.
        // Statuses are reloaded before the first is selected, and id_vrste is reset before
        // LoadKinds because LoadKinds passes it on as the selection.
        LoadStatuses();
        ordersTab_->ForgetNewOrders();
        ordersTab_->SelectStatus(0);
        options_.id_vrste = 0;
        LoadKinds();
        // Only the visible page is refreshed here; the clients, payment codes and orders pages
        // reload through the same method when the user turns to them.
        PagesChange(tabs_->currentIndex());
        dialogs_.Message(UserDialogs::Icon::Information, QStringLiteral("Rezervna kopija"),
                         QStringLiteral("Baza je uspešno vraćena."));
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, QStringLiteral("Vraćanje kopije"),
                         error.message());
    }
}

void MainWindow::ShowManual()
{
    const QString manual =
        QDir::toNativeSeparators(appData_.ResourceFile(QStringLiteral("help.pdf")));
    // Checked separately from opening, so that a missing manual and a computer without a PDF
    // reader give different messages.
    if (!QFileInfo::exists(manual)) {
        dialogs_.Message(UserDialogs::Icon::Warning, QStringLiteral("Uputstvo"),
                         QStringLiteral("Uputstvo %1 nije pronađeno.").arg(manual));
        return;
    }
    if (!dialogs_.OpenUrl(QUrl::fromLocalFile(manual)))
        dialogs_.Message(UserDialogs::Icon::Warning, QStringLiteral("Uputstvo"),
                         QStringLiteral("Uputstvo %1 nije moguće otvoriti. Instalirajte program za "
                                        "čitanje PDF datoteka.")
                             .arg(manual));
}

void MainWindow::OpenWebAddress()
{
    dialogs_.OpenUrl(QUrl(kWebAddress));
}
