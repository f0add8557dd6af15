// The lookup dialog: filter, keys, choosing only entries with a value, deleting templates.
#include "ui/registers/LookupDialog.h"
#include "OrdersUiSupport.h"
#include "support/ScriptedDialogs.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>

using ui_test::Find;

namespace {
// Derives street and account from the id, so expected texts can be written down directly: id 1
// gives "Ulica 1" and "160-1-95". A ptt of 0 stands for no postal code.
Partner MakePartner(qint64 id, const char* name, const char* place, qint64 ptt = 0)
{
    return {id,
            ptt,
            QStringLiteral("Ulica %1").arg(id),
            QString::fromUtf8(place),
            QString::fromUtf8(name),
            QStringLiteral("160-%1-95").arg(id)};
}
} // namespace

// Works the lookup dialog as a user would, by typing, keys and button clicks, and then reads its
// visible texts, result and selection. Entries are added before the dialog is shown. It holds
// either partners or plain entries with a number, and the tests cover both; the one on templates
// also needs a real database, since deleting there changes tables.
class LookupDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filterKeepsMatchesAndRestoresOrder();
    void keysChooseTheSelectedClient();
    void onlyEntriesWithAValueCanBeChosen();
    void deletingTemplatesKeepsTheDialogOpen();
};

void LookupDialogTest::filterKeepsMatchesAndRestoresOrder()
{
    ScriptedDialogs dialogs;
    LookupDialog dialog(dialogs);
    dialog.AddPartner(MakePartner(1, "Mlekara", "Beograd"));
    dialog.AddPartner(MakePartner(2, "ĆIRIĆ MARKO", "Niš"));
    dialog.AddPartner(MakePartner(3, "Pekara", "Novi Beograd"));
    // The dialog must be the active window, or the focus check below would fail.
    QVERIFY(ui_test::ShowActive(&dialog));
    auto* filter = Find<QLineEdit>(dialog, "FilterText");
    QCOMPARE(filter->placeholderText(), QStringLiteral("(Tekst pretrage)"));
    QCOMPARE(QApplication::focusWidget(), filter);

    // The search ignores case and looks at the whole shown text: "beo" is found in the place of
    // two partners, in one of them in the middle.
    ui_test::Type(filter, QStringLiteral("beo"));
    QCOMPARE(dialog.VisibleTexts(),
             QStringList({"Mlekara - Ulica 1 (Beograd)", "Pekara - Ulica 3 (Novi Beograd)"}));
    filter->clear();
    // Letters outside ASCII must match without regard to case too: "ćir" finds "ĆIRIĆ".
    ui_test::Type(filter, QString::fromUtf8("ćir"));
    QCOMPARE(dialog.VisibleTexts(),
             QStringList({QString::fromUtf8("ĆIRIĆ MARKO - Ulica 2 (Niš)")}));
    filter->clear();
    QCOMPARE(dialog.VisibleCount(), 3);
    QCOMPARE(dialog.VisibleTexts().first(), QStringLiteral("Mlekara - Ulica 1 (Beograd)"));
}

void LookupDialogTest::keysChooseTheSelectedClient()
{
    ScriptedDialogs dialogs;
    LookupDialog dialog(dialogs);
    dialog.AddPartner(MakePartner(1, "Mlekara", "Beograd", 11000));
    dialog.AddPartner(MakePartner(2, "Pekara", "Niš", 18000));
    QVERIFY(ui_test::ShowActive(&dialog));
    auto* filter = Find<QLineEdit>(dialog, "FilterText");
    auto* list = Find<QListView>(dialog, "Lista");
    ui_test::Type(filter, QStringLiteral("pek"));
    // The first Return only moves the focus from the filter to the list; the second one, in the
    // list, accepts the selected entry.
    QTest::keyClick(filter, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.SelectedPartner());
    QCOMPARE(dialog.SelectedPartner()->naziv, QStringLiteral("Pekara"));
    QCOMPARE(dialog.SelectedPartner()->ptt, 18000);
    QCOMPARE(PartnerPostalPlace(*dialog.SelectedPartner()), QString::fromUtf8("18000 Niš"));
    // A short postal code is padded to five places before the space: 123 gives two spaces of
    // padding and one as separator. With no code, as in the next line, the place stands alone.
    QCOMPARE(PartnerPostalPlace(MakePartner(3, "X", "Selo", 123)), QStringLiteral("123   Selo"));
    QCOMPARE(PartnerPostalPlace(MakePartner(4, "X", "Selo")), QStringLiteral("Selo"));
}

void LookupDialogTest::onlyEntriesWithAValueCanBeChosen()
{
    ScriptedDialogs dialogs;
    {
        LookupDialog empty(dialogs);
        empty.show();
        // With nothing in the list this button has nothing to accept, so the dialog stays open;
        // the other button still closes it as rejected.
        Find<QPushButton>(empty, "BitBtn1")->click();
        QVERIFY(empty.isVisible());
        Find<QPushButton>(empty, "BitBtn2")->click();
        QCOMPARE(empty.result(), int(QDialog::Rejected));
    }
    LookupDialog codes(dialogs);
    codes.AddEntry(QStringLiteral("0 - bez vrednosti"), 0);
    codes.AddEntry(QStringLiteral("221 - Promet robe"), 221);
    codes.show();
    Find<QPushButton>(codes, "BitBtn1")->click(); // the first entry is selected: no value
    QVERIFY(codes.isVisible());
    // The Down key works from the filter field and moves the selection in the list from the entry
    // with value 0 to the one with 221.
    QTest::keyClick(Find<QLineEdit>(codes, "FilterText"), Qt::Key_Down);
    Find<QPushButton>(codes, "BitBtn1")->click();
    QVERIFY(!codes.isVisible());
    QCOMPARE(codes.SelectedValue(), 221);
    QVERIFY(!codes.SelectedPartner());
}

void LookupDialogTest::deletingTemplatesKeepsTheDialogOpen()
{
    QTemporaryDir dir;
    Database db;
    db.Open(ui_test::NewDatabase(dir));
    // Each template gets one item row, so the final count can show that the items go together with
    // their template.
    db.ExecuteScript("INSERT INTO sabloni (id, naziv) VALUES (4, 'Plate'), (9, 'Zakup');"
                     "INSERT INTO sabloni_stavke (id, id_sablona) VALUES (NULL, 4), (NULL, 9);");
    ScriptedDialogs dialogs;
    LookupDialog dialog(dialogs);
    dialog.setWindowTitle(QString::fromUtf8("PRETAGA ŠABLONA"));
    dialog.AddEntry(QStringLiteral("Plate"), 4);
    dialog.AddEntry(QStringLiteral("Zakup"), 9);
    auto* remove = Find<QPushButton>(dialog, "BitBtn4");
    // isHidden() is used because the dialog is not shown yet: isVisible() would be false for any
    // child at this point, hidden on purpose or not.
    QVERIFY(remove->isHidden());
    dialog.ShowDeleteTemplate(db);
    dialog.show();
    QVERIFY(remove->isVisible());
    QCOMPARE(remove->text(), QString::fromUtf8("Obriši šablon"));

    // Answering no must leave both entries in place.
    dialogs.Answer(false);
    remove->click();
    QCOMPARE(dialog.EntryCount(), 2);
    QCOMPARE(dialogs.questions.last(),
             QString::fromUtf8("Sigurno želite obrisati selektovanu stavku?"));
    QCOMPARE(dialogs.dialogCaptions.last(), QStringLiteral("Povera"));

    // Deletes twice without selecting again, so the selection has to pass to the entry that is
    // left. The dialog stays open even when the list has become empty.
    for (int left = 1; left >= 0; --left) {
        dialogs.Answer(true);
        remove->click();
        QCOMPARE(dialog.EntryCount(), left);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialogs.messages.last().caption, QStringLiteral("Info"));
        QCOMPARE(dialogs.messages.last().text, QString::fromUtf8("Šablon je uspešno izbrisan!"));
    }
    // Adds the rows of both tables: the sum is 0 only when the templates and their items are all
    // gone.
    Statement q =
        db.Prepare("SELECT (SELECT count(*) FROM sabloni) + (SELECT count(*) FROM sabloni_stavke)");
    QVERIFY(q.Next());
    QCOMPARE(q.Integer(0), 0);
}

QTEST_MAIN(LookupDialogTest)
#include "LookupDialogTest.moc"
