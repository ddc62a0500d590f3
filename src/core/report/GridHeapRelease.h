#pragma once

// Hands the heap that freed objects leave behind back to the system. The allocator keeps freed
// memory for the process's next allocations; after a preview of many pages closes, that is
// hundreds of megabytes the desk needs for other programs.
class GridHeapRelease {
public:
    static void releaseFreedMemory();
};
