#pragma once
// The print preview of the laser slips ("Pregled štampe"): the pages to print, the number of
// copies, the zoom and the print button over the preview of the prepared report.
#include "render/LaserReport.h"

#include <QDialog>
#include <QPrinter>

class QLabel;
class QLineEdit;
class QPrintPreviewWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class UserDialogs;

class TPrintPreview : public QDialog {
    Q_OBJECT
public:
    TPrintPreview(const PreparedReport& report, int copies, UserDialogs& dialogs,
                  QWidget* parent = nullptr);

    QLineEdit* PageNumber;
    QSpinBox* Copies;
    QSlider* TrackBar1;
    QLabel* Label4;
    QPushButton* bip;
    QPrintPreviewWidget* frPreview1;

    void TrackBar1Change(int value);
    void bipClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const PreparedReport& report_;
    UserDialogs& dialogs_;
    QPrinter printer_;
};
