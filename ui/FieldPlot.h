// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef FIELDPLOT_H
#define FIELDPLOT_H

#include "EngineDescription.h"
#include "FieldFigures.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>

#include <array>
#include <cmath>
#include <vector>

class QPainter;

// The four sides of the field and the depth of field against the working
// distance, for one model over a range, with the model's minimum distance and
// an optional planned distance and wanted size marked. The curves are sampled
// when the range changes and laid out when the size does; painting only draws.
class FieldPlot : public QWidget
{
    Q_OBJECT

public:
    explicit FieldPlot(QWidget *parent = nullptr);

    void setRange(int model, const QString &lens, double fromMm, double toMm);
    // An engine's fields that is no model yet (one being described), or none.
    void setEngine(const Engines::Description &engine, const QString &lens, double fromMm,
                   double toMm);
    void clear();
    // NaN leaves the mark out.
    void setMark(double distanceMm, double sizeMm = std::nan(""));

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    using Sample = std::array<double, FieldFigures::all.size()>; // NaN: not given
    struct LegendEntry
    {
        FieldFigures::Figure figure;
        QString caption;
        QPointF at; // start of its line sample, on the text's middle
    };

    void sample();
    void layOut();
    qreal layOutLegend(qreal left, qreal right, qreal top); // returns its height
    double x(double mm) const;
    double y(double size) const;

    void drawAxes(QPainter &p) const;
    void drawCurves(QPainter &p) const;
    void drawMarks(QPainter &p) const;
    void drawLegend(QPainter &p) const;

    std::function<FieldResult(double distanceCm)> m_compute; // none: nothing to draw
    double m_minimum = 0.0;
    double m_from = 0.0;
    double m_to = 0.0;
    double m_markDistance = std::nan("");
    double m_markSize = std::nan("");

    // From sample():
    std::vector<Sample> m_samples;
    double m_largest = 0.0;
    QString m_message; // shown instead of a plot
    // From layOut():
    double m_top = 0.0; // the size at the top of the plot
    double m_yStep = 1.0;
    double m_xStep = 1.0;
    QRectF m_plot;
    QVector<LegendEntry> m_legend;
};

#endif // FIELDPLOT_H
