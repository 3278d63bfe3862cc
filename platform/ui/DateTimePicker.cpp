/*
 * Converts between QDate and TDateTime around a calendar-popup date edit, cutting off the time of
 * day before a value goes in.
 */
#include "platform/ui/DateTimePicker.h"

TDateTimePicker::TDateTimePicker(QWidget* parent) : TControlEvents(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(ShortDateFormat());
    setDate(QDate::currentDate());
}

TDateTime TDateTimePicker::Date() const { return QDateToDateTime(date()); }

void TDateTimePicker::SetDate(TDateTime value) { setDate(DateTimeToQDate(DatePart(value))); }
