// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "SetupDrawing.h"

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

SetupDrawing::SetupDrawing(const SetUpResult &result, const QColor &ink)
    : m_result(result), m_ink(ink)
{
}

void SetupDrawing::draw(QPainter &p, const QRectF &area) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(m_ink);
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
    p.setPen(m_ink);
    p.drawText(QRectF(area.left() + em / 2, area.bottom() - em * 1.5, area.width() - em, em * 1.3),
               Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(centredAxisNote));
    p.restore();
}

namespace {

// The side view's plane: the set-up, its scale and the drawing's inks.
struct SidePlane
{
    QPainter &p;
    const SetUp &s;
    const SetUpResult &r;
    qreal em;
    QColor ink;
    Line projected;  // the projected field's side in this plane
    Line planned;    // the side of the field the set-up is planned on
    double farMm;    // how far the drawing reaches
    double halfSpan; // half its width, in mm
    Scale sc;
};

void drawDepthBand(const SidePlane &v)
{
    if (!v.r.depthValid)
        return;
    const double near = v.s.workingMm - v.r.depthMm;
    const double far = v.s.workingMm + v.r.depthMm;
    QColor band = depthColour;
    band.setAlpha(50);
    v.p.fillRect(QRectF(v.sc.at(-v.halfSpan, near), v.sc.at(v.halfSpan, far)), band);
    v.p.setPen(depthColour);
    label(v.p, v.sc.at(v.halfSpan, far) + QPointF(v.em / 4, 0),
          QString::fromUtf8("景深 ±%1").arg(figure(v.r.depthMm)), Qt::AlignLeft | Qt::AlignBottom);
}

void drawFrusta(const SidePlane &v)
{
    v.p.setPen(pen(projectedColour, 1.5));
    v.p.drawPolygon(frustumOutline(v.projected, v.farMm, v.sc));
    if (v.r.scanned.valid) {
        v.p.setPen(pen(scannedColour, 1.5, Qt::DashLine));
        v.p.drawPolygon(frustumOutline(sideOf(v.r.scanned, v.s.along), v.farMm, v.sc));
    }
}

// The axis, the engine and the working distance with the planned side there.
void drawAxis(const SidePlane &v)
{
    QPainter &p = v.p;
    p.setPen(pen(v.ink, 0.8, Qt::DashDotLine));
    p.drawLine(v.sc.at(0, 0), v.sc.at(0, v.farMm));
    p.fillRect(QRectF(v.sc.at(0, 0) - QPointF(v.em, v.em / 2), QSizeF(2 * v.em, v.em / 2)), v.ink);
    p.setPen(v.ink);
    label(p, v.sc.at(0, 0) + QPointF(1.3 * v.em, -v.em / 4), FieldRules::modelName(v.s.model),
          Qt::AlignLeft);
    const double working = v.s.workingMm;
    p.setPen(pen(v.ink, 1.2, Qt::DashLine));
    p.drawLine(v.sc.at(-v.halfSpan, working), v.sc.at(v.halfSpan, working));
    p.setPen(v.ink);
    label(p, v.sc.at(-v.halfSpan, working) - QPointF(v.em / 4, 0),
          QStringLiteral("%1 MM").arg(figure(working)), Qt::AlignRight);
    const double half = v.planned.at(working) / 2;
    label(p, v.sc.at(half, working) + QPointF(v.em / 4, -v.em / 8),
          QStringLiteral("%1 MM").arg(figure(2 * half)), Qt::AlignLeft | Qt::AlignBottom);
}

// With several views: where across this plane the other engines stand, in mm
// from the part's centre (the views' distinct offsets along the side drawn).
QVector<double> viewOffsets(const SetUpResult &r)
{
    QVector<double> offsets;
    if (r.views.status != FieldViews::Layout::Status::Found || r.views.count() < 2)
        return offsets;
    // The side drawn is the field's long one (or short one); turned, the field's
    // long side runs along the part's width.
    const bool acrossLength = (r.setUp.along == Along::Length) != r.views.turned;
    for (const QPointF &axis : r.views.positions) {
        const double offset = acrossLength ? axis.x() : axis.y();
        if (!offsets.contains(offset))
            offsets << offset;
    }
    return offsets;
}

// The other engines beside the one drawn, each with its planned field, lighter.
void drawOtherViews(const SidePlane &v, const QVector<double> &offsets, double centre)
{
    QColor light = v.ink;
    light.setAlpha(90);
    for (const double offset : offsets) {
        if (offset == centre)
            continue;
        v.p.save();
        v.p.translate(v.sc.at(offset - centre, 0) - v.sc.at(0, 0));
        v.p.fillRect(QRectF(v.sc.at(0, 0) - QPointF(v.em, v.em / 2), QSizeF(2 * v.em, v.em / 2)),
                     light);
        v.p.setPen(pen(light, 1.0, Qt::DashLine));
        v.p.drawPolygon(frustumOutline(v.planned, v.farMm, v.sc));
        v.p.restore();
    }
}

// Red where the field does not cover it or its height leaves the depth.
void drawPart(const SidePlane &v, double partSide, double partCentre)
{
    if (!v.r.partGiven)
        return;
    const SetUp &s = v.s;
    const bool inViews =
        v.r.views.status == FieldViews::Layout::Status::Found && v.r.views.count() > 1;
    const bool fault =
        !(v.r.partCovered || inViews) || (s.partHeight > 0 && v.r.depthValid && !v.r.partInDepth);
    const QColor colour = fault ? faultColour : v.ink;
    QColor fill = colour;
    fill.setAlpha(40);
    const QRectF part(v.sc.at(partCentre - partSide / 2, v.r.partTopMm),
                      v.sc.at(partCentre + partSide / 2, s.workingMm + s.partHeight / 2));
    v.p.fillRect(part, fill);
    v.p.setPen(pen(colour, fault ? 2.0 : 1.2));
    v.p.drawRect(part);
}

// The tilted surface, and the field's footprint on it where it has one.
void drawSurface(const SidePlane &v)
{
    if (!v.s.tilted)
        return;
    const double t = std::tan(v.s.tiltDeg * pi / 180.0);
    QPainter &p = v.p;
    p.save();
    p.setClipRect(QRectF(v.sc.at(-v.halfSpan, 0), v.sc.at(v.halfSpan, v.farMm)));
    p.setPen(pen(v.ink, 1.0));
    p.drawLine(v.sc.at(-v.halfSpan, v.s.workingMm - v.halfSpan * t),
               v.sc.at(v.halfSpan, v.s.workingMm + v.halfSpan * t));
    const FieldGeometry::Footprint &fp = v.r.footprint;
    if (fp.status == FieldGeometry::Footprint::Status::Found) {
        p.setPen(pen(v.r.onScan ? scannedColour : projectedColour, 3.0));
        p.drawLine(v.sc.at(-v.planned.at(fp.nearMm) / 2, fp.nearMm),
                   v.sc.at(v.planned.at(fp.farMm) / 2, fp.farMm));
    }
    p.restore();
}

} // namespace

// Beside: the engine at the top, the distance growing downwards.
void SetupDrawing::drawSide(QPainter &p, const QRectF &area) const
{
    const SetUp &s = m_result.setUp;
    const SetUpResult &r = m_result;
    const qreal em = QFontMetricsF(p.font()).height();
    const Line &projected = sideOf(r.projected, s.along);
    const double partBottom = r.partGiven ? s.workingMm + s.partHeight / 2.0 : 0.0;
    double farMm =
        std::max({s.workingMm * 1.15, (s.workingMm + r.depthMm) * 1.05, partBottom * 1.05});
    if (r.hasFootprint())
        farMm = std::min(std::max(farMm, r.footprint.farMm * 1.05), 3.0 * farMm);
    // With several views the part is drawn whole and the engine drawn stands on
    // the first view's axis, the others beside it.
    const QVector<double> offsets = viewOffsets(r);
    const bool acrossLength = (s.along == Along::Length) != r.views.turned;
    const double partSide = !offsets.isEmpty()        ? (acrossLength ? s.partLength : s.partWidth)
                            : s.along == Along::Width ? std::min(s.partLength, s.partWidth)
                                                      : std::max(s.partLength, s.partWidth);
    const double centre = offsets.isEmpty() ? 0.0 : offsets.first();
    double halfSpan = std::max(projected.at(farMm), r.partGiven ? partSide : 0.0) / 2.0;
    for (const double offset : offsets)
        halfSpan = std::max(halfSpan, std::fabs(offset - centre) + projected.at(farMm) / 2.0);

    p.setPen(m_ink);
    p.drawText(
        QRectF(area.left(), area.top(), area.width(), em), Qt::AlignLeft,
        QString::fromUtf8(s.along == Along::Width ? "侧视：短边所在平面" : "侧视：长边所在平面"));
    const SidePlane plane{
        p,
        s,
        r,
        em,
        m_ink,
        projected,
        sideOf(r.planned(), s.along),
        farMm,
        halfSpan,
        fit(area.adjusted(em * 4, em * 1.5, -em * 4, 0), -halfSpan, halfSpan, 0.0, farMm)};
    drawDepthBand(plane);
    drawOtherViews(plane, offsets, centre);
    drawFrusta(plane);
    drawAxis(plane);
    drawPart(plane, partSide, -centre);
    drawSurface(plane);
}

namespace {

// The footprint on the tilted surface as seen along the axis: its near edge on
// the side the surface comes nearer, its far edge opposite.
QPolygonF footprintOutline(const SetUp &s, const SetUpResult &r, const Scale &sc)
{
    const Line &slope = sideOf(r.planned(), s.along);
    const double nearAt = -slope.at(r.footprint.nearMm) / 2;
    const double farAt = slope.at(r.footprint.farMm) / 2;
    const double nearHalf = r.footprint.nearEdgeMm / 2;
    const double farHalf = r.footprint.farEdgeMm / 2;
    const auto point = [&](double along, double across) {
        return s.along == Along::Length ? sc.at(along, across) : sc.at(across, along);
    };
    return QPolygonF{{point(nearAt, -nearHalf), point(nearAt, nearHalf), point(farAt, farHalf),
                      point(farAt, -farHalf)}};
}

// Half the extent, across and along the long side, that the view must show.
QSizeF halfExtent(const SetUp &s, const SetUpResult &r)
{
    const FieldGeometry::Extent projected = r.projected.at(s.workingMm);
    const double partLong = r.partGiven ? std::max(s.partLength, s.partWidth) : 0.0;
    const double partShort = r.partGiven ? std::min(s.partLength, s.partWidth) : 0.0;
    double halfX = std::max(projected.length, partLong) / 2.0;
    double halfY = std::max(projected.width, partShort) / 2.0;
    if (r.hasFootprint()) {
        const Line &slope = sideOf(r.planned(), s.along);
        const double reach = slope.at(r.footprint.farMm) / 2.0;
        const double cross = r.footprint.farEdgeMm / 2.0;
        const bool acrossX = s.along == Along::Length;
        halfX = std::max(halfX, acrossX ? reach : cross);
        halfY = std::max(halfY, acrossX ? cross : reach);
    }
    return {halfX, halfY};
}

} // namespace

// Along the axis: the fields at the working distance, the part and the footprint.
void SetupDrawing::drawAlongAxis(QPainter &p, const QRectF &area) const
{
    const SetUp &s = m_result.setUp;
    const SetUpResult &r = m_result;
    const qreal em = QFontMetricsF(p.font()).height();
    const QColor &ink = m_ink;
    const QSizeF half = halfExtent(s, r);
    p.setPen(ink);
    p.drawText(QRectF(area.left(), area.top(), area.width(), em), Qt::AlignLeft,
               QString::fromUtf8("沿光轴看：工作距离处"));
    const Scale sc = fit(area.adjusted(0, em * 1.5, 0, -em * 2.5), -half.width(), half.width(),
                         -half.height(), half.height());
    const auto rect = [&](double length, double width) {
        return QRectF(sc.at(-length / 2, -width / 2), sc.at(length / 2, width / 2));
    };
    const FieldGeometry::Extent projected = r.projected.at(s.workingMm);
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
    if (r.hasFootprint()) {
        p.setPen(pen(ink, 1.0, Qt::DotLine));
        p.drawPolygon(footprintOutline(s, r, sc));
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
