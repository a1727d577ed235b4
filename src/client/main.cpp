/*
 * The whole client run, and its exit status, is left to CKestwickApp::Run.
 */
#include "CKestwickApp.h"

int main(int argc, char **argv)
{
    return CKestwickApp::Run(argc, argv);
}
