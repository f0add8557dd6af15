#pragma once
// The main window: header band, the five tabs and the status bar. It owns the database
// connection (Connection) and the Options, brings them into use at start-up in a fixed order
// and writes the settings back when it is destroyed.
#include "core/data/AppData.h"
#include "core/data/Database.h"
#include "core/data/Options.h"

#include <QMainWindow>

class ClientsTab;
class OptionsTab;
class PaymentCodesTab;
class OrdersTab;
class QLabel;
class QTabWidget;
class WaitWindow;
class UserDialogs;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(AppData appData, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up steps; false when the program must end (no database).
    bool FormCreate();
    // Writes the settings back; runs once, at the latest when the window is destroyed.
    void FormDestroy();

    Database& Connection() { return connection_; }
    Options& CurrentOptions() { return options_; }
    const AppData& Folders() const { return appData_; }
    WaitWindow& Wait() { return *waitWindow_; }

    void PagesChange(int index);
    void LoadKinds();
    void LoadStatuses();
    void BackupNowClick();
    void RestoreBackupClick();
    void ShowManual();
    void OpenWebAddress();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void BuildHeader(QWidget* header);
    void CenterOnScreen();
    void BuildCaptionAndInfo();
    QWidget* BuildInfoTab();

    AppData appData_;
    UserDialogs& dialogs_;
    Database connection_;
    Options options_;
    bool created_ = false;
    bool destroyed_ = false;
    bool shown_ = false;

    QTabWidget* tabs_;
    ClientsTab* clientsTab_;
    PaymentCodesTab* paymentCodesTab_;
    OrdersTab* ordersTab_;
    OptionsTab* optionsTab_;
    WaitWindow* waitWindow_;
    QLabel* companyValue_;
    QLabel* productValue_;
    QLabel* versionValue_;
    QLabel* copyrightValue_;
};
