// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "FieldCalcWindow.h"
#include "Platform.h"
#include "Utf8CharacterType.h"

#include <QApplication>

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
        code = app.exec();
    }
    return Platform::leave(code);
}
