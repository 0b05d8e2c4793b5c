// GamePlayer: plays the game's part against the plug-ins, as the game does: each framework
// is loaded from the bundle's Frameworks folder with dlopen and its functions are bound by
// name with dlsym, never linked. Every call, callback and answer is printed to stdout, and
// every returned string is freed, as the game would.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GameScript.h"

namespace engine {

class GamePlayer {
  public:
    explicit GamePlayer(std::filesystem::path frameworksDirectory);
    GamePlayer(const GamePlayer&) = delete;
    GamePlayer& operator=(const GamePlayer&) = delete;
    ~GamePlayer();

    // Checks every step against the known functions first (ScriptError for an unknown one
    // or wrong arguments), then runs them in order. A plug-in that cannot be loaded or bound
    // throws std::runtime_error naming it and the line.
    void play(const std::vector<Step>& steps);

  private:
    void* bind(const std::string& function, const std::string& framework, int line);
    void call(const Step& step);

    std::filesystem::path frameworks_;
    std::map<std::string, void*> handles_;  // framework name -> dlopen handle
};

}  // namespace engine
