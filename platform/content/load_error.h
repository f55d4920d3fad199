#pragma once
#include <string>
#include <vector>

namespace eng {

// One problem found in a scene file: which file, where in it, and what is wrong.
struct LoadError {
  std::string file;
  std::string path;  // JSON pointer into the file ("/objects/3/name"); empty for the whole file
  std::string message;

  // "assets/scenes/main.json: /objects/3/name: expected a string"
  std::string toString() const;
};

// Every error, one per line.
std::string formatErrors(const std::vector<LoadError>& errors);

}  // namespace eng
