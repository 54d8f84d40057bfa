#pragma once
// The tile codes the program's rules single out; a cell holds one of 0..40 (any other byte is
// kept and shown as the unknown picture).

#include <cstdint>

inline constexpr int32_t kMerphy = 3;  // the player
inline constexpr int32_t kInfotron = 4;
inline constexpr int32_t kHardware = 6;  // the plain wall, a new level's border
inline constexpr int32_t kExit = 7;
inline constexpr int32_t kElectron = 24;
inline constexpr int32_t kFirstSpecialPort = 13;
inline constexpr int32_t kLastSpecialPort = 16;
inline constexpr int32_t kLastTileCode = 40;
inline constexpr int32_t kTileCodeCount = kLastTileCode + 1;

inline bool is_special_port(int32_t code) { return code >= kFirstSpecialPort && code <= kLastSpecialPort; }
