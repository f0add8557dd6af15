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

PrintPreviewDialog::PrintPreviewDialog(const PreparedReport& report, int copies, UserDialogs& dialogs,
                             QWidget* parent, TargetCheck checkTarget)
    : QDialog(parent), report_(report), dialogs_(dialogs), checkTarget_(std::move(checkTarget))
{
    setWindowTitle(QStringLiteral("Pregled štampe"));
    setMinimumSize(896, 662);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    PageNumber = new QLineEdit(this);
    PageNumber->setObjectName(QStringLiteral("PageNumber"));
    Copies = new QSpinBox(this);
    Copies->setObjectName(QStringLiteral("Copies"));
    Copies->setRange(1, 1000);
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
    SacuvajPdf = new QPushButton(QStringLiteral("Sačuvaj PDF"), this);
    SacuvajPdf->setObjectName(QStringLiteral("SacuvajPdf"));
    bip = new QPushButton(QStringLiteral("Štampaj"), this);
    bip->setObjectName(QStringLiteral("bip"));
    Upozorenja = new QLabel(report_.warnings.join(u'\n'), this);
    Upozorenja->setObjectName(QStringLiteral("Upozorenja"));
    Upozorenja->setWordWrap(true);
    Upozorenja->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    Upozorenja->setVisible(!report_.warnings.isEmpty());

    pages = new ReportPreview(report_, this);
    pages->setObjectName(QStringLiteral("frPreview1"));
    pages->installEventFilter(this);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Zadate stranice:"), this));
    bar->addWidget(PageNumber);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Broj kopija:"), this));
    bar->addWidget(Copies);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Zumiranje:"), this));
    bar->addWidget(zoomSlider);
    bar->addWidget(zoomLabel);
    bar->addStretch();
    bar->addWidget(SacuvajPdf);
    bar->addWidget(bip);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(Upozorenja);
    layout->addWidget(pages, 1);

    PageNumber->setText(QStringLiteral("1-%1").arg(report_.pages.size()));
    Copies->setValue(copies);
    connect(zoomSlider, &QSlider::valueChanged, this, &PrintPreviewDialog::ZoomChange);
    connect(bip, &QPushButton::clicked, this, &PrintPreviewDialog::PrintClick);
    connect(SacuvajPdf, &QPushButton::clicked, this, &PrintPreviewDialog::SavePdfClick);

    resize(minimumSize());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void PrintPreviewDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    zoomSlider->setValue(100);
    ZoomChange(100);
}

bool PrintPreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pages && event->type() == QEvent::Resize)
        pages->setZoomFactor(zoomSlider->value() / 100.0);
    return QDialog::eventFilter(watched, event);
}

void PrintPreviewDialog::ZoomChange(int value)
{
    // The slider moves in steps of 25.
    const int stepped = qBound(25, (value + 12) / 25 * 25, 500);
    if (stepped != value) {
        zoomSlider->setValue(stepped);
        return;
    }
    pages->setZoomFactor(value / 100.0);
    zoomLabel->setText(QStringLiteral("%1%").arg(value));
    pages->updatePreview();
}

std::optional<QList<int>> PrintPreviewDialog::ChosenPages(const QString& caption)
{
    try {
        return ChoosePages(PageNumber->text(), static_cast<int>(report_.pages.size()));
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
    const std::optional<QList<int>> pages = ChosenPages(caption);
    if (!pages)
        return;
    const QString proposed =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QStringLiteral("nalozi.pdf"));
    std::optional<QString> path =
        dialogs_.SaveFile(caption, proposed, QStringLiteral("PDF datoteke (*.pdf)"), nullptr);
    if (!path || path->trimmed().isEmpty())
        return;
    if (QFileInfo(*path).suffix().isEmpty())
        *path += QStringLiteral(".pdf");
    try {
        if (checkTarget_)
            checkTarget_(*path);
        WriteReportPdf(report_, *path, *pages);
    } catch (const ZornikError& error) {
        dialogs_.Message(UserDialogs::Icon::Error, caption, error.message());
        return;
    }
    dialogs_.Message(UserDialogs::Icon::Information, caption,
                     QStringLiteral("PDF je sačuvan: %1").arg(QDir::toNativeSeparators(*path)));
}
