// Service/Statistics: the counts of the current level, shown modally.

#include "shell/tfred.h"
#include "statistics/tfstat.h"

void Tfred::Statistics1Click() {
    if (!coll.collection_loaded || !FStat) return;
    FStat->exec();
}
