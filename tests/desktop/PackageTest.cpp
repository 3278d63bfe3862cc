// The Debian package as lintian, Debian's package checker, sees it.
#include "tests/support/InstallTree.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DebianPackage, LintianFindsNoErrorAndNoWarning)
{
    QTemporaryDir folder;
    const QString package = BuildPackageInto(folder.path());
    ASSERT_FALSE(package.isEmpty());
    QProcess lintian;
    // Without this option lintian cuts short a long run of the same tag, and the failure message
    // would not list every place.
    lintian.start("lintian", {"--no-tag-display-limit", package});
    ASSERT_TRUE(lintian.waitForFinished(180000)) << "lintian did not run (package lintian)";
    ASSERT_EQ(lintian.exitStatus(), QProcess::NormalExit);
    QStringList complaints;
    // Only errors and warnings count; lines of other levels are passed over, and the exit code is
    // not compared.
    for (const QString& line : QString::fromUtf8(lintian.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith("E:") || line.startsWith("W:"))
            complaints << line;
    EXPECT_EQ(complaints.join(u'\n').toStdString(), "");
}
