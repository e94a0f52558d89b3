// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "SetupSheet.h"

#include "FieldFigures.h"
#include "FieldPlan.h"
#include "FieldReport.h"
#include "FieldRules.h"
#include "SetupDrawing.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

// The table: every 50 mm from 200 mm before the working distance to 200 after.
constexpr int tableSteps = 4;
constexpr double tableStepMm = 50.0;

// Draws lines of text from the top of area down; returns the height used.
qreal drawLines(QPainter &p, const QRectF &area, const QStringList &lines)
{
    const qreal line = QFontMetricsF(p.font()).lineSpacing();
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRectF(area.left(), area.top() + i * line, area.width(), line),
                   Qt::AlignLeft | Qt::AlignVCenter, lines.at(i));
    return lines.size() * line;
}

qreal drawTable(QPainter &p, const QRectF &area, const SetUp &s)
{
    QList<QStringList> rows{QStringList{FieldFigures::distanceHeader()}};
    for (const FieldFigures::Description &d : FieldFigures::all)
        rows.first() << FieldFigures::header(d.figure);
    // Counted in steps: at a distance as large as a float allows, adding 50 mm
    // changes nothing.
    for (int step = -tableSteps; step <= tableSteps; ++step) {
        const double mm = s.workingMm + step * tableStepMm;
        if (!FieldRules::distanceNotice(s.model, mm))
            rows << FieldPlan::cells(mm, FieldModel::compute(s.model, s.lens, mm / 10.0));
    }
    const qreal line = QFontMetricsF(p.font()).lineSpacing() * 1.2;
    const qreal column = area.width() / rows.first().size();
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c)
            p.drawText(QRectF(area.left() + c * column, area.top() + r * line, column - 4, line),
                       Qt::AlignRight | Qt::AlignVCenter, rows.at(r).at(c));
        if (r == 0)
            p.drawLine(QPointF(area.left(), area.top() + line),
                       QPointF(area.right(), area.top() + line));
    }
    return rows.size() * line;
}

QStringList heading(const SetUp &s, const QDate &date)
{
    const FieldRules::ModelInfo *info = FieldRules::model(s.model);
    QString inputs = QString::fromUtf8("光机 %1").arg(QLatin1String(info ? info->name : ""));
    if (info && info->takesLens)
        inputs += QString::fromUtf8("，镜头 %1").arg(s.lens);
    inputs += QString::fromUtf8("，工作距离 %1 MM").arg(FieldReport::figure(s.workingMm));
    return {date.toString(Qt::ISODate), inputs};
}

QStringList texts(const FieldReport::Lines &lines)
{
    return FieldReport::asText(lines).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

namespace SetupSheet {

QByteArray pdf(const SetUpResult &r, const QFont &font, const QDate &date)
{
    const SetUp &s = r.setUp;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    const QString sheetName = QString::fromUtf8("光机安装示意");
    writer.setTitle(s.title.isEmpty() ? sheetName : s.title);
    writer.setCreator(QStringLiteral("fieldcalc"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    writer.setResolution(300);
    QPainter p(&writer);
    const QRectF page(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
    QFont text = font;
    text.setPointSizeF(10);
    QFont title = text;
    title.setPointSizeF(16);
    title.setBold(true);
    p.setFont(title);
    // The user's name for the set-up heads the page where it has one.
    qreal y = drawLines(
        p, page, {s.title.isEmpty() ? sheetName : sheetName + QString::fromUtf8("：") + s.title});
    p.setFont(text);
    y += drawLines(p, page.adjusted(0, y, 0, 0), heading(s, date));
    const FieldReport::Lines figures =
        FieldReport::figureLines(FieldReport::shown(s.model, s.lens, s.workingMm, r.figures));
    y += drawLines(p, page.adjusted(0, y, 0, 0), texts(figures + describe(r)));
    const qreal em = QFontMetricsF(text).lineSpacing();
    const QRectF drawing(page.left(), y + em, page.width(), page.height() * 0.42);
    SetupDrawing(r, Qt::black).draw(p, drawing);
    drawTable(p, QRectF(page.left(), drawing.bottom() + em, page.width(), page.height()), s);
    p.end();
    return bytes;
}

} // namespace SetupSheet
