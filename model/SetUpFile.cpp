// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "SetUpFile.h"

#include "EngineDescription.h"
#include "FieldPlan.h"
#include "FieldReport.h"
#include "FieldRules.h"
#include "Numbers.h"
#include "PlanRules.h"
#include "StrictJson.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace SetUpFile {

const char *const mimeType = "application/x-fieldcalc-setup";

namespace {

using FieldReport::figure;
using StrictJson::hasControl;
using StrictJson::Reader;

// Written by write() and required by readHeader(). A document whose "format" is anything else is
// refused.
const QString formatName = QStringLiteral("fieldcalc-setup");

// One JSON value as the document writer writes it.
QString json(const QJsonValue &value)
{
    // QJsonDocument only serialises arrays and objects, so the value is wrapped in a one-element
    // array and the brackets are cut off: [12.5] becomes 12.5 and [null] becomes null.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Builds a one-line object in the order given, whereas QJsonObject would sort its keys. A null
// value is written out as null, not left out.
QString members(const QList<QPair<const char *, QJsonValue>> &list)
{
    QStringList out;
    for (const auto &m : list)
        out << QStringLiteral("\"%1\": %2").arg(QLatin1String(m.first), json(m.second));
    return QLatin1Char('{') + out.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// Any value other than Width is written as "length". readOptional() and readTilt() take back
// exactly these two words.
QString alongName(FieldGeometry::Along along)
{
    return along == FieldGeometry::Along::Width ? QStringLiteral("width")
                                                : QStringLiteral("length");
}

// Unknown pixel counts are written as null, not as "0x0".
QJsonValue pixels(const PointSpacing::Pixels &p)
{
    return p.known() ? QJsonValue(PointSpacing::text(p)) : QJsonValue();
}

// The height is added only when it is above 0: "300x200" or "300x200x50". readPart() reads either
// form back.
QString partText(const SetUp &s)
{
    using Numbers::exact;
    return s.partHeight > 0.0
               ? QStringLiteral("%1x%2x%3")
                     .arg(exact(s.partLength), exact(s.partWidth), exact(s.partHeight))
               : QStringLiteral("%1x%2").arg(exact(s.partLength), exact(s.partWidth));
}

} // namespace

// Every key is written in a fixed order, one per line. Optional sections that are not given are
// written as null, not left out, so the key set stays the same. The exceptions are "views" and
// "engine", which appear only when they apply.
QByteArray write(const SetUp &s)
{
    const FieldRules::ModelInfo *info = FieldRules::model(s.model);
    QStringList lines;
    const auto line = [&](const char *key, const QString &value) {
        lines << QStringLiteral("  \"%1\": %2").arg(QLatin1String(key), value);
    };
    line("format", json(formatName));
    line("version", json(version));
    // An unknown model is written as an empty name, and its lens as null.
    line("model", json(info ? QString::fromUtf8(info->name) : QString()));
    line("lens", json(info && info->takesLens ? QJsonValue(s.lens) : QJsonValue()));
    line("distance_mm", json(s.workingMm));
    // A part that was entered is written even if checkPart() would refuse it. The height is null
    // when it is 0.
    line("part", s.partEntered
                     ? members({{"length_mm", s.partLength},
                                {"width_mm", s.partWidth},
                                {"height_mm",
                                 s.partHeight > 0.0 ? QJsonValue(s.partHeight) : QJsonValue()}})
                     : json(QJsonValue()));
    line("tilt", s.tilted ? members({{"deg", s.tiltDeg}, {"along", alongName(s.along)}})
                          : json(QJsonValue()));
    line("table", s.table.given ? members({{"from_mm", s.table.fromMm},
                                           {"to_mm", s.table.toMm},
                                           {"step_mm", s.table.stepMm}})
                                : json(QJsonValue()));
    line("title", json(s.title.isEmpty() ? QJsonValue() : QJsonValue(s.title)));
    line("camera_px", json(pixels(s.cameraPixels)));
    line("projector_px", json(pixels(s.projectorPixels)));
    // Only where asked for: a set-up of one view reads as version 1 always did.
    if (s.views.given)
        line("views", members({{"overlap_pct", s.views.overlapPct},
                               {"max_spacing_mm", std::isnan(s.views.maxSpacingMm)
                                                      ? QJsonValue()
                                                      : QJsonValue(s.views.maxSpacingMm)}}));
    // A user's engine goes with the plan, so that it opens where the engine is not.
    if (const Engines::Description *engine = FieldRules::engine(s.model))
        line("engine", json(Engines::toJson(*engine)));
    // The closing brace is followed by a newline, and the whole text is encoded as UTF-8.
    return (QStringLiteral("{\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n}\n"))
        .toUtf8();
}

namespace {

// The refusal of the model, the lens and the distance, or an empty one.
Refusal modelRefusal(const SetUp &s)
{
    // The checks run in order: model, lens, distance. Only the first refusal is returned. Each
    // refusal carries an English and a Chinese text, and an empty English text means nothing was
    // refused.
    const FieldRules::ModelInfo *info = FieldRules::model(s.model);
    if (!info)
        return {QStringLiteral("it names no model (%1).").arg(FieldRules::modelNames()),
                QString::fromUtf8("没有光机型号（%1）。").arg(FieldRules::modelNames())};
    const QString model = QString::fromUtf8(info->name);
    // The lens is checked only for models that offer a lens choice.
    if (info->takesLens && !FieldRules::knowsLens(s.model, s.lens))
        return {QStringLiteral("\"%1\" is not a lens of %2 (%3).")
                    .arg(s.lens, model, FieldRules::lensNames(s.model)),
                QString::fromUtf8("“%1”不是 %2 的镜头（%3）。")
                    .arg(s.lens, model, FieldRules::lensNames(s.model))};
    // The distance is judged by the same rule the window uses, including the field's start and the
    // largest distance.
    const QString notice = PlanRules::distanceRefusal(s.model, s.lens, s.workingMm);
    if (!notice.isEmpty())
        return {QStringLiteral("its distance is refused: %1").arg(notice),
                QString::fromUtf8("工作距离不可用：%1").arg(notice)};
    return {};
}

// The refusal of the part, the tilt, the table and the pixels, or an empty one.
Refusal planRefusal(const SetUp &s)
{
    // The verdict is computed even when no part was entered, but it is only acted on when one was.
    const PlanRules::Part part =
        PlanRules::checkPart(s.partLength, s.partWidth, s.partHeight, s.workingMm);
    if (s.partEntered && part == PlanRules::Part::BadSize)
        return {QStringLiteral(
                    "its part needs a length and a width above 0, and a height of 0 or more."),
                QString::fromUtf8("部件的长和宽须大于 0，高须为 0 或更大。")};
    if (s.partEntered && part == PlanRules::Part::TopBehindEngine)
        return {QStringLiteral("its part's top face would be at or behind the engine."),
                PlanRules::partRefusal(part, s.partHeight, s.workingMm) + QString::fromUtf8("。")};
    if (s.tilted && !PlanRules::tiltInRange(s.tiltDeg))
        return {QStringLiteral("its tilt must be from 0 to below 90 degrees."),
                QString::fromUtf8("倾斜角度须在 0 到 90° 之间（不含 90°）。")};
    // The table is judged by building the planner's own Sweep from the same values and asking for
    // its status, so a file and the planner refuse the same ranges.
    if (s.table.given &&
        FieldPlan::Sweep(s.model, s.table.fromMm, s.table.toMm, s.table.stepMm, s.lens).status() !=
            FieldPlan::Sweep::Status::Ok)
        return {QStringLiteral("its table is no range the planner takes (FROM up to TO by a STEP "
                               "above 0, from the model's minimum)."),
                QString::fromUtf8("距离表的范围不可用（起始不大于结束，步长大于 0，"
                                  "不小于型号的最小距离）。")};
    const QString model = FieldRules::modelName(s.model);
    // Camera pixels are refused for a model that does not plan on the scan field. Projector pixels
    // are accepted for any model.
    if (s.cameraPixels.known() && !PlanRules::plansOnScan(s.model))
        return {QStringLiteral("%1 has no camera, so it has no camera pixels.").arg(model),
                QString::fromUtf8("%1 没有相机，不能有相机像素。").arg(model)};
    // The overlap range is written as a negated "within", so a NaN overlap fails it too. The
    // spacing limit must be either NaN (no limit) or above 0.
    if (s.views.given &&
        (!s.partEntered ||
         !(s.views.overlapPct >= 0.0 && s.views.overlapPct <= FieldViews::largestOverlap * 100.0) ||
         !(std::isnan(s.views.maxSpacingMm) || s.views.maxSpacingMm > 0.0)))
        return {QStringLiteral("its views need a part, an overlap from 0 to 90 % and a spacing "
                               "above 0 where one is given."),
                QString::fromUtf8("拼接须有部件，重叠在 0 到 90% 之间，点距（如有）大于 0。")};
    if (s.title.size() > maximumTitle || hasControl(s.title))
        return {QStringLiteral("its title must be at most %1 characters, without control "
                               "characters.")
                    .arg(maximumTitle),
                QString::fromUtf8("标题最多 %1 个字符，且不能含控制字符。").arg(maximumTitle)};
    return {};
}

} // namespace

// *why is written only on refusal. On acceptance it keeps whatever it held before. Model refusals
// take precedence over plan refusals.
bool acceptable(const SetUp &s, Refusal *why)
{
    Refusal refusal = modelRefusal(s);
    if (refusal.english.isEmpty())
        refusal = planRefusal(s);
    if (refusal.english.isEmpty())
        return true;
    *why = refusal;
    return false;
}

namespace {

// The model a set-up names: its own engine where it carries one, which must be
// the one named, else a built-in model or an engine of the catalogue.
bool readEngine(Reader &r, const QString &model, SetUp &s)
{
    // When the document carries its own engine, s.model stays -1 until that engine has been read
    // and checked. Without one, the name is looked up among the known models.
    QJsonObject engine;
    bool given = false;
    if (!r.object("engine", &engine, &given))
        return false;
    s.model = given ? -1 : FieldRules::modelIndex(model);
    Engines::Description description;
    if (given && !Engines::fromJson(engine, &description, &r.refusal))
        return false;
    // The carried engine must have the very name that "model" gives; otherwise the document is
    // refused.
    if (given && description.name != model)
        return r.fail(QStringLiteral("\"engine\" is not the engine \"model\" names."),
                      QString::fromUtf8("“engine”不是“model”所指的光机。"));
    // Only an engine that has passed both checks is registered, and its index becomes the set-up's
    // model.
    if (given)
        s.model = FieldRules::addEngine(description);
    return true;
}

bool readHeader(Reader &r, const QJsonObject &o, SetUp &s)
{
    // Any key outside this list refuses the whole document before anything else is read.
    if (!r.known(o,
                 {"format", "version", "model", "lens", "distance_mm", "part", "tilt", "table",
                  "title", "camera_px", "projector_px", "views", "engine"},
                 QStringLiteral("a set-up"), QString::fromUtf8("设置")))
        return false;
    if (o.value(QStringLiteral("format")).toString() != formatName)
        return r.fail(
            QStringLiteral("it is not a fieldcalc set-up (no \"format\": \"fieldcalc-setup\")."),
            QString::fromUtf8("这不是 fieldcalc 设置（没有 \"format\": \"fieldcalc-setup\"）。"));
    const QJsonValue v = o.value(QStringLiteral("version"));
    // This refuses non-numbers, fractions such as 1.5, and anything below 1.
    if (!v.isDouble() || v.toDouble() != std::floor(v.toDouble()) || v.toDouble() < 1)
        return r.fail(QStringLiteral("\"version\" must be a whole number from 1."),
                      QString::fromUtf8("“version”须为从 1 起的整数。"));
    // A whole number above this program's version is refused with both numbers shown, so the
    // reader knows which side is newer.
    if (v.toDouble() > version)
        return r.fail(
            QStringLiteral(
                "it was made by a newer fieldcalc (set-up version %1; this one reads %2).")
                .arg(figure(v.toDouble()))
                .arg(version),
            QString::fromUtf8("它由较新的 fieldcalc 保存（设置版本 %1，本程序读取版本 %2）。")
                .arg(figure(v.toDouble()))
                .arg(version));
    QString model;
    bool given = false;
    if (!r.text("model", &model, &given))
        return false;
    if (!given)
        return r.missing("model");
    if (!readEngine(r, model, s))
        return false;
    // s.model is still negative here when neither a carried engine nor a known model matched the
    // name.
    if (s.model < 0)
        return r.fail(
            QStringLiteral("\"%1\" is no model (%2).").arg(model, FieldRules::modelNames()),
            QString::fromUtf8("“%1”不是光机型号（%2）。").arg(model, FieldRules::modelNames()));
    bool lensGiven = false;
    if (!r.text("lens", &s.lens, &lensGiven))
        return false;
    const FieldRules::ModelInfo *info = FieldRules::model(s.model);
    // A lens given for a model without a lens choice is refused here. A missing or unknown lens
    // for a model that takes one is left to acceptable().
    if (lensGiven && !info->takesLens)
        return r.fail(QStringLiteral("\"lens\" is given, but %1 has no lens choice.")
                          .arg(QString::fromUtf8(info->name)),
                      QString::fromUtf8("给出了“lens”，但 %1 没有镜头可选。")
                          .arg(QString::fromUtf8(info->name)));
    // The last argument is true for the values a set-up must give, and false for height_mm and
    // max_spacing_mm, which may be left out.
    return r.number(o, "distance_mm", &s.workingMm, true);
}

// An absent "views" leaves the defaults in s.views, with given false. A present one must hold only
// its two keys.
bool readViews(Reader &r, SetUp &s)
{
    QJsonObject views;
    if (!r.object("views", &views, &s.views.given))
        return false;
    if (!s.views.given)
        return true;
    return r.known(views, {"overlap_pct", "max_spacing_mm"}, QStringLiteral("\"views\""),
                   QString::fromUtf8("“views”")) &&
           r.number(views, "overlap_pct", &s.views.overlapPct, true) &&
           r.number(views, "max_spacing_mm", &s.views.maxSpacingMm, false);
}

bool readOptional(Reader &r, SetUp &s)
{
    QJsonObject part;
    QJsonObject tilt;
    QJsonObject table;
    // Absent sections leave their flags false and their objects empty.
    if (!r.object("part", &part, &s.partEntered) || !r.object("tilt", &tilt, &s.tilted) ||
        !r.object("table", &table, &s.table.given))
        return false;
    // For absent sections these checks run on empty objects, which pass.
    if (!r.known(part, {"length_mm", "width_mm", "height_mm"}, QStringLiteral("\"part\""),
                 QString::fromUtf8("“part”")) ||
        !r.known(tilt, {"deg", "along"}, QStringLiteral("\"tilt\""), QString::fromUtf8("“tilt”")) ||
        !r.known(table, {"from_mm", "to_mm", "step_mm"}, QStringLiteral("\"table\""),
                 QString::fromUtf8("“table”")))
        return false;
    if (s.partEntered && !(r.number(part, "length_mm", &s.partLength, true) &&
                           r.number(part, "width_mm", &s.partWidth, true) &&
                           r.number(part, "height_mm", &s.partHeight, false)))
        return false;
    if (s.tilted) {
        // Only the two words that alongName() writes are taken.
        QString along = QStringLiteral("length");
        if (!r.text(tilt, "along", &along))
            return false;
        if (along != QLatin1String("length") && along != QLatin1String("width"))
            return r.fail(QStringLiteral("\"along\" must be \"length\" or \"width\"."),
                          QString::fromUtf8("“along”须为 \"length\" 或 \"width\"。"));
        s.along = along == QLatin1String("width") ? FieldGeometry::Along::Width
                                                  : FieldGeometry::Along::Length;
        // The angle is only read here. Its range is judged later by planRefusal().
        if (!r.number(tilt, "deg", &s.tiltDeg, true))
            return false;
    }
    if (s.table.given && !(r.number(table, "from_mm", &s.table.fromMm, true) &&
                           r.number(table, "to_mm", &s.table.toMm, true) &&
                           r.number(table, "step_mm", &s.table.stepMm, true)))
        return false;
    // Each reader in the chain runs only if the one before it succeeded, so the refusal kept in r
    // is the first one met.
    return r.text("title", &s.title) && r.pixels("camera_px", &s.cameraPixels) &&
           r.pixels("projector_px", &s.projectorPixels) && readViews(r, s);
}

} // namespace

namespace {

// One byte limit and one pair of names, shared by read() and readFile(), so a file and raw bytes
// are held to the same limits.
const StrictJson::Kind setUpKind{maximumBytes, QStringLiteral("a fieldcalc set-up"),
                                 QString::fromUtf8("fieldcalc 设置")};

} // namespace

// The steps run in order: strict parsing, the header, the optional sections, then acceptable(). On
// any refusal *setUp is left untouched. Only a fully accepted set-up is copied out.
bool read(const QByteArray &bytes, SetUp *setUp, Refusal *why)
{
    QJsonObject o;
    if (!StrictJson::parseObject(bytes, setUpKind, &o, why))
        return false;
    SetUp s;
    Reader r(o);
    if (!readHeader(r, o, s) || !readOptional(r, s) || !acceptable(s, &r.refusal)) {
        *why = r.refusal;
        return false;
    }
    // For a model without a lens choice the lens is cleared, so the set-up carries no lens text.
    if (!FieldRules::model(s.model)->takesLens)
        s.lens.clear();
    *setUp = s;
    return true;
}

bool readFile(const QString &path, SetUp *setUp, Refusal *why)
{
    QByteArray bytes;
    // The bytes are read under the same limits as read() applies, and the same refusal reports
    // either step.
    return StrictJson::readFile(path, setUpKind, &bytes, why) && read(bytes, setUp, why);
}

// Builds a link's fragment: '#' followed by key=value items joined by '&'. The lens, the title and
// the engine are free text and are percent-encoded, so an '&' or '=' inside them cannot split an
// item. The result has the form "#model=…&distance=500&part=300x200x50", and fromFragment() reads
// it back.
QString fragment(const SetUp &s)
{
    const FieldRules::ModelInfo *info = FieldRules::model(s.model);
    // Without a known model the item is written as "model=", with nothing after it.
    QStringList items{QStringLiteral("model=") + QString::fromUtf8(info ? info->name : "")};
    if (info && info->takesLens)
        items << QStringLiteral("lens=") + QString::fromUtf8(QUrl::toPercentEncoding(s.lens));
    items << QStringLiteral("distance=") + Numbers::exact(s.workingMm);
    if (s.partEntered)
        items << QStringLiteral("part=") + partText(s);
    if (s.tilted)
        items << QStringLiteral("tilt=%1:%2").arg(Numbers::exact(s.tiltDeg), alongName(s.along));
    if (s.table.given)
        items << QStringLiteral("sweep=%1:%2:%3")
                     .arg(Numbers::exact(s.table.fromMm), Numbers::exact(s.table.toMm),
                          Numbers::exact(s.table.stepMm));
    if (s.cameraPixels.known())
        items << QStringLiteral("camera-px=") + PointSpacing::text(s.cameraPixels);
    if (s.projectorPixels.known())
        items << QStringLiteral("projector-px=") + PointSpacing::text(s.projectorPixels);
    if (s.views.given)
        items << QStringLiteral("views=") + Numbers::exact(s.views.overlapPct) +
                     (std::isnan(s.views.maxSpacingMm)
                          ? QString()
                          : QLatin1Char(':') + Numbers::exact(s.views.maxSpacingMm));
    if (!s.title.isEmpty())
        items << QStringLiteral("title=") + QString::fromUtf8(QUrl::toPercentEncoding(s.title));
    if (const Engines::Description *engine = FieldRules::engine(s.model))
        items << QStringLiteral("engine=") +
                     QString::fromUtf8(QUrl::toPercentEncoding(json(Engines::toJson(*engine))));
    return QLatin1Char('#') + items.join(QLatin1Char('&'));
}

// The separators are x, X, × and *. Two or three numbers return their count; anything else returns
// 0. Slots are filled as they are read, even when a later one fails, so the caller must give three
// slots. For example, "300x200" returns 2 and leaves sizes[2] as the caller set it.
int readPart(const QString &text, double sizes[3])
{
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[xX×*]")));
    bool ok = parts.size() == 2 || parts.size() == 3;
    for (int i = 0; ok && i < parts.size(); ++i)
        ok = Numbers::read(parts.at(i), &sizes[i]);
    return ok ? int(parts.size()) : 0;
}

// "30" gives 30° along the length, and "30:width" gives 30° along the width. "30:w" and
// "30:width:x" return false. *along is set even when the text is refused.
bool readTilt(const QString &text, double *deg, FieldGeometry::Along *along)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    const QString side = parts.value(1, QStringLiteral("length"));
    const bool number = Numbers::read(parts.value(0), deg);
    *along =
        side == QLatin1String("width") ? FieldGeometry::Along::Width : FieldGeometry::Along::Length;
    return number && parts.size() <= 2 &&
           (side == QLatin1String("length") || side == QLatin1String("width"));
}

namespace {

// The table is marked as given before the reading starts, and values are stored as they are read.
// Exactly three parts are needed, as in "100:500:50".
bool parseSweep(const QString &text, SetUp &s)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    bool ok[3] = {false, false, false};
    s.table.given = true;
    ok[0] = Numbers::read(parts.value(0), &s.table.fromMm);
    ok[1] = Numbers::read(parts.value(1), &s.table.toMm);
    ok[2] = Numbers::read(parts.value(2), &s.table.stepMm);
    return parts.size() == 3 && ok[0] && ok[1] && ok[2];
}

// One key of a link into the set-up; false with the reason.
bool readItem(const QString &key, const QString &value, SetUp &s, Refusal *why)
{
    bool ok = true;
    // The loop in fromFragment() reads an engine before the model. Once an engine is registered,
    // "model" must name it and no lookup is done; otherwise the name is looked up.
    if (key == QLatin1String("model")) {
        // The link's own engine is read first; it must be the one named.
        ok = !FieldRules::engine(s.model) || FieldRules::modelName(s.model) == value;
        if (!FieldRules::engine(s.model))
            s.model = FieldRules::modelIndex(value);
    } else if (key == QLatin1String("engine")) {
        // A value that is not a JSON object fails with the general "cannot be read" text. An
        // object that the engine reader refuses returns that reader's own reason instead.
        const QJsonDocument document = QJsonDocument::fromJson(value.toUtf8());
        Engines::Description engine;
        if (document.isObject() && !Engines::fromJson(document.object(), &engine, why))
            return false;
        ok = document.isObject();
        if (ok)
            s.model = FieldRules::addEngine(engine);
    } else if (key == QLatin1String("lens")) {
        s.lens = value;
    } else if (key == QLatin1String("distance")) {
        ok = Numbers::read(value, &s.workingMm);
    } else if (key == QLatin1String("part")) {
        // A size that cannot be read still marks the part as entered before the item is refused.
        double sizes[3] = {0.0, 0.0, 0.0};
        ok = readPart(value, sizes) > 0;
        s.partEntered = true;
        s.partLength = sizes[0];
        s.partWidth = sizes[1];
        s.partHeight = sizes[2];
    } else if (key == QLatin1String("tilt")) {
        // The set-up counts as tilted even when the value is refused.
        s.tilted = true;
        ok = readTilt(value, &s.tiltDeg, &s.along);
    } else if (key == QLatin1String("sweep")) {
        ok = parseSweep(value, s);
    } else if (key == QLatin1String("camera-px")) {
        ok = PointSpacing::parse(value, &s.cameraPixels);
    } else if (key == QLatin1String("projector-px")) {
        ok = PointSpacing::parse(value, &s.projectorPixels);
    } else if (key == QLatin1String("title")) {
        s.title = value;
    } else if (key == QLatin1String("views")) {
        // Takes "20" or "20:0.5". split() always returns at least one element, so at(0) exists
        // even for an empty value.
        const QStringList parts = value.split(QLatin1Char(':'));
        s.views.given = true;
        ok = parts.size() <= 2 && Numbers::read(parts.at(0), &s.views.overlapPct) &&
             (parts.size() == 1 || Numbers::read(parts.at(1), &s.views.maxSpacingMm));
    } else {
        *why = {QStringLiteral("\"%1\" is not a key of a link.").arg(key),
                QString::fromUtf8("“%1”不是链接的键。").arg(key)};
        return false;
    }
    // Every failure that has no reason of its own gets this one text, built from the key and the
    // value as given.
    if (!ok)
        *why = {QStringLiteral("%1=%2 cannot be read.").arg(key, value),
                QString::fromUtf8("无法读取 %1=%2。").arg(key, value)};
    return ok;
}

} // namespace

bool fromFragment(const QString &fragment, SetUp *setUp, Refusal *why)
{
    SetUp s;
    // The distance starts as NaN rather than 0, so a link without a distance does not read as 0
    // mm.
    s.workingMm = std::nan("");
    // The page's whole address, or only what follows its '#'.
    QStringList items = fragment.mid(fragment.indexOf(QLatin1Char('#')) + 1)
                            .split(QLatin1Char('&'), Qt::SkipEmptyParts);
    // The engine a link carries, before the model that names it.
    std::stable_partition(items.begin(), items.end(), [](const QString &item) {
        // The partition is stable, so all other items keep their order in the link.
        return item.startsWith(QLatin1String("engine="));
    });
    QStringList keys;
    for (const QString &item : items) {
        // An item without '=' takes the whole item as its key, with an empty value.
        const int equals = item.indexOf(QLatin1Char('='));
        const QString key = QUrl::fromPercentEncoding(item.left(equals).toUtf8());
        const QString value =
            equals < 0 ? QString() : QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8());
        // Any key given twice is refused, an engine or a model included, before it is read a
        // second time.
        if (keys.contains(key)) {
            *why = {QStringLiteral("\"%1\" is given twice.").arg(key),
                    QString::fromUtf8("“%1”出现了两次。").arg(key)};
            return false;
        }
        keys << key;
        if (!readItem(key, value, s, why))
            return false;
    }
    const FieldRules::ModelInfo *info = FieldRules::model(s.model);
    // This is the same lens rule as readHeader(). It can only be applied once the model is known.
    if (info && !info->takesLens && keys.contains(QStringLiteral("lens"))) {
        *why = {QStringLiteral("\"lens\" is given, but %1 has no lens choice.")
                    .arg(QString::fromUtf8(info->name)),
                QString::fromUtf8("给出了“lens”，但 %1 没有镜头可选。")
                    .arg(QString::fromUtf8(info->name))};
        return false;
    }
    // The same checks as for a file, so a link and a file refuse the same set-ups. *setUp is
    // written only after they pass.
    if (!acceptable(s, why))
        return false;
    *setUp = s;
    return true;
}

} // namespace SetUpFile
