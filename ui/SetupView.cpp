// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "SetupView.h"

#include "FieldReport.h"
#include "FieldRules.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

using FieldGeometry::Along;
using FieldGeometry::Frustum;
using FieldGeometry::Line;
using FieldReport::figure;

// The plot's hues, told apart by dashes as well.
const QColor projectedColour(0x1f, 0x5f, 0xbf);
const QColor scannedColour(0xc0, 0x50, 0x00);
const QColor depthColour(0x20, 0x80, 0x30);
const QColor faultColour(0xd0, 0x20, 0x20);

constexpr double pi = 3.14159265358979323846;

// Millimetres to the page, the same scale across and along.
struct Scale
{
    QPointF origin; // where (0, 0) lands
    double px = 1.0;
    QPointF at(double x, double y) const { return origin + QPointF(x * px, y * px); }
};

Scale fit(const QRectF &area, double left, double right, double top, double bottom)
{
    Scale s;
    s.px = std::min(area.width() / (right - left), area.height() / (bottom - top));
    const double usedWidth = (right - left) * s.px;
    s.origin = QPointF(area.left() + (area.width() - usedWidth) / 2.0 - left * s.px,
                       area.top() - top * s.px);
    return s;
}

const Line &sideOf(const Frustum &f, Along along)
{
    return along == Along::Width ? f.width : f.length;
}

// The frustum's outline from the engine (or its apex, if in front) to farMm.
QPolygonF frustumOutline(const Line &side, double farMm, const Scale &s)
{
    const double nearMm = std::max(0.0, -side.atEngine / side.perMm);
    const double halfNear = side.at(nearMm) / 2.0;
    const double halfFar = side.at(farMm) / 2.0;
    return QPolygonF{{s.at(-halfNear, nearMm), s.at(halfNear, nearMm), s.at(halfFar, farMm),
                      s.at(-halfFar, farMm)}};
}

QPen pen(const QColor &colour, qreal width, Qt::PenStyle style = Qt::SolidLine)
{
    QPen p(colour, width, style);
    p.setCosmetic(true);
    return p;
}

void label(QPainter &p, const QPointF &at, const QString &text, Qt::Alignment align)
{
    const QFontMetricsF fm(p.font());
    QRectF box(QPointF(), QSizeF(fm.horizontalAdvance(text) + 2, fm.height()));
    box.moveCenter(at);
    if (align & Qt::AlignLeft)
        box.moveLeft(at.x());
    if (align & Qt::AlignRight)
        box.moveRight(at.x());
    if (align & Qt::AlignTop)
        box.moveTop(at.y());
    if (align & Qt::AlignBottom)
        box.moveBottom(at.y());
    p.drawText(box, Qt::AlignCenter, text);
}

} // namespace

SetupView::SetupView(QWidget *parent) : QWidget(parent)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void SetupView::setSetUp(const SetUp &setUp)
{
    m_setUp = setUp;
    m_result = evaluate(setUp);
    update();
}

QSize SetupView::sizeHint() const
{
    const int em = fontMetrics().height();
    return {44 * em, 20 * em};
}

QSize SetupView::minimumSizeHint() const
{
    const int em = fontMetrics().height();
    return {30 * em, 16 * em};
}

void SetupView::paintEvent(QPaintEvent * /*event*/)
{
    QPainter p(this);
    render(p, rect());
}

void SetupView::render(QPainter &p, const QRectF &area) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(palette().color(QPalette::Text));
    const qreal em = QFontMetricsF(p.font()).height();
    if (!m_result.valid) {
        p.drawText(area, Qt::AlignCenter, QString::fromUtf8("请输入可用的工作距离"));
        p.restore();
        return;
    }
    const QRectF inner = area.adjusted(em / 2, em / 2, -em / 2, -em * 1.8);
    const qreal split = inner.left() + inner.width() * 0.58;
    drawSide(p, QRectF(inner.topLeft(), QPointF(split - em, inner.bottom())));
    drawAlongAxis(p, QRectF(QPointF(split, inner.top()), inner.bottomRight()));
    p.setPen(palette().color(QPalette::Text));
    p.drawText(QRectF(area.left() + em / 2, area.bottom() - em * 1.5, area.width() - em, em * 1.3),
               Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(centredAxisNote));
    p.restore();
}

// Beside: the engine at the top, the distance growing downwards.
void SetupView::drawSide(QPainter &p, const QRectF &area) const
{
    const SetUp &s = m_setUp;
    const SetUpResult &r = m_result;
    const qreal em = QFontMetricsF(p.font()).height();
    const QColor ink = palette().color(QPalette::Text);
    const Line &projected = sideOf(r.projected, s.along);
    const double depthFar = s.workingMm + r.depthMm;
    const double partBottom = r.partGiven ? s.workingMm + s.partHeight / 2.0 : 0.0;
    double farMm = std::max({s.workingMm * 1.15, depthFar * 1.05, partBottom * 1.05});
    if (s.tilted && r.footprint.status == FieldGeometry::Footprint::Status::Found)
        farMm = std::min(std::max(farMm, r.footprint.farMm * 1.05), 3.0 * farMm);
    const double partSide = s.along == Along::Width ? std::min(s.partLength, s.partWidth)
                                                    : std::max(s.partLength, s.partWidth);
    const double halfSpan = std::max(projected.at(farMm), r.partGiven ? partSide : 0.0) / 2.0;

    p.drawText(
        QRectF(area.left(), area.top(), area.width(), em), Qt::AlignLeft,
        QString::fromUtf8(s.along == Along::Width ? "侧视：短边所在平面" : "侧视：长边所在平面"));
    const Scale sc =
        fit(area.adjusted(em * 4, em * 1.5, -em * 4, 0), -halfSpan, halfSpan, 0.0, farMm);

    if (r.depthValid) { // the in-focus band
        QColor band = depthColour;
        band.setAlpha(50);
        p.fillRect(QRectF(sc.at(-halfSpan, s.workingMm - r.depthMm), sc.at(halfSpan, depthFar)),
                   band);
        p.setPen(depthColour);
        label(p, sc.at(halfSpan, depthFar) + QPointF(em / 4, 0),
              QString::fromUtf8("景深 ±%1").arg(figure(r.depthMm)),
              Qt::AlignLeft | Qt::AlignBottom);
    }
    p.setPen(pen(projectedColour, 1.5));
    p.drawPolygon(frustumOutline(projected, farMm, sc));
    if (r.scanned.valid) {
        p.setPen(pen(scannedColour, 1.5, Qt::DashLine));
        p.drawPolygon(frustumOutline(sideOf(r.scanned, s.along), farMm, sc));
    }
    // The axis, the engine and the working distance.
    p.setPen(pen(ink, 0.8, Qt::DashDotLine));
    p.drawLine(sc.at(0, 0), sc.at(0, farMm));
    p.fillRect(QRectF(sc.at(0, 0) - QPointF(em, em / 2), QSizeF(2 * em, em / 2)), ink);
    p.setPen(ink);
    label(p, sc.at(0, 0) + QPointF(1.3 * em, -em / 4),
          QLatin1String(FieldRules::model(s.model)->name), Qt::AlignLeft);
    p.setPen(pen(ink, 1.2, Qt::DashLine));
    p.drawLine(sc.at(-halfSpan, s.workingMm), sc.at(halfSpan, s.workingMm));
    p.setPen(ink);
    label(p, sc.at(-halfSpan, s.workingMm) - QPointF(em / 4, 0),
          QStringLiteral("%1 MM").arg(figure(s.workingMm)), Qt::AlignRight);

    if (r.partGiven) {
        const bool fault = !r.partCovered || (s.partHeight > 0 && r.depthValid && !r.partInDepth);
        const QColor colour = fault ? faultColour : ink;
        QColor fill = colour;
        fill.setAlpha(40);
        const QRectF part(sc.at(-partSide / 2, r.partTopMm),
                          sc.at(partSide / 2, s.workingMm + s.partHeight / 2));
        p.fillRect(part, fill);
        p.setPen(pen(colour, fault ? 2.0 : 1.2));
        p.drawRect(part);
    }
    if (s.tilted) {
        const double t = std::tan(s.tiltDeg * pi / 180.0);
        p.save();
        p.setClipRect(QRectF(sc.at(-halfSpan, 0), sc.at(halfSpan, farMm)));
        p.setPen(pen(ink, 1.0));
        p.drawLine(sc.at(-halfSpan, s.workingMm - halfSpan * t),
                   sc.at(halfSpan, s.workingMm + halfSpan * t));
        const FieldGeometry::Footprint &fp = r.footprint;
        if (fp.status == FieldGeometry::Footprint::Status::Found) {
            const Line &planned = r.onScan ? sideOf(r.scanned, s.along) : projected;
            p.setPen(pen(r.onScan ? scannedColour : projectedColour, 3.0));
            p.drawLine(sc.at(-planned.at(fp.nearMm) / 2, fp.nearMm),
                       sc.at(planned.at(fp.farMm) / 2, fp.farMm));
        }
        p.restore();
    }
    // The planned field's side at the working distance, beside its edge.
    p.setPen(ink);
    const double half = (r.onScan ? sideOf(r.scanned, s.along) : projected).at(s.workingMm) / 2;
    label(p, sc.at(half, s.workingMm) + QPointF(em / 4, -em / 8),
          QStringLiteral("%1 MM").arg(figure(2 * half)), Qt::AlignLeft | Qt::AlignBottom);
}

// Along the axis: the fields at the working distance, the part and the footprint.
void SetupView::drawAlongAxis(QPainter &p, const QRectF &area) const
{
    const SetUp &s = m_setUp;
    const SetUpResult &r = m_result;
    const qreal em = QFontMetricsF(p.font()).height();
    const QColor ink = palette().color(QPalette::Text);
    const FieldGeometry::Extent projected = r.projected.at(s.workingMm);
    double halfX = projected.length / 2.0;
    double halfY = projected.width / 2.0;
    const bool footprint =
        s.tilted && r.footprint.status == FieldGeometry::Footprint::Status::Found;
    const Frustum &planned = r.onScan ? r.scanned : r.projected;
    const bool acrossX = s.along == Along::Length;
    if (footprint) {
        const double reach = sideOf(planned, s.along).at(r.footprint.farMm) / 2.0;
        const double cross = r.footprint.farEdgeMm / 2.0;
        halfX = std::max(halfX, acrossX ? reach : cross);
        halfY = std::max(halfY, acrossX ? cross : reach);
    }
    halfX = std::max(halfX, std::max(s.partLength, s.partWidth) / 2.0);
    halfY = std::max(halfY, std::min(s.partLength, s.partWidth) / 2.0);

    p.drawText(QRectF(area.left(), area.top(), area.width(), em), Qt::AlignLeft,
               QString::fromUtf8("沿光轴看：工作距离处"));
    const Scale sc = fit(area.adjusted(0, em * 1.5, 0, -em * 2.5), -halfX, halfX, -halfY, halfY);
    const auto rect = [&](double length, double width) {
        return QRectF(sc.at(-length / 2, -width / 2), sc.at(length / 2, width / 2));
    };
    p.setPen(pen(projectedColour, 1.5));
    p.drawRect(rect(projected.length, projected.width));
    QStringList captions{QString::fromUtf8("光机幅面 %1 × %2")
                             .arg(figure(projected.length), figure(projected.width))};
    if (r.scanned.valid) {
        const FieldGeometry::Extent scan = r.scanned.at(s.workingMm);
        p.setPen(pen(scannedColour, 1.5, Qt::DashLine));
        p.drawRect(rect(scan.length, scan.width));
        captions
            << QString::fromUtf8("扫描幅面 %1 × %2").arg(figure(scan.length), figure(scan.width));
    }
    if (footprint) {
        const Line &slope = sideOf(planned, s.along);
        const double nearAt = -slope.at(r.footprint.nearMm) / 2;
        const double farAt = slope.at(r.footprint.farMm) / 2;
        const double nearHalf = r.footprint.nearEdgeMm / 2;
        const double farHalf = r.footprint.farEdgeMm / 2;
        const auto point = [&](double along, double across) {
            return acrossX ? sc.at(along, across) : sc.at(across, along);
        };
        p.setPen(pen(ink, 1.0, Qt::DotLine));
        p.drawPolygon(QPolygonF{{point(nearAt, -nearHalf), point(nearAt, nearHalf),
                                 point(farAt, farHalf), point(farAt, -farHalf)}});
    }
    if (r.partGiven) {
        p.setPen(pen(r.partCovered ? ink : faultColour, r.partCovered ? 1.2 : 2.0));
        p.drawRect(rect(std::max(s.partLength, s.partWidth), std::min(s.partLength, s.partWidth)));
    }
    p.setPen(ink);
    p.drawText(QRectF(area.left(), area.bottom() - em * 2.3, area.width(), em * 2.3),
               Qt::AlignLeft | Qt::AlignBottom,
               captions.join(QLatin1Char('\n')) + QStringLiteral(" MM"));
}
