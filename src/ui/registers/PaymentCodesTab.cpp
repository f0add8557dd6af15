/*
 * Shows the payment codes in a two-column list and adds, changes and deletes them in the database.
 * Refresh rebuilds the list from a search, while the three click handlers go to the database first
 * and then touch just the affected row, without a new search. A row carries its numeric code as
 * attached data, and edit and delete find the record by that number, not by the text shown.
 * Buttons, keys and a double click share the same handlers. The constructor loads nothing, so the
 * list stays empty until Refresh is called or the search text changes.
 */
#include "ui/registers/PaymentCodesTab.h"

#include "ui/app/WidgetHelpers.h"

#include "core/ZornikError.h"
#include "core/data/Options.h"
#include "core/registers/PaymentCodes.h"
#include "ui/app/UserDialogs.h"
#include "ui/app/WaitWindow.h"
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
    // EditClick and DeleteClick read this back with toLongLong. A row without it would yield 0 and
    // point at the wrong record.
    item->setData(0, Qt::UserRole, code);
    return item;
}
} // namespace

PaymentCodesTab::PaymentCodesTab(Database& db, Options& options, UserDialogs& dialogs,
                                 WaitWindow& wait, QWidget* parent)
    : QWidget(parent), db_(db), options_(options), dialogs_(dialogs), wait_(wait)
{
    searchEdit_ = new QLineEdit;
    searchEdit_->setObjectName(QStringLiteral("FindSifPl"));
    auto* refresh = new QToolButton;
    refresh->setObjectName(QStringLiteral("OsveziSifre"));
    refresh->setIcon(ProgramIcon("refresh"));
    list_ = new QTreeWidget;
    list_->setObjectName(QStringLiteral("ListaSifPl"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({QStringLiteral("ŠIFRA"), QStringLiteral("OPIS")});
    list_->setColumnWidth(0, 80);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    const QString hint = QStringLiteral(
        "Evidencija šifri plaćanja ( INS-Novi unos, ENTER-Korekcija, DEL-Brisanje )");
    list_->setToolTip(hint);
    list_->setStatusTip(hint);
    // Key presses go to the focused list, not to the tab, so the tab has to filter the list's
    // events to see them.
    list_->installEventFilter(this);

    auto* add = HintButton("NovaSifra", "new", QStringLiteral("Unos nove stavke"));
    auto* edit = HintButton("KorekcijaSifre", "edit", QStringLiteral("Korekcija podataka"));
    auto* remove = HintButton("BrisanjeSifre", "delete", QStringLiteral("Brisanje stavke"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Pretraga:")), 0, 0);
    layout->addWidget(searchEdit_, 0, 1);
    layout->addWidget(refresh, 0, 2);
    layout->addWidget(list_, 1, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    layout->addLayout(buttons, 2, 0, 1, 3);

    connect(refresh, &QToolButton::clicked, this, &PaymentCodesTab::Refresh);
    // A search runs on every change of the text, not on Enter. Refresh takes no parameters, so Qt
    // drops the text the signal carries and Refresh reads the field itself.
    connect(searchEdit_, &QLineEdit::textChanged, this, &PaymentCodesTab::Refresh);
    connect(add, &QPushButton::clicked, this, &PaymentCodesTab::NewClick);
    connect(edit, &QPushButton::clicked, this, &PaymentCodesTab::EditClick);
    connect(remove, &QPushButton::clicked, this, &PaymentCodesTab::DeleteClick);
    // The signal's item and column are dropped too; EditClick works on the current row, which the
    // click has already set.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &PaymentCodesTab::EditClick);
}

bool PaymentCodesTab::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true ends the event here, so the tree does not also react to the key. Other keys
    // and other events go on to the base class.
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Insert:
            NewClick();
            return true;
        // Return is the main key and Enter the one on the numeric keypad; Qt reports them
        // separately.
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
    // Lives until the function returns, so it spans both the search and the filling of the list.
    WaitWindow::Scope wait(wait_);
    list_->setUpdatesEnabled(false);
    list_->clear();
    // The limit is read through the reference on each search, so a changed option counts from the
    // next refresh.
    for (const PaymentCode& code : PaymentCodes::Search(db_, searchEdit_->text(), options_.Limit))
        list_->addTopLevelItem(CodeItem(QString::number(code.sifra), code.sifra, code.opis));
    list_->setUpdatesEnabled(true);
}

void PaymentCodesTab::NewClick()
{
    PaymentCodeDialog dialog(QStringLiteral("Unos nove šifre plaćanja"), {}, {}, dialogs_, this);
    // Insert runs as the dialog's save step, so once exec returns Accepted the code is stored and
    // the list may show it.
    dialog.SetSave([this](const PaymentCode& code) { PaymentCodes::Insert(db_, code); });
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The new row goes to the end even when it does not match the search text; the next Refresh
    // puts the list in line with the search again.
    list_->addTopLevelItem(
        CodeItem(dialog.CodeText(), dialog.Result().sifra, dialog.Result().opis));
}

void PaymentCodesTab::EditClick()
{
    QTreeWidgetItem* item = list_->currentItem();
    // In Qt a row can be current without being selected, so both are checked before a record is
    // touched.
    if (!item || !item->isSelected())
        return;
    // Taken before the dialog opens, because the code itself may be edited: changing 289 to 221
    // calls Update with 289 to find the record and 221 as its new code.
    const qint64 oldCode = item->data(0, Qt::UserRole).toLongLong();
    PaymentCodeDialog dialog(QStringLiteral("Korekcija podataka"), item->text(0), item->text(1),
                             dialogs_, this);
    dialog.SetSave(
        [this, oldCode](const PaymentCode& code) { PaymentCodes::Update(db_, oldCode, code); });
    if (dialog.exec() != QDialog::Accepted)
        return;
    item->setText(0, dialog.CodeText());
    // Without the new number here, the next edit or delete of this row would look for the old
    // code.
    item->setData(0, Qt::UserRole, dialog.Result().sifra);
    item->setText(1, dialog.Result().opis);
}

void PaymentCodesTab::DeleteClick()
{
    QTreeWidgetItem* item = list_->currentItem();
    if (!item || !item->isSelected())
        return;
    if (!dialogs_.WarningQuestion(QStringLiteral("Provera"),
                                  QStringLiteral("Sigurno želite obrisati selektovanu stavku?")))
        return;
    // The database goes first: if this throws, the row is still in the list.
    PaymentCodes::Delete(db_, item->data(0, Qt::UserRole).toLongLong());
    // Destroying a QTreeWidgetItem also takes it out of its tree, so no separate removal is
    // needed.
    delete item;
}
