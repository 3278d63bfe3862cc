#include "workspace/VymexPeriod.h"

#include "model/DataModule.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/InstanceLock.h"
#include "workspace/ApplicationException.h"
#include "workspace/FrmSplash.h"
#include "workspace/Main.h"

#include <QCoreApplication>

#include <memory>

namespace {

// Shown before the dictionary exists: never translated.
void ShowStartError(TApplication& application, const QString& text)
{
    application.MessageBox(text, QStringLiteral("Erro"), MB_OK | MB_ICONERROR);
}

bool TakeInstanceLock(TApplication& application, TInstanceLock& lock)
{
    const QString path = TInstanceLock::PathFor(QCoreApplication::applicationDirPath(), QStringLiteral("VymexPeriod"),
                                                QStringLiteral("lck.dat"));
    switch (lock.Acquire(path)) {
    case TInstanceLock::TResult::Locked: return true;
    case TInstanceLock::TResult::CreateFailed:
        ShowStartError(application, QStringLiteral("Erro ao criar dados da aplicação - 001.\nO aplicativo será encerrado."));
        return false;
    case TInstanceLock::TResult::OpenFailed:
        ShowStartError(application, QStringLiteral("Erro ao avaliar dados da aplicação - 002.\nO aplicativo será encerrado."));
        return false;
    case TInstanceLock::TResult::HeldElsewhere:
        ShowStartError(application,
                       QStringLiteral("Já existe uma Ruzevovoravi sendo executado.\nEsta execução será encerrada."));
        return false;
    }
    return false;
}

void Run(TApplication& application)
{
    application.SetTitle(QStringLiteral("Vymex Rorurododozor"));
    pFrmSplash = new TpFrmSplash;
    pFrmSplash->show();
    pFrmSplash->repaint();
    struct Release {
        ~Release()
        {
            delete pFrmSplash;
            pFrmSplash = nullptr;
            pDataModule = nullptr;
        }
    } release;
    const auto dataModule = std::make_unique<TpDataModule>();
    pDataModule = dataModule.get();
    application.OnException = ApplicationException;
    const auto mainForm = std::make_unique<TpMainFormPeriodization>();
    pMainFormPeriodization = mainForm.get();
    mainForm->show();
    application.exec();
}

}  // namespace

int WinMain(TApplication& application)
{
    // Held until the process ends; the system drops the lock with it.
    static TInstanceLock lock;
    if (!TakeInstanceLock(application, lock))
        return 0;
    try {
        Run(application);
    } catch (const Exception& error) {
        application.ShowException(error);
    }
    return 0;
}
