#pragma once
// The options tab: printing, paper, list filtering, order defaults and backup controls. Its
// controls are bound to the program's Options; margins, backup folder and retention are written
// to the settings file when they change, everything else at shut-down.
#include "core/data/BackupSteps.h"
#include "core/data/LookupTables.h"

#include <QWidget>

class AppData;
class Database;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
struct Options;
class UserDialogs;

class OptionsTab : public QWidget {
    Q_OBJECT
public:
    OptionsTab(Options& options, const AppData& appData, UserDialogs& dialogs, Database& db,
               QWidget* parent = nullptr);

    // Start-up: the installed printers, the first selected.
    void FillPrinters(const QStringList& names);
    // Start-up: the [Program] and [Opcije] values of Options into the controls. A list index
    // outside its entries leaves the previous selection, and Options follows the controls.
    void ApplyOptions();
    // The statuses into the two status options, keeping their indexes (0 when out of range).
    void SetStatuses(const QList<LookupRow>& statuses);
    // Selects the remembered status option indexes (0 when out of range).
    void SelectStatusOptions();
    // The backup folder from the settings into its field.
    void ShowBackupFolder();
    // The information line about the last successful backup.
    void ShowBackupInfo(const BackupInfoLine& line);

    void PrinterChange();
    void PaperTypeChange();
    void SaveMarginsClick();
    void BackupRetentionChange();
    void ChooseBackupDirectoryClick();
    // "Moja firma": the client picked from the register pays bills read from QR codes.
    void ChooseOwnFirmClick();
    // The name of the client "Moja firma" names, once the database is open.
    void ShowOwnFirm();

Q_SIGNALS:
    // The user asks for a manual backup or a restore; the main window carries them out.
    void BackupNowRequested();
    void RestoreBackupRequested();
    // "Probna strana": the calibration page (or the matrix test slip) with the current settings.
    void CalibrationRequested();

private:
    QWidget* BuildPrintingGroup();
    QWidget* BuildOrdersGroup();
    QWidget* BuildBackupGroup();
    void Bind();

    Options& options_;
    const AppData& appData_;
    UserDialogs& dialogs_;
    Database& db_;

    QComboBox* printerTypeCombo_;
    QComboBox* printerCombo_;
    QComboBox* paperSizeCombo_;
    QComboBox* paperOrientationCombo_;
    QLabel* slipsPerPageLabel_;
    QComboBox* slipsPerPageCombo_;
    QGroupBox* slipBox_;
    QSpinBox* leftMargin_;
    QSpinBox* topMargin_;
    QCheckBox* showCutLine_;
    QToolButton* saveMarginsButton_;
    QCheckBox* askForCopies_;
    QSpinBox* copies_;
    QGroupBox* matrixScriptBox_;
    QRadioButton* matrixLatin_;
    QRadioButton* matrixCyrillic_;
    QPushButton* testPageButton_;
    QCheckBox* autoFilter_;
    QSpinBox* recordLimit_;
    QLineEdit* currency_;
    QLineEdit* paymentSlipCode_;
    QLineEdit* transferOrderCode_;
    QLineEdit* eInvoiceCode_;
    QComboBox* exportPartyCombo_;
    QComboBox* statusAfterPrintCombo_;
    QComboBox* statusAfterExportCombo_;
    QCheckBox* allowBlankOrders_;
    QCheckBox* checkAccounts_;
    QCheckBox* printIpsQr_;
    QCheckBox* warnOfDuplicates_;
    QLineEdit* ownFirm_;
    QPushButton* chooseOwnFirmButton_;
    QLineEdit* backupDirectoryEdit_;
    QPushButton* chooseBackupDirectoryButton_;
    QComboBox* backupRetentionCombo_;
    QPushButton* backupNowButton_;
    QPushButton* restoreBackupButton_;
    QLabel* backupInfo_;
};
