#pragma once

// Screen cursors, numbered as the class library numbers them.
enum TCursor : int {
    crDefault = 0,
    crArrow = -2,
    crCross = -3,
    crIBeam = -4,
    crSizeWE = -9,
    crHourGlass = -11,
    crDrag = -12,
    crNo = -18,
    crHandPoint = -21,
};

// The cursor the whole application shows, over every window.
TCursor ScreenCursor();
void SetScreenCursor(TCursor cursor);

// Sets the screen cursor for a scope and puts the one it found back, also when the scope
// ends by an exception.
class TCursorGuard {
public:
    explicit TCursorGuard(TCursor cursor = crHourGlass);
    ~TCursorGuard();
    TCursorGuard(const TCursorGuard&) = delete;
    TCursorGuard& operator=(const TCursorGuard&) = delete;

private:
    TCursor saved_;
};
