/*
 * Puts a test in the state of the running program: SetUp readies the database and the exception
 * handler, the Add methods and Exec write rows, and ShowWindow then opens the main window over
 * them. Rows are linked by the ids the test picks. TearDown removes the window, the handler and
 * the database in that order.
 */
#pragma once

#include "model/ExercisePrescription.h"
#include "platform/ui/Application.h"
#include "tests/model/ModelDatabase.h"
#include "tests/support/CompleteAssessment.h"
#include "workspace/ApplicationException.h"
#include "workspace/mainwindow/Main.h"

#include <QApplication>

#include <memory>

// A fresh copy of the installed database, the data module with the program's handler of
// exceptions, and the main window shown and active.
class WorkspaceFixture : public ModelDatabase {
protected:
    void SetUp() override
    {
        Application->SetTitle("Vymex Rorurododozor");
        ModelDatabase::SetUp();
        Application->OnException = ApplicationException;
    }

    // Separate from SetUp, so a test can insert its rows before the window is constructed.
    void ShowWindow()
    {
        window = std::make_unique<TpMainFormPeriodization>();
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        // Delivers the pending show and activation events before the test goes on.
        QApplication::processEvents();
    }

    void TearDown() override
    {
        // The window goes first, while the database is still up. If ShowWindow was not called the
        // pointer is null and reset does nothing.
        window.reset();
        Application->OnException = nullptr;
        ModelDatabase::TearDown();
    }

    static void Exec(const QString& sql) { Statement({sql})->ExecSQL(); }

    static void AddSubject(int id, const QString& name)
    {
        auto insert = NewStatement({"INSERT INTO AVALIADOS (ID, NOME) VALUES (:ID, :NOME)"});
        insert->ParamByName("ID")->SetAsInteger(id);
        insert->ParamByName("NOME")->SetAsString(name);
        insert->ExecSQL();
    }

    static void AddPrescription(int id, int subjectId)
    {
        auto insert = NewStatement({"INSERT INTO PRESCRIPTIONS (ID, IDSUBJECT) VALUES (:ID, :IDSUBJECT)"});
        insert->ParamByName("ID")->SetAsInteger(id);
        insert->ParamByName("IDSUBJECT")->SetAsInteger(subjectId);
        insert->ExecSQL();
    }

    // An assessment row of the prescription; values are further assignments, such as
    // "RESTINGHR=60, VTHR=150".
    static void AddAssessment(int id, int prescriptionId, const QString& isoDate, const QString& values = {})
    {
        auto insert = NewStatement({"INSERT INTO PHYSICALASSESS (ID, IDPRESCRIPTION, ASSESSDATE) ",
                                    "VALUES (:ID, :IDPRESCRIPTION, :ASSESSDATE)"});
        insert->ParamByName("ID")->SetAsInteger(id);
        insert->ParamByName("IDPRESCRIPTION")->SetAsInteger(prescriptionId);
        insert->ParamByName("ASSESSDATE")->SetAsString(isoDate);
        insert->ExecSQL();
        // With no assignments the UPDATE would have nothing between SET and WHERE, which is not
        // valid SQL. Otherwise the text goes in as it stands: "RESTINGHR=60, VTHR=150" with id 7
        // sets those two columns where ID is 7.
        if (values.isEmpty())
            return;
        auto update = Statement({"UPDATE PHYSICALASSESS SET " + values + " WHERE ID = :ID"});
        update->ParamByName("ID")->SetAsInteger(id);
        update->ExecSQL();
    }

    std::unique_ptr<TpMainFormPeriodization> window;
};
