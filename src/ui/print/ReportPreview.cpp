#include "ui/print/ReportPreview.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int kGap = 12;

// The sheet on which the pages lie. Each page is drawn straight onto it by the report's page
// drawing, only where it is exposed, so no zoom needs a picture of a whole page in memory.
class PagesCanvas : public QWidget {
public:
    PagesCanvas(const PreparedReport& report, QWidget* parent) : QWidget(parent), report_(report)
    {
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Dark);
    }

    void SetZoom(double zoom)
    {
        zoom_ = zoom;
        const QSize page = PageSize();
        const int count = static_cast<int>(report_.pages.size());
        resize(page.width() + 2 * kGap, count * (page.height() + kGap) + kGap);
        update();
    }

    // Where a page (numbered from 1) lies on the sheet.
    QRect PageRect(int page) const
    {
        const QSize size = PageSize();
        return QRect(QPoint(kGap, kGap + (page - 1) * (size.height() + kGap)), size);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int page = 1; page <= report_.pages.size(); ++page) {
            const QRect target = PageRect(page);
            if (!event->rect().intersects(target.adjusted(0, 0, 3, 3)))
                continue;
            painter.fillRect(target.translated(3, 3), QColor(0, 0, 0, 90));
            painter.fillRect(target, Qt::white);
            painter.save();
            painter.setClipRect(target);
            painter.translate(target.topLeft());
            // Report units are 1/96 inch: one unit is one pixel at 100 %.
            painter.scale(zoom_, zoom_);
            DrawPreparedPage(painter, report_, page, logicalDpiY());
            painter.restore();
        }
    }

private:
    QSize PageSize() const { return (report_.PageSizeUnits() * zoom_).toSize(); }

    const PreparedReport& report_;
    double zoom_ = 1.0;
};

} // namespace

ReportPreview::ReportPreview(const PreparedReport& report, QWidget* parent)
    : QScrollArea(parent), report_(report)
{
    setWidget(new PagesCanvas(report, this));
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SetZoomFactor(1.0);
}

int ReportPreview::PageCount() const
{
    return static_cast<int>(report_.pages.size());
}

void ReportPreview::SetZoomFactor(double zoom)
{
    zoom_ = zoom;
    static_cast<PagesCanvas*>(widget())->SetZoom(zoom);
}

void ReportPreview::UpdatePreview()
{
    widget()->update();
}

QImage ReportPreview::PageImage(int page)
{
    auto* canvas = static_cast<PagesCanvas*>(widget());
    return canvas->grab(canvas->PageRect(page)).toImage();
}
