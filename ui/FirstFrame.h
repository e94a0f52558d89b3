// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef FIRSTFRAME_H
#define FIRSTFRAME_H

#include <functional>

class QWidget;

// Work that nothing in a window's first frame needs (decoding the program's icon,
// opening a set-up given at start) waits until that frame is on screen: the first
// paint of the window while it is exposed, once the event loop is back from
// flushing it. A paint request alone is not enough: it can come before the
// window system has exposed the window.
namespace FirstFrame {

void then(QWidget *window, std::function<void()> run);

} // namespace FirstFrame

#endif // FIRSTFRAME_H
