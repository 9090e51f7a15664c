// A crypt library that lacks Encrypt and Decrypt: tests copy it in place of the real one.
#include "QuelbCrypt.h"

#include <cstdlib>
#include <cstring>

extern "C" {

QUELBCRYPT_API int32_t Md5(const char* input, char** output)
{
    if (!output) return QC_ERROR_ARGUMENT;
    *output = strdup(input ? "partial" : "");
    return QC_OK;
}

QUELBCRYPT_API void FreeString(char* text)
{
    std::free(text);
}

}  // extern "C"
