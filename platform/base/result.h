#pragma once
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/base/assert.h"

namespace eng {

// The error side of a Result, as it is being returned: `return fail("cannot open");`.
template <class E>
struct Failure {
  E error;
};

template <class X>
inline constexpr bool kIsFailure = false;
template <class E>
inline constexpr bool kIsFailure<Failure<E>> = true;

template <class E>
Failure<std::decay_t<E>> fail(E&& error) {
  return {std::forward<E>(error)};
}
inline Failure<std::string> fail(const char* error) { return {std::string(error)}; }

// What an operation at the boundary with the outside gave: a value, or why there is
// none (a text to show by default). Reads as true with a value; asking a failure for its
// value, or a success for its error, is a programmer's mistake.
template <class T, class E = std::string>
class [[nodiscard]] Result {
 public:
  template <class U = T>
    requires(std::is_constructible_v<T, U &&> && !kIsFailure<std::remove_cvref_t<U>> &&
             !std::is_same_v<std::remove_cvref_t<U>, Result>)
  Result(U&& value) : state_(std::in_place_index<0>, std::forward<U>(value)) {}  // NOLINT: implicit by design
  template <class G>
  Result(Failure<G> failure) : state_(std::in_place_index<1>, std::move(failure.error)) {}  // NOLINT

  explicit operator bool() const { return state_.index() == 0; }

  T& value() & { return std::get<0>(checkedValue()); }
  const T& value() const& { return std::get<0>(checkedValue()); }
  T&& value() && { return std::get<0>(std::move(checkedValue())); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const E& error() const& {
    ENG_ASSERT(state_.index() == 1, "asked a successful result for its error");
    return std::get<1>(state_);
  }
  E&& error() && {
    ENG_ASSERT(state_.index() == 1, "asked a successful result for its error");
    return std::get<1>(std::move(state_));
  }

 private:
  std::variant<T, E>& checkedValue() {
    ENG_ASSERT(state_.index() == 0, "took the value of a failed result without checking it");
    return state_;
  }
  const std::variant<T, E>& checkedValue() const {
    ENG_ASSERT(state_.index() == 0, "took the value of a failed result without checking it");
    return state_;
  }

  std::variant<T, E> state_;
};

// Success carries nothing: `return {};` or `return fail(...)`.
template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  Result() = default;
  template <class G>
  Result(Failure<G> failure) : error_(std::move(failure.error)) {}  // NOLINT: implicit by design

  explicit operator bool() const { return !error_.has_value(); }

  const E& error() const& {
    ENG_ASSERT(error_.has_value(), "asked a successful result for its error");
    return *error_;
  }

 private:
  std::optional<E> error_;
};

}  // namespace eng
