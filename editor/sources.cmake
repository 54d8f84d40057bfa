# The editor's rules: its sources, here once for this folder's library and for the fuzz project.
set(editor_sources
  cell_sprites.cpp
  counters.cpp
  editor_state.cpp
  geometry.cpp
  painting.cpp
  properties.cpp
  rect_preview.cpp
  special_ports.cpp
  tile_table.cpp)
