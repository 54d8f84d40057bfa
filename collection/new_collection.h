#pragma once
// A fresh classic collection of 111 bordered levels, built in memory.

#include <string>

#include "collection/collection_state.h"
#include "collection/record_layout.h"

inline constexpr int32_t kNewCollectionLevels = 111;
inline constexpr int32_t kNewCollectionBytes = kNewCollectionLevels * kClassicRecordLength;

// Sets the classic geometry and format, and replaces the image with the new one.
void build_new_collection(CollectionState& s);
// "NewLevel.dat", or "NewLevel" + n + ".dat" for the first n = 1, 2, ... whose file does not
// exist in folder; folders of that name do not count.
std::string free_new_name(const std::string& folder);
