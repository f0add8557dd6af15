#include "ui/orders/ReferenceCorrectionDialog.h"

#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

ReferenceCorrectionDialog::ReferenceCorrectionDialog(const QString& caption, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("KorPozivaNaBr"));
    setWindowTitle(caption);
    mod_2 = new QLineEdit;
    mod_2->setObjectName(QStringLiteral("mod_2"));
    mod_2->setValidator(new QIntValidator(0, 99, mod_2));
    mod_2->setMaximumWidth(60);
    poz_2 = new QLineEdit;
    poz_2->setObjectName(QStringLiteral("poz_2"));
    poz_2->setMinimumWidth(240);
    auto* apply = new QPushButton(QStringLiteral("&Primeni"));
    apply->setObjectName(QStringLiteral("Primeni"));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("model"), mod_2);
    form->addRow(QStringLiteral("poziv na broj (odobrenje)"), poz_2);
    form->addRow(apply);
    connect(apply, &QPushButton::clicked, this, &ReferenceCorrectionDialog::ApplyClick);
}

void ReferenceCorrectionDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    mod_2->clear();
    mod_2->setFocus();
}

qint64 ReferenceCorrectionDialog::Model() const
{
    return mod_2->text().trimmed().toLongLong();
}

QString ReferenceCorrectionDialog::Reference() const
{
    return poz_2->text().trimmed();
}

void ReferenceCorrectionDialog::ApplyClick()
{
    if (poz_2->text().isEmpty())
        return;
    accept();
}
