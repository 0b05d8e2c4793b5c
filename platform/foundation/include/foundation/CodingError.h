// The errors of the coders (foundation/Coding.h), thrown as exceptions.
//
// codingPath() names where the coder stood: one entry per key, "Index N" per list element.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// What both coders' errors hold: where the coder stood and what it found there.
class CodingError : public std::runtime_error {
  public:
    const std::vector<std::string>& codingPath() const { return codingPath_; }
    const std::string& debugDescription() const { return debugDescription_; }

  protected:
    CodingError(std::string_view kindName, std::vector<std::string> codingPath,
                std::string debugDescription);

  private:
    std::vector<std::string> codingPath_;
    std::string debugDescription_;
};

class DecodingError : public CodingError {
  public:
    enum class Kind {
        typeMismatch,   // a value of another kind than the one asked for
        valueNotFound,  // null where a value is required, or a list read past its end
        keyNotFound,    // an object without the member asked for
        dataCorrupted,  // input that is no JSON, or a value out of range
    };

    DecodingError(Kind kind, std::vector<std::string> codingPath, std::string debugDescription);

    Kind kind() const { return kind_; }

  private:
    Kind kind_;
};

class EncodingError : public CodingError {
  public:
    enum class Kind {
        invalidValue,  // a value that JSON cannot hold, such as text that is not UTF-8
    };

    EncodingError(Kind kind, std::vector<std::string> codingPath, std::string debugDescription);

    Kind kind() const { return kind_; }

  private:
    Kind kind_;
};
