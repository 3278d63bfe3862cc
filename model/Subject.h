#pragma once

#include "model/PersistentObject.h"
#include "platform/core/DateTime.h"

#include <QString>

class TQuery;
class TSubject;

// Table AVALIADOS, shared with the assessment program.
class TPersistentSubject : public TPersistentObject {
public:
    explicit TPersistentSubject(TSubject* domainObject) : DomainObject(domainObject) {}

    void Insert() override;
    void DeleteByID(int id) override;
    void Update(int id) override;
    void LoadFromDataSet(TDataSet& dataSet) override;
    void LoadByID(int id) override;

    // Whether the subjects table holds a row with this identifier.
    static bool Exists(int subjectID);
    // Whether the assessment program's table of assessments, when it lies in that
    // directory, holds one of the subject; a look-up that cannot run counts as none.
    static bool HasTarsineAssessments(const QString& databaseDirectory, int subjectID);
    // The subject's row with every prescription of the subject and the whole tree of each:
    // all of it or nothing, so that a failure never leaves a subject with part of its
    // prescriptions.
    static void DeleteWithPrescriptions(int subjectID);

protected:
    TSubject* DomainObject;

private:
    // Refuses a registration code that another subject's row carries, compared as the
    // column will keep it.
    void CheckCode(bool inserting);
    void BindFields(TQuery& query);
};

// The person whose training is planned.
class TSubject : public TPersistentSubject {
public:
    // Characters the registration code's column MATRICULA keeps.
    static constexpr int CodeSize = 15;

    TSubject() : TPersistentSubject(this) {}
    ~TSubject() override = default;

    QString GetName() const { return Name; }
    QString GetCode() const { return Code; }
    QString GetAddress() const { return Address; }
    QString GetGender() const { return Gender; }
    TDateTime GetBirthDate() const { return BirthDate; }
    QString GetCity() const { return City; }
    QString GetAddressState() const { return AddressState; }
    QString GetZipCode() const { return ZipCode; }
    QString GetHomePhone() const { return HomePhone; }
    QString GetWorkPhone() const { return WorkPhone; }

    void SetName(const QString& name);
    void SetCode(const QString& code);
    void SetAddress(const QString& address);
    void SetGender(const QString& gender);
    void SetBirthDate(TDateTime birthDate);
    void SetCity(const QString& city);
    void SetAddressState(const QString& addressState);
    void SetZipCode(const QString& zipCode);
    void SetHomePhone(const QString& homePhone);
    void SetWorkPhone(const QString& workPhone);

    // Years at the date, months counted as 30.3 days; 0 on or before the birth date.
    float GetAge(TDateTime date) const;

private:
    template <typename T>
    void Change(T& field, const T& value);

    QString Name;
    QString Code;
    QString Address;
    QString Gender;
    TDateTime BirthDate = 0;
    QString City;
    QString AddressState;
    QString ZipCode;
    QString HomePhone;
    QString WorkPhone;
};
