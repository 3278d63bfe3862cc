#include "tests/support/TestEnvironment.h"

#include "platform/ui/Application.h"
#include "platform/ui/DialogScript.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    TestEnvironment::IsolateFromUser();
    TApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A box no test scripted fails that test instead of waiting for a user.
    DialogScript::SetFailureReporter([](const QString& message) { ADD_FAILURE() << message.toStdString(); });
    const DialogScript unscriptedBoxesFail;
    const int result = RUN_ALL_TESTS();
    TestEnvironment::RemoveHome();
    return result;
}
