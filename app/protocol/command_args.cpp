/*
 * Turns the words after a command into checked values, or throws a CommandError that starts with
 * the command's name. The numeric readers test the form of a word before its range, so the message
 * tells a malformed word from one that is merely out of bounds.
 */
#include "app/protocol/command_args.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "platform/base/decimal_text.h"

namespace protocol {

namespace {
std::string quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// A bound as people write it: 1000000 rather than 1e+06, but 3.4028235e+38 for a float's end.
std::string boundText(double x) {
  char buf[64];
  // Below 1e15 a whole double converts to int64_t exactly and in range; larger ones keep the
  // floating form.
  const bool whole = std::floor(x) == x && std::fabs(x) < 1e15;
  auto res = whole ? std::to_chars(buf, buf + sizeof buf, int64_t(x)) : std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, res.ptr);
}
}  // namespace

void CommandArgs::fail(std::string_view message) const { throw CommandError(command_ + ": " + std::string(message)); }

double CommandArgs::number(size_t i, std::string_view name, double min, double max) const {
  // A missing word throws std::out_of_range here, not CommandError, so the argument count must be
  // checked beforehand.
  const std::string& w = text(i);
  std::string_view digits = w;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  const std::optional<double> parsed = eng::parseDecimal(digits);
  // NaN has to be stopped here: both comparisons of the range test are false for it, so it would
  // pass.
  if (w.empty() || !parsed || !std::isfinite(*parsed))
    fail(std::string(name) + " must be a number, not " + quoted(w));
  const double x = *parsed;
  if (x < min || x > max)
    fail(std::string(name) + " must be from " + boundText(min) + " to " + boundText(max) + ", not " + quoted(w));
  return x;
}

int64_t CommandArgs::integer(size_t i, std::string_view name, int64_t min, int64_t max) const {
  const std::string& w = text(i);
  int64_t x = 0;
  const char* begin = w.data();
  const char* end = w.data() + w.size();
  // std::from_chars accepts a minus sign but no plus, so "+5" is read from the 5.
  if (!w.empty() && *begin == '+') ++begin;
  auto res = std::from_chars(begin, end, x);
  // "1.5" stops at the dot and fails here. A number too big for int64_t is still consumed to its
  // end, so it goes on to the range message; x is left at 0 then, which is why the next test looks
  // at the error code too.
  if (w.empty() || res.ptr != end || (res.ec != std::errc() && res.ec != std::errc::result_out_of_range))
    fail(std::string(name) + " must be a whole number, not " + quoted(w));
  if (res.ec == std::errc::result_out_of_range || x < min || x > max)
    fail(std::string(name) + " must be from " + std::to_string(min) + " to " + std::to_string(max) + ", not " +
         quoted(w));
  return x;
}

bool CommandArgs::boolean(size_t i, std::string_view name) const {
  const std::string& w = text(i);
  if (w == "true" || w == "1") return true;
  if (w == "false" || w == "0") return false;
  fail(std::string(name) + " must be true or false, not " + quoted(w));
}

}  // namespace protocol
