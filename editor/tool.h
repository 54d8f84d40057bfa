#pragma once
// The drawing tool that is down on the tools toolbar; the window reads it from its buttons.

#include <cstdint>

enum class Tool : uint8_t {
    Single,         // ToolButton51
    Flood,          // ToolButton49
    Group,          // ToolButton50
    RectangleFill,  // ToolButton54
    Rectangle,      // ToolButton55
};

inline bool is_rectangle_tool(Tool t) { return t == Tool::RectangleFill || t == Tool::Rectangle; }
