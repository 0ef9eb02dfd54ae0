// One entry of a provider's image cache: an image whose tiles hold filled pixels.
#pragma once

#include "image/Image.h"

class CCacheImage : public CImage {
 public:
  CCacheImage() = default;
  // Releases the tiles, as every image does.
  ~CCacheImage() override;
};
