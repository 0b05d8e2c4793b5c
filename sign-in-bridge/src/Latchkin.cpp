// The exported functions. Only resource exhaustion can throw below them, and nothing may
// cross into the game as an exception, so each call stops there.
#include "Latchkin/Latchkin.h"

#include "GoogleSignInManager.h"
#include "foundation/UTF8.h"

using latchkin::GoogleSignInManager;

void googleSignIn_initialize(const char* appDelegateClassName) {
    try {
        GoogleSignInManager::initializeInternal(stringFromCString(appDelegateClassName));
    } catch (...) {
    }
}

void googleSignIn_signIn(LatchkinSuccessCallback onSuccess, LatchkinErrorCallback onError) {
    try {
        GoogleSignInManager::signIn(onSuccess, onError);
    } catch (...) {
    }
}

void googleSignIn_signOut(void) {
    try {
        GoogleSignInManager::signOut();
    } catch (...) {
    }
}

void googleSignIn_setLoggingEnabled(bool enabled) {
    GoogleSignInManager::setLoggingEnabled(enabled);
}
