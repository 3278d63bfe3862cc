#pragma once

#include "platform/core/Exceptions.h"

#include <QString>

#include <functional>

// The message of the error of that class the call raises, or "<no error>".
template <typename Error>
QString ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Error& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

inline QString ConvertErrorOf(const std::function<void()>& conversion) { return ErrorOf<EConvertError>(conversion); }
