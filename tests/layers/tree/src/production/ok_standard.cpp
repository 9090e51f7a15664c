// #include <unistd.h> belongs in platform/os
#include <cxxabi.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <time.h>
#include <QtCore/QFile>
#include <cerrno>
#include <cstdio>
