/*
 * Lets the user pick one entry from a list narrowed by typed text. The entries sit in a source
 * model and the view shows them through a filter proxy, so a selected row is mapped back to the
 * source before its data is read. Each item carries a value and an index into partners_, which the
 * Selected methods use. They read the live selection, not a stored choice, so the caller must
 * check that the dialog was accepted before using them.
 */
#include "ui/registers/LookupDialog.h"

#include "ui/app/WidgetHelpers.h"

#include "core/ZornikError.h"
#include "core/orders/OrderWrites.h"
#include "ui/app/UserDialogs.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {
// Each item needs both roles set, as SelectedPartner reads a missing number as 0, which is the
// first partner.
constexpr int kValueRole = Qt::UserRole;
constexpr int kPartnerRole = Qt::UserRole + 1; // index into the dialog's partners, -1 for none

bool IsEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}
} // namespace

LookupDialog::LookupDialog(UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), entries_(new QStandardItemModel(this)),
      filter_(new QSortFilterProxyModel(this))
{
    setObjectName(QStringLiteral("FindObj"));
    setFixedSize(560, 420);
    filter_->setSourceModel(entries_);
    filter_->setFilterCaseSensitivity(Qt::CaseInsensitive);

    filterText_ = Named(new QLineEdit, "FilterText");
    filterText_->setPlaceholderText(QStringLiteral("(Tekst pretrage)"));
    list_ = Named(new QListView, "Lista");
    list_->setModel(filter_);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets the view measure one item and use its size for the rest, which keeps long lists quick
    // to lay out.
    list_->setUniformItemSizes(true);
    // A fixed-pitch font, so that padded texts line up.
    QFont font(QStringLiteral("Consolas"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    font.setBold(true);
    list_->setFont(font);

    okButton_ = Named(new QPushButton(QStringLiteral("U redu")), "BitBtn1");
    cancelButton_ = Named(new QPushButton(QStringLiteral("Otkaži")), "BitBtn2");
    deleteTemplateButton_ = Named(new QPushButton(QStringLiteral("Obriši šablon")), "BitBtn4");
    // Stays hidden until ShowDeleteTemplate supplies the database to delete from.
    deleteTemplateButton_->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(deleteTemplateButton_);
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filterText_);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    connect(filterText_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The text is matched literally anywhere in the entry, so characters such as "." or "("
        // have no special meaning.
        filter_->setFilterFixedString(text);
        SelectFirstWhenNone();
    });
    connect(okButton_, &QPushButton::clicked, this, &LookupDialog::ChooseSelected);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(deleteTemplateButton_, &QPushButton::clicked, this,
            &LookupDialog::DeleteSelectedTemplate);
    connect(list_, &QListView::doubleClicked, this, &LookupDialog::ChooseSelected);
    // Both widgets send their key presses through eventFilter first, which gives Enter and the
    // arrows their meaning here.
    filterText_->installEventFilter(this);
    list_->installEventFilter(this);
}

LookupDialog::~LookupDialog() = default;

void LookupDialog::AddEntry(const QString& text, qint64 value)
{
    auto* item = new QStandardItem(text);
    item->setData(value, kValueRole);
    // Marks an entry without a partner, so that SelectedPartner returns nothing for it.
    item->setData(-1, kPartnerRole);
    entries_->appendRow(item);
}

void LookupDialog::AddEntries(const QList<LookupEntry>& entries)
{
    for (const LookupEntry& entry : entries)
        AddEntry(entry.text, entry.value);
}

void LookupDialog::AddPartner(const Partner& partner)
{
    auto* item = new QStandardItem(PartnerEntryText(partner));
    item->setData(partner.id, kValueRole);
    // The index is taken before the partner is appended, so the first one gets 0. It is
    // independent of the row, which lets plain entries and partners be mixed and rows be removed
    // without upsetting it.
    item->setData(static_cast<int>(partners_.size()), kPartnerRole);
    partners_.push_back(partner);
    entries_->appendRow(item);
}

void LookupDialog::ShowDeleteTemplate(Database& db)
{
    // The address is kept for later deletions, so db must outlive its use by the dialog.
    templates_ = &db;
    deleteTemplateButton_->show();
}

int LookupDialog::EntryCount() const
{
    return entries_->rowCount();
}

int LookupDialog::VisibleCount() const
{
    return filter_->rowCount();
}

QStringList LookupDialog::VisibleTexts() const
{
    QStringList texts;
    for (int row = 0; row < filter_->rowCount(); ++row)
        texts << filter_->index(row, 0).data().toString();
    return texts;
}

// Gives the row in entries_, not the visible one, or -1 without a selection. If the filter shows
// just source rows 4 and 9, selecting the second visible line gives 9.
int LookupDialog::SelectedSourceRow() const
{
    const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return -1;
    return filter_->mapToSource(selected.first()).row();
}

qint64 LookupDialog::SelectedValue() const
{
    const int row = SelectedSourceRow();
    // 0 stands both for no selection and for an entry that cannot be chosen.
    return row < 0 ? 0 : entries_->item(row)->data(kValueRole).toLongLong();
}

QString LookupDialog::SelectedText() const
{
    const int row = SelectedSourceRow();
    return row < 0 ? QString() : entries_->item(row)->text();
}

std::optional<Partner> LookupDialog::SelectedPartner() const
{
    const int row = SelectedSourceRow();
    if (row < 0)
        return std::nullopt;
    const int partner = entries_->item(row)->data(kPartnerRole).toInt();
    if (partner < 0)
        return std::nullopt;
    return partners_[static_cast<std::size_t>(partner)];
}

// Keeps a selection that is still there after filtering, and does nothing when no entry is
// visible.
void LookupDialog::SelectFirstWhenNone()
{
    if (SelectedSourceRow() >= 0 || filter_->rowCount() == 0)
        return;
    list_->setCurrentIndex(filter_->index(0, 0));
}

void LookupDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Clearing an already empty box emits no textChanged, so the first entry is selected
    // explicitly below.
    filterText_->clear();
    SelectFirstWhenNone();
    filterText_->setFocus();
}

void LookupDialog::ChooseSelected()
{
    if (SelectedSourceRow() >= 0 && SelectedValue() != 0)
        accept();
}

void LookupDialog::DeleteSelectedTemplate()
{
    // The source row is fixed before the questions are shown, and the same row is removed from
    // entries_ after the deletion; the proxy then drops it from the view by itself.
    const int row = SelectedSourceRow();
    if (!templates_ || row < 0 || SelectedValue() == 0)
        return;
    if (!dialogs_.Question(QStringLiteral("Povera"),
                           QStringLiteral("Sigurno želite obrisati selektovanu stavku?")))
        return;
    try {
        DeleteTemplate(*templates_, SelectedValue());
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, QStringLiteral("Brisanje šablona"),
                         error.message());
        // When the deletion fails with a ZornikError, the entry stays in the list, as the template
        // was not reported deleted.
        return;
    }
    dialogs_.Message(UserDialogs::Icon::Information, QStringLiteral("Info"),
                     QStringLiteral("Šablon je uspešno izbrisan!"));
    entries_->removeRow(row);
    SelectFirstWhenNone();
}

bool LookupDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is checked before the cast below, which is valid for key events alone.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == filterText_) {
        if (IsEnter(key)) {
            if (SelectedSourceRow() >= 0)
                list_->setFocus();
            // The first Enter moves to the list and a second one there chooses the entry. It is
            // consumed even with nothing selected, so it cannot press a default button of the
            // dialog.
            return true;
        }
        // The arrows walk the list while typing goes on in the filter.
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up ||
            key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp) {
            // The forwarded event passes through this filter again with list_ as the watched
            // object, and since it is not Enter it goes on to the list. The focus stays in the
            // filter box.
            QCoreApplication::sendEvent(list_, event);
            return true;
        }
    } else if (watched == list_ && IsEnter(key)) {
        ChooseSelected();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
