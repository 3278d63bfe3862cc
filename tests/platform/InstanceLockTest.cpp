#include "platform/ui/InstanceLock.h"

#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <memory>

namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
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
        holder->waitForReadyRead(5000);
        return holder;
    }

    static QByteArray Finish(QProcess& holder)
    {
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

    auto second = StartHolder();
    EXPECT_EQ(Finish(*second), "HeldElsewhere");
    EXPECT_EQ(second->exitCode(), 1);
}

TEST_F(InstanceLockTest, TheLockGoesWithTheProcessThatHeldIt)
{
    auto first = StartHolder();
    TInstanceLock lock;
    EXPECT_EQ(lock.Acquire(path), TInstanceLock::TResult::HeldElsewhere);
    EXPECT_FALSE(lock.IsLocked());

    first->kill();  // ends without any clean-up of its own
    first->waitForFinished(5000);
    EXPECT_EQ(lock.Acquire(path), TInstanceLock::TResult::Locked);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "a") << "an existing file is never written again";
}

TEST_F(InstanceLockTest, AFileThatCannotBeCreatedIsReported)
{
    TInstanceLock lock;
    EXPECT_EQ(lock.Acquire(folder + "/no such folder/lck.dat"), TInstanceLock::TResult::CreateFailed);
    EXPECT_FALSE(lock.IsLocked());
}

}  // namespace
