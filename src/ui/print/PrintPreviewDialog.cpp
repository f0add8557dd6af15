/*
 * Builds the preview window and turns its fields into either an accepted dialog or a PDF file. The
 * dialog does not print: the print button only checks the page range and accepts, and the caller
 * then reads the range and copies from the public fields. Both buttons go through ChosenPages, so
 * a refused range keeps the window open. The zoom slider drives the page view through ZoomChange,
 * which also keeps the label in step.
 */
#include "ui/print/PrintPreviewDialog.h"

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

PrintPreviewDialog::PrintPreviewDialog(const PreparedReport& report, int copies,
                                       UserDialogs& dialogs, QWidget* parent,
                                       TargetCheck checkTarget)
    : QDialog(parent), report_(report), dialogs_(dialogs), checkTarget_(std::move(checkTarget))
{
    setWindowTitle(QStringLiteral("Pregled štampe"));
    setMinimumSize(896, 662);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    pagesEdit = new QLineEdit(this);
    pagesEdit->setObjectName(QStringLiteral("PageNumber"));
    copiesSpin = new QSpinBox(this);
    copiesSpin->setObjectName(QStringLiteral("Copies"));
    // Set before the value is filled in below, since QSpinBox clamps to its current range and
    // would otherwise cut the count at its default maximum of 99.
    copiesSpin->setRange(1, 1000);
    zoomSlider = new QSlider(Qt::Horizontal, this);
    zoomSlider->setObjectName(QStringLiteral("TrackBar1"));
    zoomSlider->setRange(25, 500);
    zoomSlider->setSingleStep(25);
    zoomSlider->setPageStep(25);
    zoomSlider->setTickInterval(25);
    zoomSlider->setTickPosition(QSlider::TicksBelow);
    zoomSlider->setMinimumWidth(220);
    zoomSlider->setValue(100);
    zoomLabel = new QLabel(QStringLiteral("100%"), this);
    zoomLabel->setObjectName(QStringLiteral("Label4"));
    zoomLabel->setMinimumWidth(48);
    savePdfButton = new QPushButton(QStringLiteral("Sačuvaj PDF"), this);
    savePdfButton->setObjectName(QStringLiteral("SacuvajPdf"));
    printButton = new QPushButton(QStringLiteral("Štampaj"), this);
    printButton->setObjectName(QStringLiteral("bip"));
    warningsLabel = new QLabel(report_.warnings.join(u'\n'), this);
    warningsLabel->setObjectName(QStringLiteral("Upozorenja"));
    warningsLabel->setWordWrap(true);
    warningsLabel->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    warningsLabel->setVisible(!report_.warnings.isEmpty());

    pagesView = new ReportPreview(report_, this);
    pagesView->setObjectName(QStringLiteral("frPreview1"));
    // Lets eventFilter see the view's resize events without a subclass.
    pagesView->installEventFilter(this);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Zadate stranice:"), this));
    bar->addWidget(pagesEdit);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Broj kopija:"), this));
    bar->addWidget(copiesSpin);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Zumiranje:"), this));
    bar->addWidget(zoomSlider);
    bar->addWidget(zoomLabel);
    bar->addStretch();
    bar->addWidget(savePdfButton);
    bar->addWidget(printButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(warningsLabel);
    layout->addWidget(pagesView, 1);

    // Proposes the whole report: three pages give "1-3".
    pagesEdit->setText(QStringLiteral("1-%1").arg(report_.pages.size()));
    copiesSpin->setValue(copies);
    // Connected only after the slider got its first value; ZoomChange uses pagesView, which did
    // not exist at that point.
    connect(zoomSlider, &QSlider::valueChanged, this, &PrintPreviewDialog::ZoomChange);
    connect(printButton, &QPushButton::clicked, this, &PrintPreviewDialog::PrintClick);
    connect(savePdfButton, &QPushButton::clicked, this, &PrintPreviewDialog::SavePdfClick);

    resize(minimumSize());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void PrintPreviewDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each showing starts at 100 %. setValue sends no signal when the slider already stands at
    // 100, so ZoomChange is also called directly.
    zoomSlider->setValue(100);
    ZoomChange(100);
}

bool PrintPreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Applies the slider's zoom again when the view changes size. The event is passed on
    // afterwards, so the view still handles it.
    if (watched == pagesView && event->type() == QEvent::Resize)
        pagesView->SetZoomFactor(zoomSlider->value() / 100.0);
    return QDialog::eventFilter(watched, event);
}

void PrintPreviewDialog::ZoomChange(int value)
{
    // The slider moves in steps of 25.
    const int stepped = qBound(25, (value + 12) / 25 * 25, 500);
    // Rounds to the nearest step: 112 gives 124 / 25 * 25 = 100, and 113 gives 125. Moving the
    // slider calls this method again with the rounded value, which then sets the zoom, so this
    // call must stop here.
    if (stepped != value) {
        zoomSlider->setValue(stepped);
        return;
    }
    pagesView->SetZoomFactor(value / 100.0);
    zoomLabel->setText(QStringLiteral("%1%").arg(value));
    pagesView->UpdatePreview();
}

std::optional<QList<int>> PrintPreviewDialog::ChosenPages(const QString& caption)
{
    try {
        // ChoosePages throws ZornikError for a range it refuses; its text becomes the warning,
        // shown under the caption of the button that was pressed.
        return ChoosePages(pagesEdit->text(), static_cast<int>(report_.pages.size()));
    } catch (const ZornikError& refused) {
        dialogs_.Message(UserDialogs::Icon::Warning, caption, refused.message());
        return std::nullopt;
    }
}

void PrintPreviewDialog::PrintClick()
{
    if (ChosenPages(QStringLiteral("Pregled štampe")))
        accept();
}

void PrintPreviewDialog::SavePdfClick()
{
    const QString caption = QStringLiteral("Sačuvaj PDF");
    // In this method pagesView is the list of chosen pages and hides the member widget of that
    // name.
    const std::optional<QList<int>> pagesView = ChosenPages(caption);
    if (!pagesView)
        return;
    const QString proposed =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QStringLiteral("nalozi.pdf"));
    std::optional<QString> path =
        dialogs_.SaveFile(caption, proposed, QStringLiteral("PDF datoteke (*.pdf)"), nullptr);
    if (!path || path->trimmed().isEmpty())
        return;
    // Only a name without a suffix gets one: "nalozi" becomes "nalozi.pdf", while "nalozi.txt"
    // stays.
    if (QFileInfo(*path).suffix().isEmpty())
        *path += QStringLiteral(".pdf");
    try {
        // Runs after the suffix is added, so it judges the very path that will be written. The
        // check is optional, and calling an empty one would throw.
        if (checkTarget_)
            checkTarget_(*path);
        WriteReportPdf(report_, *path, *pagesView);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, caption, error.message());
        // Leaves before the success message; the preview stays open for another try.
        return;
    }
    dialogs_.Message(UserDialogs::Icon::Information, caption,
                     QStringLiteral("PDF je sačuvan: %1").arg(QDir::toNativeSeparators(*path)));
}
