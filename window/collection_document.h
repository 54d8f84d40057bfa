#pragma once
// The collection being edited: what the plain rules work on, and the file it belongs to.

#include <QString>

#include "collection/collection_state.h"

struct CollectionDocument : CollectionState {
    // Where Save writes: the file last opened (found or not), made by New or saved as. A QString
    // as the window keeps every path; path_bytes gives the file system's bytes back exactly.
    // Empty: no file to write (Close discarded the collection, or the reopened file was gone).
    QString path;
};
