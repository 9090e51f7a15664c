#include <unistd.h>
#include <QFile>
