// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "EngineLibrary.h"
#include "FieldCalcWindow.h"
#include "FirstFrame.h"
#include "Platform.h"
#include "SetUpOpening.h"
#include "Utf8CharacterType.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    useUtf8CharacterType();
    Platform::prepareApplication();

    QApplication app(argc, argv);
    Platform::setUpApplication();

    int code = 0;
    {
        FieldCalcWindow window;
        Platform::showFixedWindow(window);
        // --planner, for the menu entry that opens the planner beside the window,
        // and a set-up file, for a double-click on one; everything else is Qt's.
        QCommandLineParser options;
        const QCommandLineOption planner(QStringLiteral("planner"));
        options.addOption(planner);
        options.parse(QCoreApplication::arguments());
        // Neither is needed for the window's first frame, which comes first.
        const QString file = options.positionalArguments().value(0);
        const bool withPlanner = options.isSet(planner);
        FirstFrame::then(&window, [&window, file, withPlanner] {
            // The user's engines, before a set-up that may name one of them.
            const QString unreadable = EngineLibrary::load();
            const SetUpOpening::Given given = file.isEmpty()
                                                  ? SetUpOpening::fromLink(Platform::openedLink())
                                                  : SetUpOpening::fromFile(file);
            if (given.state == SetUpOpening::Given::State::Opened)
                window.openSetUp(given.setUp, given.name);
            else if (withPlanner)
                window.openPlanner();
            if (given.state == SetUpOpening::Given::State::Refused)
                Platform::showNotice(QString::fromUtf8("打开设置"), given.notice);
            if (!unreadable.isEmpty())
                Platform::showNotice(QString::fromUtf8("光机库"), unreadable);
        });
        code = app.exec();
    }
    return Platform::leave(code);
}
