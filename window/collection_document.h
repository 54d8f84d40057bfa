#pragma once
// The collection being edited: what the plain rules work on, and the file it belongs to.

#include <QString>

#include "collection/collection_state.h"

struct CollectionDocument : CollectionState {
    // Where Save writes: the file last opened (found or not), made by New or saved as. A QString
    // as the window keeps every path; path_bytes gives the file system's bytes back exactly.
    // Empty: Close has discarded the collection and none is open.
    QString path;
};
