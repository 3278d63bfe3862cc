#pragma once

class Exception;
class QObject;

// The program's application-wide exception handler, installed with the data module: a
// conversion error becomes a box with the flat edit's text and the translated reason, one
// raised for a flat panel is dropped, an engine error other than a lock conflict says what
// happened, to which table and what the user can do, everything else gets the standard display.
void ApplicationException(QObject* Sender, const Exception& E);
