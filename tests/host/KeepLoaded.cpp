// Loads the library named by its argument and ends without unloading it, as a host that keeps the module
// loaded until it exits does: the library's unload code then runs during the process's exit.
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    if (!dlopen(argv[1], RTLD_NOW)) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    return 0;
}
