// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

// What makes a description an engine, each refusal naming the engine and the key.

#include "EngineDescription.h"

#include "FieldReport.h"
#include "FieldRules.h"
#include "PlanRules.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace Engines {

using FieldModel::Side;
using FieldReport::figure;
using StrictJson::Refusal;

namespace {

// A refusal in both languages; english and chinese say what is wrong with key.
class Judge
{
public:
    explicit Judge(const QString &name) : m_name(name) {}

    bool fail(const QString &key, const QString &english, const QString &chinese)
    {
        refusal = {QStringLiteral("engine \"%1\": \"%2\" %3").arg(m_name, key, english),
                   QString::fromUtf8("光机“%1”：“%2”%3").arg(m_name, key, chinese)};
        return false;
    }

    Refusal refusal;

private:
    QString m_name;
};

// Far beyond any field, and small enough that the lines' arithmetic stays finite.
constexpr double largestSideMm = 1e6;

bool positive(double v)
{
    return v > 0.0 && std::isfinite(v);
}

// Two measuring distances, each one the program plans at, apart.
bool distancesFine(Judge &j, const QString &key, double first, double second)
{
    const auto outside = [](double mm) {
        return !positive(mm) || mm > PlanRules::largestDistanceMm;
    };
    if (outside(first) || outside(second))
        return j.fail(key,
                      QStringLiteral("has a distance outside 0 to %1 mm.")
                          .arg(figure(PlanRules::largestDistanceMm)),
                      QString::fromUtf8("的距离不在 0 到 %1 MM 之内。")
                          .arg(figure(PlanRules::largestDistanceMm)));
    return first != second || j.fail(key, QStringLiteral("has both points at one distance."),
                                     QString::fromUtf8("的两点在同一距离。"));
}

bool fieldPointsFine(Judge &j, const QString &key, const FieldPoints &p)
{
    if (!distancesFine(j, key, p[0].distanceMm, p[1].distanceMm))
        return false;
    for (const FieldPoint &point : p) {
        if (!positive(point.lengthMm) || !positive(point.widthMm))
            return j.fail(key, QStringLiteral("has a side of 0 mm or less."),
                          QString::fromUtf8("有边长为 0 MM 或更小。"));
        if (point.lengthMm > largestSideMm || point.widthMm > largestSideMm)
            return j.fail(key, QStringLiteral("has a side over %1 mm.").arg(figure(largestSideMm)),
                          QString::fromUtf8("有边长超过 %1 MM。").arg(figure(largestSideMm)));
    }
    const bool nearFirst = p[0].distanceMm < p[1].distanceMm;
    const FieldPoint &nearPoint = nearFirst ? p[0] : p[1];
    const FieldPoint &farPoint = nearFirst ? p[1] : p[0];
    if (!(farPoint.lengthMm > nearPoint.lengthMm && farPoint.widthMm > nearPoint.widthMm))
        return j.fail(key, QStringLiteral("must grow with the distance, and it does not."),
                      QString::fromUtf8("须随距离增大，而它没有。"));
    return true;
}

bool depthFine(Judge &j, const Description &e)
{
    const QString key = QStringLiteral("depth");
    if (!distancesFine(j, key, e.depth[0].distanceMm, e.depth[1].distanceMm))
        return false;
    const auto sizeless = [](const DepthPoint &p) {
        return !positive(p.depthMm) || p.depthMm > largestSideMm;
    };
    if (std::any_of(e.depth.begin(), e.depth.end(), sizeless))
        return j.fail(
            key,
            QStringLiteral("has a depth of 0 mm or less, or over %1 mm.")
                .arg(figure(largestSideMm)),
            QString::fromUtf8("有景深为 0 MM 或更小，或超过 %1 MM。").arg(figure(largestSideMm)));
    const bool nearFirst = e.depth[0].distanceMm < e.depth[1].distanceMm;
    if (e.depth[nearFirst ? 1 : 0].depthMm < e.depth[nearFirst ? 0 : 1].depthMm)
        return j.fail(key, QStringLiteral("must not shrink as the distance grows."),
                      QString::fromUtf8("不能随距离增大而减小。"));
    return true;
}

bool nameFine(Judge &j, const QString &name)
{
    const QString key = QStringLiteral("name");
    if (name.isEmpty() || name.size() > maximumName || StrictJson::hasControl(name) ||
        name.trimmed() != name)
        return j.fail(
            key,
            QStringLiteral("must be 1 to %1 characters, without control characters or "
                           "blanks at either end.")
                .arg(maximumName),
            QString::fromUtf8("须为 1 到 %1 个字符，不含控制字符，两端无空白。").arg(maximumName));
    // The command line reads "all" and "engines" as its own words.
    if (FieldRules::builtInIndex(name) >= 0 ||
        name.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("engines"), Qt::CaseInsensitive) == 0)
        return j.fail(key,
                      QStringLiteral("is a built-in engine's name or a word of the command line."),
                      QString::fromUtf8("是内置光机的型号或命令行的用词。"));
    return true;
}

QString lensKey(const Description &e, int i, const char *member)
{
    return e.takesLens ? QStringLiteral("lenses[%1].%2").arg(i).arg(QLatin1String(member))
                       : QLatin1String(member);
}

bool lensesFine(Judge &j, const Description &e)
{
    if (e.lenses.isEmpty() || (!e.takesLens && e.lenses.size() != 1))
        return j.fail(e.takesLens ? QStringLiteral("lenses") : QStringLiteral("projected"),
                      QStringLiteral("is missing: an engine needs its projected field."),
                      QString::fromUtf8("缺失：光机须有投影幅面。"));
    QSet<QString> seen;
    for (int i = 0; i < e.lenses.size(); ++i) {
        const Lens &l = e.lenses.at(i);
        if (e.takesLens &&
            (l.lens.isEmpty() || StrictJson::hasControl(l.lens) || seen.contains(l.lens)))
            return j.fail(
                lensKey(e, i, "lens"),
                QStringLiteral("must be a lens text given once, without control characters."),
                QString::fromUtf8("须为只出现一次的镜头文字，不含控制字符。"));
        seen.insert(l.lens);
        if (l.scanned != e.hasCamera())
            return j.fail(lensKey(e, i, "scanned"),
                          QStringLiteral("must be given for every lens or for none."),
                          QString::fromUtf8("须每个镜头都有或都没有。"));
        if (!fieldPointsFine(j, lensKey(e, i, "projected"), l.projected) ||
            (l.scanned && !fieldPointsFine(j, lensKey(e, i, "scanned"), l.scan)))
            return false;
    }
    return true;
}

// Where the engine is first used: its minimum, or where its every field has a size.
bool sizedFromStart(Judge &j, const Description &e)
{
    const QString key = QStringLiteral("minimum_mm");
    if (!(e.minimumMm >= 0.0) || e.minimumMm >= PlanRules::largestDistanceMm)
        return j.fail(
            key,
            QStringLiteral("must be from 0 to below %1 mm.")
                .arg(figure(PlanRules::largestDistanceMm)),
            QString::fromUtf8("须在 0 到 %1 MM 以内。").arg(figure(PlanRules::largestDistanceMm)));
    double start = e.minimumMm;
    for (const Lens &l : e.lenses) {
        for (const Side side :
             {Side::ProjLength, Side::ProjWidth, Side::ScanLength, Side::ScanWidth}) {
            const double zero = distanceForSize(e, l.lens, side, 0.0) * 10.0;
            if (e.minimumMm > 0.0 && zero >= e.minimumMm)
                return j.fail(key, QStringLiteral("is a distance where a field has no size yet."),
                              QString::fromUtf8("处有幅面尚无大小。"));
            if (!std::isnan(zero))
                start = std::max(start, zero);
        }
    }
    if (e.hasDepth && !(compute(e, e.lenses.first().lens, start / 10.0).depth > 0.0))
        return j.fail(e.minimumMm > 0.0 ? key : QStringLiteral("depth"),
                      QStringLiteral("leaves no depth where the engine is first used (%1 mm).")
                          .arg(figure(start)),
                      QString::fromUtf8("使光机最近可用处（%1 MM）没有景深。").arg(figure(start)));
    return true;
}

} // namespace

Refusal refusal(const Description &engine)
{
    Judge j(engine.name);
    if (nameFine(j, engine.name) && lensesFine(j, engine) &&
        (!engine.hasDepth || depthFine(j, engine)))
        sizedFromStart(j, engine);
    return j.refusal;
}

} // namespace Engines
