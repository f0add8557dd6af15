#include "ui/print/ReportPreview.h"

#include <QHash>
#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int kGap = 12;
constexpr double kScreenDpi = 96.0;
// Pages kept drawn while scrolling; a long run is drawn page by page as it comes into view.
constexpr int kCachedPages = 6;

// The sheet on which the pages lie.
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
        cache_.clear();
        const QSizeF page = PageSize();
        const int count = static_cast<int>(report_.pages.size());
        resize(qCeil(page.width()) + 2 * kGap, count * (qCeil(page.height()) + kGap) + kGap);
        update();
    }

    void Redraw()
    {
        cache_.clear();
        update();
    }

    QImage Page(int page) const
    {
        const double dpr = devicePixelRatioF();
        QImage image = PreparedPageImage(report_, page, kScreenDpi * zoom_ * dpr);
        image.setDevicePixelRatio(dpr);
        return image;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        const QSizeF size = PageSize();
        for (int page = 1; page <= report_.pages.size(); ++page) {
            const QRect target(kGap, kGap + (page - 1) * (qCeil(size.height()) + kGap),
                               qCeil(size.width()), qCeil(size.height()));
            if (!event->rect().intersects(target.adjusted(0, 0, 3, 3)))
                continue;
            painter.fillRect(target.translated(3, 3), QColor(0, 0, 0, 90));
            if (!cache_.contains(page)) {
                if (cache_.size() >= kCachedPages)
                    cache_.clear();
                cache_.insert(page, Page(page));
            }
            painter.drawImage(target.topLeft(), cache_.value(page));
        }
    }

private:
    // Report units are 1/96 inch: one unit is one pixel at 100 %.
    QSizeF PageSize() const { return report_.PageSizeUnits() * zoom_; }

    const PreparedReport& report_;
    double zoom_ = 1.0;
    QHash<int, QImage> cache_;
};

} // namespace

ReportPreview::ReportPreview(const PreparedReport& report, QWidget* parent)
    : QScrollArea(parent), report_(report)
{
    setWidget(new PagesCanvas(report, this));
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setZoomFactor(1.0);
}

int ReportPreview::pageCount() const
{
    return static_cast<int>(report_.pages.size());
}

void ReportPreview::setZoomFactor(double zoom)
{
    zoom_ = zoom;
    static_cast<PagesCanvas*>(widget())->SetZoom(zoom);
}

void ReportPreview::updatePreview()
{
    static_cast<PagesCanvas*>(widget())->Redraw();
}

QImage ReportPreview::PageImage(int page) const
{
    return static_cast<PagesCanvas*>(widget())->Page(page);
}
