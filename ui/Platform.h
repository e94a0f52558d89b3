// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef PLATFORM_H
#define PLATFORM_H

#include "EngineDescription.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

class QMainWindow;
class QWidget;

// What the desktop and the web page do differently. CMake builds one of
// PlatformDesktop.cpp and PlatformWeb.cpp, so the window, the planner and the
// program's entry read the same everywhere.
namespace Platform {

// Before the application object exists: environment and attributes it reads.
void prepareApplication();
// Once it exists: fonts and the program's icon.
void setUpApplication();
// Shows the calculator at its fixed size, without minimize and maximize.
void showFixedWindow(QMainWindow &window);
// After the event loop: the code to leave with (some platforms leave here).
int leave(int code);

// A modal notice; it may return before the user closes it.
void showNotice(const QString &title, const QString &text);
// The window's actions as its context menu.
void offerActionsAsContextMenu(QWidget *window);
// The planner placed where the user sees it beside the calculator.
void placeBeside(QWidget *calculator, QWidget *planner);
// Lets controls outside the window run its actions, by their object names (the
// web page has buttons for copying and the planner).
void offerActionsOutside(QWidget *window);
// Saves bytes under a name the user chooses (a file dialog, or a download),
// whole or not at all; a failure is told to the user. False where nothing was
// saved (the user cancelled, or the write failed).
bool saveFile(QWidget *parent, const QString &title, const QString &suggestedName,
              const QString &filter, const QByteArray &bytes);
// Lets the user pick a file (a file dialog, or the browser's picker) and hands
// its name and at most maximumBytes + 1 of its bytes to opened; a file that
// cannot be read is told to the user and opened is not called.
void openFile(QWidget *parent, const QString &title, const QString &filter, int maximumBytes,
              const std::function<void(const QString &name, const QByteArray &bytes)> &opened);

// Links that open a set-up: only the web page has an address to share. The
// fragment the page was opened with ("#model=..."), or empty.
bool sharesLinks();
QString openedLink();
// Puts fragment in the page's address and gives the whole link.
QString linkTo(const QString &fragment);

// The user's engine catalogue where this platform keeps it: a file beside the
// settings, or the page's storage. None kept yet is an empty catalogue; one
// that cannot be read is false, with the reason.
bool readCatalogue(QVector<Engines::Description> *engines, StrictJson::Refusal *why);
// Kept whole or not at all; false with the reason, in the program's words.
bool writeCatalogue(const QByteArray &bytes, QString *failure);
// Where that is, for the user: a path, or the page's storage.
QString catalogueLocation();

} // namespace Platform

#endif // PLATFORM_H
