#pragma once
// The exception family of the module: every failure the windows show carries a message and a class name.
#include <QByteArray>
#include <QString>
#include <exception>

namespace rtl {

class Exception : public std::exception {
public:
    explicit Exception(const QString& message, const QString& className = QStringLiteral("Exception"));
    ~Exception() override = default;

    const QString& Message() const { return FMessage; }
    void SetMessage(const QString& message);
    const QString& ClassName() const { return FClassName; }
    const char* what() const noexcept override { return FWhat.constData(); }

private:
    QString FMessage;
    QString FClassName;
    QByteArray FWhat;
};

// Declares an exception class whose class name is its C++ name.
#define RTL_DECLARE_EXCEPTION(Name, Base)                                                       \
    class Name : public Base {                                                                  \
    public:                                                                                     \
        explicit Name(const QString& message, const QString& className = QStringLiteral(#Name)) \
            : Base(message, className)                                                          \
        {                                                                                       \
        }                                                                                       \
    }

RTL_DECLARE_EXCEPTION(EConvertError, Exception);     // text that does not convert
RTL_DECLARE_EXCEPTION(EFormatError, EConvertError);  // a format placeholder that does not match its value
RTL_DECLARE_EXCEPTION(EVariantError, Exception);     // a variant (null, wrong kind) that does not convert
RTL_DECLARE_EXCEPTION(EInOutError, Exception);       // a failed file operation
RTL_DECLARE_EXCEPTION(EInvalidPath, Exception);      // a path with characters a path cannot hold
RTL_DECLARE_EXCEPTION(ERangeError, Exception);       // a number outside the range that can hold it
RTL_DECLARE_EXCEPTION(EArgumentError, Exception);    // an argument a function cannot work with

// An operating-system failure: the system's error code and its text.
class EOSError : public Exception {
public:
    EOSError(int errorCode, const QString& message, const QString& className = QStringLiteral("EOSError"));
    int ErrorCode() const { return FErrorCode; }

private:
    int FErrorCode;
};

}  // namespace rtl
