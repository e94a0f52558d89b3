// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "CliViews.h"

#include "CliOutput.h"
#include "FieldFigures.h"
#include "FieldReport.h"
#include "FieldRules.h"
#include "FieldStl.h"
#include "Numbers.h"
#include "PlanRules.h"
#include "SetUp.h"
#include "SetUpFile.h"

#include <QCommandLineParser>

#include <algorithm>
#include <cmath>

namespace {

using FieldReport::figure;
using FieldViews::Layout;

// Wraps a message as a usage error. The functions here return an empty CliStop when there is
// nothing to stop for, and callers go on only while the status is Success.
CliStop usage(const QString &message)
{
    return {UsageError, message};
}

// The options that ask for something else than views.
CliStop conflicts(const QCommandLineParser &parser)
{
    // The options are checked in this order, and only the first one set is named. With both --fit
    // and --scan given, the message speaks of --fit alone.
    for (const char *option :
         {"fit", "sweep", "solve-length", "solve-width", "scan", "part", "tilt"}) {
        if (parser.isSet(QLatin1String(option)))
            return usage(
                QStringLiteral("--%1 does not go with --views.").arg(QLatin1String(option)));
    }
    return {};
}

// A number option within its range (above low, or from low where low counts),
// or the usage error that says the range.
CliStop readNumber(const QCommandLineParser &parser, const char *option, double low, bool lowCounts,
                   double high, const QString &says, double *value)
{
    // An option that is not set leaves *value untouched, so whatever default the caller put there
    // stays.
    const QString name = QLatin1String(option);
    if (!parser.isSet(name))
        return {};
    double read = 0.0;
    // lowCounts picks between >= and > at the low end, so --overlap 0 is accepted while
    // --max-distance 0 is refused. A NaN fails every comparison and is refused too. On any refusal
    // *value is not written.
    if (!Numbers::read(parser.value(name), &read) ||
        !((lowCounts ? read >= low : read > low) && read <= high))
        return usage(QStringLiteral("--%1 takes %2.").arg(name, says));
    *value = read;
    return {};
}

CliStop readPixels(const QCommandLineParser &parser, PointSpacing::Pixels *camera,
                   PointSpacing::Pixels *projector)
{
    // The camera size is parsed first, then the projector size, and the first bad one stops with
    // its own option named. An option that is not set keeps the pixels the caller passed in, which
    // may be the plan's.
    for (const auto &[option, pixels] :
         {std::pair<const char *, PointSpacing::Pixels *>{"camera-px", camera},
          std::pair<const char *, PointSpacing::Pixels *>{"projector-px", projector}}) {
        const QString name = QLatin1String(option);
        if (parser.isSet(name) && !PointSpacing::parse(parser.value(name), pixels))
            return usage(QStringLiteral("--%1 takes WxH, whole numbers of pixels from 1 to %2.")
                             .arg(name)
                             .arg(PointSpacing::maximumPixels));
    }
    return {};
}

// The part, the overlap, the room and the spacing, the same for every engine.
CliStop readJob(const QCommandLineParser &parser, FieldViews::Job &job)
{
    // Without --views the job stays as the caller built it, and --overlap, --max-distance and
    // --max-spacing are not read at all.
    if (!parser.isSet(QStringLiteral("views")))
        return {}; // the plan's, which --setup gave
    double part[3] = {0.0, 0.0, 0.0};
    // The array starts at zero, so any size readPart does not write stays 0. A return of 0 means
    // nothing could be read.
    if (SetUpFile::readPart(parser.value(QStringLiteral("views")), part) == 0 ||
        !PlanRules::partSizesValid(part[0], part[1], part[2]))
        return usage(QStringLiteral("--views takes LENGTHxWIDTH or LENGTHxWIDTHxHEIGHT in mm: a "
                                    "length and a width above 0, a height of 0 or more."));
    job.lengthMm = part[0];
    job.widthMm = part[1];
    job.heightMm = part[2];
    // The job keeps overlap as a fraction, while the option is in percent and bounded by
    // largestOverlap in percent. So the value goes out and back: --overlap 20 gives 0.2, and with
    // no --overlap the job's own fraction comes back.
    double overlapPct = job.overlap * 100.0;
    CliStop stop = readNumber(parser, "overlap", 0.0, true, FieldViews::largestOverlap * 100.0,
                              QStringLiteral("a percentage from 0 to 90"), &overlapPct);
    job.overlap = overlapPct / 100.0;
    // Each later read runs only while the earlier ones succeeded, so the first bad option is the
    // one reported.
    if (stop.status == Success)
        stop = readNumber(parser, "max-distance", 0.0, false, PlanRules::largestDistanceMm,
                          QStringLiteral("a distance in mm, above 0"), &job.roomMm);
    if (stop.status == Success)
        stop = readNumber(parser, "max-spacing", 0.0, false, 1e9,
                          QStringLiteral("mm per pixel, above 0"), &job.maxSpacingMm);
    return stop;
}

// For all: views first, the fewest first, then the nearest; the rest in order.
void rank(QVector<CliRequest::Views> &views)
{
    // stable_sort keeps engines that compare equal in the order they came in. For example, found 4
    // views at 300 mm, found 2 views at 500 mm and a refusal rank as 2@500, then 4@300, then the
    // refusal.
    std::stable_sort(views.begin(), views.end(),
                     [](const CliRequest::Views &a, const CliRequest::Views &b) {
                         const bool aFound = a.layout.status == Layout::Status::Found;
                         const bool bFound = b.layout.status == Layout::Status::Found;
                         // Found sorts before not found. Two refusals compare false both ways, so
                         // they keep their given order.
                         if (aFound != bFound || !aFound)
                             return aFound && !bFound;
                         if (a.layout.count() != b.layout.count())
                             return a.layout.count() < b.layout.count();
                         return a.layout.distanceMm < b.layout.distanceMm;
                     });
}

} // namespace

// The job and pixels are gathered from plan, options and checks in that order. Each engine is then
// planned, the list ranked, and for a single model the best layout must be found and, with --stl,
// must have a working volume.
CliStop readViews(const QCommandLineParser &parser, double distanceMm, CliRequest &request)
{
    FieldViews::Job job;
    PointSpacing::Pixels camera;
    PointSpacing::Pixels projector;
    // The plan's pixel sizes belong to its own model's fields, so they are carried over only when
    // the request is for that same model.
    if (const SetUp *plan = request.plan; plan && plan->views.given) {
        job = viewsJob(*plan);
        if (plan->model == request.model) {
            camera = plan->cameraPixels;
            projector = plan->projectorPixels;
        }
    }
    CliStop stop = conflicts(parser);
    // These three options write one set-up or one volume, so they are refused when every engine is
    // listed.
    if (stop.status == Success && request.allModels &&
        (parser.isSet(QStringLiteral("save-setup")) || parser.isSet(QStringLiteral("link")) ||
         parser.isSet(QStringLiteral("stl"))))
        stop = usage(QStringLiteral("--save-setup, --link and --stl go with one model, not all."));
    if (stop.status == Success)
        stop = readJob(parser, job);
    if (stop.status == Success)
        stop = readPixels(parser, &camera, &projector);
    if (stop.status != Success)
        return stop;
    // At least one of the two pixel sizes must be known. The check for the right one per engine
    // follows in the loop, and applies only for a single model.
    if (!std::isnan(job.maxSpacingMm) && !camera.known() && !projector.known())
        return usage(QStringLiteral("--max-spacing needs the pixels of the field planned on: "
                                    "--camera-px for a model with a camera, else "
                                    "--projector-px."));
    job.distanceMm = distanceMm;
    request.isViews = true;
    request.viewsJob = job;
    // With all models, every engine the selection lists is planned; otherwise just the requested
    // model and lens.
    const QVector<FieldSelection::Engine> engines =
        request.allModels ? FieldSelection::engines()
                          : QVector<FieldSelection::Engine>{{request.model, request.lens}};
    for (const FieldSelection::Engine &engine : engines) {
        FieldViews::Job one = job;
        one.model = engine.model;
        one.lens = engine.lens;
        // An engine that plans on its scan field takes the camera pixels, any other the projector
        // pixels.
        one.pixels = PlanRules::plansOnScan(engine.model) ? camera : projector;
        if (!request.allModels && !std::isnan(job.maxSpacingMm) && !one.pixels.known())
            return usage(
                QStringLiteral("--max-spacing for %1 needs %2.")
                    .arg(FieldSelection::engineName(engine),
                         QLatin1String(PlanRules::plansOnScan(engine.model) ? "--camera-px"
                                                                            : "--projector-px")));
        // Layouts are appended in engine order and reordered only by rank below.
        request.views.append({engine, FieldViews::plan(one)});
    }
    rank(request.views);
    // After ranking, the first entry is the best found layout if any was found. For a single model
    // it is the only entry.
    const Layout &first = request.views.first().layout;
    if (!request.allModels && first.status != Layout::Status::Found)
        return {Refused, first.reason + QLatin1Char('\n')};
    // The STL is the working volume at the distance the layout chose. FieldStl::fits refuses a
    // volume with no depth of field.
    if (!request.stlPath.isEmpty() && !request.allModels) {
        const FieldGeometry::Volume volume =
            FieldGeometry::workingVolume(request.model, request.lens, first.distanceMm);
        if (!FieldStl::fits(volume))
            return {Refused, QStringLiteral("%1 gives no depth of field, so it has no working "
                                            "volume to write as STL.\n")
                                 .arg(FieldSelection::engineName(request.views.first().engine))};
    }
    return {};
}

namespace {

// Turns a fraction into a percentage figure: 0.2 gives figure(20).
QString percent(double fraction)
{
    return figure(fraction * 100.0);
}

// A refused layout gives only the engine head and the reason; a found one starts from
// FieldReport's text instead of the head. The lens line gets a leading space only when a lens is
// named.
QString textOf(const CliRequest::Views &v)
{
    const FieldSelection::Engine &e = v.engine;
    const Layout &l = v.layout;
    const QString head = QString::fromUtf8("光机选择: %1\n镜头大小:%2\n")
                             .arg(FieldRules::modelName(e.model),
                                  e.lens.isEmpty() ? QString() : QLatin1Char(' ') + e.lens);
    if (l.status != Layout::Status::Found)
        return head + QString::fromUtf8("无结果: %1\n").arg(l.reason);
    QString text =
        FieldReport::asText(FieldReport::shown(e.model, e.lens, l.distanceMm, l.figures));
    // Each single-argument arg fills the lowest placeholder left, so count, the length count and
    // the width count take %1 to %3. The final call fills %4 to %7 with the turn note, the top and
    // the two overlaps.
    text += QString::fromUtf8("拼接: %1 个视野，沿长 %2 × 沿宽 %3%4\n部件顶面: %5 MM\n"
                              "重叠: 沿长 %6%，沿宽 %7%\n")
                .arg(l.count())
                .arg(l.alongLength)
                .arg(l.alongWidth)
                .arg(QString::fromUtf8(l.turned ? "（光机转 90°）" : ""), figure(l.topMm),
                     percent(l.overlapLength), percent(l.overlapWidth));
    if (l.depthKnown)
        text += QString::fromUtf8("%1: %2\n")
                    .arg(QString::fromUtf8(SetUpText::heightFits), SetUpText::yesNo(l.heightFits));
    // A spacing that is not finite was not worked out, so the line is left out.
    if (std::isfinite(l.spacingMm))
        text += QString::fromUtf8("点距: %1 MM/像素\n").arg(figure(l.spacingMm));
    text += QString::fromUtf8("视野位置 (X, Y MM):\n");
    // Positions are numbered from 1 in the order the layout holds them.
    for (int i = 0; i < l.positions.size(); ++i)
        text += QStringLiteral("%1: %2, %3\n")
                    .arg(i + 1)
                    .arg(figure(l.positions.at(i).x()), figure(l.positions.at(i).y()));
    return text;
}

// Builds one JSON object by hand, indented for the array writeViews wraps around it. An empty lens
// is written as null, and a refusal gives views null plus the quoted reason.
QString jsonOf(const CliRequest::Views &v)
{
    const Layout &l = v.layout;
    QStringList members{
        QStringLiteral("\"model\": \"%1\"").arg(FieldRules::modelName(v.engine.model)),
        QStringLiteral("\"lens\": %1")
            .arg(v.engine.lens.isEmpty() ? QStringLiteral("null")
                                         : QLatin1Char('"') + v.engine.lens + QLatin1Char('"'))};
    if (l.status != Layout::Status::Found)
        return QStringLiteral("  {") + members.join(QStringLiteral(", ")) +
               QStringLiteral(", \"views\": null, \"reason\": %1}").arg(quoted(l.reason));
    QStringList positions;
    for (const QPointF &p : l.positions)
        positions << QStringLiteral("[%1, %2]").arg(figure(p.x()), figure(p.y()));
    members << QStringLiteral("\"views\": %1").arg(l.count())
            << QStringLiteral("\"views_length\": %1").arg(l.alongLength)
            << QStringLiteral("\"views_width\": %1").arg(l.alongWidth)
            << QStringLiteral("\"turned\": %1").arg(QLatin1String(l.turned ? "true" : "false"))
            << QStringLiteral("\"distance_mm\": %1").arg(figure(l.distanceMm))
            << QStringLiteral("\"part_top_mm\": %1").arg(figure(l.topMm))
            << QStringLiteral("\"overlap_length_pct\": %1").arg(percent(l.overlapLength))
            << QStringLiteral("\"overlap_width_pct\": %1").arg(percent(l.overlapWidth))
            << QStringLiteral("\"positions\": [%1]").arg(positions.join(QStringLiteral(", ")))
            << QStringLiteral("\"height_fits\": %1")
                   .arg(l.depthKnown ? QLatin1String(l.heightFits ? "true" : "false")
                                     : QLatin1String("null"))
            << QStringLiteral("\"mm_per_px\": %1").arg(jsonNumber(l.spacingMm));
    // Every figure key appears in a found object, null when the layout has no value for it, so all
    // found objects carry the same keys.
    for (const FieldFigures::Description &d : FieldFigures::all)
        members << QStringLiteral("\"%1\": %2")
                       .arg(QLatin1String(d.key),
                            FieldFigures::given(l.figures, d.figure)
                                ? jsonNumber(FieldFigures::value(l.figures, d.figure))
                                : QStringLiteral("null"));
    return QStringLiteral("  {") + members.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// The model and lens columns are added to the header and to each row only when every engine is
// listed. With one model the CSV is FieldViews' own.
QString csvOf(const CliRequest &request)
{
    QString csv = (request.allModels ? QStringLiteral("model,lens,") : QString()) +
                  QLatin1String(FieldViews::csvHeader);
    for (const CliRequest::Views &v : request.views)
        csv += FieldViews::csvRows(
            v.layout, request.allModels ? QStringLiteral("%1,%2,").arg(
                                              FieldRules::modelName(v.engine.model), v.engine.lens)
                                        : QString());
    return csv;
}

} // namespace

// Builds one block per format and writes it at once. Text joins the engines with a blank line,
// since each block already ends in a newline, and JSON joins the objects into an array.
bool writeViews(std::FILE *out, const CliRequest &request)
{
    QStringList blocks;
    switch (request.format) {
    case Format::Text:
        for (const CliRequest::Views &v : request.views)
            blocks << textOf(v);
        // Collapsing to a single block lets the final join treat every format alike.
        blocks = QStringList{blocks.join(QLatin1Char('\n'))};
        break;
    case Format::Csv:
        blocks << csvOf(request);
        break;
    case Format::Json:
        for (const CliRequest::Views &v : request.views)
            blocks << jsonOf(v);
        blocks = QStringList{QStringLiteral("[\n") + blocks.join(QStringLiteral(",\n")) +
                             QStringLiteral("\n]\n")};
        break;
    }
    // The flush is evaluated first in the return, so it runs even when writeText failed. A
    // buffered write error is then caught by ferror.
    const bool ok = writeText(out, blocks.join(QString()));
    return std::fflush(out) == 0 && ok && !std::ferror(out);
}
