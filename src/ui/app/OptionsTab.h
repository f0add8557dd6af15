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

    QComboBox* StampacVirTip;
    QComboBox* StampacVir;
    QComboBox* PapirVel;
    QComboBox* PapirOrent;
    QLabel* PapirTipLabel;
    QComboBox* PapirTip;
    QGroupBox* slipBox;
    QSpinBox* MariginaLeft;
    QSpinBox* MariginaTop;
    QCheckBox* PrikazLinije;
    QToolButton* saveMarginsButton;
    QCheckBox* BrKopijaNaloga;
    QSpinBox* BrKopijaVir;
    QGroupBox* VrstaPismaPanel;
    QRadioButton* vrPismoMatricniLatinica;
    QRadioButton* vrPismoMatricniCirilica;
    QPushButton* ProbnaStrana;
    QCheckBox* AutoFil;
    QSpinBox* Limit;
    QLineEdit* Valuta;
    QLineEdit* sifPlUplata;
    QLineEdit* sifPlPrenos;
    QComboBox* OpcijePlatilacPrimalac;
    QComboBox* OpcijeOnPrintStatus;
    QComboBox* OpcijeOnExportStatus;
    QCheckBox* BlankoNalog;
    QCheckBox* AutoKorekcijaRN;
    QCheckBox* StampajIpsQr;
    QCheckBox* UpozorenjeDupli;
    QLineEdit* MojaFirma;
    QPushButton* MojaFirmaIzbor;
    QLineEdit* BackupDirectoryEdit;
    QPushButton* ChooseBackupDirectory;
    QComboBox* BackupRetentionCombo;
    QPushButton* BackupNow;
    QPushButton* RestoreBackup;
    QLabel* BackupInfo;
};
