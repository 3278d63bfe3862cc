#include "workspace/VymexPeriod.h"

#include "model/DataModule.h"
#include "model/SystemConfig.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Files.h"
#include "platform/dictionary/Dictionary.h"
#include "platform/engine/Aliases.h"
#include "platform/ui/Application.h"
#include "platform/ui/InstanceLock.h"
#include "workspace/ApplicationException.h"
#include "workspace/dialogs/FrmSplash.h"
#include "workspace/mainwindow/Main.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// Shown before the dictionary exists: never translated.
void ShowStartError(TApplication& application, const QString& text)
{
    application.MessageBox(text, QStringLiteral("Erro"), MB_OK | MB_ICONERROR);
}

// What became of the lock file and why, added to the two messages about it.
QString LockFileTrouble(const QString& path, const QString& whatFailed, int error)
{
    // An empty path means that no folder would take the file; there is no file to name then, and
    // the error code is not used.
    if (path.isEmpty())
        return QStringLiteral("\n\nNem a pasta do programa \"%1\" nem a pasta de execução do usuário aceitam o arquivo "
                              "que impede que duas cópias do programa rodem ao mesmo tempo.")
            .arg(QCoreApplication::applicationDirPath());
    QString reason;
    switch (error) {
    case EACCES:
    case EPERM: reason = QStringLiteral("não há permissão de gravação na pasta"); break;
    case EROFS: reason = QStringLiteral("a pasta está num disco somente de leitura"); break;
    case ENOSPC:
    case EDQUOT: reason = QStringLiteral("o disco está cheio"); break;
    case ENOENT: reason = QStringLiteral("a pasta onde ele fica não existe"); break;
    // The system's own text for the remaining codes, which comes in the local 8-bit encoding.
    default: reason = QString::fromLocal8Bit(std::strerror(error));
    }
    // The three values go in with a single arg call, so a percent sign followed by a digit inside
    // the path is not taken for a place marker.
    return QStringLiteral("\n\nO arquivo \"%1\", que impede que duas cópias do programa rodem ao mesmo tempo, não pôde "
                          "ser %2: %3.")
        .arg(path, whatFailed, reason);
}

bool TakeInstanceLock(TApplication& application, TInstanceLock& lock)
{
    const QString path =
        TInstanceLock::PathFor(QCoreApplication::applicationDirPath(), QStringLiteral("VymexPeriod"),
                               QStringLiteral("lck.dat"), RunsInstalled(QStringLiteral("VymexPeriod.mld")));
    switch (lock.Acquire(path)) {
    case TInstanceLock::TResult::Locked: return true;
    case TInstanceLock::TResult::CreateFailed:
        ShowStartError(application,
                       QStringLiteral("Erro ao criar dados da aplicação - 001.\nO aplicativo será encerrado.")
                           + LockFileTrouble(path, QStringLiteral("criado"), lock.Error()));
        return false;
    case TInstanceLock::TResult::OpenFailed:
        ShowStartError(application,
                       QStringLiteral("Erro ao avaliar dados da aplicação - 002.\nO aplicativo será encerrado.")
                           + LockFileTrouble(path, QStringLiteral("aberto"), lock.Error()));
        return false;
    case TInstanceLock::TResult::HeldElsewhere:
        ShowStartError(application,
                       QStringLiteral("Já existe uma Ruzevovoravi sendo executado.\nEsta execução será encerrada."));
        return false;
    }
    return false;
}

// An alias file set aside at the first-start check: the user learns why the data module
// cannot find the database and where the file was kept, before the engine says so. Nothing
// has read the dictionary or the language yet, so this box reads them itself.
void TellOfDamagedAliases(TApplication& application)
{
    const std::optional<EngineAliases::TDamagedFile> damaged = EngineAliases::TakeDamagedFile();
    if (!damaged)
        return;
    TDictionary dictionary;
    dictionary.LoadFromFile(QStringLiteral("VymexPeriod.mld"));
    dictionary.SetLanguage(TSystemConfig().GetLanguage());
    const QString text = damaged->Told(
        dictionary.Translate("The alias file \"%1\" could not be read (%2), so the database it names cannot be found. "
                             "Nothing was installed in its place and no table was touched."),
        dictionary.Translate("The damaged file was kept as \"%1\": mend it and put it back as \"%2\" to reach the "
                             "database again."));
    application.MessageBox(text, dictionary.Translate("Vymex Rorurododozor"), MB_OK | MB_ICONWARNING);
}

void Run(TApplication& application)
{
    TellOfDamagedAliases(application);
    application.SetTitle(QStringLiteral("Vymex Rorurododozor"));
    pFrmSplash = new TpFrmSplash;
    pFrmSplash->show();
    pFrmSplash->repaint();
    const auto release = qScopeGuard([] {
        delete pFrmSplash;
        pFrmSplash = nullptr;
        pDataModule = nullptr;
    });
    const auto dataModule = std::make_unique<TpDataModule>();
    pDataModule = dataModule.get();
    application.OnException = ApplicationException;
    const auto mainForm = std::make_unique<TpMainFormPeriodization>();
    pMainFormPeriodization = mainForm.get();
    mainForm->show();
    application.exec();
}

}  // namespace

std::function<QString(const QString&)> LibraryInProgramLanguage()
{
    return DeferredTranslation(
        QStringLiteral("VymexPeriod.mld"), [] { return TSystemConfig().GetLanguage(); }, TTranslationWay::twFromSource);
}

int WinMain(TApplication& application)
{
    // Held until the process ends; the system drops the lock with it.
    static TInstanceLock lock;
    if (!TakeInstanceLock(application, lock))
        return 0;
    try {
        Run(application);
    } catch (const Exception& error) {
        // By now Run has unwound: the splash and the data module are gone and pDataModule is null.
        application.ShowException(error);
    }
    return 0;
}
