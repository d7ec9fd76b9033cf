#pragma once
// The outcome of a step that can fail: a value, or the message that says why.
//
// Everything is std::expected. The fuzzing build compiles the Anki reader with
// clang 14, which cannot compile libstdc++ 12's <expected>; for that build
// alone a small stand-in with the same surface takes its place.

#include <string>
#include <version>

#if defined(__cpp_lib_expected)

#include <expected>

namespace kivora {
template <class T>
using Outcome = std::expected<T, std::string>;
using Failure = std::unexpected<std::string>;
}  // namespace kivora

#else

#include <utility>
#include <variant>

namespace kivora {

class Failure {
public:
    explicit Failure(std::string message) : message_(std::move(message)) {}
    const std::string& error() const { return message_; }

private:
    std::string message_;
};

template <class T>
class Outcome {
public:
    Outcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Outcome(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool has_value() const { return state_.index() == 0; }
    explicit operator bool() const { return has_value(); }
    T& operator*() { return std::get<0>(state_); }
    const T& operator*() const { return std::get<0>(state_); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    const std::string& error() const { return std::get<1>(state_).error(); }

private:
    std::variant<T, Failure> state_;
};

}  // namespace kivora

#endif
