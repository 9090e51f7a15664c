#include "dirent.h"
