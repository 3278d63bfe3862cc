#pragma once

#include <QString>

// Text to number as the class library converts: surrounding blanks allowed; an integer may
// be written in hexadecimal with a leading '$' or "0x"; a float uses the locale's decimal
// separator (QLocale()) and takes no thousands separators. Raise EConvertError
// "'<text>' is not a valid integer value" / "'<text>' is not a valid floating point value".
int StrToInt(const QString& text);
double StrToFloat(const QString& text);

// Number to text: a float with up to 15 significant digits and the locale's separator.
QString IntToStr(int value);
QString FloatToStr(double value);
