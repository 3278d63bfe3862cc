/*
 * Splits an operator into a mapper that reads and writes the table row and a derived class that
 * holds the values. The mapper reaches those values through a pointer to the derived object, which
 * is the same object.
 */
#pragma once

#include "model/PersistentObject.h"

#include <QString>

class TOperator;

// Table RESPONSAVEIS.
class TPersistentOperator : public TPersistentObject {
public:
    explicit TPersistentOperator(TOperator* domainObject) : DomainObject(domainObject) {}

    void Insert() override;
    void DeleteByID(int id) override;
    void Update(int id) override;
    void LoadFromDataSet(TDataSet& dataSet) override;
    void LoadByID(int id) override;

protected:
    TOperator* DomainObject;
};

// A professional who uses the program: registration code and name.
class TOperator : public TPersistentOperator {
public:
    // The base receives this before Code and Name are constructed, so it may only store the
    // pointer.
    TOperator() : TPersistentOperator(this) {}
    ~TOperator() override = default;

    QString GetCode() const { return Code; }
    void SetCode(const QString& code);
    QString GetName() const { return Name; }
    void SetName(const QString& name);

private:
    QString Code;
    QString Name;
};
