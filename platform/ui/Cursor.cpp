/*
 * Keeps one application-wide cursor by way of Qt's stack of override cursors. The current value
 * lives in a function-local static, and guards nest by saving and restoring that value, not by
 * stacking overrides.
 */
#include "platform/ui/Cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
TCursor& Current()
{
    static TCursor cursor = crDefault;
    return cursor;
}

Qt::CursorShape ShapeOf(TCursor cursor)
{
    switch (cursor) {
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crHourGlass: return Qt::WaitCursor;
    case crDrag: return Qt::DragMoveCursor;
    case crNo: return Qt::ForbiddenCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}
}  // namespace

TCursor ScreenCursor() { return Current(); }

// crDefault means no application-wide cursor: each window shows its own.
void SetScreenCursor(TCursor cursor)
{
    if (cursor == Current())
        return;
    // Popping before pushing holds the stack to one entry from here: crHourGlass to crDrag is one
    // pop and one push.
    if (Current() != crDefault)
        QGuiApplication::restoreOverrideCursor();
    if (cursor != crDefault)
        QGuiApplication::setOverrideCursor(QCursor(ShapeOf(cursor)));
    Current() = cursor;
}

TCursorGuard::TCursorGuard(TCursor cursor) : saved_(ScreenCursor()) { SetScreenCursor(cursor); }

TCursorGuard::~TCursorGuard() { SetScreenCursor(saved_); }
