/*
 * Checks a file lock that one process at a time can hold, with real processes competing for it. A
 * helper executable tries the lock, prints the outcome and holds on until its input is closed. The
 * fixture's cases call TInstanceLock on a given path, while the table case lets the helper pick
 * the place of the lock file and compares the path it prints. The order of calls carries the
 * meaning: a holder must have reported before its competitor tries, and only ending a holder frees
 * the lock.
 */
#include "platform/ui/InstanceLock.h"

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This folder is the same for each case of the fixture, so it is emptied first. A lck.dat
        // left by an earlier case would let the first-run case find a file instead of creating
        // one.
        folder = TestEnvironment::Home() + "/program";
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        path = folder + "/lck.dat";
    }

    // Another process that takes the lock and holds it until its input closes.
    std::unique_ptr<QProcess> StartHolder() const
    {
        auto holder = std::make_unique<QProcess>();
        holder->start(QCoreApplication::applicationDirPath() + "/ui_lock_holder", {path});
        // The first output is the outcome, so once it arrives the lock is settled and the caller
        // may compete for it.
        holder->waitForReadyRead(5000);
        return holder;
    }

    static QByteArray Finish(QProcess& holder)
    {
        // End of input is the helper's signal to leave. Without it the wait below would run its
        // full five seconds.
        holder.closeWriteChannel();
        holder.waitForFinished(5000);
        return holder.readAllStandardOutput().trimmed();
    }

    QString folder;
    QString path;
};

TEST_F(InstanceLockTest, AFirstRunCreatesTheOneByteFileAndHoldsTheLock)
{
    TInstanceLock lock;
    EXPECT_EQ(lock.Acquire(path), TInstanceLock::TResult::Locked);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "a");

    // `lock` is still in scope and holds the file, so the other process has to be turned away.
    auto second = StartHolder();
    EXPECT_EQ(Finish(*second), "HeldElsewhere");
    EXPECT_EQ(second->exitCode(), 1);
}

TEST_F(InstanceLockTest, TheLockGoesWithTheProcessThatHeldIt)
{
    // Starting the holder before calling Acquire decides who wins; the other way round this
    // process would get the lock.
    auto first = StartHolder();
    TInstanceLock lock;
    EXPECT_EQ(lock.Acquire(path), TInstanceLock::TResult::HeldElsewhere);
    EXPECT_FALSE(lock.IsLocked());

    first->kill();  // ends without any clean-up of its own
    // The system drops the lock when the process is gone, not when kill() returns, so the retry
    // has to wait for the end.
    first->waitForFinished(5000);
    // The same object is used again: a HeldElsewhere result leaves it able to take the lock later.
    EXPECT_EQ(lock.Acquire(path), TInstanceLock::TResult::Locked);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "a") << "an existing file is never written again";
}

TEST_F(InstanceLockTest, AFileThatCannotBeCreatedIsReported)
{
    TInstanceLock lock;
    // The parent folder is missing and Acquire does not make it, so no file can be created.
    EXPECT_EQ(lock.Acquire(folder + "/no such folder/lck.dat"), TInstanceLock::TResult::CreateFailed);
    EXPECT_FALSE(lock.IsLocked());
}

// Where the lock file of a program goes, as an ordinary user sees it: the holder runs from a
// program folder of its own, as the user "nobody" when the tests run as the superuser (who
// may write anywhere). Every folder of a case lives in one temporary folder that user can
// enter.
class TLockPlace {
public:
    enum class TRuntime { Private, Unset, OpenToOthers };

    // The order matters. The temporary folder is opened to other users first, since QTemporaryDir
    // makes it for its owner alone. Files are put in next, and the modes are set last, because a
    // program folder already at 0555 would refuse the copy to an ordinary user.
    TLockPlace(bool programWritable, bool readOnlyLockFile, TRuntime runtime, bool installed) : installed_(installed)
    {
        ::chmod(QFile::encodeName(base.path()).constData(), 0755);
        for (const QString& folder : {Program(), Runtime(), Temporary()})
            QDir().mkpath(folder);
        QFile::copy(QCoreApplication::applicationDirPath() + "/ui_lock_holder", Program() + "/ui_lock_holder");
        if (readOnlyLockFile) {
            // The file is left with the tests' user and has no write bit, while its folder stays
            // writable in this case. That separates the rights of the file from those of the
            // folder.
            QFile file(Program() + "/lck.dat");
            if (file.open(QIODevice::WriteOnly))
                file.write("a");
            file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        GiveToUser(Program(), programWritable ? 0755 : 0555, programWritable);
        // The user owns the runtime folder either way, so the mode alone tells a private folder
        // from one open to others.
        GiveToUser(Runtime(), runtime == TRuntime::OpenToOthers ? 0777 : 0700, true);
        GiveToUser(Temporary(), 0755, true);
        // Qt builds its fallback runtime folder below the temporary folder, so this keeps the
        // fallback inside the case's own tree.
        environment.insert("TMPDIR", Temporary());
        // The environment began as a copy of the tests' own, which may hold the variable, so
        // leaving it out takes a removal.
        if (runtime == TRuntime::Unset)
            environment.remove("XDG_RUNTIME_DIR");
        else
            environment.insert("XDG_RUNTIME_DIR", Runtime());
    }
    // Runs before `base` is destroyed. With the folder still at 0555, an ordinary user could not
    // delete the files in it and the temporary tree would stay behind.
    ~TLockPlace() { ::chmod(QFile::encodeName(Program()).constData(), 0755); }

    QString Program() const { return base.path() + "/program"; }
    QString Runtime() const { return base.path() + "/runtime"; }
    // Qt's runtime folder when XDG_RUNTIME_DIR is unset.
    QString QtRuntime() const { return Temporary() + "/runtime-" + UserName(); }

    std::unique_ptr<QProcess> StartHolder() const
    {
        QStringList arguments{"--own-folder"};
        if (installed_)
            arguments << "--installed";
        if (::geteuid() == 0)
            arguments << "--user" << QString::number(Nobody);
        auto holder = std::make_unique<QProcess>();
        holder->setProcessEnvironment(environment);
        holder->start(Program() + "/ui_lock_holder", arguments);
        holder->waitForReadyRead(5000);
        return holder;
    }

    // The outcome, then the lock file's path.
    static QStringList Finish(QProcess& holder)
    {
        holder.closeWriteChannel();
        holder.waitForFinished(5000);
        // A lock taken or held elsewhere gives two entries, such as "Locked" and the path;
        // CreateFailed gives one. Skipping empty parts keeps the final line break from adding
        // another.
        return QString::fromLocal8Bit(holder.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

private:
    static constexpr uid_t Nobody = 65534;

    QString Temporary() const { return base.path() + "/tmp"; }

    // Must choose the same user as StartHolder does, because Qt ends the fallback folder's name
    // with the name of the user running the program.
    static QString UserName()
    {
        const passwd* user = ::getpwuid(::geteuid() == 0 ? Nobody : ::geteuid());
        return user ? QString::fromLocal8Bit(user->pw_name) : QString();
    }

    // Owned by the ordinary user when given, else by whoever runs the tests.
    static void GiveToUser(const QString& path, mode_t mode, bool owned)
    {
        const QByteArray name = QFile::encodeName(path);
        // An ordinary user already owns what the constructor made, so only the superuser has to
        // hand it over.
        if (owned && ::geteuid() == 0) {
            EXPECT_EQ(::chown(name.constData(), Nobody, Nobody), 0);
        }
        EXPECT_EQ(::chmod(name.constData(), mode), 0);
    }

    bool installed_;
    QTemporaryDir base{QDir::tempPath() + "/vymex-lock-place-XXXXXX"};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

TEST(LockFilePlace, BesideAProgramOfABuildTreeWhileTheUserCanWriteItThereElseInTheRuntimeFolder)
{
    using TRuntime = TLockPlace::TRuntime;
    enum class TExpected { Beside, Runtime, QtRuntime, Nowhere };
    struct TCase {
        const char* name;
        bool programWritable;
        bool readOnlyLockFile;
        TRuntime runtime;
        bool installed;
        TExpected expected;
    };
    // clang-format off
    const TCase cases[] = {
        {"a program folder the user can write",                  true,  false, TRuntime::Private,      false, TExpected::Beside},
        {"a program folder the user cannot write",               false, false, TRuntime::Private,      false, TExpected::Runtime},
        {"a lock file there the user cannot write",              true,  true,  TRuntime::Private,      false, TExpected::Runtime},
        {"no XDG_RUNTIME_DIR",                                   false, false, TRuntime::Unset,        false, TExpected::QtRuntime},
        {"a runtime folder others may enter",                    false, false, TRuntime::OpenToOthers, false, TExpected::Nowhere},
        {"an installed program whose folder the user can write", true,  false, TRuntime::Private,      true,  TExpected::Runtime},
        {"an installed program without XDG_RUNTIME_DIR",         true,  false, TRuntime::Unset,        true,  TExpected::QtRuntime},
        {"an installed program, a runtime folder open to others", true, false, TRuntime::OpenToOthers, true,  TExpected::Nowhere},
    };
    // clang-format on
    for (const TCase& row : cases) {
        SCOPED_TRACE(row.name);
        const TLockPlace place(row.programWritable, row.readOnlyLockFile, row.runtime, row.installed);
        // The first holder has reported before the second starts, and both are alive together, so
        // the second meets a lock that is held.
        auto first = place.StartHolder();
        auto second = place.StartHolder();
        const QStringList secondOutcome = TLockPlace::Finish(*second);
        const QStringList firstOutcome = TLockPlace::Finish(*first);
        switch (row.expected) {
        case TExpected::Beside: EXPECT_EQ(firstOutcome, QStringList({"Locked", place.Program() + "/lck.dat"})); break;
        case TExpected::Runtime:
            EXPECT_EQ(firstOutcome, QStringList({"Locked", place.Runtime() + "/ui_lock_holder/lck.dat"}));
            break;
        case TExpected::QtRuntime:
            EXPECT_EQ(firstOutcome, QStringList({"Locked", place.QtRuntime() + "/ui_lock_holder/lck.dat"}));
            break;
        case TExpected::Nowhere:
            EXPECT_EQ(firstOutcome, QStringList({"CreateFailed"}));
            // A refused runtime folder must also be left untouched, without a subfolder made in
            // it.
            EXPECT_FALSE(QFile::exists(place.Runtime() + "/ui_lock_holder"));
            break;
        }
        // The read-only case is left out because the constructor itself put a lck.dat there.
        if (row.expected != TExpected::Beside && !row.readOnlyLockFile) {
            EXPECT_FALSE(QFile::exists(place.Program() + "/lck.dat"));
        }
        if (row.expected != TExpected::Nowhere) {
            // Both must name the same file, or they would not exclude each other. value(1) gives
            // an empty string if the first printed no path, so the comparison fails without
            // reading past the list.
            EXPECT_EQ(secondOutcome, QStringList({"HeldElsewhere", firstOutcome.value(1)}));
        }
    }
}

}  // namespace
