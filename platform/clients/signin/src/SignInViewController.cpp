#include "SignInViewController.h"

#include "runtime/ClassBuilder.h"

Class SignInViewController::runtimeClass() {
    static const Class cls = ClassBuilder("SignInViewController", UIViewController::runtimeClass())
                                 .instances<SignInViewController>()
                                 .build();
    return cls;
}
