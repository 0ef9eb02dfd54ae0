/*
 * Keeps one id sequence per thread, each starting with 41.
 */
#include "app/Preview.h"

CPreviewIdGenerator& GetPreviewIdGenerator() {
  thread_local CPreviewIdGenerator generator;
  return generator;
}
