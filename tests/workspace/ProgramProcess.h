#pragma once

#include "platform/ui/BoxRecorder.h"
#include "platform/ui/WindowMessages.h"
#include "workspace/mainwindow/Main.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// The program itself, started as real processes from a folder of their own (so that the
// lock file beside the executable is the test's), each recording its boxes to a file.
class ProgramProcesses {
public:
    ProgramProcesses()
    {
        const QString bin = QCoreApplication::applicationDirPath();
        for (const char* file : {"VymexPeriod", "VymexPeriod.mld"})
            copied_ = QFile::copy(bin + "/" + file, folder.filePath(file)) && copied_;
    }

    ~ProgramProcesses()
    {
        for (auto& process : running_) {
            process->kill();
            process->waitForFinished();
        }
    }

    ProgramProcesses(const ProgramProcesses&) = delete;
    ProgramProcesses& operator=(const ProgramProcesses&) = delete;

    bool Ready() const { return folder.isValid() && copied_; }

    // Starts a copy of program in environment whose boxes go to its own record file; with
    // holdMs each box stays open that long before it is answered.
    QProcess& Start(const QString& record, int holdMs = 0)
    {
        running_.push_back(std::make_unique<QProcess>());
        QProcess& process = *running_.back();
        QProcessEnvironment recording = environment;
        recording.insert(TBoxRecorder::Variable, QDir(folder.path()).absoluteFilePath(record));
        if (holdMs > 0)
            recording.insert(TBoxRecorder::HoldVariable, QString::number(holdMs));
        process.setProcessEnvironment(recording);
        process.start(program, {});
        process.waitForStarted();
        return process;
    }

    // The main window of a running copy, once it answers window messages.
    static TWindowHandle WaitForMainWindow()
    {
        TWindowHandle window;
        WaitUntil(
            [&] {
                window = FindWindow(TpMainFormPeriodization::WindowClassName, TpMainFormPeriodization::WindowCaption);
                return window.IsValid();
            },
            20000);
        return window;
    }

    QString Record(const QString& name) const
    {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QStringList RecordLines(const QString& name) const { return Record(name).split('\n', Qt::SkipEmptyParts); }

    static bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            QThread::msleep(50);
        }
        return true;
    }

    QTemporaryDir folder;
    QString program = folder.filePath("VymexPeriod");
    QProcessEnvironment environment = OffscreenEnvironment();

private:
    static QProcessEnvironment OffscreenEnvironment()
    {
        QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
        offscreen.insert("QT_QPA_PLATFORM", "offscreen");
        return offscreen;
    }

    bool copied_ = true;
    std::vector<std::unique_ptr<QProcess>> running_;
};
