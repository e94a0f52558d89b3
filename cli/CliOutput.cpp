// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "CliOutput.h"

#include "CliViews.h"

#include "Console.h"
#include "FieldFigures.h"
#include "FieldModel.h"
#include "FieldReport.h"
#include "FieldRules.h"
#include "PlanRules.h"
#include "PointSpacing.h"
#include "SetUp.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace {

using FieldReport::figure;

// Three-valued for JSON: null when the value is not known, whatever value holds.
QString jsonBool(bool known, bool value)
{
    return known ? (value ? QStringLiteral("true") : QStringLiteral("false"))
                 : QStringLiteral("null");
}

// What a fit or a tilt adds beside the figures at its distance.
struct Columns
{
    // keys, csv and json run in parallel, one entry per column at the same index, while text holds
    // whole lines for the text format.
    QStringList keys;
    QStringList csv;
    QStringList json;
    QString text;
};

// Appends each list in turn, so columns keep the order in which they were added and the three
// lists stay aligned.
Columns &operator+=(Columns &to, const Columns &more)
{
    to.keys += more.keys;
    to.csv += more.csv;
    to.json += more.json;
    to.text += more.text;
    return to;
}

// Takes the left side by value, so adding never changes the caller's Columns.
Columns operator+(Columns to, const Columns &more)
{
    return to += more;
}

// One column: its key, its CSV cell and its JSON value.
void add(Columns &to, const char *key, const QString &csv, const QString &json)
{
    // CSV and JSON get separate texts because a missing value is an empty cell in one and null in
    // the other.
    to.keys << QLatin1String(key);
    to.csv << csv;
    to.json << json;
}

// A figure, or nothing: an empty cell, null.
void add(Columns &to, const char *key, bool given, double value)
{
    add(to, key, given ? figure(value) : QString(), given ? figure(value) : QStringLiteral("null"));
}

// A yes or no, or nothing.
void add(Columns &to, const char *key, bool known, bool value)
{
    // A known value prints true or false in both; an unknown one is an empty cell and null.
    add(to, key, known ? jsonBool(true, value) : QString(), jsonBool(known, value));
}

using SetUpText::yesNo;

// --part: where the part's top face is and whether the set-up takes it.
Columns partVerdictColumns(const CliRequest &request)
{
    Columns p;
    const SetUpResult &r = request.setUp;
    // The height verdict means something only for a height above 0 and a set-up whose depth is
    // valid; otherwise height_fits is empty or null.
    const bool heightKnown = request.part[2] > 0.0 && r.depthValid;
    add(p, "part_length_mm", true, request.part[0]);
    add(p, "part_width_mm", true, request.part[1]);
    add(p, "part_height_mm", request.part[2] > 0.0, request.part[2]);
    add(p, "part_top_mm", true, r.partTopMm);
    add(p, "part_covered", true, r.partCovered);
    add(p, "height_fits", heightKnown, r.partInDepth);
    p.text = FieldReport::asText(SetUpText::part(r));
    return p;
}

Columns partColumns(const CliRequest &request)
{
    // --part wins over --fit, and a request with neither adds no columns at all.
    if (request.isPart)
        return partVerdictColumns(request);
    Columns p;
    if (!request.isFit)
        return p;
    const FieldPlan::Fit &fit = request.fit;
    const double height = request.part[2];
    const bool heightKnown = fit.heightGiven && fit.depthKnown;
    add(p, "part_length_mm", true, request.part[0]);
    add(p, "part_width_mm", true, request.part[1]);
    add(p, "part_height_mm", fit.heightGiven, height);
    add(p, "at_minimum", true, fit.atMinimum);
    add(p, "height_fits", heightKnown, fit.heightFits);
    // For example a part of 300 by 200 with a height of 150 reads "部件: 300 × 200 × 150 MM";
    // without a height the third term is dropped.
    p.text = QString::fromUtf8("部件: %1 × %2%3 MM\n")
                 .arg(figure(request.part[0]), figure(request.part[1]),
                      fit.heightGiven ? QString::fromUtf8(" × ") + figure(height) : QString());
    if (fit.atMinimum)
        p.text += QString::fromUtf8("最小工作距离: 是\n");
    if (heightKnown)
        p.text += FieldReport::asText(
            {{QString::fromUtf8(SetUpText::heightFits), yesNo(fit.heightFits)}});
    return p;
}

Columns tiltColumns(const CliRequest &request)
{
    Columns t;
    if (!request.isTilted)
        return t;
    const FieldGeometry::Footprint &fp = request.setUp.footprint;
    const bool alongWidth = request.tiltAlong == FieldGeometry::Along::Width;
    const QString along = alongWidth ? QStringLiteral("width") : QStringLiteral("length");
    add(t, "tilt_deg", true, request.tiltDeg);
    // CSV gets the bare word and JSON the same word in quotes, since add takes JSON values already
    // written.
    add(t, "tilt_along", along, QLatin1Char('"') + along + QLatin1Char('"'));
    add(t, "surface_near_mm", true, fp.nearMm);
    add(t, "surface_far_mm", true, fp.farMm);
    add(t, "surface_slope_mm", true, fp.slopeMm);
    add(t, "surface_near_edge_mm", true, fp.nearEdgeMm);
    add(t, "surface_far_edge_mm", true, fp.farEdgeMm);
    // within_depth is empty or null when the footprint's depth is not known.
    add(t, "within_depth", fp.depthKnown, fp.withinDepth);
    t.text = FieldReport::asText(SetUpText::tilt(request.setUp));
    return t;
}

// The mm per pixel of each field whose pixels are known, at one distance.
Columns spacingColumns(const CliRequest &request, const FieldResult &r)
{
    Columns c;
    const PointSpacing::Columns spacing =
        PointSpacing::columns(r, request.cameraPixels, request.projectorPixels);
    for (int i = 0; i < spacing.keys.size(); ++i) {
        // add takes a char pointer, so each key goes through a Latin-1 copy that lives until add
        // returns.
        const QByteArray key = spacing.keys.at(i).toLatin1();
        add(c, key.constData(), true, spacing.values.at(i));
    }
    c.text =
        FieldReport::asText(SetUpText::spacing(r, request.cameraPixels, request.projectorPixels));
    return c;
}

// Whether the depth is used outside its calibrated range, for a model with one,
// at one distance (a sweep is the planner's table, which has no such column).
Columns depthRangeColumns(const CliRequest &request, double mm)
{
    Columns c;
    // Nothing for a model without depth or for a sweep; writeRows' header calls this with distance
    // 0 only to learn whether the key is there.
    if (!PlanRules::givesDepth(request.model) || request.isSweep)
        return c;
    const bool beyond = PlanRules::depthBeyondRange(request.model, mm);
    add(c, "beyond_depth_range", true, beyond);
    const auto [from, to] = PlanRules::depthRangeMm(request.model);
    // The text line appears only when the distance lies beyond the range, and quotes the range's
    // two ends.
    if (beyond)
        c.text = QString::fromUtf8("超出景深标定范围 (%1–%2 MM): 是\n")
                     .arg(FieldReport::figure(from), FieldReport::figure(to));
    return c;
}

// A JSON object of keys and values already in JSON.
QString jsonObject(const QStringList &keys, const QStringList &values)
{
    // Values go in verbatim, so they must already be JSON, and there must be at least as many
    // values as keys.
    QStringList members;
    for (int i = 0; i < keys.size(); ++i)
        members << QStringLiteral("\"%1\": %2").arg(keys.at(i), values.at(i));
    return QStringLiteral("  {") + members.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QStringList jsonFigures(double mm, const FieldResult &r)
{
    // The distance, then one value per FieldFigures entry, null where the result lacks it;
    // jsonObject pairs these by position with FieldPlan::columnKeys().
    QStringList values{jsonNumber(mm)};
    for (const FieldFigures::Description &d : FieldFigures::all)
        values << (FieldFigures::given(r, d.figure) ? jsonNumber(FieldFigures::value(r, d.figure))
                                                    : QStringLiteral("null"));
    return values;
}

QString row(const CliRequest &request, Columns extra, int index)
{
    const double mm = request.rows.distanceAt(index);
    // The rows are in mm and FieldModel::compute takes centimetres, so a row at 655 mm is computed
    // at 65.5.
    const FieldResult r = FieldModel::compute(request.model, request.lens, mm / 10.0);
    extra += spacingColumns(request, r);
    // Said right under the depth it is about, and last among the columns.
    const Columns range = depthRangeColumns(request, mm);
    const QString rangeText = range.text;
    extra += range;
    switch (request.format) {
    case Format::Text:
        // The depth-range text was appended last, so cutting its length off the end of extra.text
        // and putting it first moves it right under the figures: with other lines A and B and the
        // range line R, the output is the figures, R, A, B.
        return (index > 0 ? QStringLiteral("\n") : QString()) +
               FieldReport::asText(FieldReport::shown(request.model, request.lens, mm, r)) +
               rangeText + extra.text.left(extra.text.size() - rangeText.size());
    case Format::Csv:
        return FieldPlan::csvLine(FieldPlan::cells(mm, r) + extra.csv);
    case Format::Json:
        // Every row but the first starts with a comma and a newline, so the closing bracket that
        // writeRows adds ends the array without a trailing comma.
        return (index > 0 ? QStringLiteral(",\n") : QString()) +
               jsonObject(FieldPlan::columnKeys() + extra.keys, jsonFigures(mm, r) + extra.json);
    }
    return QString();
}

QStringList repeated(const QString &text, int times)
{
    QStringList list;
    for (int i = 0; i < times; ++i)
        list << text;
    return list;
}

// What a selection's answer adds beside its figures.
Columns answerColumns(const CliRequest &request, const FieldSelection::Answer &a)
{
    using FieldSelection::Verdict;
    Columns c;
    // An engine with no answer still gets its row; its depth-range cell is null and answer is
    // false.
    const bool answers = a.verdict != Verdict::NoAnswer;
    // The keys depend only on request.isFit, never on the answer, so writeAnswers can take its
    // header from a default answer.
    if (request.isFit) {
        add(c, "part_length_mm", true, request.part[0]);
        add(c, "part_width_mm", true, request.part[1]);
        add(c, "part_height_mm", request.part[2] > 0.0, request.part[2]);
        add(c, "height_fits", a.heightKnown, a.heightFits);
    }
    add(c, "beyond_depth_range", answers, a.beyondDepthRange);
    add(c, "answer", true, answers);
    const QString reason = FieldSelection::reason(request.job, a);
    // An empty reason is an empty CSV cell and JSON null; otherwise it is a quoted JSON string.
    add(c, "reason", reason, reason.isEmpty() ? QStringLiteral("null") : quoted(reason));
    if (a.heightKnown)
        c.text +=
            FieldReport::asText({{QString::fromUtf8(SetUpText::heightFits), yesNo(a.heightFits)}});
    if (a.beyondDepthRange)
        c.text += QString::fromUtf8("超出景深标定范围 (100–1000 MM): 是\n");
    if (!reason.isEmpty())
        c.text += QString::fromUtf8(answers ? "说明: %1\n" : "无结果: %1\n").arg(reason);
    return c;
}

QString answerRow(const CliRequest &request, const FieldSelection::Answer &a, int index)
{
    const bool answers = a.verdict != FieldSelection::Verdict::NoAnswer;
    const QString model = FieldRules::modelName(a.engine.model);
    const QString field = a.onScan ? QStringLiteral("scan") : QStringLiteral("projection");
    const Columns extra = answerColumns(request, a);
    switch (request.format) {
    case Format::Text: {
        // Without an answer the text names only the engine and the lens, while CSV and JSON fill
        // the figure columns with as many empty cells or nulls as FieldPlan::columnKeys() has, so
        // the later columns stay aligned.
        const QString figures =
            answers ? FieldReport::asText(FieldReport::shown(a.engine.model, a.engine.lens,
                                                             a.distanceMm, a.figures))
                    : QString::fromUtf8("光机选择: %1\n镜头大小: %2\n").arg(model, a.engine.lens);
        return (index > 0 ? QStringLiteral("\n") : QString()) + figures +
               QString::fromUtf8("规划幅面: %1\n")
                   .arg(QString::fromUtf8(a.onScan ? "扫描幅面" : "光机幅面")) +
               extra.text;
    }
    case Format::Csv: {
        QStringList cells{model, a.engine.lens, field};
        cells += answers ? FieldPlan::cells(a.distanceMm, a.figures)
                         : repeated(QString(), FieldPlan::columnKeys().size());
        return FieldPlan::csvLine(cells + extra.csv);
    }
    case Format::Json: {
        const QStringList keys =
            QStringList{"model", "lens", "planned_on"} + FieldPlan::columnKeys() + extra.keys;
        QStringList values{quoted(model),
                           a.engine.lens.isEmpty() ? QStringLiteral("null") : quoted(a.engine.lens),
                           quoted(field)};
        values += answers ? jsonFigures(a.distanceMm, a.figures)
                          : repeated(QStringLiteral("null"), FieldPlan::columnKeys().size());
        return (index > 0 ? QStringLiteral(",\n") : QString()) +
               jsonObject(keys, values + extra.json);
    }
    }
    return QString();
}

bool writeAnswers(std::FILE *out, const CliRequest &request)
{
    bool ok = true;
    if (request.format == Format::Csv)
        ok = writeText(out, FieldPlan::csvLine(QStringList{"model", "lens", "planned_on"} +
                                               FieldPlan::columnKeys() +
                                               answerColumns(request, {}).keys));
    else if (request.format == Format::Json)
        ok = writeText(out, QStringLiteral("[\n"));
    // The loop stops at the first failed write; later rows are not attempted.
    for (int i = 0; ok && i < request.answers.size(); ++i)
        ok = writeText(out, answerRow(request, request.answers.at(i), i));
    if (ok && request.format == Format::Json)
        ok = writeText(out, QStringLiteral("\n]\n"));
    // fflush is evaluated first, so buffered output is pushed out even when an earlier write
    // already failed.
    return std::fflush(out) == 0 && ok && !std::ferror(out);
}

} // namespace

bool writeText(std::FILE *stream, const QString &text)
{
    bool written = false;
    // When Console handles the stream, its own success flag is the result and the byte path below
    // is skipped.
    if (Console::writeToConsole(stream, text, &written))
        return written;
    const QByteArray bytes = text.toUtf8();
    // Success means every byte was accepted; an empty text writes nothing and counts as written.
    return std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream) ==
           static_cast<std::size_t>(bytes.size());
}

QString jsonNumber(double value)
{
    // JSON has no NaN or infinity, so those become null.
    return std::isfinite(value) ? FieldReport::figure(value) : QStringLiteral("null");
}

QString quoted(const QString &text)
{
    // Serialising a one-element array gives the text escaped between brackets and quotes; dropping
    // the first and last bytes leaves the quoted string, so a"b becomes "a\"b".
    return QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

bool writeRows(std::FILE *out, const CliRequest &request)
{
    // --views and MODEL all have their own writers; only single-model rows go on below.
    if (request.isViews)
        return writeViews(out, request);
    if (request.allModels)
        return writeAnswers(out, request);
    Columns extra = partColumns(request);
    extra += tiltColumns(request);
    bool ok = true;
    // The header's keys come from the same builders the rows use, called with an empty result and
    // distance 0, so each row's cells line up under them.
    if (request.format == Format::Csv)
        ok = writeText(
            out, FieldPlan::csvLine(
                     FieldPlan::columnKeys() +
                     (extra + spacingColumns(request, {}) + depthRangeColumns(request, 0.0)).keys));
    else if (request.format == Format::Json)
        ok = writeText(out, QStringLiteral("[\n"));
    // Each row is computed and written before the next, and the loop ends at the first failure.
    for (int i = 0; ok && i < request.rows.rowCount(); ++i)
        ok = writeText(out, row(request, extra, i));
    if (ok && request.format == Format::Json)
        ok = writeText(out, QStringLiteral("\n]\n"));
    // A full disk or a closed stream shows only when the buffer goes out.
    return std::fflush(out) == 0 && ok && !std::ferror(out);
}
