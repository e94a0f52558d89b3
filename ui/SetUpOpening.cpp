// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "SetUpOpening.h"

#include "SetUpFile.h"

#include <QFileInfo>

#include <functional>

namespace SetUpOpening {

namespace {

// A refusal carries only its notice; the set-up stays default-constructed.
Given refused(const QString &notice)
{
    Given given;
    given.state = Given::State::Refused;
    given.notice = notice;
    return given;
}

} // namespace

namespace {

// The set-up a reader gave, or the notice of why the file named is none.
Given fromReader(const QString &name,
                 const std::function<bool(SetUp *, SetUpFile::Refusal *)> &read)
{
    Given given;
    SetUpFile::Refusal why;
    // Any reader failure becomes a notice that names the file as given, followed by the reader's
    // reason.
    if (!read(&given.setUp, &why))
        return refused(QString::fromUtf8("无法打开 %1：这不是可以打开的 fieldcalc 设置文件。\n%2")
                           .arg(name, why.chinese));
    given.state = Given::State::Opened;
    // The title keeps only the file's name, so "dir/a.json" gives "a.json".
    given.name = QFileInfo(name).fileName();
    return given;
}

} // namespace

Given fromBytes(const QString &name, const QByteArray &bytes)
{
    // The bytes are captured by reference; fromReader calls the reader before it returns.
    return fromReader(name, [&bytes](SetUp *setUp, SetUpFile::Refusal *why) {
        return SetUpFile::read(bytes, setUp, why);
    });
}

Given fromFile(const QString &path)
{
    return fromReader(path, [&path](SetUp *setUp, SetUpFile::Refusal *why) {
        return SetUpFile::readFile(path, setUp, why);
    });
}

Given fromLink(const QString &fragment)
{
    Given given;
    // An empty fragment or a lone "#" is no set-up at all: State stays None and no notice is
    // given.
    if (fragment.isEmpty() || fragment == QLatin1String("#"))
        return given;
    SetUpFile::Refusal why;
    if (!SetUpFile::fromFragment(fragment, &given.setUp, &why))
        return refused(
            QString::fromUtf8("链接中的设置无法打开，页面照常打开。\n%1").arg(why.chinese));
    given.state = Given::State::Opened;
    given.name = QString::fromUtf8("链接");
    return given;
}

} // namespace SetUpOpening
