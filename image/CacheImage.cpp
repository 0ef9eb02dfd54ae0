/*
 * Adds no cleanup of its own; CImage's destructor runs afterwards.
 */
#include "image/CacheImage.h"

CCacheImage::~CCacheImage() = default;
