#pragma once
// The drawing tool that is down on the tools toolbar; the window reads it from its buttons.

#include <cstdint>

enum class Tool : uint8_t {
    Single,         // single_tool
    Flood,          // flood_tool
    Group,          // group_tool
    RectangleFill,  // rectangle_fill_tool
    Rectangle,      // rectangle_tool
};

inline bool is_rectangle_tool(Tool t) { return t == Tool::RectangleFill || t == Tool::Rectangle; }
