// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "CliRequest.h"

#include "CliViews.h"

#include "FieldModel.h"
#include "FieldReport.h"
#include "FieldRules.h"
#include "FieldStl.h"
#include "Numbers.h"
#include "PlanRules.h"
#include "SetUpFile.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <cmath>

namespace {

using FieldModel::Side;
using FieldReport::figure;

// Options that take a value: keepNegativeNumbersPositional keeps the argument after any of these
// with its option, so a value such as one beginning with a minus after --sweep or --overlap stays
// an option value rather than becoming a positional number.
const QStringList optionsWithValues{
    QStringLiteral("--lens"),         QStringLiteral("--sweep"),
    QStringLiteral("--solve-length"), QStringLiteral("--solve-width"),
    QStringLiteral("--fit"),          QStringLiteral("--format"),
    QStringLiteral("--tilt"),         QStringLiteral("--stl"),
    QStringLiteral("--max-distance"), QStringLiteral("--camera-px"),
    QStringLiteral("--projector-px"), QStringLiteral("--views"),
    QStringLiteral("--overlap"),      QStringLiteral("--max-spacing")};

CliStop usage(const QString &message)
{
    return {UsageError, message};
}

// A refusal of the request itself, as against a usage error: the notice, then any detail, each
// ending in a newline, under the Refused status.
CliStop refuse(const QString &notice, const QString &more = QString())
{
    QString message = notice + QLatin1Char('\n');
    if (!more.isEmpty())
        message += more + QLatin1Char('\n');
    return {Refused, message};
}

QString sideName(Side side)
{
    // The names used in solve's messages; a value outside the four sides gives an empty name.
    switch (side) {
    case Side::ProjLength:
        return QStringLiteral("projected long side");
    case Side::ProjWidth:
        return QStringLiteral("projected short side");
    case Side::ScanLength:
        return QStringLiteral("scan long side");
    case Side::ScanWidth:
        return QStringLiteral("scan short side");
    }
    return QString();
}

// A single distance as a sweep of one row.
FieldPlan::Sweep oneRow(int model, double mm)
{
    // FROM and TO are the same distance and the step is 1 mm, so the sweep has exactly one row;
    // solves, fits and single distances all reach the writers as such a sweep.
    return FieldPlan::Sweep(model, mm, mm, 1.0);
}

CliStop solve(CliRequest &request, Side side, double sizeMm)
{
    // The request's model is a valid index by now, since readModel refused any other for a
    // single-model request.
    const FieldRules::ModelInfo &info = *FieldRules::model(request.model);
    const FieldPlan::Solution s = FieldPlan::solve(request.model, request.lens, side, sizeMm);
    switch (s.status) {
    // Found becomes a one-row request at the solved distance; Refused falls out of the switch to
    // the explanation built below.
    case FieldPlan::Solution::Status::Found:
        request.rows = oneRow(request.model, s.distanceMm);
        return {};
    case FieldPlan::Solution::Status::NoCamera:
        return {Refused, QStringLiteral("%1 has no camera, so it has no scan field to solve for.\n")
                             .arg(QString::fromUtf8(info.name))};
    case FieldPlan::Solution::Status::UnknownLens:
        return refuse(QString::fromUtf8(s.notice));
    case FieldPlan::Solution::Status::BadSize:
        return usage(QStringLiteral("The size to solve for must be above 0 mm."));
    case FieldPlan::Solution::Status::Refused:
        break;
    }
    // For a refusal the detail names the side, the size and the distance it would need, say "A
    // projected long side of 300 mm needs a distance of 655 mm"; when that distance is beyond what
    // a distance can be, the sentence ends differently and the refusal returns at once.
    QString more = QStringLiteral("A %1 of %2 mm needs a distance of %3 mm")
                       .arg(sideName(side), figure(sizeMm), figure(s.distanceMm));
    if (s.beyondRange)
        return refuse(s.notice, more + QStringLiteral(", more than a distance can be."));
    more += QLatin1Char('.');
    // Only when the needed distance is nearer than the model's minimum is the smallest reachable
    // size added, the one at that minimum.
    if (info.minimumMm > 0 && s.distanceMm < info.minimumMm)
        more += QStringLiteral(" The smallest %1 of %2 is %3 mm, at its minimum distance of %4 mm.")
                    .arg(sideName(side), QString::fromUtf8(info.name), figure(s.smallestMm),
                         figure(info.minimumMm));
    return refuse(s.notice, more);
}

// "LxW" or "LxWxH" into request.part.
bool readPart(CliRequest &request, const QString &part)
{
    // The height is cleared first so a two-figure "LxW" leaves it at 0 instead of keeping an
    // earlier value; SetUpFile::readPart must read at least one figure and the sizes must pass
    // PlanRules::partSizesValid.
    request.part[2] = 0.0;
    return SetUpFile::readPart(part, request.part) > 0 &&
           PlanRules::partSizesValid(request.part[0], request.part[1], request.part[2]);
}

CliStop badPart()
{
    return usage(
        QStringLiteral("--fit takes LENGTHxWIDTH or LENGTHxWIDTHxHEIGHT in mm: a length and a "
                       "width above 0, a height of 0 or more."));
}

CliStop fit(CliRequest &request, const QString &part)
{
    if (!readPart(request, part))
        return badPart();
    // isFit and the fit are stored before the status is checked, so a refused fit still carries
    // its notice and distance for the message below.
    request.isFit = true;
    request.fit = FieldPlan::fit(request.model, request.lens, request.part[0], request.part[1],
                                 request.part[2]);
    switch (request.fit.status) {
    case FieldPlan::Fit::Status::Found:
        request.rows = oneRow(request.model, request.fit.distanceMm);
        return {};
    case FieldPlan::Fit::Status::UnknownLens:
        return refuse(request.fit.notice);
    case FieldPlan::Fit::Status::BadPart: // sizes were checked above
    case FieldPlan::Fit::Status::Refused:
        break;
    }
    // Refused and BadPart both end here, with the notice and the distance the fit reported.
    return refuse(request.fit.notice,
                  QStringLiteral("The part needs a distance of %1 mm, more than a distance can be.")
                      .arg(figure(request.fit.distanceMm)));
}

// "DEG" or "DEG:length" or "DEG:width".
CliStop readTilt(CliRequest &request, const QString &value)
{
    // The range test is negated so that a NaN angle, for which every comparison is false, is
    // refused too; 90 itself is out.
    if (!SetUpFile::readTilt(value, &request.tiltDeg, &request.tiltAlong) ||
        !(request.tiltDeg >= 0.0 && request.tiltDeg < 90.0))
        return usage(QStringLiteral("--tilt takes DEG[:length|width], with 0 <= DEG < 90."));
    request.isTilted = true;
    return {};
}

// Why a tilted surface has no footprint, one sentence for each way it fails.
QString footprintRefusal(const CliRequest &request, const QString &name)
{
    using Status = FieldGeometry::Footprint::Status;
    // Messages quote the working distance of the first row, the only one, since a tilt is refused
    // with --sweep.
    const FieldGeometry::Footprint &fp = request.setUp.footprint;
    const QString working = figure(request.rows.distanceAt(0));
    const QString tilt = figure(request.tiltDeg);
    // NoField and BadTilt share one sentence; NoFarEdge quotes the steepest usable tilt, and
    // NearBehindEngine both the distance from which this tilt works and the largest tilt at this
    // distance.
    switch (fp.status) {
    case Status::Found:
        return QString();
    case Status::NoField:
    case Status::BadTilt:
        return QStringLiteral("%1's field has no extent at %2 mm, so it has no footprint there.\n")
            .arg(name, working);
    case Status::NoFarEdge:
        return QStringLiteral("A surface tilted %1 degrees is as steep as the edge of %2's field "
                              "or steeper, so the field has no far edge on it; the steepest is "
                              "just below %3 degrees.\n")
            .arg(tilt, name, figure(fp.steepestDeg));
    case Status::NearBehindEngine:
        return QStringLiteral("A surface tilted %1 degrees through %2 mm would reach back behind "
                              "the engine; this tilt works from just beyond %3 mm, and at %2 mm "
                              "the largest tilt is just below %4 degrees.\n")
            .arg(tilt, working, figure(fp.fromMm), figure(fp.largestDeg));
    }
    return QString();
}

// The set-up at the one working distance that the request answers with.
CliStop setUp(CliRequest &request)
{
    // Runs after evaluate: the part's top comes first, then the tilt's footprint, and the working
    // volume is checked only when --stl asked for a file.
    const double working = request.rows.distanceAt(0);
    const QString name = FieldRules::modelName(request.model);
    if (request.isPart && request.setUp.partCheck == PlanRules::Part::TopBehindEngine)
        return {Refused, QStringLiteral("A part %1 mm high standing at %2 mm would reach to the "
                                        "engine or behind it: its top face must stay in front.\n")
                             .arg(figure(request.part[2]), figure(working))};
    if (request.isTilted) {
        if (const QString refusal = footprintRefusal(request, name); !refusal.isEmpty())
            return {Refused, refusal};
    }
    if (request.stlPath.isEmpty())
        return {};
    const FieldGeometry::Volume &volume = request.setUp.volume;
    if (!volume.valid)
        return {Refused, QStringLiteral("%1 gives no depth of field, so it has no working volume "
                                        "to write as STL.\n")
                             .arg(name)};
    // An engine that gives depth still has its volume refused when FieldStl::fits says its extent
    // cannot be written.
    if (!FieldStl::fits(volume))
        return {Refused, QStringLiteral("The working volume at %1 mm reaches farther than an STL "
                                        "file's numbers can.\n")
                             .arg(figure(working))};
    return {};
}

CliStop sweep(CliRequest &request, const QString &range)
{
    // Sweep::parse takes the model and the lens, and its status picks the message: a refused start
    // carries the sweep's own notice, the other failures are usage errors.
    request.rows = FieldPlan::Sweep::parse(request.model, range, request.lens);
    switch (request.rows.status()) {
    case FieldPlan::Sweep::Status::Ok:
        return {};
    case FieldPlan::Sweep::Status::BadRange:
        return usage(QStringLiteral("--sweep takes FROM:TO:STEP, with a STEP above 0."));
    case FieldPlan::Sweep::Status::RefusedStart:
        return refuse(request.rows.notice());
    case FieldPlan::Sweep::Status::Downwards:
        return usage(QStringLiteral("--sweep runs upwards: TO must not be below FROM."));
    case FieldPlan::Sweep::Status::StepTooSmall:
        return usage(QStringLiteral("--sweep's STEP is too small: the last rows would show the "
                                    "same distance."));
    case FieldPlan::Sweep::Status::TooManyRows:
        break;
    }
    // TooManyRows falls out of the switch to report the limit, FieldPlan::maximumRows.
    return usage(
        QStringLiteral("--sweep would print more than %1 rows.").arg(FieldPlan::maximumRows));
}

} // namespace

namespace {
// Declared here so describeOptions can call it before its definition further down.
void describeOutputOptions(QCommandLineParser &parser);
} // namespace

void describeOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Field of a projection engine at a working distance, from the calculator's "
        "calibration.\nPrints the projected and scanned long and short side and the depth "
        "of field, in mm."));
    parser.addHelpOption();
    parser.addVersionOption();
    // The model and lens names in the help come from FieldRules when this runs, so they list
    // whatever engines FieldRules knows at that moment.
    parser.addPositionalArgument(
        QStringLiteral("MODEL"),
        QStringLiteral("Engine model: %1 or an engine of your catalogue (fieldcalc-cli engines "
                       "lists them), or all for every engine and lens.")
            .arg(FieldRules::modelNames()));
    // The third argument shows DISTANCE_MM in brackets in the usage line, since solves, fits,
    // sweeps and plans need none.
    parser.addPositionalArgument(QStringLiteral("DISTANCE_MM"),
                                 QStringLiteral("Working distance in mm."),
                                 QStringLiteral("[DISTANCE_MM]"));
    parser.addOptions({
        {QStringLiteral("lens"),
         QStringLiteral("The lens: R91's size, %1, or a lens of your engine.")
             .arg(FieldRules::lensNames()),
         QStringLiteral("SIZE")},
        {QStringLiteral("sweep"),
         QStringLiteral("One row per distance from FROM up to TO, STEP apart (mm)."),
         QStringLiteral("FROM:TO:STEP")},
        {QStringLiteral("solve-length"),
         QStringLiteral("The distance at which the projected long side is MM."),
         QStringLiteral("MM")},
        {QStringLiteral("solve-width"),
         QStringLiteral("The distance at which the projected short side is MM."),
         QStringLiteral("MM")},
        {QStringLiteral("scan"), QStringLiteral("Solve for the camera's scan side instead.")},
        {QStringLiteral("fit"),
         QStringLiteral("The nearest distance at which the field covers a part of L x W mm (the "
                        "scan field for models with a camera), and with H whether its height "
                        "is inside the depth of field."),
         QStringLiteral("LxW[xH]")},
        {QStringLiteral("tilt"),
         QStringLiteral("Where the field meets a surface through the working point, tilted by "
                        "DEG about the short side, so the long side runs up the slope (or the "
                        "short side, with :width)."),
         QStringLiteral("DEG[:length|width]")},
    });
    describeOutputOptions(parser);
}

namespace {

// The options that add to one distance's answer, and those that keep it.
void describeOutputOptions(QCommandLineParser &parser)
{
    // --format defaults to "text", so parser.value("format") is text when the option is absent,
    // which the format checks rely on; the other options have no default and read as empty when
    // absent.
    parser.addOptions({
        {QStringLiteral("stl"),
         QStringLiteral("Write the in-focus working volume to FILE as an STL solid, in mm from "
                        "the engine: +Z along the axis, X along the long side. With - the STL "
                        "goes to standard output instead of the figures."),
         QStringLiteral("FILE")},
        {QStringLiteral("max-distance"),
         QStringLiteral("With all or --views: the farthest working distance the engine may "
                        "have."),
         QStringLiteral("MM")},
        {QStringLiteral("views"),
         QStringLiteral("The views that cover a part of L x W mm (and H) larger than one field: "
                        "how many, where (mm from the part's centre) and with what overlap; "
                        "without DISTANCE_MM at the nearest distance with the fewest views."),
         QStringLiteral("LxW[xH]")},
        {QStringLiteral("overlap"),
         QStringLiteral("With --views: the overlap of neighbouring views, 0 to 90 (default 20)."),
         QStringLiteral("PCT")},
        {QStringLiteral("max-spacing"),
         QStringLiteral("With --views: the coarsest mm per pixel allowed of the planned field "
                        "(needs its --camera-px or --projector-px)."),
         QStringLiteral("MM")},
        {QStringLiteral("camera-px"),
         QStringLiteral("The camera's pixels, W along the scan field's long side: adds the mm "
                        "per pixel of the scan field."),
         QStringLiteral("WxH")},
        {QStringLiteral("projector-px"),
         QStringLiteral("The projector's pixels: adds the mm per pixel of the projected field."),
         QStringLiteral("WxH")},
        {QStringLiteral("part"),
         QStringLiteral("With one distance: a part of L x W mm (and H) standing under the "
                        "engine, focused at its mid-height: where its top face is, whether the "
                        "field covers it there and whether its height is inside the depth."),
         QStringLiteral("LxW[xH]")},
        {QStringLiteral("setup"),
         QStringLiteral("Take the model, distance, part, tilt, lens and pixels from a set-up "
                        "file, or from a link to the web page (its address or its #fragment); "
                        "the command line overrides them."),
         QStringLiteral("FILE|LINK")},
        {QStringLiteral("save-setup"),
         QStringLiteral("Write the request as a set-up file (.fieldcalc); with - to standard "
                        "output instead of the figures."),
         QStringLiteral("FILE")},
        {QStringLiteral("link"),
         QStringLiteral("Print the web page's link fragment for the request instead of the "
                        "figures.")},
        {QStringLiteral("format"), QStringLiteral("text, csv or json (default text)."),
         QStringLiteral("FORMAT"), QStringLiteral("text")},
        {QStringLiteral("engines"),
         QStringLiteral("Add the engines of this catalogue file to those of your own catalogue "
                        "for this call. \"fieldcalc-cli engines\" lists every engine."),
         QStringLiteral("FILE")},
    });
}

} // namespace

// QCommandLineParser would take an argument such as "-20" for options, so numbers starting with a
// minus are moved behind a "--", where they can only be positional. For example prog M -20 --lens
// 6 becomes prog M --lens 6 -- -20.
QStringList keepNegativeNumbersPositional(const QStringList &arguments)
{
    QStringList options{arguments.value(0)};
    QStringList positional;
    bool valueNext = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // The argument after an option that takes a value is kept beside it untouched, whatever it
        // looks like.
        if (valueNext) {
            options << argument;
            valueNext = false;
            continue;
        }
        // Everything after an explicit "--" is positional already and is moved behind the single
        // "--" added at the end.
        if (argument == QLatin1String("--")) {
            positional += arguments.mid(i + 1);
            break;
        }
        bool isNumber = false;
        argument.toDouble(&isNumber);
        if (isNumber && argument.startsWith(QLatin1Char('-'))) {
            positional << argument;
            continue;
        }
        options << argument;
        // Only the bare form "--lens" waits for a value; "--lens=6" carries its own and matches
        // nothing in the list.
        valueNext = optionsWithValues.contains(argument);
    }
    // The result always ends in "--", even with no positional arguments after it.
    return options + QStringList{QStringLiteral("--")} + positional;
}

namespace {

bool isAll(const QString &text)
{
    // Surrounding spaces and letter case are ignored, so " ALL " means all.
    return text.trimmed().compare(QLatin1String("all"), Qt::CaseInsensitive) == 0;
}

bool findsDistance(const QCommandLineParser &parser)
{
    // These options find their own distance, so a plan's working distance and a plan's part are
    // not taken when any of them is set.
    return parser.isSet(QStringLiteral("fit")) || parser.isSet(QStringLiteral("sweep")) ||
           parser.isSet(QStringLiteral("solve-length")) ||
           parser.isSet(QStringLiteral("solve-width"));
}

// MODEL and DISTANCE_MM as the command line gives them, or the plan's where it
// leaves them out: a lone word that names no model is then the distance.
struct Positional
{
    QString modelText;          // empty: the plan's model
    bool distanceGiven = false; // typed, or the plan's
    // Set when the plan's working distance stands in for DISTANCE_MM.
    bool planDistance = false;
    // The typed distance, empty when none was given.
    QString distanceText;
};

CliStop readPositional(const QCommandLineParser &parser, const SetUp *plan, Positional *p)
{
    QStringList given = parser.positionalArguments();
    const auto namesModel = [](const QString &text) {
        return FieldRules::modelIndex(text) >= 0 || isAll(text);
    };
    // With a plan, a missing or non-model first argument gets an empty model put before it, so
    // "--setup f 500" reads 500 as the distance and keeps the plan's model.
    if (plan && (given.isEmpty() || !namesModel(given.first())))
        given.prepend(QString());
    if (given.isEmpty())
        return usage(QStringLiteral("Give a MODEL and, unless solving, fitting or sweeping, a "
                                    "DISTANCE_MM."));
    // A third positional argument is refused, and named in the message.
    if (given.size() > 2)
        return usage(QStringLiteral("One distance too many: %1. Give one DISTANCE_MM, or "
                                    "--sweep for several.")
                         .arg(given.at(2)));
    p->modelText = given.at(0);
    // The plan's distance is used only when none was typed and no option finds one; distanceGiven
    // then counts it toward readRequest's one-of check.
    p->planDistance = plan && given.size() < 2 && !findsDistance(parser);
    p->distanceGiven = given.size() == 2 || p->planDistance;
    p->distanceText = given.value(1);
    return {};
}

// The model and the output format.
CliStop readModel(const QCommandLineParser &parser, const Positional &p, CliRequest &request)
{
    // An empty model text takes the plan's model; "all" sets allModels and leaves the lookup's own
    // result in model.
    request.model =
        p.modelText.isEmpty() ? request.plan->model : FieldRules::modelIndex(p.modelText);
    request.allModels = !p.modelText.isEmpty() && isAll(p.modelText);
    // A negative index is an unknown name unless the text was all.
    if (request.model < 0 && !request.allModels)
        return usage(QStringLiteral("Unknown model \"%1\": %2, or all.")
                         .arg(p.modelText, FieldRules::modelNames()));

    // Text is the default, so only csv and json change request.format; any other value is a usage
    // error.
    const QString format = parser.value(QStringLiteral("format"));
    if (format == QLatin1String("csv"))
        request.format = Format::Csv;
    else if (format == QLatin1String("json"))
        request.format = Format::Json;
    else if (format != QLatin1String("text"))
        return usage(QStringLiteral("--format is text, csv or json."));
    return {};
}

// The plan's lens, pixels and table go with its own model only.
const SetUp *samePlan(const CliRequest &request)
{
    // Null rather than the plan when the models differ, so callers fall back to the command line;
    // title, part and tilt are taken without this check.
    return request.plan && request.plan->model == request.model ? request.plan : nullptr;
}

// The part and the tilt of the plan, where the command line leaves them out.
void takePlansPartAndTilt(const QCommandLineParser &parser, CliRequest &request)
{
    const SetUp *plan = request.plan;
    if (!plan)
        return;
    // A plan's tilt is dropped under --sweep, where a tilt would be refused, and replaced by any
    // --tilt.
    if (plan->tilted && !parser.isSet(QStringLiteral("tilt")) &&
        !parser.isSet(QStringLiteral("sweep"))) {
        request.isTilted = true;
        request.tiltDeg = plan->tiltDeg;
        request.tiltAlong = plan->along;
    }
    // A plan's part is taken only when no option finds a distance, matching readSetUp's refusal of
    // --part with any such option.
    if (plan->partEntered && !parser.isSet(QStringLiteral("part")) && !findsDistance(parser)) {
        request.part[0] = plan->partLength;
        request.part[1] = plan->partWidth;
        request.part[2] = plan->partHeight;
        request.isPart = true;
    }
}

// The files and the link to write: a name for each, at most one "-".
CliStop readOutputs(const QCommandLineParser &parser, CliRequest &request)
{
    request.stlPath = parser.value(QStringLiteral("stl"));
    request.saveSetUpPath = parser.value(QStringLiteral("save-setup"));
    for (const char *option : {"stl", "save-setup"}) {
        // An option given with an empty value, such as --stl=, is a usage error rather than a file
        // with no name.
        if (parser.isSet(QLatin1String(option)) && parser.value(QLatin1String(option)).isEmpty())
            return usage(QStringLiteral("--%1 takes a file name, or - for standard output.")
                             .arg(QLatin1String(option)));
    }
    request.link = parser.isSet(QStringLiteral("link"));
    const QString standardOutput = QStringLiteral("-");
    // Each bool counts as 0 or 1, so the sum is the number of outputs sent to standard output.
    if (int(request.link) + int(request.stlPath == standardOutput) +
            int(request.saveSetUpPath == standardOutput) >
        1)
        return usage(QStringLiteral("Only one of --link, --stl - and --save-setup - can go to "
                                    "standard output."));
    return {};
}

// --tilt and --stl, which need one working distance.
CliStop readSetUp(const QCommandLineParser &parser, bool sweeping, CliRequest &request)
{
    // Checks run in this order: tilt and STL against a sweep, the tilt's value, the output names,
    // link and save-setup against a sweep, then the part.
    if (sweeping && (parser.isSet(QStringLiteral("tilt")) || parser.isSet(QStringLiteral("stl"))))
        return usage(QStringLiteral("--tilt and --stl go with one distance, a solve or a fit, "
                                    "not with --sweep."));
    if (parser.isSet(QStringLiteral("tilt"))) {
        CliStop stop = readTilt(request, parser.value(QStringLiteral("tilt")));
        if (stop.status != Success)
            return stop;
    }
    if (CliStop stop = readOutputs(parser, request); stop.status != Success)
        return stop;
    if (sweeping && (request.link || !request.saveSetUpPath.isEmpty()))
        return usage(QStringLiteral("--save-setup and --link go with one distance, a solve or a "
                                    "fit, not with --sweep."));
    // Without --part the plan may still supply a part and a tilt; with --part neither the plan's
    // part nor its tilt is taken.
    if (!parser.isSet(QStringLiteral("part"))) {
        takePlansPartAndTilt(parser, request);
        return {};
    }
    if (findsDistance(parser))
        return usage(QStringLiteral("--part goes with one DISTANCE_MM; --fit finds the distance "
                                    "for a part."));
    if (!readPart(request, parser.value(QStringLiteral("part"))))
        return usage(QStringLiteral("--part takes LENGTHxWIDTH or LENGTHxWIDTHxHEIGHT in mm: a "
                                    "length and a width above 0, a height of 0 or more."));
    request.isPart = true;
    return {};
}

// The lens only selects R91's calibration; the window ignores it for the others.
void readLens(const QCommandLineParser &parser, CliRequest &request)
{
    const FieldRules::ModelInfo &info = *FieldRules::model(request.model);
    const SetUp *plan = samePlan(request);
    // For a model that takes a lens: the plan's lens when --lens is absent and the plan is for
    // this model, else the --lens value, which is empty when the option is absent. For any other
    // model --lens only adds a warning and request.lens is not changed.
    if (info.takesLens && !parser.isSet(QStringLiteral("lens")) && plan)
        request.lens = plan->lens;
    else if (info.takesLens)
        request.lens = parser.value(QStringLiteral("lens"));
    else if (parser.isSet(QStringLiteral("lens")))
        request.warnings << QStringLiteral("%1 has no lens choice: --lens %2 is ignored.")
                                .arg(QString::fromUtf8(info.name),
                                     parser.value(QStringLiteral("lens")));
}

// The side and size of --solve-length or --solve-width; false for a size that is
// no number.
bool readSide(const QCommandLineParser &parser, bool solveLength, Side *side, double *size)
{
    const QString option =
        solveLength ? QStringLiteral("solve-length") : QStringLiteral("solve-width");
    // --scan swaps the projected side for the camera's scan side, keeping length or width as
    // asked.
    const bool scan = parser.isSet(QStringLiteral("scan"));
    *side = solveLength ? (scan ? Side::ScanLength : Side::ProjLength)
                        : (scan ? Side::ScanWidth : Side::ProjWidth);
    // The size must read as a number, be above 0 and be finite; a NaN fails the comparison and
    // infinity the isfinite test.
    return Numbers::read(parser.value(option), size) && *size > 0.0 && std::isfinite(*size);
}

CliStop badSize(bool solveLength)
{
    return usage(
        QStringLiteral("--%1 takes a size in mm, above 0.")
            .arg(solveLength ? QLatin1String("solve-length") : QLatin1String("solve-width")));
}

// DISTANCE_MM, which must at least be a number.
bool readDistance(const QString &text, double *mm, CliStop *stop)
{
    // Only that the text is a number is checked here; whether the model accepts the distance is
    // left to the callers. *stop is written only on failure.
    if (Numbers::read(text, mm))
        return true;
    *stop = usage(Numbers::notANumberEnglish(text) +
                  QStringLiteral(": DISTANCE_MM is a working distance in mm."));
    return false;
}

CliStop readSolve(const QCommandLineParser &parser, bool solveLength, CliRequest &request)
{
    Side side = Side::ProjLength;
    double size = 0.0;
    if (!readSide(parser, solveLength, &side, &size))
        return badSize(solveLength);
    return solve(request, side, size);
}

// --camera-px and --projector-px, for one model.
CliStop readPixels(const QCommandLineParser &parser, CliRequest &request)
{
    // Each option is paired with the field it fills, so one loop reads both.
    const struct
    {
        const char *option;
        PointSpacing::Pixels *pixels;
    } given[] = {{"camera-px", &request.cameraPixels}, {"projector-px", &request.projectorPixels}};
    // The plan's pixels, for the same model only, come first so that each option given on the
    // command line overrides its own field alone.
    if (const SetUp *plan = samePlan(request)) {
        request.cameraPixels = plan->cameraPixels;
        request.projectorPixels = plan->projectorPixels;
    }
    for (const auto &g : given) {
        const QString option = QLatin1String(g.option);
        if (parser.isSet(option) && !PointSpacing::parse(parser.value(option), g.pixels))
            return usage(QStringLiteral("--%1 takes WxH, whole numbers of pixels from 1 to %2.")
                             .arg(option)
                             .arg(PointSpacing::maximumPixels));
    }
    const FieldRules::ModelInfo &info = *FieldRules::model(request.model);
    // Camera pixels, typed or from the plan, are refused for a model without a camera; projector
    // pixels have no such check.
    if (request.cameraPixels.known() && !info.hasCamera)
        return usage(QStringLiteral("%1 has no camera: --camera-px goes with a model that has one.")
                         .arg(QString::fromUtf8(info.name)));
    return {};
}

// MODEL all: the job asked of every model and lens.
CliStop readSelection(const QCommandLineParser &parser, CliRequest &request)
{
    // Checked before anything is read, so none of these single-model options reaches the job.
    for (const char *option : {"sweep", "tilt", "stl", "lens", "camera-px", "projector-px", "part",
                               "setup", "save-setup", "link"})
        if (parser.isSet(QLatin1String(option)))
            return usage(
                QStringLiteral("--%1 goes with one model, not all.").arg(QLatin1String(option)));
    FieldSelection::Job &job = request.job;
    if (parser.isSet(QStringLiteral("max-distance"))) {
        // --max-distance becomes the job's room; without it the job keeps its own default.
        const bool ok = Numbers::read(parser.value(QStringLiteral("max-distance")), &job.roomMm);
        if (!ok || !(job.roomMm > 0.0) || !std::isfinite(job.roomMm))
            return usage(QStringLiteral("--max-distance takes a distance in mm, above 0."));
    }
    const bool solveLength = parser.isSet(QStringLiteral("solve-length"));
    // One of three kinds of job: a fit keeps the job's default kind and only fills in the part, a
    // solve sets Side, and anything else is a plain distance.
    if (parser.isSet(QStringLiteral("fit"))) {
        if (!readPart(request, parser.value(QStringLiteral("fit"))))
            return badPart();
        request.isFit = true;
        job.lengthMm = request.part[0];
        job.widthMm = request.part[1];
        job.heightMm = request.part[2];
    } else if (solveLength || parser.isSet(QStringLiteral("solve-width"))) {
        job.kind = FieldSelection::Job::Kind::Side;
        if (!readSide(parser, solveLength, &job.side, &job.sizeMm))
            return badSize(solveLength);
    } else {
        job.kind = FieldSelection::Job::Kind::Distance;
        CliStop stop;
        // The distance is the second positional argument, after the word all.
        if (!readDistance(parser.positionalArguments().at(1), &job.distanceMm, &stop))
            return stop;
    }
    // Every engine's answer is computed and ranked here, once; writeAnswers only prints
    // request.answers.
    request.answers = FieldSelection::select(job);
    FieldSelection::rank(request.answers);
    return {};
}

// --views, at the distance given or at one the plan chooses.
CliStop readViewsRequest(const QCommandLineParser &parser, const Positional &positional,
                         CliRequest &request)
{
    // NaN stands for no distance, neither typed nor the plan's, and is passed on to readViews as
    // such.
    double mm = std::nan("");
    CliStop stop;
    if (positional.planDistance)
        mm = request.plan->workingMm;
    else if (positional.distanceGiven && !readDistance(positional.distanceText, &mm, &stop))
        return stop;
    // With all there is no single model whose lens to read.
    if (!request.allModels)
        readLens(parser, request);
    // --views goes through the same output-name checks as a single distance.
    if ((stop = readOutputs(parser, request)).status != Success)
        return stop;
    return readViews(parser, mm, request);
}

// Everything but the set-up.
CliStop readRequest(const QCommandLineParser &parser, CliRequest &request)
{
    Positional positional;
    CliStop stop = readPositional(parser, request.plan, &positional);
    if (stop.status == Success)
        stop = readModel(parser, positional, request);
    if (stop.status != Success)
        return stop;
    // A plan that has views carries on as a views request unless the command line finds a distance
    // or gives a part.
    const bool plansViews = request.plan && request.plan->views.given && !findsDistance(parser) &&
                            !parser.isSet(QStringLiteral("part"));
    if (parser.isSet(QStringLiteral("views")) || plansViews)
        return readViewsRequest(parser, positional, request);
    const bool solveLength = parser.isSet(QStringLiteral("solve-length"));
    const bool solveWidth = parser.isSet(QStringLiteral("solve-width"));
    const bool sweeping = parser.isSet(QStringLiteral("sweep"));
    const bool fitting = parser.isSet(QStringLiteral("fit"));
    // Exactly one way of getting the distance: a typed distance plus --sweep counts 2 and is
    // refused, as is a call with none of them.
    if (int(positional.distanceGiven) + int(solveLength) + int(solveWidth) + int(sweeping) +
            int(fitting) !=
        1)
        return usage(QStringLiteral("Give exactly one of DISTANCE_MM, --sweep, --solve-length, "
                                    "--solve-width and --fit."));
    if (parser.isSet(QStringLiteral("scan")) && !solveLength && !solveWidth)
        return usage(QStringLiteral("--scan goes with --solve-length or --solve-width."));
    if (request.allModels)
        return readSelection(parser, request);
    // With --views and all handled above, --max-distance, --overlap and --max-spacing have nothing
    // to apply to.
    if (parser.isSet(QStringLiteral("max-distance")))
        return usage(QStringLiteral("--max-distance goes with all or --views."));
    for (const char *option : {"overlap", "max-spacing"}) {
        if (parser.isSet(QLatin1String(option)))
            return usage(QStringLiteral("--%1 goes with --views.").arg(QLatin1String(option)));
    }
    // The set-up options and the pixels are read before the lens, and the lens before the solve
    // and the fit, which compute with request.lens.
    if ((stop = readSetUp(parser, sweeping, request)).status != Success ||
        (stop = readPixels(parser, request)).status != Success)
        return stop;
    readLens(parser, request);

    if (solveLength || solveWidth)
        return readSolve(parser, solveLength, request);
    if (fitting)
        return fit(request, parser.value(QStringLiteral("fit")));
    // As the window does: the distance first, then the lens.
    request.isSweep = sweeping;
    if (sweeping) {
        if ((stop = sweep(request, parser.value(QStringLiteral("sweep")))).status != Success)
            return stop;
    } else {
        // With planDistance the plan's working distance is used as it stands; a typed one must
        // first read as a number.
        double mm = positional.planDistance ? request.plan->workingMm : 0.0;
        if (!positional.planDistance && !readDistance(positional.distanceText, &mm, &stop))
            return stop;
        if (const QString notice = PlanRules::distanceRefusal(request.model, request.lens, mm);
            !notice.isEmpty())
            return refuse(notice);
        request.rows = oneRow(request.model, mm);
    }
    // The lens check comes after the rows are set, so a sweep and a single distance both get it;
    // solves and fits returned earlier.
    if (FieldRules::model(request.model)->takesLens &&
        !FieldRules::knowsLens(request.model, request.lens))
        return refuse(FieldRules::wrongLensNotice);
    return {};
}

} // namespace

CliStop makeRequest(const QCommandLineParser &parser, CliRequest &request)
{
    CliStop stop = readRequest(parser, request);
    // MODEL all ends here: its answers are complete, and it takes no title, table or set-up.
    if (stop.status != Success || request.allModels)
        return stop;
    if (request.plan) {
        request.title = request.plan->title;
        // The title always comes from the plan; its table only when the plan is for the same
        // model.
        if (samePlan(request))
            request.table = request.plan->table;
    }
    // The set-up is evaluated only when a part, a tilt or an STL file needs it; otherwise
    // request.setUp stays as it was.
    if (!request.isPart && !request.isTilted && request.stlPath.isEmpty())
        return stop;
    // evaluate runs on a set-up built from the request itself, so a plan's values reach it only
    // through the fields already copied into the request.
    request.setUp = evaluate(setUpOf(request));
    return setUp(request);
}

SetUp setUpOf(const CliRequest &request)
{
    // Copies the request into a set-up, taking the working distance from the first row; a part is
    // entered for --part and --fit alike.
    SetUp s;
    s.model = request.model;
    s.lens = request.lens;
    s.workingMm = request.rows.distanceAt(0);
    s.partEntered = request.isPart || request.isFit;
    s.partLength = request.part[0];
    s.partWidth = request.part[1];
    s.partHeight = request.part[2];
    s.tilted = request.isTilted;
    s.tiltDeg = request.tiltDeg;
    s.along = request.tiltAlong;
    s.cameraPixels = request.cameraPixels;
    s.projectorPixels = request.projectorPixels;
    s.title = request.title;
    s.table = request.table;
    // A views request with at least one layout overrides the distance with the first layout's and
    // the part with the views job's; the overlap is stored times 100, so 0.2 in the job becomes
    // 20.
    if (request.isViews && !request.views.isEmpty()) {
        const FieldViews::Job &job = request.viewsJob;
        s.workingMm = request.views.first().layout.distanceMm;
        s.partEntered = true;
        s.partLength = job.lengthMm;
        s.partWidth = job.widthMm;
        s.partHeight = job.heightMm;
        s.views = {true, job.overlap * 100.0, job.maxSpacingMm};
    }
    return s;
}

CliStop readPlan(const QCommandLineParser &parser, SetUp *plan)
{
    // A link is any text starting with "#" or with a lowercase scheme followed by "://"; anything
    // else, such as a path on disk, is read as a file.
    const QString path = parser.value(QStringLiteral("setup"));
    // A link, as the page's address or only its fragment, or else a file.
    const bool link = path.startsWith(QLatin1Char('#')) ||
                      path.contains(QRegularExpression(QStringLiteral("^[a-z]+://")));
    SetUpFile::Refusal why;
    if (!(link ? SetUpFile::fromFragment(path, plan, &why) : SetUpFile::readFile(path, plan, &why)))
        return usage(QStringLiteral("%1 is refused: %2").arg(path, why.english));
    return {};
}
