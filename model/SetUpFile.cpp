// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "SetUpFile.h"

#include "FieldPlan.h"
#include "FieldReport.h"
#include "FieldRules.h"
#include "Numbers.h"
#include "PlanRules.h"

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

const QString formatName = QStringLiteral("fieldcalc-setup");

// One JSON value as the document writer writes it.
QString json(const QJsonValue &value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString members(const QList<QPair<const char *, QJsonValue>> &list)
{
    QStringList out;
    for (const auto &m : list)
        out << QStringLiteral("\"%1\": %2").arg(QLatin1String(m.first), json(m.second));
    return QLatin1Char('{') + out.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString alongName(FieldGeometry::Along along)
{
    return along == FieldGeometry::Along::Width ? QStringLiteral("width")
                                                : QStringLiteral("length");
}

QJsonValue pixels(const PointSpacing::Pixels &p)
{
    return p.known() ? QJsonValue(PointSpacing::text(p)) : QJsonValue();
}

QString partText(const SetUp &s)
{
    using Numbers::exact;
    return s.partHeight > 0.0
               ? QStringLiteral("%1x%2x%3")
                     .arg(exact(s.partLength), exact(s.partWidth), exact(s.partHeight))
               : QStringLiteral("%1x%2").arg(exact(s.partLength), exact(s.partWidth));
}

} // namespace

QByteArray write(const SetUp &s)
{
    const FieldRules::ModelInfo *info = FieldRules::model(s.model);
    QStringList lines;
    const auto line = [&](const char *key, const QString &value) {
        lines << QStringLiteral("  \"%1\": %2").arg(QLatin1String(key), value);
    };
    line("format", json(formatName));
    line("version", json(version));
    line("model", json(info ? QLatin1String(info->name) : QString()));
    line("lens", json(info && info->takesLens ? QJsonValue(s.lens) : QJsonValue()));
    line("distance_mm", json(s.workingMm));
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
    return (QStringLiteral("{\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n}\n"))
        .toUtf8();
}

namespace {

// A control character, which no name, lens or title holds.
bool hasControl(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0);
    });
}

// The refusal of the model, the lens and the distance, or an empty one.
Refusal modelRefusal(const SetUp &s)
{
    const FieldRules::ModelInfo *info = FieldRules::model(s.model);
    if (!info)
        return {QStringLiteral("it names no model (%1).").arg(FieldRules::modelNames()),
                QString::fromUtf8("没有光机型号（%1）。").arg(FieldRules::modelNames())};
    const QString model = QLatin1String(info->name);
    if (info->takesLens && FieldRules::lensIndex(s.lens) < 0)
        return {QStringLiteral("\"%1\" is not a lens of %2 (%3).")
                    .arg(s.lens, model, FieldRules::lensNames()),
                QString::fromUtf8("“%1”不是 %2 的镜头（%3）。")
                    .arg(s.lens, model, FieldRules::lensNames())};
    const QString notice = PlanRules::distanceRefusal(s.model, s.lens, s.workingMm);
    if (!notice.isEmpty())
        return {QStringLiteral("its distance is refused: %1").arg(notice),
                QString::fromUtf8("工作距离不可用：%1").arg(notice)};
    return {};
}

// The refusal of the part, the tilt, the table and the pixels, or an empty one.
Refusal planRefusal(const SetUp &s)
{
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
    if (s.table.given &&
        FieldPlan::Sweep(s.model, s.table.fromMm, s.table.toMm, s.table.stepMm, s.lens).status() !=
            FieldPlan::Sweep::Status::Ok)
        return {QStringLiteral("its table is no range the planner takes (FROM up to TO by a STEP "
                               "above 0, from the model's minimum)."),
                QString::fromUtf8("距离表的范围不可用（起始不大于结束，步长大于 0，"
                                  "不小于型号的最小距离）。")};
    const QString model = QLatin1String(FieldRules::model(s.model)->name);
    if (s.cameraPixels.known() && !PlanRules::plansOnScan(s.model))
        return {QStringLiteral("%1 has no camera, so it has no camera pixels.").arg(model),
                QString::fromUtf8("%1 没有相机，不能有相机像素。").arg(model)};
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

// Reads the members of a set-up file's object; each step names what is wrong.
class Reader
{
public:
    explicit Reader(const QJsonObject &o) : m_o(o) {}

    Refusal refusal;

    bool number(const QJsonObject &o, const char *key, double *value, bool required)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return !required || missing(key);
        if (!v.isDouble() || !std::isfinite(v.toDouble()))
            return fail(QStringLiteral("\"%1\" must be a finite number.").arg(QLatin1String(key)),
                        QString::fromUtf8("“%1”须为有限的数。").arg(QLatin1String(key)));
        *value = v.toDouble();
        return true;
    }

    bool text(const char *key, QString *value, bool *given = nullptr)
    {
        return text(m_o, key, value, given);
    }

    bool text(const QJsonObject &o, const char *key, QString *value, bool *given = nullptr)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (given)
            *given = v.isString();
        if (v.isUndefined() || v.isNull())
            return true;
        if (!v.isString())
            return fail(QStringLiteral("\"%1\" must be a string or null.").arg(QLatin1String(key)),
                        QString::fromUtf8("“%1”须为文字或 null。").arg(QLatin1String(key)));
        if (hasControl(v.toString()))
            return fail(QStringLiteral("\"%1\" holds a control character.").arg(QLatin1String(key)),
                        QString::fromUtf8("“%1”含有控制字符。").arg(QLatin1String(key)));
        *value = v.toString();
        return true;
    }

    // Every key of o is one of keys; where names the object in the message.
    bool known(const QJsonObject &o, std::initializer_list<const char *> keys, const QString &where,
               const QString &whereChinese)
    {
        for (const QString &key : o.keys()) {
            const bool found = std::any_of(keys.begin(), keys.end(), [&key](const char *k) {
                return key == QLatin1String(k);
            });
            if (!found)
                return fail(QStringLiteral("\"%1\" is not a key of %2.").arg(key, where),
                            QString::fromUtf8("“%1”不是%2的键。").arg(key, whereChinese));
        }
        return true;
    }

    // An object member, or none (absent or null).
    bool object(const char *key, QJsonObject *value, bool *given)
    {
        const QJsonValue v = m_o.value(QLatin1String(key));
        *given = v.isObject();
        if (v.isObject())
            *value = v.toObject();
        return v.isUndefined() || v.isNull() || v.isObject() ||
               fail(QStringLiteral("\"%1\" must be an object or null.").arg(QLatin1String(key)),
                    QString::fromUtf8("“%1”须为对象或 null。").arg(QLatin1String(key)));
    }

    bool pixels(const char *key, PointSpacing::Pixels *value)
    {
        QString written;
        bool given = false;
        return text(key, &written, &given) &&
               (!given || PointSpacing::parse(written, value) ||
                fail(QStringLiteral("\"%1\" must be WxH, whole numbers from 1 to %2.")
                         .arg(QLatin1String(key))
                         .arg(PointSpacing::maximumPixels),
                     QString::fromUtf8("“%1”须写作 宽x高，各为 1 到 %2 的整数。")
                         .arg(QLatin1String(key))
                         .arg(PointSpacing::maximumPixels)));
    }

    bool fail(const QString &english, const QString &chinese)
    {
        refusal = {english, chinese};
        return false;
    }

    bool missing(const char *key)
    {
        return fail(QStringLiteral("it has no \"%1\".").arg(QLatin1String(key)),
                    QString::fromUtf8("缺少“%1”。").arg(QLatin1String(key)));
    }

private:
    QJsonObject m_o;
};

bool readHeader(Reader &r, const QJsonObject &o, SetUp &s)
{
    if (!r.known(o,
                 {"format", "version", "model", "lens", "distance_mm", "part", "tilt", "table",
                  "title", "camera_px", "projector_px", "views"},
                 QStringLiteral("a set-up"), QString::fromUtf8("设置")))
        return false;
    if (o.value(QStringLiteral("format")).toString() != formatName)
        return r.fail(
            QStringLiteral("it is not a fieldcalc set-up (no \"format\": \"fieldcalc-setup\")."),
            QString::fromUtf8("这不是 fieldcalc 设置（没有 \"format\": \"fieldcalc-setup\"）。"));
    const QJsonValue v = o.value(QStringLiteral("version"));
    if (!v.isDouble() || v.toDouble() != std::floor(v.toDouble()) || v.toDouble() < 1)
        return r.fail(QStringLiteral("\"version\" must be a whole number from 1."),
                      QString::fromUtf8("“version”须为从 1 起的整数。"));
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
    s.model = FieldRules::modelIndex(model);
    if (s.model < 0)
        return r.fail(
            QStringLiteral("\"%1\" is no model (%2).").arg(model, FieldRules::modelNames()),
            QString::fromUtf8("“%1”不是光机型号（%2）。").arg(model, FieldRules::modelNames()));
    bool lensGiven = false;
    if (!r.text("lens", &s.lens, &lensGiven))
        return false;
    const FieldRules::ModelInfo *info = FieldRules::model(s.model);
    if (lensGiven && !info->takesLens)
        return r.fail(
            QStringLiteral("\"lens\" is given, but %1 has no lens choice.")
                .arg(QLatin1String(info->name)),
            QString::fromUtf8("给出了“lens”，但 %1 没有镜头可选。").arg(QLatin1String(info->name)));
    return r.number(o, "distance_mm", &s.workingMm, true);
}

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
    if (!r.object("part", &part, &s.partEntered) || !r.object("tilt", &tilt, &s.tilted) ||
        !r.object("table", &table, &s.table.given))
        return false;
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
        QString along = QStringLiteral("length");
        if (!r.text(tilt, "along", &along))
            return false;
        if (along != QLatin1String("length") && along != QLatin1String("width"))
            return r.fail(QStringLiteral("\"along\" must be \"length\" or \"width\"."),
                          QString::fromUtf8("“along”须为 \"length\" 或 \"width\"。"));
        s.along = along == QLatin1String("width") ? FieldGeometry::Along::Width
                                                  : FieldGeometry::Along::Length;
        if (!r.number(tilt, "deg", &s.tiltDeg, true))
            return false;
    }
    if (s.table.given && !(r.number(table, "from_mm", &s.table.fromMm, true) &&
                           r.number(table, "to_mm", &s.table.toMm, true) &&
                           r.number(table, "step_mm", &s.table.stepMm, true)))
        return false;
    return r.text("title", &s.title) && r.pixels("camera_px", &s.cameraPixels) &&
           r.pixels("projector_px", &s.projectorPixels) && readViews(r, s);
}

} // namespace

namespace {

// Qt's parse errors in the program's words, English and Chinese.
Refusal notJson(const QJsonParseError &parsed)
{
    const bool ended = parsed.error == QJsonParseError::UnterminatedObject ||
                       parsed.error == QJsonParseError::UnterminatedArray ||
                       parsed.error == QJsonParseError::UnterminatedString;
    const bool number = parsed.error == QJsonParseError::IllegalNumber;
    const QString english = ended    ? QStringLiteral("it ends too early")
                            : number ? QStringLiteral("a number is malformed")
                                     : QStringLiteral("something else than JSON stands there");
    const QString chinese = ended    ? QString::fromUtf8("文件提前结束")
                            : number ? QString::fromUtf8("数字写法有误")
                                     : QString::fromUtf8("此处不是 JSON");
    return {QStringLiteral("it is not JSON (%1, at byte %2).").arg(english).arg(parsed.offset),
            QString::fromUtf8("文件不是 JSON（第 %1 字节：%2）。").arg(parsed.offset).arg(chinese)};
}

// One key, decoded, from the quoted text at json[from..to].
QString keyAt(const QByteArray &json, int from, int to)
{
    const QByteArray array = '[' + json.mid(from, to - from + 1) + ']';
    return QJsonDocument::fromJson(array).array().at(0).toString();
}

// The first key given twice in one object of a valid JSON text, or none: Qt's
// reader keeps the last silently.
QString repeatedKey(const QByteArray &json)
{
    struct Level
    {
        bool object;  // cppcheck-suppress unusedStructMember ; read through levels.last()
        bool keyNext; // cppcheck-suppress unusedStructMember
        QStringList keys;
    };
    QVector<Level> levels;
    for (int i = 0; i < json.size(); ++i) {
        const char c = json.at(i);
        if (c == '"') {
            int end = i + 1;
            while (json.at(end) != '"')
                end += json.at(end) == '\\' ? 2 : 1;
            if (!levels.isEmpty() && levels.last().object && levels.last().keyNext) {
                QString key = keyAt(json, i, end);
                if (levels.last().keys.contains(key))
                    return key;
                levels.last().keys << key;
                levels.last().keyNext = false;
            }
            i = end;
        } else if (c == '{' || c == '[') {
            levels.append({c == '{', c == '{', {}});
        } else if (c == '}' || c == ']') {
            levels.removeLast();
        } else if (c == ',' && !levels.isEmpty()) {
            levels.last().keyNext = levels.last().object;
        }
    }
    return QString();
}

// The JSON object of a set-up file, or the reason it has none.
bool parseObject(QByteArray bytes, QJsonObject *object, Refusal *why)
{
    if (bytes.size() > maximumBytes) {
        *why = {QStringLiteral("it is larger than 1 MiB, more than any set-up."),
                QString::fromUtf8("文件大于 1 MiB，不会是设置。")};
        return false;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) // as older Windows editors save UTF-8
        bytes.remove(0, 3);
    if (QString::fromUtf8(bytes).toUtf8() != bytes) {
        *why = {QStringLiteral("it is not UTF-8 text."),
                QString::fromUtf8("文件不是 UTF-8 文字。")};
        return false;
    }
    QJsonParseError parsed{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parsed);
    if (parsed.error != QJsonParseError::NoError) {
        *why = notJson(parsed);
        return false;
    }
    if (!document.isObject()) {
        *why = {QStringLiteral("it is not a fieldcalc set-up (not a JSON object)."),
                QString::fromUtf8("这不是 fieldcalc 设置（不是 JSON 对象）。")};
        return false;
    }
    if (const QString key = repeatedKey(bytes); !key.isEmpty()) {
        *why = {QStringLiteral("\"%1\" is given twice.").arg(key),
                QString::fromUtf8("“%1”出现了两次。").arg(key)};
        return false;
    }
    *object = document.object();
    return true;
}

} // namespace

bool read(const QByteArray &bytes, SetUp *setUp, Refusal *why)
{
    QJsonObject o;
    if (!parseObject(bytes, &o, why))
        return false;
    SetUp s;
    Reader r(o);
    if (!readHeader(r, o, s) || !readOptional(r, s) || !acceptable(s, &r.refusal)) {
        *why = r.refusal;
        return false;
    }
    if (!FieldRules::model(s.model)->takesLens)
        s.lens.clear();
    *setUp = s;
    return true;
}

bool readFile(const QString &path, SetUp *setUp, Refusal *why)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *why = {QStringLiteral("it does not exist."), QString::fromUtf8("文件不存在。")};
        return false;
    }
    if (info.isDir() || !info.isFile()) {
        *why = info.isDir() ? Refusal{QStringLiteral("it is a folder, not a file."),
                                      QString::fromUtf8("这是文件夹，不是文件。")}
                            : Refusal{QStringLiteral("it is not a regular file (a pipe or a "
                                                     "device, say)."),
                                      QString::fromUtf8("这不是普通文件（可能是管道或设备）。")};
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = {QStringLiteral("it cannot be read (no permission, or a read error)."),
                QString::fromUtf8("无法读取（没有权限或读取出错）。")};
        return false;
    }
    return read(file.read(maximumBytes + 1), setUp, why);
}

QString fragment(const SetUp &s)
{
    const FieldRules::ModelInfo *info = FieldRules::model(s.model);
    QStringList items{QStringLiteral("model=") + QLatin1String(info ? info->name : "")};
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
    return QLatin1Char('#') + items.join(QLatin1Char('&'));
}

int readPart(const QString &text, double sizes[3])
{
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[xX×*]")));
    bool ok = parts.size() == 2 || parts.size() == 3;
    for (int i = 0; ok && i < parts.size(); ++i)
        ok = Numbers::read(parts.at(i), &sizes[i]);
    return ok ? int(parts.size()) : 0;
}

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
    if (key == QLatin1String("model")) {
        s.model = FieldRules::modelIndex(value);
    } else if (key == QLatin1String("lens")) {
        s.lens = value;
    } else if (key == QLatin1String("distance")) {
        ok = Numbers::read(value, &s.workingMm);
    } else if (key == QLatin1String("part")) {
        double sizes[3] = {0.0, 0.0, 0.0};
        ok = readPart(value, sizes) > 0;
        s.partEntered = true;
        s.partLength = sizes[0];
        s.partWidth = sizes[1];
        s.partHeight = sizes[2];
    } else if (key == QLatin1String("tilt")) {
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
        const QStringList parts = value.split(QLatin1Char(':'));
        s.views.given = true;
        ok = parts.size() <= 2 && Numbers::read(parts.at(0), &s.views.overlapPct) &&
             (parts.size() == 1 || Numbers::read(parts.at(1), &s.views.maxSpacingMm));
    } else {
        *why = {QStringLiteral("\"%1\" is not a key of a link.").arg(key),
                QString::fromUtf8("“%1”不是链接的键。").arg(key)};
        return false;
    }
    if (!ok)
        *why = {QStringLiteral("%1=%2 cannot be read.").arg(key, value),
                QString::fromUtf8("无法读取 %1=%2。").arg(key, value)};
    return ok;
}

} // namespace

bool fromFragment(const QString &fragment, SetUp *setUp, Refusal *why)
{
    SetUp s;
    s.workingMm = std::nan("");
    // The page's whole address, or only what follows its '#'.
    const QString items = fragment.mid(fragment.indexOf(QLatin1Char('#')) + 1);
    QStringList keys;
    for (const QString &item : items.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const int equals = item.indexOf(QLatin1Char('='));
        const QString key = QUrl::fromPercentEncoding(item.left(equals).toUtf8());
        const QString value =
            equals < 0 ? QString() : QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8());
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
    if (info && !info->takesLens && keys.contains(QStringLiteral("lens"))) {
        *why = {
            QStringLiteral("\"lens\" is given, but %1 has no lens choice.")
                .arg(QLatin1String(info->name)),
            QString::fromUtf8("给出了“lens”，但 %1 没有镜头可选。").arg(QLatin1String(info->name))};
        return false;
    }
    if (!acceptable(s, why))
        return false;
    *setUp = s;
    return true;
}

} // namespace SetUpFile
