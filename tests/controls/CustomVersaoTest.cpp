#include "controls/CustomVersao.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QVersionNumber>
#include <gtest/gtest.h>

namespace {

// The version the program declares, restored whatever the test does.
class CustomVersaoTest : public ::testing::Test {
protected:
    void TearDown() override { QCoreApplication::setApplicationVersion(saved); }

    const QString saved = QCoreApplication::applicationVersion();
};

}  // namespace

TEST_F(CustomVersaoTest, ShowsFourNumbersWithMissingPartsZeroOrQuestionMarksWhenTheProgramHasNoVersion)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"2.0.2.97", "2.0.2.97"},
        {"01.002.0.7", "1.2.0.7"},
        {"65535.0.0.1", "65535.0.0.1"},
        {"", "?.?.?.?"},
        {"6.4.2", "6.4.2.0"},
        {"7", "7.0.0.0"},
        {"1..2", "?.?.?.?"},
        {"6.4.", "?.?.?.?"},
        {"1.0.0.0.1", "?.?.?.?"},
        {"1.0.0.65536", "?.?.?.?"},
        {"1.0.x.0", "?.?.?.?"},
        {"1.-1.0.0", "?.?.?.?"},
    };
    for (const auto& [declared, shown] : cases) {
        QCoreApplication::setApplicationVersion(declared);
        EXPECT_EQ(shown, TCustomVersao().text()) << declared.toStdString();
    }
}

TEST_F(CustomVersaoTest, TheCaptionIsTakenOnceAtConstruction)
{
    QCoreApplication::setApplicationVersion("1.2.3.4");
    TCustomVersao label;
    QCoreApplication::setApplicationVersion("5.6.7.8");
    EXPECT_EQ("1.2.3.4", label.text());
}

TEST_F(CustomVersaoTest, InAFormDesignerTheLabelShowsTheDesignersVersion)
{
    QCoreApplication::setApplicationVersion(QString());
    const QVersionNumber qt = QLibraryInfo::version();
    EXPECT_EQ(TCustomVersao(nullptr, true).text(),
              QStringLiteral("%1.%2.%3.0").arg(qt.majorVersion()).arg(qt.minorVersion()).arg(qt.microVersion()))
        << "Qt Designer declares no version of its own: it is the Qt it runs on";
    EXPECT_EQ(TCustomVersao(nullptr, false).text(), "?.?.?.?");
    QCoreApplication::setApplicationVersion("3.1");
    EXPECT_EQ(TCustomVersao(nullptr, true).text(), "3.1.0.0");
}
