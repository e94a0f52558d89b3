// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "SetUpOpening.h"

#include "SetUpFile.h"

#include <QFileInfo>

namespace SetUpOpening {

namespace {

Given refused(const QString &notice)
{
    Given given;
    given.state = Given::State::Refused;
    given.notice = notice;
    return given;
}

} // namespace

Given fromBytes(const QString &name, const QByteArray &bytes)
{
    Given given;
    SetUpFile::Refusal why;
    if (!SetUpFile::read(bytes, &given.setUp, &why))
        return refused(QString::fromUtf8("无法打开 %1：这不是可以打开的 fieldcalc 设置文件。\n%2")
                           .arg(name, why.chinese));
    given.state = Given::State::Opened;
    given.name = QFileInfo(name).fileName();
    return given;
}

Given fromFile(const QString &path)
{
    Given given;
    SetUpFile::Refusal why;
    if (!SetUpFile::readFile(path, &given.setUp, &why))
        return refused(QString::fromUtf8("无法打开 %1：这不是可以打开的 fieldcalc 设置文件。\n%2")
                           .arg(path, why.chinese));
    given.state = Given::State::Opened;
    given.name = QFileInfo(path).fileName();
    return given;
}

Given fromLink(const QString &fragment)
{
    Given given;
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
