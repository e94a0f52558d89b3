// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "EngineCatalogue.h"

#include "FieldReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <cmath>

namespace EngineCatalogue {

using StrictJson::Refusal;

namespace {

const QString formatName = QStringLiteral("fieldcalc-engines");
const StrictJson::Kind catalogueKind{maximumBytes, QStringLiteral("a fieldcalc engine catalogue"),
                                     QString::fromUtf8("fieldcalc 光机库")};

bool header(StrictJson::Reader &r, const QJsonObject &o)
{
    if (!r.known(o, {"format", "version", "engines"}, QStringLiteral("a catalogue"),
                 QString::fromUtf8("光机库")))
        return false;
    if (o.value(QStringLiteral("format")).toString() != formatName)
        return r.fail(QStringLiteral("it is not a fieldcalc engine catalogue (no \"format\": "
                                     "\"fieldcalc-engines\")."),
                      QString::fromUtf8("这不是 fieldcalc 光机库（没有 \"format\": "
                                        "\"fieldcalc-engines\"）。"));
    const QJsonValue v = o.value(QStringLiteral("version"));
    if (!v.isDouble() || v.toDouble() != version)
        return r.fail(
            QStringLiteral("\"version\" must be %1; a newer fieldcalc may have written "
                           "it.")
                .arg(version),
            QString::fromUtf8("“version”须为 %1，可能由较新的 fieldcalc 保存。").arg(version));
    return o.value(QStringLiteral("engines")).isArray() ||
           r.fail(QStringLiteral("\"engines\" must be a list."),
                  QString::fromUtf8("“engines”须为列表。"));
}

} // namespace

QByteArray write(const QVector<Engines::Description> &engines)
{
    QJsonArray list;
    for (const Engines::Description &e : engines)
        list.append(Engines::toJson(e));
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), formatName},
                                     {QStringLiteral("version"), version},
                                     {QStringLiteral("engines"), list}})
        .toJson(QJsonDocument::Indented);
}

bool read(const QByteArray &bytes, QVector<Engines::Description> *engines, Refusal *why)
{
    QJsonObject o;
    if (!StrictJson::parseObject(bytes, catalogueKind, &o, why))
        return false;
    StrictJson::Reader r(o);
    if (!header(r, o)) {
        *why = r.refusal;
        return false;
    }
    QVector<Engines::Description> read;
    for (const QJsonValue item : o.value(QStringLiteral("engines")).toArray()) {
        Engines::Description e;
        if (!item.isObject()) {
            *why = {QStringLiteral("each of \"engines\" must be an object."),
                    QString::fromUtf8("“engines”的每一项须为对象。")};
            return false;
        }
        if (!Engines::fromJson(item.toObject(), &e, why) || !join(read, {e}, &read, why))
            return false;
    }
    *engines = read;
    return true;
}

bool readFile(const QString &path, QVector<Engines::Description> *engines, Refusal *why)
{
    QByteArray bytes;
    return StrictJson::readFile(path, catalogueKind, &bytes, why) && read(bytes, engines, why);
}

bool join(const QVector<Engines::Description> &first, const QVector<Engines::Description> &second,
          QVector<Engines::Description> *joined, Refusal *why)
{
    QSet<QString> names;
    for (const Engines::Description &e : first)
        names.insert(e.name.toCaseFolded());
    for (const Engines::Description &e : second) {
        if (names.contains(e.name.toCaseFolded())) {
            *why = {QStringLiteral("engine \"%1\": \"name\" is given twice.").arg(e.name),
                    QString::fromUtf8("光机“%1”：“name”出现了两次。").arg(e.name)};
            return false;
        }
        names.insert(e.name.toCaseFolded());
    }
    *joined = first + second;
    return true;
}

} // namespace EngineCatalogue
