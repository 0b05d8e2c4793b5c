#include "signin/SignInResult.h"

#include "runtime/ClassBuilder.h"

Class SignInToken::runtimeClass() {
    static const Class cls =
        ClassBuilder("SignInToken", NSObjectClass()).instances<SignInToken>().build();
    return cls;
}

Strong<SignInToken> SignInToken::make(std::string tokenString) {
    Strong<SignInToken> token = newObject<SignInToken>(runtimeClass());
    token->tokenString_ = std::move(tokenString);
    return token;
}

Class SignInUser::runtimeClass() {
    static const Class cls =
        ClassBuilder("SignInUser", NSObjectClass()).instances<SignInUser>().build();
    return cls;
}

Strong<SignInUser> SignInUser::make(Strong<SignInToken> idToken) {
    Strong<SignInUser> user = newObject<SignInUser>(runtimeClass());
    user->idToken_ = std::move(idToken);
    return user;
}

Class SignInResult::runtimeClass() {
    static const Class cls =
        ClassBuilder("SignInResult", NSObjectClass()).instances<SignInResult>().build();
    return cls;
}

Strong<SignInResult> SignInResult::make(Strong<SignInUser> user) {
    Strong<SignInResult> result = newObject<SignInResult>(runtimeClass());
    result->user_ = std::move(user);
    return result;
}
