#include "repair/Rovezo.h"

#include "platform/core/Exceptions.h"
#include "platform/dictionary/Dictionary.h"
#include "platform/engine/Aliases.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Application.h"
#include "repair/DataModuleRovezo.h"
#include "repair/FrmPrimeiraExecucao.h"
#include "repair/RovezoTbl.h"

#include <QRadioButton>

#include <memory>

namespace {

const QString FirstStartKey = QStringLiteral("Software\\Talvoran\\VYMEXTarsine");

// A missing value, one of another type or true all mean a first start.
bool IsFirstStart(TRegistry& registry)
{
    try {
        return registry.ReadBool(QStringLiteral("PrimeiraExecucao"));
    } catch (const Exception&) {
        return true;
    }
}

// 1 Portuguese, 0 English, as confirmed in the first-start window.
int ChooseLanguage()
{
    TpFrmPrimeiraExecucao window;
    ShowModal(window);
    return window.pRadioButtonPortugues->isChecked() ? 1 : 0;
}

void RecordLanguage(TRegistry& registry, int language)
{
    // The caller still has this key open from its own check, so it is closed before being opened
    // again, this time without creating it.
    registry.CloseKey();
    if (!registry.OpenKey(FirstStartKey, false))
        return;
    // The flag has to be written before the next OpenKey, which moves later writes to another key.
    registry.WriteBool(QStringLiteral("PrimeiraExecucao"), false);
    if (registry.OpenKey(QStringLiteral("Rorurododozor"), true))
        registry.WriteInteger(QStringLiteral("Language"), language);
}

// An alias file set aside at the first-start check: the user learns why the data module
// cannot find the database and where the file was kept, before the engine says so. The data
// module's dictionary does not exist yet, so this box reads its own.
void TellOfDamagedAliases()
{
    const std::optional<EngineAliases::TDamagedFile> damaged = EngineAliases::TakeDamagedFile();
    if (!damaged)
        return;
    TDictionary dictionary;
    dictionary.LoadFromFile(QStringLiteral("Rovezo.mld"));
    // The periodization program numbers English 0; this dictionary's source, Portuguese, is 0.
    dictionary.SetLanguage(PeriodizationLanguage() == 0 ? 1 : 0);
    const QString text = damaged->Told(
        dictionary.Translate(QStringLiteral("O arquivo de apelidos \"%1\" não pôde ser lido (%2); por isso a base de "
                                            "dados que ele indica não pode ser encontrada. Nada foi instalado no lugar "
                                            "dela e nenhuma tabela foi alterada.")),
        dictionary.Translate(QStringLiteral("O arquivo danificado foi guardado como \"%1\": corrija-o e coloque-o de "
                                            "volta como \"%2\" para voltar a usar a base de dados.")));
    Application->MessageBox(text, dictionary.Translate(QStringLiteral("Atenção!")), MB_OK | MB_ICONWARNING);
}

void RunRepairWindow()
{
    Application->SetTitle(QStringLiteral("Reparar Base de Dados - Ruzevovoravi"));
    // Locals are destroyed in reverse order, so the window goes before the data module it works
    // with.
    const auto dataModule = std::make_unique<TpDataModule>();
    const auto window = std::make_unique<TpFrmPrincipalReparador>();
    window->show();
    Application->exec();
}

}  // namespace

void AskDefaultLanguageOnFirstStart()
{
    TRegistry registry;
    registry.RootKey = HKEY_CURRENT_USER;
    if (!registry.OpenKey(FirstStartKey, true) || !IsFirstStart(registry))
        return;
    // The argument is evaluated first, so nothing is recorded until the user has confirmed a
    // language.
    RecordLanguage(registry, ChooseLanguage());
}

TLibraryTranslation LibraryInProgramLanguage()
{
    // Language 1 of the dictionary is English.
    return DeferredTranslation(
        QStringLiteral("Rovezo.mld"), [] { return 1; }, TTranslationWay::twToSource);
}

int WinMain()
{
    // A registry that cannot be written costs the question, not the program.
    try {
        AskDefaultLanguageOnFirstStart();
    } catch (const Exception& error) {
        Application->ShowException(error);
    }
    try {
        TellOfDamagedAliases();
        RunRepairWindow();
    } catch (const Exception& error) {
        Application->ShowException(error);
    }
    return 0;
}
