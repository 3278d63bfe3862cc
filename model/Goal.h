#pragma once

#include "model/PersistentObject.h"

#include <QString>

class TGoal;

// Table GOALS.
class TPersistentGoal : public TPersistentObject {
public:
    explicit TPersistentGoal(TGoal* domainObject) : DomainObject(domainObject) {}

    void Insert() override;
    void DeleteByID(int id) override;
    void Update(int id) override;
    void LoadFromDataSet(TDataSet& dataSet) override;
    void LoadByID(int id) override;

protected:
    TGoal* DomainObject;
};

// A goal text of the library, from which an assessment's goal is chosen.
class TGoal : public TPersistentGoal {
public:
    TGoal() : TPersistentGoal(this) {}
    ~TGoal() override = default;

    QString GetText() const { return Text; }
    void SetText(const QString& text);

private:
    QString Text;
};
