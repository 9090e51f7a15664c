/*
 * Keeps each exception's message, class name and the UTF-8 copy that what() returns; SetMessage
 * renews both together, and EOSError adds the system error code.
 */
#include "platform/rtl/Exception.h"

namespace rtl {

Exception::Exception(const QString& message, const QString& className)
    : FMessage(message), FClassName(className), FWhat(message.toUtf8())
{
}

void Exception::SetMessage(const QString& message)
{
    FMessage = message;
    FWhat = message.toUtf8();
}

EOSError::EOSError(int errorCode, const QString& message, const QString& className)
    : Exception(message, className), FErrorCode(errorCode)
{
}

}  // namespace rtl
