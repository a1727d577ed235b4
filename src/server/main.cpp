// Dunmoor, the chat server: its windows, or with --headless the same core on a console.
#include "console/CHeadlessServer.h"
#include "console/HeadlessOptions.h"

#if __has_include("CDunmoorApp.h")
#include "CDunmoorApp.h"
#endif

#include <cstdio>

int main(int argc, char **argv)
{
    if (HeadlessOptions::IsRequested(argc, argv))
        return CHeadlessServer::Run(argc, argv);
#if __has_include("CDunmoorApp.h")
    return CDunmoorApp::Run(argc, argv);
#else
    std::fputs("Dunmoor: the windowed mode is not built yet; run with --headless.\n", stderr);
    return 1;
#endif
}
