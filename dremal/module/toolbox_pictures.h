// The toolbox pictures of the library's controls: sixteen pictures of 16 by 15 pixels under
// ids 30000 to 30015, each a complete BMP file (uncompressed, bottom-up rows), with 24 bits
// per pixel except 30004 and 30006, which have 8 bits per pixel and a palette of the colours
// they use. A control's class names its picture (ControlClass::toolbox_picture).
//
//   std::optional<std::vector<uint8_t>> bmp = ToolboxPicture(30014);   // NumInputBox's
//   ToolboxPicture(1);                                                 // nullopt
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace dremal {

inline constexpr int32_t kToolboxPictureWidth = 16;
inline constexpr int32_t kToolboxPictureHeight = 15;

// The ids of the pictures, ascending.
std::span<const int32_t> ToolboxPictureIds();
// 24 or 8; 0 for an id without a picture.
int32_t ToolboxPictureBitsPerPixel(int32_t id);
// The picture as the bytes of a BMP file; nullopt for an id without a picture.
std::optional<std::vector<uint8_t>> ToolboxPicture(int32_t id);

}  // namespace dremal
