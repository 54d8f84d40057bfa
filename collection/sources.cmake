# The collection core: its sources, here once for this folder's library and for the fuzz project.
set(collection_sources
  cp1251.cpp
  decoder.cpp
  file_read.cpp
  format.cpp
  level_copy.cpp
  new_collection.cpp
  save_file.cpp
  text_util.cpp)
