/*
 * Stores a subject's personal data through setters that mark the record changed, and works out the
 * age at a date in fractional years.
 */
#include "model/Subject.h"

namespace {
// The share of the year at a date, months counted as 30.3 days.
float YearFraction(int month, int day)
{
    // The factor is 1/365. January 1 gives 29.3 days rather than 0, but GetAge only uses
    // differences, where that offset cancels out.
    return static_cast<float>((30.3 * month - 1 + (day - 1)) * 0.0027397260273972603);
}
}  // namespace

template <typename T>
void TSubject::Change(T& field, const T& value)
{
    field = value;
    SetState(psChanged);
}

void TSubject::SetName(const QString& name) { Change(Name, name); }
void TSubject::SetCode(const QString& code) { Change(Code, code); }
void TSubject::SetAddress(const QString& address) { Change(Address, address); }
void TSubject::SetGender(const QString& gender) { Change(Gender, gender); }
void TSubject::SetBirthDate(TDateTime birthDate) { Change(BirthDate, birthDate); }
void TSubject::SetCity(const QString& city) { Change(City, city); }
void TSubject::SetAddressState(const QString& addressState) { Change(AddressState, addressState); }
void TSubject::SetZipCode(const QString& zipCode) { Change(ZipCode, zipCode); }
void TSubject::SetHomePhone(const QString& homePhone) { Change(HomePhone, homePhone); }
void TSubject::SetWorkPhone(const QString& workPhone) { Change(WorkPhone, workPhone); }

float TSubject::GetAge(TDateTime date) const
{
    if (date <= BirthDate)
        return 0;
    int year = 0, month = 0, day = 0;
    int birthYear = 0, birthMonth = 0, birthDay = 0;
    DecodeDate(date, year, month, day);
    DecodeDate(BirthDate, birthYear, birthMonth, birthDay);
    const double fraction = YearFraction(month, day);
    const double birthFraction = YearFraction(birthMonth, birthDay);
    if (fraction >= birthFraction)
        return static_cast<float>((year - birthYear) + (fraction - birthFraction));
    // The birthday is still to come in this year, so one whole year is taken off and the rest of
    // the birth year is added. Born 1 July 1980, at 1 January 2000: 19 + (1 - 0.578) + 0.080,
    // about 19.5.
    return static_cast<float>((year - birthYear - 1) + (1 - birthFraction) + fraction);
}
