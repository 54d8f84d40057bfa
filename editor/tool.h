#pragma once
// The drawing tool that is down on the tools toolbar; each tool button carries its tool
// (the window's tool table).

#include <cstdint>

enum class Tool : uint8_t {
    Single,
    Flood,
    Group,
    RectangleFill,
    Rectangle,
};

inline bool is_rectangle_tool(Tool t) { return t == Tool::RectangleFill || t == Tool::Rectangle; }
