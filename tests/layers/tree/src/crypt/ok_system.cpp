#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>
