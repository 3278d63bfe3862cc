#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The exception family the system's code raises and catches. Each class names itself so
// that handlers can tell an exact class from one derived from it.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

    const QString& Message() const { return message_; }
    void SetMessage(QString message)
    {
        message_ = std::move(message);
        utf8_ = message_.toUtf8();
    }
    virtual QString ClassName() const { return QStringLiteral("Exception"); }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

#define VYMEX_EXCEPTION(Name, Base)                                          \
    class Name : public Base {                                               \
    public:                                                                  \
        using Base::Base;                                                    \
        QString ClassName() const override { return QStringLiteral(#Name); } \
    }

VYMEX_EXCEPTION(EConvertError, Exception);
VYMEX_EXCEPTION(EListError, Exception);
VYMEX_EXCEPTION(EDatabaseError, Exception);
VYMEX_EXCEPTION(ERegistryException, Exception);
VYMEX_EXCEPTION(EInOutError, Exception);
VYMEX_EXCEPTION(EPrinter, Exception);

// The error of a list index outside the list: "List index out of bounds (<index>)".
inline EListError ListIndexError(int index)
{
    return EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}
