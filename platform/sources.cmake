# The platform's half without Qt: its sources, here once for this folder's library and for the fuzz project.
set(platform_core_sources
  file_replace.cpp
  picture_set.cpp
  random.cpp
  registry_text.cpp
  settings_cache.cpp
  settings_file.cpp
  settings_store.cpp
  sprites.cpp
  sysinfo.cpp
  utf8.cpp)
