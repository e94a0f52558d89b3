// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "SetupSheet.h"

#include "FieldFigures.h"
#include "FieldPlan.h"
#include "FieldReport.h"
#include "FieldRules.h"
#include "SetupDrawing.h"
#include "ViewsView.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace {

// The table: every 50 mm from 200 mm before the working distance to 200 after.
constexpr int tableSteps = 4;
// With four steps either side the table asks for nine distances. A working distance of 500 mm
// gives 300, 350, 400 and so on up to 700 mm.
constexpr double tableStepMm = 50.0;

// Draws lines of text from the top of area down; returns the height used.
qreal drawLines(QPainter &p, const QRectF &area, const QStringList &lines)
{
    // The spacing comes from the painter's current font, so the caller sets the font first. Each
    // line gets a box exactly one spacing tall, and the returned height is the line count times
    // the spacing: two lines at 40 units give 80.
    const qreal line = QFontMetricsF(p.font()).lineSpacing();
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRectF(area.left(), area.top() + i * line, area.width(), line),
                   Qt::AlignLeft | Qt::AlignVCenter, lines.at(i));
    return lines.size() * line;
}

// Builds a header row and then one row per accepted distance, lays every row out in equal columns
// and returns the height used, so the caller could place something below it.
qreal drawTable(QPainter &p, const QRectF &area, const SetUp &s)
{
    QList<QStringList> rows{QStringList{FieldFigures::distanceHeader()}};
    for (const FieldFigures::Description &d : FieldFigures::all)
        rows.first() << FieldFigures::header(d.figure);
    // Counted in steps: at a distance as large as a float allows, adding 50 mm
    // changes nothing.
    for (int step = -tableSteps; step <= tableSteps; ++step) {
        const double mm = s.workingMm + step * tableStepMm;
        // Distances the model's rules raise a notice for are dropped. The table may then have
        // fewer than nine data rows, or only the header.
        if (!FieldRules::distanceNotice(s.model, mm))
            rows << FieldPlan::cells(mm, FieldModel::compute(s.model, s.lens, mm / 10.0));
    }
    // Rows sit 1.2 line spacings apart, which leaves room for the rule under the header.
    const qreal line = QFontMetricsF(p.font()).lineSpacing() * 1.2;
    // The header's cell count decides the column width, and every row is laid out in those
    // columns. Each cell is right-aligned and kept 4 units short of its neighbour.
    const qreal column = area.width() / rows.first().size();
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c)
            p.drawText(QRectF(area.left() + c * column, area.top() + r * line, column - 4, line),
                       Qt::AlignRight | Qt::AlignVCenter, rows.at(r).at(c));
        // The rule goes only under the header row, at the bottom of its row box.
        if (r == 0)
            p.drawLine(QPointF(area.left(), area.top() + line),
                       QPointF(area.right(), area.top() + line));
    }
    return rows.size() * line;
}

// Gives two lines: the ISO date, then the inputs. An unknown model gets an empty name and no lens.
// A model that takes no lens gets no lens either.
QStringList heading(const SetUp &s, const QDate &date)
{
    const FieldRules::ModelInfo *info = FieldRules::model(s.model);
    QString inputs = QString::fromUtf8("光机 %1").arg(QString::fromUtf8(info ? info->name : ""));
    if (info && info->takesLens)
        inputs += QString::fromUtf8("，镜头 %1").arg(s.lens);
    inputs += QString::fromUtf8("，工作距离 %1 MM").arg(FieldReport::figure(s.workingMm));
    return {date.toString(Qt::ISODate), inputs};
}

// The views' axes, numbered, in as many column groups as the width holds.
void drawViewsTable(QPainter &p, const QRectF &area, const FieldViews::Layout &l)
{
    // Three groups of three columns share the width, so each column is a ninth of it.
    const qreal line = QFontMetricsF(p.font()).lineSpacing() * 1.2;
    const qreal column = area.width() / 9;
    // One line's height is kept for the header. The result is at least 1, so a short area still
    // takes one row per group. For example, a height of 600 with 30-unit lines gives 20 lines and
    // 19 rows per group.
    const int rowsPerGroup = std::max(1, int(area.height() / line) - 1);
    const QStringList header{QString::fromUtf8("序号"), QStringLiteral("X (MM)"),
                             QStringLiteral("Y (MM)")};
    // Listing stops after the third group. With 19 rows per group that is at most 57 views, and
    // any further positions are not listed.
    for (int i = 0; i < l.positions.size() && i / rowsPerGroup < 3; ++i) {
        const int group = i / rowsPerGroup;   // side by side, three at most
        const int row = i % rowsPerGroup + 1; // below the header
        const qreal left = area.left() + group * 3 * column;
        const qreal top = area.top() + row * line;
        // The first view of each group also draws that group's header above its column.
        if (i % rowsPerGroup == 0)
            for (int c = 0; c < 3; ++c)
                p.drawText(QRectF(left + c * column, area.top(), column - 4, line),
                           Qt::AlignRight | Qt::AlignVCenter, header.at(c));
        const QStringList cells{QString::number(i + 1), FieldReport::figure(l.positions.at(i).x()),
                                FieldReport::figure(l.positions.at(i).y())};
        for (int c = 0; c < 3; ++c)
            p.drawText(QRectF(left + c * column, top, column - 4, line),
                       Qt::AlignRight | Qt::AlignVCenter, cells.at(c));
    }
}

// A second page for several views: the part from above and where each axis stands.
void drawViewsPage(QPainter &p, const QRectF &page, const SetUpResult &r)
{
    // Lays out the page as two summary lines, then the top view in 45% of the page height under
    // them, then the table in whatever height remains.
    const FieldViews::Layout &l = r.views;
    const qreal y = drawLines(
        p, page,
        {QString::fromUtf8("拼接：%1，工作距离 %2 MM，部件顶面 %3 MM")
             .arg(SetUpText::viewsSummary(l), FieldReport::figure(l.distanceMm),
                  FieldReport::figure(l.topMm)),
         QString::fromUtf8("重叠：沿长 %1%，沿宽 %2%；坐标为各视野光轴到部件中心的距离，X 沿部件长")
             .arg(FieldReport::figure(l.overlapLength * 100.0),
                  FieldReport::figure(l.overlapWidth * 100.0))});
    // The height drawLines returns serves as a coordinate here because the page rectangle starts
    // at zero.
    const QRectF top(page.left(), y, page.width(), page.height() * 0.45);
    // Black ink, because this picture is printed and not shown in the widget's palette.
    ViewsView::draw(p, top, viewsJob(r.setUp), l, Qt::black);
    drawViewsTable(p, QRectF(page.left(), top.bottom(), page.width(), page.bottom() - top.bottom()),
                   l);
}

QStringList texts(const FieldReport::Lines &lines)
{
    // Blank lines are dropped so they take no height on the page.
    return FieldReport::asText(lines).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

namespace SetupSheet {

// The PDF is written into an in-memory buffer. Page one holds the title, heading lines, figures
// and description, then the drawing and the distance table. A second page is added only for a
// found layout with more than one view.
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
    // At 300 dpi the area inside the 15 mm margins is 180 mm wide, about 2126 device units. Every
    // rectangle below is in these units.
    writer.setResolution(300);
    QPainter p(&writer);
    // The page rectangle starts at the writer's origin, so each y that drawLines returns doubles
    // as an absolute top.
    const QRectF page(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
    // The text font is a copy, so the caller's font keeps its size.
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
    // One text line's spacing serves as the gap between the text, the drawing and the table.
    const qreal em = QFontMetricsF(text).lineSpacing();
    // The drawing takes 42% of the page height, starting one gap below the text.
    const QRectF drawing(page.left(), y + em, page.width(), page.height() * 0.42);
    SetupDrawing(r, Qt::black).draw(p, drawing);
    drawTable(p, QRectF(page.left(), drawing.bottom() + em, page.width(), page.height()), s);
    // A single view needs no separate layout page.
    if (r.views.status == FieldViews::Layout::Status::Found && r.views.count() > 1) {
        writer.newPage();
        drawViewsPage(p, page, r);
    }
    // Ending the painter finishes the PDF into the buffer. Without this, the returned bytes would
    // be incomplete.
    p.end();
    return bytes;
}

} // namespace SetupSheet
