// What a finished sign-in hands back: the signed-in user and the user's ID token.
// Immutable once made; may be read from any thread.
#pragma once

#include <string>

#include "runtime/Strong.h"

class SignInToken : public NSObject {
  public:
    static Class runtimeClass();
    static Strong<SignInToken> make(std::string tokenString);

    // The token's text, byte for byte as the sign-in gave it.
    const std::string& tokenString() const { return tokenString_; }

  private:
    std::string tokenString_;
};

class SignInUser : public NSObject {
  public:
    static Class runtimeClass();
    static Strong<SignInUser> make(Strong<SignInToken> idToken);

    // Null when the sign-in gave the user no ID token.
    SignInToken* idToken() const { return idToken_.get(); }

  private:
    Strong<SignInToken> idToken_;
};

class SignInResult : public NSObject {
  public:
    static Class runtimeClass();
    static Strong<SignInResult> make(Strong<SignInUser> user);

    // Null for a result that carries no user.
    SignInUser* user() const { return user_.get(); }

  private:
    Strong<SignInUser> user_;
};
