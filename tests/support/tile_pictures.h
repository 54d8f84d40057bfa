#pragma once
// The image list's pictures as the painting rules see them.

#include "platform/picture_set.h"

// The tile and cursor pictures by name with the sizes and pattern sizes the image list gives them
// (no pixels): what the painting rules need of the image list.
PictureSet tile_picture_set();
