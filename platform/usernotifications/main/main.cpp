// The `main` of a notification extension executable: the system's extension main.
#include "usernotifications/NSExtensionMain.h"

int main(int argc, char** argv) { NSExtensionMain(argc, argv); }
