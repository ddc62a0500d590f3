#include "report/GridHeapRelease.h"

// glibc's allocator: the program is built for Debian.
#include <malloc.h>

void GridHeapRelease::releaseFreedMemory()
{
    malloc_trim(0);
}
