#pragma once
// The model and reference correction dialog, for the debit or the credit reference of many
// orders at once. No model 97 check is made here.
#include <QDialog>

class QLineEdit;

class ReferenceCorrectionDialog : public QDialog {
    Q_OBJECT
public:
    ReferenceCorrectionDialog(const QString& caption, QWidget* parent = nullptr);
    // The model (0 when the field is empty) and the trimmed reference.
    qint64 Model() const;
    QString Reference() const;
    void ApplyClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* modelEdit;
    QLineEdit* referenceEdit;
};
