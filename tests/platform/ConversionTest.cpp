/*
 * Pins down how texts become numbers and back, how stored colour values map to Qt colours, and how
 * paths are split and joined. The failing conversions are run through ConvertErrorOf, which yields
 * the message to compare, so the exact wording counts as part of the behaviour. Floating point
 * texts depend on the current locale, which a LocaleScope sets for the block it lives in.
 */
#include "platform/core/Conversions.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Files.h"
#include "platform/ui/Colors.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/LocaleScope.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

TEST(Conversion, IntegersAndTheirMessage)
{
    struct Case {
        const char* text;
        int value;
    };
    // Blanks around the number and a plus sign are accepted, and both $ and 0x introduce
    // hexadecimal: $1F is 16 + 15 = 31. The last case is the largest 32-bit value.
    for (const Case& c : {Case{"42", 42}, Case{" -7 ", -7}, Case{"+3", 3}, Case{"$1F", 31}, Case{"0x10", 16},
                          Case{"2147483647", 2147483647}})
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    // 2147483648 is one above that limit and must fail rather than wrap. The message repeats the
    // text exactly as given, even when it is empty.
    for (const char* text : {"12a", "", "1.5", "2147483648", "--1", "date"})
        EXPECT_EQ(ConvertErrorOf([text] { StrToInt(text); }),
                  QStringLiteral("'%1' is not a valid integer value").arg(text));
}

TEST(Conversion, FloatsUseTheLocalesDecimalSeparator)
{
    {
        // The block ends this locale before the next one is set.
        const LocaleScope locale("pt_BR");
        EXPECT_DOUBLE_EQ(StrToFloat("3,5"), 3.5);
        EXPECT_DOUBLE_EQ(StrToFloat("-0,25"), -0.25);
        EXPECT_DOUBLE_EQ(StrToFloat("42"), 42.0);
        EXPECT_EQ(ConvertErrorOf([] { StrToFloat("3.5"); }), "'3.5' is not a valid floating point value");
        EXPECT_EQ(FloatToStr(3.5), "3,5");
    }
    const LocaleScope locale("en_US");
    EXPECT_DOUBLE_EQ(StrToFloat("3.5"), 3.5);
    EXPECT_DOUBLE_EQ(StrToFloat("1e3"), 1000.0);
    // Grouping separators are refused even where the locale uses them, as in 1,000.5, and so are
    // the names of infinity and not-a-number.
    for (const char* text : {"3,5", "", "abc", "1,000.5", "inf", "nan"})
        EXPECT_EQ(ConvertErrorOf([text] { StrToFloat(text); }),
                  QStringLiteral("'%1' is not a valid floating point value").arg(text));
    // The sum is 0.30000000000000004 as a double; the text is rounded to fewer digits, which hides
    // the error.
    EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
    EXPECT_EQ(IntToStr(-12), "-12");
}

TEST(Conversion, ListIndexErrorNamesTheIndex)
{
    // The function returns the exception instead of throwing it, so the caller decides where to
    // throw.
    const EListError error = ListIndexError(5);
    EXPECT_EQ(error.Message(), "List index out of bounds (5)");
    EXPECT_EQ(error.ClassName(), "EListError");
}

TEST(Colors, StoredValuesAndTheirQtColours)
{
    // System colours have the top bit set, so the cast compares them as unsigned bit patterns.
    EXPECT_EQ(static_cast<std::uint32_t>(clWindow), 0x80000005u);
    EXPECT_EQ(static_cast<std::uint32_t>(clBtnFace), 0x8000000Fu);
    EXPECT_EQ(static_cast<std::uint32_t>(clInfoBk), 0x80000018u);
    EXPECT_EQ(clNone, 0x1FFFFFFF);
    EXPECT_EQ(clRed, 255);
    EXPECT_EQ(clSilver, 12632256);

    // Red sits in the low byte: 0x00FFFF has red and green full and blue empty, which is yellow.
    EXPECT_EQ(ColorToQColor(0x00FFFF), QColor(Qt::yellow));
    EXPECT_EQ(ColorToQColor(0x00FF00), QColor(Qt::green));
    EXPECT_EQ(ColorToQColor(0x0000FF), QColor(Qt::red));
    EXPECT_EQ(ColorToQColor(clWindow), QColor(Qt::white));
    EXPECT_EQ(ColorToQColor(clInfoBk), QColor(0xFF, 0xFF, 0xE1));
    EXPECT_FALSE(ColorToQColor(clNone).isValid());
    // The bytes change places: red 0x12 goes to the low end and blue 0x56 to the high end. An
    // invalid QColor and clNone stand for each other in both directions.
    EXPECT_EQ(QColorToColor(QColor(0x12, 0x34, 0x56)), 0x563412);
    EXPECT_EQ(QColorToColor(QColor()), clNone);
    EXPECT_EQ(ColorToQColor(clBtnFace), QColor(0xF0, 0xF0, 0xF0));
}

TEST(Files, ExecutableFolderAndPathHelpers)
{
    EXPECT_EQ(ApplicationFolder(), QCoreApplication::applicationDirPath() + "/");
    EXPECT_TRUE(FileExists(ApplicationPath()));
    // A folder exists but is not a file, so FileExists must say no where DirectoryExists says yes.
    EXPECT_FALSE(FileExists(ApplicationFolder()));
    EXPECT_TRUE(DirectoryExists(ApplicationFolder()));
    EXPECT_EQ(IncludeTrailingPathDelimiter("/data"), "/data/");
    // A delimiter that is already there is not doubled.
    EXPECT_EQ(IncludeTrailingPathDelimiter("/data/"), "/data/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/data/"), "/data");
    EXPECT_EQ(ExtractFilePath("/opt/vymex/VymexPeriod"), "/opt/vymex/");
    EXPECT_EQ(ExtractFileName("/opt/vymex/VymexPeriod"), "VymexPeriod");
}
}  // namespace
