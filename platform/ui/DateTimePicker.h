#pragma once

#include "platform/core/DateTime.h"
#include "platform/ui/ControlBase.h"

#include <QDateEdit>

// A date picker with a drop-down calendar, showing the date in the short date format. It
// holds the date only; it starts on today.
class TDateTimePicker : public TControlEvents<QDateEdit> {
    Q_OBJECT

public:
    explicit TDateTimePicker(QWidget* parent = nullptr);

    TDateTime Date() const;
    // Takes the date part of the value.
    void SetDate(TDateTime value);
};
