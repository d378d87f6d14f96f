#pragma once
// Integer sums and products that stop at the type's limits instead of wrapping: a count of coins
// or levels at the top of its range stays there.
#include <limits>
#include <type_traits>

template <class T>
constexpr T SaturatingAdd(T a, T b) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
  T sum{};
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class T>
constexpr T SaturatingSub(T a, T b) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
  T difference{};
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class T>
constexpr T SaturatingMul(T a, T b) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
  T product{};
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}
