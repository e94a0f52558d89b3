// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "CliEngines.h"

#include "EngineCatalogue.h"
#include "FieldPlan.h"
#include "FieldReport.h"
#include "FieldRules.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

using FieldReport::figure;

namespace {

// Both catalogue failures, the user's own file and the --engines file, end the run as a usage
// error whose message names the path and gives the refusal's English reason.
CliStop unreadable(const QString &path, const StrictJson::Refusal &why)
{
    return {UsageError, QStringLiteral("fieldcalc-cli: the engine catalogue %1 cannot be used: %2")
                            .arg(path, why.english)};
}

// Each engine, built-in ones first, with whether it is built in.
QVector<QPair<Engines::Description, bool>> everyEngine()
{
    // Built-in engines come first, by model index from 0 up to modelCount - 1, then the
    // catalogue's engines in their own order; the flag beside each marks the built-in ones for the
    // "(built-in)" text and the built_in column.
    QVector<QPair<Engines::Description, bool>> all;
    for (int model = 0; model < FieldRules::modelCount; ++model)
        all.append({Engines::builtIn(model), true});
    for (const Engines::Description &e : FieldRules::catalogue())
        all.append({e, false});
    return all;
}

QString pointsText(const Engines::FieldPoints &p)
{
    // Only the first two points are shown, each as length by width at its distance, so a point of,
    // say, 300 by 200 mm at 500 mm reads "300 x 200 mm at 500 mm".
    return QStringLiteral("%1 x %2 mm at %3 mm, %4 x %5 mm at %6 mm")
        .arg(figure(p[0].lengthMm), figure(p[0].widthMm), figure(p[0].distanceMm),
             figure(p[1].lengthMm), figure(p[1].widthMm), figure(p[1].distanceMm));
}

QString textOf(const Engines::Description &e, bool builtIn)
{
    // The header line carries ", from N mm" only when minimumMm is above 0, so an engine without a
    // minimum distance shows just its name and any built-in mark.
    QString text =
        e.name + (builtIn ? QStringLiteral(" (built-in)") : QString()) +
        (e.minimumMm > 0.0 ? QStringLiteral(", from %1 mm").arg(figure(e.minimumMm)) : QString()) +
        QLatin1Char('\n');
    for (const Engines::Lens &l : e.lenses) {
        // Engines that take no lens get a bare two-space indent instead of a "lens X: " prefix, so
        // their lines still sit under the header.
        const QString lens =
            e.takesLens ? QStringLiteral("  lens %1: ").arg(l.lens) : QStringLiteral("  ");
        text += lens + QStringLiteral("projected ") + pointsText(l.projected) + QLatin1Char('\n');
        if (l.scanned)
            text += lens + QStringLiteral("scanned ") + pointsText(l.scan) + QLatin1Char('\n');
    }
    // The depth line gives the two calibrated depths, each at its distance, and is written only
    // for engines that have depth.
    if (e.hasDepth)
        text += QStringLiteral("  depth \u00B1%1 mm at %2 mm, \u00B1%3 mm at %4 mm\n")
                    .arg(figure(e.depth[0].depthMm), figure(e.depth[0].distanceMm),
                         figure(e.depth[1].depthMm), figure(e.depth[1].distanceMm));
    return text;
}

QString csvOf(const Engines::Description &e, bool builtIn)
{
    QString csv;
    // Every row ends with the minimum, left empty when the engine has none, so each row has the
    // nine cells of the header written in engineList.
    const QString minimum = e.minimumMm > 0.0 ? figure(e.minimumMm) : QString();
    const auto row = [&](const QString &lens, const char *field, const QStringList &cells) {
        csv += FieldPlan::csvLine(
            QStringList{e.name, builtIn ? "true" : "false", lens, QLatin1String(field)} + cells +
            QStringList{minimum});
    };
    for (const Engines::Lens &l : e.lenses) {
        // Field rows leave the depth cell empty, and the depth rows below leave lens, length and
        // width empty, so one table holds both kinds.
        for (const Engines::FieldPoint &p : l.projected)
            row(l.lens, "projected",
                {figure(p.distanceMm), figure(p.lengthMm), figure(p.widthMm), {}});
        for (const Engines::FieldPoint &p : l.scan)
            if (l.scanned)
                row(l.lens, "scanned",
                    {figure(p.distanceMm), figure(p.lengthMm), figure(p.widthMm), {}});
    }
    for (const Engines::DepthPoint &p : e.depth)
        if (e.hasDepth)
            row(QString(), "depth", {figure(p.distanceMm), {}, {}, figure(p.depthMm)});
    return csv;
}

} // namespace

bool asksForEngines(const QCommandLineParser &parser)
{
    // Only a lone "engines" asks for the list; the word followed by any other positional argument
    // does not.
    const QStringList given = parser.positionalArguments();
    return given.size() == 1 && given.first() == QLatin1String("engines");
}

CliStop loadEngines(const QCommandLineParser &parser)
{
    // The user's catalogue is read first and the --engines file joined onto it, so a refusal from
    // join, such as a name in both, is reported against the --engines file.
    QVector<Engines::Description> engines;
    StrictJson::Refusal why;
    const QString userPath = EngineCatalogue::userPath();
    // No catalogue is an empty one.
    if (QFileInfo::exists(userPath) && !EngineCatalogue::readFile(userPath, &engines, &why))
        return unreadable(userPath, why);
    const QString extraPath = parser.value(QStringLiteral("engines"));
    if (parser.isSet(QStringLiteral("engines"))) {
        QVector<Engines::Description> extra;
        if (!EngineCatalogue::readFile(extraPath, &extra, &why) ||
            !EngineCatalogue::join(engines, extra, &engines, &why))
            return unreadable(extraPath, why);
    }
    // The catalogue is replaced only after both files are read and joined, so every refusal
    // returns before FieldRules is touched.
    FieldRules::setCatalogue(engines);
    return {};
}

namespace {

QString engineList(Format format)
{
    QString out;
    if (format == Format::Csv)
        out = QStringLiteral("engine,built_in,lens,field,distance_mm,length_mm,width_mm,depth_mm,"
                             "minimum_mm\n");
    // The JSON array is filled on every pass whatever the format, but only the JSON format writes
    // it, replacing the otherwise empty text.
    QJsonArray json;
    for (const auto &[engine, builtIn] : everyEngine()) {
        if (format == Format::Text)
            out += textOf(engine, builtIn);
        else if (format == Format::Csv)
            out += csvOf(engine, builtIn);
        QJsonObject o = Engines::toJson(engine);
        o.insert(QStringLiteral("built_in"), builtIn);
        json.append(o);
    }
    if (format == Format::Json)
        out = QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("engines"), json}})
                                    .toJson(QJsonDocument::Indented));
    return out;
}

} // namespace

CliStop listEngines(const QCommandLineParser &parser, QString *list)
{
    // The option defaults to text, so with no --format the check passes; on a usage error *list is
    // left untouched.
    const QString format = parser.value(QStringLiteral("format"));
    if (format != QLatin1String("text") && format != QLatin1String("csv") &&
        format != QLatin1String("json"))
        return {UsageError, QStringLiteral("--format is text, csv or json.")};
    *list = engineList(format == QLatin1String("csv")    ? Format::Csv
                       : format == QLatin1String("json") ? Format::Json
                                                         : Format::Text);
    return {};
}

QString planEngineWarning(const SetUp &plan)
{
    // The plan's model is turned into its name and back into an index: when the name now resolves
    // to a different index, the catalogue has another engine under that name. No warning when
    // FieldRules::engine gives nothing for the plan's model, when the name resolves to no model,
    // or when the round trip lands on the same index.
    const int named = FieldRules::modelIndex(FieldRules::modelName(plan.model));
    if (!FieldRules::engine(plan.model) || named < 0 || named == plan.model)
        return QString();
    return QStringLiteral("the set-up's engine \"%1\" differs from the catalogue's; the "
                          "set-up's own is used.")
        .arg(FieldRules::modelName(plan.model));
}
