#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>
