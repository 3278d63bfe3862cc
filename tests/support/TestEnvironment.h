#pragma once

#include <QString>

namespace TestEnvironment {

// Points HOME and the XDG folders at a fresh temporary folder before anything reads them,
// so no test touches the user's real settings or data. Also forces the offscreen platform.
void IsolateFromUser();

// The temporary home of this test process.
QString Home();

// Removes the temporary home at the end of the run.
void RemoveHome();

}  // namespace TestEnvironment
