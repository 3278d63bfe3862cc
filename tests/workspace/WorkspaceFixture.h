#pragma once

#include "database/Installer.h"
#include "model/DataModule.h"
#include "platform/engine/Aliases.h"
#include "platform/engine/Query.h"
#include "platform/ui/Application.h"
#include "tests/support/TestEnvironment.h"
#include "workspace/ApplicationException.h"
#include "workspace/Main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A fresh copy of the installed database, the data module with the program's handler of
// exceptions, and the main window shown and active.
class WorkspaceFixture : public ::testing::Test {
protected:
    static QString InstalledTemplate()
    {
        static const QString folder = [] {
            const QString path = TestEnvironment::Home() + "/installed";
            InstallDatabase(path);
            return path;
        }();
        return folder;
    }

    void SetUp() override
    {
        ASSERT_TRUE(directory.isValid());
        const QDir installed(InstalledTemplate());
        for (const QString& name : installed.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(installed.filePath(name), directory.filePath(name)));
        EngineAliases::AddAlias(DatabaseAlias, directory.path());
        Application->SetTitle("Vymex Rorurododozor");
        dataModule = std::make_unique<TpDataModule>();
        pDataModule = dataModule.get();
        Application->OnException = ApplicationException;
    }

    void ShowWindow()
    {
        window = std::make_unique<TpMainFormPeriodization>();
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }

    void TearDown() override
    {
        window.reset();
        Application->OnException = nullptr;
        pDataModule = nullptr;
        dataModule.reset();
    }

    static void Exec(const QString& sql) { NewStatement({sql})->ExecSQL(); }

    static void AddSubject(int id, const QString& name)
    {
        Exec(QStringLiteral("INSERT INTO AVALIADOS (ID, NOME) VALUES (%1, '%2')").arg(id).arg(name));
    }

    static void AddPrescription(int id, int subjectId)
    {
        Exec(QStringLiteral("INSERT INTO PRESCRIPTIONS (ID, IDSUBJECT) VALUES (%1, %2)").arg(id).arg(subjectId));
    }

    QTemporaryDir directory;
    std::unique_ptr<TpDataModule> dataModule;
    std::unique_ptr<TpMainFormPeriodization> window;
};
