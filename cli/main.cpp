// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

// fieldcalc-cli: the calculator's model from the command line. It answers what the
// window answers, for one distance, a range of distances, the distance that gives
// a wanted field size, or the distance at which a part fits, as text, CSV or JSON.

#include "CliEngines.h"
#include "CliOutput.h"
#include "CliRequest.h"
#include "Console.h"
#include "FieldReport.h"
#include "FieldRules.h"
#include "FieldStl.h"
#include "SaveFile.h"
#include "SetUpFile.h"
#include "Utf8CharacterType.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

int usageError(const QString &message)
{
    writeText(stderr, message + QStringLiteral("\nTry 'fieldcalc-cli --help'.\n"));
    return UsageError;
}

int cannotWriteStandardOutput(int error)
{
    writeText(stderr, QStringLiteral("fieldcalc-cli: cannot write: %1\n")
                          .arg(QString::fromLocal8Bit(std::strerror(error))));
    return WriteError;
}

int cannotWrite(const QString &path, const SaveFile::Failure &failure)
{
    writeText(stderr, QStringLiteral("fieldcalc-cli: cannot write %1: %2\n")
                          .arg(path, failure.heldByAnotherProgram
                                         ? QStringLiteral("another program has it open")
                                         : failure.reason));
    return WriteError;
}

int writeBytesToStandardOutput(const QByteArray &bytes, bool outClosed)
{
    if (outClosed)
        return cannotWriteStandardOutput(EBADF);
    if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) !=
            std::size_t(bytes.size()) ||
        std::fflush(stdout) != 0)
        return cannotWriteStandardOutput(errno);
    return Success;
}

// The working volume, or one per view on its axis.
QByteArray stlOf(const CliRequest &request)
{
    if (!request.isViews)
        return FieldStl::solid(request.setUp.volume,
                               FieldStl::description(request.model, request.rows.distanceAt(0)));
    const FieldViews::Layout &l = request.views.first().layout;
    return FieldStl::solids(FieldGeometry::workingVolume(request.model, request.lens, l.distanceMm),
                            l.positions, l.turned,
                            FieldStl::description(request.model, l.distanceMm));
}

// Every output of the request from its one evaluation: the files first, all or
// none, then standard output, which carries the figures, the link, or a file
// named "-".
int writeOutputs(const CliRequest &request, bool outClosed)
{
    const QString standardOutput = QStringLiteral("-");
    QVector<SaveFile::Output> files;
    QByteArray bytesOut;
    const auto add = [&](const QString &path, const QByteArray &bytes) {
        if (path == standardOutput)
            bytesOut = bytes;
        else if (!path.isEmpty())
            files.append({path, bytes});
    };
    // Nothing is saved or linked that would not be read back.
    SetUpFile::Refusal why;
    if ((request.link || !request.saveSetUpPath.isEmpty()) &&
        !SetUpFile::acceptable(setUpOf(request), &why)) {
        writeText(
            stderr,
            QStringLiteral("fieldcalc-cli: the set-up cannot be kept: %1\n").arg(why.english));
        return Refused;
    }
    if (!request.saveSetUpPath.isEmpty())
        add(request.saveSetUpPath, SetUpFile::write(setUpOf(request)));
    if (!request.stlPath.isEmpty())
        add(request.stlPath, stlOf(request));
    QString failedPath;
    SaveFile::Failure failure;
    if (!SaveFile::writeAllOrNone(files, &failedPath, &failure))
        return cannotWrite(failedPath, failure);
    if (!bytesOut.isEmpty())
        return writeBytesToStandardOutput(bytesOut, outClosed);
    if (request.link) {
        if (outClosed)
            return cannotWriteStandardOutput(EBADF);
        const QString link = SetUpFile::fragment(setUpOf(request)) + QLatin1Char('\n');
        return writeText(stdout, link) && std::fflush(stdout) == 0
                   ? Success
                   : cannotWriteStandardOutput(errno);
    }
    if (outClosed || !writeRows(stdout, request))
        return cannotWriteStandardOutput(outClosed ? EBADF : errno);
    // With all, the rows say why each engine has no answer.
    const bool none = request.isViews ? std::none_of(request.views.begin(), request.views.end(),
                                                     [](const CliRequest::Views &v) {
                                                         return v.layout.status ==
                                                                FieldViews::Layout::Status::Found;
                                                     })
                                      : FieldSelection::answering(request.answers) == 0;
    return request.allModels && none ? Refused : Success;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool outClosed = Console::prepareStandardStreams();
    useUtf8CharacterType();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fieldcalc-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FIELDCALC_VERSION));

    QCommandLineParser parser;
    describeOptions(parser);
    if (!parser.parse(keepNegativeNumbersPositional(QCoreApplication::arguments())))
        return usageError(parser.errorText());
    // Through writeText rather than the parser's own output, which Windows'
    // console would read in its code page.
    const auto answer = [](const QString &text) {
        return writeText(stdout, text) && std::fflush(stdout) == 0 ? Success : WriteError;
    };
    if (parser.isSet(QStringLiteral("help")))
        return answer(parser.helpText());
    if (parser.isSet(QStringLiteral("version")))
        return answer(QCoreApplication::applicationName() + QLatin1Char(' ') +
                      QCoreApplication::applicationVersion() + QLatin1Char('\n'));

    if (const CliStop engines = loadEngines(parser); engines.status != Success) {
        writeText(stderr, engines.message + QLatin1Char('\n'));
        return engines.status;
    }
    if (asksForEngines(parser)) {
        QString list;
        const CliStop listed = listEngines(parser, &list);
        return listed.status == Success ? answer(list) : usageError(listed.message);
    }

    // A set-up file or link fills in what the command line leaves out.
    SetUp plan;
    CliRequest request;
    if (parser.isSet(QStringLiteral("setup"))) {
        const CliStop read = readPlan(parser, &plan);
        if (read.status != Success)
            return usageError(read.message);
        request.plan = &plan;
        if (const QString warning = planEngineWarning(plan); !warning.isEmpty())
            request.warnings << warning;
    }
    const CliStop stop = makeRequest(parser, request);
    for (const QString &warning : request.warnings)
        writeText(stderr, QStringLiteral("fieldcalc-cli: warning: ") + warning + QLatin1Char('\n'));
    if (stop.status == UsageError)
        return usageError(stop.message);
    if (stop.status == Refused) {
        writeText(stderr, stop.message);
        return Refused;
    }
    return writeOutputs(request, outClosed);
}