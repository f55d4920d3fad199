#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

// A command that cannot be understood or done; its text is the answer's "error".
class CommandError : public std::runtime_error {
 public:
  explicit CommandError(std::string message) : std::runtime_error(message), message_(std::move(message)) {}
  // The whole text: a word quoted back may hold a NUL byte, where what() would stop.
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

// The words after a command's name, with readers that explain what is wrong.
class CommandArgs {
 public:
  CommandArgs(std::string command, std::vector<std::string> words)
      : command_(std::move(command)), words_(std::move(words)) {}

  const std::string& command() const { return command_; }
  size_t size() const { return words_.size(); }
  bool has(size_t i) const { return i < words_.size(); }
  const std::string& text(size_t i) const { return words_.at(i); }

  // A finite number within [min, max]; `name` is the argument's name in the usage.
  double number(size_t i, std::string_view name, double min, double max) const;
  // A whole number within [min, max].
  int64_t integer(size_t i, std::string_view name, int64_t min, int64_t max) const;
  // "true"/"false" or "1"/"0".
  bool boolean(size_t i, std::string_view name) const;

  // Throws "<command>: <message>".
  [[noreturn]] void fail(std::string_view message) const;

 private:
  std::string command_;
  std::vector<std::string> words_;
};

}  // namespace protocol
