/*
 * Builds a preview window for a prepared report, with a page range, a copy count, a zoom slider, a
 * PDF export and a print button. Printing itself is left to the caller: the print button only
 * accepts the dialog once the range names at least one page. The export uses the same range check,
 * writes the file at once and leaves the dialog open. Slider changes pass through TrackBar1Change,
 * which rounds them to whole steps before they reach the page view and the percentage label.
 */
#include "ui/print/TPrintPreview.h"

#include "core/ZornikError.h"
#include "core/print/LaserLayout.h"
#include "ui/app/UserDialogs.h"
#include "ui/print/ReportPreview.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

TPrintPreview::TPrintPreview(const PreparedReport& report, int copies, UserDialogs& dialogs,
                             QWidget* parent)
    : QDialog(parent), report_(report), dialogs_(dialogs)
{
    setWindowTitle(QStringLiteral("Pregled štampe"));
    setMinimumSize(896, 662);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    PageNumber = new QLineEdit(this);
    PageNumber->setObjectName(QStringLiteral("PageNumber"));
    Copies = new QSpinBox(this);
    Copies->setObjectName(QStringLiteral("Copies"));
    // Must come before setValue(copies) below, because the spin box clamps a value to the range it
    // has at that time; a count of 0 then shows as 1.
    Copies->setRange(1, 1000);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setRange(25, 500);
    TrackBar1->setSingleStep(25);
    TrackBar1->setPageStep(25);
    TrackBar1->setTickInterval(25);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setMinimumWidth(220);
    TrackBar1->setValue(100);
    Label4 = new QLabel(QStringLiteral("100%"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setMinimumWidth(48);
    SacuvajPdf = new QPushButton(QStringLiteral("Sačuvaj PDF"), this);
    SacuvajPdf->setObjectName(QStringLiteral("SacuvajPdf"));
    bip = new QPushButton(QStringLiteral("Štampaj"), this);
    bip->setObjectName(QStringLiteral("bip"));
    Upozorenja = new QLabel(report_.warnings.join(u'\n'), this);
    Upozorenja->setObjectName(QStringLiteral("Upozorenja"));
    Upozorenja->setWordWrap(true);
    Upozorenja->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    // Without warnings the label is hidden and takes no room in the layout, so the pages move up
    // under the bar.
    Upozorenja->setVisible(!report_.warnings.isEmpty());

    frPreview1 = new ReportPreview(report_, this);
    frPreview1->setObjectName(QStringLiteral("frPreview1"));
    // Routes the view's events through eventFilter of this dialog first.
    frPreview1->installEventFilter(this);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Zadate stranice:"), this));
    bar->addWidget(PageNumber);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Broj kopija:"), this));
    bar->addWidget(Copies);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Zumiranje:"), this));
    bar->addWidget(TrackBar1);
    bar->addWidget(Label4);
    bar->addStretch();
    bar->addWidget(SacuvajPdf);
    bar->addWidget(bip);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(Upozorenja);
    // The stretch factor of 1 gives the spare height to the pages, as the rows above have none.
    layout->addWidget(frPreview1, 1);

    // The first and last page are proposed, so an untouched field means the whole report; five
    // pages read "1-5".
    PageNumber->setText(QStringLiteral("1-%1").arg(report_.pages.size()));
    Copies->setValue(copies);
    // The slider's starting value is set before this connection, at a time when the page view was
    // not yet created, so the slot cannot run too early.
    connect(TrackBar1, &QSlider::valueChanged, this, &TPrintPreview::TrackBar1Change);
    connect(bip, &QPushButton::clicked, this, &TPrintPreview::bipClick);
    connect(SacuvajPdf, &QPushButton::clicked, this, &TPrintPreview::SacuvajPdfClick);

    resize(minimumSize());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TPrintPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Resets the zoom each time the window is shown. The direct call after it is needed because
    // the slider stays silent when its value does not change.
    TrackBar1->setValue(100);
    TrackBar1Change(100);
}

bool TPrintPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == frPreview1 && event->type() == QEvent::Resize)
        frPreview1->setZoomFactor(TrackBar1->value() / 100.0);
    return QDialog::eventFilter(watched, event);
}

void TPrintPreview::TrackBar1Change(int value)
{
    // The slider moves in steps of 25.
    const int stepped = qBound(25, (value + 12) / 25 * 25, 500);
    // An uneven value is sent back to the slider: 60 gives 72 / 25 * 25 = 50, and 63 gives 75. The
    // slider's signal then enters this method again with a value that passes, so the label never
    // shows the uneven one.
    if (stepped != value) {
        TrackBar1->setValue(stepped);
        return;
    }
    frPreview1->setZoomFactor(value / 100.0);
    Label4->setText(QStringLiteral("%1%").arg(value));
    frPreview1->updatePreview();
}

std::optional<QList<int>> TPrintPreview::ChosenPages(const QString& caption)
{
    // The result has three cases: no value means the text could not be read as a range, an empty
    // list means it names no page of this report, and a filled list is returned. The first two get
    // their own message, the second with the page total, and both return no value.
    const std::optional<QList<int>> pages =
        ParsePageRange(PageNumber->text(), static_cast<int>(report_.pages.size()));
    if (pages && !pages->isEmpty())
        return pages;
    dialogs_.Message(UserDialogs::Icon::Warning, caption,
                     !pages ? QStringLiteral("Zadate stranice nisu ispravne. Upišite brojeve "
                                             "strana i raspone, na primer 1-3 ili 1,3.")
                            : QStringLiteral("Zadate stranice ne postoje u pregledu (ukupno "
                                             "strana: %1).")
                                  .arg(report_.pages.size()));
    return std::nullopt;
}

void TPrintPreview::bipClick()
{
    // A refused range has already been explained by ChosenPages, so the dialog just stays open
    // with the typed text.
    if (ChosenPages(QStringLiteral("Pregled štampe")))
        accept();
}

void TPrintPreview::SacuvajPdfClick()
{
    const QString caption = QStringLiteral("Sačuvaj PDF");
    // Checked before asking for a file name, so the user does not pick a file for a range that
    // cannot be written.
    const std::optional<QList<int>> pages = ChosenPages(caption);
    if (!pages)
        return;
    const QString proposed =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QStringLiteral("nalozi.pdf"));
    std::optional<QString> path =
        dialogs_.SaveFile(caption, proposed, QStringLiteral("PDF datoteke (*.pdf)"), nullptr);
    // Cancel gives no value; a blank name is treated the same way and ends the export quietly.
    if (!path || path->trimmed().isEmpty())
        return;
    // Looks at the file name's own suffix: "april" becomes "april.pdf", while "april.5" already
    // counts as having one and stays.
    if (QFileInfo(*path).suffix().isEmpty())
        *path += QStringLiteral(".pdf");
    try {
        WriteReportPdf(report_, *path, *pages);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, caption, error.message());
        // A failed write must not fall through to the message that the PDF was saved.
        return;
    }
    dialogs_.Message(UserDialogs::Icon::Information, caption,
                     QStringLiteral("PDF je sačuvan: %1").arg(QDir::toNativeSeparators(*path)));
}
