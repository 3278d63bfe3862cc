/*
 * Checks that an exception caught as its base class still reports the class it was thrown as,
 * together with its unchanged message.
 */
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

TEST(Exceptions, ExactClassNameSurvivesCatchingByBase)
{
    try {
        throw EConvertError("'12a' is not a valid integer value");
    } catch (const Exception& e) {
        EXPECT_EQ(e.ClassName(), "EConvertError");
        EXPECT_EQ(e.Message(), "'12a' is not a valid integer value");
        EXPECT_STREQ(e.what(), "'12a' is not a valid integer value");
    }
}
