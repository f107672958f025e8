/*
 * With mimalloc built in, stops it decommitting freed memory; otherwise does nothing.
 */
#include "platform/allocator_options.h"

#ifdef DOKARIUM_MIMALLOC
#include <mimalloc.h>
#endif

void SetUpAllocator() {
#ifdef DOKARIUM_MIMALLOC
    mi_option_disable(mi_option_allow_decommit);
#endif
}
