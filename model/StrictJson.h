// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef STRICTJSON_H
#define STRICTJSON_H

#include "PointSpacing.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <initializer_list>

// Reading the program's own JSON files (set-ups, engine catalogues) strictly:
// anything out of place is refused by name, in English and in Chinese.
namespace StrictJson {

// Why a file is refused: a sentence in fieldcalc-cli's words and one in the
// window's.
struct Refusal
{
    QString english;
    QString chinese;
};

// What kind of file is read, for the messages: "a fieldcalc set-up".
struct Kind
{
    int maximumBytes;
    QString english;
    QString chinese;
};

// A control character, which no name, lens or title holds.
bool hasControl(const QString &text);

// The JSON object of a file's bytes: UTF-8 (a byte order mark skipped), one
// object, no key given twice in any object.
bool parseObject(QByteArray bytes, const Kind &kind, QJsonObject *object, Refusal *why);

// A file's bytes, refused at once where it is a folder, a pipe or a device, so
// that reading never waits on one.
bool readFile(const QString &path, const Kind &kind, QByteArray *bytes, Refusal *why);

// Reads the members of an object; each step names what is wrong.
class Reader
{
public:
    explicit Reader(const QJsonObject &o) : m_o(o) {}

    Refusal refusal;

    bool number(const QJsonObject &o, const char *key, double *value, bool required);
    bool text(const char *key, QString *value, bool *given = nullptr)
    {
        return text(m_o, key, value, given);
    }
    bool text(const QJsonObject &o, const char *key, QString *value, bool *given = nullptr);
    // Every key of o is one of keys; where names the object in the message.
    bool known(const QJsonObject &o, std::initializer_list<const char *> keys, const QString &where,
               const QString &whereChinese);
    // An object member, or none (absent or null).
    bool object(const char *key, QJsonObject *value, bool *given);
    bool pixels(const char *key, PointSpacing::Pixels *value);
    bool fail(const QString &english, const QString &chinese);
    bool missing(const char *key);

private:
    QJsonObject m_o;
};

} // namespace StrictJson

#endif // STRICTJSON_H
