// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "ViewsView.h"

#include "EmSize.h"

#include <QPainter>

#include <algorithm>

namespace {

// Field colours as on 安装示意: the scan field green, the projected one blue.
const QColor scannedColour(0, 140, 70);
// The hue is picked per layout and its alpha lowered when the fields are drawn, so overlapping
// fields show through.
const QColor projectedColour(30, 90, 200);

} // namespace

ViewsView::ViewsView(QWidget *parent) : QWidget(parent)
{
    // Expanding lets the picture take the room the dialog has.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ViewsView::setLayout(const FieldViews::Job &job, const FieldViews::Layout &layout)
{
    // The job is kept because its part size sets the scale and the caption.
    m_job = job;
    m_layout = layout;
    update();
}

// Static, so the sheet draws the same picture with black ink. A layout that was not found shows
// only its reason, wrapped and centred.
void ViewsView::draw(QPainter &p, const QRectF &area, const FieldViews::Job &job,
                     const FieldViews::Layout &l, const QColor &ink)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(ink);
    if (l.status != FieldViews::Layout::Status::Found) {
        p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, l.reason);
        return;
    }
    // The part and the fields, which may reach past a part smaller than one field.
    const double spanX = std::max(job.lengthMm, l.fieldAlongLengthMm);
    const double spanY = std::max(job.widthMm, l.fieldAlongWidthMm);
    const double margin = p.fontMetrics().height() * 1.5;
    // The smaller of the two ratios keeps the aspect ratio. An area of 600 × 400 with a 30-unit
    // margin and a span of 300 × 100 mm gives min(540/300, 340/100) = 1.8 units per mm.
    const double scale =
        std::min((area.width() - 2 * margin) / spanX, (area.height() - 2 * margin) / spanY);
    const QPointF centre = area.center();
    // Maps millimetres measured from the part's centre to device points, with y growing downward.
    const auto at = [&](double x, double y) {
        return QPointF(centre.x() + x * scale, centre.y() + y * scale);
    };
    const QRectF part(at(-job.lengthMm / 2, -job.widthMm / 2),
                      at(job.lengthMm / 2, job.widthMm / 2));
    p.fillRect(part, QColor(128, 128, 128, 40));
    p.drawRect(part);
    QColor field = l.onScan ? scannedColour : projectedColour;
    const QColor edge = field;
    field.setAlpha(45); // overlaps come out darker, each twice or four times shaded
    const QSizeF size(l.fieldAlongLengthMm * scale, l.fieldAlongWidthMm * scale);
    for (const QPointF &axis : l.positions) {
        const QPointF c = at(axis.x(), axis.y());
        const QRectF rect(c - QPointF(size.width() / 2, size.height() / 2), size);
        p.fillRect(rect, field);
        p.setPen(QPen(edge, 1.0));
        p.drawRect(rect);
    }
    p.setPen(ink);
    // Tying the cross size to the font height keeps it readable at the sheet's 300 dpi as well as
    // on screen.
    const double mark = p.fontMetrics().height() * 0.3; // on screen and on the sheet alike
    for (int i = 0; i < l.positions.size(); ++i) {
        const QPointF c = at(l.positions.at(i).x(), l.positions.at(i).y());
        p.drawLine(c - QPointF(mark, 0), c + QPointF(mark, 0));
        p.drawLine(c - QPointF(0, mark), c + QPointF(0, mark));
        // Each number sits up and to the right of its cross, clear of the arm.
        p.drawText(c + QPointF(mark * 1.2, -mark), QString::number(i + 1));
    }
    // The caption goes in the margin band just under the part, centred across the area.
    p.drawText(QRectF(area.left(), part.bottom() + 2, area.width(), margin),
               Qt::AlignHCenter | Qt::AlignTop,
               QString::fromUtf8("部件 %1 × %2 MM（长沿水平）").arg(job.lengthMm).arg(job.widthMm));
}

QSize ViewsView::sizeHint() const
{
    return inEms(*this, 30, 20);
}

QSize ViewsView::minimumSizeHint() const
{
    return inEms(*this, 16, 10);
}

void ViewsView::paintEvent(QPaintEvent * /*event*/)
{
    QPainter p(this);
    draw(p, rect(), m_job, m_layout, palette().color(QPalette::Text));
}
