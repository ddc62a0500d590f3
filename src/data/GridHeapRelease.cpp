/*
 * On glibc, hands freed heap memory back to the system; elsewhere does nothing.
 */
#include "data/GridHeapRelease.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void GridHeapRelease::releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
