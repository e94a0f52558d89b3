// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

// An engine description as JSON, the same in a catalogue and in a set-up.

#include "EngineDescription.h"

#include <QJsonArray>

namespace Engines {

using StrictJson::Reader;
using StrictJson::Refusal;

namespace {

QJsonArray fieldJson(const FieldPoints &points)
{
    QJsonArray a;
    for (const FieldPoint &p : points)
        a.append(QJsonObject{{QStringLiteral("distance_mm"), p.distanceMm},
                             {QStringLiteral("length_mm"), p.lengthMm},
                             {QStringLiteral("width_mm"), p.widthMm}});
    return a;
}

// Two objects under key, or a refusal.
bool twoPoints(Reader &r, const QJsonObject &o, const char *key, QJsonObject points[2], bool *given)
{
    const QJsonValue v = o.value(QLatin1String(key));
    *given = !v.isUndefined() && !v.isNull();
    if (!*given)
        return true;
    const QJsonArray a = v.toArray();
    if (!v.isArray() || a.size() != 2 || !a.at(0).isObject() || !a.at(1).isObject())
        return r.fail(
            QStringLiteral("\"%1\" must be a list of two points.").arg(QLatin1String(key)),
            QString::fromUtf8("“%1”须为两个点的列表。").arg(QLatin1String(key)));
    points[0] = a.at(0).toObject();
    points[1] = a.at(1).toObject();
    return true;
}

bool readField(Reader &r, const QJsonObject &o, const char *key, FieldPoints *points, bool *given)
{
    QJsonObject p[2];
    if (!twoPoints(r, o, key, p, given))
        return false;
    for (int i = 0; *given && i < 2; ++i) {
        FieldPoint &point = (*points)[static_cast<std::size_t>(i)];
        if (!r.known(p[i], {"distance_mm", "length_mm", "width_mm"},
                     QStringLiteral("a point of \"%1\"").arg(QLatin1String(key)),
                     QString::fromUtf8("“%1”的点").arg(QLatin1String(key))) ||
            !r.number(p[i], "distance_mm", &point.distanceMm, true) ||
            !r.number(p[i], "length_mm", &point.lengthMm, true) ||
            !r.number(p[i], "width_mm", &point.widthMm, true))
            return false;
    }
    return true;
}

bool readDepth(Reader &r, const QJsonObject &o, Description &e)
{
    QJsonObject p[2];
    if (!twoPoints(r, o, "depth", p, &e.hasDepth))
        return false;
    for (int i = 0; e.hasDepth && i < 2; ++i) {
        DepthPoint &point = e.depth[static_cast<std::size_t>(i)];
        if (!r.known(p[i], {"distance_mm", "depth_mm"}, QStringLiteral("a point of \"depth\""),
                     QString::fromUtf8("“depth”的点")) ||
            !r.number(p[i], "distance_mm", &point.distanceMm, true) ||
            !r.number(p[i], "depth_mm", &point.depthMm, true))
            return false;
    }
    return true;
}

bool readLens(Reader &r, const QJsonObject &o, Lens *lens)
{
    bool given = false;
    return r.known(o, {"lens", "projected", "scanned"}, QStringLiteral("a lens"),
                   QString::fromUtf8("镜头")) &&
           r.text(o, "lens", &lens->lens, &given) && (given || r.missing("lens")) &&
           readField(r, o, "projected", &lens->projected, &given) &&
           (given || r.missing("projected")) &&
           readField(r, o, "scanned", &lens->scan, &lens->scanned);
}

bool readLenses(Reader &r, const QJsonObject &o, Description &e)
{
    const QJsonValue v = o.value(QStringLiteral("lenses"));
    e.takesLens = !v.isUndefined() && !v.isNull();
    if (!e.takesLens) {
        Lens only;
        bool given = false;
        if (!readField(r, o, "projected", &only.projected, &given) ||
            !readField(r, o, "scanned", &only.scan, &only.scanned))
            return false;
        if (given)
            e.lenses = {only};
        return given ||
               r.fail(QStringLiteral("it has no projected field (\"projected\" or \"lenses\")."),
                      QString::fromUtf8("没有投影幅面（“projected”或“lenses”）。"));
    }
    if (!v.isArray() || o.contains(QStringLiteral("projected")) ||
        o.contains(QStringLiteral("scanned")))
        return r.fail(
            QStringLiteral(
                "\"lenses\" must be a list, given instead of \"projected\" and \"scanned\"."),
            QString::fromUtf8("“lenses”须为列表，且不与“projected”“scanned”同时给出。"));
    for (const QJsonValue item : v.toArray()) {
        Lens lens;
        if (!item.isObject())
            return r.fail(QStringLiteral("each of \"lenses\" must be an object."),
                          QString::fromUtf8("“lenses”的每一项须为对象。"));
        if (!readLens(r, item.toObject(), &lens))
            return false;
        e.lenses.append(lens);
    }
    return true;
}

} // namespace

QJsonObject toJson(const Description &e)
{
    QJsonObject o{{QStringLiteral("name"), e.name}};
    if (e.takesLens) {
        QJsonArray lenses;
        for (const Lens &l : e.lenses) {
            QJsonObject lens{{QStringLiteral("lens"), l.lens},
                             {QStringLiteral("projected"), fieldJson(l.projected)}};
            if (l.scanned)
                lens.insert(QStringLiteral("scanned"), fieldJson(l.scan));
            lenses.append(lens);
        }
        o.insert(QStringLiteral("lenses"), lenses);
    } else if (!e.lenses.isEmpty()) {
        o.insert(QStringLiteral("projected"), fieldJson(e.lenses.first().projected));
        if (e.lenses.first().scanned)
            o.insert(QStringLiteral("scanned"), fieldJson(e.lenses.first().scan));
    }
    if (e.hasDepth) {
        QJsonArray depth;
        for (const DepthPoint &p : e.depth)
            depth.append(QJsonObject{{QStringLiteral("distance_mm"), p.distanceMm},
                                     {QStringLiteral("depth_mm"), p.depthMm}});
        o.insert(QStringLiteral("depth"), depth);
    }
    if (e.minimumMm > 0.0)
        o.insert(QStringLiteral("minimum_mm"), e.minimumMm);
    return o;
}

bool fromJson(const QJsonObject &o, Description *engine, Refusal *why)
{
    Description e;
    Reader r(o);
    bool named = false;
    // The name first, so that every later refusal can say which engine it is.
    const bool read = r.text("name", &e.name, &named) && (named || r.missing("name")) &&
                      r.known(o, {"name", "projected", "scanned", "lenses", "depth", "minimum_mm"},
                              QStringLiteral("an engine"), QString::fromUtf8("光机")) &&
                      readLenses(r, o, e) && readDepth(r, o, e) &&
                      r.number(o, "minimum_mm", &e.minimumMm, false);
    if (!read) {
        *why = {QStringLiteral("engine \"%1\": %2").arg(e.name, r.refusal.english),
                QString::fromUtf8("光机“%1”：%2").arg(e.name, r.refusal.chinese)};
        return false;
    }
    *why = refusal(e);
    if (!why->english.isEmpty())
        return false;
    *engine = e;
    return true;
}

} // namespace Engines
