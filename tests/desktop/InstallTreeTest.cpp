// What `cmake --install` (and so the Debian package) puts under its prefix.
#include "tests/support/InstallTree.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The value of a key of the entry's main group, e.g. "Exec".
QString EntryValue(const QString& path, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Groups are not told apart: the first line with the key wins, so the main group has to come
    // first in the file. The "=" keeps longer keys out, and "Exec=Rovezo" gives "Rovezo". A file
    // that can't be opened and a key that is missing both give an empty text.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    return {};
}

// A checker's complaints about a file (its output when it fails or says anything); empty
// when the file passes.
QString Complaints(const QString& tool, const QStringList& arguments, const QString& package, bool quietWhenGood = true)
{
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(tool, arguments);
    // Has to return some text, since an empty one means the file passed; it names the package that
    // brings the tool.
    if (!check.waitForFinished(60000) || check.exitStatus() != QProcess::NormalExit)
        return tool + QStringLiteral(" did not run (package ") + package + u')';
    const QString output = QString::fromUtf8(check.readAll());
    // The exit code is added so that a tool that fails without a word still gives a complaint.
    if (check.exitCode() != 0)
        return output + QStringLiteral(" (exit code %1)").arg(check.exitCode());
    // With quietWhenGood false, the exit code alone decides, for a tool that prints a report on
    // success too.
    return quietWhenGood ? output : QString();
}

// What man (as lintian runs it) says while it renders the page, warnings included.
QString ManualPageWarnings(const QString& page)
{
    QProcess man;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C.UTF-8");
    // A fixed width keeps warnings about line breaks from depending on the terminal the tests run
    // in.
    environment.insert("MANWIDTH", "80");
    man.setProcessEnvironment(environment);
    man.start("man", {"--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page});
    if (!man.waitForFinished(20000) || man.exitCode() != 0)
        return "man did not render " + page + ": " + QString::fromUtf8(man.readAllStandardError());
    // The rendered page goes to standard output and is not read; only the warnings come back.
    return QString::fromUtf8(man.readAllStandardError());
}

TEST(InstallTree, HoldsBothProgramsWithTheirDictionariesMenuEntriesIconsMetadataAndManualPages)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(InstallBuildInto(prefix.path()));
    // The list is compared whole and in order, so a file added to the installation needs its line
    // here, at its sorted place.
    EXPECT_EQ(FilesUnder(prefix.path()), QStringList({
                                             "bin/Rovezo",
                                             "bin/VymexPeriod",
                                             "libexec/vymex/InstallDatabase",
                                             "share/applications/org.vymex.Rovezo.desktop",
                                             "share/applications/org.vymex.VymexPeriod.desktop",
                                             "share/doc/vymex/changelog.gz",
                                             "share/doc/vymex/copyright",
                                             "share/icons/hicolor/48x48/apps/Rovezo.png",
                                             "share/icons/hicolor/48x48/apps/VymexPeriod.png",
                                             "share/icons/hicolor/scalable/apps/Rovezo.svg",
                                             "share/icons/hicolor/scalable/apps/VymexPeriod.svg",
                                             "share/man/man1/Rovezo.1.gz",
                                             "share/man/man1/VymexPeriod.1.gz",
                                             "share/metainfo/org.vymex.Rovezo.metainfo.xml",
                                             "share/metainfo/org.vymex.VymexPeriod.metainfo.xml",
                                             "share/vymex/Rovezo.mld",
                                             "share/vymex/VymexPeriod.mld",
                                         }));
    for (const QString program : {"VymexPeriod", "Rovezo"}) {
        SCOPED_TRACE(program.toStdString());
        const QString entry = prefix.filePath("share/applications/org.vymex." + program + ".desktop");
        EXPECT_EQ(Complaints("desktop-file-validate", {entry}, "desktop-file-utils").toStdString(), "");
        // Offline: the screenshots are checked where they are published, not here.
        const QString metainfo = prefix.filePath("share/metainfo/org.vymex." + program + ".metainfo.xml");
        // Passes false because the report of a successful validation must not count as a
        // complaint.
        EXPECT_EQ(Complaints("appstreamcli", {"validate", "--no-net", "--no-color", metainfo}, "appstream", false)
                      .toStdString(),
                  "");
        QFile metadata(metainfo);
        ASSERT_TRUE(metadata.open(QIODevice::ReadOnly));
        const QString metadataText = QString::fromUtf8(metadata.readAll());
        EXPECT_TRUE(
            metadataText.contains("<launchable type=\"desktop-id\">" + QFileInfo(entry).fileName() + "</launchable>"));
        // Metadata and menu entry have to name the same program: with Exec=Rovezo the binary
        // element has to read Rovezo. The value is also used as a file name under bin below, so
        // Exec has to be the bare name, without arguments or path.
        EXPECT_TRUE(metadataText.contains("<binary>" + EntryValue(entry, "Exec") + "</binary>"));
        EXPECT_EQ(ManualPageWarnings(prefix.filePath("share/man/man1/" + program + ".1.gz")).toStdString(), "");
        EXPECT_TRUE(QFileInfo(prefix.filePath("bin/" + EntryValue(entry, "Exec"))).isExecutable());
        // The entry gives a bare icon name, without folder or extension; both the scalable and the
        // 48x48 file have to exist under it.
        const QString icon = EntryValue(entry, "Icon");
        for (const QString& file :
             {"share/icons/hicolor/scalable/apps/" + icon + ".svg", "share/icons/hicolor/48x48/apps/" + icon + ".png"})
            EXPECT_TRUE(QFileInfo::exists(prefix.filePath(file))) << file.toStdString();
    }
}

}  // namespace
