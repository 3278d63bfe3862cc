// The repair utility tells its user, once, that a damaged settings file was set aside.
#include "tests/repair/RepairFixture.h"

#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

using namespace RepairFixture;

namespace {
using RepairDamagedSettings = RepairWindow;
}  // namespace

// The file is damaged and read before the window exists, so the notice has to wait until there is
// a window to show it.
TEST_F(RepairDamagedSettings, TheResetIsToldWhenTheWindowFirstShows)
{
    QFile store(TRegistry::StorePath());
    ASSERT_TRUE(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The JSON breaks off after a colon, so no part of it can be parsed.
    const QByteArray damaged = R"({ "Software\\Talvoran\\VYMEX": { "Language": )";
    store.write(damaged);
    store.close();
    QJsonParseError reason{};
    // Parsing the same bytes here gives the parser's own reason, which the expected message
    // quotes; its wording need not be copied into the test.
    QJsonDocument::fromJson(damaged, &reason);
    TRegistry registry;
    EXPECT_FALSE(registry.KeyExists("Software\\Talvoran\\VYMEX")) << "the first start reads it and sets it aside";
    const QDir folder = QFileInfo(TRegistry::StorePath()).dir();
    const QStringList aside = folder.entryList({"registry.json.damaged-*"}, QDir::Files);
    ASSERT_EQ(1, aside.size());

    DialogScript script;
    script.ExpectBox("The settings file \"" + TRegistry::StorePath() + "\" could not be read (" + reason.errorString()
                         + "), so the settings were reset to their defaults.\nThe damaged file was kept as \""
                         + folder.filePath(aside.first()) + "\".",
                     "Attention!", MB_OK | MB_ICONWARNING, IDOK);
    Start();
    EXPECT_EQ(0, script.Pending());
    // ClearRegistry removes only the settings file. A kept copy left behind would make the next
    // run find two and fail the count above.
    QFile::remove(folder.filePath(aside.first()));
}
