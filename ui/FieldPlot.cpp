// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "FieldPlot.h"

#include "EmSize.h"
#include "FieldPlan.h"
#include "FieldReport.h"
#include "FieldRules.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVector>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using FieldFigures::Figure;

// sample() computes samples + 1 points, both ends of the range included, and drawCurves walks the
// same count, so the two always agree on the number of rows.
constexpr int samples = 200;

// Told apart by dash pattern as well as by hue, so the curves stay distinct in a
// high-contrast palette and in grey print. In FieldFigures' order.
struct CurveStyle
{
    QColor colour;
    Qt::PenStyle style;
};

// Indexed by a figure's numeric value, so the order here must follow FieldFigures. Each pair of
// entries shares a hue and differs only in its dash.
const std::array<CurveStyle, FieldFigures::all.size()> curveStyles{{
    {QColor(0x1f, 0x5f, 0xbf), Qt::SolidLine},
    {QColor(0x1f, 0x5f, 0xbf), Qt::DashLine},
    {QColor(0xc0, 0x50, 0x00), Qt::SolidLine},
    {QColor(0xc0, 0x50, 0x00), Qt::DashLine},
    {QColor(0x20, 0x80, 0x30), Qt::DotLine},
}};

const CurveStyle &styleOf(Figure figure)
{
    return curveStyles[static_cast<std::size_t>(figure)];
}

// 1, 2 or 5 times a power of ten, giving about `wanted` steps over span.
double niceStep(double span, int wanted)
{
    // Worked example: span 730 over 5 steps gives raw 146 and power 100; 146 is not within 1×100
    // but is within 2×100, so the step is 200. The search stops before the last multiple, so when
    // neither 1, 2 nor 5 fits (raw 600 gives 1000) the step becomes 10 times the power. The max
    // keeps a wanted of 0 from dividing by zero.
    const double raw = span / std::max(1, wanted);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const std::array<double, 4> multiples{{1.0, 2.0, 5.0, 10.0}};
    return power * *std::find_if(multiples.begin(), multiples.end() - 1,
                                 [&](double m) { return raw <= m * power; });
}

qreal lineWidth(int em)
{
    // At least one pixel; with a 24-pixel font height it is 2.
    return std::max<qreal>(1.0, em / 12.0);
}

} // namespace

FieldPlot::FieldPlot(QWidget *parent) : QWidget(parent)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // With nothing to compute yet, the samples stay empty and the widget shows its no-range
    // message.
    sample();
}

void FieldPlot::setRange(int model, const QString &lens, double fromMm, double toMm)
{
    const FieldRules::ModelInfo *info = FieldRules::model(model);
    // An unknown model leaves the compute function empty, so sample() keeps no points and the
    // no-range message is drawn.
    m_minimum = info ? info->minimumMm : 0.0;
    m_compute = nullptr;
    if (info)
        m_compute = [model, lens](double cm) { return FieldModel::compute(model, lens, cm); };
    m_from = fromMm;
    m_to = toMm;
    sample();
    update();
}

void FieldPlot::setEngine(const Engines::Description &engine, const QString &lens, double fromMm,
                          double toMm)
{
    m_minimum = engine.minimumMm;
    // The engine and lens are captured by value, so later changes to the caller's engine reach the
    // plot only through another setEngine call.
    m_compute = [engine, lens](double cm) { return Engines::compute(engine, lens, cm); };
    m_from = fromMm;
    m_to = toMm;
    sample();
    update();
}

void FieldPlot::clear()
{
    // The range and the marks are kept; only the curves go.
    m_compute = nullptr;
    sample();
    update();
}

void FieldPlot::setMark(double distanceMm, double sizeMm)
{
    m_markDistance = distanceMm;
    m_markSize = sizeMm;
    // Only the layout is redone, not the samples, because a wanted size above every curve raises
    // the top of the size axis. NaN in either value hides that mark.
    layOut();
    update();
}

QSize FieldPlot::sizeHint() const
{
    return inEms(*this, 34, 22);
}

QSize FieldPlot::minimumSizeHint() const
{
    return inEms(*this, 22, 15);
}

void FieldPlot::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void FieldPlot::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The margins, axis labels and legend are all measured in font heights, so a new font needs a
    // new layout.
    if (event->type() == QEvent::FontChange)
        layOut();
}

// The curves, sampled evenly over the range; straight but for the depth's bend.
void FieldPlot::sample()
{
    m_samples.clear();
    m_largest = 0.0;
    // A reversed, empty or infinite range leaves no samples. Example: from 100 to 300 mm, row 50
    // is at 150 mm and is computed at 15 cm.
    if (m_compute && m_to > m_from && std::isfinite(m_to - m_from)) {
        m_samples.resize(samples + 1);
        for (int i = 0; i <= samples; ++i) {
            const double mm = m_from + (m_to - m_from) * i / samples;
            const FieldResult r = m_compute(mm / 10.0);
            for (const FieldFigures::Description &d : FieldFigures::all) {
                // A figure the result does not give is stored as NaN, which later breaks its curve
                // and can drop it from the legend.
                const double v = FieldFigures::given(r, d.figure) ? FieldFigures::value(r, d.figure)
                                                                  : std::nan("");
                m_samples[i][static_cast<std::size_t>(d.figure)] = v;
                if (std::isfinite(v))
                    m_largest = std::max(m_largest, v);
            }
        }
    }
    layOut();
}

void FieldPlot::layOut()
{
    m_plot = QRectF();
    m_legend.clear();
    m_message.clear();
    // With no samples there is no plot and no legend.
    if (m_samples.empty()) {
        m_message = QString::fromUtf8("无可绘制的距离范围");
        return;
    }
    m_top = std::isfinite(m_markSize) ? std::max(m_largest, m_markSize) : m_largest;
    // No curve above zero, for example every figure missing, is shown as the wrong-lens notice
    // instead of a plot.
    if (!(m_top > 0.0) || !std::isfinite(m_top)) {
        m_message = QString::fromUtf8(FieldRules::wrongLensNotice);
        return;
    }
    m_yStep = niceStep(m_top, 5);
    // The top is rounded up to a whole step: 146 gives a step of 50 and a top of 150.
    m_top = std::ceil(m_top / m_yStep) * m_yStep;
    m_xStep = niceStep(m_to - m_from, 5);

    const QFontMetrics fm = fontMetrics();
    const int em = fm.height();
    const qreal left = fm.horizontalAdvance(FieldReport::figure(m_top)) + em;
    const qreal right = width() - em;
    // A first pass at top 0 only measures how tall the legend is, so the plot can leave room for
    // it; the second pass below places it under the axis caption.
    const qreal legendHeight = layOutLegend(left, right, 0.0);
    // 1.5 em above holds the axis title; 4.3 em below holds the tick labels, the distance caption
    // and the gaps.
    const QRectF plot(left, 1.5 * em, right - left, height() - (4.3 * em + legendHeight));
    // Too small to draw: m_plot stays empty and m_message empty, so paintEvent draws nothing.
    if (plot.width() < 2 * em || plot.height() < 2 * em) {
        m_legend.clear();
        return;
    }
    m_plot = plot;
    layOutLegend(left, right, plot.bottom() + 2.9 * em);
}

// One entry per curve the model has, wrapped into as many lines as the width needs.
qreal FieldPlot::layOutLegend(qreal left, qreal right, qreal top)
{
    const QFontMetrics fm = fontMetrics();
    const int em = fm.height();
    m_legend.clear();
    QPointF at(left, top);
    for (const FieldFigures::Description &d : FieldFigures::all) {
        const auto column = static_cast<std::size_t>(d.figure);
        // A curve is listed if its first or last sample has a value. The caller has already made
        // sure that samples exist.
        if (!std::isfinite(m_samples.front()[column]) && !std::isfinite(m_samples.back()[column]))
            continue;
        const QString caption = FieldFigures::label(d.figure);
        const qreal entryWidth = 2.4 * em + fm.horizontalAdvance(caption);
        // A new line starts only when the entry would overflow and is not already first on its
        // line, so an entry wider than the whole width sits alone.
        if (at.x() + entryWidth > right && at.x() > left)
            at = QPointF(left, at.y() + 1.2 * em);
        m_legend.push_back({d.figure, caption, at});
        at.rx() += entryWidth;
    }
    // One 1.2 em line per row of entries.
    return at.y() - top + 1.2 * em;
}

double FieldPlot::x(double mm) const
{
    return m_plot.left() + (mm - m_from) / (m_to - m_from) * m_plot.width();
}

double FieldPlot::y(double size) const
{
    // Size 0 is at the bottom and m_top at the top; layOut has already made sure m_top is
    // positive.
    return m_plot.bottom() - size / m_top * m_plot.height();
}

void FieldPlot::paintEvent(QPaintEvent * /*event*/)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_message.isEmpty()) {
        p.setPen(palette().color(QPalette::Text));
        p.drawText(rect(), Qt::AlignCenter, m_message);
        return;
    }
    if (m_plot.isEmpty())
        return;
    drawAxes(p);
    drawCurves(p);
    drawMarks(p);
    drawLegend(p);
}

// Axes, grid and ticks in millimetres.
void FieldPlot::drawAxes(QPainter &p) const
{
    const int em = fontMetrics().height();
    const qreal line = lineWidth(em);
    p.setPen(QPen(palette().color(QPalette::Mid), line / 2));
    // The half-step slack keeps the last grid line at m_top from being lost to rounding in the
    // repeated addition.
    for (double v = 0.0; v <= m_top + m_yStep / 2; v += m_yStep)
        p.drawLine(QPointF(m_plot.left(), y(v)), QPointF(m_plot.right(), y(v)));
    p.setPen(QPen(palette().color(QPalette::Text), line));
    p.drawRect(m_plot);
    for (double v = 0.0; v <= m_top + m_yStep / 2; v += m_yStep)
        p.drawText(QRectF(0, y(v) - em / 2.0, m_plot.left() - em / 3.0, em),
                   Qt::AlignRight | Qt::AlignVCenter, FieldReport::figure(v));
    // Ticks start at the first multiple of the step not before the range start: with a start of
    // 120 and a step of 50, they read 150, 200 and so on.
    for (double mm = std::ceil(m_from / m_xStep) * m_xStep; mm <= m_to + m_xStep / 1e6;
         mm += m_xStep)
        p.drawText(QRectF(x(mm) - 3 * em, m_plot.bottom() + em / 4.0, 6 * em, em), Qt::AlignCenter,
                   FieldReport::figure(mm));
    p.drawText(QRectF(m_plot.left(), m_plot.bottom() + 1.2 * em, m_plot.width(), em),
               Qt::AlignCenter, FieldFigures::distanceHeader());
    p.drawText(QRectF(0, 0, width(), 1.2 * em), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromUtf8("幅面 (MM)"));
}

void FieldPlot::drawCurves(QPainter &p) const
{
    const qreal line = lineWidth(fontMetrics().height());
    p.save();
    p.setClipRect(m_plot);
    for (const FieldFigures::Description &d : FieldFigures::all) {
        const auto column = static_cast<std::size_t>(d.figure);
        QPainterPath path;
        bool drawing = false;
        for (int i = 0; i <= samples; ++i) {
            const double v = m_samples[i][column];
            // A missing value ends the current stroke, and the next value starts a new one with
            // moveTo, so gaps are never bridged.
            if (!std::isfinite(v)) {
                drawing = false;
                continue;
            }
            const QPointF point(x(m_from + (m_to - m_from) * i / samples), y(v));
            if (drawing)
                path.lineTo(point);
            else
                path.moveTo(point);
            drawing = true;
        }
        p.setPen(QPen(styleOf(d.figure).colour, 2 * line, styleOf(d.figure).style));
        p.drawPath(path);
    }
    p.restore();
}

// The model's minimum, the planned distance and the wanted size.
void FieldPlot::drawMarks(QPainter &p) const
{
    const int em = fontMetrics().height();
    const qreal line = lineWidth(em);
    const QColor ink = palette().color(QPalette::Text);
    const QColor highlight = palette().color(QPalette::Highlight);
    const double minimum = m_minimum;
    // A minimum at or before the range start is not drawn, so a model without a minimum (0) shows
    // no line.
    const bool minimumShown = minimum > m_from && minimum <= m_to;
    const auto vertical = [&](double mm) {
        p.drawLine(QPointF(x(mm), m_plot.top()), QPointF(x(mm), m_plot.bottom()));
    };
    p.save();
    p.setClipRect(m_plot);
    if (minimumShown) {
        p.setPen(QPen(ink, line, Qt::DashDotLine));
        vertical(minimum);
    }
    if (std::isfinite(m_markDistance) && m_markDistance >= m_from && m_markDistance <= m_to) {
        p.setPen(QPen(highlight, 2 * line));
        vertical(m_markDistance);
    }
    // The size line always falls inside the plot, because layOut counted the wanted size when it
    // set m_top.
    if (std::isfinite(m_markSize)) {
        p.setPen(QPen(highlight, line, Qt::DashLine));
        p.drawLine(QPointF(m_plot.left(), y(m_markSize)), QPointF(m_plot.right(), y(m_markSize)));
    }
    p.restore();
    // The label is drawn after the clip is removed, so text near the right edge is not cut off.
    if (minimumShown) {
        p.setPen(ink);
        p.drawText(QPointF(x(minimum) + em / 4.0, m_plot.top() + em),
                   QString::fromUtf8("最小 %1 MM").arg(FieldReport::figure(minimum)));
    }
}

void FieldPlot::drawLegend(QPainter &p) const
{
    const QFontMetrics fm = fontMetrics();
    const int em = fm.height();
    const qreal line = lineWidth(em);
    for (const LegendEntry &entry : m_legend) {
        p.setPen(QPen(styleOf(entry.figure).colour, 2 * line, styleOf(entry.figure).style));
        p.drawLine(entry.at, entry.at + QPointF(1.5 * em, 0));
        p.setPen(palette().color(QPalette::Text));
        // The baseline sits below the sample line by a fraction of the ascent, which centres the
        // caption on the line. The 1.8 em offset fits inside the 2.4 em allowed for each entry in
        // layOutLegend.
        p.drawText(entry.at + QPointF(1.8 * em, fm.ascent() / 2.5), entry.caption);
    }
}
