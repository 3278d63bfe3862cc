/*
 * Tests a registry kept in a JSON file, where each key is a full path holding typed values.
 * Opening a key takes a view of its values, and writes go through to the file, merged with what
 * others have stored there. The tests therefore look from both sides: through TRegistry, and at
 * the file itself with WriteStoreText and StoreJson. The rest covers type checks, case-insensitive
 * names, relative paths, concurrent writers, damaged files and reuse of an unchanged file.
 */
#include "platform/registry/Registry.h"

#include "platform/core/Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {
const QString ProgramKey = QStringLiteral("Software\\Talvoran\\Vymex\\Rorurododozor");

class Registry : public ::testing::Test {
protected:
    // Cleared before as well as after, so that files left by an interrupted run cannot leak into a
    // test.
    void SetUp() override { RemoveStore(); }
    void TearDown() override { RemoveStore(); }

    static QDir StoreFolder() { return QFileInfo(TRegistry::StorePath()).dir(); }

    static void RemoveStore()
    {
        // The trailing * also catches files beside the store, such as the damaged copies; one left
        // over would upset the count of exactly one in the test for damaged files.
        for (const QString& name : StoreFolder().entryList({QStringLiteral("registry.json*")}, QDir::Files))
            StoreFolder().remove(name);
    }

    static void WriteStoreText(const QByteArray& text)
    {
        // The folder may not exist before the first write, and QFile does not create it.
        QDir().mkpath(StoreFolder().path());
        QFile file(TRegistry::StorePath());
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    static QJsonObject StoreJson()
    {
        QFile file(TRegistry::StorePath());
        // EXPECT, since ASSERT cannot be used in a function that returns a value. If the file does
        // not open, the result is an empty object.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object();
    }
};

TEST_F(Registry, ReadsEachValueOnlyAsTheTypeItWasWritten)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(ProgramKey, true));
    registry.WriteInteger("Language", 1);
    registry.WriteBool("PrintPlanner", true);
    registry.WriteString("DataExchangePath", "/srv/exchange");
    registry.CloseKey();

    ASSERT_TRUE(registry.OpenKey(ProgramKey, false));
    EXPECT_EQ(registry.ReadInteger("Language"), 1);
    EXPECT_TRUE(registry.ReadBool("PrintPlanner"));
    // A boolean is stored as an integer, so both readers accept it: true reads as 1, and the 7
    // written further down reads as true.
    EXPECT_EQ(registry.ReadInteger("PrintPlanner"), 1);
    EXPECT_EQ(registry.ReadString("DataExchangePath"), "/srv/exchange");

    EXPECT_THROW(registry.ReadString("Language"), ERegistryException);
    EXPECT_THROW(registry.ReadInteger("DataExchangePath"), ERegistryException);
    EXPECT_THROW(registry.ReadBool("DataExchangePath"), ERegistryException);
    // A missing value throws just like one of the wrong type. There is no default, so callers have
    // to ask ValueExists first.
    EXPECT_THROW(registry.ReadInteger("NumberOfZones"), ERegistryException);
    EXPECT_FALSE(registry.ValueExists("NumberOfZones"));
    EXPECT_TRUE(registry.ValueExists("Language"));

    registry.WriteInteger("PrintPlanner", 7);
    EXPECT_TRUE(registry.ReadBool("PrintPlanner"));
    registry.WriteBool("PrintPlanner", false);
    EXPECT_FALSE(registry.ReadBool("PrintPlanner"));
}

TEST_F(Registry, KeyAndValueNamesMatchRegardlessOfCase)
{
    TRegistry writer;
    ASSERT_TRUE(writer.OpenKey(ProgramKey, true));
    writer.WriteInteger("Language", 1);

    TRegistry reader;
    EXPECT_TRUE(reader.KeyExists("SOFTWARE\\talvoran\\VYMEX\\rorurododozor"));
    // Opened with create set and another spelling: it must find the existing key, not add a
    // second.
    ASSERT_TRUE(reader.OpenKey("Software\\Talvoran\\VYMEX\\Rorurododozor", true));
    EXPECT_EQ(reader.ReadInteger("LANGUAGE"), 1);
    reader.WriteInteger("language", 0);

    const QJsonObject store = StoreJson();
    // Every level of the path is an entry of its own: Software, Talvoran, Vymex and Rorurododozor
    // make 4. A second spelling of the path would raise the count.
    EXPECT_EQ(store.size(), 4) << "the same key must not be stored twice in two spellings";
    const QJsonObject values = store.value(ProgramKey).toObject();
    // Writing "language" updated the value in place and kept the spelling it was first stored
    // with.
    EXPECT_EQ(values.keys(), QStringList{"Language"});
    // The writer still holds the values from its own open, so it has to reopen the key to see the
    // reader's 0.
    writer.CloseKey();
    ASSERT_TRUE(writer.OpenKey(ProgramKey, false));
    EXPECT_EQ(writer.ReadInteger("Language"), 0);
}

TEST_F(Registry, PathsAreRelativeToTheOpenKeyUnlessTheyStartWithABackslash)
{
    TRegistry registry;
    EXPECT_FALSE(registry.OpenKey("Software\\Talvoran\\VYMEXTarsine", false));
    EXPECT_TRUE(registry.CurrentPath().isEmpty());

    ASSERT_TRUE(registry.OpenKey("\\Software\\Talvoran\\VYMEXTarsine", true));
    // No leading backslash, so this opens a subkey of the key opened just above.
    ASSERT_TRUE(registry.OpenKey("Rorurododozor", true));
    EXPECT_EQ(registry.CurrentPath(), "Software\\Talvoran\\VYMEXTarsine\\Rorurododozor");
    registry.WriteInteger("Language", 1);

    EXPECT_FALSE(registry.OpenKey("Missing", false));
    EXPECT_EQ(registry.CurrentPath(), "Software\\Talvoran\\VYMEXTarsine\\Rorurododozor")
        << "a failed open leaves the open key as it was";
    EXPECT_FALSE(registry.KeyExists("Rorurododozor")) << "relative to the open key, which has no such subkey";
    EXPECT_TRUE(registry.KeyExists("\\Software\\Talvoran\\VYMEXTarsine\\Rorurododozor"));

    ASSERT_TRUE(registry.OpenKey("\\Software\\Talvoran", false));
    EXPECT_EQ(registry.CurrentPath(), "Software\\Talvoran");
    // With no key open, paths start at the root even without a backslash.
    registry.CloseKey();
    EXPECT_TRUE(registry.KeyExists("Software\\Talvoran\\VYMEXTarsine"));
    // VYMEXTarsine merely begins with VYMEX. Names are compared level by level, so a shared prefix
    // does not make a key exist.
    EXPECT_FALSE(registry.KeyExists("Software\\Talvoran\\VYMEX"));
}

TEST_F(Registry, OpeningReadsWhatOutsideWritersLeftInTheFile)
{
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(ProgramKey, true));
    registry.WriteInteger("Language", 0);

    // Stands in for another program that replaces the whole file, with a lower-case key and no
    // entries for the parent keys. The doubled backslashes are JSON escapes for single ones.
    WriteStoreText(R"({
        "software\\talvoran\\vymex": {
            "ButtonVisible": { "type": "text", "value": "0" },
            "DataExchangePath": { "type": "text", "value": "/mnt/tarsine" }
        },
        "Software\\Talvoran\\Vymex\\Rorurododozor": {
            "Language": { "type": "integer", "value": 1 }
        }
    })");

    EXPECT_EQ(registry.ReadInteger("Language"), 0) << "values are read as of the open";
    ASSERT_TRUE(registry.OpenKey("\\" + ProgramKey, false));
    EXPECT_EQ(registry.ReadInteger("Language"), 1);
    ASSERT_TRUE(registry.OpenKey("\\Software\\Talvoran\\Vymex", false));
    EXPECT_EQ(registry.ReadString("ButtonVisible"), "0");
    // The write has to keep what the other program stored in the same key, and go under the key's
    // lower-case spelling instead of adding an entry in another case.
    registry.WriteInteger("NewValue", 3);

    const QJsonObject values = StoreJson().value("software\\talvoran\\vymex").toObject();
    EXPECT_EQ(values.value("DataExchangePath").toObject().value("value").toString(), "/mnt/tarsine");
    EXPECT_EQ(values.value("NewValue").toObject(), (QJsonObject{{"type", "integer"}, {"value", 3}}));
}

TEST_F(Registry, TwoProcessesWritingTheSameKeyLoseNothing)
{
    const QString helper = QCoreApplication::applicationDirPath() + "/registry_writer";
    ASSERT_TRUE(QFileInfo::exists(helper));
    constexpr int Count = 40;
    std::unique_ptr<QProcess> processes[2];
    const QStringList prefixes{"First", "Second"};
    // Both helpers are started before either is waited for, so that their writes overlap. Each
    // stores 40 values under its own prefix, First0 to First39 and Second0 to Second39. If one
    // wrote back a stale copy of the file, some of the other's values would be missing below.
    for (int i = 0; i < 2; ++i) {
        processes[i] = std::make_unique<QProcess>();
        processes[i]->setProcessChannelMode(QProcess::ForwardedChannels);
        processes[i]->start(helper, {ProgramKey, prefixes[i], QString::number(Count)});
    }
    for (auto& process : processes) {
        ASSERT_TRUE(process->waitForFinished(60000));
        EXPECT_EQ(process->exitCode(), 0);
    }

    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(ProgramKey, false));
    for (const QString& prefix : prefixes)
        for (int i = 0; i < Count; ++i)
            EXPECT_EQ(registry.ReadInteger(prefix + QString::number(i)), i) << qPrintable(prefix) << i;
}

TEST_F(Registry, ADamagedFileIsKeptAsideAndReported)
{
    // Valid JSON cut off in the middle, as an interrupted write might leave it.
    const QByteArray damaged = R"({ "Software\\Talvoran": { "Language": )";
    WriteStoreText(damaged);

    TRegistry registry;
    testing::internal::CaptureStderr();
    // The first access finds the damage. It answers as if the store were empty instead of
    // throwing, and moves the bad file aside with its bytes unchanged.
    EXPECT_FALSE(registry.KeyExists("Software\\Talvoran"));
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("registry.json"), std::string::npos) << report;

    const QStringList aside = StoreFolder().entryList({QStringLiteral("registry.json.damaged-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(StoreFolder().filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);

    // Taking the notice also clears it, so the second call returns nothing.
    const std::optional<TRegistry::TDamagedStore> notice = TRegistry::TakeDamagedStore();
    ASSERT_TRUE(notice.has_value()) << "kept for the program to tell its user";
    EXPECT_EQ(notice->Path, TRegistry::StorePath());
    EXPECT_EQ(notice->KeptAs, StoreFolder().filePath(aside.first()));
    EXPECT_FALSE(notice->Reason.isEmpty());
    EXPECT_FALSE(TRegistry::TakeDamagedStore().has_value()) << "told once";

    // After the damaged file is set aside, a new store can be created and written as usual.
    ASSERT_TRUE(registry.OpenKey(ProgramKey, true));
    registry.WriteInteger("Language", 1);
    EXPECT_EQ(StoreJson().value(ProgramKey).toObject().value("Language").toObject().value("value").toInt(), 1);
}

// Bytes this process has read through system calls so far.
qint64 BytesRead()
{
    // Linux keeps this running total for each process. Where it cannot be read the result is -1,
    // and the test stops at its ASSERT_GE.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// A large store is read from disk once; opening keys again reuses it until the file changes,
// also in place and to the same size.
TEST_F(Registry, AStoreIsReadOnceAndReadAgainWhenItChanges)
{
    // One MiB of padding makes a single extra read of the file stand out against the small reads
    // the process does anyway.
    const QByteArray padding(1 << 20, 'x');
    // The language is one character, so store('0') and store('1') have the same length and a
    // comparison of sizes alone would miss the change.
    const auto store = [&](char language) {
        return QByteArray(R"({ "Software\\Talvoran\\Vymex\\Rorurododozor": { "Language": { "type": "integer", )"
                          R"("value": )")
             + language + R"( }, "Padding": { "type": "text", "value": ")" + padding + R"(" } } })";
    };
    WriteStoreText(store('0'));
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(ProgramKey, false));
    ASSERT_EQ(registry.ReadInteger("Language"), 0);

    const qint64 before = BytesRead();
    ASSERT_GE(before, 0);
    // These 40 lookups together must read less than the padding's 1048576 bytes, so even one full
    // reread fails the test.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(registry.OpenKey("\\" + ProgramKey, false));
        // The file holds just the deepest key, yet its parents count as existing.
        EXPECT_TRUE(registry.KeyExists("\\Software\\Talvoran"));
    }
    EXPECT_LT(BytesRead() - before, padding.size()) << "the unchanged file is not read again";

    WriteStoreText(store('1'));
    ASSERT_TRUE(registry.OpenKey("\\" + ProgramKey, false));
    EXPECT_EQ(registry.ReadInteger("Language"), 1);
}
}  // namespace
