#include "ui/registers/PaymentCodesTab.h"

#include "ui/app/WidgetHelpers.h"

#include "core/ZornikError.h"
#include "core/data/Options.h"
#include "core/registers/PaymentCodes.h"
#include "ui/app/WaitWindow.h"
#include "ui/app/UserDialogs.h"
#include "ui/registers/PaymentCodeDialog.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {
// A row shows the code as typed; the code as a number is its attached value.
QTreeWidgetItem* CodeItem(const QString& codeText, qint64 code, const QString& description)
{
    auto* item = new QTreeWidgetItem({codeText, description});
    item->setData(0, Qt::UserRole, code);
    return item;
}
} // namespace

PaymentCodesTab::PaymentCodesTab(Database& db, Options& options, UserDialogs& dialogs,
                                 WaitWindow& wait, QWidget* parent)
    : QWidget(parent), db_(db), options_(options), dialogs_(dialogs), wait_(wait)
{
    FindSifPl = new QLineEdit;
    FindSifPl->setObjectName(QStringLiteral("FindSifPl"));
    auto* refresh = new QToolButton;
    refresh->setObjectName(QStringLiteral("OsveziSifre"));
    refresh->setIcon(ProgramIcon("refresh"));
    ListaSifPl = new QTreeWidget;
    ListaSifPl->setObjectName(QStringLiteral("ListaSifPl"));
    ListaSifPl->setRootIsDecorated(false);
    ListaSifPl->setHeaderLabels({QStringLiteral("ŠIFRA"), QStringLiteral("OPIS")});
    ListaSifPl->setColumnWidth(0, 80);
    ListaSifPl->setSelectionMode(QAbstractItemView::SingleSelection);
    const QString hint = QStringLiteral(
        "Evidencija šifri plaćanja ( INS-Novi unos, ENTER-Korekcija, DEL-Brisanje )");
    ListaSifPl->setToolTip(hint);
    ListaSifPl->setStatusTip(hint);
    ListaSifPl->installEventFilter(this);

    auto* add = HintButton("NovaSifra", "new", QStringLiteral("Unos nove stavke"));
    auto* edit = HintButton("KorekcijaSifre", "edit", QStringLiteral("Korekcija podataka"));
    auto* remove = HintButton("BrisanjeSifre", "delete", QStringLiteral("Brisanje stavke"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Pretraga:")), 0, 0);
    layout->addWidget(FindSifPl, 0, 1);
    layout->addWidget(refresh, 0, 2);
    layout->addWidget(ListaSifPl, 1, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    layout->addLayout(buttons, 2, 0, 1, 3);

    connect(refresh, &QToolButton::clicked, this, &PaymentCodesTab::Refresh);
    connect(FindSifPl, &QLineEdit::textChanged, this, &PaymentCodesTab::Refresh);
    connect(add, &QPushButton::clicked, this, &PaymentCodesTab::NewClick);
    connect(edit, &QPushButton::clicked, this, &PaymentCodesTab::EditClick);
    connect(remove, &QPushButton::clicked, this, &PaymentCodesTab::DeleteClick);
    connect(ListaSifPl, &QTreeWidget::itemDoubleClicked, this, &PaymentCodesTab::EditClick);
}

bool PaymentCodesTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListaSifPl && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Insert:
            NewClick();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            EditClick();
            return true;
        case Qt::Key_Delete:
            DeleteClick();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PaymentCodesTab::Refresh()
{
    WaitWindow::Scope wait(wait_);
    ListaSifPl->setUpdatesEnabled(false);
    ListaSifPl->clear();
    for (const PaymentCode& code : PaymentCodes::Search(db_, FindSifPl->text(), options_.Limit))
        ListaSifPl->addTopLevelItem(CodeItem(QString::number(code.sifra), code.sifra, code.opis));
    ListaSifPl->setUpdatesEnabled(true);
}

void PaymentCodesTab::NewClick()
{
    PaymentCodeDialog dialog(QStringLiteral("Unos nove šifre plaćanja"), {}, {}, dialogs_, this);
    dialog.SetSave([this](const PaymentCode& code) { PaymentCodes::Insert(db_, code); });
    if (dialog.exec() != QDialog::Accepted)
        return;
    ListaSifPl->addTopLevelItem(
        CodeItem(dialog.CodeText(), dialog.Result().sifra, dialog.Result().opis));
}

void PaymentCodesTab::EditClick()
{
    QTreeWidgetItem* item = ListaSifPl->currentItem();
    if (!item || !item->isSelected())
        return;
    const qint64 oldCode = item->data(0, Qt::UserRole).toLongLong();
    PaymentCodeDialog dialog(QStringLiteral("Korekcija podataka"), item->text(0), item->text(1), dialogs_,
                     this);
    dialog.SetSave(
        [this, oldCode](const PaymentCode& code) { PaymentCodes::Update(db_, oldCode, code); });
    if (dialog.exec() != QDialog::Accepted)
        return;
    item->setText(0, dialog.CodeText());
    item->setData(0, Qt::UserRole, dialog.Result().sifra);
    item->setText(1, dialog.Result().opis);
}

void PaymentCodesTab::DeleteClick()
{
    QTreeWidgetItem* item = ListaSifPl->currentItem();
    if (!item || !item->isSelected())
        return;
    if (!dialogs_.WarningQuestion(QStringLiteral("Provera"),
                                  QStringLiteral("Sigurno želite obrisati selektovanu stavku?")))
        return;
    PaymentCodes::Delete(db_, item->data(0, Qt::UserRole).toLongLong());
    delete item;
}
