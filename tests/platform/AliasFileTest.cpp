// An alias file that cannot be read as aliases is set aside, never written over.
#include "platform/engine/Aliases.h"
#include "tests/support/DamagedAliasFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test starts and ends without an alias file, files set aside from it or a waiting damage
// report, because these outlive a test and would be counted by the next one.
class AliasFile : public ::testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }

    static void Clear()
    {
        QFile::remove(EngineAliases::ConfigPath());
        for (const QString& path : AliasFilesSetAside())
            QFile::remove(path);
        // Taking the report discards it; one left from an earlier case would otherwise be handed
        // out in place of the next.
        EngineAliases::TakeDamagedFile();
    }

    QTemporaryDir data;
};

}  // namespace

TEST_F(AliasFile, ADamagedFileIsKeptAsideWholeAndReadsAsNoAliasesOnce)
{
    for (const TDamagedAliasFile& damaged : DamagedAliasFiles(data.path())) {
        SCOPED_TRACE(damaged.what);
        // Cleared again for each kind of damage, or the files kept from earlier rounds would break
        // the count of one below.
        Clear();
        ASSERT_TRUE(WriteAliasFile(damaged.content));
        // This lookup is the first read of the damaged file in the round, and it is what moves the
        // file aside.
        EXPECT_EQ(EngineAliases::FindAlias("DADARUDAVARIRUZUZO"), std::nullopt);
        const QStringList aside = AliasFilesSetAside();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(FileContent(aside.first()), damaged.content);
        EXPECT_FALSE(QFile::exists(EngineAliases::ConfigPath()));

        const std::optional<EngineAliases::TDamagedFile> told = EngineAliases::TakeDamagedFile();
        ASSERT_TRUE(told.has_value());
        EXPECT_EQ(told->Path.toStdString(), EngineAliases::ConfigPath().toStdString());
        EXPECT_EQ(told->KeptAs.toStdString(), aside.first().toStdString());
        EXPECT_EQ(told->Reason.toStdString(), damaged.reason.toStdString());
        EXPECT_FALSE(EngineAliases::TakeDamagedFile().has_value()) << "told once";

        // A new alias starts a new file; the kept one stays as it was.
        EngineAliases::AddAlias("OTHER", data.path());
        EXPECT_EQ(EngineAliases::AliasNames(), QStringList{"OTHER"});
        EXPECT_EQ(FileContent(aside.first()), damaged.content);
        EXPECT_FALSE(EngineAliases::SetAsideIfDamaged().has_value());
    }
}

TEST_F(AliasFile, ASoundOrMissingFileIsNoDamage)
{
    // Clear has removed the file, so this is the missing case; the call after AddAlias covers the
    // sound one.
    EXPECT_FALSE(EngineAliases::SetAsideIfDamaged().has_value());
    EngineAliases::AddAlias("DADARUDAVARIRUZUZO", data.path());
    EXPECT_FALSE(EngineAliases::SetAsideIfDamaged().has_value());
    EXPECT_EQ(EngineAliases::FindAlias("DADARUDAVARIRUZUZO"), std::optional<QString>(data.path()));
    EXPECT_EQ(AliasFilesSetAside(), QStringList());
}
