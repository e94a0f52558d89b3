// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "StrictJson.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace StrictJson {

// Works on UTF-16 units: C0 (tab and line feed included), DEL and C1 from 0x7F to 0x9F count, so a
// title holding a line break is refused; surrogate halves lie above this range and never count.
bool hasControl(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0);
    });
}

namespace {

// Qt's parse errors in the program's words, English and Chinese.
Refusal notJson(const QJsonParseError &parsed)
{
    // The three unterminated errors all mean the text stopped inside something, so they share one
    // wording.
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
    // The offset is Qt's, counted in the bytes it was given, which parseObject has already
    // stripped of any byte order mark.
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
    // object is true for a '{' level; keyNext is true while the next string in that object must be
    // a key, and stays false in arrays.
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
            // Only called on text Qt parsed without error, so a closing quote always follows; a
            // backslash skips the escaped character so that \" does not end the string.
            while (json.at(end) != '"')
                end += json.at(end) == '\\' ? 2 : 1;
            // A string is a key only right after '{' or ','. In {"a":"a"} the first "a" is
            // recorded and clears keyNext, so the second is taken as a value and not compared.
            if (!levels.isEmpty() && levels.last().object && levels.last().keyNext) {
                QString key = keyAt(json, i, end);
                if (levels.last().keys.contains(key))
                    return key;
                levels.last().keys << key;
                levels.last().keyNext = false;
            }
            // Jumping past the string keeps braces and commas inside it from being counted.
            i = end;
        } else if (c == '{' || c == '[') {
            // An object's first string is a key; an array's strings never are.
            levels.append({c == '{', c == '{', {}});
        } else if (c == '}' || c == ']') {
            // Brackets balance in valid JSON, so there is always a level to remove.
            levels.removeLast();
        } else if (c == ',' && !levels.isEmpty()) {
            // After a comma, an object expects a key again; in an array this stays false.
            levels.last().keyNext = levels.last().object;
        }
    }
    return QString();
}

} // namespace

// bytes is taken by value so that the byte order mark can be cut from this copy.
bool parseObject(QByteArray bytes, const Kind &kind, QJsonObject *object, Refusal *why)
{
    // Checked first, before any decoding; readFile reads one byte over the limit so that an
    // oversized file is refused here.
    if (bytes.size() > kind.maximumBytes) {
        // 1048576 gives "1 MiB"; 65536 is no whole MiB and gives 65536 / 1024 = "64 KiB".
        const QString size = kind.maximumBytes % (1024 * 1024) == 0
                                 ? QStringLiteral("%1 MiB").arg(kind.maximumBytes / (1024 * 1024))
                                 : QStringLiteral("%1 KiB").arg(kind.maximumBytes / 1024);
        *why = {
            QStringLiteral("it is larger than %1, more than %2 ever is.").arg(size, kind.english),
            QString::fromUtf8("文件大于 %1，不会是%2。").arg(size, kind.chinese)};
        return false;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) // as older Windows editors save UTF-8
        bytes.remove(0, 3);
    // Decoding replaces invalid sequences with U+FFFD, so any bytes that are not UTF-8 no longer
    // match after the round trip.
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
        *why = {QStringLiteral("it is not %1 (not a JSON object).").arg(kind.english),
                QString::fromUtf8("这不是%1（不是 JSON 对象）。").arg(kind.chinese)};
        return false;
    }
    // Run after the parse, so repeatedKey may rely on valid JSON with balanced brackets and closed
    // strings.
    if (const QString key = repeatedKey(bytes); !key.isEmpty()) {
        *why = {QStringLiteral("\"%1\" is given twice.").arg(key),
                QString::fromUtf8("“%1”出现了两次。").arg(key)};
        return false;
    }
    *object = document.object();
    return true;
}

bool readFile(const QString &path, const Kind &kind, QByteArray *bytes, Refusal *why)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        *why = {QStringLiteral("it does not exist."), QString::fromUtf8("文件不存在。")};
        return false;
    }
    // Checked before open, so a pipe or device is never opened and reading cannot block on it.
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
    *bytes = file.read(kind.maximumBytes + 1);
    return true;
}

bool Reader::number(const QJsonObject &o, const char *key, double *value, bool required)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // Absent or null leaves value untouched: true when optional, otherwise missing records the
    // refusal and gives false.
    if (v.isUndefined() || v.isNull())
        return !required || missing(key);
    // Qt gives numbers as doubles; a value that is not finite is refused like a wrong type.
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return fail(QStringLiteral("\"%1\" must be a finite number.").arg(QLatin1String(key)),
                    QString::fromUtf8("“%1”须为有限的数。").arg(QLatin1String(key)));
    *value = v.toDouble();
    return true;
}

bool Reader::text(const QJsonObject &o, const char *key, QString *value, bool *given)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // given is set before the checks, so a string with a control character reports given true
    // while the call returns false.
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

// Stops at the first key not listed, naming it with where.
bool Reader::known(const QJsonObject &o, std::initializer_list<const char *> keys,
                   const QString &where, const QString &whereChinese)
{
    for (const QString &key : o.keys()) {
        const bool found = std::any_of(keys.begin(), keys.end(),
                                       [&key](const char *k) { return key == QLatin1String(k); });
        if (!found)
            return fail(QStringLiteral("\"%1\" is not a key of %2.").arg(key, where),
                        QString::fromUtf8("“%1”不是%2的键。").arg(key, whereChinese));
    }
    return true;
}

// Reads the reader's own object, not one passed in; absent or null gives true with given false and
// value untouched.
bool Reader::object(const char *key, QJsonObject *value, bool *given)
{
    const QJsonValue v = m_o.value(QLatin1String(key));
    *given = v.isObject();
    if (v.isObject())
        *value = v.toObject();
    return v.isUndefined() || v.isNull() || v.isObject() ||
           fail(QStringLiteral("\"%1\" must be an object or null.").arg(QLatin1String(key)),
                QString::fromUtf8("“%1”须为对象或 null。").arg(QLatin1String(key)));
}

// Absent or null passes with value untouched; a non-string fails in text, and a string must parse
// through PointSpacing::parse.
bool Reader::pixels(const char *key, PointSpacing::Pixels *value)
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

// Overwrites any earlier refusal and always returns false, so checks chain with && and ||.
bool Reader::fail(const QString &english, const QString &chinese)
{
    refusal = {english, chinese};
    return false;
}

// Always false, through fail.
bool Reader::missing(const char *key)
{
    return fail(QStringLiteral("it has no \"%1\".").arg(QLatin1String(key)),
                QString::fromUtf8("缺少“%1”。").arg(QLatin1String(key)));
}

} // namespace StrictJson
