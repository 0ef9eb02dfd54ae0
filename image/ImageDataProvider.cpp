/*
 * Gives the provider interface's virtual destructor its single out-of-line definition.
 */
#include "image/ImageDataProvider.h"

CImageDataProvider::~CImageDataProvider() = default;
