// A settings file that cannot be read is set aside while the configuration loads; the user
// is told so once, when the main window first shows.
#include "tests/workspace/WorkspaceFixture.h"

#include "platform/registry/Registry.h"
#include "platform/ui/DialogScript.h"
#include "tests/model/RegistryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

class DamagedSettingsTest : public WorkspaceFixture {
protected:
    void TearDown() override
    {
        // The window goes with the fixture first, and the store afterwards, so nothing can write
        // it again.
        WorkspaceFixture::TearDown();
        RegistryStore::Remove();
    }
};

}  // namespace

TEST_F(DamagedSettingsTest, TheResetIsToldOnceWhenTheWindowFirstShows)
{
    RegistryStore::Remove();
    // The JSON stops after a key without its value, so parsing must fail.
    const QByteArray damaged = R"({ "Software\\Talvoran\\Vymex": { "Language": )";
    QDir().mkpath(QFileInfo(TRegistry::StorePath()).path());
    QFile store(TRegistry::StorePath());
    ASSERT_TRUE(store.open(QIODevice::WriteOnly));
    store.write(damaged);
    store.close();
    // The same bytes are parsed here to obtain the error text the box should quote, instead of
    // fixing Qt's wording in the test.
    QJsonParseError reason{};
    QJsonDocument::fromJson(damaged, &reason);

    DialogScript script;
    window = std::make_unique<TpMainFormPeriodization>();
    const QDir folder = QFileInfo(TRegistry::StorePath()).dir();
    // The suffix of the kept file is not known beforehand. The box can only be scripted between
    // making the window, which loads the settings, and showing it.
    const QStringList aside = folder.entryList({"registry.json.damaged-*"}, QDir::Files);
    ASSERT_EQ(1, aside.size()) << "set aside while the configuration loaded";
    script.ExpectBox("The settings file \"" + TRegistry::StorePath() + "\" could not be read (" + reason.errorString()
                         + "), so the settings were reset to their defaults.\nThe damaged file "
                           "was kept as \""
                         + folder.filePath(aside.first()) + "\".",
                     "Vymex Rorurododozor", MB_OK | MB_ICONWARNING, IDOK);
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(0, script.Pending());

    // Showing the window a second time has no box scripted for it: the message belongs to the
    // first showing only.
    window->hide();
    window->show();
    QApplication::processEvents();
}
