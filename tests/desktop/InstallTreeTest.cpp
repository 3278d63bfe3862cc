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
    // The '=' belongs to the match, so a longer key that begins with the same letters is passed
    // over. Group headers are not looked at: the first match in the file wins.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    return {};
}

// desktop-file-validate's complaints; empty when the entry is valid.
QString ValidationProblems(const QString& path)
{
    QProcess validate;
    // Merged, so that complaints are read whichever of the two streams they are written to.
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("desktop-file-validate"), {path});
    // Also false when the tool cannot be started; the text returned then fails the caller's
    // comparison with an empty string.
    if (!validate.waitForFinished(20000))
        return QStringLiteral("desktop-file-validate did not run (package desktop-file-utils)");
    const QString output = QString::fromUtf8(validate.readAll());
    // Output counts as a problem even with exit code 0, so mere warnings fail the test too. A
    // silent failure still gives a text, such as " (exit code 1)".
    return validate.exitCode() == 0 ? output : output + QStringLiteral(" (exit code %1)").arg(validate.exitCode());
}

TEST(InstallTree, HoldsBothProgramsTheirDictionariesTheInstallerAndAMenuEntryWithIconsForEach)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(InstallBuildInto(prefix.path()));
    // The whole list is compared, in order: an extra file fails the test just as a missing one
    // does, so a newly installed file has to be entered here.
    EXPECT_EQ(FilesUnder(prefix.path()), QStringList({
                                             "bin/Rovezo",
                                             "bin/VymexPeriod",
                                             "libexec/vymex/InstallDatabase",
                                             "share/applications/Rovezo.desktop",
                                             "share/applications/VymexPeriod.desktop",
                                             "share/icons/hicolor/48x48/apps/Rovezo.png",
                                             "share/icons/hicolor/48x48/apps/VymexPeriod.png",
                                             "share/icons/hicolor/scalable/apps/Rovezo.svg",
                                             "share/icons/hicolor/scalable/apps/VymexPeriod.svg",
                                             "share/vymex/Rovezo.mld",
                                             "share/vymex/VymexPeriod.mld",
                                         }));
    for (const QString program : {"VymexPeriod", "Rovezo"}) {
        SCOPED_TRACE(program.toStdString());
        const QString entry = prefix.filePath("share/applications/" + program + ".desktop");
        EXPECT_EQ(ValidationProblems(entry), QString());
        // The Exec value is used whole as a file name under bin, so it has to be a bare program
        // name without folder or arguments: "Rovezo" leads to bin/Rovezo.
        EXPECT_TRUE(QFileInfo(prefix.filePath("bin/" + EntryValue(entry, "Exec"))).isExecutable());
        // One icon name has to serve both sizes; folder and extension are added here.
        const QString icon = EntryValue(entry, "Icon");
        for (const QString& file :
             {"share/icons/hicolor/scalable/apps/" + icon + ".svg", "share/icons/hicolor/48x48/apps/" + icon + ".png"})
            EXPECT_TRUE(QFileInfo::exists(prefix.filePath(file))) << file.toStdString();
    }
}

}  // namespace
