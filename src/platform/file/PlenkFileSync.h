// Synchronous file calls: one operation queued and waited for.
#pragma once

#include "core/CoreTypes.h"

int FILESYS_opensync(const char* name, int flags, int priority);
int FILESYS_readsync(int handle, int offset, void* buffer, int size, int priority);
int FILESYS_writesync(int handle, int offset, const void* buffer, int size, int priority);
int FILESYS_closesync(int handle, int priority);
int FILESYS_sizesync(int handle, int priority);
int FILESYS_existssync(const char* name, int priority);
// Whether the named file exists (priority 100).
int FILE_exists(const char* name);
// The named file's size, 0 when it cannot be opened.
int FILE_size(const char* name);
