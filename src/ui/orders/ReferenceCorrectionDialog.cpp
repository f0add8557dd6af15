/*
 * Takes a model number and a reference and leaves applying them to the caller. The caption comes
 * from the caller, so one dialog serves more than one use. Model and Reference are meant to be
 * read once ApplyClick has accepted the dialog.
 */
#include "ui/orders/ReferenceCorrectionDialog.h"

#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

ReferenceCorrectionDialog::ReferenceCorrectionDialog(const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("KorPozivaNaBr"));
    setWindowTitle(caption);
    modelEdit = new QLineEdit;
    modelEdit->setObjectName(QStringLiteral("mod_2"));
    // Limits typing to whole numbers of at most two digits; the field may stay empty.
    modelEdit->setValidator(new QIntValidator(0, 99, modelEdit));
    modelEdit->setMaximumWidth(60);
    referenceEdit = new QLineEdit;
    referenceEdit->setObjectName(QStringLiteral("poz_2"));
    referenceEdit->setMinimumWidth(240);
    auto* apply = new QPushButton(QStringLiteral("&Primeni"));
    apply->setObjectName(QStringLiteral("Primeni"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("model"), modelEdit);
    form->addRow(QStringLiteral("poziv na broj (odobrenje)"), referenceEdit);
    form->addRow(apply);
    connect(apply, &QPushButton::clicked, this, &ReferenceCorrectionDialog::ApplyClick);
}

// Clears only the model, so a dialog shown again keeps its last reference.
void ReferenceCorrectionDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    modelEdit->clear();
    modelEdit->setFocus();
}

// Text that is no number gives 0, as an empty field does; "07" gives 7.
qint64 ReferenceCorrectionDialog::Model() const
{
    return modelEdit->text().trimmed().toLongLong();
}

QString ReferenceCorrectionDialog::Reference() const
{
    return referenceEdit->text().trimmed();
}

void ReferenceCorrectionDialog::ApplyClick()
{
    // Without a reference the dialog just stays open, with no message.
    if (referenceEdit->text().isEmpty())
        return;
    accept();
}
