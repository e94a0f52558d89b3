// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "FieldCalcWindow.h"
#include "Platform.h"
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
        // The program's one option, for the menu entry that opens the planner
        // beside the window; everything else is Qt's.
        QCommandLineParser options;
        const QCommandLineOption planner(QStringLiteral("planner"));
        options.addOption(planner);
        options.parse(QCoreApplication::arguments());
        if (options.isSet(planner))
            window.openPlanner();
        code = app.exec();
    }
    return Platform::leave(code);
}
