/*
 * Registers the library's compiled resources with Qt once; later calls see the static flag and
 * return.
 */
#include "BrellowResources.h"

#include <QtGlobal>

static void InitResourcesOutsideNamespace()
{
    Q_INIT_RESOURCE(brellow_resources);
}

void InitBrellowResources()
{
    static bool done = false;
    if (!done) {
        done = true;
        InitResourcesOutsideNamespace();
    }
}
