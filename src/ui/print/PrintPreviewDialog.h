#pragma once
// The print preview of the laser slips ("Pregled štampe"): the pages to print, the number of
// copies, the zoom, the print button and "Sačuvaj PDF" over the preview of the prepared report,
// with the report's warnings (a slip off the paper, a text cut) above the pages.
#include "render/LaserReport.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class ReportPreview;
class UserDialogs;

class PrintPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // checkTarget throws ZornikError for a PDF file that must not be written.
    using TargetCheck = std::function<void(const QString& path)>;
    PrintPreviewDialog(const PreparedReport& report, int copies, UserDialogs& dialogs,
                       QWidget* parent = nullptr, TargetCheck checkTarget = {});

    QLineEdit* pagesEdit;
    QSpinBox* copiesSpin;
    QSlider* zoomSlider;
    QLabel* zoomLabel;
    QPushButton* savePdfButton;
    QPushButton* printButton;
    QLabel* warningsLabel;
    ReportPreview* pagesView;

    void ZoomChange(int value);
    void PrintClick();
    // Writes the pages of "Zadate stranice" to a PDF file the user names; changes nothing else.
    void SavePdfClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The pages typed in PageNumber; a warning and no value when they name no page.
    std::optional<QList<int>> ChosenPages(const QString& caption);

    const PreparedReport& report_;
    UserDialogs& dialogs_;
    TargetCheck checkTarget_;
};
